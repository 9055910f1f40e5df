// The order list and the order header dataset. The header's statement has a level more than its
// three (a plain wrapper) so that the base's criteria filter and title sort can append their lines
// after the outer level's own WHERE; each search marker stands on a line of its own because the
// search replaces line by line.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include <memory>

#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoMover.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "framework/U_Login_Confirmacao.h"
#include "grid/Grid.h"
#include "rtl/ScopeGuard.h"
#include "services/U_SEFAZ.h"
#include "vcl/EventGuard.h"
#include "vcl/Forms.h"
#include "orders/U_DigitacaoPedidoCabecalho.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "orders/U_DigitacaoPedidoValidacao.h"
#include "vcl/ComCtrls.h"
#include "vcl/Graphics.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "vcl/Dialogs.h"

TF_DigitacaoPedido* F_DigitacaoPedido = nullptr;
bool vVisualizaPedido = false;

using namespace digitacao_pedido;

namespace {

TCriaConsultaCadastroPedido& criaConsultaCadastro()
{
    static TCriaConsultaCadastroPedido cria;
    return cria;
}

// The services' registry client, created hidden and owned by the list.
class TConsultaCadastroSefaz : public TConsultaCadastroPedido {
public:
    explicit TConsultaCadastroSefaz(TComponent* owner) : sefaz_(NewForm<TF_SEFAZ>(owner)) {}
    ~TConsultaCadastroSefaz() override { sefaz_->Free(); }
    TConsultaCadastroSefaz(const TConsultaCadastroSefaz&) = delete;
    TConsultaCadastroSefaz& operator=(const TConsultaCadastroSefaz&) = delete;
    int ConsultaCNPJ(double Empresa, const std::string& CNPJ, const std::string& UF) override
    {
        return sefaz_->ConsultaCNPJ(Empresa, CNPJ, UF);
    }
    [[nodiscard]] std::string XMLCadastro() const override { return sefaz_->XMLCadastro.XML; }

private:
    TF_SEFAZ* sefaz_;
};

[[maybe_unused]] const bool kCriacaoInstalada = [] {
    SetCriaDigitacaoPedido([]() -> TForm* {
        Application->CreateForm(F_DigitacaoPedido);
        return F_DigitacaoPedido;
    });
    return true;
}();

}  // namespace

void SetCriaConsultaCadastroPedido(TCriaConsultaCadastroPedido cria)
{
    criaConsultaCadastro() = std::move(cria);
}

TF_DigitacaoPedido::TF_DigitacaoPedido(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_DigitacaoPedido");
    SetCaption("Digitação Pedido Venda");
    SetClientWidth(1249);
    SetClientHeight(661);
    SetKeyPreview(true);

    criaFiltros();

    Q_Empresa = CriaQuery(this, "Q_Empresa");
    SqlEmpresa(Q_Empresa->SQL());
    DsQ_Empresa = Cria<TDataSource>(this, "DsQ_Empresa");
    DsQ_Empresa->SetDataSet(Q_Empresa);
    ComboEmpresa->SetListSource(DsQ_Empresa);
    ComboEmpresa->SetKeyField("CODIGO_EMPRESA");
    ComboEmpresa->SetListField("RAZAO_SOCIAL");
    ComboEmpresa->SetDropDownRows(5);

    Q_VerificaPermissao = CriaQuery(this, "Q_VerificaPermissao");
    Q_VerificaPermissao->SQL().Add("SELECT " + std::string(kTag) + " VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO,");
    Q_VerificaPermissao->SQL().Add(
        "       ALTERAR_PEDIDOS, ALTERA_PEDIDO_APROVADO, CANCELAR_PEDIDO, VISUALIZAR_REGIOES");
    Q_VerificaPermissao->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO");
    // An exact match: with LIKE a name holding "_" would read another user's rights.
    Q_VerificaPermissao->SQL().Add(" WHERE USERNAME = :USUARIO");

    Q_Parametros = CriaQuery(this, "Q_Parametros");
    SqlParametros(Q_Parametros->SQL());

    Q_Funcionario = CriaQuery(this, "Q_Funcionario");
    Q_Funcionario->SQL().Add("SELECT " + std::string(kTag) + " PERMITE_LIBERAR_PRECO_VENDA");
    Q_Funcionario->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO");
    Q_Funcionario->SQL().Add(" WHERE USERNAME = USER");

    UPD_Observacoes = Cria<TUpdateSQL>(this, "UPD_Observacoes");
    Q_Observacoes = CriaQuery(this, "Q_Observacoes");
    Q_Observacoes->SetCachedUpdates(true);
    Q_Observacoes->SetUpdateObject(UPD_Observacoes);
    SqlObservacoes(*Q_Observacoes, *UPD_Observacoes);
    Q_Observacoes->AfterPost = [this](TDataSet* d) { Q_ObservacoesAfterPost(d); };
    DS_Observacoes = Cria<TDataSource>(this, "DS_Observacoes");
    DS_Observacoes->SetDataSet(Q_Observacoes);

    Q_EspecieCobranca = CriaQuery(this, "Q_EspecieCobranca");
    Q_EspecieCobranca->SQL().Add("SELECT /*PRG# 0263*/ r.id_especie_cobranca");
    Q_EspecieCobranca->SQL().Add("  FROM kavro_fin.regiao_especie_cobranca r");
    Q_EspecieCobranca->SQL().Add(" WHERE r.sequencial_regiao_venda = :sequencial_regiao_venda");
    Q_EspecieCobranca->SQL().Add("   AND (:id_especie_cobranca = 0 OR r.id_especie_cobranca = :id_especie_cobranca)");

    Q_AcordoComercial = CriaQuery(this, "Q_AcordoComercial");
    SqlAcordoComercial(Q_AcordoComercial->SQL());

    Q_ItemPedido = CriaQuery(this, "Q_ItemPedido");
    Q_ItemPedido->SetCachedUpdates(true);
    SqlItensPedido(Q_ItemPedido->SQL());
    DS_ItemPedido = Cria<TDataSource>(this, "DS_ItemPedido");
    DS_ItemPedido->SetDataSet(Q_ItemPedido);

    SqlPedidos(MainTable->SQL());
    SqlAtualizacao(*UPD_MainTable);
    MainTable->AfterInsert = [this](TDataSet* d) { MainTableAfterInsert(d); };
    MainTable->OnNewRecord = [this](TDataSet* d) { MainTableNewRecord(d); };
    MainTable->BeforeEdit = [this](TDataSet* d) { MainTableBeforeEdit(d); };
    MainTable->BeforePost = [this](TDataSet* d) { MainTableBeforePost(d); };
    MainTable->AfterPost = [this](TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterCancel = [this](TDataSet* d) { MainTableAfterCancel(d); };
    MainTable->BeforeDelete = [this](TDataSet* d) { MainTableBeforeDelete(d); };
    MainTable->AfterScroll = [this](TDataSet* d) { MainTableAfterScroll(d); };
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };

    Q_Empresa->AfterOpen = [this](TDataSet* d) { Q_EmpresaAfterOpen(d); };
    Q_Empresa->AfterScroll = [this](TDataSet* d) { Q_EmpresaAfterScroll(d); };

    criaGrade();
    criaBarras();
    ligaEventos();

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };

    B_Pesquisa_Principal->SetCaption("Est&oque");
    B_Pesquisa_Principal->SetVisible(true);
    B_Pesquisa_Principal->OnClick = [this](TObject* s) { B_Pesquisa_PrincipalClick(s); };
    Estoque1 = CriaItemMenu(this, PopupMenu1, "Estoque1", "Estoque");
    Estoque1->OnClick = [this](TObject* s) { B_Pesquisa_PrincipalClick(s); };
    Estoque1->SetLinkedControl(B_Pesquisa_Principal);

    Q_Nota_Saida = CriaQuery(this, "Q_Nota_Saida");
    Q_Nota_Saida->SQL().Add("SELECT " + std::string(kTag) + " COUNT(*) QUANTIDADE FROM KAVRO_MAT.NOTA_SAIDA");
    Q_Nota_Saida->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND NVL(SITUACAO, ' ') <> 'C'");
    Q_VerificaBoletimOcorrencia = CriaQuery(this, "Q_VerificaBoletimOcorrencia");
    Q_VerificaBoletimOcorrencia->SQL().Add("SELECT " + std::string(kTag) + " ID_BOLETIM_OCORRENCIA_DEV");
    Q_VerificaBoletimOcorrencia->SQL().Add("  FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO");
    Q_VerificaBoletimOcorrencia->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    B_MoverPedido->OnClick = [this](TObject* s) { B_MoverPedidoClick(s); };
    B_Carregamento->OnClick = [this](TObject* s) { B_CarregamentoClick(s); };
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
}

TF_DigitacaoPedido::~TF_DigitacaoPedido()
{
    if (F_DigitacaoPedido == this) {
        F_DigitacaoPedido = nullptr;
    }
}

void TF_DigitacaoPedido::FormCreate(TObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    SqlItemPedido = Q_ItemPedido->SQL().Text();
    Q_Empresa->Close();
    Q_Empresa->Open();
    ComboEmpresa->SetKeyValue(EmpresaAtual());
    MainTableOriginal = MainTable->SQL().Text();
    consultaCadastro_ =
        criaConsultaCadastro() ? criaConsultaCadastro()(this) : std::make_unique<TConsultaCadastroSefaz>(this);
    validarGravacaoPedido = true;
    BuscaPermissaoUsuario();
    B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
    Q_Parametros->Close();
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
    vFiltro_digitacao_pedido = Q_Parametros->FieldByName("filtro_digitacao_pedido")->AsString();
    vGerarRomaneioPedido = StrToIntDef(VarToStr(ParametroSistema("gerar_romaneio_pedido")), 0);
    B_Carregamento->SetVisible(vGerarRomaneioPedido != 0);
}

void TF_DigitacaoPedido::FormShow(TObject* Sender)
{
    SqlItemPedido = Q_ItemPedido->SQL().Text();
    origem = "CA";
    Data->SetDate(DateOf(DataHoraServidor()));
    DataFinal->SetDate(Data->Date());
    TF_EntryGrid5::FormShow(Sender);
    MainTable->ParamByName("codigo_empresa")->SetValue(ComboEmpresa->KeyValue());
    auto config = NovaQuery();
    config->SQL().Add(" select " + std::string(kTag) +
                      " controla_numeracao_pedido, calculo_faturamento from kavro.config_kavro");
    config->Open();
    v_controla_numeracao_pedido = config->FieldByName("controla_numeracao_pedido")->AsInteger();
    vCalculoFaturamento = config->FieldByName("calculo_faturamento")->AsString();
    Q_Funcionario->Close();
    Q_Funcionario->Open();
    cb_somente_aguardando_liberacao->SetChecked(false);
    pnl_aguardando_liberacao_preco->SetVisible(Q_Funcionario->FieldByName("PERMITE_LIBERAR_PRECO_VENDA")->AsInteger() ==
                                               1);
    ChamadaTelaDetalhe = false;
    try {
        LePreferenciasForm(Name(), gbSituacoes);
    } catch (const Exception&) {
        // The boxes keep their design state.
    }
}

void TF_DigitacaoPedido::FormDestroy(TObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    consultaCadastro_.reset();
}

std::string TF_DigitacaoPedido::ConsultaCNPJClienteSEFAZ(double Cliente, double Empresa)
{
    auto cliente = NovaQuery();
    cliente->SQL().Add("SELECT " + std::string(kTag) + " CGC, UF, TIPO_PESSOA FROM KAVRO_FIN.CLIENTE");
    cliente->SQL().Add(" WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE");
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    cliente->Open();
    if (cliente->FieldByName("TIPO_PESSOA")->AsString() != "J") {
        return "H";
    }
    const std::string cnpj = cliente->FieldByName("CGC")->AsString();
    try {
        const int resultado = consultaCadastro_->ConsultaCNPJ(Empresa, cnpj, cliente->FieldByName("UF")->AsString());
        TStringList retorno;
        retorno.SetText(consultaCadastro_->XMLCadastro());
        switch (resultado) {
            case 0:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                return "H";
            case 1:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                BloqueiaClienteInativoSefaz(Cliente);
                return "B";
            case -1:
                RegistraOcorrenciaConsultaSefaz(cnpj, retorno, Cliente);
                return "H";
            default:
                return "N";
        }
    } catch (const Exception&) {
        return "N";
    }
}

void TF_DigitacaoPedido::RegistraOcorrenciaConsultaSefaz(const std::string& CNPJ, const TStringList& Retorno,
                                                         double Cliente)
{
    auto ocorrencia = NovaQuery();
    TStringList& sql = ocorrencia->SQL();
    sql.Add("INSERT " + std::string(kTag) + " INTO KAVRO_FIN.OCORRENCIA_CLIENTE");
    sql.Add("  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO,");
    sql.Add("   DATA_CRIACAO, USUARIO, NOME_ARQUIVO, ARQUIVO)");
    sql.Add("VALUES");
    sql.Add(
        "  (KAVRO_FIN.SQ_OCORRENCIA_CLIENTE.NEXTVAL, :CODIGO_CLIENTE, SYSDATE, 'Z', 0, 'Consulta Automática Sefaz',");
    sql.Add("   SYSDATE, USER, :NOME_ARQUIVO, :ARQUIVO)");
    ocorrencia->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    ocorrencia->ParamByName("NOME_ARQUIVO")->SetAsString(CNPJ + FormatDateTime("ddmmyyyy", Now()) + ".xml");
    TParam* arquivo = ocorrencia->ParamByName("ARQUIVO");
    arquivo->SetDataType(ftMemo);
    arquivo->SetAsString(Retorno.Text());
    ocorrencia->ExecSQL();
}

