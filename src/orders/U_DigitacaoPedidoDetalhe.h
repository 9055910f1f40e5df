// The order form: the record form of one order, editing the order list's header row in place and
// storing the order's observation texts with it. Later parts of the form grow in this class.
#pragma once

#include <functional>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5, public TDigitacaoPedidoCabecalho {
public:
    explicit TF_DigitacaoPedidoDetalhe(TComponent* owner);

    TPanel* Panel_Categoria_Tabela_Condi_Esp;
    TPanel* Panel_EquipeVenda;
    TPanel* pnlDataEntrega;
    TTabSheet* Tab_Produto;
    TTabSheet* Tab_LocalEntrega;
    TTabSheet* tabRemessaContaOrdem;
    TPanel* pnObervacao;
    TDBEdit* DBEdit4;  // the client, CODIGO_ENTIDADE_CLIENTE
    TDBEdit* DBEdit6;  // the payment condition, CODIGO_CONDICAO_PAGAMENTO
    TSpeedButton* B_CondicaoPagamento;
    TCheckBox* ckbDistribuicaoRede;

    // The client-situation box.
    TGroupBox* gbSituacaoCliente;
    TPanel* pnlSituacao;
    TDBText* dbLimiteCreditoC;
    TDBText* dbTolLimiteCreditoC;
    TDBText* dbSaldoC;
    TDBText* dbLimitePedidoC;
    TDBText* dbPedPendenteC;
    TDBText* dbDebitoC;
    TDBText* dbLimitePedidoR;
    TDBText* dbLimiteCreditoR;
    TDBText* dbTolLimiteCreditoR;
    TDBText* dbDebitoR;
    TDBText* dbSaldoR;
    TDBText* dbPedPendenteR;
    TPanel* pnlVencimentos;
    TSpeedButton* B_SolicitaCredito;
    TPanel* pnlSituacaoPagamento;
    TPanel* Panel5;
    TSpeedButton* btnAtualizaLimiteCredito;
    TPanel* pnlLogoAnaliseCredito;
    TDBMemo* dbObsAtualizacaoLimiteCredito;
    TGroupBox* gbConsultaSefaz;

    TQuery* Q_Cliente;
    TQuery* Q_Credito_Cliente;
    TDataSource* DsQ_Credito_Cliente;
    TQuery* Q_CreditoCliente;     // the statement of the direct credit figures
    TQuery* Q_CreditoClienteRPL;  // the statement of the replicated ones
    TQuery* Q_Categoria;
    TQuery* Q_Pedidos_Dia;
    TStoredProc* prcAtualizaHistCreditoCliente;
    TQuery* Q_LogoAnaliseCredito;
    TDataSource* DsLogoAnaliseCredito;
    TQuery* Q_ValidaBotaoSolicitaCredito;
    TUpdateSQL* UpdQ_Item_Pedido;
    TDataSource* DSQ_Item_Pedido;
    TQuery* Q_ExcluirPedido;
    TDataSource* DS_LocalEntrega;

    // The form's state that the credit, minimum and save operations share.
    Variant vUtilizaLimiteCreditoRpl;
    bool vExecutouAtualizacaoLimiteCredCliente = false;
    int qtd_item_expedido = 0;
    bool exibeMensagem = false;
    bool FechandoPedido = false;
    bool sair = false;
    bool permiteFechar = false;
    // The pause between two attempts of the replicated-history refresh, in milliseconds.
    std::function<void(int)> Pausa;
    TGroupBox* gbObservacaoPedido;
    TGroupBox* gbObservacaoExpedicao;
    TGroupBox* gbObservacaoCorpoNota;
    TGroupBox* gbObservacaoFaturamento;
    TDBMemo* DBMemoObservacaoPedido;
    TDBMemo* DBMemoObservacaoExpedicao;
    TDBMemo* DBMemoObservacaoCorpoNota;
    TDBMemo* DBMemoObservacaoFaturamento;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // The commit hook: on a store the open observation edit is posted inside the same transaction.
    void GravaObservacoesAoConfirmar(bool Exclusao);

    void CancelaPedido() override;
    void FechaPedido() override;

    // Credit situation and limits.
    [[nodiscard]] bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) override;
    [[nodiscard]] bool UltrapassouLimitePedido(double valorPendente) override;
    [[nodiscard]] bool UltrapassouLimiteDia(double valorPendente);
    [[nodiscard]] bool ativaConsultaSEFAZ(double categoriaPedido) override;
    void AtualizaSituacaoCreditoCliente();
    void AjustaPainelSituacaoCliente();
    void ExibeCreditoRede();
    void Q_Credito_ClienteAfterOpen(TDataSet* DataSet);
    void Q_Credito_RedeAfterOpen(TDataSet* DataSet);
    void btnAtualizaLimiteCreditoClick(TObject* Sender);

    // Minimum value, item count and field enabling.
    void ValidaPedidoMinimoEspecie();
    [[nodiscard]] double QuantidadeItensPedido(double seqPedido);
    void HabilitaCondicaoPagamento();
    void HabilitaDataEntrega();
    [[nodiscard]] bool ValidaTabelaPreco();
    [[nodiscard]] double Truncar(double Valor);
    void AntesAdicionarItem();

protected:
    ~TF_DigitacaoPedidoDetalhe() override;

private:
    void atualizaHistoricoCredito();
    [[nodiscard]] double limitePedido();
};

extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;
