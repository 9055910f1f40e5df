// The item form's tab "Exportação": when it and its indirect-export group show, the exported total
// that must match the item's kilograms before the item is stored or the form left (compared at
// three decimals), the export dialog's row checks and invoice lookup with its balance, and the tab
// change that stores a new unit item.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "order_items/U_DigitacaoPedidoDetalheProdutoExportacao.h"
#include "order_items/AbasItem.h"
#include "rtl/SysUtils.h"
#include "support/SearchDialogs.h"

using abasitem::AbasItemTest;
using pedidostest::Linhas;

namespace {

// Builds the exact error text the form shows when the exported total and the item's kilograms
// differ; sentido is "menor" or "maior", and the two quantities are passed as the form formats
// them, e.g. "7,0368" with a comma.
std::string Diferenca(const char* sentido, const std::string& exportado, const std::string& pedido)
{
    return std::string("Atenção! Na aba exportação, a quantidade informada que será exportada está ") + sentido +
           " que a quantidade do item do Pedido! Quantidade exportada:" + exportado +
           ", Quantidade do pedido:" + pedido + ".  Por Favor verifique!";
}

// Every test starts from the indirect-export category set up here, so the export tab and its group
// show unless a test changes the category or the setting.
class ExportacaoItemTest : public AbasItemTest {
protected:
    // The base SetUp runs first, so these statements update the category and product rows it
    // leaves in place.
    void SetUp() override
    {
        AbasItemTest::SetUp();
        // An indirect-export category; inbound invoice 900 bought 100 kg of the product's material
        // for export, invoice 901 not for export.
        Executa(
            "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', VENDA_EXPORTACAO_INDIRETA = 1;\n"
            "UPDATE KAVRO_VEN.PRODUTO SET CODIGO_MATERIAL = 500;\n"
            "INSERT INTO KAVRO_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (7, 'Frigorífico Sul');\n"
            "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, ESPECIE, SERIE) VALUES (1, 'NFE', '1');\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, ESPECIE, DATA_ENTRADA, "
            "CODIGO_FORNECEDOR, ID_NOTA_FISCAL) VALUES (900, 4321, '1', 'NFE', TRUNC(SYSDATE) - 10, 7, 1);\n"
            "INSERT INTO KAVRO_MAT.ITEM_ENTRADA (ID_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
            "QUANTIDADE, CODIGO_UNIDADE_MEDIDA, CODIGO_FISCAL_OPERACAO) VALUES (1, 900, 500, 100, 'KG', 1501.01);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_FORNECEDOR) "
            "VALUES (901, 4400, 7);\n"
            "INSERT INTO KAVRO_MAT.ITEM_ENTRADA (ID_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
            "QUANTIDADE, CODIGO_FISCAL_OPERACAO) VALUES (2, 901, 500, 100, 5102);");
    }
    // Adds one export row for the item with sequence item, always drawn from invoice 900 and
    // material 500. The id must differ between calls within one test, and std::to_string writes
    // 3.037 as "3.037000".
    void Exportado(int item, double quantidade, int id)
    {
        Executa(
            "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO (ID_ITEM_PEDIDO_EXPORTACAO, SEQUENCIAL_ITEM_PEDIDO, "
            "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(item) + ", 900, 500, " + std::to_string(quantidade) +
            ", 'RE1');");
    }
};

// Each case rebuilds order 50 with item 70, adds its export rows, types a new unit price, then
// stores or leaves. The price in the table afterwards shows whether anything was stored.
TEST_F(ExportacaoItemTest, TheExportedKilogramsMustMatchTheItemBeforeItIsStoredOrLeft)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        double quantidade;
        const char* medio;
        std::vector<double> linhas;
        const char* sentido;  // nullptr: stored
        const char* exportado;
        const char* pedido;
    };
    // Unit cases weigh quantity times average weight: 3 × 2.3456 = 7.0368, which is 7.037 at three
    // decimals. The rows 4 + 3.037 = 7.037 therefore match, while a single 7 is smaller.
    const Caso casos[] = {
        {"60 + 40 of 100 kg", "'P'", 100, "NULL", {60, 40}, nullptr, "", ""},
        {"60 + 30 of 100 kg", "'P'", 100, "NULL", {60, 30}, "menor", "90", "100"},
        {"60 + 50 of 100 kg", "'P'", 100, "NULL", {60, 50}, "maior", "110", "100"},
        {"4 + 3,037 of 3 units of 2,3456 kg", "'U'", 3, "2.3456", {4, 3.037}, nullptr, "", ""},
        {"7 of 3 units of 2,3456 kg", "'U'", 3, "2.3456", {7}, "menor", "7", "7,0368"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Export rows are deleted before items and orders so each case starts with no rows left
        // over from the one before.
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO;\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO;");
        Pedido(50);
        Item(50, c.quantidade, 10,
             {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"TIPO_UNIDADE_MEDIDA", c.tipo}, {"PESO_MEDIO_ESTOQUE", c.medio}});
        int id = 101;
        for (double q : c.linhas) {
            Exportado(70, q, id++);
        }
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_TRUE(item.gbNotaReferenciada->Visible());
            // DBEdit3 holds the unit price; the final SELECT expects this 11 only when the item
            // was stored.
            di.Type("DBEdit3", "11");
            if (c.sentido != nullptr) {
                const std::string texto = Diferenca(c.sentido, c.exportado, c.pedido);
                // The expected message is registered before the click, and again before the second
                // click below.
                Espera(texto, mtError);
                di.Click("B_Grava");
                EXPECT_TRUE(item.Visible()) << "the item is not stored";
                Espera(texto, mtError);
                di.Click("B_Sair");
                EXPECT_TRUE(item.Visible()) << "nor can the form be left";
                // Made to match, the form can be left.
                Executa("DELETE FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO;");
                // Replaces the rows with one row equal to the item: 100 kg for the kilogram cases,
                // 7.037 for the unit case. The form may then be left, yet the price stays 10
                // because the typed 11 is never stored.
                Exportado(70, c.tipo == std::string("'P'") ? 100 : 7.037, 109);
                Sai(di);
            } else {
                di.Click("B_Grava");
            }
        });
        ExpectRows("SELECT VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{c.sentido == nullptr ? "11" : "10"}});
        Lista().Free();
    }
}

