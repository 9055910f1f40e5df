// The credit-limit change request record form: one request, edited on the request list's dataset,
// beside the client's credit figures and, for a client of a store network, its head office's.
#pragma once

#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/C_DetailGrid5.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Solicita_Alteracao_Limite_Credito_Detalhe : public TF_DetailGrid5 {
public:
    explicit TF_Solicita_Alteracao_Limite_Credito_Detalhe(TComponent* owner);

    TLabel* lblCodigo;
    TDBEdit* DBE_Codigo;  // CODIGO_CLIENTE
    TSpeedButton* B_ProcuraCliente;
    TLabel* lblDocumento;
    TDBText* DBT_Documento;  // CGC
    TLabel* lblNome;
    TDBText* DBT_RazaoSocial;
    TLabel* lblNomeFantasia;
    TDBText* DBT_NomeFantasia;
    TLabel* lblLimiteSolicitado;
    TDBEdit* DBE_LimiteSolicitado;  // VALOR_SOLICITADO
    TLabel* lblMotivo;
    TDBMemo* DBM_Motivo;  // MOTIVO
    TGroupBox* gbSolicitacao;
    TLabel* lblSituacao;
    TDBText* DBT_Situacao;  // INFO_SITUACAO
    TLabel* lblSolicitadoPor;
    TDBText* DBT_Usuario;
    TDBText* DBT_DataSituacao;
    TLabel* lblAprovadoPor;
    TDBText* DBT_UsuarioAprovacao;
    TLabel* lblOrigem;
    TDBText* DBT_Origem;
    TGroupBox* gbSituacaoCliente;
    TLabel* lblCliente;
    TLabel* lblRede;
    TQuery* Q_Situacao_Cliente;
    TDataSource* DS_Situacao_Cliente;
    // The six rows of figures: captions, the client's column and the network's.
    TLabel* lblFiguras[6];
    TDBText* DBT_Cliente[6];
    TDBText* DBT_Rede[6];
    TDBText* DBT_DescricaoSituacao;

    // A new request of that customer with that origin, the customer locked, shown modally.
    void DadosCliente(const double& ACodigoCliente, const std::string& AOrigem);
    void ConfiguraMascaraValorSolicitado();
    void DBE_CodigoExit(TObject* Sender);
    void B_ProcuraClienteClick(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

protected:
    ~TF_Solicita_Alteracao_Limite_Credito_Detalhe() override;

private:
    void ConfiguraTipoPessoa(const std::string& tipo);
    void ConfiguraRotulosDocumento(const std::string& tipo);
    void ExibeColunaRede();
    [[nodiscard]] TDataSource* Fonte() const;
    void LigaControles();
};

extern TF_Solicita_Alteracao_Limite_Credito_Detalhe* F_Solicita_Alteracao_Limite_Credito_Detalhe;

// The client search of the request forms: the chosen client's code, Null when none was chosen.
[[nodiscard]] Variant PesquisaClienteSolicitacao();