void TF_DigitacaoPedido::BloqueiaClienteInativoSefaz(double Cliente)
{
    auto bloqueio = NovaQuery();
    TStringList& sql = bloqueio->SQL();
    sql.Add("INSERT " + std::string(kTag) + " INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    sql.Add("  (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)");
    sql.Add("VALUES");
    sql.Add("  (KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE.NEXTVAL, SYSDATE, 'NEGATIVADO - INATIVO NA SEFAZ', 'B',");
    sql.Add("   :CODIGO_CLIENTE, USER, 7)");
    bloqueio->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Cliente);
    bloqueio->ExecSQL();
}

void TF_DigitacaoPedido::ConsultaClienteNotaRemessaSituacaoSEFAZ()
{
    TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido();
    const double remessa = MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat();
    const double categoria = MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat();
    TField* situacao = MainTable->FieldByName("SITUACAO_SEFAZ_REMESSA");
    if (remessa <= 0 || categoria <= 0) {
        situacao->Clear();
        if (pedido != nullptr) {
            pedido->tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        }
        return;
    }
    const int geraRemessa = StrToIntDef(VarToStr(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "GERAR_NOTA_REMESSA",
                                                            "SEQUENCIAL_CATEGORIA_PEDIDO", "", Variant(categoria))),
                                        0);
    if (geraRemessa == 1 && pedido != nullptr && pedido->ativaConsultaSEFAZ(categoria)) {
        situacao->SetAsString(ConsultaCNPJClienteSEFAZ(remessa, ComboEmpresa->KeyValue().AsFloat()));
    } else {
        situacao->Clear();
    }
    if (pedido != nullptr) {
        auto bloqueio = NovaQuery();
        bloqueio->SQL().Add("SELECT " + std::string(kTag) + " 1 FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE");
        bloqueio->SQL().Add(" WHERE CODIGO_CLIENTE = :cliente AND TIPO_MOTIVO = 7");
        bloqueio->ParamByName("cliente")->SetAsFloat(remessa);
        bloqueio->Open();
        pedido->tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(!bloqueio->IsEmpty());
    }
}

void TF_DigitacaoPedido::BuscaPermissaoUsuario()
{
    Q_VerificaPermissao->Close();
    Q_VerificaPermissao->ParamByName("USUARIO")->SetAsString(UsuarioBanco());
    Q_VerificaPermissao->Open();
}

namespace {

// The client's column is titled by the name the company lists its clients by.
void TituloNomeCliente(TcxGridDBBandedTableView* view, TDataSet* empresa)
{
    view->GetColumnByFieldName("NOME_CLIENTE")
        ->SetCaption(empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R" ? "Razão Social" : "Nome Fantasia");
}

}  // namespace

void TF_DigitacaoPedido::Q_EmpresaAfterOpen(TDataSet* DataSet)
{
    TituloNomeCliente(view_Pedido, DataSet);
    ProcessoSimplificadoExpedicaoManual = DataSet->FieldByName("EXPEDICAO_MANUAL_SIMPLIFICADA")->AsInteger() == 1;
}

void TF_DigitacaoPedido::Q_EmpresaAfterScroll(TDataSet* DataSet)
{
    // The list shows the chosen company's names (the first company of the list is not always it).
    TituloNomeCliente(view_Pedido, DataSet);
    ProcessoSimplificadoExpedicaoManual = DataSet->FieldByName("EXPEDICAO_MANUAL_SIMPLIFICADA")->AsInteger() == 1;
    const bool encomenda = DataSet->FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")->AsInteger() == 1;
    view_Pedido->GetColumnByFieldName("DESCRICAO_SITUACAO_PRODUCAO")->SetVisible(encomenda);
    pnlProducaoEncomenda->SetVisible(encomenda);
}

void TF_DigitacaoPedido::MainTableAfterInsert(TDataSet* DataSet)
{
    {
        // A row that could not be numbered or filled is given up, not left half made.
        const TScopeFail desiste([DataSet] { DataSet->Cancel(); });
        preencheNovoPedido(DataSet);
    }
    verificaPedidoPedentes();
    verificaPedidoEntregaFutura();
}

void TF_DigitacaoPedido::preencheNovoPedido(TDataSet* DataSet)
{
    vCodigoIndiceDolar = 0;
    Log.clear();
    const Variant empresa = ComboEmpresa->KeyValue();
    std::string sequencia = VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "sq_pedido", "CODIGO_EMPRESA", "", empresa));
    if (sequencia.empty()) {
        sequencia = "Kavro_Ven.SQ_Pedido";
    }
    vExibirQtdeNegociadaMixProduto = false;
    vQtdeNegociadaPorItem = false;
    const double sequencial = ProximoSequencial(sequencia);
    DataSet->FieldByName("SEQUENCIAL_PEDIDO")->SetAsFloat(sequencial);
    DataSet->FieldByName("CODIGO_EMPRESA")->SetValue(empresa);
    DataSet->FieldByName("USUARIO_DIGITACAO")->SetAsString(UsuarioBanco());
    DataSet->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(StrToInt(RegVenda()));
    const std::string equipe = Trim(EqpVenda());
    if (vFiltro_digitacao_pedido == "E" && !equipe.empty() && equipe != "0") {
        DataSet->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
        DataSet->FieldByName("ID_EQUIPE_VENDA")
            ->SetValue(
                BuscaValor("KAVRO_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA", "CODIGO_EQUIPE_VENDA", "", Variant(equipe)));
        DataSet->FieldByName("DESCRICAO_EQUIPE_VENDA")->SetAsString(lblEqpVenda->Caption());
    }
    const TDateTime agora = DataHoraServidor();
    const TDateTime hoje = DateOf(agora);
    DataSet->FieldByName("MERCADO")->SetAsString("I");
    DataSet->FieldByName("SITUACAO")->SetAsString("A");
    DataSet->FieldByName("DATA_CHEGADA")->SetAsDateTime(hoje);
    DataSet->FieldByName("CRIACAO")->SetAsString(FormatDateTime("dd/mm/yyyy hh:nn:ss", agora));
    const TDateTime inicio = DateOf(Data->Date());
    DataSet->FieldByName("DATA_EMISSAO")->SetAsDateTime(inicio > hoje ? inicio : hoje);
    DataSet->FieldByName("PERCENTUAL_FATURAMENTO")->SetAsString("0");
    DataSet->FieldByName("PERCENTUAL_RECEBIMENTO")->SetAsString("0");
    DataSet->FieldByName("NUMERO_PEDIDO")->SetAsString(FloatToStr(sequencial));
    DataSet->FieldByName("ORDEM_CARREGAMENTO")->SetAsInteger(0);
    DataSet->FieldByName("REGIAO_VENDA")->SetAsString(lbRegiaoVenda->Caption());
    DataSet->FieldByName("TIPO_FRETE")->SetAsString("C");
    for (const char* campo : {"DESCONTO_PROMOCIONAL", "DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "PEDIDO_PLATAFORMA",
                              "VALOR_FRETE", "DISTRIBUICAO_REDE", "FECHADO", "COBRAR_FRETE_VENDA", "REENTREGA"}) {
        DataSet->FieldByName(campo)->SetAsInteger(0);
    }
    DataSet->FieldByName("SITUACAO_PED")->SetAsString("Incompleto");
    DataSet->FieldByName("CODIGO_MODALIDADE_FRETE")
        ->SetValue(Q_Empresa->FieldByName("CODIGO_MODALIDADE_FRETE")->Value());
    DataSet->FieldByName("DESCRICAO_CARTAO_SITUACAO")->SetAsString("Aguardando geração do link.");
    if (origem == "BO" && CODIGO_CLIENTE_REFATURAMENTO > 0) {
        DataSet->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(CODIGO_CLIENTE_REFATURAMENTO);
    }
    MarcaOrigemRefaturamento(DataSet);
    if (v_controla_numeracao_pedido == 1) {
        auto ocorrencia = NovaQuery();
        TStringList& sql = ocorrencia->SQL();
        sql.Add("INSERT " + std::string(kTag) + " INTO kavro_ven.ocorrencia_pedido");
        sql.Add("  (id_ocorrencia_pedido, sequencial_pedido, codigo_empresa, data_ult_alteracao, status_pedido,");
        sql.Add("   usuario_ult_alt_pedido, status_faturamento, data_pedido)");
        sql.Add("VALUES");
        sql.Add("  (KAVRO_VEN.SQ_OCORRENCIA_PEDIDO.NEXTVAL, :sequencial_pedido, :codigo_empresa, SysDate, 0,");
        sql.Add("   :usuario, 0, SysDate)");
        ocorrencia->ParamByName("sequencial_pedido")->SetAsFloat(sequencial);
        ocorrencia->ParamByName("codigo_empresa")->SetValue(empresa);
        ocorrencia->ParamByName("usuario")->SetAsString(UsuarioBanco());
        ocorrencia->ExecSQL();
    }
}

void TF_DigitacaoPedido::MainTableNewRecord(TDataSet* /*DataSet*/)
{
    // Without an open order form (a row inserted by other code) there is no agent field to enable.
    if (TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido(); pedido != nullptr && pedido->DBEdit1 != nullptr) {
        pedido->DBEdit1->SetEnabled(true);
    }
}

void TF_DigitacaoPedido::MainTableBeforeEdit(TDataSet* /*DataSet*/)
{
    vSelecao = false;
}

void TF_DigitacaoPedido::MainTableBeforePost(TDataSet* DataSet)
{
    if (vSelecao || !validarGravacaoPedido) {
        return;
    }
    TValidacaoCabecalhoPedido(*this, *DataSet).Executa();
}

void TF_DigitacaoPedido::MainTableAfterPost(TDataSet* DataSet)
{
    if (!vSelecao) {
        if (!validarGravacaoPedido) {
            return;
        }
        TF_EntryGrid5::MainTableAfterPost(DataSet);
        TDigitacaoPedidoCabecalho* pedido = CabecalhoPedido();
        if (pedido != nullptr) {
            // A stored order keeps its price table.
            pedido->DBEdit5->SetEnabled(false);
            pedido->DBEdit5->SetColor(clBtnFace);
            pedido->B_TabelaPreco->SetEnabled(false);
            if (pedido->CheckBox1->Checked()) {
                const std::string dias = Q_Parametros->FieldByName("dias_maximo_entrega")->AsString();
                const bool uteis = Q_Parametros->FieldByName("tipo_dias_maximo_entrega")->AsString() == "U";
                const TDateTime emissao = DataSet->FieldByName("DATA_EMISSAO")->AsDateTime();
                const TDateTime entrega = DataSet->FieldByName("DATA_ENTREGA")->AsDateTime();
                const int quantidade = StrToIntDef(dias, 0);
                const TDateTime limite = uteis ? SomaDiasUteis(quantidade, emissao) : emissao + quantidade;
                if (entrega > limite || emissao > entrega) {
                    Recusa("Data de Entrega ultrapassou o limite permitido de " + dias + " dias" +
                               (uteis ? " úteis" : "") +
                               "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro "
                               "Comercial!",
                           mtError);
                }
            } else {
                FocaPrimeiroQueAceite(
                    {pedido->DBEdit1, pedido->dbEquipeVenda, pedido->Panel_AgenteCliente, pedido->PageControl1});
            }
        }
    }
    vSelecao = false;
    vValidouDuplicidadePedido = false;
}

TDateTime TF_DigitacaoPedido::SomaDiasUteis(int Quantidade, TDateTime Inicio)
{
    TDateTime data = Inicio;
    for (int i = 0; i < Quantidade; ++i) {
        auto q = NovaQuery();
        q->SQL().Add("select kavro_fin.pkg_financeiro.vencimento_prorrogado(:codigo_empresa, :data) data from dual");
        q->ParamByName("codigo_empresa")->SetValue(MainTable->FieldByName("codigo_empresa")->Value());
        q->ParamByName("data")->SetAsDateTime(data + 1);
        q->Open();
        data = q->FieldByName("data")->AsDateTime();
    }
    return data;
}

void TF_DigitacaoPedido::geraRegistroNumeroReservado()
{
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    auto exclui = NovaQuery();
    exclui->SQL().Add("delete " + std::string(kTag) + " from kavro_mat.inutilizacao_nfe");
    exclui->SQL().Add(" where sequencial_pedido = :sequencial_pedido");
    exclui->ParamByName("sequencial_pedido")->SetValue(pedido);
    exclui->ExecSQL();
    TField* numero = MainTable->FieldByName("NUMERO_RESERVADO_NOTA");
    if (numero->IsNull() || numero->AsFloat() == 0) {
        return;
    }
    auto outro = NovaQuery();
    outro->SQL().Add("select " + std::string(kTag) + " motivo from kavro_mat.inutilizacao_nfe");
    outro->SQL().Add(" where serie = :serie and numero_inicial = :numero and sequencial_pedido <> :sequencial_pedido");
    outro->ParamByName("serie")->SetValue(MainTable->FieldByName("SERIE_RESERVADO_NOTA")->Value());
    outro->ParamByName("numero")->SetValue(numero->Value());
    outro->ParamByName("sequencial_pedido")->SetValue(pedido);
    outro->Open();
    const std::string motivo = outro->IsEmpty() ? "0" : outro->FieldByName("motivo")->AsString();
    if (motivo != "0") {
        Recusa("Numeração de Nota Fiscal Reservada não permitida! " + motivo + "! Verifique!", mtWarning);
    }
    auto insere = NovaQuery();
    TStringList& sql = insere->SQL();
    sql.Add("insert " + std::string(kTag) + " into kavro_mat.inutilizacao_nfe");
    sql.Add("  (id_inutilizacao_nfe, serie, numero_inicial, numero_final, motivo, usuario_criacao, data_criacao,");
    sql.Add("   codigo_empresa, sequencial_pedido)");
    sql.Add("values");
    sql.Add("  (kavro_mat.sq_inutilizacao_nfe.nextval, :serie, :numero, :numero, :motivo, USER, SYSDATE,");
    sql.Add("   :codigo_empresa, :sequencial_pedido)");
    insere->ParamByName("serie")->SetValue(MainTable->FieldByName("SERIE_RESERVADO_NOTA")->Value());
    insere->ParamByName("numero")->SetValue(numero->Value());
    insere->ParamByName("motivo")->SetAsString("Numeração Reservada para o Pedido " + VarToStr(pedido));
    insere->ParamByName("codigo_empresa")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    insere->ParamByName("sequencial_pedido")->SetValue(pedido);
    insere->ExecSQL();
}

