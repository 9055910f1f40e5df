// The order item form. Its editors are bound to the order form's item data source, so the order
// form must exist whenever this form does.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_DigitacaoPedidoDetalheProduto* F_DigitacaoPedidoDetalheProduto = nullptr;

namespace {

const char* const kTag = "/*PRG#270*/";

template <class T>
T* Ligado(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& campo)
{
    auto* c = Cria<T>(owner, parent, name);
    c->SetDataField(campo);
    c->SetDataSource(F_DigitacaoPedidoDetalhe->DSQ_Item_Pedido);
    return c;
}

TDataSet* Itens()
{
    return F_DigitacaoPedidoDetalhe->Q_Item_Pedido;
}

TDataSet* Cabecalho()
{
    return F_DigitacaoPedidoDetalhe->MainTable;
}

void Recusa(const std::string& texto)
{
    MessageDlg(texto, mtWarning, {mbOK}, 0);
    Abort();
}

}  // namespace

TF_DigitacaoPedidoDetalheProduto::TF_DigitacaoPedidoDetalheProduto(TComponent* owner) : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalheProduto");
    SetCaption("Detalhe Itens");
    SetClientWidth(640);
    SetClientHeight(420);

    Panel_Item = Cria<TPanel>(this, this, "Panel_Item");
    Panel_Item->SetAlign(alClient);
    auto rotulo = [this](const std::string& nome, const std::string& texto) {
        Cria<TLabel>(this, Panel_Item, nome)->SetCaption(texto);
    };
    rotulo("lblProduto", "Produto");
    Codigo_Produto = Ligado<TDBEdit>(this, Panel_Item, "Codigo_Produto", "CODIGO_PRODUTO");
    DBText1 = Ligado<TDBText>(this, Panel_Item, "DBText1", "NOME");
    rotulo("lblQuantidade", "Quantidade");
    DBEdit2 = Ligado<TDBEdit>(this, Panel_Item, "DBEdit2", "QUANTIDADE");
    rotulo("lblUnitario", "Unitário");
    DBEdit3 = Ligado<TDBEdit>(this, Panel_Item, "DBEdit3", "VALOR_UNITARIO");
    rotulo("lblUnidadeFaturamento", "Unidade Faturamento");
    DBEdit6 = Ligado<TDBEdit>(this, Panel_Item, "DBEdit6", "UNIDADE_MEDIDA_FATURAMENTO");
    rotulo("lblQuantidadeAuxiliar", "Quantidade Auxiliar");
    DBEdit10 = Ligado<TDBEdit>(this, Panel_Item, "DBEdit10", "QUANTIDADE_AUXILIAR");
    rotulo("lblItemPedidoCliente", "Item Pedido Cliente");
    edtItemPedidoCliente = Ligado<TDBEdit>(this, Panel_Item, "edtItemPedidoCliente", "CODIGO_ITEM_PEDIDO_CLIENTE");
    rotulo("lblCodigoProdutoCliente", "Código Produto Cliente");
    edtCodigoProdutoCliente = Ligado<TDBEdit>(this, Panel_Item, "edtCodigoProdutoCliente", "CODIGO_PRODUTO_CLIENTE");
    lbMedia = Cria<TLabel>(this, Panel_Item, "lbMedia");
    lbMedia->SetCaption("0");
    gbEstoque = Cria<TGroupBox>(this, Panel_Item, "gbEstoque");
    gbEstoque->SetCaption("Estoque Comercial");
    Q_Estoque_venda = Cria<TQuery>(this, "Q_Estoque_venda");
    Q_Estoque_venda->SetDatabaseName("Data_Base");
    Q_TabelaPreco = Cria<TQuery>(this, "Q_TabelaPreco");
    Q_TabelaPreco->SetDatabaseName("Data_Base");
    Q_TabelaPreco->SQL().Add(std::string("SELECT ") + kTag + " TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA,");
    Q_TabelaPreco->SQL().Add("       TP.DESCRICAO, TP.TIPO_PRECO");
    Q_TabelaPreco->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
    Q_TabelaPreco->SQL().Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetDataType(ftFloat);
    SetActiveControl(Codigo_Produto);

    OnShow = [this](TObject* s) { FormShow(s); };
    Codigo_Produto->OnExit = [this](TObject* s) { Codigo_ProdutoExit(s); };
}

