// The order form: the record form of one order, editing the order list's header row in place and
// storing the order's observation texts with it. The unit spreads over U_DigitacaoPedidoDetalhe.cpp
// (the construction) and one U_DigitacaoPedidoDetalhe<Concern>.cpp per concern; the members below
// are grouped the same way, each group naming its file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "db/UpdateSQL.h"
#include "framework/C_DetailGrid5.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_LiberacaoPreco;
class TcxCanvas;
class TcxCustomGridTableView;
class TcxGridTableDataCellViewInfo;
class TcxHintStyleController;
class TcxGrid;
class TcxGridDBTableView;
class TcxGridDBColumn;
class TcxGridDBBandedTableView;
class TcxGridDBBandedColumn;
class TcxGridLevel;
class TcxDBCheckBox;
class TDBGrid;

class TF_DigitacaoPedidoDetalhe : public TF_DetailGrid5, public TDigitacaoPedidoItens {
public:
    explicit TF_DigitacaoPedidoDetalhe(TComponent* owner);

    // The tool bar's close button.
    TSpeedButton* B_FecharPedido;

    // The header panels, top to bottom, inside Panel_Abaixo_DbEdits.
    TPanel* Panel_Abaixo_DbEdits;
    TPanel* Panel7;
    TLabel* Label1;
    TDBText* DBText13;           // NUMERO_PEDIDO
    TDBText* txtSituacaoPedido;  // SITUACAO_PED
    TPanel* Panel_Agente_Cliente;
    TDBText* dbEmpresa;  // the list's company, RAZAO_SOCIAL
    TDBText* dbRegiaoVenda;
    TDBText* dbDataEmissao;
    TDBText* dbCriacao;
    TDBEdit* DBEdit4;  // the client, CODIGO_ENTIDADE_CLIENTE
    TSpeedButton* B_Cliente;
    TDBText* DBText2;  // NOME_CLIENTE
    TSpeedButton* b_representante;
    TDBText* DBText16;  // NOME_FANTASIA_REPRESENTANTE
    TPanel* Panel_EquipeVenda;
    TSpeedButton* b_EquipeVenda;
    TDBText* DBText31;  // DESCRICAO_EQUIPE_VENDA
    TPanel* Panel_Secao;
    TDBEdit* DBEdit9;  // ID_SECAO_COMERCIAL
    TSpeedButton* b_secao;
    TDBText* DBText30;  // DESCRICAO_SECAO_COMERCIAL
    TPanel* Panel_Categoria_Tabela_Condi_Esp;
    TPanel* Panel4;
    TSpeedButton* B_Categoria;
    TDBText* DBText1;  // DESCRICAO_CATEGORIA
    TDBText* DBText3;  // DESCRICAO_TABELA_PRECO
    TDBEdit* DBEdit6;  // the payment condition, CODIGO_CONDICAO_PAGAMENTO
    TSpeedButton* B_CondicaoPagamento;
    TDBText* DBText4;  // DESCRICAO_CONDICAO_PAGAMENTO
    TSpeedButton* B_EspeciePagamento;
    TDBText* DBText5;  // DESCRICAO_ESPECIE_COBRANCA
    TSpeedButton* b_nota_dev;
    TDBText* DBtDev;  // DESC_ENTRADA_DEV
    TPanel* pnlDataEntrega;