void TF_DigitacaoPedido::MainTableBeforeDelete(TDataSet* DataSet)
{
    auto exclui = NovaQuery();
    exclui->SQL().Add(" delete from kavro_mat.inutilizacao_nfe ");
    exclui->SQL().Add(" where sequencial_pedido = :sequencial_pedido");
    exclui->ParamByName("sequencial_pedido")->SetValue(DataSet->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    exclui->ExecSQL();
}

void TF_DigitacaoPedido::Registra_Log_Kavro(std::string& Log, const std::string& Action, const std::string& Form)
{
    if (VarToStr(ParametroSistema("ativa_log_auditoria")) != "1") {
        return;
    }
    auto bloco = NovaQuery();
    TStringList& sql = bloco->SQL();
    // The texts travel bound, so a quote in them is stored as typed and never changes the block.
    sql.Add("BEGIN");
    sql.Add("  INSERT INTO KAVRO.LOG_KAVRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO)");
    sql.Add("  VALUES (USER, sysdate, :FORM, :ACTION, :OBSERVACAO);");
    sql.Add("  COMMIT;");
    sql.Add("EXCEPTION");
    sql.Add("  WHEN others THEN");
    sql.Add("    NULL;");
    sql.Add("END;");
    bloco->ParamByName("FORM")->SetAsString(Form);
    bloco->ParamByName("ACTION")->SetAsString(Action);
    bloco->ParamByName("OBSERVACAO")->SetAsString(Log);
    bloco->ExecSQL();
    Log.clear();
}

void TF_DigitacaoPedido::MainTableAfterCancel(TDataSet* /*DataSet*/)
{
    if (Q_Observacoes->Active() && (Q_Observacoes->State() == dsEdit || Q_Observacoes->State() == dsInsert)) {
        Q_Observacoes->Cancel();
    }
}

void TF_DigitacaoPedido::MainTableAfterScroll(TDataSet* /*DataSet*/) {}

void TF_DigitacaoPedido::MainTableAfterOpen(TDataSet* DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // A print mark is the screen's own: posting it leaves nothing for the next save to write.
    DataSet->FieldByName("SELECIONA")->SetProviderFlags({});
    DataSet->FieldByName("DESCONTO_PROMOCIONAL")->SetDisplayFormat(",0.000000");
    for (const char* campo : {"DESCONTO_ESPECIAL", "DESCONTO_DUPLICATA", "VALOR_FRETE"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.00");
    }
    CarregaItensPedidosListados();
}

void TF_DigitacaoPedido::Q_ObservacoesAfterPost(TDataSet* /*DataSet*/)
{
    Q_Observacoes->ApplyUpdates();
}

void TF_DigitacaoPedido::MarcaOrigemRefaturamento(TDataSet* DataSet)
{
    if (origem == "BO") {
        DataSet->FieldByName("ORIGEM")->SetAsString("R");
    }
}

std::string TF_DigitacaoPedido::EqpVenda() const
{
    if (ComboCampo->ItemIndex() == 5) {
        return Trim(Word_Search->Text());
    }
    return "0";
}

std::string TF_DigitacaoPedido::RegVenda() const
{
    if (ComboCampo->ItemIndex() == 6 && !Word_Search->Text().empty()) {
        return Trim(Word_Search->Text());
    }
    return "0";
}

// --- The screen: filter panel, order grid with its items, bottom bars ---

namespace {

TCheckBox* Caixa(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption)
{
    auto* caixa = Cria<TCheckBox>(owner, parent, name);
    caixa->SetCaption(caption);
    caixa->SetChecked(true);
    return caixa;
}

TComboBox* Lista(TComponent* owner, TWinControl* parent, const std::string& name,
                 std::initializer_list<const char*> itens, int padrao)
{
    auto* combo = Cria<TComboBox>(owner, parent, name);
    combo->SetStyle(csDropDownList);
    for (const char* item : itens) {
        combo->Items().Add(item);
    }
    combo->SetItemIndex(padrao);
    return combo;
}

// A lookup panel over the search box: its button and the label naming the value found.
TPanel* PainelPesquisa(TComponent* owner, TWinControl* parent, const std::string& name, TSpeedButton*& botao,
                       const std::string& nomeBotao, const std::string& dica, TLabel*& rotulo,
                       const std::string& nomeRotulo)
{
    auto* painel = Cria<TPanel>(owner, parent, name);
    painel->SetVisible(false);
    botao = CriaBotaoPesquisa(owner, painel, nomeBotao, dica);
    rotulo = CriaRotulo(owner, painel, nomeRotulo, "");
    rotulo->Font().SetStyle({fsBold});
    rotulo->Font().SetColor(clNavy);
    return painel;
}

struct ColunaPedido {
    int banda;
    const char* titulo;
    const char* campo;
    const char* formato;
};

const char* const kBandas[] = {"",        "Pedido",    "Condições Comerciais", "Cliente", "Faturamento",
                               "Criação", "Alteração", "Cancelamento",         "",        ""};
constexpr int kBandaOculta = 8;
constexpr int kBandaImprime = 9;

const ColunaPedido kColunasPedido[] = {
    {0, "Emp.", "CODIGO_EMPRESA", ""},
    {0, "Nº Pedido", "NUMERO_PEDIDO", ""},
    {0, "Situação", "SITUACAO_PED", ""},
    {0, "Encomenda", "DESCRICAO_SITUACAO_PRODUCAO", ""},
    {1, "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", ""},
    {1, "Romaneio", "SEQUENCIAL_ROMANEIO", ""},
    {1, "Data Entrega", "DATA_ENTREGA", "dd/mm/yyyy"},
    {1, "Cliente", "CODIGO_CLIENTE", ""},
    {1, "Nome", "NOME_CLIENTE", ""},
    {1, "Peso Total", "PESO", ",0.000;(,0.000)"},
    {1, "Desconto", "TOTAL_DESCONTOS", ",0.00;(,0.00)"},
    {1, "Valor Total", "VALOR_TOTAL_GRID", ",0.00;(,0.00)"},
    {2, "Agente Vendas", "CODIGO_REPRESENTANTE", ""},
    {2, "Nome", "NOME_FANTASIA_REPRESENTANTE", ""},
    {2, "Tabela de Preço", "DESCRICAO_TABELA_PRECO", ""},
    {2, "Condição Pagamento", "DESCRICAO_CONDICAO_PAGAMENTO", ""},
    {2, "Espécie Cobrança", "DESCRICAO_ESPECIE_COBRANCA", ""},
    {3, "Tipo Pessoa", "TIPO_PESSOA", ""},
    {3, "CNPJ/CPF", "CGC_CLIENTE", ""},
    {3, "CEP", "CLIENTE_CEP", ""},
    {3, "Cidade", "CLIENTE_CIDADE", ""},
    {3, "UF", "CLIENTE_UF", ""},
    {3, "Região de Venda", "REGIAO_VENDA", ""},
    {4, "Modelo", "MODELO_NF", ""},
    {4, "Espécie", "ESPECIE", ""},
    {4, "Nota Fiscal", "NR_NF", ""},
    {4, "Série", "SERIE", ""},
    {4, "Data", "DATA_FATURAMENTO", "dd/mm/yyyy"},
    {4, "Situação", "SITUACAO_NF", ""},
    {5, "Usuário", "USUARIO_CRIACAO", ""},
    {5, "Data", "DATA_CRIACAO_TRATADA", "dd/mm/yyyy hh:nn"},
    {6, "Usuário", "USUARIO_ALTERACAO", ""},
    {6, "Data", "DATA_ALTERACAO", "dd/mm/yyyy hh:nn"},
    {7, "Usuário", "USUARIO_CANCELAMENTO", ""},
    {7, "Data", "DATA_CANCELAMENTO", ""},
    {kBandaImprime, "Imprime", "SELECIONA", ""},
};

struct ColunaItem {
    const char* titulo;
    const char* campo;
    const char* formato;
    int largura;
};

const ColunaItem kColunasItem[] = {
    {"Produto", "CODIGO_PRODUTO", "", 80},
    {"Descrição", "NOME", "", 286},
    {"Quantidade", "QUANTIDADE", ",0.000;(,0.000)", 80},
    {"Peso", "PESO_LIQUIDO", ",0.000;(,0.000)", 80},
    {"Und.", "TIPO_UNIDADE", "", 40},
    {"Unitário", "VALOR_UNITARIO", ",0.00;(,0.00)", 80},
    {"Total", "VALOR_TOTAL", ",0.00;(,0.00)", 90},
    {"Qtde Original", "QUANTIDADE_ORIGINAL", ",0.000", 80},
    {"Und.", "TIPO_UNIDADE_MEDIDA", "", 40},
};

bool Cancelado(TDataSet* pedido)
{
    return pedido->FieldByName("SITUACAO")->AsString() == "C" &&
           pedido->FieldByName("SITUACAO_PEDIDO")->AsString() == "CA" &&
           pedido->FieldByName("CONDICAO_PEDIDO")->AsString() == "CANCELADO";
}

}  // namespace

void TF_DigitacaoPedido::criaFiltros()
{
    pnTop = Cria<TPanel>(this, this, "pnTop");
    pnTop->SetAlign(alTop);
    pnTop->SetHeight(150);
    Panel2 = Cria<TPanel>(this, pnTop, "Panel2");
    Panel2->SetAlign(alClient);
    ComboEmpresa = Cria<TDBLookupComboBox>(this, Panel2, "ComboEmpresa");
    lbEmpresa = CriaRotulo(this, Panel2, "lbEmpresa", "Emp&resa", ComboEmpresa);
    ComboTipoData = Lista(this, Panel2, "ComboTipoData", {"Emitidos", "Faturados"}, 0);
    lbPeriodo = CriaRotulo(this, Panel2, "lbPeriodo", "Perío&do", ComboTipoData);
    ComboPeriodo = Lista(
        this, Panel2, "ComboPeriodo",
        {"Hoje", "Ontem", "Esta Semana", "Semana Passada", "Este Mês", "Mês Passado", "Periodo Personalizado"}, 0);
    pnData = Cria<TPanel>(this, Panel2, "pnData");
    pnData->SetVisible(false);
    Data = Cria<TDateTimePicker>(this, pnData, "Data");
    lbA = CriaRotulo(this, pnData, "lbA", "a");
    DataFinal = Cria<TDateTimePicker>(this, pnData, "DataFinal");
    ComboCampo = Lista(
        this, Panel2, "ComboCampo",
        {"Número Pedido", "Categoria", "Romaneio", "Cliente", "CNPJ/CPF Cliente", "Equipe de Venda", "Região de Venda"},
        0);
    lbPesquisa = CriaRotulo(this, Panel2, "lbPesquisa", "&Pesquisa", ComboCampo);
    ComboOperador = Lista(this, Panel2, "ComboOperador",
                          {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}, 3);
    Word_Search = Cria<TEdit>(this, Panel2, "Word_Search");
    Word_Search->SetCharCase(ecUpperCase);
    pnPesqCliente = PainelPesquisa(this, Panel2, "pnPesqCliente", btnPesquisaCliente, "btnPesquisaCliente",
                                   "Pesquisar Cliente", lbCliente, "lbCliente");
    pnPesqEquipeVendas = PainelPesquisa(this, Panel2, "pnPesqEquipeVendas", btnPesqEquipeVendas, "btnPesqEquipeVendas",
                                        "Pesquisar Equipe de Vendas", lbEquipeVendas, "lbEquipeVendas");
    pnPesqRegiaoVenda = PainelPesquisa(this, Panel2, "pnPesqRegiaoVenda", btnPesqRegiaoVenda, "btnPesqRegiaoVenda",
                                       "Pesquisar Região de Vendas", lbRegiaoVenda, "lbRegiaoVenda");
    pnl_aguardando_liberacao_preco = Cria<TPanel>(this, Panel2, "pnl_aguardando_liberacao_preco");
    pnl_aguardando_liberacao_preco->SetAlign(alBottom);
    cb_somente_aguardando_liberacao =
        Cria<TCheckBox>(this, pnl_aguardando_liberacao_preco, "cb_somente_aguardando_liberacao");
    cb_somente_aguardando_liberacao->SetCaption("Somente Pedidos aguardando li&beração de preço");

    pnlProducaoEncomenda = Cria<TPanel>(this, pnTop, "pnlProducaoEncomenda");
    pnlProducaoEncomenda->SetAlign(alRight);
    pnlProducaoEncomenda->SetWidth(198);
    gbProducaoEncomenda = Cria<TGroupBox>(this, pnlProducaoEncomenda, "gbProducaoEncomenda");
    gbProducaoEncomenda->SetAlign(alClient);
    ckbProducaoSobEncomenda = Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomenda", "&Produção sob Encomenda");
    ckbProducaoSobEncomendaPlanejamento =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaPlanejamento", "Planejamento");
    ckbProducaoSobEncomendaProduzindo =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaProduzindo", "Produzindo");
    ckbProducaoSobEncomendaFinalizado =
        Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaFinalizado", " Finalizado");
    ckbProducaoSobEncomendaEstoque = Caixa(this, gbProducaoEncomenda, "ckbProducaoSobEncomendaEstoque", " Estoque");

    pnSituacoes = Cria<TPanel>(this, pnTop, "pnSituacoes");
    pnSituacoes->SetAlign(alRight);
    pnSituacoes->SetWidth(242);
    gbSituacoes = Cria<TGroupBox>(this, pnSituacoes, "gbSituacoes");
    gbSituacoes->SetAlign(alClient);
    cbSituacoes = Caixa(this, gbSituacoes, "cbSituacoes", " &Todas Situações ");
    struct Situacao {
        TCheckBox*& caixa;
        const char* nome;
        const char* titulo;
        TColor cor;
    };
    const Situacao situacoes[] = {
        {cbIncompletos, "cbIncompletos", " Incompletos", clRed},
        {cbPendentes, "cbPendentes", " Pendentes", RGB(30, 144, 255)},
        {cbAprovados, "cbAprovados", " Aprovados", clBlue},
        {cbEmExpedicao, "cbEmExpedicao", " Em Expedição", RGB(60, 179, 113)},
        {cbFaturados, "cbFaturados", " Faturados", clGray},
        {cbCancelados, "cbCancelados", " Cancelados", RGB(140, 0, 140)},
        {cbReprovados, "cbReprovados", " Reprovados", RGB(255, 111, 40)},
        {cbExpedidos, "cbExpedidos", " Expedidos", clGreen},
    };
    for (const Situacao& s : situacoes) {
        s.caixa = Caixa(this, gbSituacoes, s.nome, s.titulo);
        s.caixa->Font().SetStyle({fsBold});
        s.caixa->Font().SetColor(s.cor);
        s.caixa->SetTabStop(false);
    }
    // Its own text colour, which the row colours take before the caption font's.
    cbEmExpedicao->SetTextColor(RGB(0, 255, 128));
    // The master box over two columns of situations.
    DispoeEmLinhas(gbSituacoes, {{cbSituacoes},
                                 {cbIncompletos, cbReprovados},
                                 {cbPendentes, cbExpedidos},
                                 {cbAprovados},
                                 {cbEmExpedicao},
                                 {cbFaturados},
                                 {cbCancelados}});
    // The situations at the right edge, the production boxes left of them.
    pnSituacoes->SetLeft(1249 - 242);
    pnlProducaoEncomenda->SetLeft(1249 - 242 - 198);
}

void TF_DigitacaoPedido::criaGrade()
{
    B_Novo->SetEnabled(false);
    B_Exclui->SetVisible(false);
    Exclui1->SetVisible(false);
    cxButton1 = CriaBotao<TSpeedButton>(this, ToolBar1, "cxButton1", "", "");
    cxButton1->SetVisible(false);
    Localiza1 = CriaItemMenu(this, PopupMenu1, "Localiza1", "Localiza");

    grd_Pedido = Cria<TcxGrid>(this, this, "grd_Pedido");
    grd_Pedido->SetAlign(alClient);
    lvl_Pedido = grd_Pedido->Levels().Add();
    lvl_Pedido->SetName("lvl_Pedido");
    view_Pedido = grd_Pedido->CreateView<TcxGridDBBandedTableView>();
    view_Pedido->SetName("view_Pedido");
    lvl_Pedido->SetGridView(view_Pedido);
    view_Pedido->DataController().SetDataSource(DS_MainTable);
    view_Pedido->DataController().SetKeyFieldNames("SEQUENCIAL_PEDIDO");
    view_Pedido->OptionsView().SetFooter(true);
    view_Pedido->OptionsView().SetGroupByBox(false);
    view_Pedido->OptionsView().SetExpandButtonsForEmptyDetails(false);
    view_Pedido->OptionsData().SetInserting(false);
    view_Pedido->OptionsData().SetDeleting(false);
    cxStyleRepository1 = Cria<TcxStyleRepository>(this, "cxStyleRepository1");
    cxStyleLinhaImpar = cxStyleRepository1->CreateStyle();
    cxStyleLinhaImpar->SetName("cxStyleLinhaImpar");
    cxStyleLinhaImpar->SetColor(RGB(244, 244, 244));
    view_Pedido->Styles().SetContentOdd(cxStyleLinhaImpar);
    cxStyle1 = cxStyleRepository1->CreateStyle();
    cxStyle1->SetName("cxStyle1");
    cxStyle1->SetColor(static_cast<TColor>(8454143));
    for (const char* titulo : kBandas) {
        view_Pedido->Bands().Add()->SetCaption(titulo);
    }
    view_Pedido->Bands().Items(0)->SetFixedKind(fkLeft);
    view_Pedido->Bands().Items(0)->SetWidth(392);
    // Every column the list holds and the grid does not show stays out of the user's reach.
    view_Pedido->Bands().Items(kBandaOculta)->SetVisible(false);
    view_Pedido->Bands().Items(kBandaImprime)->SetFixedKind(fkRight);
    view_Pedido->Bands().Items(kBandaImprime)->SetWidth(51);
    for (const ColunaPedido& c : kColunasPedido) {
        TcxGridDBBandedColumn* coluna = view_Pedido->CreateColumn();
        coluna->SetName(std::string("view_Pedido") + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Position().SetBandIndex(c.banda);
        coluna->Properties().SetDisplayFormat(c.formato);
        coluna->Options().SetEditing(c.banda == kBandaImprime);
    }
    TcxGridColumnProperties& imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Properties();
    imprime.SetCheckBox(Variant(1), Variant(0));
    imprime.SetImmediatePost(true);
    imprime.OnEditValueChanged = [this](TObject* s) { view_PedidoSELECIONAPropertiesEditValueChanged(s); };

    TcxDataSummaryItems& rodape = view_Pedido->DataController().Summary().FooterSummaryItems();
    TcxDataSummaryItem* pedidos = rodape.Add(view_Pedido->GetColumnByFieldName("NUMERO_PEDIDO"), skSum, ",0");
    pedidos->SetFieldName("QTD_PEDIDOS");
    pedidos->OnGetText = [](TcxDataSummaryItem*, const Variant& valor, bool, std::string& texto) {
        const std::string soma = valor.IsNull() ? "0" : FormatFloat(",0", valor.AsFloat());
        texto = soma == "0" ? "" : soma + " Pedidos";
    };
    rodape.Add(view_Pedido->GetColumnByFieldName("PESO"), skSum, ",0.000");
    rodape.Add(view_Pedido->GetColumnByFieldName("TOTAL_DESCONTOS"), skSum, ",0.00");
    rodape.Add(view_Pedido->GetColumnByFieldName("VALOR_TOTAL_GRID"), skSum, ",0.00");
    TcxDataSummaryItem* quantidade = rodape.Add();
    quantidade->OnGetText = [](TcxDataSummaryItem*, const Variant&, bool, std::string& texto) {
        texto = "Quantidade->";
    };

    lvl_ItemPedido = lvl_Pedido->Add();
    lvl_ItemPedido->SetName("lvl_ItemPedido");
    view_ItemPedido = grd_Pedido->CreateView<TcxGridDBTableView>();
    view_ItemPedido->SetName("view_ItemPedido");
    lvl_ItemPedido->SetGridView(view_ItemPedido);
    TcxGridDBDataController& itens = view_ItemPedido->DataController();
    itens.SetDataSource(DS_ItemPedido);
    itens.SetKeyFieldNames("SEQUENCIAL_ITEM_PEDIDO");
    itens.SetMasterKeyFieldNames("SEQUENCIAL_PEDIDO");
    itens.SetDetailKeyFieldNames("SEQUENCIAL_PEDIDO");
    itens.DataModeController().SetDetailInSQLMode(true);
    view_ItemPedido->OptionsData().SetEditing(false);
    view_ItemPedido->OptionsData().SetInserting(false);
    view_ItemPedido->OptionsData().SetDeleting(false);
    view_ItemPedido->OptionsView().SetFooter(true);
    view_ItemPedido->OptionsView().SetGroupByBox(false);
    view_ItemPedido->OptionsBehavior().SetGoToNextCellOnEnter(true);
    for (const ColunaItem& c : kColunasItem) {
        TcxGridDBColumn* coluna = view_ItemPedido->CreateColumn();
        coluna->SetName(std::string("view_ItemPedido") + c.campo);
        coluna->SetCaption(c.titulo);
        coluna->DataBinding().SetFieldName(c.campo);
        coluna->Properties().SetDisplayFormat(c.formato);
        coluna->SetWidth(c.largura);
    }
    view_ItemPedido->GetColumnByFieldName("TIPO_UNIDADE_MEDIDA")->SetVisible(false);
    TcxDataSummaryItems& rodapeItens = itens.Summary().FooterSummaryItems();
    rodapeItens.Add(view_ItemPedido->GetColumnByFieldName("VALOR_TOTAL"), skSum, ",0.00");
    for (const char* campo : {"QUANTIDADE", "PESO_LIQUIDO", "QUANTIDADE_ORIGINAL"}) {
        rodapeItens.Add(view_ItemPedido->GetColumnByFieldName(campo), skSum, ",0.000");
    }
}

void TF_DigitacaoPedido::criaBarras()
{
    pnlBottom = Cria<TPanel>(this, this, "pnlBottom");
    pnlBottom->SetAlign(alBottom);
    pnlBottom->SetHeight(30);
    struct Botao {
        TSpeedButton*& botao;
        const char* nome;
        const char* dica;
        TGlifo glifo;
    };
    const Botao botoes[] = {
        {b_SelecionarTodos, "b_SelecionarTodos", "Selecionar Todos", TGlifo::MarcaTodos},
        {b_DesmarcarTodos, "b_DesmarcarTodos", "Desmarcar Todos", TGlifo::DesmarcaTodos},
        {b_InverterSelecao, "b_InverterSelecao", "Inverter Seleção", TGlifo::InverteSelecao},
        {b_Expandir, "b_Expandir", "Expandir Ítens", TGlifo::Expande},
        {b_Retrair, "b_Retrair", "Retrair Ítens", TGlifo::Retrai},
        {btnExportaExcel, "btnExportaExcel", "Exportar para Excel", TGlifo::Planilha},
    };
    for (const Botao& b : botoes) {
        b.botao = CriaBotao<TSpeedButton>(this, pnlBottom, b.nome, "", b.dica);
        DefineGlifo(b.botao, b.glifo);
        b.botao->SetWidth(28);
        b.botao->SetHeight(28);
        b.botao->SetFlat(true);
    }

    Panel1 = Cria<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(66);
    B_Carregamento = CriaBotao<TSpeedButton>(this, Panel1, "B_Carregamento", "&Gerar Romaneio", "");
    B_Cancela = CriaBotao<TSpeedButton>(this, Panel1, "B_Cancela", "&Cancela", "Cancelar Pedido");
    B_MoverPedido =
        CriaBotao<TSpeedButton>(this, Panel1, "B_MoverPedido", "&Mover", "Mover o pedido para outra Empresa");
    for (TSpeedButton* b : {B_Carregamento, B_Cancela, B_MoverPedido}) {
        b->SetWidth(144);
        b->SetHeight(40);
        b->SetFlat(true);
        b->Font().SetStyle({fsBold});
        b->Font().SetColor(clNavy);
    }

    pnlEquipeVenda = Cria<TPanel>(this, this, "pnlEquipeVenda");
    pnlEquipeVenda->SetHeight(0);
    lblEqpVenda = CriaRotulo(this, pnlEquipeVenda, "lblEqpVenda", "");
    pnlRegiaoVenda = Cria<TPanel>(this, this, "pnlRegiaoVenda");
    pnlRegiaoVenda->SetHeight(0);
    lblRegVenda = CriaRotulo(this, pnlRegiaoVenda, "lblRegVenda", "");
}

void TF_DigitacaoPedido::ligaEventos()
{
    view_Pedido->OnFocusedRecordChanged = [this](TcxCustomGridTableView* v, TcxCustomGridRecord* a,
                                                 TcxCustomGridRecord* f,
                                                 bool n) { view_PedidoFocusedRecordChanged(v, a, f, n); };
    view_Pedido->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c, TcxGridTableDataCellViewInfo* i,
                                           bool& d) { view_PedidoCustomDrawCell(v, c, i, d); };
    view_Pedido->OnCellDblClick = [this](TcxCustomGridTableView* v, TcxGridTableDataCellViewInfo* i, TMouseButton b,
                                         TShiftState s, bool& h) { view_PedidoCellDblClick(v, i, b, s, h); };
    view_ItemPedido->OnCustomDrawCell = [this](TcxCustomGridTableView* v, TcxCanvas* c, TcxGridTableDataCellViewInfo* i,
                                               bool& d) { view_ItemPedidoCustomDrawCell(v, c, i, d); };
    Q_ItemPedido->BeforeOpen = [this](TDataSet* d) { Q_ItemPedidoBeforeOpen(d); };
    Q_ItemPedido->AfterOpen = [this](TDataSet* d) { Q_ItemPedidoAfterOpen(d); };

    b_SelecionarTodos->OnClick = [this](TObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject* s) { b_InverterSelecaoClick(s); };
    b_Expandir->OnClick = [this](TObject* s) { b_ExpandirClick(s); };
    b_Retrair->OnClick = [this](TObject* s) { b_RetrairClick(s); };
    btnExportaExcel->OnClick = [this](TObject* s) { btnExportaExcelClick(s); };
    cxButton1->OnClick = [this](TObject* s) { cxButton1Click(s); };
    Altera1->OnClick = [this](TObject* s) { Altera1Click(s); };
    Exclui1->OnClick = [this](TObject* s) { Exclui1Click(s); };

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Localiza1->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Localiza1->SetLinkedControl(B_Localiza);
    ComboEmpresa->OnCloseUp = [this](TObject* s) { ComboEmpresaCloseUp(s); };
    ComboPeriodo->OnCloseUp = [this](TObject* s) { ComboPeriodoCloseUp(s); };
    ComboCampo->OnCloseUp = [this](TObject* s) { ComboCampoCloseUp(s); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    Word_Search->OnEnter = [this](TObject* s) { Word_SearchEnter(s); };
    Word_Search->OnExit = [this](TObject* s) { Word_SearchExit(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    btnPesquisaCliente->OnClick = [this](TObject* s) { btnPesquisaClienteClick(s); };
    btnPesqEquipeVendas->OnClick = [this](TObject* s) { btnPesqEquipeVendasClick(s); };
    btnPesqRegiaoVenda->OnClick = [this](TObject* s) { btnPesqRegiaoVendaClick(s); };
    cbSituacoes->OnClick = [this](TObject* s) { cbSituacoesClick(s); };
    cbIncompletos->OnClick = [this](TObject* s) { cbIncompletosClick(s); };
    cbPendentes->OnClick = [this](TObject* s) { cbPendentesClick(s); };
    cbAprovados->OnClick = [this](TObject* s) { cbAprovadosClick(s); };
    cbEmExpedicao->OnClick = [this](TObject* s) { cbEmExpedicaoClick(s); };
    cbFaturados->OnClick = [this](TObject* s) { cbFaturadosClick(s); };
    cbCancelados->OnClick = [this](TObject* s) { cbCanceladosClick(s); };
    cbReprovados->OnClick = [this](TObject* s) { cbReprovadosClick(s); };
    cbExpedidos->OnClick = [this](TObject* s) { cbExpedidosClick(s); };
    ckbProducaoSobEncomenda->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaClick(s); };
    ckbProducaoSobEncomendaPlanejamento->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaPlanejamentoClick(s); };
    ckbProducaoSobEncomendaProduzindo->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaProduzindoClick(s); };
    ckbProducaoSobEncomendaFinalizado->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaFinalizadoClick(s); };
    ckbProducaoSobEncomendaEstoque->OnClick = [this](TObject* s) { ckbProducaoSobEncomendaEstoqueClick(s); };
    cb_somente_aguardando_liberacao->OnClick = [this](TObject* s) { cb_somente_aguardando_liberacaoClick(s); };
}

// --- Focused order, row colours, double click ---

void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged(TcxCustomGridTableView* /*Sender*/,
                                                         TcxCustomGridRecord* /*APrevFocusedRecord*/,
                                                         TcxCustomGridRecord* AFocusedRecord,
                                                         bool /*ANewItemRecordFocusingChanged*/)
{
    if (AFocusedRecord == nullptr) {
        return;
    }
    BuscaPermissaoUsuario();
    // The focused record is the list's current row.
    const bool expedido = !MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->IsNull() &&
                          MainTable->FieldByName("ROM_EXPEDIDO")->AsInteger() != 0;
    B_Carregamento->SetEnabled(!expedido);
    if (Cancelado(MainTable)) {
        B_Cancela->SetEnabled(false);
        B_Carregamento->SetEnabled(false);
    } else {
        if (!Q_VerificaPermissao->Active()) {
            BuscaPermissaoUsuario();
        }
        B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
    }
    B_Altera->SetEnabled(MainTable->FieldByName("ID_CONTRATO")->IsNull());
}

void TF_DigitacaoPedido::view_PedidoCustomDrawCell(TcxCustomGridTableView* /*Sender*/, TcxCanvas* ACanvas,
                                                   TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    const std::pair<const char*, TCheckBox*> caixas[] = {
        {"Pendente", cbPendentes}, {"Incompleto", cbIncompletos}, {"Em Expedição", cbEmExpedicao},
        {"Expedido", cbExpedidos}, {"Aprovado", cbAprovados},     {"Cancelado", cbCancelados},
        {"Faturado", cbFaturados}, {"Reprovado", cbReprovados},
    };
    const TcxGridColumn* coluna = view_Pedido->GetColumnByFieldName("SITUACAO_PED");
    const std::string situacao = AViewInfo->GridRecord()->DisplayTexts(coluna->Index());
    for (const auto& [texto, caixa] : caixas) {
        if (situacao == texto) {
            ACanvas->Font().SetColor(caixa->CaptionColor());
        }
    }
    if (AViewInfo->Focused()) {
        ACanvas->Font().SetColor(clWhite);
        ACanvas->Brush().SetColor(RGB(10, 36, 106));
    }
}

void TF_DigitacaoPedido::view_ItemPedidoCustomDrawCell(TcxCustomGridTableView* /*Sender*/, TcxCanvas* ACanvas,
                                                       TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    ACanvas->FillRect(AViewInfo->Bounds());
}

void TF_DigitacaoPedido::view_PedidoCellDblClick(TcxCustomGridTableView* /*Sender*/,
                                                 TcxGridTableDataCellViewInfo* /*ACellViewInfo*/,
                                                 TMouseButton /*AButton*/, TShiftState /*AShift*/, bool& /*AHandled*/)
{
    // Whatever the button's state: the change operation decides what an order under contract allows.
    B_Altera->Click();
}

void TF_DigitacaoPedido::view_PedidoSELECIONAPropertiesEditValueChanged(TObject* /*Sender*/)
{
    vSelecao = true;
}

// --- Print marks ---

void TF_DigitacaoPedido::percorreMarcas(const std::function<int(int atual)>& novo)
{
    if (!MainTable->Active()) {
        return;
    }
    TcxGridViewData& linhas = view_Pedido->ViewData();
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    TField* chave = MainTable->FieldByName("SEQUENCIAL_PEDIDO");
    // The shown rows are read first: each post changes the rows the view holds.
    std::vector<std::pair<Variant, int>> marcas;
    for (int i = 0; i < linhas.RowCount(); ++i) {
        TcxCustomGridRecord* linha = linhas.Rows(i);
        const std::string texto = linha->DisplayTexts(imprime);
        const int valor = novo(StrToIntDef(texto, 0));
        if (texto != IntToStr(valor)) {
            marcas.emplace_back(view_Pedido->DataController().RecordValue(linha->RecordIndex(), *chave), valor);
        }
    }
    const TBookmark atual = MainTable->GetBookmark();
    MainTable->DisableControls();
    const TScopeExit fim([this, &atual] {
        vSelecao = false;
        if (MainTable->BookmarkValid(atual)) {
            MainTable->GotoBookmark(atual);
        }
        MainTable->EnableControls();
    });
    for (const auto& [pedido, valor] : marcas) {
        if (!MainTable->Locate("SEQUENCIAL_PEDIDO", pedido)) {
            continue;
        }
        MainTable->Edit();
        MainTable->FieldByName("SELECIONA")->SetAsInteger(valor);
        vSelecao = true;
        MainTable->Post();
    }
}

void TF_DigitacaoPedido::MarcaSelecaoPedidos(int Valor)
{
    percorreMarcas([Valor](int) { return Valor; });
}

void TF_DigitacaoPedido::InverteSelecaoPedidos()
{
    percorreMarcas([](int atual) { return atual == 1 ? 0 : 1; });
}

int TF_DigitacaoPedido::ContaPedidosSelecionados()
{
    if (!MainTable->Active()) {
        return 0;
    }
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    int total = 0;
    for (int i = 0; i < view_Pedido->ViewData().RowCount(); ++i) {
        if (view_Pedido->ViewData().Rows(i)->DisplayTexts(imprime) == "1") {
            ++total;
        }
    }
    return total;
}

void TF_DigitacaoPedido::b_SelecionarTodosClick(TObject* /*Sender*/)
{
    MarcaSelecaoPedidos(1);
}

void TF_DigitacaoPedido::b_DesmarcarTodosClick(TObject* /*Sender*/)
{
    MarcaSelecaoPedidos(0);
}

void TF_DigitacaoPedido::b_InverterSelecaoClick(TObject* /*Sender*/)
{
    InverteSelecaoPedidos();
}

void TF_DigitacaoPedido::b_ExpandirClick(TObject* /*Sender*/)
{
    view_Pedido->ViewData().Expand(true);
}

void TF_DigitacaoPedido::b_RetrairClick(TObject* /*Sender*/)
{
    view_Pedido->ViewData().Collapse(true);
}

// --- Items of the listed orders ---

void TF_DigitacaoPedido::CarregaItensPedidosListados()
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        Q_ItemPedido->Close();
        return;
    }
    escrevePedidosListados();
    Q_ItemPedido->Close();
    Q_ItemPedido->SQL().SetText(SqlItemPedido);
    SubstituiNoSQL(*Q_ItemPedido, "/*FILTRO*/",
                   " AND IT.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM kavro.CLAUSULA_IN WHERE CHAVE = 2) ");
    Q_ItemPedido->Open();
}

