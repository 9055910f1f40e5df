// The order list: the order header dataset MainTable (one KAVRO_VEN.PEDIDO row per order with the
// list's computed situations, totals and joined values), its numbering and defaults, its update
// statements and the observation texts, the list's company, rights and parameters. The header's
// dataset events belong here because the order form edits this dataset in place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_EntryGrid5.h"
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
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

// An order's link to the routing system: the columns ID_RETORNO_ROTEIRIZADOR and
// ID_RETORNO_ROTEIRIZADOR_PEDIDO of KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO, 0 when none.
struct TRetornoPedido {
    int idRoteirizador = 0;
    int idRoteirizadorPedido = 0;
};

class TcxGrid;
class TcxGridLevel;
class TcxGridDBBandedTableView;
class TcxGridDBBandedColumn;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxCustomGridTableView;
class TcxCustomGridRecord;
class TcxGridTableDataCellViewInfo;
class TcxCanvas;
class TcxStyleRepository;
class TcxStyle;
class TcxDataSummaryItem;

class TF_DigitacaoPedido : public TF_EntryGrid5 {
public:
    explicit TF_DigitacaoPedido(TComponent* owner);

    // The filter and search panel.
    TPanel* pnTop;
    TPanel* Panel2;
    TLabel* lbEmpresa;
    TDBLookupComboBox* ComboEmpresa;
    TLabel* lbPeriodo;
    TComboBox* ComboTipoData;
    TComboBox* ComboPeriodo;
    TPanel* pnData;
    TDateTimePicker* Data;
    TLabel* lbA;
    TDateTimePicker* DataFinal;
    TLabel* lbPesquisa;
    TComboBox* ComboCampo;
    TComboBox* ComboOperador;
    TEdit* Word_Search;
    TPanel* pnPesqCliente;
    TSpeedButton* btnPesquisaCliente;
    TLabel* lbCliente;
    TPanel* pnPesqEquipeVendas;
    TSpeedButton* btnPesqEquipeVendas;
    TLabel* lbEquipeVendas;
    TPanel* pnPesqRegiaoVenda;
    TSpeedButton* btnPesqRegiaoVenda;
    TLabel* lbRegiaoVenda;
    TPanel* pnl_aguardando_liberacao_preco;
    TCheckBox* cb_somente_aguardando_liberacao;
    TPanel* pnlProducaoEncomenda;
    TGroupBox* gbProducaoEncomenda;
    TCheckBox* ckbProducaoSobEncomenda;
    TCheckBox* ckbProducaoSobEncomendaPlanejamento;
    TCheckBox* ckbProducaoSobEncomendaProduzindo;
    TCheckBox* ckbProducaoSobEncomendaFinalizado;
    TCheckBox* ckbProducaoSobEncomendaEstoque;
    TPanel* pnSituacoes;
    TGroupBox* gbSituacoes;
    TCheckBox* cbSituacoes;
    TCheckBox* cbIncompletos;
    TCheckBox* cbPendentes;
    TCheckBox* cbAprovados;
    TCheckBox* cbEmExpedicao;
    TCheckBox* cbFaturados;
    TCheckBox* cbCancelados;
    TCheckBox* cbReprovados;
    TCheckBox* cbExpedidos;
    // The tool bar's hidden button that stores the situation boxes, and the popup's search.
    TSpeedButton* cxButton1;
    TMenuItem* Localiza1;
    // The order grid with its item level.
    TcxGrid* grd_Pedido;
    TcxGridLevel* lvl_Pedido;
    TcxGridDBBandedTableView* view_Pedido;
    TcxGridLevel* lvl_ItemPedido;
    TcxGridDBTableView* view_ItemPedido;
    TcxStyleRepository* cxStyleRepository1;
    TcxStyle* cxStyleLinhaImpar;
    // The light yellow of the cells the user types into (the order form's distribution quantities).
    TcxStyle* cxStyle1;
    // The marks and item buttons under the grid.
    TPanel* pnlBottom;
    TSpeedButton* b_SelecionarTodos;
    TSpeedButton* b_DesmarcarTodos;
    TSpeedButton* b_InverterSelecao;
    TSpeedButton* b_Expandir;
    TSpeedButton* b_Retrair;
    TSpeedButton* btnExportaExcel;
    // The bottom buttons.
    TPanel* Panel1;
    TSpeedButton* B_Carregamento;
    TSpeedButton* B_Cancela;
    TSpeedButton* B_MoverPedido;
    // Labels no operation shows.
    TPanel* pnlEquipeVenda;
    TLabel* lblEqpVenda;
    TPanel* pnlRegiaoVenda;
    TLabel* lblRegVenda;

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

