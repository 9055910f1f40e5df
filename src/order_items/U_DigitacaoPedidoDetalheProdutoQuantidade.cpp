// The item form's unit of sale and expedition form (with who may choose it), the quantity, the
// item's average weight or units, and the commercial and sales-quota stock boxes.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <optional>
#include <string>

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

using namespace detalhe_produto;

// --- Unit of sale and expedition form ---

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaClick(TObject* /*Sender*/)
{
    // A quantity typed in the previous unit no longer fits, so it is cleared.
    Item("QUANTIDADE")->Clear();
}

void TF_DigitacaoPedidoDetalheProduto::dbRgTipoUnidadeMedidaExit(TObject* /*Sender*/)
{
    // While editing, any type other than "U" is described as "QUILOS", and the average is
    // recomputed for the new unit.
    if (EditandoItem()) {
        Item("QUANTIDADE")->SetDisplayFormat(kFormatoQuantidade);
        Item("DESC_UNIDADE")->SetAsString(Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U" ? "QUILOS" : "UNIDADE");
        CalculaMediaItem();
    }
    // The name is looked up by the code typed in Codigo_Produto. It is stored only while editing,
    // as null when no product matches.
    const Variant nome =
        BuscaValor("KAVRO_VEN.Produto", "Descricao", "Codigo_Produto", "", Variant(Trim(Codigo_Produto->Text())));
    if (EditandoItem()) {
        Item("NOME")->SetValue(nome);
    }
}

void TF_DigitacaoPedidoDetalheProduto::AdrockDBRadioGroup2Click(TObject* /*Sender*/)
{
    // "B" locks the choice under the manual simplified process and shows the auxiliary quantity
    // panel when it is required; "L" hides the panel; any other value leaves both.
    if (AdrockDBRadioGroup2->Value() == "B") {
        if (F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual) {
            AdrockDBRadioGroup2->SetEnabled(false);
        }
        if (ItensPedido()->vExigeInfQtdeAuxiliar == 1) {
            pnlItemPedidoQtdeAuxiliar->SetVisible(true);
        }
    } else if (AdrockDBRadioGroup2->Value() == "L") {
        pnlItemPedidoQtdeAuxiliar->SetVisible(false);
    }
}

void TF_DigitacaoPedidoDetalheProduto::HabilitaFormaExpedicao()
{
    // Once TravaFormaExpedicao has set formaExpedicaoTravada_, this can no longer enable the
    // group.
    AdrockDBRadioGroup2->SetEnabled(!formaExpedicaoTravada_ &&
                                    !F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual &&
                                    UsuarioAlteraFormaExpedicao());
}

bool TF_DigitacaoPedidoDetalheProduto::UsuarioAlteraFormaExpedicao()
{
    // When the company locks the form, only database users listed for the company may change it,
    // with names compared case-insensitively. Otherwise the order's own flag decides, and 0 allows
    // the change.
    if (BloqueiaFormaExpedicaoEmpresa(Pedido("CODIGO_EMPRESA")->AsFloat()) == 1) {
        auto usuario = NovaQuery();
        usuario->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.USUARIO_FORMA_EXPEDICAO");
        usuario->SQL().Add(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND UPPER(USUARIO) = UPPER(USER)");
        usuario->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Pedido("CODIGO_EMPRESA")->AsFloat());
        usuario->Open();
        return usuario->Fields(0)->AsInteger() > 0;
    }
    return Pedido("BLOQUEIA_FORMA_EXPEDICAO")->AsInteger() == 0;
}

int TF_DigitacaoPedidoDetalheProduto::BloqueiaFormaExpedicaoEmpresa(double CodigoEmpresa)
{
    auto parametros = NovaQuery();
    parametros->SQL().Add(std::string("SELECT ") + kTag +
                          " NVL(BLOQUEIA_FORMA_EXPEDICAO, 0) FROM KAVRO_VEN.PARAMETROS");
    parametros->SQL().Add(" WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    parametros->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    parametros->Open();
    // A company with no parameters row counts as not locking.
    return parametros->IsEmpty() ? 0 : parametros->Fields(0)->AsInteger();
}

void TF_DigitacaoPedidoDetalheProduto::TravaFormaExpedicao()
{
    AdrockDBRadioGroup2->SetEnabled(false);
    formaExpedicaoTravada_ = true;
}

// --- Quantity ---

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Enter(TObject* /*Sender*/)
{
    // Any type other than "U" counts as "KG". The entry quantity is kept so the exit can tell
    // whether it changed.
    vUnidadeMedida = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U" ? "KG" : "UN";
    if (Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        FocaSePuder(Codigo_Produto);
    }
    Old_quantidade = Item("QUANTIDADE")->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit2Exit(TObject* Sender)
{
    // The store fires this exit itself with no focused control: the item's checks run there.
    if (ActiveControl() != nullptr) {
        // A refused quantity keeps the focus in its box.
        const TScopeFail foco([Sender] { FocaSePuder(dynamic_cast<TWinControl*>(Sender)); });
        VerificaExpedicao();
    }
    New_quantidade = Item("QUANTIDADE")->AsFloat();
    // Nothing is recomputed when not editing or when the quantity is unchanged.
    if (!EditandoItem() || Old_quantidade == New_quantidade) {
        return;
    }
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    // The exception holds when the price may be altered and the order's CONDICAO_DESCONTO_ACRESCER
    // is not 1; it stops the automatic fetch below unless quantities are negotiated per item.
    const bool excecao = AlteraPreco && Pedido("CONDICAO_DESCONTO_ACRESCER")->AsInteger() != 1;
    const bool novo = Itens()->State() == dsInsert;
    // Per-item negotiated quantity always refetches. A new item refetches only when an auxiliary
    // quantity is required, and an existing one only when its unit price is empty, e.g. an
    // existing item priced at 10 with no campaign keeps 10.
    bool busca = F_DigitacaoPedido->vQtdeNegociadaPorItem;
    if (!busca && novo) {
        busca = pedido.vExigeInfQtdeAuxiliar == 1 && !excecao;
    } else if (!busca) {
        busca = Item("VALOR_UNITARIO")->IsNull() && !excecao;
    }
    if (busca) {
        Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
    }
    // An item with a campaign always gets its price fetched again, even right after the fetch
    // above.
    if (Item("ID_CAMPANHA_FIFO")->AsFloat() != 0) {
        Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
    }
    // The total is recomputed whenever the quantity changed while editing.
    Valor_Total();
}

// --- Averages and stock ---

void TF_DigitacaoPedidoDetalheProduto::CalculaMediaItem()
{
    // Fills xPeso, MediaPeso, MediaQuantidade and lbMedia. BuscaPrecoTabelaItem reads lbMedia back
    // as its weight factor.
    xPeso = 0;
    MediaQuantidade = 0;
    MediaPeso = 0;
    const bool porPeso = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "U";
    const bool quilo = Item("CODIGO_UNIDADE_MEDIDA")->AsString() == "KG";
    const double quantidade = Item("QUANTIDADE")->AsFloat();

    // The aggregate always returns one row; LINHAS is 0 while the item is not yet stored.
    auto expedido = NovaQuery();
    expedido->SQL().Add(
        std::string("SELECT ") + kTag +
        " COUNT(*) LINHAS, SUM(NVL(QUANTIDADE_PESO, 0)) PESO, SUM(NVL(QUANTIDADE_EXPEDIDO, 0)) UNIDADES");
    expedido->SQL().Add("  FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    expedido->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(Item("SEQUENCIAL_ITEM_PEDIDO")->Value());
    expedido->Open();
    const double peso = expedido->FieldByName("PESO")->AsFloat();
    const double unidades = expedido->FieldByName("UNIDADES")->AsFloat();
    // A stored item starts from its recorded weight.
    if (expedido->FieldByName("LINHAS")->AsInteger() > 0) {
        xPeso = peso;
        MediaPeso = peso;
    }
    // An expedited item with weight and units uses the real figures and skips the estimate below.
    // By weight it shows the units; by unit with code KG it shows weight per unit, e.g. 120 kg
    // over 40 units shows 3,000.
    if (Item("EXPEDIDO_ITEM")->AsInteger() == 1 && peso != 0 && unidades != 0) {
        if (porPeso) {
            lbDescMedia->SetCaption("Unidade Média :");
            MediaQuantidade = static_cast<int>(unidades);
            lbMedia->SetCaption(FormatFloat(",0", MediaQuantidade));
        } else {
            lbDescMedia->SetCaption("Peso Médio :");
            if (!quilo) {
                lbMedia->SetCaption("0,000");
            } else {
                xPeso = peso / unidades;
                lbMedia->SetCaption(FormatFloat(",0.000", xPeso));
            }
        }
        return;
    }

    // The average comes from the stock function for product, company, today and warehouse when the
    // reserved-stock parameter is 1; otherwise it is the product's net weight.
    const bool reservado = ParametroVenda("utiliza_estoque_reservado") == 1;
    // The product's net weight; no row when the item's product is not registered.
    auto liquido = [] {
        auto produto = NovaQuery();
        produto->SQL().Add(std::string("SELECT ") + kTag + " PESO_LIQUIDO FROM KAVRO_VEN.PRODUTO");
        produto->SQL().Add(" WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
        produto->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Item("SEQUENCIAL_PRODUTO")->Value());
        produto->Open();
        return produto->IsEmpty() ? std::optional<double>() : produto->Fields(0)->AsFloat();
    };
    std::optional<double> medio;
    if (reservado) {
        auto funcao = NovaQuery();
        funcao->SQL().Add(std::string("SELECT ") + kTag +
                          " KAVRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO(:SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, SYSDATE,");
        funcao->SQL().Add("       :CODIGO_ALMOXARIFADO) PESO FROM DUAL");
        funcao->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Item("SEQUENCIAL_PRODUTO")->Value());
        funcao->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
        funcao->ParamByName("CODIGO_ALMOXARIFADO")->SetAsFloat(Codigo_Almoxarifado);
        funcao->Open();
        if (!funcao->IsEmpty()) {
            medio = funcao->Fields(0)->AsFloat();
        }
    } else {
        medio = liquido();
    }
    // The row's weight replaces the stored item's, an empty one as 0.
    if (medio) {
        xPeso = *medio;
        MediaPeso = xPeso;
    }
    // With no stock average, or a zero one, the net weight is used, and MediaPeso becomes weight ×
    // quantity, e.g. 2.5 × 10 = 25. On the other paths MediaPeso is the per-unit weight.
    if ((!medio || *medio == 0) && reservado) {
        // Without a stock average the product's own net weight stands in.
        xPeso = liquido().value_or(0);
        MediaPeso = xPeso * quantidade;
    }
    // By weight, the units are the rounded quantity / weight, e.g. 100 kg at 2.5 gives 40. A
    // rounded 0 shows as 1, and without positive weight and quantity the count stays 0.
    if (porPeso) {
        lbDescMedia->SetCaption("Unidade Média :");
        if (xPeso > 0 && quantidade > 0) {
            MediaQuantidade = static_cast<int>(ArredondaValor(quantidade / xPeso));
            if (MediaQuantidade == 0) {
                MediaQuantidade = 1;
            }
        }
        lbMedia->SetCaption(FormatFloat(",0", MediaQuantidade));
    } else {
        lbDescMedia->SetCaption("Peso Médio :");
        // By unit, a weight is shown only when the unit code is KG.
        lbMedia->SetCaption(quilo ? FormatFloat(",0.000", xPeso) : "0,000");
    }
}

void TF_DigitacaoPedidoDetalheProduto::Estoque_Vendas(const std::string& CodigoProduto)
{
    // A hidden stock box is not refreshed.
    if (!gbEstoque->Visible()) {
        return;
    }
    Q_Estoque_venda->Close();
    Q_Estoque_venda->ParamByName("CODIGO_EMPRESA")->SetValue(Pedido("CODIGO_EMPRESA")->Value());
    Q_Estoque_venda->ParamByName("CODIGO_ALMOXARIFADO")->SetAsString(FloatToStr(Codigo_Almoxarifado));
    Q_Estoque_venda->ParamByName("CODIGO_PRODUTO")->SetAsString(CodigoProduto);
    // The stock date is the shipping date, else the delivery date, else the server's current day.
    TDateTime embarque = DateOf(DataHoraServidor());
    if (!Pedido("DATA_EMBARQUE")->IsNull()) {
        embarque = Pedido("DATA_EMBARQUE")->AsDateTime();
    } else if (!Pedido("DATA_ENTREGA")->IsNull()) {
        embarque = Pedido("DATA_ENTREGA")->AsDateTime();
    }
    Q_Estoque_venda->ParamByName("DATA_EMBARQUE")->SetAsDate(embarque);
    Q_Estoque_venda->Open();
}

void TF_DigitacaoPedidoDetalheProduto::abreDisponibilidade()
{
    // Closed before its parameters are bound; all values come from the order and the item, with
    // the emission day as the date.
    Q_Disponibilidade->Close();
    auto parametro = [this](const char* nome, const Variant& valor) {
        Q_Disponibilidade->ParamByName(nome)->SetValue(valor);
    };
    parametro("p_codigo_empresa", Pedido("CODIGO_EMPRESA")->Value());
    parametro("p_sequencial_produto", Item("SEQUENCIAL_PRODUTO")->Value());
    parametro("p_sequencial_regiao_venda", Pedido("SEQUENCIAL_REGIAO_VENDA")->Value());
    parametro("p_sequencial_setor_venda", Pedido("SEQUENCIAL_SETOR_VENDA")->Value());
    parametro("p_id_campanha_fifo", Item("ID_CAMPANHA_FIFO")->Value());
    Q_Disponibilidade->ParamByName("p_data")->SetAsDate(DateOf(Pedido("DATA_EMISSAO")->AsDateTime()));
    Q_Disponibilidade->Open();
}

double TF_DigitacaoPedidoDetalheProduto::RetornaSequencialProduto(double CodigoProduto)
{
    auto produto = NovaQuery();
    produto->SQL().Add(std::string("SELECT ") + kTag + " SEQUENCIAL_PRODUTO FROM KAVRO_VEN.PRODUTO");
    produto->SQL().Add(" WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(FloatToStr(CodigoProduto));
    produto->Open();
    // The code is compared as text; 0 is returned when no product has it.
    return produto->IsEmpty() ? 0 : produto->Fields(0)->AsFloat();
}

void TF_DigitacaoPedidoDetalheProduto::btnAtualizaEstoqueClick(TObject* /*Sender*/)
{
    Q_Estoque_venda->Close();
    // When the code box is empty, or the stock box is hidden, the query is reopened below with the
    // parameters it already had.
    if (!Trim(Codigo_Produto->Text()).empty()) {
        Estoque_Vendas(Trim(Codigo_Produto->Text()));
    }
    if (!Q_Estoque_venda->Active()) {
        Q_Estoque_venda->Open();
    }
}

void TF_DigitacaoPedidoDetalheProduto::SpeedButton1Click(TObject* /*Sender*/)
{
    // Reopens with the parameters already bound.
    Q_Disponibilidade->Close();
    Q_Disponibilidade->Open();
}

void TF_DigitacaoPedidoDetalheProduto::Q_Estoque_vendaAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"DISPONIVEL_CAIXA", "DISPONIVEL_PESO"}) {
        // The stock amounts are shown with three decimals each time the query opens.
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.000");
    }
}

void TF_DigitacaoPedidoDetalheProduto::Q_DisponibilidadeAfterOpen(TDataSet* DataSet)
{
    for (const char* campo : {"DISPONIVEL", "DISPONIVEL_PESO"}) {
        DataSet->FieldByName(campo)->SetDisplayFormat(",0.000");
    }
}
