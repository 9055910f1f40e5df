// The credit-limit change request record form: one request, edited on the request list's dataset.
#pragma once

#include <string>

#include "framework/C_DetailGrid5.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent* owner);

    TDBEdit* DBE_Codigo;  // CODIGO_CLIENTE
    TSpeedButton* B_ProcuraCliente;

    // A new request of that customer with that origin, the customer locked, shown modally.
    void DadosCliente(double ACodigoCliente, const std::string& AOrigem);

protected:
    ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;
};

extern TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe;
