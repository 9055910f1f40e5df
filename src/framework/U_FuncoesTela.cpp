// Screen tools. The preferences are INI text, one section per check box with the key "Checked";
// they are stored by one block that updates the user's row or inserts it, and read back through
// a file in the user's private temporary folder.
#include "framework/U_FuncoesTela.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Editors.h"
#include "grid/ExportLink.h"
#include "grid/Grid.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/SysUtils.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinApi.h"

namespace {

// True when c is an object of at least one listed type or of a type derived from one. The fold
// stops at the first match, and a null c gives false because dynamic_cast of a null pointer is
// null.
template <class... T>
bool eUm(TControl* c)
{
    return ((dynamic_cast<T*>(c) != nullptr) || ...);
}

// Every check box inside the container, at any depth, in the order the containers are reached.
void cadaCaixa(TWinControl* container, const std::function<void(TCheckBox&)>& fazer)
{
    // Each control is offered to fazer first and then searched as a container, so a check box that
    // has children is handed over before them. The descent has no depth limit and follows
    // ControlCount order at each level.
    for (int i = 0; i < container->ControlCount(); ++i) {
        TControl* c = container->Controls(i);
        if (auto* caixa = dynamic_cast<TCheckBox*>(c)) {
            fazer(*caixa);
        }
        if (auto* filho = dynamic_cast<TWinControl*>(c)) {
            cadaCaixa(filho, fazer);
        }
    }
}

// The name goes into a file name and a section of the store: only a plain name is accepted.
void confereNome(const std::string& form)
{
    // For example, "Pedidos_1.v2" passes. "", ".", "..", "a/b" and "ação" fail; the last fails
    // because UTF-8 bytes are tested one by one against ASCII ranges. No accepted name can hold a
    // path separator.
    const bool valido =
        !form.empty() && form != "." && form != ".." && std::all_of(form.begin(), form.end(), [](char ch) {
            return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.';
        });
    if (!valido) {
        // The callers run this check first, so a refused name throws before any query or file is
        // touched.
        throw Exception("Nome de tela inválido para as preferências: \"" + form +
                        "\". Use apenas letras, dígitos, \"_\", \"-\" e \".\".");
    }
}

}  // namespace

void HabilitaControles(TWinControl* Container, bool Habilita)
{
    // Children are set before the container's own kind is tested. A container that is itself one
    // of the listed kinds is therefore also set, after its contents.
    for (int i = 0; i < Container->ControlCount(); ++i) {
        TControl* c = Container->Controls(i);
        if (auto* filho = dynamic_cast<TWinControl*>(c); filho != nullptr && filho->ControlCount() > 0) {
            HabilitaControles(filho, Habilita);
        }
        // TEdit and TDBEdit stay enabled but become read-only, so their text can still be
        // selected. The static_cast compiles only because both derive from TCustomEdit.
        if (eUm<TEdit, TDBEdit>(c)) {
            static_cast<TCustomEdit*>(c)->SetReadOnly(!Habilita);
        } else if (eUm<TCustomEdit>(c)) {
            c->SetEnabled(Habilita);
        } else if (eUm<TButton, TSpeedButton, TCustomRadioGroup, TCheckBox, TDBCheckBox, TcxRadioGroup, TcxDBRadioGroup,
                       TcxDateEdit, TcxDBDateEdit, TDBLookupComboBox, TcxGrid, TcxDBCheckBox>(c)) {
            c->SetEnabled(Habilita);
        }
    }
}

void ClicaComF3(std::uint16_t key, TSpeedButton* botao)
{
    // The Enabled check keeps F3 inert on a screen that HabilitaControles has locked, because that
    // function disables TSpeedButton.
    if (key == VK_F3 && botao->Enabled()) {
        botao->Click();
    }
}

void PesquisaComF3(std::uint16_t key, const std::function<void()>& pesquisa)
{
    if (key == VK_F3) {
        pesquisa();
    }
}