void TF_DigitacaoPedido::Q_ItemPedidoBeforeOpen(TDataSet* /*DataSet*/)
{
    TParam* pedidoParam = Q_ItemPedido->ParamByName("SEQUENCIAL_PEDIDO");
    TParam* indiceParam = Q_ItemPedido->ParamByName("CODIGO_INDICE");
    TParam* empresaParam = Q_ItemPedido->ParamByName("CODIGO_EMPRESA");
    for (TParam* p : {pedidoParam, indiceParam, empresaParam}) {
        p->SetParamType(ptInput);
        p->SetDataType(ftFloat);
    }
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    // The order whose items are read values them with its own company and price index, not with
    // those of whatever row is current; a listed order's are kept, so that no read walks the list.
    const Variant& pedido = pedidoParam->Value();
    if (const ValoracaoItens* listado = pedido.IsNull() ? nullptr : valoracaoListada(pedido.AsFloat())) {
        empresaParam->SetValue(listado->empresa);
        indiceParam->SetValue(listado->indice);
    } else if (!pedido.IsNull()) {
        empresaParam->SetValue(MainTable->Lookup("SEQUENCIAL_PEDIDO", pedido, "CODIGO_EMPRESA"));
        indiceParam->SetValue(MainTable->Lookup("SEQUENCIAL_PEDIDO", pedido, "CODIGO_INDICE_TABELA"));
    } else {
        empresaParam->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
        indiceParam->SetValue(MainTable->FieldByName("CODIGO_INDICE_TABELA")->Value());
    }
}