// A quantity typed over one that matched its export rows, the cursor still in its box: the check
// once read the stored quantity, the item was committed with the new one and only the closing
// refused, after which "Grava" did nothing any more.
TEST_F(ExportacaoItemTest, ATypedQuantityThatNoLongerMatchesIsRefusedBeforeAnythingIsStored)
{
    // Item 70 holds 100 kg, matched by the rows 60 + 40.
    Pedido(50);
    Item(50, 100, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});
    Exportado(70, 60, 101);
    Exportado(70, 40, 102);
    // After 120 is typed the rows still total 100, so the exported quantity is "menor" and the
    // message quotes 100 against 120.
    const std::string texto = Diferenca("menor", "100", "120");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Type("DBEdit2", "120");
        // Storing, starting a new item and leaving must each be refused in turn, and each must
        // show exactly this one message.
        for (const char* botao : {"B_Grava", "B_Novo", "B_Sair"}) {
            SCOPED_TRACE(botao);
            // Clearing the shown messages makes the check below see only what this button
            // produced.
            dialogs.ClearShown();
            Espera(texto, mtError);
            di.Click(botao);
            EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{texto});
            EXPECT_TRUE(item.Visible());
            EXPECT_FALSE(item.Gravou);
            // The table still holds 100, so the typed 120 was never committed by any of the three
            // buttons.
            ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"100"}});
        }
        // The quantities agreeing again, the item is stored and the form closes.
        di.Type("DBEdit2", "100").Type("DBEdit3", "11").Click("B_Grava");
    });
    ExpectRows("SELECT QUANTIDADE, VALOR_UNITARIO FROM KAVRO_VEN.ITEM_PEDIDO", {{"100", "11"}});
}