void FocaSePuder(TWinControl* controle)
{
    if (controle != nullptr && controle->CanFocus()) {
        controle->SetFocus();
    }
}

// A SetFocus that throws is not caught here and escapes to the caller. Passing over such a control
// is FocaPrimeiroQueAceite's job.
TWinControl* FocaPrimeiro(std::initializer_list<TWinControl*> controles)
{
    for (TWinControl* controle : controles) {
        if (controle != nullptr && controle->CanFocus()) {
            controle->SetFocus();
            return controle;
        }
    }
    return nullptr;
}

TWinControl* FocaPrimeiroQueAceite(std::initializer_list<TWinControl*> controles)
{
    for (TWinControl* controle : controles) {
        if (controle == nullptr || !controle->CanFocus()) {
            continue;
        }
        // Only Exception-derived errors are swallowed, and then the next entry is tried. If every
        // candidate throws, the result is nullptr.
        try {
            controle->SetFocus();
            return controle;
        } catch (const Exception&) {
        }
    }
    return nullptr;
}

void Recusa(const std::string& texto, TMsgDlgType tipo, TWinControl* foco)
{
    MessageDlg(texto, tipo, {mbOK}, 0);
    if (foco != nullptr) {
        FocaSePuder(foco);
    }
    // Abort comes last because nothing after it runs, neither here nor in the caller's action. The
    // focus must be moved before it.
    Abort();
}

void Recusa(const std::string& texto, TMsgDlgType tipo, const std::function<void()>& depois)
{
    MessageDlg(texto, tipo, {mbOK}, 0);
    // depois must hold a callable. Unlike the MessageBox overload, this one does not test it
    // first.
    depois();
    Abort();
}

void Recusa(const std::string& texto, const std::string& titulo, unsigned flags, const std::function<void()>& depois)
{
    // flags go straight to MessageBox, so other buttons may be shown, but the answer is never
    // read: every path ends in Abort.
    Application->MessageBox(texto, titulo, flags);
    if (depois) {
        depois();
    }
    Abort();
}

