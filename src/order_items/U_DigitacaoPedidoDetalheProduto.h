// The order item form "Detalhe Itens": edits the order form's focused item of Q_Item_Pedido
// through DSQ_Item_Pedido and stores it through the record base's save, which posts the row (the
// order form's item checks run there and call back the four checks below). The order form creates
// it for one item operation into F_DigitacaoPedidoDetalheProduto and frees it afterwards; it reads
// the public figures and editors below while an item is stored. The side tabs that own datasets and
// handlers are units of their own, which reach the form as TDetalheProdutoAbas.
#pragma once

#include <memory>
#include <string>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_PesquisaGlobal5.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbas.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TAbaCriteriosItem;
class TGrupoReservasItem;
class TAbaExportacaoItem;

class TF_DigitacaoPedidoDetalheProduto : public TF_DetailGrid5, public TDetalheProdutoAbas {
    // The units of the tabs that own their datasets and handlers; made first, for the members below
    // that show their state.
    std::unique_ptr<TAbaCriteriosItem> criterios_;
    std::unique_ptr<TGrupoReservasItem> reservas_;
    std::unique_ptr<TAbaExportacaoItem> exportacao_;

public:
    explicit TF_DigitacaoPedidoDetalheProduto(TComponent* owner);

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;       // "Geral"
    TTabSheet* TabSheet2;       // "Critério Expedição"
    TTabSheet* TabSheet3;       // "Critério Faturamento"
    TTabSheet* tabObs;          // "Observação"
    TTabSheet* TabSheetExport;  // "Exportação"

    // The general tab.
    TDBEdit* Codigo_Produto;  // CODIGO_PRODUTO
    TSpeedButton* B_Produto;
    TDBText* DBText1;  // NOME
    TPanel* pnlTabelaPreco;
    TDBLookupComboBox* cmbTabelaPreco;  // SEQUENCIAL_TABELA_PRECO, listing Q_TabelaPreco
    TPanel* PnlItemPedidoCampanhaFIFO;
    TDBEdit* edtI_CamanhaFIFO;  // ID_CAMPANHA_FIFO
    TSpeedButton* B_Campanha;
    TDBText* dbDescricaoCampanha;  // DESCRICAO_CAMPANHA
    TPanel* pnlProdutoCliente;
    TDBEdit* edtItemPedidoCliente;         // CODIGO_ITEM_PEDIDO_CLIENTE
    TDBEdit* edtCodigoProdutoCliente;      // CODIGO_PRODUTO_CLIENTE
    TDBRadioGroup* dbRgTipoUnidadeMedida;  // TIPO_UNIDADE_MEDIDA: "Unidade" U, "Quilos" P
    TDBRadioGroup* AdrockDBRadioGroup2;    // MODO_EMBARQUE: "Leitor" L, "Manual" B
    TLabel* lblTipoVenda;
    TDBRadioGroup* dbRgTipoVenda;  // PRODUTO_ENCOMENDA: "Estoque" 0, "Por Encomenda" 1
    TDBEdit* DBEdit2;              // QUANTIDADE
    TDBText* dbDescUnidade;        // DESC_UNIDADE
    TPanel* pnlItemPedidoQtdeAuxiliar;
    TDBEdit* DBEdit10;              // QUANTIDADE_AUXILIAR
    TDBText* dbDescUnidadeProduto;  // DESC_UNIDADE_PRODUTO
    TPanel* pnlRefaturamento;
    TDBEdit* DBEdit11;  // QUANTIDADE_EXPEDIDO, the units of a re-invoiced weight item
    // "Estoque Comercial" on Q_Estoque_venda and "Estoque Vendas (Cota)" on Q_Disponibilidade.
    TGroupBox* gbEstoque;
    TSpeedButton* btnAtualizaEstoque;
    TGroupBox* gbEstoqueCota;
    TSpeedButton* SpeedButton1;
    TDBEdit* DBEdit3;  // VALOR_UNITARIO
    TLabel* lb_descricao_preco;
    TLabel* lblDesconto;
    TDBEdit* DBEdit5;  // DESCONTO
    TLabel* lblPercDesconto;
    TLabel* lblComissao;
    TDBEdit* DBEdit1;  // COMISSAO
    TLabel* lblPercComissao;
    TDBText* dbValorTotal;   // VALOR_TOTAL
    TDBText* dbTotalPedido;  // VALOR_TOTAL_GERAL_PEDIDO
    TLabel* lbDescMedia;
    // The average quantity or weight of the item, as a number (possibly with thousands separators).
    TLabel* lbMedia;

