// Opening and leaving the order form: the creation and show sequences that set the form up for the
// header row the list hands over, the activation's species check, the commit hook of the
// observations, and leaving the form (a re-invoicing order with unpriced items asks first).
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include "approvals/U_LiberacaoPreco.h"
#include "db/TransactionGuard.h"
#include "framework/C_Form5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace detalhe_pedido;

// ---- Creating and showing the form

void TF_DigitacaoPedidoDetalhe::FormCreate(TObject* Sender)
{
    cxGridDistribuicaoRede->LookAndFeel().SetNativeStyle(false);
    v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate(Sender);
    promocional_ate = 0;
    especial_ate = 0;
    financeiro_ate = 0;
    F_LiberacaoPreco = NewForm<TF_LiberacaoPreco>(this);

    TDataSource* cabecalho = F_DigitacaoPedido->DS_MainTable;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        auto* ligado = dynamic_cast<TFieldLinkedControl*>(c);
        if (ligado == nullptr || ligado->DataSource() != nullptr) {
            continue;
        }
        const bool observacao = dynamic_cast<TDBMemo*>(c) != nullptr && c != dbObsAtualizacaoLimiteCredito;
        ligado->SetDataSource(observacao ? F_DigitacaoPedido->DS_Observacoes : cabecalho);
    }
    dbEmpresa->SetDataSource(F_DigitacaoPedido->DsQ_Empresa);
    chkCobrarFrete->DataBinding().SetDataSource(cabecalho);
}

void TF_DigitacaoPedidoDetalhe::FormDestroy(TObject* /*Sender*/)
{
    if (F_LiberacaoPreco != nullptr && F_LiberacaoPreco->Owner() == this) {
        F_LiberacaoPreco->Free();
    }
}

