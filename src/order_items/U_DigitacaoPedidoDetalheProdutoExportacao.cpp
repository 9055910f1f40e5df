// The item's export-row dialog.
#include "order_items/U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include <cmath>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

// The dialog's single instance. The destructor sets it back to null only while it still points at
// the instance being destroyed, so another instance stored here is left in place.
TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;

namespace {

// This SQL block comment is placed right after SELECT or DELETE in each statement this file
// builds. The database ignores it when it runs the statement.
const char* const kTag = "/*PRG# 271*/";

// The dialog is made while its owner, the item form, is being created.
template <class T>
T* Ligado(TForm* dialogo, TComponent* item, const std::string& nome, const std::string& titulo, const char* campo)
{
    // Each call adds a label named "lbl" plus the control's name, then the control itself, and
    // binds the control to one field of the item's export rows.
    CriaRotulo(dialogo, dialogo, "lbl" + nome, titulo);
    auto* c = Cria<T>(dialogo, dialogo, nome);
    c->SetDataField(campo);
    // The item must really be a TF_DigitacaoPedidoDetalheProduto, because static_cast does not
    // check the type. The editors edit that form's export rows, not a dataset of the dialog.
    c->SetDataSource(static_cast<TF_DigitacaoPedidoDetalheProduto*>(item)->DS_ItemPedidoExportacao);
    return c;
}

// The balance of an inbound invoice item IE of invoice N: what was bought, less what issued service
// invoices exported from it and what export rows of orders not cancelled reference.
std::string Saldo()
{
    // This expression uses the aliases IE and N, so the query it is pasted into must define both.
    // NVL turns an empty sum into 0, which keeps the subtraction from giving null. Example: 100
    // bought, 30 on service invoices with status 'I', and 50 on export rows of orders whose status
    // is not 'C' give a balance of 20. An order with a null status counts as not cancelled.
    return "IE.QUANTIDADE"
           " - NVL((SELECT SUM(INE.QUANTIDADE_EXPORTADA) FROM KAVRO_MAT.ITEM_NOTA_EXPORTACAO INE"
           " JOIN KAVRO_MAT.ITEM_NOTA_SERVICO INS ON INS.ID_ITEM_NOTA_SERVICO = INE.ID_ITEM_NOTA_SERVICO"
           " JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = INS.SEQUENCIAL_NOTA_SAIDA"
           " WHERE NS.SITUACAO = 'I' AND INE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
           " AND INE.CODIGO_MATERIAL = IE.CODIGO_MATERIAL), 0)"
           " - NVL((SELECT SUM(X.QUANTIDADE_EXPORTADA) FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO X"
           " JOIN KAVRO_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = X.SEQUENCIAL_ITEM_PEDIDO"
           " JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IT.SEQUENCIAL_PEDIDO"
           " WHERE NVL(P.SITUACAO, ' ') <> 'C' AND X.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
           " AND X.CODIGO_MATERIAL = IE.CODIGO_MATERIAL), 0)";
}

}  // namespace