    // The other tabs. "Critério Expedição": the item's own columns and its criteria in DBGrid1, made
    // by the criteria tab's unit, and the group of its reservations, made by theirs.
    TDBCheckBox* DBCheckBox1;  // PERMITE_CARREGAR_PRODUCAO_DIA
    TPanel* pnlDesativarValidacao;
    TDBCheckBox* DBCheckBox2;  // DESATIVAR_CONTRATO
    TLabel* lblOrdemVenda;
    TDBEdit* DBEdit9;  // ID_ORDEM_VENDA
    TSpeedButton* b_OrdemVenda;
    TDBText* dbDescOrdemVenda;  // DESC_ORDEM_VENDA
    TPanel* pnlDestinoAbate;
    TLabel* lblDestinoAbate;
    TDBEdit* dbedtDestinoAbate;  // ID_DESTINO_ABATE
    TSpeedButton* btnDestinoAbate;
    TDBText* dbDescDestinoAbate;  // DESCRICAO_DESTINO_ABATE
    TRadioButton* RBDataProducao;
    TRadioButton* RbDataValidade;
    TSpeedButton* B_Adiciona;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TDBGrid* DBGrid1;
    TGroupBox* gbReservas;  // " Reservas "
    TLabel* lblTotalItemReserva;
    TLabel* lblFaltamReserva;
    TSpeedButton* btnReservaPallet;
    TSpeedButton* btnExcluiReservaPallet;
    TDBGrid* DBGridResrvaPallet;
    TSpeedButton* btnReservaCaixa;
    TSpeedButton* btnExcluiReservaCaixa;
    TDBGrid* DBGridReservaCaixas;
    // The billing criterion: the product, unit, quantity and unit price the item is invoiced by.
    TDBEdit* DBEdit4;  // CODIGO_PRODUTO_FATURAMENTO
    TSpeedButton* b_DescFaturamento;
    TDBText* dbNomeProdutoFaturamento;  // NOME_PRODUTO_FATURAMENTO
    TDBEdit* DBEdit6;                   // UNIDADE_MEDIDA_FATURAMENTO, typed in upper case
    TSpeedButton* btnUnidade;
    TDBText* dbDescUnidadeFaturamento;  // DESC_UNIDADE_MEDIDA_FAT
    TDBEdit* DBEdit7;                   // QUANTIDADE_FATURAMENTO
    TDBEdit* DBEdit8;                   // VALOR_UNITARIO_FATURAMENTO
    TDBText* dbValorTotalFaturamento;   // VALOR_TOTAL_FATURAMENTO
    TDBMemo* DBMemo1;                   // OBSERVACAO
    // "Exportação", made by its unit: the drawback and, for an indirect export, the referenced
    // inbound invoices.
    TDBEdit* DBEditDrawnback;  // NUMERO_DRAWNBACK
    TLabel* lblUnidadeExportacao;
    TLabel* lblQuantidadeExportacao;
    TGroupBox* gbNotaReferenciada;  // "Nota Entrada Referenciada (Exportação Indireta)"
    TPanel* pnlBotoesExportacao;
    TSpeedButton* btnincluiNEEXP;
    TSpeedButton* btnAlteraItemExp;
    TSpeedButton* btnexcluiItemExp;
    TcxGrid* cxGridExportacao;
    TcxGridDBTableView* cxGridExportacaoDBTV;

