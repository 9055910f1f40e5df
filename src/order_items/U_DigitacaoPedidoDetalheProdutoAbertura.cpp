// The item form's set-up and closing: its creation, the set-up when it shows (price tables, stock,
// commission, the tabs) and its lock by the order's state, the closing with what it leaves of the
// item, and Enter.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/C_Form5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaCriterios.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"

using namespace detalhe_produto;

namespace {

// Enter in a data grid: the next column, and from the last one the first column of the next row.
void AvancaNaGrade(TDBGrid& grade)
{
    const std::vector<TColumn*> visiveis = grade.VisibleColumns();
    if (visiveis.empty()) {
        return;
    }
    if (grade.SelectedIndex() < visiveis.back()->Index()) {
        grade.SelectNextColumn();
        return;
    }
    grade.SetSelectedIndex(visiveis.front()->Index());
    if (grade.DataSet() != nullptr && grade.DataSet()->Active()) {
        grade.DataSet()->Next();
    }
}

}  // namespace

void TF_DigitacaoPedidoDetalheProduto::FormCreate(TObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    exportacao_->CriaDialogo();
    PnlItemPedidoCampanhaFIFO->SetVisible(false);
}

void TF_DigitacaoPedidoDetalheProduto::FormDestroy(TObject* /*Sender*/)
{
    exportacao_->LiberaDialogo();
}

void TF_DigitacaoPedidoDetalheProduto::FormActivate(TObject* Sender)
{
    TF_DetailGrid5::FormActivate(Sender);
    exportacao_->Configura();
}