std::string EscolheArquivoExportacao()
{
    // The dialog has no owner and lives on the stack, so it is destroyed when the function
    // returns.
    TSaveDialog dialogo(nullptr);
    dialogo.SetTitle("Exportar dados do grid");
    dialogo.SetFilter("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    // Any default extension makes the dialog give a name typed without one the chosen type's.
    dialogo.SetDefaultExt("Null");
    if (!dialogo.Execute()) {
        return "";
    }
    const std::string nome = dialogo.FileName();
    // Declining the overwrite returns "" exactly as a cancel does, so callers cannot tell the two
    // apart.
    if (FileExists(nome) &&
        MessageDlg("Arquivo já existe. Deseja substituí-lo?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return "";
    }
    return nome;
}

void ExportaGridExcel(TcxGrid* Grid)
{
    const std::string nome = EscolheArquivoExportacao();
    if (nome.empty()) {
        return;
    }
    // The extension is upper-cased, so "dados.Xlsx" takes the xlsx branch. A typed name such as
    // "dados.csv" keeps its extension and reaches the throw.
    const std::string extensao = UpperCase(ExtractFileExt(nome));
    if (extensao == ".XLS") {
        ExportGridToExcel(nome, Grid, true, true, true, "xls");
    } else if (extensao == ".XLSX") {
        ExportGridToExcel(nome, Grid, true, true, true, "xlsx");
    } else {
        throw Exception("Extensão de arquivo não suportada!");
    }
    // This message appears only after the export call returns; an exception from the export skips
    // it.
    MessageDlg("Exportação do grid concluída.", mtInformation, {mbOK}, 0);
}

std::string PastaTemporaria()
{
    // The trailing delimiter lets callers append a file name directly, as LePreferenciasForm does.
    return IncludeTrailingPathDelimiter(PrivateTempFolder());
}

void GravaPreferenciasForm(const std::string& Form, TGroupBox* Caixa)
{
    // The name is checked before the group box is read or any SQL is prepared.
    confereNome(Form);
    std::string ini;
    // For example, a checked box named ChkAtivo adds "[ChkAtivo]\r\nChecked=True\r\n\r\n". A group
    // box without check boxes stores an empty text, and that still updates or creates the row.
    cadaCaixa(Caixa, [&ini](TCheckBox& caixa) {
        ini += "[" + caixa.Name() + "]\r\nChecked=" + (caixa.Checked() ? "True" : "False") + "\r\n\r\n";
    });
    auto query = NovaQuery();
    // This is one anonymous PL/SQL block: UPDATE first, then INSERT only when SQL%ROWCOUNT shows
    // no row matched. A repeated save therefore overwrites the stored text in one round trip.
    query->SQL().Add("BEGIN");
    query->SQL().Add("  UPDATE KAVRO.PREFERENCIA_USUARIO");
    query->SQL().Add("     SET PREFERENCIA = :PREFERENCIA");
    // USER is the session's database login, so preferences are kept per database user and form.
    query->SQL().Add("   WHERE USERNAME = USER");
    query->SQL().Add("     AND FORM = :FORM;");
    query->SQL().Add("  IF SQL%ROWCOUNT = 0 THEN");
    query->SQL().Add("    INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA)");
    query->SQL().Add("    VALUES (KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA);");
    query->SQL().Add("  END IF;");
    query->SQL().Add("END;");
    query->ParamByName("FORM")->SetAsString(Form);
    // The type is set before the value so that the INI text is bound as an Oracle BLOB and not as
    // a plain string.
    query->ParamByName("PREFERENCIA")->SetDataType(ftOraBlob);
    query->ParamByName("PREFERENCIA")->SetAsBlob(ini);
    query->ExecSQL();
}

void LePreferenciasForm(const std::string& Form, TGroupBox* Caixa)
{
    // The check also matters here because Form becomes part of the temporary file name below.
    confereNome(Form);
    auto query = NovaQuery();
    query->SQL().Add("SELECT P.PREFERENCIA ");
    query->SQL().Add("  FROM KAVRO.PREFERENCIA_USUARIO P ");
    query->SQL().Add(" WHERE P.USERNAME = USER ");
    query->SQL().Add("   AND P.FORM = :FORM ");
    query->ParamByName("FORM")->SetAsString(Form);
    query->Open();
    // An absent row or a NULL column gives an empty text. That text is still written and parsed,
    // and it leaves every box as it was.
    const std::string texto =
        query->IsEmpty() || query->Fields(0)->IsNull() ? std::string() : query->Fields(0)->Value().BlobBytes();
    query->Close();

    // For example, Form "Pedidos" gives the temporary folder plus "Pedidos.INI". confereNome keeps
    // separators and ".." out, so the file stays in that folder.
    const std::string arquivo = PastaTemporaria() + Form + ".INI";
    // A link planted at the file's name is taken away, never written through.
    std::error_code ec;
    // With ec, a failed check or removal does not throw, and the write below runs either way.
    if (std::filesystem::is_symlink(arquivo, ec)) {
        std::filesystem::remove(arquivo, ec);
    }
    // TMemIniFile below is built from a file name, which is why the stored text makes a trip
    // through this file.
    AtomicWriteFile(arquivo, texto);

    TMemIniFile ini(arquivo);
    cadaCaixa(Caixa, [&ini](TCheckBox& caixa) {
        bool marcado = false;
        // The fallback is the box's current state, so a missing section or key keeps it. A value
        // TryStrToBool cannot parse, such as "abc", also leaves the box alone.
        if (TryStrToBool(ini.ReadString(caixa.Name(), "Checked", BoolToStr(caixa.Checked(), true)), marcado)) {
            caixa.SetChecked(marcado);
        }
    });
}
