// The cut dialog: the item's figures from the order form, the quantity and the justification, and
// the cut stored in one block with the cut columns written under replication mode.
#include "order_items/U_DigitacaoPedidoCorteProduto.h"

#include <algorithm>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "vcl/Dialogs.h"

// Cleared by the destructor only while it still points at that instance.
TF_DigitacaoPedidoCorteProduto* F_DigitacaoPedidoCorteProduto = nullptr;

namespace {

// Creates a data-aware text on the form, bound to one field of the given source. Because every
// item figure goes through the order form's item source, the texts follow that form's focused
// item.
TDBText* Campo(TForm* form, const std::string& nome, TDataSource* fonte, const char* campo)
{
    auto* texto = Cria<TDBText>(form, form, nome);
    texto->SetDataSource(fonte);
    texto->SetDataField(campo);
    return texto;
}

}  // namespace

TF_DigitacaoPedidoCorteProduto::TF_DigitacaoPedidoCorteProduto(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoCorteProduto");
    SetCaption("Cortar Produto do Pedido");
    // Pedido() already runs here. Constructing the dialog therefore needs an order form as owner,
    // or as the global one; otherwise PedidoDoCorte's Exception leaves the constructor.
    TDataSource* itens = Pedido().DSQ_Item_Pedido;
    lblProduto = CriaRotulo(this, this, "lblProduto", "Produto");
    dbtCodigoProduto = Campo(this, "dbtCodigoProduto", itens, "CODIGO_PRODUTO");
    dbtNome = Campo(this, "dbtNome", itens, "NOME");
    lblQuantidade = CriaRotulo(this, this, "lblQuantidade", "Quantidade");
    dbtQuantidade = Campo(this, "dbtQuantidade", itens, "QUANTIDADE");
    // Each quantity line shows the same DESC_UNIDADE field beside it as its unit.
    dbtUnidadeQuantidade = Campo(this, "dbtUnidadeQuantidade", itens, "DESC_UNIDADE");
    lblValorUnitario = CriaRotulo(this, this, "lblValorUnitario", "Valor Unitário");
    dbtValorUnitario = Campo(this, "dbtValorUnitario", itens, "VALOR_UNITARIO");
    lblQuantidadeOriginal = CriaRotulo(this, this, "lblQuantidadeOriginal", "Quantidade Original");
    dbtQuantidadeOriginal = Campo(this, "dbtQuantidadeOriginal", itens, "QUANTIDADE_ORIGINAL");
    dbtUnidadeOriginal = Campo(this, "dbtUnidadeOriginal", itens, "DESC_UNIDADE");
    lblQuantidadeCortada = CriaRotulo(this, this, "lblQuantidadeCortada", "Quantidade Já Cortada");
    dbtQuantidadeCortada = Campo(this, "dbtQuantidadeCortada", itens, "QUANTIDADE_CORTE");
    dbtUnidadeCortada = Campo(this, "dbtUnidadeCortada", itens, "DESC_UNIDADE");
    lblQtdeCortar = CriaRotulo(this, this, "lblQtdeCortar", "Quantidade à Cortar");
    nedtQtdeCortar = Cria<TNumEdit>(this, this, "nedtQtdeCortar");
    nedtQtdeCortar->SetAlignment(taRightJustify);
    nedtQtdeCortar->SetShowSeparator(true);
    lblJustificativa = CriaRotulo(this, this, "lblJustificativa", "Justificativa");
    mmJustificativa = Cria<TMemo>(this, this, "mmJustificativa");
    // The justification is capped at 100 characters.
    mmJustificativa->SetMaxLength(100);
    mmJustificativa->SetScrollBars(ssVertical);
    btnCortarProduto = CriaBotao<TToolButton>(this, ToolBar1, "btnCortarProduto", "&Cortar Produto", "Cortar Produto");
    btnCortarProduto->OnClick = [this](TObject* s) { btnCortarProdutoClick(s); };
    CortarProduto1 = CriaItemMenu(this, PopupMenu3, "CortarProduto1", "Cortar Produto");
    // The menu item and the toolbar button call the same handler.
    CortarProduto1->OnClick = [this](TObject* s) { btnCortarProdutoClick(s); };
    CortarProduto1->SetLinkedControl(btnCortarProduto);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyUp = [this](TObject* s, Word& k, TShiftState sh) { FormKeyUp(s, k, sh); };
    // Key preview lets FormKeyUp see Enter and Tab from any control, the memo included.
    SetKeyPreview(true);
}

TF_DigitacaoPedidoCorteProduto::~TF_DigitacaoPedidoCorteProduto()
{
    // Compares before clearing, so destroying an older instance never unsets a newer global.
    if (F_DigitacaoPedidoCorteProduto == this) {
        F_DigitacaoPedidoCorteProduto = nullptr;
    }
}

TDigitacaoPedidoItens& PedidoDoCorte(TComponent* dono, const std::string& tela)
{
    // An owner that is not an order form casts to null and falls through to the global form.
    auto* pedido = dynamic_cast<TDigitacaoPedidoItens*>(dono);
    if (pedido == nullptr) {
        pedido = ItensPedido();
    }
    if (pedido == nullptr) {
        throw Exception(tela + ": there is no order form");
    }
    return *pedido;
}

