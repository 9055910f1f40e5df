// The picker offers the lists still open to loading: not sealed and created in the last 90 days,
// whatever their company and whether they were sent already.
#include "loading_lists/U_DigitacaoPedidoSelecionaRomaneio.h"

#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"

// The picker's global instance; it starts null and nothing in this file assigns it.
TF_DigitacaoPedidoSelecionaRomaneio* F_DigitacaoPedidoSelecionaRomaneio = nullptr;

namespace {

// Shown by B_SairClick when the screen chosen by the company setting has a null global.
const char* const kTelaFechada =
    "Atenção! A tela de romaneio que o parâmetro de ordem de carregamento da empresa indica não está aberta. "
    "Feche o romaneio e abra-o novamente.";

// Builds the lookup query. With porRegiao a list is reached through its sales region and that
// region's users, otherwise through its orders' sales teams and their users; either way the
// matching user is the list's USUARIO_VISTO. The team variant joins PEDIDO, so a list with no
// orders never appears there, and DISTINCT collapses the repeats that join yields. Both texts end
// inside the WHERE clause, so a caller can append further AND conditions.
std::string Consulta(bool porRegiao)
{
    if (porRegiao) {
        return "SELECT /*PRG# 0274*/ DISTINCT ROMANEIO.SEQUENCIAL_ROMANEIO \"Romaneio\", ROMANEIO.DATA \"Data\",\n"
               "       REGIAO.NOME \"Região de Venda\"\n"
               "  FROM KAVRO_VEN.ROMANEIO ROMANEIO\n"
               "  JOIN KAVRO_FIN.REGIAO_VENDA REGIAO ON REGIAO.SEQUENCIAL_REGIAO_VENDA = "
               "ROMANEIO.SEQUENCIAL_REGIAO_VENDA\n"
               "  JOIN KAVRO_FIN.REGIAO_USUARIO USUARIO ON USUARIO.SEQUENCIAL_REGIAO_VENDA = "
               "REGIAO.SEQUENCIAL_REGIAO_VENDA\n"
               "                                     AND USUARIO.USUARIO = ROMANEIO.USUARIO_VISTO\n"
               " WHERE ROMANEIO.NUMERO_LACRE IS NULL\n"
               "   AND TRUNC(ROMANEIO.DATA) >= TRUNC(SYSDATE) - 90";
    }
    return "SELECT /*PRG# 0274*/ DISTINCT ROMANEIO.SEQUENCIAL_ROMANEIO \"Romaneio\", ROMANEIO.DATA \"Data\",\n"
           "       EQUIPE.DESCRICAO \"Equipe de Venda\"\n"
           "  FROM KAVRO_VEN.ROMANEIO ROMANEIO\n"
           "  JOIN KAVRO_VEN.PEDIDO PEDIDO ON PEDIDO.SEQUENCIAL_ROMANEIO = ROMANEIO.SEQUENCIAL_ROMANEIO\n"
           "  JOIN KAVRO_VEN.EQUIPE_VENDA EQUIPE ON EQUIPE.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA\n"
           "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO USUARIO ON USUARIO.ID_EQUIPE_VENDA = EQUIPE.ID_EQUIPE_VENDA\n"
           "                                          AND USUARIO.USERNAME = ROMANEIO.USUARIO_VISTO\n"
           " WHERE ROMANEIO.NUMERO_LACRE IS NULL\n"
           "   AND TRUNC(ROMANEIO.DATA) >= TRUNC(SYSDATE) - 90";
}

}  // namespace