// A new item gets its export rows once it is stored by the tab's button; "Novo" then checks the
// quantity typed since.
TEST_F(ExportacaoItemTest, NovoOnANewItemChecksTheQuantityTypedAfterItsRowsWereAdded)
{
    Pedido(50);
    // This test starts from a new item, not an existing one, so the item has no rows in the table
    // until the export tab's button stores it.
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Type("Codigo_Produto", "1001").Pick("dbRgTipoUnidadeMedida", "Quilos").Type("DBEdit2", "40");
        // The price is set on the dataset directly, without going through an edit box.
        Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        di.Page("PageControl1", "TabSheetExport");
        modals.On("F_DigitacaoPedidoDetalheProdutoExportacao", [&](FormDriver& d) {
            // Tab after the invoice number runs its lookup, which fills the invoice fields before
            // the quantity is typed.
            d.Type("DBEditRE", "2024/0002").Type("DBEditnota", "900").Key("Tab").Type("DBEditqtd", "40");
            d.Click("B_Grava");
        });
        di.Click("btnincluiNEEXP");
        // The item is already stored with its 40 kg by the time the export dialog has added its
        // row.
        ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"40"}});
        // Typing 45 on the general tab leaves the one 40 kg export row short, hence "menor" with
        // 40 against 45.
        di.Page("PageControl1", "TabSheet1").Type("DBEdit2", "45");
        const std::string texto = Diferenca("menor", "40", "45");
        Espera(texto, mtError);
        di.Click("B_Novo");
        EXPECT_EQ(Campo("QUANTIDADE"), "45") << "the form stays on the item";
        ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO", {{"40"}});
        di.Type("DBEdit2", "40").Click("B_Novo");
        // Once the quantity matches again, Novo stores the item and opens a blank insert for the
        // next one.
        EXPECT_EQ(Itens().State(), dsInsert);
        EXPECT_TRUE(Itens().FieldByName("CODIGO_PRODUTO")->IsNull()) << "the next item";
        Sai(di);
    });
    // A single item exists and it keeps 40, so neither the refused Novo nor the final exit stored
    // 45.
    ExpectRows("SELECT COUNT(*), MAX(QUANTIDADE) FROM KAVRO_VEN.ITEM_PEDIDO", {{"1", "40"}});
}

TEST_F(ExportacaoItemTest, TheTabShowsOnlyForAZeroSettingAndAnExportCategory)
{
    struct Caso {
        int utiliza;
        const char* subOperacao;
        int indireta;
        bool aba;
        bool grupo;
    };
    // Tab shown only when UTILIZA_EXPORTACAO is 0 and the sub-operation is EXP. The group shows
    // only when the category also sets VENDA_EXPORTACAO_INDIRETA to 1.
    const Caso casos[] = {{1, "EXP", 1, false, false},
                          {0, "VEN", 1, false, false},
                          {0, "EXP", 0, true, false},
                          {0, "EXP", 1, true, true}};
    Pedido(50);
    // The item is stored with MODO_EMBARQUE 'L', so a "B" on the dataset can only come from the
    // form showing the group.
    Item(50, 100, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"MODO_EMBARQUE", "'L'"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.utiliza) + c.subOperacao + std::to_string(c.indireta));
        Executa("UPDATE KAVRO.CONFIG_KAVRO SET UTILIZA_EXPORTACAO = " + std::to_string(c.utiliza) +
                ";\nUPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = '" + c.subOperacao +
                "', VENDA_EXPORTACAO_INDIRETA = " + std::to_string(c.indireta) + ";");
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            EXPECT_EQ(item.TabSheetExport->TabVisible(), c.aba);
            EXPECT_EQ(item.gbNotaReferenciada->Visible(), c.grupo);
            // With the group shown the form switches the boarding mode to "B" and locks its radio
            // group. Otherwise the stored "L" stays.
            EXPECT_EQ(Itens().FieldByName("MODO_EMBARQUE")->AsString(), c.grupo ? "B" : "L");
            if (c.grupo) {
                EXPECT_FALSE(item.AdrockDBRadioGroup2->Enabled());
            }
            // Only the group asks for the exported quantity.
            if (c.grupo) {
                // The item has no export rows yet, so 0 against 100 is refused. After a 100 kg row
                // is added the second click stores the item.
                Espera(Diferenca("menor", "0", "100"), mtError);
                di.Click("B_Grava");
                Exportado(70, 100, 101);
            }
            // Without the group no exported total is checked, so the first click stores the item.
            di.Click("B_Grava");
        });
        Lista().Free();
    }
}

// The set-up writes into the item of a closed order too, where the user may only look (the tab's
// "Manual", the unit's editing letter): leaving the item form once asked whether to store changes
// nobody made, and "Sim" would have stored them on the closed order.
TEST_F(ExportacaoItemTest, AClosedOrdersItemIsLeftWithoutAQuestionAndKeepsWhatWasStored)
{
    // FECHADO = 1 makes the order closed, so its item opens read-only.
    Pedido(50, {{"FECHADO", "1"}});
    Item(50, 100, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"MODO_EMBARQUE", "'L'"}});
    Exportado(70, 100, 101);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_TRUE(item.gbNotaReferenciada->Visible());
        EXPECT_FALSE(item.AdrockDBRadioGroup2->Enabled());
        // Storing is disabled on a closed order.
        EXPECT_FALSE(item.B_Grava->Enabled());
        di.Page("PageControl1", "TabSheetExport");
        // The dataset shows "B" while the group is visible, but the final SELECT proves the table
        // keeps "L" and "P".
        EXPECT_EQ(Campo("MODO_EMBARQUE"), "B");
        di.Click("B_Sair");
    });
    // None of the messages shown may be the save question asked when leaving edited data.
    for (const std::string& m : dialogs.Messages()) {
        EXPECT_EQ(m.find("Dados alterados"), std::string::npos) << m;
    }
    ExpectRows("SELECT MODO_EMBARQUE, TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO", {{"L", "P"}});
}