    // The tabs.
    TTabSheet* Tab_Produto;
    TPanel* Panel_Previsao_Embarque;
    TDBEdit* edtDataEmbarque;  // DATA_EMBARQUE
    TGroupBox* gbQtdeNegociadaMixProduto;
    TDBEdit* edtQuantidadePrevista;
    TDBText* dbRestanteMixProduto;
    TSpeedButton* btnCalcular;
    TCheckBox* ckbDistribuicaoRede;
    TcxGrid* cxGridItens;
    TcxGridDBTableView* cxGridItensDBTV;
    TcxGridLevel* cxGridItensLevel1;
    TcxGridDBColumn* cxGridItensDBTVCODIGO_PRODUTO;
    TcxGridDBColumn* cxGridItensDBTVNOME;
    TcxGridDBColumn* cxGridItensDBTVDATA_VALIDADE;
    TcxGridDBColumn* cxGridItensDBTVQUANTIDADE;
    TcxGridDBColumn* cxGridItensDBTVPESO;
    TcxGridDBColumn* cxGridItensDBTVTIPO_UNIDADE_MEDIDA;
    TcxGridDBColumn* cxGridItensDBTVVALOR_UNITARIO;
    TcxGridDBColumn* cxGridItensDBTVVALOR_TOTAL;
    TcxGridDBColumn* cxGridItensDBTVQUANTIDADE_ORIGINAL;
    TcxGridDBColumn* cxGridItensDBTVNUMERO_TABELA;
    TcxGridDBColumn* cxGridItensDBTVDESCRICAO_TABELA;
    TcxGridDBColumn* cxGridItensDBTVUNIDADES_VENDIDAS;
    TcxGridDBColumn* cxGridItensDBTVPRECO_MINIMO;
    TcxGridDBColumn* cxGridItensDBTVQUANTIDADE_EXPEDIDO;
    TPanel* Panel2;
    TSpeedButton* B_Adiciona;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TSpeedButton* btnListaCortesProdutos;
    TSpeedButton* btnCortarProdutoPedido;
    TSpeedButton* btnLiberarPrecoVenda;
    TGroupBox* gbAdicionaItensBO;
    TSpeedButton* b_Composicao;
    TSpeedButton* B_AdicionaItens;
    TPanel* pnlMensagemGrid;
    TPopupMenu* PopupMenu5;
    TMenuItem* Adiciona2;
    TMenuItem* Modifica2;
    TMenuItem* Exclui2;
    TMenuItem* N2;
    TMenuItem* ListadeCortesdeProdutos1;
    TMenuItem* CortarProduto1;
    TMenuItem* N3;
    TMenuItem* IncluirProdutoBoletim1;
    TMenuItem* IncluirProdutoComposicao1;

    TTabSheet* TabSheet1;  // "&Descontos"
    TLabel* lblDescontoPromocional;
    TDBEdit* DBEdit2;  // DESCONTO_PROMOCIONAL
    TLabel* lblPercentualPromocional;
    TLabel* lblDescontoEspecial;
    TDBEdit* DBEdit7;  // DESCONTO_ESPECIAL
    TLabel* lblPercentualEspecial;
    TLabel* lblDescontoFinanceiro;
    TDBEdit* DBEdit8;  // DESCONTO_DUPLICATA
    TLabel* lblPercentualFinanceiro;
    TLabel* Label34;  // the SUFRAMA note

    TTabSheet* Tab_LocalEntrega;
    TPanel* pnlOrdem;
    TDBEdit* dbOrdemCarregamento;
    TPanel* panelPedidoCliente;
    TDBEdit* DBEdit12;         // PEDIDO_CLIENTE
    TDBEdit* dbFilialCliente;  // OBS_CONT
    TDBEdit* dbNumeroReservadoNota;
    TDBEdit* dbSerieReservadoNota;
    TPageControl* PgC_LocalEntrega;
    TTabSheet* TbS_Local;
    TDBText* dbEnderecoCliente;
    TDBText* dbBairroCliente;
    TDBText* dbCidadeCliente;
    TDBText* dbCepCliente;
    TDBText* dbUfCliente;
    TSpeedButton* B_Local_Entrega;
    TLabel* lb_bairro_local_entrega;
    TLabel* lb_cidade_local_entrega;
    TLabel* lb_cep_local_entrega;
    TLabel* lb_uf_local_entrega;
    TCheckBox* check_enderecoprincipal;
    TCheckBox* check_outro;
    TTabSheet* TbS_HistoricoReentrega;
    TcxGrid* cxGrid_HistoricoReentrega;
    TcxGridDBTableView* View_HistoricoReentrega;
    TcxGridLevel* cxGrid_HistoricoReentregaLevel1;

    TTabSheet* TabFretes;
    TLabel* lblValorFrete;
    TDBEdit* edtValorFrete;
    TDBLookupComboBox* dblkModalidadeFrete;
    TcxDBCheckBox* chkCobrarFrete;

    TSpeedButton* b_porto;
    TDBText* dbDescricaoPorto;