    // The grid: focused order, row colours, the change operation's double click, the print marks.
    void view_PedidoFocusedRecordChanged(TcxCustomGridTableView* Sender, TcxCustomGridRecord* APrevFocusedRecord,
                                         TcxCustomGridRecord* AFocusedRecord, bool ANewItemRecordFocusingChanged);
    void view_PedidoCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                   TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    void view_PedidoCellDblClick(TcxCustomGridTableView* Sender, TcxGridTableDataCellViewInfo* ACellViewInfo,
                                 TMouseButton AButton, TShiftState AShift, bool& AHandled);
    void view_PedidoSELECIONAPropertiesEditValueChanged(TObject* Sender);
    void view_ItemPedidoCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                       TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    void b_SelecionarTodosClick(TObject* Sender);
    void b_DesmarcarTodosClick(TObject* Sender);
    void b_InverterSelecaoClick(TObject* Sender);
    void b_ExpandirClick(TObject* Sender);
    void b_RetrairClick(TObject* Sender);
    void btnExportaExcelClick(TObject* Sender);
    void cxButton1Click(TObject* Sender);
    void Q_ItemPedidoBeforeOpen(TDataSet* DataSet);
    void Q_ItemPedidoAfterOpen(TDataSet* DataSet);
    void Altera1Click(TObject* Sender);
    void Exclui1Click(TObject* Sender);
    void setFiltroDigitacaoPedido(const std::string& tipo);
    void visualizaPedido(bool ativa);
    // Handlers of the form that no control is bound to.
    void DBGrid1DblClick(TObject* Sender);
    void cxGrid1DBTableView1CellDblClick(TcxCustomGridTableView* Sender, TcxGridTableDataCellViewInfo* ACellViewInfo,
                                         TMouseButton AButton, TShiftState AShift, bool& AHandled);
    void cxGrid1DBTableView1FocusedRecordChanged(TcxCustomGridTableView* Sender,
                                                 TcxCustomGridRecord* APrevFocusedRecord,
                                                 TcxCustomGridRecord* AFocusedRecord,
                                                 bool ANewItemRecordFocusingChanged);
    void cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(TcxDataSummaryItem* Sender,
                                                                                            const Variant& AValue,
                                                                                            bool AIsFooter,
                                                                                            std::string& AText);
    void cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems2GetText(TcxDataSummaryItem* Sender,
                                                                                            const Variant& AValue,
                                                                                            bool AIsFooter,
                                                                                            std::string& AText);
    void NumEdit1Enter(TObject* Sender);
    void edtEqpVendaEnter(TObject* Sender);

    // The search and its filter controls.
    void B_LocalizaClick(TObject* Sender);
    void ComboEmpresaCloseUp(TObject* Sender);
    void ComboPeriodoCloseUp(TObject* Sender);
    void ComboCampoCloseUp(TObject* Sender);
    void Word_SearchChange(TObject* Sender);
    void Word_SearchEnter(TObject* Sender);
    void Word_SearchExit(TObject* Sender);
    void Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void btnPesquisaClienteClick(TObject* Sender);
    void btnPesqEquipeVendasClick(TObject* Sender);
    void btnPesqRegiaoVendaClick(TObject* Sender);
    void HabilitaFiltrosPeriodo(bool Habilita);
    void cbSituacoesClick(TObject* Sender);
    void cbIncompletosClick(TObject* Sender);
    void cbPendentesClick(TObject* Sender);
    void cbAprovadosClick(TObject* Sender);
    void cbEmExpedicaoClick(TObject* Sender);
    void cbFaturadosClick(TObject* Sender);
    void cbCanceladosClick(TObject* Sender);
    void cbReprovadosClick(TObject* Sender);
    void cbExpedidosClick(TObject* Sender);
    void verificaTodasSituacoes();
    void ckbProducaoSobEncomendaClick(TObject* Sender);
    void ckbProducaoSobEncomendaPlanejamentoClick(TObject* Sender);
    void ckbProducaoSobEncomendaProduzindoClick(TObject* Sender);
    void ckbProducaoSobEncomendaFinalizadoClick(TObject* Sender);
    void ckbProducaoSobEncomendaEstoqueClick(TObject* Sender);
    void verificaTodasProducaoEncomenda();
    void cb_somente_aguardando_liberacaoClick(TObject* Sender);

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