void BlocoEmModoReplicacao(TStringList& sql, const std::string& margem, std::initializer_list<const char*> comandos)
{
    // Each command line is indented two spaces past margem. Nothing is appended to the commands,
    // so each string must carry its own semicolon where a statement ends, as the cut's UPDATE
    // lines do.
    sql.Add(margem + "BEGIN");
    sql.Add(margem + "  KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE;");
    for (const char* c : comandos) {
        sql.Add(margem + "  " + c);
    }
    sql.Add(margem + "  KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE;");
    sql.Add(margem + "EXCEPTION");
    sql.Add(margem + "  WHEN OTHERS THEN");
    sql.Add(margem + "    KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE;");
    sql.Add(margem + "    RAISE;");
    sql.Add(margem + "END;");
}

TDigitacaoPedidoItens& TF_DigitacaoPedidoCorteProduto::Pedido() const
{
    // The order form is resolved on every call; nothing is cached.
    return PedidoDoCorte(Owner(), "Cortar Produto do Pedido");
}

void TF_DigitacaoPedidoCorteProduto::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // The item dataset shows the unit type as "UN" or "KG".
    const std::string tipo = Pedido().Q_Item_Pedido->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString();
    // Any value other than "UN" or "U" counts as weight. So "KG" or "P" gives three decimals, and
    // a unit item takes whole numbers.
    const bool peso = tipo != "UN" && tipo != "U";
    nedtQtdeCortar->SetDecimals(peso ? 3 : 0);
    // Cleared on every show, so an earlier cut's quantity is never offered again.
    nedtQtdeCortar->SetText("");
}

void TF_DigitacaoPedidoCorteProduto::FormKeyUp(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // Enter or Tab submits only when both inputs are already filled, so the key never triggers the
    // handler's warnings.
    if ((Key == VK_RETURN || Key == VK_TAB) && nedtQtdeCortar->Value() > 0 && !mmJustificativa->Text().empty()) {
        btnCortarProdutoClick(btnCortarProduto);
    }
}

void TF_DigitacaoPedidoCorteProduto::btnCortarProdutoClick(TObject* /*Sender*/)
{
    // The keyboard and the menu item call this handler directly, so the button's disabled state is
    // checked here.
    if (!btnCortarProduto->Enabled()) {
        return;
    }
    const double corte = static_cast<double>(nedtQtdeCortar->Value());
    if (corte <= 0) {
        MessageDlg("A quantidade à cortar deve ser maior que zero!", mtInformation, {mbOK}, 0);
        return;
    }
    if (mmJustificativa->Text().empty()) {
        MessageDlg("A Justificativa deve ser preenchida!", mtInformation, {mbOK}, 0);
        mmJustificativa->SetFocus();
        return;
    }
    TDataSet* item = Pedido().Q_Item_Pedido;
    // The limit is the original quantity minus what was already cut. With original 10 and 4 cut, a
    // cut of 6 passes and 6.5 is refused.
    const double cortado = item->FieldByName("QUANTIDADE_CORTE")->AsFloat();
    // A little slack so that a cut of exactly what is left is not refused by a rounding.
    if (corte > item->FieldByName("QUANTIDADE_ORIGINAL")->AsFloat() - cortado + 1e-9) {
        MessageDlg(
            "Operação não permitida! A Quantidade de Corte não pode ser maior que a Quantidade Original do item do "
            "pedido!",
            mtWarning, {mbOK}, 0);
        return;
    }
    // The quantity update runs outside replication mode and the cut columns inside it. The final
    // COMMIT covers both.
    auto bloco = NovaQuery();
    TStringList& sql = bloco->SQL();
    sql.Add("BEGIN /*PRG #8960*/");
    sql.Add("  UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE");
    sql.Add("   WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;");
    BlocoEmModoReplicacao(
        sql, "  ",
        {"UPDATE KAVRO_VEN.ITEM_PEDIDO", "   SET QUANTIDADE_RESGATADA = 0, DATA_CORTE = SYSDATE, USUARIO_CORTE = USER,",
         "       QUANTIDADE_CORTE = :QUANTIDADE_CORTE, JUSTIFICATIVA_CORTE = :JUSTIFICATIVA,",
         "       EXPEDIDO = CASE WHEN :QUANTIDADE = 0 THEN 1 ELSE 0 END",
         " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO;"});
    sql.Add("  COMMIT;");
    sql.Add("END;");
    // The remaining quantity is the current quantity minus the cut, floored at 0. For example,
    // quantity 8 and cut 3 give 5; at 0 the item's EXPEDIDO becomes 1.
    bloco->ParamByName("QUANTIDADE")->SetAsFloat(std::max(0.0, item->FieldByName("QUANTIDADE")->AsFloat() - corte));
    // The cut column is cumulative: 2 already cut plus a cut of 3 stores 5.
    bloco->ParamByName("QUANTIDADE_CORTE")->SetAsFloat(cortado + corte);
    bloco->ParamByName("JUSTIFICATIVA")->SetAsString(mmJustificativa->Text());
    bloco->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(item->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    bloco->ExecSQL();
    // The order form's item dataset is not reopened here.
    Close();
}