// The owner is passed to Ligado as the item form. Only an item form can own this dialog.
TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(TComponent* owner)
    : TF_DetailGrid5(owner)
{
    SetName("F_DigitacaoPedidoDetalheProdutoExportacao");
    SetCaption("Detalhe Itens Exportação");
    SetClientWidth(480);
    SetClientHeight(230);
    DBEditRE = Ligado<TDBEdit>(this, owner, "DBEditRE", "Número R.E.", "NUMERO_RE");
    DBEditnota = Ligado<TDBEdit>(this, owner, "DBEditnota", "Chave Nota de Entrada", "SEQUENCIAL_NOTA_ENTRADA");
    btnNE = CriaBotaoPesquisa(this, this, "btnNE", "Pesquisa Nota de Entrada");
    dbNotaEntrada = Ligado<TDBText>(this, owner, "dbNotaEntrada", "Nota de Entrada", "NOTA_ENTRADA");
    dbSerie = Ligado<TDBText>(this, owner, "dbSerie", "Série", "SERIE");
    dbDataEntrada = Ligado<TDBText>(this, owner, "dbDataEntrada", "Data de Entrada", "DATA_ENTRADA");
    dbFornecedor = Ligado<TDBText>(this, owner, "dbFornecedor", "Fornecedor", "FORNECEDOR");
    DBEditqtd = Ligado<TDBEdit>(this, owner, "DBEditqtd", "Quantidade Exportada", "QUANTIDADE_EXPORTADA");
    // The dialog opens with the focus on the R.E. number.
    SetActiveControl(DBEditRE);

    // These handlers capture this, so they act on the dialog that owns the controls.
    btnNE->OnClick = [this](TObject* s) { btnNEClick(s); };
    DBEditnota->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DBEditnotaKeyDown(s, k, sh); };
    DBEditnota->OnExit = [this](TObject* s) { DBEditnotaExit(s); };
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao()
{
    if (F_DigitacaoPedidoDetalheProdutoExportacao == this) {
        F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
    }
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNEClick(TObject* Sender)
{
    // The product and the export rows are read through the global item form, not the owner. The
    // item key is read from the current record of the order's item query.
    TF_DigitacaoPedidoDetalheProduto& item = *F_DigitacaoPedidoDetalheProduto;
    const std::string produto = Trim(item.Codigo_Produto->Text());
    const double chaveItem = ItensPedido()->Q_Item_Pedido->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
    // The focus moves to the key box before the lookup, so the cursor is there after a choice or a
    // cancel.
    FocaSePuder(DBEditnota);
    std::string sql;
    // The value Open returns is written into SEQUENCIAL_NOTA_ENTRADA. So the lookup has to hand
    // back the Código column, which is the invoice key.
    sql +=
        std::string("SELECT ") + kTag + " TMP.SEQUENCIAL_NOTA_ENTRADA \"Código\", TMP.DATA_ENTRADA \"Data Entrada\",\n";
    sql += "       TMP.ESPECIE \"Espécie\", TMP.SERIE \"Série\", TMP.NOTA_ENTRADA \"Documento\",\n";
    sql += "       TMP.FORNECEDOR \"Fornecedor\", TMP.QUANTIDADE \"Quantidade Compra\",\n";
    sql += "       TMP.CODIGO_UNIDADE_MEDIDA \"Unidade Medida\", TMP.SALDO \"Saldo\"\n";
    sql += "  FROM (SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.DATA_ENTRADA, NF.ESPECIE, NF.SERIE, N.NOTA_ENTRADA,\n";
    sql += "               F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR, IE.QUANTIDADE,\n";
    // SALDO is computed in the inner query because a column alias cannot be used in the WHERE
    // clause of the same level. The outer WHERE then filters on it.
    sql += "               IE.CODIGO_UNIDADE_MEDIDA, " + Saldo() + " SALDO\n";
    sql += "          FROM KAVRO_MAT.ITEM_ENTRADA IE\n";
    sql += "          JOIN KAVRO_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA\n";
    sql += "          LEFT JOIN KAVRO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL\n";
    sql += "          LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\n";
    // If no product has this code, the subquery yields null and no invoice item matches, so the
    // list is empty.
    sql += "         WHERE IE.CODIGO_MATERIAL = (SELECT PR.CODIGO_MATERIAL FROM KAVRO_VEN.PRODUTO PR\n";
    sql += "                                      WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO)\n";
    sql += "           AND TRUNC(IE.CODIGO_FISCAL_OPERACAO) IN (1501, 2501)\n";
    // An invoice already on an export row of this item for the same material is left out, so one
    // item cannot take the same invoice twice.
    sql += "           AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO X\n";
    sql += "                            WHERE X.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO\n";
    sql += "                              AND X.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\n";
    sql += "                              AND X.CODIGO_MATERIAL = IE.CODIGO_MATERIAL)) TMP\n";
    // Example: an invoice with a balance of 20 is listed, and one with a balance of 0 or less is
    // not.
    sql += " WHERE TMP.SALDO > 0";
    const Variant escolhido = F_PesquisaGlobal5->Open(
        sql, {{"CODIGO_PRODUTO", Variant(produto)}, {"SEQUENCIAL_ITEM_PEDIDO", Variant(chaveItem)}}, 1, 1, 1, pgSingle,
        "");
    // A null result (a cancelled lookup) leaves the row unchanged.
    if (escolhido.IsNull()) {
        return;
    }
    item.Q_ItemPedidoExportacao->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(escolhido);
    // Writing the field does not fire the key box's OnExit. The exit handler is called here so the
    // invoice's details are filled at once.
    DBEditnotaExit(Sender);
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaKeyDown(TObject* /*Sender*/, Word& Key,
                                                                   TShiftState /*Shift*/)
{
    // Pressing F3 in the key box opens the same lookup as the button.
    PesquisaComF3(Key, [this] { btnNE->Click(); });
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::DBEditnotaExit(TObject* /*Sender*/)
{
    TQuery* linhas = F_DigitacaoPedidoDetalheProduto->Q_ItemPedidoExportacao;
    TField* chave = linhas->FieldByName("SEQUENCIAL_NOTA_ENTRADA");
    // With no key, nothing is looked up, and the detail fields keep what they held.
    if (chave->IsNull()) {
        return;
    }
    auto nota = NovaQuery();
    // A key is accepted only if the invoice has an item whose fiscal operation code, truncated, is
    // in the list. Several such items give several identical rows, and only the first is read.
    nota->SQL().Add(std::string("SELECT ") + kTag + " N.NOTA_ENTRADA, N.DATA_ENTRADA, N.SERIE,");
    nota->SQL().Add("       F.CODIGO_FORNECEDOR || '-' || F.RAZAO_SOCIAL FORNECEDOR");
    nota->SQL().Add("  FROM KAVRO_MAT.NOTA_ENTRADA N");
    nota->SQL().Add("  JOIN KAVRO_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA");
    nota->SQL().Add("  LEFT JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR");
    nota->SQL().Add(" WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    nota->SQL().Add("   AND TRUNC(IE.CODIGO_FISCAL_OPERACAO) IN (1501, 2501)");
    nota->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(chave->AsFloat());
    nota->Open();
    // When the key is refused, it stays in the row and the four detail fields keep their earlier
    // values. Only the focus goes back to the key box.
    if (nota->IsEmpty()) {
        MessageDlg(
            "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor verifique!",
            mtWarning, {mbOK}, 0);
        FocaSePuder(DBEditnota);
        return;
    }
    // The copy matches columns by name, so the query's column names must equal the export row's
    // field names.
    for (const char* campo : {"NOTA_ENTRADA", "DATA_ENTRADA", "SERIE", "FORNECEDOR"}) {
        linhas->FieldByName(campo)->SetValue(nota->FieldByName(campo)->Value());
    }
}