    // The operations: a new order and a change in the order form, the cancellation with its
    // guards, the move to another company, the hand-over to the loading-list screens and to order
    // printing. The deletion routines are bound to no control.
    TQuery* Q_Nota_Saida;
    TQuery* Q_VerificaBoletimOcorrencia;
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender);
    void B_CancelaClick(TObject* Sender);
    void Cancela_Pedido(double pedido);
    void AtualizaListaMantendoPosicao();
    void verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido, TRetornoPedido& retorno);
    void excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido);
    void excluiPedido(int codigoEmpresa, int sequencialPedido);
    void excluiIntegracao(int codigoEmpresa, int sequencialPedido);
    void B_MoverPedidoClick(TObject* Sender);
    void B_CarregamentoClick(TObject* Sender);
    void B_PrintClick(TObject* Sender);

protected:
    ~TF_DigitacaoPedido() override;

private:
    void preencheNovoPedido(TDataSet* DataSet);
    // Layout pieces of the constructor.
    void criaFiltros();
    void criaGrade();
    void criaBarras();
    void ligaEventos();
    // Print marks over the rows the grid shows; private as the list's own operations.
    void MarcaSelecaoPedidos(int Valor);
    void InverteSelecaoPedidos();
    [[nodiscard]] int ContaPedidosSelecionados();
    // Walks the shown rows with the controls disabled, setting each mark `novo` gives.
    void percorreMarcas(const std::function<int(int atual)>& novo);
    // The first listed order's cancel button, after a search.
    void ajustaBotaoCancela();
    // "&Altera" and its menu item for the current order: only an order without a contract, after
    // the base's button states have had their say.
    void ajustaBotaoAltera();
    // The order form for a new order or a change, released however the call ends.
    void abreDetalhe(bool novoPedido, bool abre);
    // The search again behind another screen (ChamadaTelaDetalhe set meanwhile), then the order
    // located when it is listed.
    void pesquisaNovamente(const Variant& pedido);
    // The SEQUENCIAL_PEDIDO of the rows the grid shows (only those marked to print when asked).
    [[nodiscard]] std::vector<Variant> pedidosMostrados(bool somenteMarcados);
    // Every listed order under key 2 again, the list standing where it stood; each one's company
    // and price index kept for the valuation of its items.
    void escrevePedidosListados();
    struct ValoracaoItens {
        double pedido;
        Variant empresa;
        Variant indice;
    };
    std::vector<ValoracaoItens> valoracaoListados;  // in list order
    std::unordered_map<double, std::size_t> posicaoListados;
    std::size_t proximaValoracao = 0;
    [[nodiscard]] const ValoracaoItens* valoracaoListada(double pedido);
    // A situation box just clicked: the master box follows it.
    void situacaoClicada(TCheckBox* caixa);
    [[nodiscard]] std::vector<TCheckBox*> caixasSituacao() const;
    [[nodiscard]] std::vector<TCheckBox*> caixasProducao() const;

    std::unique_ptr<TConsultaCadastroPedido> consultaCadastro_;
};

extern TF_DigitacaoPedido* F_DigitacaoPedido;

// Set only by visualizaPedido: the order form then only shows the order.
extern bool vVisualizaPedido;

// The characters "0" to "9" of the text, in their order.
[[nodiscard]] std::string SomenteDigitos(const std::string& Texto);