const TF_DigitacaoPedido::ValoracaoItens* TF_DigitacaoPedido::valoracaoListada(double pedido)
{
    // Expanding goes down the list: the order after the last one read is looked at first.
    if (proximaValoracao < valoracaoListados.size() && valoracaoListados[proximaValoracao].pedido == pedido) {
        return &valoracaoListados[proximaValoracao++];
    }
    const auto posicao = posicaoListados.find(pedido);
    if (posicao == posicaoListados.end()) {
        return nullptr;
    }
    proximaValoracao = posicao->second + 1;
    return &valoracaoListados[posicao->second];
}

void TF_DigitacaoPedido::Q_ItemPedidoAfterOpen(TDataSet* /*DataSet*/) {}

// --- Export, preferences, small operations ---

void TF_DigitacaoPedido::btnExportaExcelClick(TObject* /*Sender*/)
{
    if (!MainTableOriginal.empty()) {
        ExportaGridExcel(grd_Pedido);
    }
}

void TF_DigitacaoPedido::cxButton1Click(TObject* /*Sender*/)
{
    if (MessageDlg("Deseja salvar as personalização de filtros da tela?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GravaPreferenciasForm(Name(), gbSituacoes);
    }
}

void TF_DigitacaoPedido::Altera1Click(TObject* /*Sender*/)
{
    if (B_Altera->Enabled()) {
        B_Altera->Click();
    }
}

void TF_DigitacaoPedido::Exclui1Click(TObject* /*Sender*/) {}

void TF_DigitacaoPedido::setFiltroDigitacaoPedido(const std::string& tipo)
{
    vFiltro_digitacao_pedido = tipo;
}

void TF_DigitacaoPedido::visualizaPedido(bool ativa)
{
    vVisualizaPedido = ativa;
}

void TF_DigitacaoPedido::DBGrid1DblClick(TObject* /*Sender*/)
{
    if (B_Altera->Enabled()) {
        B_Altera->Click();
    }
}

void TF_DigitacaoPedido::cxGrid1DBTableView1CellDblClick(TcxCustomGridTableView* /*Sender*/,
                                                         TcxGridTableDataCellViewInfo* /*ACellViewInfo*/,
                                                         TMouseButton /*AButton*/, TShiftState /*AShift*/,
                                                         bool& /*AHandled*/)
{
    B_Altera->Click();
}

void TF_DigitacaoPedido::cxGrid1DBTableView1FocusedRecordChanged(TcxCustomGridTableView* Sender,
                                                                 TcxCustomGridRecord* APrevFocusedRecord,
                                                                 TcxCustomGridRecord* AFocusedRecord,
                                                                 bool ANewItemRecordFocusingChanged)
{
    view_PedidoFocusedRecordChanged(Sender, APrevFocusedRecord, AFocusedRecord, ANewItemRecordFocusingChanged);
}

void TF_DigitacaoPedido::cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(
    TcxDataSummaryItem* /*Sender*/, const Variant& /*AValue*/, bool /*AIsFooter*/, std::string& AText)
{
    AText = "Quantidade->";
}

void TF_DigitacaoPedido::cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems2GetText(
    TcxDataSummaryItem* /*Sender*/, const Variant& /*AValue*/, bool /*AIsFooter*/, std::string& AText)
{
    AText = "Peso Total->";
}

void TF_DigitacaoPedido::NumEdit1Enter(TObject* /*Sender*/)
{
    BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::edtEqpVendaEnter(TObject* /*Sender*/)
{
    BuscaPermissaoUsuario();
}

// --- Alerts when a new order starts ---

namespace {

// The company's pending orders of the session user's agent, on no loading list and still "E" or
// "A"; `extra` narrows them.
void AlertaPedidos(TStringList& sql, const std::string& colunas, const std::string& extra)
{
    sql.Add("SELECT " + std::string(kTag) + " " + colunas);
    sql.Add("  FROM KAVRO_VEN.PEDIDO P");
    sql.Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE");
    sql.Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
    sql.Add("  JOIN KAVRO_RH.FUNCIONARIO F ON F.ID_ENTIDADE = E.ID_ENTIDADE AND F.USERNAME = USER");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN EXC");
    sql.Add("    ON EXC.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE AND EXC.CODIGO_EMPRESA = P.CODIGO_EMPRESA");
    sql.Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND P.SITUACAO IN ('E', 'A')");
    sql.Add("   AND P.SEQUENCIAL_ROMANEIO IS NULL");
    sql.Add(extra);
}

}  // namespace

void TF_DigitacaoPedido::verificaPedidoPedentes()
{
    if (!Q_Parametros->Active()) {
        Q_Parametros->Open();
    }
    if (Q_Parametros->FieldByName("EMITIR_ALERTA_PEDIDO_PENDENTE")->AsInteger() != 1) {
        return;
    }
    auto pendentes = NovaQuery();
    const std::string dias =
        "TRUNC(NVL(P.DATA_ENTREGA, P.DATA_EMISSAO)) + NVL(EXC.DIAS_CANCELAMENTO, NVL(PAR.DIAS_CANCELAMENTO_PEDIDO, 0))"
        " - TRUNC(SYSDATE)";
    AlertaPedidos(
        pendentes->SQL(),
        "P.SEQUENCIAL_PEDIDO, CASE WHEN " + dias + " < 0 THEN 0 ELSE " + dias + " END DIAS_CANCELAMENTO_AUTOMATICO",
        "   AND TRUNC(P.DATA_EMISSAO) < TRUNC(SYSDATE)");
    // The soonest cancellation first, so the message names it.
    pendentes->SQL().Add(" ORDER BY DIAS_CANCELAMENTO_AUTOMATICO, P.SEQUENCIAL_PEDIDO");
    pendentes->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    pendentes->Open();
    if (pendentes->IsEmpty()) {
        return;
    }
    std::string texto =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    if (Q_Parametros->FieldByName("CANCELAR_AUT_PEDIDOS")->AsInteger() == 1) {
        texto += " Não havendo atualizações o pedido será cancelado em " +
                 pendentes->FieldByName("DIAS_CANCELAMENTO_AUTOMATICO")->AsString() + " dias!";
    }
    MessageDlg(texto, mtWarning, {mbOK}, 0);
}

void TF_DigitacaoPedido::verificaPedidoEntregaFutura()
{
    if (!Q_Parametros->Active()) {
        Q_Parametros->Open();
    }
    if (Q_Parametros->FieldByName("EMITIR_ALERT_PEDIDO_DT_FUTURA")->AsInteger() != 1) {
        return;
    }
    auto futuras = NovaQuery();
    AlertaPedidos(futuras->SQL(), "COUNT(*) QUANTIDADE",
                  "   AND TRUNC(P.DATA_CRIACAO) < TRUNC(SYSDATE) AND TRUNC(P.DATA_ENTREGA) > TRUNC(SYSDATE)");
    futuras->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    futuras->Open();
    if (futuras->FieldByName("QUANTIDADE")->AsInteger() > 0) {
        MessageDlg(
            "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos "
            "para evitar futuros problemas!",
            mtWarning, {mbOK}, 0);
    }
}

// --- The search ---

std::string SomenteDigitos(const std::string& Texto)
{
    std::string digitos;
    for (char c : Texto) {
        if (c >= '0' && c <= '9') {
            digitos += c;
        }
    }
    return digitos;
}

namespace {

enum CampoPesquisa { cpNumeroPedido, cpCategoria, cpRomaneio, cpCliente, cpCnpjCliente, cpEquipe, cpRegiao };

struct Campo {
    const char* coluna;
    const char* marca;
    bool texto;
};

const Campo kCampos[] = {
    {"PEDIDO.NUMERO_PEDIDO", "/*FILTRO_PEDIDO*/", true},
    {"SEQUENCIAL_CATEGORIA_PEDIDO", "/*FILTRO*/", false},
    {"ROMANEIO.SEQUENCIAL_ROMANEIO", "/*FILTRO_ROMANEIO*/", false},
    {"CODIGO_CLIENTE", "/*FILTRO*/", false},
    {"CGC_CLIENTE", "/*FILTRO*/", true},
    {"CODIGO_EQUIPE_VENDA", "/*FILTRO*/", false},
    {"SEQUENCIAL_REGIAO_VENDA", "/*FILTRO*/", false},
};

// Positions of ComboOperador: the three LIKE forms first.
const char* const kOperadores[] = {"LIKE", "LIKE", "LIKE", "=", "<", "<=", ">", ">=", "<>"};

const char* const kParametroPesquisa = "VALOR_PESQUISA";

// The period of ComboPeriodo's position for the server's day `hoje`; weeks start on Monday.
std::pair<TDateTime, TDateTime> Periodo(int posicao, TDateTime hoje, TDateTime inicio, TDateTime fim)
{
    const TDateTime segunda = hoje - (DayOfWeek(hoje) + 5) % 7;
    const TDateTime primeiro = PrimeiroDiaMes(hoje);
    switch (posicao) {
        case 0:
            return {hoje, hoje};
        case 1:
            return {hoje - 1, hoje - 1};
        case 2:
            return {segunda, hoje};
        case 3:
            return {segunda - 7, segunda - 1};
        case 4:
            return {primeiro, hoje};
        case 5:
            return {PrimeiroDiaMes(primeiro - 1), primeiro - 1};
        default:
            return {DateOf(inicio), DateOf(fim)};
    }
}

}  // namespace

void TF_DigitacaoPedido::B_LocalizaClick(TObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    const TScopeExit ampulheta([cursor] { Screen->SetCursor(cursor); });

    MainTable->Close();
    MainTable->SQL().SetText(MainTableOriginal);
    const std::string valor = Trim(Word_Search->Text());
    const int campo = ComboCampo->ItemIndex();
    const bool porNumero = (campo == cpNumeroPedido || campo == cpRomaneio) && !valor.empty();
    // "< Todas >" of the region lookup stands for every region.
    const bool todasRegioes = campo == cpRegiao && valor == "0";
    const int operador = ComboOperador->ItemIndex() < 0 ? 3 : ComboOperador->ItemIndex();
    const bool like = operador <= 2;
    const bool comValor = !valor.empty() && campo >= 0 && !todasRegioes;
    if (comValor) {
        SubstituiNoSQL(
            *MainTable, kCampos[campo].marca,
            std::string(" AND ") + kCampos[campo].coluna + " " + kOperadores[operador] + " :" + kParametroPesquisa);
    }
    if (!porNumero) {
        SubstituiNoSQL(*MainTable, "/*FILTRO_DATA*/",
                       " AND  DECODE(:TIPO_DATA, 0, TRUNC(PEDIDO.DATA_EMISSAO), TRUNC(PEDIDO.DATA_FATURAMENTO)) "
                       "BETWEEN TRUNC(:DATA) AND TRUNC(:DATA_FINAL)");
        const std::pair<TCheckBox*, const char*> situacoes[] = {
            {cbIncompletos, " 'Incompleto' "},   {cbPendentes, " 'Pendente' "},   {cbExpedidos, " 'Expedido' "},
            {cbEmExpedicao, " 'Em Expedição' "}, {cbAprovados, " 'Aprovado' "},   {cbCancelados, " 'Cancelado' "},
            {cbFaturados, " 'Faturado' "},       {cbReprovados, " 'Reprovado' "},
        };
        std::string lista;
        int marcadas = 0;
        for (const auto& [caixa, texto] : situacoes) {
            if (caixa->Checked()) {
                lista += (marcadas++ > 0 ? "," : "") + std::string(texto);
            }
        }
        if (marcadas >= 1 && marcadas <= 7) {
            SubstituiNoSQL(*MainTable, "/*FILTRO_SITUACAO*/", " AND (SITUACAO_PED IN ( " + lista + " ) ) ");
        }
    }
    if (ckbProducaoSobEncomenda->Checked() && pnlProducaoEncomenda->Visible()) {
        const std::pair<TCheckBox*, const char*> producao[] = {
            {ckbProducaoSobEncomendaPlanejamento, " 'Planejamento' "},
            {ckbProducaoSobEncomendaProduzindo, " 'Produzindo' "},
            {ckbProducaoSobEncomendaFinalizado, " 'Finalizado' "},
            {ckbProducaoSobEncomendaEstoque, " 'Estoque' "},
        };
        std::string lista;
        int marcadas = 0;
        for (const auto& [caixa, texto] : producao) {
            if (caixa->Checked()) {
                lista += (marcadas++ > 0 ? "," : "") + std::string(texto);
            }
        }
        if (marcadas >= 1 && marcadas <= 3) {
            SubstituiNoSQL(*MainTable, "/*FILTRO_PRODUCAO_ENCOMENDA*/",
                           " AND (DESCRICAO_SITUACAO_PRODUCAO IN ( " + lista + " ) ) ");
        }
    }

    // Every value travels bound, once the statement's text is final.
    for (const char* p :
         {"CODIGO_EMPRESA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"}) {
        MainTable->ParamByName(p)->SetDataType(ftFloat);
    }
    if (comValor) {
        TParam* pesquisa = MainTable->ParamByName(kParametroPesquisa);
        const std::string texto = campo == cpEquipe ? SomenteDigitos(valor) : valor;
        if (like) {
            const char* const formas[] = {"%%s%", "%s%", "%%s"};
            std::string padrao = formas[operador];
            padrao.replace(padrao.find("%s"), 2, texto);
            pesquisa->SetDataType(ftString);
            pesquisa->SetAsString(padrao);
        } else if (kCampos[campo].texto) {
            pesquisa->SetDataType(ftString);
            pesquisa->SetAsString(texto);
        } else {
            pesquisa->SetDataType(ftFloat);
            pesquisa->SetAsFloat(StrToFloat(texto));
        }
    }
    MainTable->ParamByName("DATA")->SetDataType(ftDate);
    MainTable->ParamByName("DATA_FINAL")->SetDataType(ftDate);
    if (!porNumero) {
        MainTable->ParamByName("TIPO_DATA")->SetDataType(ftInteger);
        MainTable->ParamByName("TIPO_DATA")->SetAsInteger(ComboTipoData->ItemIndex());
        const auto [inicio, fim] =
            Periodo(ComboPeriodo->ItemIndex(), DateOf(DataHoraServidor()), Data->Date(), DataFinal->Date());
        MainTable->ParamByName("DATA")->SetAsDate(inicio);
        MainTable->ParamByName("DATA_FINAL")->SetAsDate(fim);
    }
    MainTable->ParamByName("SOMENTE_AGUARDANDO_LIBERACAO")
        ->SetAsFloat(cb_somente_aguardando_liberacao->Enabled() && cb_somente_aguardando_liberacao->Checked() ? 1 : 0);
    BuscaPermissaoUsuario();
    MainTable->ParamByName("CONSULTA")->SetAsFloat(origem == "CO" ? 1 : 0);
    MainTable->ParamByName("REGIAO_VENDA")->SetAsFloat(0);
    MainTable->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsFloat(0);
    MainTable->ParamByName("CODIGO_EMPRESA")->SetValue(ComboEmpresa->KeyValue());
    MainTable->Open();
    MainTable->First();
    ajustaBotaoCancela();
}

void TF_DigitacaoPedido::ajustaBotaoCancela()
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        B_Cancela->SetEnabled(false);
        return;
    }
    if (Cancelado(MainTable)) {
        B_Cancela->SetEnabled(false);
        return;
    }
    B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
}