    // The product's stock available for sale (DISPONIVEL_CAIXA, DISPONIVEL_PESO); may have no row.
    TQuery* Q_Estoque_venda;
    TDataSource* DS_Estoque_venda;
    TQuery* Q_Disponibilidade;
    TDataSource* DS_Disponibilidade;
    // The price tables of the multi-table mode, else the item's table; its NUMERO_TABELA is the
    // table validaTabelaPrecoItem checks.
    TQuery* Q_TabelaPreco;
    TDataSource* DS_TabelaPreco;
    TQuery* Q_Parametro_Funcionario;
    TQuery* Q_Comissao;
    // The customer's own code of the product on its newest earlier order of the company.
    TQuery* Q_CodigoProdutoClienteAnterior;
    // The item's shipping criteria, stored one by one by their dialog, and the item's units from the
    // stored item (the criteria tab's); its pallet and box reservations and their total.
    TQuery* Q_CriterioExpedicao;
    TUpdateSQL* Upd_CriterioExpedicao;
    TDataSource* DS_CriterioExpedicao;
    TQuery* Q_Peso;
    TQuery* Q_ReservaPallet;
    TDataSource* DS_ReservaPallet;
    TQuery* Q_ReservaCaixa;
    TDataSource* DS_ReservaCaixa;
    TQuery* Q_Reserva;
    // The item's indirect-export rows, stored one by one by the export dialog.
    TQuery* Q_ItemPedidoExportacao;
    TUpdateSQL* Upd_ItemPedidoExportacao;
    TDataSource* DS_ItemPedidoExportacao;

    // The form's state.
    double sequencial_produto = 0;
    double vSequencialTabelaPreco = 0;
    bool vMultiTabelaAppPedido = false;
    double Codigo_Almoxarifado = 0;
    std::string Old_produto;
    std::string New_produto;
    double Old_quantidade = 0;
    double New_quantidade = 0;
    bool AlteraPreco = false;
    // A save of this form is running or has just succeeded: a second one does nothing.
    bool Gravou = false;
    // A product was entered into the item since the set-up, even if its box was emptied again.
    bool produtoInformado = false;
    TDBRadioGroup* ChkFormaExpedicaoOLD = nullptr;
    // The set-up locked the expedition form (a closed, derived or re-invoiced order, a return
    // invoice, an indirect export): the user's right to choose it does not lift that lock.
    bool formaExpedicaoTravada_ = false;
    double v_preco_tabela = 0;
    // The criteria tab's state: 1 once a criterion dialog was shown or a criterion deleted; 0
    // adding, 1 changing.
    int& criterio;
    int& situacao_alteracao;

    // Read by the order form while an item is stored: the average number of units of a weight
    // item, the weight figure of the item, the average weight of one unit; the item's quantity and
    // commission when the form opened it (0 for a new item); "UN" or "KG" by the unit of sale; 1
    // when the billing-criterion tab is shown.
    int MediaQuantidade = 0;
    double MediaPeso = 0;
    double xPeso = 0;
    double Quantidade = 0;
    double OldComissao = 0;
    std::string vUnidadeMedida;
    int vVisualizaCriterioFat = 0;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    // Editability by the order's state, at the end of the set-up.
    void ConfiguraTelaItemPorSituacao();