void TF_DigitacaoPedidoDetalhe::FormShow(TObject* Sender)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    TQuery* parametros = lista->Q_Parametros;
    auto parametro = [parametros](const char* coluna) { return parametros->FieldByName(coluna)->AsInteger(); };
    auto campo = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    const bool editando = MainTable->State() == dsEdit;
    const bool inserindo = MainTable->State() == dsInsert;

    // The base's show, the observations' commit hook and made-to-order production.
    TF_DetailGrid5::FormShow(Sender);
    OnCommit = [this](bool exclusao) { GravaObservacoesAoConfirmar(exclusao); };
    vProducaoSobEncomenda = lista->Q_Empresa->FieldByName("UTILIZA_PRODUCAO_ENCOMENDA")->AsInteger() == 1;
    // Several price tables per order show the items' table columns.
    const bool multiTabela = VarToStr(ParametroSistema("MULTI_TABELA_APP_PEDIDO")) == "1";
    cxGridItensDBTV->OptionsView().SetColumnAutoWidth(!multiTabela);
    cxGridItensDBTVNUMERO_TABELA->SetVisible(multiTabela);
    cxGridItensDBTVDESCRICAO_TABELA->SetVisible(multiTabela);
    Q_Credito_Cliente->SQL().Assign(Q_CreditoCliente->SQL());
    // The order's observation texts, open for editing.
    TQuery* observacoes = lista->Q_Observacoes;
    observacoes->Close();
    observacoes->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(campo("SEQUENCIAL_PEDIDO")->Value());
    observacoes->Open();
    if (observacoes->State() != dsEdit) {
        observacoes->Edit();
    }
    // The dollar index, what the customer's invoice demands, the save flags and the kind of the
    // negotiated quantity.
    ValidaIndiceDolar();
    vExigeInfPedidoCompraXML = 0;
    vExigeInfQtdeAuxiliar = 0;
    GravandoPedido = false;
    permiteFechar = true;
    exibeMensagem = true;
    const std::string tipoQtde = campo("TIPO_QTDE_NEGOCIADA")->AsString();
    const int variacao = campo("VARIACAO_UNIDADE_VENDIDA")->AsInteger();
    lista->vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao == 1;
    lista->vQtdeNegociadaPorItem = tipoQtde == "I" && variacao == 1;
    // The customer's state, read by the customer's own code, which the entity code shown in DBEdit4
    // need not equal; a foreign customer has the export tab.
    if (!inserindo) {
        auto uf = NovaQuery(SqlUfCliente());
        uf->ParamByName("p_codigo_cliente")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        uf->Open();
        vUf_Cliente = uf->IsEmpty() ? std::string() : uf->Fields(0)->AsString();
        Tab_Exp->SetTabVisible(vUf_Cliente == "EX");
    }
    // The category's tabs and the items' update statement, with or without the commission.
    ConfiguraAbasCategoria();
    if (vUpdateItemPedido.empty()) {
        vUpdateItemPedido = UpdQ_Item_Pedido->ModifySQL().Text();
    }
    UpdQ_Item_Pedido->ModifySQL().SetText(
        parametro("altera_comissao_item_pedido") != 0 ? Q_UpdateItemPedido->SQL().Text() : vUpdateItemPedido);
    // The cut buttons, with the automatic cut.
    const bool corte = parametro("corte_automatico_pedido") != 0;
    for (TSpeedButton* b : {btnListaCortesProdutos, btnCortarProdutoPedido}) {
        b->SetEnabled(corte);
        b->SetVisible(corte);
    }
    ListadeCortesdeProdutos1->SetVisible(corte);
    CortarProduto1->SetVisible(corte);
    // The observation boxes the parameters show, sharing the width.
    const int corpo = parametro("PED_EXIBIR_OBS_CORPO");
    const int faturamento = parametro("PED_EXIBIR_OBS_FATURAMENTO");
    gbObservacaoCorpoNota->SetVisible(corpo == 1);
    gbObservacaoFaturamento->SetVisible(faturamento == 1);
    const int largura = pnObervacao->Width() / (corpo + faturamento + 2);
    TGroupBox* ultima = nullptr;
    for (TGroupBox* g : {gbObservacaoPedido, gbObservacaoExpedicao, gbObservacaoCorpoNota, gbObservacaoFaturamento}) {
        g->SetWidth(largura);
        g->SetAlign(alLeft);
        ultima = g->Visible() ? g : ultima;
    }
    // Side by side from the left, the last one shown up to the right edge of a wider window.
    ultima->SetAlign(alClient);
    // The category filter and the typing filter ("E" asks the sales team first).
    const Variant empresa = campo("CODIGO_EMPRESA")->Value();
    // An empty mode reads 0; one that is no number is as unknown as one outside 0 to 3.
    const std::string filtroCategoria =
        Trim(VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "", empresa)));
    vFiltroCategoriaVenda = filtroCategoria.empty() ? 0 : StrToIntDef(filtroCategoria, -1);
    vFiltro_digitacao_pedido =
        VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa));
    Panel_EquipeVenda->SetVisible(vFiltro_digitacao_pedido == "E");
    SetActiveControl(Panel_EquipeVenda->Visible() ? static_cast<TWinControl*>(dbEquipeVenda) : DBEdit1);
    // The item limit, the loading order, the replicated credit, the customer before any change and
    // the header-complete flags.
    limite_itens_pedido = StrToIntDef(VarToStr(ParametroSistema("limite_itens_pedido")), 0);
    pnlNumeroReservado->SetVisible(false);
    vUtilizaLimiteCreditoRpl = parametros->FieldByName("utiliza_limite_credito_rpl")->Value();
    vcodClienteAntigo = campo("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
    pnlOrdem->SetVisible(lista->vGerarRomaneioPedido == 0);
    modifica_item = false;
    inseriu = false;
    Agente_OK = false;
    Cliente_OK = false;
    Categoria_OK = false;
    TabelaPreco_OK = false;
    CondicaoPagamento_OK = false;
    EspeciePagamento_OK = false;
    Secao_OK = false;
    NotaDevolucao_Ok = true;
    QuantidadePrevista_OK = true;
    DataEntrega_OK = parametro("LAYOUT_EXPORTACAO_DADOS") != 3;
    // The category stays fixed on an invoiced order or one derived from another.
    const bool categoriaLivre = campo("SITUACAO")->AsString() != "F" && campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull();
    DBEdit3->SetEnabled(categoriaLivre);
    B_Categoria->SetEnabled(categoriaLivre);
    DBEdit3->SetColor(categoriaLivre ? clWindow : clMenu);
    Panel_Secao->SetVisible(false);
    // A changed order shows its discounts, reserved number, client limits and network credit.
    if (editando) {
        Visualiza_Descontos();
        vExigeInfQtdeAuxiliar = campo("INFORMAR_QTDE_AUX_MOV_ESTOQUE")->AsInteger();
        ExibeNumeroReservado();
        Q_Cliente->Close();
        Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
        Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
        Q_Cliente->Open();
        Label20->SetCaption(Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D" ? "Limite p/ Dia"
                                                                                            : "Limite p/ Pedido");
        ExibeCreditoRede();
    } else {
        TabSheet1->SetTabVisible(false);
        tabRemessaContaOrdem->SetTabVisible(false);
    }
    // The delivery location.
    (campo("SEQUENCIAL_LOCAL_ENTREGA")->IsNull() ? check_enderecoprincipal : check_outro)->SetChecked(true);
    carregaLocalEntregaPedido();
    // The client's credit situation, the items and the order weight.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCreditoCliente();
    const Variant pedido = campo("SEQUENCIAL_PEDIDO")->Value();
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
    Q_Item_Pedido->Open();
    Q_Peso->Close();
    Q_Peso->ParamByName("sequencial_pedido")->SetValue(pedido);
    Q_Peso->Open();
    sair = false;
    // On a changed order, whether the customer has species of its own for the condition.
    if (editando) {
        auto especies = NovaQuery();
        SqlQuantidadeEspeciesPermitidas(especies->SQL());
        especies->ParamByName("CLIENTE")->SetValue(campo("CODIGO_CLIENTE")->Value());
        especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->Value());
        especies->Open();
        especie_pagamento_cliente = especies->FieldByName("QTD")->AsInteger() > 0 ? 1 : 0;
    }
    // The delivery date and the registry hold.
    CheckBox1->SetChecked(!campo("DATA_ENTREGA")->IsNull());
    HabilitaDataEntrega();
    btnHabilitaPedido->SetEnabled(campo("SITUACAO_SINTEGRA")->AsString() == "N");
    txtSituacaoConsultaSefaz->SetCaption(campo("DESCRICAO_SITUACAO_SINTEGRA")->AsString());
    // The freight fields, for the users who see the order's freight.
    for (TControl* c : std::initializer_list<TControl*>{chkCobrarFrete, lblValorFrete, edtValorFrete}) {
        c->SetVisible(false);
    }
    if (parametro("utiliza_frete_pedido") == 1) {
        auto frete = NovaQuery();
        SqlVisualizaFrete(frete->SQL());
        frete->Open();
        if (!frete->IsEmpty() && frete->Fields(0)->AsInteger() == 1) {
            for (TControl* c : std::initializer_list<TControl*>{chkCobrarFrete, lblValorFrete, edtValorFrete}) {
                c->SetVisible(true);
            }
        }
    }
    // The item buttons, the typing agent, and the client and agent fixed on a changed order.
    aplicaBotoesItens();
    aplicaAgenteUsuario();
    TabFretes->SetTabVisible(true);
    const bool agenteFixo = vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando && vTipoRepresentante != "S" &&
                            vTipoRepresentante != "G";
    DBEdit1->SetEnabled(!editando);
    DBEdit4->SetEnabled(!editando);
    DBEdit1->SetColor(editando ? clMenu : clWindow);
    DBEdit4->SetColor(editando ? clMenu : clWindow);
    B_Cliente->SetEnabled(!editando);
    b_representante->SetEnabled(!editando && !agenteFixo);
    B_Altera->SetEnabled(true);
    // The re-invoicing buttons and the expedited column, on an order from a return bulletin.
    const bool boletim = lista->origem == "BO";
    gbAdicionaItensBO->SetVisible(boletim);
    IncluirProdutoBoletim1->SetVisible(boletim);
    IncluirProdutoComposicao1->SetVisible(boletim);
    HabilitaControles(gbAdicionaItensBO,
                      boletim && (editando || inserindo) && campo("SITUACAO_PED")->AsString() != "Faturado");
    cxGridItensDBTVQUANTIDADE_EXPEDIDO->SetVisible(boletim);
    // The registry box is a hint only; whatever fails there just hides it.
    try {
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat()));
    } catch (...) {
        gbConsultaSefaz->SetVisible(false);
    }
    // The situation box, the invoice's item limit, the return invoice and an order only viewed.
    AjustaPainelSituacaoCliente();
    Q_Item_Pedido->First();
    v_codigo_pais_empresa = StrToFloatDef(VarToStr(ParametroSistema("codigo_pais_empresa")), 0);
    v_total_itens_nota = StrToFloatDef(VarToStr(ParametroSistema("total_itens_nota")), 0);
    const bool comNotaDevolucao = editando && !campo("NOTA_DEVOLUCAO")->IsNull();
    pnlNotaDevolucao->SetVisible(comNotaDevolucao);
    NotaDevolucao_Ok = !comNotaDevolucao;
    if (vVisualizaPedido || lista->origem == "CO") {
        B_Sair->SetEnabled(true);
        for (TMenuItem* m : {Novo1, Grava1, Adiciona2, Exclui2}) {
            m->SetEnabled(false);
        }
    }
    // Transfer orders, the mix quantity, the price release and the items' minimum prices.
    PedidoTransferencia(campo("SEQUENCIAL_PEDIDO")->AsFloat());
    BloqueiaPedidoTransferencia();
    ConfiguraMixProdutos();
    vPERMITE_LIBERAR_PRECO_VENDA = VarToStr(BuscaValor("KAVRO_RH.FUNCIONARIO", "NVL(PERMITE_LIBERAR_PRECO_VENDA,0)",
                                                       "USERNAME", "", Variant(UsuarioBanco()))) == "1";
    const bool variavel = campo("VARIACAO_UNIDADE_VENDIDA")->AsFloat() > 0;
    cxGridItensDBTVUNIDADES_VENDIDAS->SetVisible(variavel);
    cxGridItensDBTVPRECO_MINIMO->SetVisible(variavel);
    btnLiberarPrecoVenda->SetEnabled(B_FecharPedido->Caption() == "&Fechar" &&
                                     campo("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull());
    btnLiberarPrecoVenda->SetVisible(vPERMITE_LIBERAR_PRECO_VENDA);
    AtualizaPrecoMinimoItens();
    // The store distribution.
    const bool distribuicao = campo("DISTRIBUICAO_REDE")->AsInteger() == 1;
    ckbDistribuicaoRede->SetChecked(distribuicao);
    if (distribuicao) {
        Q_ItemDistribuicaoRede->Close();
        Q_ItemDistribuicaoRede->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
        Q_ItemDistribuicaoRede->Open();
    }
    tabDistribuicaoRede->SetTabVisible(distribuicao);
    // The screen of the order's state, its colour and the freight modality.
    ConfiguraTelaPorSituacao();
    atualizaCorSituacaoPedido();
    ConfiguraModalidadeFrete();
    chkCobrarFrete->Properties().SetAlignment(taLeftJustify);
    dblkModalidadeFrete->SetKeyValue(campo("CODIGO_MODALIDADE_FRETE")->Value());
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    AjustaPaineisCabecalho();
    // The credit request, for the users who may ask for credit.
    Q_ValidaBotaoSolicitaCredito->Close();
    Q_ValidaBotaoSolicitaCredito->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
    Q_ValidaBotaoSolicitaCredito->Open();
    B_SolicitaCredito->SetShowHint(true);
    const bool controle = Q_ValidaBotaoSolicitaCredito->FieldByName("ATIVAR_CONTROLE_ANALI_CREDITO")->AsInteger() == 1;
    const bool solicita = Q_ValidaBotaoSolicitaCredito->FieldByName("SOLICITAR_CREDITO")->AsInteger() == 1;
    B_SolicitaCredito->SetVisible(controle);
    B_SolicitaCredito->SetEnabled(solicita);
    B_SolicitaCredito->SetHint(solicita ? "Criar Solicitação de Crédito"
                                        : "Você não possui permissão para Solicitar Crédito!");
    // The species the sale looks up itself, the customer's order number of an origin invoice not
    // authorised, and the tab the form opens on.
    if (parametro("busca_especie_cobranca_venda") == 1) {
        DBEdit11->SetEnabled(false);
        DBEdit11->SetColor(clMenu);
        B_EspeciePagamento->SetEnabled(false);
    }
    if (NotaOrigemNaoAutorizada()) {
        DBEdit12->SetReadOnly(false);
        DBEdit12->SetEnabled(true);
    }
    if (Tab_LocalEntrega->TabVisible()) {
        PageControl1->SetActivePage(Tab_LocalEntrega);
    }
    PageControl1->SetActivePage(Tab_Produto);
    // The card situation, the stock quota, the delivery tabs with the redelivery history and the
    // distribution's observations.
    pnlSituacaoPagamento->SetVisible(campo("TIPO_ESPECIE_COBRANCA")->AsString() == "CT");
    AjustaPainelSituacaoCliente();
    vValidarCotaEstoqueComercial = campo("UTILIZA_COTA_ESTOQUE")->AsInteger() == 1;
    PgC_LocalEntrega->SetActivePage(TbS_Local);
    TbS_HistoricoReentrega->SetTabVisible(false);
    if (campo("REENTREGA")->AsInteger() == 1) {
        Q_HistoricoReentrega->Close();
        Q_HistoricoReentrega->ParamByName("sequencial_pedido")->SetAsFloat(campo("SEQUENCIAL_PEDIDO")->AsFloat());
        Q_HistoricoReentrega->Open();
        if (!Q_HistoricoReentrega->IsEmpty()) {
            TbS_HistoricoReentrega->SetTabVisible(true);
            cxGrid_HistoricoReentrega->SetEnabled(true);
        }
    }
    LiberaObservacoesDistribuicao();
}

void TF_DigitacaoPedidoDetalhe::aplicaBotoesItens()
{
    if (VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_C") {
        return;
    }
    const std::string origem = F_DigitacaoPedido->origem;
    const std::string situacao = MainTable->FieldByName("SITUACAO_PED")->AsString();
    const bool refaturado = Refaturado(MainTable);
    const bool itemLivre = Q_Item_Pedido->FieldByName("EXPEDIDO")->AsFloat() <= 0;
    enum class B { Liga, Desliga, Mantem, Item };
    auto aplica = [this, itemLivre](B adiciona, B altera, B exclui) {
        auto estado = [itemLivre](TSpeedButton* b, B e) {
            if (e != B::Mantem) {
                b->SetEnabled(e == B::Liga || (e == B::Item && itemLivre));
            }
        };
        estado(B_Adiciona, adiciona);
        estado(B_Altera, altera);
        estado(B_Exclui, exclui);
    };
    if (VarToStr(ParametroSistema("forma_faturamento")) == "R") {
        if (origem == "BO" && situacao != "Faturado") {
            aplica(B::Desliga, B::Liga, B::Liga);
        } else if (MainTable->FieldByName("NUMERO_LACRE")->IsNull() && origem == "CA") {
            aplica(B::Liga, B::Liga, B::Item);
        } else if (MainTable->FieldByName("MODO_EMBARQUE")->AsFloat() > 0 && situacao != "Faturado" && !refaturado) {
            aplica(B::Liga, B::Liga, B::Item);
        } else {
            aplica(B::Desliga, B::Mantem, B::Desliga);
        }
    } else if (MainTable->FieldByName("CONDICAO_PEDIDO")->AsString() == "FATURADO" || (refaturado && origem != "BO")) {
        aplica(B::Desliga, B::Mantem, B::Desliga);
    } else if (origem == "CA") {
        aplica(B::Liga, B::Liga, B::Item);
    } else if (origem == "BO") {
        aplica(B::Desliga, B::Liga, B::Liga);
    } else {
        aplica(B::Desliga, B::Mantem, B::Desliga);
    }
}

void TF_DigitacaoPedidoDetalhe::aplicaAgenteUsuario()
{
    const bool inserindo = MainTable->State() == dsInsert;
    auto agente = NovaQuery();
    SqlAgenteUsuario(agente->SQL());
    agente->Open();
    vRepresentanteDigitando = !agente->IsEmpty();
    vTipoRepresentante = vRepresentanteDigitando ? agente->FieldByName("tipo_agente")->AsString() : std::string();
    const std::string condicao = MainTable->FieldByName("CONDICAO_PEDIDO")->AsString();
    const bool aberto = condicao != "FATURADO" && condicao != "CANCELADO" && !Refaturado(MainTable);
    if (vRepresentanteDigitando) {
        if (inserindo) {
            MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")
                ->SetValue(agente->FieldByName("codigo_entidade")->Value());
            MainTable->FieldByName("CODIGO_REPRESENTANTE")
                ->SetValue(agente->FieldByName("codigo_representante")->Value());
            MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")->SetValue(agente->FieldByName("fantasia")->Value());
            MainTable->FieldByName("FORMA_PEDIDO")->SetValue(agente->FieldByName("venda_padrao")->Value());
            if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString().empty() && vFiltro_digitacao_pedido == "E") {
                std::string equipe;
                EquipeVendaPadrao(equipe, MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
                if (equipe.empty()) {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->Clear();
                } else {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
                }
                dbEquipeVendaExit(dbEquipeVenda);
            }
        }
        if (vFiltro_digitacao_pedido == "E" && aberto) {
            const bool livre = vTipoRepresentante == "S" || vTipoRepresentante == "G";
            DBEdit1->SetReadOnly(!livre);
            DBEdit1->SetColor(livre ? clWindow : clMenu);
            b_representante->SetEnabled(livre);
        }
        return;
    }
    if (inserindo) {
        for (const char* c :
             {"CODIGO_ENTIDADE_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "CODIGO_REPRESENTANTE", "FORMA_PEDIDO"}) {
            MainTable->FieldByName(c)->Clear();
        }
    }
    if (aberto) {
        DBEdit1->SetReadOnly(false);
        DBEdit1->SetColor(clWindow);
        b_representante->SetEnabled(true);
    }
}

void TF_DigitacaoPedidoDetalhe::FormActivate(TObject* Sender)
{
    TF_DetailGrid5::FormActivate(Sender);
    // The activation that comes back when the refusal's own message closes would refuse again.
    if (avisandoEspecie_ || MainTable == nullptr || MainTable->State() == dsInsert || !MainTable->Active()) {
        return;
    }
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() != 0) {
        return;
    }
    // A text the box cannot read is refused by the box itself, once: there is no species to check.
    if (!FieldReadsText(*MainTable->FieldByName("ID_ESPECIE_COBRANCA"), DBEdit11->Text())) {
        return;
    }
    // The species rows are keyed by the customer's and the agent's own codes, not the entity
    // codes the two fields show.
    const double especie = StrToFloatDef(DBEdit11->Text(), 0);
    auto cliente = NovaQuery();
    SqlEspecieDoCliente(cliente->SQL());
    cliente->ParamByName("ESPECIE")->SetAsFloat(especie);
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    cliente->Open();
    bool autorizada = false;
    if (cliente->FieldByName("LINHAS")->AsInteger() > 0) {
        autorizada = cliente->FieldByName("ACHOU")->AsInteger() > 0;
    } else {
        auto agente = NovaQuery();
        SqlEspecieDoAgente(agente->SQL());
        agente->ParamByName("CODIGO_REPRESENTANTE")
            ->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
        agente->ParamByName("ESPECIE")->SetAsFloat(especie);
        agente->Open();
        autorizada = agente->FieldByName("ACHOU")->AsInteger() > 0;
    }
    if (autorizada) {
        return;
    }
    // The check is not run again while its message is up; the field is opened again after it.
    const TRestoreValue aviso(avisandoEspecie_, true);
    Recusa("Essa Espécie Cobrança não é autorizada para este Cliente!", mtError, [this, &aviso] {
        avisandoEspecie_ = aviso.Saved();
        DBEdit11->SetEnabled(true);
        DBEdit11->SetColor(clWhite);
        FocaSePuder(DBEdit11);
        B_EspeciePagamento->SetEnabled(true);
    });
}

// ---- The record form's own operations and the commit hook

void TF_DigitacaoPedidoDetalhe::CancelaPedido()
{
    Cancela();
}

void TF_DigitacaoPedidoDetalhe::FechaPedido()
{
    Close();
}

TQuery* TF_DigitacaoPedidoDetalhe::PedidoCabecalho() const
{
    return MainTable;
}

void TF_DigitacaoPedidoDetalhe::FocaControle(TWinControl* controle)
{
    SetActiveControl(controle);
}

void TF_DigitacaoPedidoDetalhe::GravaObservacoesAoConfirmar(bool Exclusao)
{
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    if (Exclusao) {
        return;
    }
    if (observacoes->State() == dsEdit) {
        observacoes->Post();
    } else if (observacoes->UpdatesPending()) {
        // Posted by a save that was rolled back: written again with this one.
        observacoes->ApplyUpdates();
    }
}

// ---- Leaving the form

void TF_DigitacaoPedidoDetalhe::B_SairClick(TObject* Sender)
{
    TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
    if (PedidoGeradoDistribuicao() && Editando(observacoes)) {
        observacoes->Post();
    }
    GravandoPedido = false;
    sair = true;
    TF_DetailGrid5::B_SairClick(Sender);
}

void TF_DigitacaoPedidoDetalhe::FormCloseQuery(TObject* /*Sender*/, bool& CanClose)
{
    sair = true;
    GravandoPedido = true;
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 1) {
        CanClose = permiteFechar;
        return;
    }
    if (F_DigitacaoPedido->origem == "BO") {
        CanClose = abandonaRefaturamentoSemPreco();
        return;
    }
    try {
        ValidaPedidoMinimoEspecie();
        ValidaPedidoCliente();
    } catch (const EAbort&) {
        // The refusing check has shown its message; the form stays open.
        CanClose = false;
        return;
    }
    CanClose = permiteFechar;
}

void TF_DigitacaoPedidoDetalhe::FormClose(TObject* Sender, TCloseAction& Action)
{
    if (exibeMensagem) {
        TF_DetailGrid5::FormClose(Sender, Action);
        if (Action == caNone) {
            return;
        }
    }
    ValidaFecharAutomatico();
    const std::string& origem = F_DigitacaoPedido->origem;
    if (origem == "CA") {
        sair = true;
        for (TControl* c : std::initializer_list<TControl*>{DBEdit1, b_representante, DBEdit4, B_Cliente}) {
            c->SetEnabled(true);
        }
    } else if (origem == "BO") {
        sair = true;
    } else if (!fechandoNovamente_) {
        // Any other origin closes the form once more; a form shown without its modal loop would
        // otherwise come back here for ever.
        const TRestoreValue<bool> umaVez(fechandoNovamente_, true);
        Close();
    }
}
