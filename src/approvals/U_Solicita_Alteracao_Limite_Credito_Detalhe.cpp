// The credit-limit change request record form.
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"

#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "framework/U_Componentes.h"

TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;

TF_Solicita_Alteracao_Limite_Credito_Detalhe::TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    SetName("F_Solicita_Alteracao_Limite_Credito_Detalhe");
    SetCaption("Detalhes Solicitação de Limite de Crédito");
    DBE_Codigo = Cria<TDBEdit>(this, this, "DBE_Codigo");
    DBE_Codigo->SetDataField("CODIGO_CLIENTE");
    if (F_Solicita_Alteracao_Limite_Credito != nullptr) {
        DBE_Codigo->SetDataSource(F_Solicita_Alteracao_Limite_Credito->DS_MainTable);
    }
    B_ProcuraCliente = Cria<TSpeedButton>(this, this, "B_ProcuraCliente");
}

TF_Solicita_Alteracao_Limite_Credito_Detalhe::~TF_Solicita_Alteracao_Limite_Credito_Detalhe()
{
    if (F_Solicita_Alteracao_Limite_Credito_Detalhe == this) {
        F_Solicita_Alteracao_Limite_Credito_Detalhe = nullptr;
    }
}

void TF_Solicita_Alteracao_Limite_Credito_Detalhe::DadosCliente(double ACodigoCliente, const std::string& AOrigem)
{
    MainTable = F_Solicita_Alteracao_Limite_Credito->MainTable;
    DBE_Codigo->SetDataSource(F_Solicita_Alteracao_Limite_Credito->DS_MainTable);
    MainTable->Close();
    MainTable->Open();
    MainTable->Insert();
    MainTable->FieldByName("CODIGO_CLIENTE")->SetAsFloat(ACodigoCliente);
    MainTable->FieldByName("ORIGEM")->SetAsString(AOrigem);
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);
    DBE_Codigo->SetEnabled(false);
    B_ProcuraCliente->SetEnabled(false);
    ShowModal();
}