TEST_F(ExportacaoItemTest, AnExportRowNeedsItsRegistrationAQuantityAndAnInvoiceWithABalance)
{
    // Of invoice 900's 100 kg: 30 left on an issued service invoice (a cancelled one's 15 not), 20
    // referenced by an open order, a cancelled order's 50 not.
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SITUACAO) VALUES (1, 'I');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SITUACAO) VALUES (2, 'C');\n"
        "INSERT INTO KAVRO_MAT.ITEM_NOTA_SERVICO (ID_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA) VALUES (1, 1);\n"
        "INSERT INTO KAVRO_MAT.ITEM_NOTA_SERVICO (ID_ITEM_NOTA_SERVICO, SEQUENCIAL_NOTA_SAIDA) VALUES (2, 2);\n"
        "INSERT INTO KAVRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, ID_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA) VALUES (1, 1, 900, 500, 30);\n"
        "INSERT INTO KAVRO_MAT.ITEM_NOTA_EXPORTACAO (ID_ITEM_NOTA_EXPORTACAO, ID_ITEM_NOTA_SERVICO, "
        "SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA) VALUES (2, 2, 900, 500, 15);");
    Pedido(60);
    Item(60, 20, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "80"}});
    Exportado(80, 20, 101);
    Pedido(61, {{"SITUACAO", "'C'"}});
    Item(61, 50, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "81"}});
    Exportado(81, 50, 102);
    Pedido(50);
    Item(50, 50, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});

    searchtest::SeenSearch notas;
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheetExport");
        modals.On("F_DigitacaoPedidoDetalheProdutoExportacao", [&](FormDriver& d) {
            // Invalid inputs are tried in order: no registration number first, then a zero
            // quantity, then an invoice that is not for export.
            d.Type("DBEditqtd", "50");
            Espera("Atenção! É obrigatório informar o Número Registro de Exportação (R.E.)! Por favor verifique!",
                   mtError);
            d.Click("B_Grava");
            // After the missing-number error, the cursor goes back to the registration box.
            EXPECT_EQ(d.FocusedName(), "DBEditRE");
            d.Type("DBEditRE", "2024/0001").Type("DBEditqtd", "0");
            Espera("Atenção! A quantidade exportada deve ser maior que zero! Por favor verifique!", mtError);
            d.Click("B_Grava");
            // Typing invoice 901 and pressing Tab triggers this warning, because 901 was bought
            // without the export operation.
            Espera(
                "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor "
                "verifique!",
                mtWarning);
            d.Type("DBEditnota", "901").Key("Tab");
            // F3 opens the invoice search; the handler picks the first row and records the rows it
            // saw in notas.
            modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &notas));
            d.Focus("DBEditnota").Key("F3");
            EXPECT_EQ(d.Text("dbNotaEntrada"), "4321");
            // The supplier shows as code, hyphen and name.
            EXPECT_EQ(d.Text("dbFornecedor"), "7-Frigorífico Sul");
            d.Type("DBEditqtd", "50").Click("B_Grava");
        });
        di.Click("btnincluiNEEXP");
        EXPECT_EQ(item.Q_ItemPedidoExportacao->RecordCount(), 1);
        Sai(di);
    });
    // Only invoice 900 is offered, and its last column shows the 50 kg balance worked out above.
    ASSERT_EQ(notas.rows.size(), 1u);
    EXPECT_EQ(notas.rows[0].front(), "900");
    EXPECT_EQ(notas.rows[0].back(), "50");
    ExpectRows(
        "SELECT SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, QUANTIDADE_EXPORTADA, NUMERO_RE "
        "FROM KAVRO_VEN.ITEM_PEDIDO_EXPORTACAO WHERE SEQUENCIAL_ITEM_PEDIDO = 70",
        {{"900", "500", "50", "2024/0001"}});

    // The invoice already referenced by the item is not offered again.
    Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Page("PageControl1", "TabSheetExport");
        modals.On("F_DigitacaoPedidoDetalheProdutoExportacao", [&](FormDriver& d) {
            searchtest::SeenSearch vazia;
            modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vazia));
            d.Click("btnNE");
            EXPECT_TRUE(vazia.rows.empty());
            // Answering No to the save question leaves the dialog without adding a row.
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            d.Click("B_Sair");
        });
        di.Click("btnincluiNEEXP");
        Sai(di);
    });
}