    TDBEdit* DBEdit15;  // CODIGO_CLIENTE_REMESSA
    TSpeedButton* SpeedButton4;
    TDBText* dbRazaoClienteRemessa;
    TDBMemo* DBMemoObservacaoNotaRemessa;

    TTabSheet* tabRemessaContaOrdem;
    TTabSheet* tabDistribuicaoRede;
    TPanel* pnlTopDistribuicaoRede;
    TSpeedButton* btnDestinos;
    TcxGrid* cxGridDistribuicaoRede;
    TcxGridDBBandedTableView* cxGridDistribuicaoRedeDBBTV;
    TcxGridLevel* cxGridDistribuicaoRedeLevel;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVCODIGO_PRODUTO;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVDESCRICAO;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVQUANTIDADE_ITEM;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVPESO_ITEM;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVTIPO_UNIDADE_MEDIDA;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVTOTAL_DISTRIBUIDO;
    TcxGridDBBandedColumn* cxGridDistribuicaoRedeDBBTVID_PEDIDO_DISTRIBUICAO_REDE;
    // QUANTIDADE_1 to QUANTIDADE_50, in order.
    std::vector<TcxGridDBBandedColumn*> cxGridDistribuicaoRedeDBBTVQUANTIDADE;

    TTabSheet* tabComissao;
    TDBGrid* DBGridComissao;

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
    TLabel* Label20;   // "Limite p/ Pedido" or "Limite p/ Dia"
    TDBText* DBText6;  // DESCRICAO_SITUACAO
    TPanel* pnlVencimentos;
    TDBText* dbVencimentos;
    TSpeedButton* B_SolicitaCredito;
    TDBText* dbMinimoParcela;  // the header's DESCR_VALOR_MIN_PARCELA
    TPanel* pnlSituacaoPagamento;
    TDBText* dbSituacaoPagamento;  // the header's DESCRICAO_CARTAO_SITUACAO
    TSpeedButton* btnSituacaoPagamento;
    TPanel* Panel5;
    TSpeedButton* btnAtualizaLimiteCredito;
    TPanel* pnlLogoAnaliseCredito;
    TImage* imgFoto;
    TDBMemo* dbObsAtualizacaoLimiteCredito;
    TGroupBox* gbConsultaSefaz;

    TQuery* Q_Entidade;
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
    TQuery* Q_Peso;
    TQuery* Q_UpdateItemPedido;
    TQuery* Q_ExcluirPedido;
    TDataSource* DS_LocalEntrega;
    TQuery* Q_ModalidadePadrao;
    TDataSource* DS_ModalidadePadrao;
    TQuery* Q_CondicaoDesconto;
    TQuery* Q_HistoricoReentrega;
    TDataSource* DS_HistoricoReentrega;
    TQuery* Q_ItemComissao;
    TDataSource* DS_ItemComissao;
    TQuery* Q_ItemDistribuicaoRede;
    TDataSource* DS_ItemDistribuicaoRede;
    TUpdateSQL* UPD_ItemDistribuicaoRede;
    // Filled by the item, price, release, composition, state and card issues.
    TQuery* Q_CALCULA_FATOR;
    TQuery* Q_Valor;
    TQuery* Q_PercentualAgente;
    TQuery* Q_TipoComissao;
    TQuery* Q_VerificaExpedicao;
    TQuery* Q_LiberacaoPreco;
    TQuery* Q_Composicao;
    TQuery* Q_boletim_ocorrencia_dev_item;
    TStoredProc* spQuantidadeRefaturar;
    TQuery* Q_IncluirItemRefaturamento;
    TUpdateSQL* UpdQ_Item_Refaturado;
    TQuery* Q_LocalizaColuna;
    TQuery* Q_BuscaSituacao;
    TQuery* Q_EspecieCobranca;
    TQuery* Q_VerificaTabelaPrecoCliente;

    // The header-complete flags (Categoria_OK is the header interface's).
    bool Agente_OK = false;
    bool Cliente_OK = false;
    bool Secao_OK = false;
    bool TabelaPreco_OK = false;
    bool CondicaoPagamento_OK = false;
    bool EspeciePagamento_OK = false;
    bool NotaDevolucao_Ok = true;
    bool DataEntrega_OK = true;
    bool QuantidadePrevista_OK = true;