TF_DigitacaoPedidoDetalheProduto::~TF_DigitacaoPedidoDetalheProduto()
{
    if (F_DigitacaoPedidoDetalheProduto == this) {
        F_DigitacaoPedidoDetalheProduto = nullptr;
    }
}

void TF_DigitacaoPedidoDetalheProduto::FormShow(TObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    TDataSet* item = Itens();
    const bool alterando = item->State() == dsEdit;
    Quantidade = alterando ? item->FieldByName("QUANTIDADE")->AsFloat() : 0;
    OldComissao = alterando ? item->FieldByName("COMISSAO")->AsFloat() : 0;
    if (alterando) {
        TField* tipo = item->FieldByName("TIPO_UNIDADE_MEDIDA");
        if (tipo->AsString() == "UN") {
            tipo->SetAsString("U");
        } else if (tipo->AsString() == "KG") {
            tipo->SetAsString("P");
        }
    }
    Q_TabelaPreco->Close();
    Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")
        ->SetValue(item->FieldByName("SEQUENCIAL_TABELA_PRECO")->IsNull()
                       ? Cabecalho()->FieldByName("SEQUENCIAL_TABELA_PRECO")->Value()
                       : item->FieldByName("SEQUENCIAL_TABELA_PRECO")->Value());
    Q_TabelaPreco->Open();
}

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(TObject* /*Sender*/)
{
    TDataSet* item = Itens();
    if (item->State() != dsInsert && item->State() != dsEdit) {
        return;
    }
    const std::string codigo = Trim(item->FieldByName("CODIGO_PRODUTO")->AsString());
    if (codigo.empty()) {
        return;
    }
    auto produto = NovaQuery();
    produto->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_PRODUTO FROM KAVRO_VEN.PRODUTO");
    produto->SQL().Add(" WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
    produto->Open();
    if (produto->IsEmpty()) {
        item->FieldByName("SEQUENCIAL_PRODUTO")->Clear();
        return;
    }
    item->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(produto->FieldByName("SEQUENCIAL_PRODUTO")->Value());
}

bool TF_DigitacaoPedidoDetalheProduto::validaTabelaPrecoItem(TObject* /*Sender*/)
{
    TDataSet* cabecalho = Cabecalho();
    auto tabela = NovaQuery();
    tabela->SQL().Add(std::string("SELECT ") + kTag + " TP.SEQUENCIAL_TABELA_PRECO, TP.TIPO_PRECO,");
    tabela->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_VEN.TABELA_PRECO_CONDICAO TC");
    tabela->SQL().Add("         WHERE TC.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    tabela->SQL().Add("           AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO) CONDICOES,");
    tabela->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PRECO IP");
    tabela->SQL().Add("         WHERE IP.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    tabela->SQL().Add("           AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO) PRECOS,");
    tabela->SQL().Add("       (SELECT MAX(O.SITUACAO) FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO O");
    tabela->SQL().Add("         WHERE O.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO");
    tabela->SQL().Add("           AND O.DATA = (SELECT MAX(U.DATA) FROM KAVRO_VEN.OCORRENCIA_TABELA_PRECO U");
    tabela->SQL().Add(
        "                          WHERE U.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO)) SITUACAO");
    tabela->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
    tabela->SQL().Add(" WHERE TP.NUMERO_TABELA = :NUMERO_TABELA");
    tabela->SQL().Add("   AND (NVL((SELECT P.TABELA_PRECO_DESCENTRALIZADA FROM KAVRO_VEN.PARAMETROS P");
    tabela->SQL().Add("              WHERE P.CODIGO_EMPRESA = :EMPRESA), 0) <> 1 OR TP.CODIGO_EMPRESA = :EMPRESA)");
    tabela->ParamByName("CONDICAO")->SetAsFloat(cabecalho->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
    tabela->ParamByName("NUMERO_TABELA")->SetAsFloat(Q_TabelaPreco->FieldByName("NUMERO_TABELA")->AsFloat());
    tabela->ParamByName("EMPRESA")->SetAsFloat(cabecalho->FieldByName("CODIGO_EMPRESA")->AsFloat());
    tabela->Open();
    const std::string tipo = tabela->IsEmpty() ? std::string() : tabela->FieldByName("TIPO_PRECO")->AsString();
    const bool aceita = tipo == "UN" || (tipo == "CA" && tabela->FieldByName("CONDICOES")->AsInteger() > 0) ||
                        (tipo == "CO" && tabela->FieldByName("PRECOS")->AsInteger() > 0);
    if (!aceita) {
        Recusa(
            "Esta Condição de Pagamento informada no Pedido não está cadastrada para a tabela de preço informada neste "
            "Item !");
    }
    if (tabela->FieldByName("SITUACAO")->AsString() == "B") {
        Recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!");
    }
    auto pertence = NovaQuery();
    pertence->SQL().Add(std::string("SELECT ") + kTag);
    pertence->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TR");
    pertence->SQL().Add("         WHERE TR.SEQUENCIAL_TABELA_PRECO = :TABELA AND TR.CODIGO_REPRESENTANTE = :AGENTE");
    pertence->SQL().Add("           AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT");
    pertence->SQL().Add(
        "                            WHERE CT.SEQUENCIAL_TABELA_PRECO = TR.SEQUENCIAL_TABELA_PRECO)) +");
    pertence->SQL().Add("       (SELECT COUNT(*) FROM KAVRO_FIN.CLIENTE_TABELA_PRECO CT");
    pertence->SQL().Add(
        "         WHERE CT.SEQUENCIAL_TABELA_PRECO = :TABELA AND CT.CODIGO_CLIENTE = :CLIENTE) TABELAS");
    pertence->SQL().Add("  FROM DUAL");
    pertence->ParamByName("TABELA")->SetAsFloat(tabela->FieldByName("SEQUENCIAL_TABELA_PRECO")->AsFloat());
    pertence->ParamByName("AGENTE")->SetAsFloat(cabecalho->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    pertence->ParamByName("CLIENTE")->SetAsFloat(cabecalho->FieldByName("CODIGO_CLIENTE")->AsFloat());
    pertence->Open();
    if (pertence->Fields(0)->AsInteger() == 0) {
        Recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!");
    }
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::VerificaExpedicao()
{
    TDataSet* item = Itens();
    const std::string tipo = item->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString();
    const bool unidade = tipo == "U" || tipo == "UN";
    auto expedido = NovaQuery();
    expedido->SQL().Add(std::string("SELECT /*PRG #271*/ NVL(SUM(") +
                        (unidade ? "QUANTIDADE_EXPEDIDO" : "QUANTIDADE_PESO") + "), 0) EXPEDIDO");
    expedido->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :Sequencial_item_pedido");
    expedido->ParamByName("Sequencial_item_pedido")->SetAsFloat(item->FieldByName("Sequencial_item_pedido")->AsFloat());
    expedido->Open();
    const double quantia = expedido->FieldByName("EXPEDIDO")->AsFloat();
    if (quantia > 0 && F_DigitacaoPedido->origem != "BO" && item->FieldByName("QUANTIDADE")->AsFloat() < quantia) {
        throw Exception("Este Item está Expedido. Somente quantidades maiores do que a expedida (" +
                        FormatFloat("###,###,##0.000", quantia) + ") serão aceitas.");
    }
}

bool TF_DigitacaoPedidoDetalheProduto::ValidaPermissaoUsuario(double Value)
{
    auto usuario = NovaQuery();
    usuario->SQL().Add(std::string("SELECT ") + kTag + " PERMITE_VISUALIZAR_COMISSAO, MODO_ALTERACAO_COMISSAO");
    usuario->SQL().Add("  FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = :USUARIO");
    usuario->ParamByName("USUARIO")->SetAsString(UsuarioBanco());
    usuario->Open();
    if (usuario->IsEmpty() || usuario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() != 1) {
        return true;
    }
    TField* modo = usuario->FieldByName("MODO_ALTERACAO_COMISSAO");
    if (modo->IsNull()) {
        return true;
    }
    if (modo->AsInteger() == 1 && Value > OldComissao) {
        MessageDlg("Usuário não possui permissão para aumentar o percentual de comissão!", mtInformation, {mbOK}, 0);
        return false;
    }
    if (modo->AsInteger() == 0 && Value < OldComissao) {
        MessageDlg("Usuário não possui permissão para reduzir o percentual de comissão!", mtInformation, {mbOK}, 0);
        return false;
    }
    return true;
}

void TF_DigitacaoPedidoDetalheProduto::FocaEditAposMensagem()
{
    const TDataSetState estado = Itens()->State();
    TWinControl* editor = estado == dsInsert ? Codigo_Produto : estado == dsEdit ? DBEdit2 : nullptr;
    if (editor != nullptr && editor->CanFocus()) {
        editor->SetFocus();
    }
}