TEST_F(ExportacaoItemTest, TheInvoiceSearchBindsTheTypedProductQuotesAndAll)
{
    // The item's 50 kg are exported from invoice 900; invoice 902 has a balance of the same material.
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, ESPECIE, DATA_ENTRADA, "
        "CODIGO_FORNECEDOR, ID_NOTA_FISCAL) VALUES (902, 4322, '1', 'NFE', TRUNC(SYSDATE) - 5, 7, 1);\n"
        "INSERT INTO KAVRO_MAT.ITEM_ENTRADA (ID_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
        "QUANTIDADE, CODIGO_UNIDADE_MEDIDA, CODIGO_FISCAL_OPERACAO) VALUES (90, 902, 500, 80, 'KG', 1501.01);");
    Pedido(50);
    Item(50, 50, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});
    Exportado(70, 50, 101);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheetExport");
        const std::string produto = Trim(item.Codigo_Produto->Text());
        modals.On("F_DigitacaoPedidoDetalheProdutoExportacao", [&](FormDriver& d) {
            std::vector<std::string> primeira;
            // The item's real code, the code with quoted text appended, and a name containing an
            // apostrophe are each placed in the product box before the search opens.
            for (const std::string& digitado : {produto, produto + "' OR '1'='1", std::string("O'Brien")}) {
                SCOPED_TRACE(digitado);
                item.Codigo_Produto->SetText(digitado);
                searchtest::SeenSearch vista;
                modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vista));
                d.Click("btnNE");
                // Both values reach the query only as binds: the product text exactly as typed,
                // and the item sequence as the number 70.0.
                EXPECT_EQ(vista.binds, (std::map<std::string, Variant>{{"CODIGO_PRODUTO", Variant(digitado)},
                                                                       {"SEQUENCIAL_ITEM_PEDIDO", Variant(70.0)}}));
                // Only the real code finds invoice 902; both quoted texts match no product and
                // return no rows.
                EXPECT_EQ(vista.rows.size(), digitado == produto ? 1U : 0U) << "invoice 902 of the item's product";
                if (primeira.empty()) {
                    primeira = vista.sql;
                }
                // The first run's statement serves as the reference, and each later run must send
                // the identical SQL text.
                EXPECT_EQ(vista.sql, primeira) << "the statement never takes the typed text";
            }
            // The product code is restored before leaving, so the dialog's closing sees the real
            // item.
            item.Codigo_Produto->SetText(produto);
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            d.Click("B_Sair");
        });
        di.Click("btnincluiNEEXP");
        Sai(di);
    });
}

TEST_F(ExportacaoItemTest, LeavingTheGeneralTabStoresANewUnitItemWithoutAverageWeight)
{
    // Without the indirect-export flag the export tab shows but its group does not, so no exported
    // total is checked here.
    Executa("UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET VENDA_EXPORTACAO_INDIRETA = 0;");
    Pedido(50);
    Adiciona([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        // A unit item with no average weight given: 3 units of product 1001.
        di.Type("Codigo_Produto", "1001").Pick("dbRgTipoUnidadeMedida", "Unidade").Type("DBEdit2", "3");
        Itens().FieldByName("VALOR_UNITARIO")->SetAsFloat(10);
        di.Page("PageControl1", "TabSheetExport");
        // Switching to the export tab has already stored the new item, and the dataset moves from
        // insert to edit.
        ExpectRows("SELECT QUANTIDADE, TIPO_UNIDADE_MEDIDA FROM KAVRO_VEN.ITEM_PEDIDO", {{"3", "U"}});
        EXPECT_EQ(Itens().State(), dsEdit);
        EXPECT_EQ(item.lblUnidadeExportacao->Caption(), "Unidade");
        // The export tab's labels repeat the unit and the quantity 3 that were stored.
        EXPECT_EQ(item.lblQuantidadeExportacao->Caption(), "3");
        Sai(di);
    });
}

}  // namespace