    // The form's state that the credit, minimum, field and save operations share.
    Variant vUtilizaLimiteCreditoRpl;
    bool vExecutouAtualizacaoLimiteCredCliente = false;
    int qtd_item_expedido = 0;
    // Set to 1 by the list before it shows the form for a new order or a change.
    int realiza_consulta = 0;
    bool exibeMensagem = false;
    bool FechandoPedido = false;
    bool sair = false;
    bool permiteFechar = false;
    double vcodClienteAntigo = 0;
    double vcodClienteNovo = 0;
    std::string vUf_Cliente;
    bool vRepresentanteDigitando = false;
    std::string vTipoRepresentante;
    int vFiltroCategoriaVenda = 0;
    std::string vFiltro_digitacao_pedido;
    int limite_itens_pedido = 0;
    double v_codigo_pais_empresa = 0;
    double v_total_itens_nota = 0;
    int especie_pagamento_cliente_padrao = 0;
    std::string vUpdateItemPedido;
    bool vPERMITE_LIBERAR_PRECO_VENDA = false;
    bool v_gerado_automatico_ordem_transferencia = false;
    // The pause between two attempts of the replicated-history refresh, in milliseconds.
    std::function<void(int)> Pausa;
    TPanel* pnObervacao;
    TGroupBox* gbObservacaoPedido;
    TGroupBox* gbObservacaoExpedicao;
    TGroupBox* gbObservacaoCorpoNota;
    TGroupBox* gbObservacaoFaturamento;
    TDBMemo* DBMemo5;  // OBSERVACAO_PEDIDO
    TDBMemo* DBMemo1;  // OBSERVACAO
    TDBMemo* DBMemo2;  // OBSERVACAO_CORPO_NOTA
    TDBMemo* DBMemo3;  // OBSERVACAO_NOTA