void TF_DigitacaoPedido::ComboEmpresaCloseUp(TObject* Sender)
{
    B_LocalizaClick(Sender);
    Q_Parametros->Close();
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp(TObject* /*Sender*/)
{
    const bool personalizado = ComboPeriodo->ItemIndex() == 6;
    pnData->SetVisible(personalizado);
    FocaSePuder(personalizado ? static_cast<TWinControl*>(Data) : ComboPeriodo);
}

void TF_DigitacaoPedido::ComboCampoCloseUp(TObject* /*Sender*/)
{
    Word_Search->SetText("");
    for (TLabel* rotulo : {lbCliente, lbEquipeVendas, lbRegiaoVenda}) {
        rotulo->SetCaption("");
    }
    const int campo = ComboCampo->ItemIndex();
    pnPesqCliente->SetVisible(campo == cpCliente);
    pnPesqEquipeVendas->SetVisible(campo == cpEquipe);
    pnPesqRegiaoVenda->SetVisible(campo == cpRegiao);
    HabilitaFiltrosPeriodo(true);
    ComboOperador->SetItemIndex(3);
    FocaSePuder(Word_Search);
}

void TF_DigitacaoPedido::Word_SearchChange(TObject* /*Sender*/)
{
    if (!Word_Search->Modified()) {
        return;
    }
    const int campo = ComboCampo->ItemIndex();
    HabilitaFiltrosPeriodo(!((campo == cpNumeroPedido || campo == cpRomaneio) && !Trim(Word_Search->Text()).empty()));
}

void TF_DigitacaoPedido::Word_SearchEnter(TObject* /*Sender*/)
{
    if (ComboCampo->ItemIndex() == cpEquipe || ComboCampo->ItemIndex() == cpRegiao) {
        BuscaPermissaoUsuario();
    }
}

void TF_DigitacaoPedido::Word_SearchExit(TObject* /*Sender*/)
{
    const std::string valor = Trim(Word_Search->Text());
    switch (ComboCampo->ItemIndex()) {
        case cpCliente: {
            double codigo = 0;
            // A code that is no number names no client.
            if (valor.empty() || !TryStrToFloat(valor, codigo)) {
                lbCliente->SetCaption("");
                break;
            }
            const bool razao = Q_Empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R";
            lbCliente->SetCaption(VarToStr(BuscaValor("KAVRO_FIN.CLIENTE", razao ? "RAZAO_SOCIAL" : "NOME_FANTAZIA",
                                                      "CODIGO_CLIENTE", "", Variant(codigo))));
            break;
        }
        case cpEquipe: {
            auto equipe = NovaQuery();
            equipe->SQL().Add("SELECT " + std::string(kTag) + " EV.DESCRICAO FROM KAVRO_VEN.EQUIPE_VENDA EV");
            equipe->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU");
            equipe->SQL().Add("    ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER");
            equipe->SQL().Add(" WHERE EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
            equipe->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(valor);
            equipe->Open();
            lbEquipeVendas->SetCaption(equipe->IsEmpty() ? "" : equipe->FieldByName("DESCRICAO")->AsString());
            break;
        }
        case cpRegiao: {
            if (valor.empty()) {
                lbRegiaoVenda->SetCaption("");
                break;
            }
            const bool todas = Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0;
            double codigo = 0;
            if (!todas) {
                // Among the user's own regions the value must be a whole number, as the search needs.
                codigo = StrToInt(valor);
            } else if (!TryStrToFloat(valor, codigo)) {
                lbRegiaoVenda->SetCaption("");
                break;
            }
            auto regiao = NovaQuery();
            regiao->SQL().Add("SELECT " + std::string(kTag) + " R.NOME FROM KAVRO_FIN.REGIAO_VENDA R");
            if (!todas) {
                regiao->SQL().Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU");
                regiao->SQL().Add(
                    "    ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER");
            }
            regiao->SQL().Add(" WHERE R.SEQUENCIAL_REGIAO_VENDA = :REGIAO");
            regiao->ParamByName("REGIAO")->SetAsFloat(codigo);
            regiao->Open();
            lbRegiaoVenda->SetCaption(regiao->IsEmpty() ? "" : regiao->FieldByName("NOME")->AsString());
            break;
        }
        default:
            break;
    }
}

void TF_DigitacaoPedido::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState /*Shift*/)
{
    if ((Key != VK_RETURN && Key != VK_TAB) || Trim(Word_Search->Text()).empty()) {
        return;
    }
    B_LocalizaClick(Sender);
    if (!ChamadaTelaDetalhe && ComboCampo->ItemIndex() == cpNumeroPedido && ComboOperador->ItemIndex() == 3 &&
        MainTable->RecordCount() == 1) {
        B_Altera->Click();
    }
}

namespace {

// The lookups' common opening: result column 1, preset search column 2, first operator, word search.
Variant AbrePesquisa(const std::string& sql)
{
    return F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
}

}  // namespace

void TF_DigitacaoPedido::btnPesquisaClienteClick(TObject* Sender)
{
    const bool razao = Q_Empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R";
    const Variant codigo = AbrePesquisa(std::string("SELECT ") + kTag + " CODIGO_CLIENTE \"Código\", " +
                                        (razao ? "RAZAO_SOCIAL \"Razão Social\"" : "NOME_FANTAZIA \"Nome Fantasia\"") +
                                        " FROM KAVRO_FIN.CLIENTE");
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick(TObject* Sender)
{
    const Variant codigo = AbrePesquisa(
        std::string("SELECT DISTINCT ") + kTag +
        " EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\" FROM KAVRO_VEN.EQUIPE_VENDA EV"
        " JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.USERNAME = USER"
        " ORDER BY 2");
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick(TObject* Sender)
{
    std::string regioes = "SELECT DISTINCT R.SEQUENCIAL_REGIAO_VENDA, R.NOME FROM KAVRO_FIN.REGIAO_VENDA R";
    if (Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() == 0) {
        regioes +=
            " JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA"
            " AND RU.USUARIO = USER";
    }
    const Variant codigo = AbrePesquisa(std::string("SELECT ") + kTag +
                                        " 0 \"Código\", '< Todas >' \"Nome\" FROM DUAL UNION ALL " + regioes);
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::HabilitaFiltrosPeriodo(bool Habilita)
{
    for (TControl* c : std::initializer_list<TControl*>{lbPeriodo, ComboTipoData, ComboPeriodo, Data, DataFinal, lbA,
                                                        cb_somente_aguardando_liberacao, gbSituacoes, cbSituacoes}) {
        c->SetEnabled(Habilita);
    }
    for (TCheckBox* caixa : caixasSituacao()) {
        caixa->SetEnabled(Habilita);
    }
}

std::vector<TCheckBox*> TF_DigitacaoPedido::caixasSituacao() const
{
    return {cbIncompletos, cbPendentes,  cbAprovados,  cbEmExpedicao,
            cbFaturados,   cbCancelados, cbReprovados, cbExpedidos};
}

std::vector<TCheckBox*> TF_DigitacaoPedido::caixasProducao() const
{
    return {ckbProducaoSobEncomendaPlanejamento, ckbProducaoSobEncomendaProduzindo, ckbProducaoSobEncomendaFinalizado,
            ckbProducaoSobEncomendaEstoque};
}

void TF_DigitacaoPedido::cbSituacoesClick(TObject* /*Sender*/)
{
    for (TCheckBox* caixa : caixasSituacao()) {
        caixa->SetChecked(cbSituacoes->Checked());
    }
}

void TF_DigitacaoPedido::situacaoClicada(TCheckBox* caixa)
{
    if (!caixa->Checked()) {
        const THandlerDetach solto(cbSituacoes->OnClick);
        cbSituacoes->SetChecked(false);
    }
    verificaTodasSituacoes();
}

void TF_DigitacaoPedido::verificaTodasSituacoes()
{
    for (TCheckBox* caixa : caixasSituacao()) {
        if (!caixa->Checked()) {
            return;
        }
    }
    const THandlerDetach solto(cbSituacoes->OnClick);
    cbSituacoes->SetChecked(true);
}

void TF_DigitacaoPedido::cbIncompletosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbIncompletos);
}

void TF_DigitacaoPedido::cbPendentesClick(TObject* /*Sender*/)
{
    situacaoClicada(cbPendentes);
}

void TF_DigitacaoPedido::cbAprovadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbAprovados);
}

