// The search dialog TF_PesquisaGlobalXE: TF_PesquisaGlobal5's screen on a session shared for the call.
#include "framework/C_PesquisaGlobalXE.h"

#include "db/Database.h"
#include "db/Session.h"
#include "framework/U_Componentes.h"
#include "rtl/ScopeGuard.h"

TF_PesquisaGlobalXE* F_PesquisaGlobalXE = nullptr;

// The statement goes into the FireDAC query and the grid reads cdsMain, which reaches the query
// through the provider named "dspMain", so that name and the provider's must match.
TF_PesquisaGlobalXE::TF_PesquisaGlobalXE(TComponent* owner) : TForm(owner), TTelaPesquisa5(static_cast<TForm&>(*this))
{
    SetName("F_PesquisaGlobalXE");
    SetClientWidth(506);
    SetClientHeight(360);
    DBXConnection = Cria<TFDConnection>(this, "DBXConnection");
    DBXConnection->SetLoginPrompt(false);
    query = Cria<TFDQuery>(this, "query");
    query->SetConnection(DBXConnection);
    dspMain = Cria<TDataSetProvider>(this, "dspMain");
    dspMain->SetDataSet(query);
    cdsMain = Cria<TClientDataSet>(this, "cdsMain");
    cdsMain->SetProviderName("dspMain");
    cdsMain->AfterOpen = [this](TDataSet* d) { cdsMainAfterOpen(d); };
    LigaDados(query, cdsMain);
}

TF_PesquisaGlobalXE::~TF_PesquisaGlobalXE() = default;

Variant TF_PesquisaGlobalXE::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const std::string& OrderField)
{
    // For this call the query shares the handle of the "Data_Base" database, or none when it isn't
    // found; the guard clears it on every exit, cancel or error included.
    TDatabase* database1 = Session().FindDatabase("Data_Base");
    DBXConnection->SetSharedCliHandle(database1 != nullptr ? database1->Handle() : nullptr);
    const TScopeExit solta([this] { DBXConnection->SetSharedCliHandle(nullptr); });
    return TTelaPesquisa5::Open(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

// ROWID is hidden after each fetch of the client dataset.
void TF_PesquisaGlobalXE::cdsMainAfterOpen(TDataSet* /*DataSet*/)
{
    OcultaRowid();
}
