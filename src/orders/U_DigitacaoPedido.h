// The order list: the order header dataset MainTable (one KAVRO_VEN.PEDIDO row per order with the
// list's computed situations, totals and joined values), its numbering and defaults, its update
// statements and the observation texts, the list's company, rights and parameters. The header's
// dataset events belong here because the order form edits this dataset in place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_EntryGrid5.h"
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// The registry client the list asks for its customers' situation: ConsultaCNPJ gives 0 (enabled),
// 1 (found, not enabled), -1 (the query failed) or another code, and keeps the answer's text.
class TConsultaCadastroPedido {
public:
    virtual ~TConsultaCadastroPedido() = default;
    virtual int ConsultaCNPJ(double Empresa, const std::string& CNPJ, const std::string& UF) = 0;
    [[nodiscard]] virtual std::string XMLCadastro() const = 0;
};

// How the list creates its registry client; tests and the services unit install theirs. Without
// one, every lookup fails and reads as not consulted.
using TCriaConsultaCadastroPedido = std::function<std::unique_ptr<TConsultaCadastroPedido>(TComponent* Owner)>;
void SetCriaConsultaCadastroPedido(TCriaConsultaCadastroPedido cria);

class TF_DigitacaoPedido : public TF_EntryGrid5 {
public:
    explicit TF_DigitacaoPedido(TComponent* owner);

    // The filter and search panel.
    TPanel* pnTop;
    TPanel* Panel2;
    TDBLookupComboBox* ComboEmpresa;
    TDateTimePicker* Data;
    TDateTimePicker* DataFinal;
    TComboBox* ComboCampo;
    TEdit* Word_Search;
    TPanel* pnPesqRegiaoVenda;
    TLabel* lbRegiaoVenda;
    TPanel* pnlEquipeVenda;
    TLabel* lblEqpVenda;
    // The bottom buttons.
    TPanel* Panel1;
    TSpeedButton* B_Carregamento;
    TSpeedButton* B_Cancela;

    TQuery* Q_Empresa;
    TDataSource* DsQ_Empresa;
    TQuery* Q_VerificaPermissao;
    TQuery* Q_Parametros;
    TQuery* Q_Funcionario;
    TQuery* Q_Observacoes;
    TUpdateSQL* UPD_Observacoes;
    TDataSource* DS_Observacoes;
    TQuery* Q_EspecieCobranca;
    TQuery* Q_AcordoComercial;
    TQuery* Q_ItemPedido;
    TDataSource* DS_ItemPedido;

    // The list's state; the header events and the order form read and write it.
    std::string origem;
    std::string MainTableOriginal;
    std::string SqlItemPedido;
    std::string vFiltro_digitacao_pedido;
    int vGerarRomaneioPedido = 0;
    bool validarGravacaoPedido = false;
    // The current post only changes the selection column: the header events skip their work.
    bool vSelecao = false;
    // The user refused a duplicate order; cleared after every post.
    bool vValidouDuplicidadePedido = false;
    bool ChamadaTelaDetalhe = false;
    bool novo = false;
    bool altera = false;
    int v_controla_numeracao_pedido = 0;
    std::string vCalculoFaturamento;
    bool ProcessoSimplificadoExpedicaoManual = false;
    bool vExibirQtdeNegociadaMixProduto = false;
    bool vQtdeNegociadaPorItem = false;
    double CODIGO_CLIENTE_REFATURAMENTO = 0;
    double codigo_agente = 0;
    std::string Log;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void BuscaPermissaoUsuario();
    void Q_EmpresaAfterOpen(TDataSet* DataSet);
    void Q_EmpresaAfterScroll(TDataSet* DataSet);

    void MainTableAfterInsert(TDataSet* DataSet);
    void MainTableNewRecord(TDataSet* DataSet);
    void MainTableBeforeEdit(TDataSet* DataSet);
    void MainTableBeforePost(TDataSet* DataSet);
    void MainTableAfterPost(TDataSet* DataSet);
    void MainTableAfterCancel(TDataSet* DataSet);
    void MainTableBeforeDelete(TDataSet* DataSet);
    void MainTableAfterScroll(TDataSet* DataSet);
    void MainTableAfterOpen(TDataSet* DataSet);
    void Q_ObservacoesAfterPost(TDataSet* DataSet);

    // Count business days after Inicio, one query of the company's calendar per day.
    [[nodiscard]] TDateTime SomaDiasUteis(int Quantidade, TDateTime Inicio);
    // Replaces the order's reserved invoice number rows by the one the header now holds.
    void geraRegistroNumeroReservado();
    // Writes one audit row when the installation audits, then clears Log.
    void Registra_Log_Kavro(std::string& Log, const std::string& Action, const std::string& Form);

    // The customer registry situation ("H", "B" or "N") and what a lookup records.
    [[nodiscard]] std::string ConsultaCNPJClienteSEFAZ(double Cliente, double Empresa);
    void RegistraOcorrenciaConsultaSefaz(const std::string& CNPJ, const TStringList& Retorno, double Cliente);
    void BloqueiaClienteInativoSefaz(double Cliente);
    void ConsultaClienteNotaRemessaSituacaoSEFAZ();

    // The re-invoicing origin mark of a new row: "R" when the list's origin is "BO".
    void MarcaOrigemRefaturamento(TDataSet* DataSet);
    // The two alerts raised when a new order starts, and the item detail of the listed orders.
    void verificaPedidoPedentes();
    void verificaPedidoEntregaFutura();
    void CarregaItensPedidosListados();

    // The sales team or region typed in the search box: "0" when another field is chosen.
    [[nodiscard]] std::string EqpVenda() const;
    [[nodiscard]] std::string RegVenda() const;

    // The loading-list checks. Both show their own messages and answer whether the loading list
    // may take the orders; a successful overdue check records who admitted the order and when.
    [[nodiscard]] bool ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio);
    [[nodiscard]] bool validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa);
    std::string usuarioInclusaoRomaneio;
    TDateTime dataInclusaoRomaneio = 0;

    // The stock-for-sale query ("Est&oque" and the context menu's "Estoque").
    TMenuItem* Estoque1;
    void B_Pesquisa_PrincipalClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedido() override;

private:
    void preencheNovoPedido(TDataSet* DataSet);

    std::unique_ptr<TConsultaCadastroPedido> consultaCadastro_;
};

extern TF_DigitacaoPedido* F_DigitacaoPedido;