void TF_DigitacaoPedido::cbEmExpedicaoClick(TObject* /*Sender*/)
{
    situacaoClicada(cbEmExpedicao);
}

void TF_DigitacaoPedido::cbFaturadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbFaturados);
}

void TF_DigitacaoPedido::cbCanceladosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbCancelados);
}

void TF_DigitacaoPedido::cbReprovadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbReprovados);
}

void TF_DigitacaoPedido::cbExpedidosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbExpedidos);
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaClick(TObject* /*Sender*/)
{
    for (TCheckBox* caixa : caixasProducao()) {
        caixa->SetChecked(ckbProducaoSobEncomenda->Checked());
    }
}

void TF_DigitacaoPedido::verificaTodasProducaoEncomenda()
{
    const std::vector<TCheckBox*> caixas = caixasProducao();
    for (TCheckBox* caixa : caixas) {
        if (caixa->Checked()) {
            return;
        }
    }
    // The box after the focused one takes the check; with the focus elsewhere none does.
    for (size_t i = 0; i < caixas.size(); ++i) {
        if (ActiveControl() == caixas[i]) {
            caixas[(i + 1) % caixas.size()]->SetChecked(true);
            return;
        }
    }
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaPlanejamentoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaProduzindoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaFinalizadoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaEstoqueClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::cb_somente_aguardando_liberacaoClick(TObject* /*Sender*/)
{
    B_Localiza->Click();
}

bool TF_DigitacaoPedido::ValidaTipoFretePedidoRomaneio(double pSequencialRomaneio)
{
    if (Q_Parametros->FieldByName("validar_tipo_frete_romaneio")->AsInteger() == 0) {
        return true;
    }
    auto q = NovaQuery();
    q->SQL().Add("SELECT " + std::string(kTag) + " COUNT(*) OVER () REGISTROS");
    q->SQL().Add("  FROM KAVRO_VEN.PEDIDO");
    q->SQL().Add(" WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->SQL().Add(" GROUP BY CODIGO_MODALIDADE_FRETE");
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(pSequencialRomaneio);
    q->Open();
    if (!q->IsEmpty() && q->FieldByName("REGISTROS")->AsInteger() != 1) {
        MessageBox(0,
                   "Atenção!\rNão podem ser misturados em um mesmo Romaneio pedidos com Modalidades de Frete "
                   "diferentes. Verifique!",
                   "Atenção", MB_ICONWARNING | MB_OK);
        return false;
    }
    return true;
}

bool TF_DigitacaoPedido::validaClienteInadimplenteRomaneio(double codigoCliente, double codigoEmpresa)
{
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add("SELECT " + std::string(kTag) + " TR.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TR.NUMERO_TITULO NUMERO,");
    sql.Add("       TR.DATA_VENCIMENTO, TR.VALOR");
    sql.Add("  FROM KAVRO_FIN.TITULO_RECEBER TR");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = TR.CODIGO_CLIENTE");
    sql.Add("  JOIN KAVRO_FIN.ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA");
    sql.Add(" WHERE TR.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("   AND TR.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA");
    sql.Add("   AND TR.DATA_BAIXA IS NULL");
    sql.Add("   AND EC.TIPO IN ('CO', 'CA')");
    sql.Add("   AND TR.DATA_VENCIMENTO < TRUNC(SYSDATE)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARAMETROS P");
    sql.Add("                WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)");
    sql.Add(" UNION");
    sql.Add("SELECT CP.CODIGO_CLIENTE, C.RAZAO_SOCIAL, TO_CHAR(CP.NUMERO_CHEQUE) NUMERO,");
    sql.Add("       CP.VENCIMENTO DATA_VENCIMENTO, CP.VALOR");
    sql.Add("  FROM KAVRO_FIN.CHEQUE_PRE CP");
    sql.Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CP.CODIGO_CLIENTE");
    sql.Add(" WHERE CP.CODIGO_CLIENTE = :CODIGO_CLIENTE");
    sql.Add("   AND CP.CODIGO_EMPRESA_LOCAL = :CODIGO_EMPRESA");
    sql.Add("   AND CP.DATA_BAIXA IS NULL");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_FIN.MOVIMENTO_CHEQUE_PRE M");
    sql.Add("                 JOIN KAVRO_FIN.MOTIVO_DEVOLUCAO MD ON MD.ID_MOTIVO_DEVOLUCAO = M.ID_MOTIVO_DEVOLUCAO");
    sql.Add("                WHERE M.ID_CHEQUE_PRE = CP.ID_CHEQUE_PRE AND M.TIPO = 2)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.PARAMETROS P");
    sql.Add("                WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.VALIDA_CLIENTE_DEV_ROMANEIO = 1)");
    sql.Add(" ORDER BY 4");
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigoEmpresa);
    q->Open();
    if (q->IsEmpty()) {
        usuarioInclusaoRomaneio = UsuarioBanco();
        dataInclusaoRomaneio = DataHoraServidor();
        return true;
    }
    const std::string pergunta = "O cliente \"" + q->FieldByName("CODIGO_CLIENTE")->AsString() + " - " +
                                 q->FieldByName("RAZAO_SOCIAL")->AsString() + "\" possui título vencido desde " +
                                 DateToStr(q->FieldByName("DATA_VENCIMENTO")->AsDateTime()) +
                                 ". Confirma a inclusão deste pedido no Romaneio?";
    if (MessageBox(0, pergunta, ".:Aviso:.", MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return false;
    }
    bool admitido = false;
    try {
        F_Login_Confirmacao = NewForm<TF_Login_Confirmacao>(this);
        const TScopeExit libera([] {
            F_Login_Confirmacao->Free();
            F_Login_Confirmacao = nullptr;
        });
        F_Login_Confirmacao->ShowModal();
        if (F_Login_Confirmacao->conectou) {
            if (F_Login_Confirmacao->permiteClienteDevRomaneio()) {
                usuarioInclusaoRomaneio = F_Login_Confirmacao->Usuario->Text();
                dataInclusaoRomaneio = DataHoraServidor();
                admitido = true;
            } else {
                MessageBox(0,
                           "O usuário informado não possue permissão para incluir Cliente Inadimplente na "
                           "Montagem de Romaneio!",
                           ".:Aviso:.", MB_ICONERROR | MB_OK);
            }
        }
    } catch (...) {
        Abort();
    }
    return admitido;
}

void TF_DigitacaoPedido::B_Pesquisa_PrincipalClick(TObject* /*Sender*/)
{
    auto* consulta = NewForm<TF_DigitacaoPedidoConsultaSaldo>(this);
    const TScopeExit libera([consulta] { consulta->Free(); });
    consulta->ShowModal();
}

// --- Operations: new, change, cancel, move, loading list, print ---

namespace {

// What the loading-list screens and the order print form put into their statements' markers.
const char* const kFiltroChave2 =
    " AND EXISTS (SELECT 1 FROM kavro.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// A loading-list screen, created through the application object into its global, for one showing.
// The deletions in one anonymous block that ends with a commit, their parameters bound as integers.
void ExcluiEmBloco(std::initializer_list<const char*> delecoes,
                   std::initializer_list<std::pair<const char*, int>> parametros)
{
    auto q = NovaQuery();
    q->SQL().Add("BEGIN " + std::string(kTag));
    for (const char* delecao : delecoes) {
        q->SQL().Add(std::string("  ") + delecao);
    }
    q->SQL().Add("  COMMIT;");
    q->SQL().Add("END;");
    for (const auto& [nome, valor] : parametros) {
        q->ParamByName(nome)->SetAsInteger(valor);
    }
    q->ExecSQL();
}

template <class Tela>
void MostraMontagemRomaneio(Tela*& global, const std::string& filtro, bool restringe)
{
    Application->CreateForm(global);
    Tela* tela = global;
    const TScopeExit libera([&global, tela] {
        tela->Free();
        global = nullptr;
    });
    tela->vFiltro_digitacao_pedido = filtro;
    if (restringe) {
        SubstituiNoSQL(*tela->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", kFiltroChave2);
        SubstituiNoSQL(*tela->Q_PedidosEquipe, "/*FILTRO_PEDIDOS*/", kFiltroChave2);
    }
    tela->ShowModal();
}

}  // namespace

void TF_DigitacaoPedido::pesquisaNovamente(const Variant& pedido)
{
    {
        ChamadaTelaDetalhe = true;
        const TScopeExit fim([this] { ChamadaTelaDetalhe = false; });
        B_Localiza->Click();
    }
    if (MainTable->Active() && !pedido.IsNull()) {
        (void)MainTable->Locate("SEQUENCIAL_PEDIDO", pedido);
    }
}

void TF_DigitacaoPedido::abreDetalhe(bool novoPedido, bool abre)
{
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(this);
    TF_DigitacaoPedidoDetalhe* detalhe = F_DigitacaoPedidoDetalhe;
    const TScopeExit libera([detalhe] { detalhe->Free(); });
    detalhe->realiza_consulta = 1;
    detalhe->btnHabilitaPedido->SetEnabled(false);
    if (novoPedido) {
        novo = true;
        altera = false;
        detalhe->NovoRegistro(MainTable);
    } else if (abre) {
        if (origem == "CA") {
            altera = true;
            novo = false;
        }
        detalhe->AlteraRegistro(MainTable);
    }
    pesquisaNovamente(MainTable->Active() ? MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value() : Variant::Null());
}

void TF_DigitacaoPedido::B_NovoClick(TObject* /*Sender*/)
{
    abreDetalhe(true, true);
}

void TF_DigitacaoPedido::B_AlteraClick(TObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    BuscaPermissaoUsuario();
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    std::string recusa;
    if (origem == "CA") {
        auto campo = [this](const char* nome) { return MainTable->FieldByName(nome); };
        auto direito = [this](const char* nome) { return Q_VerificaPermissao->FieldByName(nome)->AsInteger(); };
        const bool expedido =
            campo("CONDICAO_PEDIDO")->AsString() == "EXPEDIDO" || campo("MODO_EMBARQUE")->AsInteger() > 0;
        if (!expedido) {
            const bool aprovado = campo("CATG_NECESSITA_APROVACAO")->AsString() == "S" &&
                                  campo("SITUACAO")->AsString() == "A" &&
                                  campo("SITUACAO_PED")->AsString() == "Aprovado";
            if (aprovado && direito("ALTERA_PEDIDO_APROVADO") != 1) {
                recusa =
                    "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do "
                    "funcionário!";
            }
        } else if (direito("ALTERAR_PEDIDOS") != 1) {
            recusa =
                "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do "
                "funcionário!";
        }
    }
    if (!recusa.empty()) {
        MessageDlg(recusa, mtWarning, {mbOK}, 0);
    }
    abreDetalhe(false, recusa.empty());
    // The refused order stays refused until the user moves to another one: the search again has
    // just given the button back.
    if (!recusa.empty()) {
        B_Altera->SetEnabled(false);
        Altera1->SetEnabled(false);
    }
}

void TF_DigitacaoPedido::B_CancelaClick(TObject* /*Sender*/)
{
    if (MessageDlg("Deseja cancelar o pedido selecionado ?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return;
    }
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    Q_VerificaBoletimOcorrencia->Close();
    Q_VerificaBoletimOcorrencia->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    Q_VerificaBoletimOcorrencia->Open();
    if (!Q_VerificaBoletimOcorrencia->IsEmpty()) {
        Recusa("Não é possivel Cancelar o Pedido " + FloatToStr(pedido) +
                   ", ele esta vinculado ao Boletim de Ocorrencia " +
                   FloatToStr(Q_VerificaBoletimOcorrencia->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat()),
               mtWarning);
    }
    if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "FATURADO") {
        Q_Nota_Saida->Close();
        Q_Nota_Saida->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        Q_Nota_Saida->Open();
        if (Q_Nota_Saida->FieldByName("QUANTIDADE")->AsInteger() > 0) {
            Recusa("É necessário cancelar a(s) nota(s) referente(s) a este pedido! ", mtWarning);
        }
        if (MessageDlg("Confirma o cancelamento do pedido?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
            return;
        }
    }
    Cancela_Pedido(pedido);
    AtualizaListaMantendoPosicao();
}

void TF_DigitacaoPedido::Cancela_Pedido(double pedido)
{
    TRetornoPedido retorno;
    verificaPedidoTemRoteirizador(MainTable->FieldByName("CODIGO_EMPRESA")->AsInteger(),
                                  MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), retorno);
    if (retorno.idRoteirizador > 0 &&
        MessageDlg("O pedido que está tentando cancelar está vinculado ao roteirizador " +
                       IntToStr(retorno.idRoteirizador) + ", deseja realmente cancelar o pedido?",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        Abort();
    }
    F_DigitacaoPedidoCancelamento = NewForm<TF_DigitacaoPedidoCancelamento>(nullptr);
    TF_DigitacaoPedidoCancelamento* dialogo = F_DigitacaoPedidoCancelamento;
    const TScopeExit libera([dialogo] { dialogo->Free(); });
    dialogo->pedido = pedido;
    dialogo->ShowModal();
}

void TF_DigitacaoPedido::verificaPedidoTemRoteirizador(int codigoEmpresa, int pedido, TRetornoPedido& retorno)
{
    retorno = TRetornoPedido{};
    auto q = NovaQuery();
    q->SQL().Add("SELECT " + std::string(kTag) + " ID_RETORNO_ROTEIRIZADOR, ID_RETORNO_ROTEIRIZADOR_PEDIDO");
    q->SQL().Add("  FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO");
    q->SQL().Add(" WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = :CODIGO_EMPRESA");
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(pedido);
    q->ParamByName("CODIGO_EMPRESA")->SetAsInteger(codigoEmpresa);
    q->Open();
    if (!q->IsEmpty()) {
        retorno.idRoteirizador = q->FieldByName("ID_RETORNO_ROTEIRIZADOR")->AsInteger();
        retorno.idRoteirizadorPedido = q->FieldByName("ID_RETORNO_ROTEIRIZADOR_PEDIDO")->AsInteger();
    }
}

void TF_DigitacaoPedido::AtualizaListaMantendoPosicao()
{
    TBookmark atual = MainTable->GetBookmark();
    const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
    MainTable->Close();
    MainTable->Open();
    // A reopened list numbers its rows anew: the order is found again by its key.
    if (MainTable->BookmarkValid(atual)) {
        MainTable->GotoBookmark(atual);
    } else if (!pedido.IsNull()) {
        (void)MainTable->Locate("SEQUENCIAL_PEDIDO", pedido);
    }
    MainTable->FreeBookmark(atual);
}

void TF_DigitacaoPedido::excluiPedidoRoteirizador(int codigoEmpresa, int idRoteirizadorPedido)
{
    ExcluiEmBloco({"DELETE FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"
                   " WHERE ID_RETORNO_ROTEIRIZADOR_PEDIDO = :ID_RETORNO_ROTEIRIZADOR_PEDIDO"
                   " AND CODIGO_EMPRESA = :CODIGO_EMPRESA;"},
                  {{"ID_RETORNO_ROTEIRIZADOR_PEDIDO", idRoteirizadorPedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
}

void TF_DigitacaoPedido::excluiPedido(int codigoEmpresa, int sequencialPedido)
{
    // One block and one commit: a failure of a later deletion leaves the order whole.
    ExcluiEmBloco({"DELETE FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                   "DELETE FROM KAVRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;",
                   "DELETE FROM KAVRO_VEN.PEDIDO"
                   " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO AND CODIGO_EMPRESA = :CODIGO_EMPRESA;"},
                  {{"SEQUENCIAL_PEDIDO", sequencialPedido}, {"CODIGO_EMPRESA", codigoEmpresa}});
}

void TF_DigitacaoPedido::excluiIntegracao(int /*codigoEmpresa*/, int sequencialPedido)
{
    ExcluiEmBloco({"DELETE FROM KAVRO_VEN.PEDIDO_INTEGRACAO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;"},
                  {{"SEQUENCIAL_PEDIDO", sequencialPedido}});
}

void TF_DigitacaoPedido::B_MoverPedidoClick(TObject* /*Sender*/)
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    const double romaneio = MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat();
    if (romaneio > 0) {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio " +
                   FloatToStr(romaneio) + "! Por favor verifique.",
               mtWarning);
    }
    if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "CANCELADO") {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique.",
               mtWarning);
    }
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        Recusa("Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique.",
               mtWarning);
    }
    F_DigitacaoPedidoMover = NewForm<TF_DigitacaoPedidoMover>(this);
    TF_DigitacaoPedidoMover* mover = F_DigitacaoPedidoMover;
    const TScopeExit libera([mover] { mover->Free(); });
    mover->ShowModal();
}

std::vector<Variant> TF_DigitacaoPedido::pedidosMostrados(bool somenteMarcados)
{
    std::vector<Variant> pedidos;
    if (!MainTable->Active()) {
        return pedidos;
    }
    TcxGridViewData& linhas = view_Pedido->ViewData();
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    TField* chave = MainTable->FieldByName("SEQUENCIAL_PEDIDO");
    for (int i = 0; i < linhas.RowCount(); ++i) {
        TcxCustomGridRecord* linha = linhas.Rows(i);
        if (somenteMarcados && linha->DisplayTexts(imprime) != "1") {
            continue;
        }
        const Variant pedido = view_Pedido->DataController().RecordValue(linha->RecordIndex(), *chave);
        if (!pedido.IsNull() && !VarToStr(pedido).empty()) {
            pedidos.push_back(pedido);
        }
    }
    return pedidos;
}

void TF_DigitacaoPedido::escrevePedidosListados()
{
    LimpaClausulaIn(2);
    valoracaoListados.clear();
    posicaoListados.clear();
    proximaValoracao = 0;
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    const TBookmark atual = MainTable->GetBookmark();
    MainTable->DisableControls();
    const TScopeExit fim([this, &atual] {
        if (MainTable->BookmarkValid(atual)) {
            MainTable->GotoBookmark(atual);
        }
        MainTable->EnableControls();
    });
    for (MainTable->First(); !MainTable->Eof(); MainTable->Next()) {
        const Variant pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value();
        InsereClausulaIn(2, pedido);
        if (pedido.IsNull()) {
            continue;
        }
        ValoracaoItens valoracao{pedido.AsFloat(), MainTable->FieldByName("CODIGO_EMPRESA")->Value(),
                                 MainTable->FieldByName("CODIGO_INDICE_TABELA")->Value()};
        const auto [posicao, nova] = posicaoListados.emplace(valoracao.pedido, valoracaoListados.size());
        if (nova) {
            valoracaoListados.push_back(std::move(valoracao));
        } else {
            valoracaoListados[posicao->second] = std::move(valoracao);  // a key listed again: its last row
        }
    }
}

void TF_DigitacaoPedido::B_CarregamentoClick(TObject* /*Sender*/)
{
    if (!B_Carregamento->Enabled()) {
        return;
    }
    auto permissao = NovaQuery();
    permissao->SQL().Add("SELECT " + std::string(kTag) + " PERMITE_GERAR_ROM_TELA_PEDIDO FROM KAVRO_RH.FUNCIONARIO");
    permissao->SQL().Add(" WHERE USERNAME = USER");
    permissao->Open();
    if (permissao->FieldByName("PERMITE_GERAR_ROM_TELA_PEDIDO")->AsInteger() != 1) {
        Recusa("Atenção! Usuário sem permissão para gerar romaneio! Verifique!", mtWarning);
    }
    LimpaClausulaIn(2);
    int escritos = 0;
    if (MainTable->Active() && !MainTable->IsEmpty()) {
        // The grid's rows are read before the controls go quiet: it does not follow them meanwhile.
        const std::vector<Variant> pedidos = pedidosMostrados(false);
        MainTable->DisableControls();
        const TScopeExit fim([this] {
            MainTable->First();
            MainTable->EnableControls();
        });
        for (const Variant& pedido : pedidos) {
            InsereClausulaIn(2, pedido);
            ++escritos;
        }
    }
    if (Q_Parametros->FieldByName("utiliza_ordem_carregamento")->AsInteger() != 0) {
        MostraMontagemRomaneio(F_AdicionaPedidoRomaneioCarregamento, vFiltro_digitacao_pedido, escritos > 0);
    } else {
        MostraMontagemRomaneio(F_AdicionaPedidoRomaneio, vFiltro_digitacao_pedido, escritos > 0);
    }
    pesquisaNovamente(Variant::Null());
}

void TF_DigitacaoPedido::B_PrintClick(TObject* Sender)
{
    TF_EntryGrid5::B_PrintClick(Sender);
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    {
        // The orders are read before the controls go quiet: the grid does not follow them meanwhile.
        std::vector<Variant> pedidos;
        if (ContaPedidosSelecionados() > 0) {
            pedidos = pedidosMostrados(true);
        } else {
            pedidos.push_back(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
        }
        MainTable->DisableControls();
        TcxDataFilterCriteria& filtro = view_Pedido->DataController().Filter();
        const TScopeExit fim([this, &filtro] {
            filtro.RemoveFromDataSet();
            MainTable->EnableControls();
        });
        LimpaClausulaIn(2);
        view_Pedido->ViewData().Collapse(true);
        filtro.ApplyToDataSet();
        Application->CreateForm(F_DigitacaoPedidoParametroRelatorio);
        TF_DigitacaoPedidoParametroRelatorio* impressao = F_DigitacaoPedidoParametroRelatorio;
        const TScopeExit libera([impressao] { impressao->Free(); });
        for (const Variant& pedido : pedidos) {
            InsereClausulaIn(2, pedido);
        }
        SubstituiNoSQL(*impressao->Q_Pedidos, "/*FILTRO*/", kFiltroChave2);
        impressao->ShowModal();
    }
    // The items shown under an expanded order are read from key 2 too.
    escrevePedidosListados();
}