// The base form's B_Sair becomes the Ok button and its Sair1 menu item the confirmation with Enter
// as its shortcut. A separate Cancel button is added to the toolbar.
TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoSelecionaRomaneio");
    SetCaption("Selecione o Romaneio");
    SetBorderStyle(bsDialog);

    Label1 = CriaRotulo(this, this, "Label1", "Romaneio");
    NumEdit1 = Cria<TNumEdit>(this, this, "NumEdit1");
    // List numbers are whole, so the editor takes no decimals.
    NumEdit1->SetDecimals(0);
    NumEdit1->SetAlignment(taRightJustify);
    SpeedButton1 = CriaBotaoPesquisa(this, this, "SpeedButton1");
    B_Sair->SetCaption("&Ok");
    SpeedButton3 = CriaBotao<TSpeedButton>(this, ToolBar1, "SpeedButton3", "&Cancel", "");
    Sair1->SetCaption("C&onfirma");
    Sair1->SetShortCut(TextToShortCut("Enter"));

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
    B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };
    SpeedButton3->OnClick = [this](TObject* Sender) { SpeedButton3Click(Sender); };
}

TF_DigitacaoPedidoSelecionaRomaneio::~TF_DigitacaoPedidoSelecionaRomaneio() = default;

void TF_DigitacaoPedidoSelecionaRomaneio::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The region lookup is the default written on create.
    vFiltroDigitacaoPedido = std::string(1, 'R');
}

void TF_DigitacaoPedidoSelecionaRomaneio::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
    // Closed through the frame: as Cancel, so the caller never reads an empty number.
    if (!confirmou_) {
        cancela = true;
    }
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click(TObject* /*Sender*/)
{
    // Focus goes to the number editor before the lookup, so that is where the user comes back to.
    NumEdit1->SetFocus();
    const Variant escolhido =
        F_PesquisaGlobal5->Open(Consulta(vFiltroDigitacaoPedido == "R"), 1, 2, 3, pgWordSearch, "");
    // A null result, with nothing picked, leaves the typed number as it was.
    if (!escolhido.IsNull()) {
        NumEdit1->SetValue(escolhido.AsFloat());
    }
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick(TObject* Sender)
{
    // An empty editor is looked up as 0 rather than reading Value() from blank text.
    const double numero = NumEdit1->Text().empty() ? 0.0 : static_cast<double>(NumEdit1->Value());
    auto q = NovaQuery();
    // The confirmation reuses the lookup query with the number filter appended. A typed number is
    // therefore accepted only if the lookup itself would list it: not sealed, recent, and tied to
    // the current user by region or team.
    q->SQL().SetText(Consulta(vFiltroDigitacaoPedido == "R"));
    q->SQL().Add("   AND ROMANEIO.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(numero);
    q->Open();
    if (q->IsEmpty()) {
        Recusa("Atenção! Romaneio não encontrado.", mtInformation);
    }
    // Without the order form, or with its parameters query closed, the setting counts as 0 and the
    // plain loading-list screen is chosen.
    TQuery* parametros = F_DigitacaoPedido != nullptr ? F_DigitacaoPedido->Q_Parametros : nullptr;
    const bool porCarregamento = parametros != nullptr && parametros->Active() &&
                                 parametros->FieldByName("utiliza_ordem_carregamento")->AsInteger() != 0;
    // Both screens derive from TF_MontagemRomaneio, so the same two members are written below
    // whichever one is chosen.
    TF_MontagemRomaneio* tela = porCarregamento
                                    ? static_cast<TF_MontagemRomaneio*>(F_AdicionaPedidoRomaneioCarregamento)
                                    : static_cast<TF_MontagemRomaneio*>(F_AdicionaPedidoRomaneio);
    // The setting may have changed since the loading-list screen opened: the screen it names now
    // may not be the one that is open.
    if (tela == nullptr) {
        MessageDlg(kTelaFechada, mtError, {mbOK});
        cancela = true;
        Close();
        return;
    }
    // The number goes back as text; for example, 1234 becomes "1234".
    tela->sequencial_romaneio = FloatToStr(numero);
    tela->existe_romaneio = true;
    // These are set before the base handler runs, so any close it causes passes FormClose without
    // marking a cancel.
    cancela = false;
    confirmou_ = true;
    TF_Single_Form5::B_SairClick(Sender);
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton3Click(TObject* /*Sender*/)
{
    // Set before Close, so the caller sees the cancel whether or not FormClose changes anything.
    cancela = true;
    Close();
}