    // Opening and leaving the form (...Abertura).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // The commit hook: on a store the open observation edit is posted inside the same transaction.
    void GravaObservacoesAoConfirmar(bool Exclusao);
    void CancelaPedido() override;
    void FechaPedido() override;
    [[nodiscard]] TQuery* PedidoCabecalho() const override;
    void FocaControle(TWinControl* controle) override;
    void B_SairClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The client's credit, the registry consultation and the registry hold (...Credito).
    [[nodiscard]] bool UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) override;
    [[nodiscard]] bool UltrapassouLimitePedido(double valorPendente) override;
    [[nodiscard]] bool UltrapassouLimiteDia(double valorPendente);
    [[nodiscard]] std::string recusaLimitesCredito(double valor) override;
    [[nodiscard]] bool ativaConsultaSEFAZ(double categoriaPedido) override;
    void AtualizaSituacaoCreditoCliente();
    void AjustaPainelSituacaoCliente();
    void ExibeCreditoRede();
    void Q_Credito_ClienteAfterOpen(TDataSet* DataSet);
    void Q_Credito_RedeAfterOpen(TDataSet* DataSet);
    void btnAtualizaLimiteCreditoClick(TObject* Sender);
    void B_SolicitaCreditoClick(TObject* Sender);
    void btnHabilitaPedidoClick(TObject* Sender);
    void RegistraOcorrenciaHabilitacao(const std::string& Motivo, double CodigoCliente);

    // The client, agent, section and sales-team fields (...Cliente).
    // A header field accepted a value: on a new order with every header-complete flag set (the
    // client field also asks for the section), the first item is entered.
    void IniciaDigitacaoItens(bool exigeSecao = false);
    void CarregaClientePedido();
    void DBEdit4Enter(TObject* Sender);
    void Q_ClienteAfterOpen(TDataSet* DataSet);
    void b_secaoClick(TObject* Sender);
    void DBEdit9Exit(TObject* Sender);
    void DBEdit9KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_EquipeVendaClick(TObject* Sender);
    void dbEquipeVendaExit(TObject* Sender);
    void dbEquipeVendaKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EquipeVendaPadrao(std::string& Equipe, double CodigoRepresentante);
    void DBEdit4Exit(TObject* Sender);
    void DBEdit4KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_ClienteClick(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_representanteClick(TObject* Sender);

    // Category, price table, payment condition and species, discounts, freight, the delivery fields,
    // the port, the shipping customer and the return invoice (...CamposCabecalho).
    void HabilitaCondicaoPagamento();
    void HabilitaDataEntrega();
    [[nodiscard]] bool ValidaTabelaPreco();
    void Q_CategoriaAfterOpen(TDataSet* DataSet);
    void ConfiguraAbasCategoria();
    void ExibeNumeroReservado();
    void AjustaPaineisCabecalho();
    void Visualiza_Descontos();
    void ConfiguraModalidadeFrete();
    void dblkModalidadeFreteCloseUp(TObject* Sender);
    void cxDBCheckBox1PropertiesChange(TObject* Sender);
    [[nodiscard]] double buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente, double codigoCategoria,
                                                    double sequencialCondicaoPagamento);
    void Q_CondicaoDescontoBeforeOpen(TDataSet* DataSet);
    void DBEdit3Exit(TObject* Sender);
    void DBEdit3KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_CategoriaClick(TObject* Sender);
    void DBEdit5Exit(TObject* Sender);
    void DBEdit5KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_TabelaPrecoClick(TObject* Sender);
    void DBEdit6Exit(TObject* Sender);
    void DBEdit6KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_CondicaoPagamentoClick(TObject* Sender);
    void DBEdit11Exit(TObject* Sender);
    void DBEdit11KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void B_EspeciePagamentoClick(TObject* Sender);
    void DBEdit12Exit(TObject* Sender);
    void Q_HistoricoReentregaBeforeOpen(TDataSet* DataSet);
    void AdrockDBDateTimeEdit1Enter(TObject* Sender);
    void AdrockDBDateTimeEdit1Exit(TObject* Sender);
    void AdrockDBDateTimeEdit1PropertiesChange(TObject* Sender);
    void check_enderecoprincipalClick(TObject* Sender);
    void check_outroClick(TObject* Sender);
    void B_Local_EntregaClick(TObject* Sender);
    void DBLookupComboBox2CloseUp(TObject* Sender);
    void DBLookupComboBox2Exit(TObject* Sender);
    void b_portoClick(TObject* Sender);
    void DBEdit14Exit(TObject* Sender);
    void DBEdit14KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void SpeedButton4Click(TObject* Sender);
    void DBEdit15Exit(TObject* Sender);
    void DBEdit15KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void b_nota_devClick(TObject* Sender);
    void DBNotaDevolucaoExit(TObject* Sender);
    void DBNotaDevolucaoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void CheckBox1Click(TObject* Sender);

    // The items: the dataset, the buttons and grid, the price look-ups, the checks, the cuts (...Itens).
    [[nodiscard]] double QuantidadeItensPedido(double seqPedido);
    [[nodiscard]] double Truncar(double Valor);
    void AntesAdicionarItem();
    [[nodiscard]] std::string alimentaSqlTabelaPreco(const std::string& pTipo,
                                                     TParametrosPesquisa& parametros) override;
    void AbrePPLTabelaPreco(double SeqTabelaPreco, double SeqProduto, double CodigoEmpresa, double CodigoCliente,
                            double SeqCondicaoPagamento, double SequencialLinha, double SequencialRegiaoVenda,
                            double CodigoRepresentante, double SeqEspecieCobranca, double IdSecaoComercial, double Peso,
                            double QuantidadePrevista, double SequencialItemPedido, double IdCampanhaFifo,
                            TDateTime Data) override;
    void edtQuantidadePrevistaExit(TObject* Sender);
    void btnCalcularClick(TObject* Sender);
    // Casas is 2 or 4 (halves to even) and 4 for the truncation; any other count is refused.
    [[nodiscard]] double ArredondaCasas(unsigned char Casas, double Valor) override;
    [[nodiscard]] double TruncaCasas(unsigned char Casas, double Valor);
    // The maximum price of an item (all four rounded to four places; the table price is unused):
    // refused, or only a warning in a category that needs approval with "METODO_O".
    void ValidaPrecoMaximoItem(double ValorUnitario, double PrecoTabela, double PrecoLiberado, double PrecoMaximo);
    void ValidaIndiceDolar();
    void ConfiguraMixProdutos();
    void AtualizaPrecoMinimoItens();
    void B_AdicionaClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender);
    void B_ExcluiClick(TObject* Sender);
    void btnListaCortesProdutosClick(TObject* Sender);
    void btnCortarProdutoPedidoClick(TObject* Sender);
    // Whether the item may be cut: not while it has lot rows (it is in expedition), which is told
    // with the product as the database describes it; the name given is not what is shown.
    bool ValidaCorteItemExpedicao(const std::string& Produto, double SequencialItemPedido);
    void btnLiberarPrecoVendaClick(TObject* Sender);
    void Q_Item_PedidoBeforeOpen(TDataSet* DataSet);
    void Q_Item_PedidoAfterOpen(TDataSet* DataSet);
    void Q_Item_PedidoBeforeInsert(TDataSet* DataSet);
    void Q_Item_PedidoAfterInsert(TDataSet* DataSet);
    void Q_Item_PedidoBeforeDelete(TDataSet* DataSet);
    void Q_Item_PedidoAfterDelete(TDataSet* DataSet);
    void Q_Item_PedidoBeforePost(TDataSet* DataSet);
    void Q_Item_PedidoAfterPost(TDataSet* DataSet);
    void Q_Item_PedidoAfterScroll(TDataSet* DataSet);
    void Q_PesoAfterOpen(TDataSet* DataSet);
    // The checks of an item before it is stored and what follows a stored item: they run inside
    // the item's storing transaction, and a refusal (message, then Abort) keeps the item form open
    // on the item. BeforePost turns the unit type read back into the stored one after the checks.
    void VerificaItemAntesGravar(TDataSet* DataSet);
    void AposGravarItem(TDataSet* DataSet);
    // The items reopened for the header's order, and the order weight.
    void ReabreItens() override;
    void ReabrePeso();
    void cxGridItensDBTVDblClick(TObject* Sender);
    void cxGridItensDBTVCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                       TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    void cxGridItensDBTVMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void cxGridItensDBTVMouseLeave(TObject* Sender);

    // The order's situation, saving, closing and reopening, the card link (...Gravacao). The close
    // button's caption is the order's state: "&Fechar" while it is open, "&Reabrir" while it is closed.
    void ValidaPedidoMinimoEspecie();
    void btnSituacaoPagamentoClick(TObject* Sender);
    // The card-payment link of an order with a card species of the checkout, made when it is
    // closed (the header stored first; a failure of the checkout stops the close), and removed by
    // ExcluiSuperLinkCartao, which no screen calls. The history shows the card transactions.
    bool GeraSuperLinkCartao();
    bool ExcluiSuperLinkCartao();
    void B_GravaClick(TObject* Sender);
    void B_FecharPedidoClick(TObject* Sender);
    void ExecutaFechamentoPedido();
    void ReabrirPedido();
    void ValidaPedidoCliente();
    void ValidaFecharAutomatico();
    void atualizaSituacao();
    void atualizaCorSituacaoPedido();
    void ConfiguraTelaPorSituacao();
    [[nodiscard]] bool alterarPedido() override;
    void PedidoTransferencia(double SequencialPedido);
    void BloqueiaPedidoTransferencia();
    [[nodiscard]] bool NotaOrigemNaoAutorizada();
    void PageControl1Change(TObject* Sender);
    void Q_ItemComissaoAfterOpen(TDataSet* DataSet);
    void B_NovoClick(TObject* Sender);

    // The distribution over the customer's stores, each row written as soon as it is posted
    // (...Distribuicao).
    void ckbDistribuicaoRedeClick(TObject* Sender);
    void btnDestinosClick(TObject* Sender);
    void MontaGradeDistribuicaoRede();
    void PreparaDistribuicaoRedeItens();
    [[nodiscard]] double calculaTotalDistribuido(const Variant& novoValor, int coluna);
    // The validation of quantity column n (1 to 50), bound to each column's validate event.
    void cxGridDistribuicaoRedeDBBTVQUANTIDADEPropertiesValidate(int n, TObject* Sender, Variant& DisplayValue,
                                                                 std::string& ErrorText, bool& Error);
    void Q_ItemDistribuicaoRedeAfterOpen(TDataSet* DataSet);
    void Q_ItemDistribuicaoRedeBeforePost(TDataSet* DataSet);
    void Q_ItemDistribuicaoRedeAfterPost(TDataSet* DataSet);
    void cxGridDistribuicaoRedeExit(TObject* Sender);
    [[nodiscard]] bool PossuiPedidosDistribuidos();
    [[nodiscard]] bool PedidoGeradoDistribuicao();
    void LiberaObservacoesDistribuicao();

    // Re-invoicing from a return bulletin (the list's origin "BO", driven by the host's bulletin
    // screens): the bulletin's products become items of an order on a loading list of its own, and
    // a composed item is replaced by its components (...Refaturamento).
    void b_ComposicaoClick(TObject* Sender);
    void B_AdicionaItensClick(TObject* Sender);
    void Q_IncluirItemRefaturamentoBeforePost(TDataSet* DataSet);
    void Q_IncluirItemRefaturamentoAfterPost(TDataSet* DataSet);

    // The header's category needs approval (set by ValidaPrecoMaximoItem).
    bool necessitaAprovacao = false;
    TcxHintStyleController* cxHintStyleController1;

