// The data module: Database1 with the site's default parameters until DBSync replaces them, the
// session hand-over rows and the after-connect steps (role, NLS settings, session company).
#include "shell/U_Datamodule_Library.h"

#include <cstdlib>

#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Localizer.h"
#include "lang/siComp.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

// nullptr until InicializaBiblioteca creates the data module. LibExit sets it back to nullptr
// through Libera before freeing it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The server name, user and password are left empty here; the constructor fills them from the
// environment. DEFAULT COMPANY is what Database1AfterConnect reads. DBSync replaces this whole
// list with the host's rows.
const char* const kDefaultParams[] = {
    "SERVER NAME=",
    "NET PROTOCOL=TNS",
    "OPEN MODE=READ/WRITE",
    "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",
    "SQLQRYMODE=SERVER",
    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",
    "MAX ROWS=-1",
    "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE",
    "SCHEMA CACHE DIR=",
    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",
    "LIST SYNONYMS=NONE",
    "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",
    "BLOB SIZE=8192",
    "USER NAME=",
    "PASSWORD=",
    "DEFAULT COMPANY=1",
};

// The site's alias, user and password come from the installation, like the role password.
std::string Ambiente(const char* name)
{
    // An unset variable gives an empty string, not an error. An unset KAVRO_SERVER_NAME therefore
    // leaves the line "SERVER NAME=".
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

}  // namespace

std::string SenhaPapelAplicacao()
{
    // An empty value is refused just like an unset one.
    std::string senha = Ambiente("KAVRO_ROLE_PASSWORD");
    if (senha.empty()) {
        throw EDatabaseError(
            "A senha do papel KAVRO_USER não está configurada nesta instalação (KAVRO_ROLE_PASSWORD).");
    }
    return senha;
}

void HabilitaPapelAplicacao(TCustomConnection& conexao, const std::string& ajusteNls)
{
    std::string senha = SenhaPapelAplicacao();
    // A role password cannot be bound; as a quoted identifier it cannot change the statement.
    if (senha.find_first_of("\"\r\n") != std::string::npos) {
        throw EDatabaseError("A senha do papel KAVRO_USER configurada nesta instalação é inválida.");
    }
    // The role is enabled before the NLS block runs, on the same connection.
    conexao.ExecSQL("SET ROLE KAVRO_USER IDENTIFIED BY \"" + senha + "\"");
    conexao.ExecSQL(ajusteNls);
}

TDataModule_Library::TDataModule_Library(TComponent* owner) : TDataModule(owner)
{
    SetName("DataModule_Library");
    // The dispatcher starts at language 1. DBSync later sets the host's LANGUAGE, falling back to
    // the same 1.
    siLangDispatcher_Main = Cria<TsiLangDispatcher>(this, "siLangDispatcher_Main");
    siLangDispatcher_Main->SetLangNames({"Portuguese", "Spanish", "English"});
    siLangDispatcher_Main->SetActiveLanguage(1);

    Database1 = Cria<TDatabase>(this, "Database1");
    Database1->SetDatabaseName("Data_Base");
    Database1->SetDriverName("ORACLE");
    Database1->SetLoginPrompt(false);
    Database1->SetSessionName("Default");
    for (const char* line : kDefaultParams) {
        Database1->Params().Add(line);
    }
    // Each empty default line is overwritten in place at its own index, so the list keeps its
    // order.
    Database1->Params().SetStrings(Database1->Params().IndexOfName("SERVER NAME"),
                                   "SERVER NAME=" + Ambiente("KAVRO_SERVER_NAME"));
    Database1->Params().SetStrings(Database1->Params().IndexOfName("USER NAME"),
                                   "USER NAME=" + Ambiente("KAVRO_USER_NAME"));
    Database1->Params().SetStrings(Database1->Params().IndexOfName("PASSWORD"),
                                   "PASSWORD=" + Ambiente("KAVRO_PASSWORD"));
    // Runs only when Database1 logs in by itself, not when DBSync attaches the host's handle.
    Database1->AfterConnect = [this](TObject* Sender) { Database1AfterConnect(Sender); };

    cxLocalizer = Cria<TcxLocalizer>(this, "cxLocalizer");
}

void TDataModule_Library::AfterConstruction()
{
    DataModuleCreate(this);
    TDataModule::AfterConstruction();
}

TDataModule_Library::~TDataModule_Library() = default;

void TDataModule_Library::DataModuleCreate(TObject* /*Sender*/)
{
    // The file is looked for next to the host's executable. When it is absent the localizer stays
    // inactive and start-up goes on.
    const std::string arquivo = IncludeTrailingPathDelimiter(HostExeFolder()) + "traducaodevexpress.ini";
    if (!FileExists(arquivo)) {
        return;
    }
    cxLocalizer->SetFileName(arquivo);
    cxLocalizer->LoadFromFile();
    // Language index 1 when the file holds more than one language, otherwise 0.
    cxLocalizer->SetLanguageIndex(cxLocalizer->LanguageCount() > 1 ? 1 : 0);
    cxLocalizer->SetActive(true);
}

void TDataModule_Library::Database1AfterConnect(TObject* /*Sender*/)
{
    HabilitaPapelAplicacao(*Database1, "BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
    auto q = NovaQuery();

    // A DEFAULT COMPANY that is missing or not a number falls back to company 1. The value is
    // reset after a failed parse, so "abc" gives 1 whatever TryStrToFloat left behind.
    double empresa = 1;
    if (!TryStrToFloat(Database1->Params().Values("DEFAULT COMPANY"), empresa)) {
        empresa = 1;
    }
    q->SQL().SetText("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;");
    q->ParamByName("empresa")->SetAsFloat(empresa);
    q->ExecSQL();
}

// The same block as the after-connect step, with the caller's code instead of the parameter. The
// code is not checked here.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    auto q = NovaQuery();
    q->SQL().SetText("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;");
    q->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    q->ExecSQL();
}

std::string TDataModule_Library::LeParametrosSessao()
{
    auto q = NovaQuery();
    // In LIKE, the asterisks are literal characters and only % is a wildcard. The query takes
    // names that begin with "*BDE*", ordered by n_value.
    q->SQL().SetText("select * from kavro.kavro_session where name like '*BDE*%' order by n_value");
    q->Open();
    TStringList linhas;
    while (!q->Eof()) {
        // Every "*BDE*" in the name is removed, not only the prefix. For example, "*BDE*SERVER
        // NAME" becomes the parameter name "SERVER NAME".
        std::string nome = StringReplace(q->FieldByName("NAME")->AsString(), "*BDE*", "", {rfReplaceAll});
        linhas.Add(nome + "=" + q->FieldByName("C_VALUE")->AsString());
        q->Next();
    }
    q->Close();
    // The rows are deleted once read, so a second call finds none and returns an empty text.
    q->SQL().SetText("delete kavro.kavro_session where name like '*BDE*%'");
    q->ExecSQL();
    return linhas.Text();
}