void TF_DigitacaoPedidoDetalheProduto::leCodigoAlmoxarifado()
{
    auto almoxarifado = NovaQuery();
    almoxarifado->SQL().Add(std::string("SELECT ") + kTag + " P.ALMOXARIFADO_PADRAO FROM KAVRO_VEN.PARAMETROS P");
    almoxarifado->SQL().Add(" WHERE EXISTS (SELECT 1 FROM KAVRO_MAT.V_ALMOXARIFADO A");
    almoxarifado->SQL().Add("                WHERE A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_PADRAO");
    almoxarifado->SQL().Add("                  AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA)");
    almoxarifado->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    almoxarifado->Open();
    Codigo_Almoxarifado = almoxarifado->IsEmpty() ? 0 : almoxarifado->Fields(0)->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::FormShow(TObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    formaExpedicaoTravada_ = false;
    produtoInformado = false;
    TDataSet* item = Itens();
    const bool alterando = item->State() == dsEdit;
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    TF_DigitacaoPedido& lista = *F_DigitacaoPedido;

    lblTipoVenda->SetVisible(pedido.vProducaoSobEncomenda);
    dbRgTipoVenda->SetVisible(pedido.vProducaoSobEncomenda);
    vMultiTabelaAppPedido = Parametro("MULTI_TABELA_APP_PEDIDO") == 1;
    pnlTabelaPreco->SetVisible(vMultiTabelaAppPedido);
    abreTabelasPreco(!alterando);
    vSequencialTabelaPreco = Pedido("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    if (vMultiTabelaAppPedido && !cmbTabelaPreco->KeyValue().IsNull()) {
        vSequencialTabelaPreco = Numero(cmbTabelaPreco->KeyValue());
    }
    leCodigoAlmoxarifado();
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    Q_Disponibilidade->Close();
    if (alterando) {
        abreDisponibilidade();
    }
    sequencial_produto = Item("SEQUENCIAL_PRODUTO")->AsFloat();
    pedido.old_sequencial_produto = sequencial_produto;
    PageControl1->SetActivePage(TabSheet1);
    AlteraPreco = PermiteAlterarPreco(vSequencialTabelaPreco);
    if (Codigo_Produto->CanFocus()) {
        SetActiveControl(Codigo_Produto);
    }
    if (alterando) {
        unidadeParaEdicao();
    }
    CalculaMediaItem();
    travaPorPedido();
    Quantidade = alterando ? Item("QUANTIDADE")->AsFloat() : 0;
    // The commission check compares with the commission the item was opened with.
    OldComissao = alterando ? Item("COMISSAO")->AsFloat() : 0;
    configuraComissao(alterando);

    criterios_->Configura(!Q_Parametro_Funcionario->IsEmpty() &&
                          Q_Parametro_Funcionario->FieldByName("PERMITE_DESATIVAR_VALIDACAO")->AsInteger() == 1);
    AtualizaDadosReserva();

    auto parametros = NovaQuery();
    parametros->SQL().Add(std::string("SELECT ") + kTag +
                          " HABILITA_CRITERIO_FATURAMENTO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    parametros->ParamByName("EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    parametros->Open();
    vVisualizaCriterioFat = parametros->IsEmpty() ? 0 : parametros->Fields(0)->AsInteger();
    TabSheet3->SetTabVisible(vVisualizaCriterioFat == 1);
    lb_descricao_preco->SetCaption("");
    vUnidadeMedida = !alterando || Item("TIPO_UNIDADE_MEDIDA")->AsString() == "U" ? "UN" : "KG";
    configuraEstoque(alterando);
    pnlDestinoAbate->SetVisible(Item("TIPO_CLASSIFICACAO")->AsString() == "CCO");
    Habilita({AdrockDBRadioGroup2, dbRgTipoUnidadeMedida, Codigo_Produto, B_Produto}, !alterando);
    if (!alterando && lista.ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    }
    criterios_->Trava();
    Gravou = false;
    pnlProdutoCliente->SetVisible(pedido.vExigeInfPedidoCompraXML == 1);
    pnlItemPedidoQtdeAuxiliar->SetVisible(pedido.vExigeInfQtdeAuxiliar == 1 && AdrockDBRadioGroup2->Value() == "B");
    ConfiguraTelaItemPorSituacao();
    exportacao_->Configura();
    if (Item("ID_CAMPANHA_FIFO")->AsFloat() > 0) {
        Habilita({edtI_CamanhaFIFO, B_Campanha, DBEdit3}, false);
        if (Pedido("FECHADO")->AsInteger() == 1) {
            DBEdit2->SetEnabled(false);
        }
        PnlItemPedidoCampanhaFIFO->SetVisible(true);
    } else {
        // The next item after one of a campaign ("Novo") may take a campaign of its own.
        Habilita({edtI_CamanhaFIFO, B_Campanha}, true);
    }
    ChkFormaExpedicaoOLD = AdrockDBRadioGroup2;
    HabilitaFormaExpedicao();
    if (lista.ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    }
    if (alterando) {
        FocaSePuder(DBEdit2);
    }
}

void TF_DigitacaoPedidoDetalheProduto::travaPorPedido()
{
    TF_DigitacaoPedido& lista = *F_DigitacaoPedido;
    if (Pedido("FECHADO")->AsInteger() == 1 || !Pedido("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        Habilita({Codigo_Produto, dbRgTipoUnidadeMedida, AdrockDBRadioGroup2, B_Produto, DBEdit2, DBEdit3}, false);
        formaExpedicaoTravada_ = true;
        pnlRefaturamento->SetVisible(false);
        pnlBotoesExportacao->SetEnabled(false);
        return;
    }
    auto refaturado = NovaQuery();
    refaturado->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.DEVOLUCAO_PEDIDO_REFATURADO R");
    refaturado->SQL().Add("  JOIN KAVRO_VEN.DEVOLUCAO_PEDIDO D ON D.ID_DEVOLUCAO_PEDIDO = R.ID_DEVOLUCAO_PEDIDO");
    refaturado->SQL().Add(" WHERE R.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
    refaturado->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    refaturado->Open();
    if (refaturado->Fields(0)->AsInteger() > 0 || lista.origem == "BO") {
        Habilita({Codigo_Produto, B_Produto, dbRgTipoUnidadeMedida, AdrockDBRadioGroup2}, false);
        formaExpedicaoTravada_ = true;
        pnlRefaturamento->SetVisible(Item("TIPO_UNIDADE_MEDIDA")->AsString() == "P");
        const bool livre = Item("TRAVA_QTDE_ITEM_REFATURADO")->AsInteger() != 1;
        DBEdit2->SetEnabled(livre);
        if (pnlRefaturamento->Visible()) {
            DBEdit11->SetEnabled(livre);
        }
        return;
    }
    Habilita({Codigo_Produto, dbRgTipoUnidadeMedida, B_Produto, DBEdit2}, true);
    AdrockDBRadioGroup2->SetEnabled(!lista.ProcessoSimplificadoExpedicaoManual);
    pnlRefaturamento->SetVisible(false);
    pnlBotoesExportacao->SetEnabled(true);
}

void TF_DigitacaoPedidoDetalheProduto::configuraComissao(bool alterando)
{
    for (TControl* c : std::initializer_list<TControl*>{DBEdit1, lblComissao, lblPercComissao}) {
        c->SetVisible(false);
    }
    Q_Parametro_Funcionario->Close();
    Q_Parametro_Funcionario->Open();
    if (!alterando) {
        return;
    }
    Q_Comissao->Close();
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    if (!Q_Comissao->IsEmpty() && Q_Comissao->FieldByName("ALTERA_COMISSAO_ITEM_PEDIDO")->AsInteger() == 1 &&
        !Q_Parametro_Funcionario->IsEmpty() &&
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() == 1) {
        mostraComissao();
    }
}

void TF_DigitacaoPedidoDetalheProduto::mostraComissao()
{
    // Placed where the form puts it, the row stands in the tab's columns of labels and boxes: a
    // position of its top alone would put it against the tab's left edge.
    const int topo = DBEdit5->Visible() ? 199 : 174;
    lblComissao->SetLeft(8);
    lblComissao->SetTop(topo + 4);
    DBEdit1->SetBounds(84, topo, 65, 21);
    lblPercComissao->SetLeft(DBEdit1->Left() + DBEdit1->Width() + 4);
    lblPercComissao->SetTop(topo + 4);
    for (TControl* c : std::initializer_list<TControl*>{DBEdit1, lblComissao, lblPercComissao}) {
        c->SetVisible(true);
    }
}

void TF_DigitacaoPedidoDetalheProduto::configuraEstoque(bool alterando)
{
    if (alterando && Item("MODO_EMBARQUE")->AsString() != "L") {
        gbEstoque->SetVisible(false);
        gbEstoqueCota->SetVisible(false);
    } else {
        const bool cota = ItensPedido()->vValidarCotaEstoqueComercial;
        gbEstoqueCota->SetVisible(cota);
        gbEstoque->SetVisible(!cota);
    }
    if (!alterando) {
        Q_Estoque_venda->Close();
        return;
    }
    Estoque_Vendas(codigoProdutoDigitado());
    Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
}

bool TF_DigitacaoPedidoDetalheProduto::boletimEmAberto() const
{
    return F_DigitacaoPedido->origem == "BO" && Pedido("SITUACAO_PED")->AsString() != "Faturado";
}

bool TF_DigitacaoPedidoDetalheProduto::itemAlteravel() const
{
    return boletimEmAberto() || ItensPedido()->alterarPedido();
}

void TF_DigitacaoPedidoDetalheProduto::ConfiguraTelaItemPorSituacao()
{
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    if (boletimEmAberto()) {
        B_Novo->SetEnabled(false);
        B_Grava->SetEnabled(true);
    } else {
        const bool altera = pedido.alterarPedido();
        for (TWinControl* c : std::initializer_list<TWinControl*>{TabSheet2, TabSheet3, Panel_ToolBar, tabObs}) {
            HabilitaControles(c, altera);
        }
        // The lock of an item in expedition outlasts the order's editability.
        if (Item("EXPEDIDO")->AsFloat() > 0) {
            criterios_->Trava();
        }
    }
    B_Sair->SetEnabled(true);
    if (pedido.pnlNotaDevolucao->Visible()) {
        TravaFormaExpedicao();
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormClose(TObject* Sender, TCloseAction& Action)
{
    // A form that stays open may be stored again.
    const TScopeFail fica([this] { Gravou = false; });
    levaDigitacaoAoItem();
    exportacao_->ValidaQuantidade();
    // An item the user may not change has nothing of the user's to store (its toolbar is off):
    // what the set-up wrote into it by itself (the unit's letter, the campaign, an indirect
    // export's shipping mode) is dropped here, not offered for storing.
    if (EditandoItem() && !itemAlteravel()) {
        Itens()->Cancel();
    }
    // Nor has a new item whose product was never typed: it holds only the defaults written for it,
    // and it goes without the storing question, which could only end in its refusal.
    if (Itens()->State() == dsInsert && !produtoInformado && Trim(Codigo_Produto->Text()).empty() &&
        Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        Itens()->Cancel();
    }
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action == caNone) {
        Gravou = false;
    }
    Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    pedido.inseriu = true;
    for (TWinControl* c : std::initializer_list<TWinControl*>{pedido.DBEdit1, pedido.dbEquipeVenda,
                                                              pedido.Panel_AgenteCliente, pedido.PageControl1}) {
        if (c != nullptr && c->CanFocus()) {
            pedido.FocaControle(c);
            break;
        }
    }
    if (!EditandoItem()) {
        pedido.ReabreItens();
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    if (Key == U'\r') {
        if (auto* grade = dynamic_cast<TDBGrid*>(ActiveControl())) {
            AvancaNaGrade(*grade);
        } else {
            RegraEnter(*this, Key);
        }
        // A grid past its last row lets the focus go on to the next field.
        TWinControl* ativo = ActiveControl();
        if (auto* grade = dynamic_cast<TDBGrid*>(ativo);
            grade != nullptr && grade->DataSet() != nullptr && grade->DataSet()->Active() && grade->DataSet()->Eof()) {
            SelectNext(grade, true, true);
            ativo = ActiveControl();
        }
        // The focus does not stay on a radio group: Enter passes it on to the next field.
        if (ativo != nullptr && (dynamic_cast<TCustomRadioGroup*>(ativo) != nullptr ||
                                 dynamic_cast<TCustomRadioGroup*>(ativo->Parent()) != nullptr)) {
            SelectNext(ativo, true, true);
        }
    }
    Application->ProcessMessages();
}