protected:
    ~TF_DigitacaoPedidoDetalhe() override;

private:
    // The item checks take back and record the header total's raise and ask the credit refusal.
    friend class TVerificacaoItemPedido;

    void constroiCabecalho();
    void constroiAbas();
    void constroiDistribuicaoRede();
    void constroiSituacaoCliente();
    void constroiObservacoes();
    void constroiConsultas();
    void constroiConsultasPreco();
    void constroiConsultasSituacao();
    void constroiConsultasBoletim();
    void ligaEventos();
    void ligaEventosEntrega();

    void aplicaBotoesItens();
    void aplicaAgenteUsuario();

    void atualizaHistoricoCredito();
    [[nodiscard]] double limitePedido();
    // The client's credit refusal of an item worth `valor` ("" when it passes), Q_Cliente reopened
    // for the header's client first.
    [[nodiscard]] std::string recusaCreditoItem(double valor);

    void abreItensNovoPedido();
    void iniciaItensCliente();
    void preencheRegioesAgente();
    void carregaClienteDoAgente();
    void carregaDadosCliente(bool mantemRegiao);
    void verificaEnderecoCliente();

    // The delivery location the header holds (the customer's main address when none), with its labels.
    void carregaLocalEntregaPedido();
    void aplicaNegociacaoTabela(const std::string& tipoQtde, double variacao);
    void aplicaEspecie(TDataSet& especie);
    void habilitaCampo(TDBEdit* campo, TSpeedButton* botao, bool habilitado);
    void ligaAgenteCliente(TQuery& query, int modo);
    // The chosen delivery location's district, city, postal code and state, or empty labels.
    void mostraLocalEntrega(bool mostra);
    void abreLocalEntrega(double Local);
    // Q_EspecieCobranca on the header's payment species.
    void abreEspecieCobranca();
    // Discounts are never written on an invoiced order; an unchanged value is not written again.
    void escreveDesconto(const char* coluna, double valor);
    // A header value written only while the header is being edited and when it changes.
    void escreveCabecalho(const char* coluna, const Variant& valor);

    // The frame of the three item buttons (see B_AdicionaClick).
    void operacaoItem(TSpeedButton* botao, bool reabreSempre, const std::function<void()>& operacao);
    void travaAgenteCliente();
    // The item total's change added to the header's running total by a store not yet complete.
    void desfazAcrescimoTotal();
    double acrescimoTotalPendente_ = 0;
    // FormClose is closing the form once more for an origin other than the order screens'.
    bool fechandoNovamente_ = false;
    void atualizaBotoesItens();

    // Whether a re-invoicing order may be left: one with an unpriced item asks first, and going on
    // deletes the order; otherwise permiteFechar.
    [[nodiscard]] bool abandonaRefaturamentoSemPreco();

    // The activation that follows the species refusal's own message checks nothing.
    bool avisandoEspecie_ = false;
    // The form state is applied again after a close or reopen, not on opening.
    bool reaplicandoEstado_ = false;
    // The row of the items grid whose hint on "Nº Itens" is shown, -1 when none.
    int linhaDica_ = -1;
};

extern TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe;