    void dbRgTipoUnidadeMedidaClick(TObject* Sender);
    void dbRgTipoUnidadeMedidaExit(TObject* Sender);
    void AdrockDBRadioGroup2Click(TObject* Sender);
    void DBEdit2Enter(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void DBEdit5KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit1Exit(TObject* Sender);
    // Confirmed on a new item with a product: "Novo" stores it and starts the next one.
    void AvancaNovoItem(bool confirmed);
    void B_NovoClick(TObject* Sender);
    void B_GravaClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void Novo1Click(TObject* Sender);
    void Grava1Click(TObject* Sender);

    // The item's total: units times a price per kilogram times the average weight for a unit item
    // of a "KG" product, less the discount, in cents (halves to even) unless the order's table is
    // in the company's foreign currency.
    void Valor_Total();

    // Expedited amount, commission right, the item's price table and the focus after a message.
    void VerificaExpedicao();
    [[nodiscard]] bool ValidaPermissaoUsuario(double Value);
    bool validaTabelaPrecoItem();
    void FocaEditAposMensagem() override;
    // The average figures of the item and their labels.
    void CalculaMediaItem();
    // Reopens the commercial stock, only while its box is shown.
    void Estoque_Vendas(const std::string& CodigoProduto);
    [[nodiscard]] double RetornaSequencialProduto(double CodigoProduto);
    void btnAtualizaEstoqueClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Q_Estoque_vendaAfterOpen(TDataSet* DataSet);
    void Q_DisponibilidadeAfterOpen(TDataSet* DataSet);

    // Product entry: the product refused outside the item's price table, the agent's lines or
    // while its material is blocked; the product's defaults, price, commission, stock, the
    // customer's code and the FIFO campaigns that apply.
    void Codigo_ProdutoEnter(TObject* Sender);
    void Codigo_ProdutoExit(TObject* Sender);
    void Codigo_ProdutoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_ProdutoClick(TObject* Sender);
    // The item's price table in the multi-table mode.
    void cmbTabelaPrecoCloseUp(TObject* Sender);
    void cmbTabelaPrecoExit(TObject* Sender);
    // The proposed unit price (released, promotional, agreement or the table's), with its label.
    [[nodiscard]] double BuscaPrecoTabelaItem();
    [[nodiscard]] bool PermiteAlterarPreco(double SequencialTabelaPreco);
    // Takes the expedition-form choice away from a user the company or the order does not let
    // choose it; it never gives back a choice another rule took away.
    void HabilitaFormaExpedicao();
    [[nodiscard]] bool UsuarioAlteraFormaExpedicao();
    [[nodiscard]] int BloqueiaFormaExpedicaoEmpresa(double CodigoEmpresa);
    // The item's FIFO campaign.
    void B_CampanhaClick(TObject* Sender);
    void edtI_CamanhaFIFOKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void edtI_CamanhaFIFOExit(TObject* Sender);
    [[nodiscard]] bool CampanhaFifoValida(const std::string& CodigoProduto);
    // The billing criterion's lookups, checks and total.
    void b_DescFaturamentoClick(TObject* Sender);
    void DBEdit4KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit4Exit(TObject* Sender);
    void btnUnidadeClick(TObject* Sender);
    void DBEdit6KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBEdit6Exit(TObject* Sender);
    void DBEdit7Exit(TObject* Sender);
    void DBEdit8Exit(TObject* Sender);
    void CalculaValorFaturamento();

    // What the tab units need of the form (FocaEditAposMensagem above).
    void GravaItemAntes() override;
    [[nodiscard]] double SequencialProduto() const override;
    void TravaFormaExpedicao() override;

    // The criteria tab's kind of criterion: "P" production date, "V" validity date, "L" batch.
    [[nodiscard]] std::string TipoCriterio() const;

    // The reservations group's two grids, reserved total and labels "Total do Ítem:" and "Faltam:".
    void AtualizaDadosReserva();

protected:
    ~TF_DigitacaoPedidoDetalheProduto() override;

private:
    void constroiGeral();
    void constroiConsultas();
    void constroiFaturamento();
    // The product entry's steps.
    void padroesProduto();
    void aplicaComissao();
    void codigoProdutoCliente();
    void mostraCampanhas();
    void trocaTabelaPreco(bool fechou);
    void focaProduto();
    // The product whose conversions the billing unit must be among.
    [[nodiscard]] std::string produtoConversoes() const;
    void abreTabelasPreco(bool novo);
    void travaPorPedido();
    void configuraComissao(bool alterando);
    void configuraEstoque(bool alterando);
    // The sales-quota stock for the item's product and campaign.
    void abreDisponibilidade();
    void leCodigoAlmoxarifado();
    [[nodiscard]] std::string codigoProdutoDigitado() const;
    // The order is a return bulletin's, not yet invoiced: its items stay open to the bulletin.
    [[nodiscard]] bool boletimEmAberto() const;
    // The user may change the item (the form shows it for changing, not only for looking at).
    [[nodiscard]] bool itemAlteravel() const;
    void mostraComissao();
    // The form's members of its tab units' components, set once they are made.
    void mostraCriterios();
    void mostraReservas();
    void mostraExportacao();
    void unidadeParaEdicao();
    // What is typed into the box the cursor is in goes into the item's field.
    void levaDigitacaoAoItem();
    // "Grava" is firing the exit of a value box: the exit stores nothing of its own.
    bool saidaPelaGravacao_ = false;
};

extern TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto;

// The billing unit check the item form and the order form's item check share: the description of
// `Unidade` when it is among the conversion units of the material of product `CodigoProduto`
// (empty when it has none), else Null; and the refusal of one that is not. `Tag` marks the statement
// of a caller other than the item form.
[[nodiscard]] Variant DescricaoUnidadeFaturamento(const std::string& CodigoProduto, const std::string& Unidade,
                                                  const char* Tag = nullptr);
extern const char* const kUnidadeFaturamentoNaoPermitida;
