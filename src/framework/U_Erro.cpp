// The error form and its accounting branch. The user text comes from kavro.pkg_erro.mensagem_erro;
// the inconsistency table is cleared after every "CTB_ONLINE" failure, also when listing failed.
#include "framework/U_Erro.h"

#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Clipbrd.h"

// Null until an instance is stored here; nothing in this file assigns it.
TF_Erro* F_Erro = nullptr;

namespace {

// Runs one statement or PL/SQL block on a throw-away query that is freed on return, also when
// ExecSQL throws.
void ExecutaBloco(const std::string& bloco)
{
    auto q = NovaQuery();
    q->SQL().SetText(bloco);
    q->ExecSQL();
}

// One block calls the package's reset and then empties the table, so both go in a single round
// trip.
void ZeraInconsistencias()
{
    ExecutaBloco(
        "BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
}

void ListaInconsistencias()
{
    // CreateForm stores the new form in the global, which LiberaListaInconsistencias later frees;
    // the list is shown modally only when the query brings rows, so an empty list shows nothing.
    Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
    TQuery* q = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
    // Close before Open so the query reads the rows just recorded rather than keeping an earlier
    // result.
    q->Close();
    q->Open();
    if (!q->IsEmpty()) {
        F_ProcessarContabilizacaoInconsistencia->ShowModal();
    }
}

void LiberaListaInconsistencias()
{
    if (F_ProcessarContabilizacaoInconsistencia != nullptr) {
        TF_ProcessarContabilizacaoInconsistencia* f = F_ProcessarContabilizacaoInconsistencia;
        // The global is cleared before Free so that nothing reaches the form while it is being
        // destroyed.
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        f->Free();
    }
}

}  // namespace

TF_Erro::TF_Erro(TComponent* owner) : TForm(owner)
{
    SetName("F_Erro");
    SetBorderStyle(bsNone);
    SetCaption("Mensagem");
    SetColor(clWhite);
    SetPosition(poScreenCenter);

    Image1 = Cria<TImage>(this, this, "Image1");
    Image1->SetAlign(alClient);
    Image2 = Cria<TImage>(this, this, "Image2");
    Image2->Picture().SetStock("error");

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Copiarinformaestcnicas1 = Cria<TMenuItem>(this, "Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->SetCaption("Copiar informações técnicas");
    Copiarinformaestcnicas1->OnClick = [this](TObject* Sender) { Copiarinformaestcnicas1Click(Sender); };
    PopupMenu1->Items()->Add(Copiarinformaestcnicas1);
    Fechar1 = Cria<TMenuItem>(this, "Fechar1");
    Fechar1->SetCaption("Fechar");
    // Enter, the menu's shortcut, ends the form through the same handler as the OK button.
    Fechar1->SetShortCut(ShortCut(VK_RETURN, {}));
    Fechar1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
    PopupMenu1->Items()->Add(Fechar1);

    Memo1 = Cria<TMemo>(this, this, "Memo1");
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(bsNone);
    Memo1->SetPopupMenu(PopupMenu1);

    SpeedButton1 = Cria<TSpeedButton>(this, this, "SpeedButton1");
    SpeedButton1->SetCaption("&OK");
    SpeedButton1->SetCursor(crHandPoint);
    SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
    Fechar1->SetLinkedControl(SpeedButton1);
    SetActiveControl(Memo1);
}

TF_Erro::~TF_Erro() = default;

void TF_Erro::Translate(TObject* /*Sender*/, const Exception& E)
{
    const std::string texto = E.Message();
    // An accounting refusal: record the inconsistencies, list them, then free the list and clear
    // the table; the error form itself is not shown.
    if (Pos("CTB_ONLINE", texto) > 0) {
        ExecutaBloco("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        // Set up only after recording, so it runs whether listing succeeds or throws; the form is
        // freed before the table it read is cleared.
        const TScopeExit limpa([] {
            LiberaListaInconsistencias();
            ZeraInconsistencias();
        });
        ListaInconsistencias();
        return;
    }

    // Kept raw for the copy menu item; the memo gets the database's user text instead.
    sMensagemTecnica = texto;
    auto q = NovaQuery();
    q->SQL().SetText("select kavro.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The message travels bound, never pasted into the statement.
    q->ParamByName("1")->SetAsString(texto);
    q->Open();
    Memo1->SetText(q->FieldByName("MENSAGEM")->AsString());
    q->Close();
    // Returns when SpeedButton1Click, reached by the button or the Enter shortcut, sets the modal
    // result.
    ShowModal();
}

void TF_Erro::SpeedButton1Click(TObject* /*Sender*/)
{
    SetModalResult(mrOk);
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject* /*Sender*/)
{
    TStringList linhas;
    linhas.Add("****** Mensagem Exibida ******");
    linhas.Add(Memo1->Text());
    linhas.Add("");
    linhas.Add("****** Mensagem Técnica ******");
    linhas.Add(sMensagemTecnica);
    Clipboard()->SetAsText(linhas.Text());
}
