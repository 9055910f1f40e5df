// The distribution of an order over its customer's stores: the store choice "Redes Lojas" with
// its limits and the columns its confirm writes, the completion of the rows before every build of
// the grid, the grid's columns and captions, the quantities typed into its cells against the
// item's quantity, and the switch "Distribuição Rede".
#include <gtest/gtest.h>

#include <algorithm>

#include "grid/BandedTableView.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "grid/Styles.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using Tela = std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>;
using Lojas = std::function<void(TF_DigitacaoPedidoDetalhesRedeLojas&, FormDriver&)>;

// The message shown when a row's quantities add up to more than the item's quantity.
const char* const kAcima =
    "Operação não permitida! A quantidade total distribuída não pode ultrapassar a "
    "quantidade do pedido. Por favor verifique.";
// The message shown when a 51st store is ticked, or when the ticked stores find no free column.
const char* const kLimite = "ATENÇÃO! É permitido selecionar apenas 50 Lojas para a distribuição. Por favor verifique.";

// Fixture that builds a client network, a distributed order 50 with its items, and distribution
// rows. It also drives the store dialog and the grid.
class DistribuicaoRedeTest : public PedidosTest {
protected:
    // Client 10 belongs to the network of head office "M0"; stores 501 on are of it too.
    void Rede(int lojas)
    {
        // Client 10 and every inserted store share head office 'M0'. Store 501 gets fantasy name
        // "Fantasia 501", which the grid's captions cut to "Fantasia 50".
        std::string script = "UPDATE KAVRO_FIN.CLIENTE SET CGC_MATRIZ = 'M0' WHERE CODIGO_CLIENTE = 10;\n";
        for (int i = 1; i <= lojas; ++i) {
            const std::string codigo = std::to_string(500 + i);
            script +=
                "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ, RAZAO_SOCIAL, NOME_FANTAZIA)"
                " VALUES (" +
                codigo + ", 'C" + codigo + "', 'M0', 'Loja " + codigo + "', 'Fantasia " + codigo + "');\n";
        }
        Executa(script);
    }
    // Order 50, distributed, with one item per quantity (weight items, average 1 kg).
    void PedidoDistribuido(const std::vector<double>& quantidades, const pedidostest::Colunas& colunas = {})
    {
        // DISTRIBUICAO_REDE is 1 unless the caller's columns override it. Extra columns such as
        // SITUACAO are added alongside.
        pedidostest::Colunas todas{{"DISTRIBUICAO_REDE", "1"}};
        for (const auto& [k, v] : colunas) {
            todas[k] = v;
        }
        Pedido(50, todas);
        int item = 1;
        for (double q : quantidades) {
            // Items are numbered 1, 2, … in the order of the quantities, so item n is the nth
            // quantity.
            Item(50, q, 10, {{"SEQUENCIAL_ITEM_PEDIDO", std::to_string(item++)}, {"PESO_MEDIO_ESTOQUE", "1"}});
        }
    }
    // The distribution row of each item with these store columns set (column, store).
    void Escolhidas(int itens, const std::vector<std::pair<int, int>>& colunas)
    {
        // One row per item, keyed 1000 + item, with the given store codes in their
        // CODIGO_CLIENTE_n columns. For example, {{7, 551}} for one item inserts (1001, 1, 551)
        // into column 7.
        std::string script;
        for (int item = 1; item <= itens; ++item) {
            std::string nomes = "ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO";
            std::string valores = std::to_string(1000 + item) + ", " + std::to_string(item);
            for (const auto& [coluna, loja] : colunas) {
                nomes += ", CODIGO_CLIENTE_" + std::to_string(coluna);
                valores += ", " + std::to_string(loja);
            }
            script += "INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (" + nomes + ") VALUES (" + valores + ");\n";
        }
        Executa(script);
    }
    // The store choice opened from the Destinos button of the distribution tab.
    void Destinos(FormDriver& d, const Lojas& script)
    {
        // The handler must exist before btnDestinos is clicked, because the click shows the
        // dialog. The tab is shown first, since the button sits on it.
        modals.On("F_DigitacaoPedidoDetalhesRedeLojas",
                  [script](FormDriver& dl) { script(*F_DigitacaoPedidoDetalhesRedeLojas, dl); });
        d.Page("PageControl1", "tabDistribuicaoRede");
        d.Click("btnDestinos");
    }
    // The library's error form shows this text next; it is closed.
    void EsperaErro(const std::string& texto)
    {
        // The handler checks only that the text contains the expected message, then closes the
        // error form.
        modals.On("TF_Erro", [texto](FormDriver& e) {
            EXPECT_NE(e.Text("Memo1").find(texto), std::string::npos) << e.Text("Memo1");
            e.Click("SpeedButton1");
        });
    }
    static void Marca(TF_DigitacaoPedidoDetalhesRedeLojas& l, int linha)
    {
        // Toggles the selection check of one list row. The assertion fails if the grid refuses the
        // click.
        ASSERT_EQ(UserToggleGridCheck(*l.cxGridRedesLojasDBTV, linha, *l.cxGridRedesLojasDBTVSELECIONADO), "");
    }
    // The store codes of the list in its order, "*" before a ticked one.
    static std::vector<std::string> Lista(TF_DigitacaoPedidoDetalhesRedeLojas& l)
    {
        std::vector<std::string> lojas;
        for (const auto& linha : ReadGrid(*l.cxGridRedesLojasDBTV).rows) {
            // Column 0 is the selection check ("1" when ticked) and column 1 is the store code.
            lojas.push_back((linha[0] == "1" ? "*" : "") + linha[1]);
        }
        return lojas;
    }
    // Each item's stores, column by column ("-" for a free one) up to column `ate`.
    Linhas Colunas(int ate)
    {
        std::string sql = "SELECT SEQUENCIAL_ITEM_PEDIDO";
        for (int n = 1; n <= ate; ++n) {
            // NVL with TO_CHAR shows an empty store column as "-". For example, Colunas(3) may
            // give {"1", "501", "502", "-"} for item 1.
            sql += ", NVL(TO_CHAR(CODIGO_CLIENTE_" + std::to_string(n) + "), '-')";
        }
        return Consulta(sql + " FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE ORDER BY SEQUENCIAL_ITEM_PEDIDO");
    }
    void Digita(TF_DigitacaoPedidoDetalhe& f, FormDriver& d, int linha, int coluna, const std::string& texto)
    {
        // coluna counts from 1 and matches CODIGO_CLIENTE_n, so 1 selects the first quantity
        // column.
        TcxGridDBBandedColumn& c = *f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[static_cast<std::size_t>(coluna - 1)];
        ASSERT_EQ(UserClickGridCell(*f.cxGridDistribuicaoRedeDBBTV, linha, c), "");
        if (texto.empty()) {
            // Typing "0" then backspace edits the cell and leaves it empty. Without any typing the
            // cell would not be edited at all.
            d.TypeKeys("0").Key(VK_BACK);
        } else {
            d.TypeKeys(texto);
        }
    }
};

TEST_F(DistribuicaoRedeTest, FiftyStoresAtMostAreTickedAndABlockedOneNever)
{
    // 60 stores plus client 10 give the 61 rows of the list. Stores 558, 559 and 560 are rows 57,
    // 58 and 59, with client 10 last.
    Rede(60);
    Executa(
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE)"
        " VALUES (5, TRUNC(SYSDATE) - 2, 'B', 560);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE)"
        " VALUES (3, TRUNC(SYSDATE) - 1, 'B', 559);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE)"
        " VALUES (2, TRUNC(SYSDATE) - 1, 'D', 559);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE)"
        " VALUES (4, TRUNC(SYSDATE) - 9, 'B', 558);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE)"
        " VALUES (1, TRUNC(SYSDATE) - 3, 'D', 558);\n");
    PedidoDistribuido({10});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            EXPECT_EQ(l.Caption(), "Redes Lojas");
            EXPECT_EQ(l.qtdeAdicionada, 0);
            TcxGridDBTableView& v = *l.cxGridRedesLojasDBTV;
            ASSERT_EQ(v.ViewData().RowCount(), 61);
            EXPECT_EQ(ReadGrid(v).rows.back(), (std::vector<std::string>{"0", "10", "10.000.000/0001-10", "Mercado Dez",
                                                                         "Mercado Dez Ltda", "Desbloqueado"}));
            // 559's latest rows share a date: the greater key, a block, wins; 558 was unblocked since.
            EXPECT_EQ(ReadGrid(v).rows[57][5], "Desbloqueado");
            EXPECT_EQ(ReadGrid(v).rows[58][5], "Bloqueado");
            EXPECT_EQ(ReadGrid(v).rows[59][5], "Bloqueado");
            // A blocked store's code is drawn in red and an unblocked one in black.
            EXPECT_EQ(v.CellStyle(59, l.cxGridRedesLojasDBTVCODIGO_CLIENTE).FontColor, clRed);
            EXPECT_EQ(v.CellStyle(57, l.cxGridRedesLojasDBTVCODIGO_CLIENTE).FontColor, clBlack);

            // Ticking blocked store 560 brings up the prompt and leaves it unticked, so the count
            // stays 0.
            dialogs.Answer("ATENÇÃO! O Cliente está Bloqueado. Por favor verifique.", mrOk);
            Marca(l, 59);
            EXPECT_EQ(Lista(l)[59], "560");
            EXPECT_EQ(l.qtdeAdicionada, 0);
            // Rows 0 to 49 are stores 501 to 550, which reach the limit of 50.
            for (int r = 0; r < 50; ++r) {
                Marca(l, r);
            }
            EXPECT_EQ(l.qtdeAdicionada, 50);
            dialogs.Answer(kLimite, mrOk);
            // The 51st tick (551) is refused with an error dialog and stays unticked.
            Marca(l, 50);
            EXPECT_EQ(dialogs.Shown().back().request.Type, mtError);
            EXPECT_EQ(Lista(l)[50], "551");
            EXPECT_EQ(l.qtdeAdicionada, 50);
            // Unticking 501 frees a place, so 551 can be ticked and the count is back at 50.
            Marca(l, 0);
            Marca(l, 50);
            EXPECT_EQ(l.qtdeAdicionada, 50);
            EXPECT_EQ(Lista(l)[0], "501");
            EXPECT_EQ(Lista(l)[50], "*551");
            dl.Click("B_Sair");
        });
        // The dialog's global is null again once it has closed.
        EXPECT_EQ(F_DigitacaoPedidoDetalhesRedeLojas, nullptr);
    });
    // Leaving writes no store. Only the row that the grid's build created exists.
    EXPECT_EQ(Colunas(1), (Linhas{{"1", "-"}})) << "leaving writes no store; the grid's build made the row";
}

TEST_F(DistribuicaoRedeTest, TheConfirmWritesStoreColumnsAndFreesThemAgain)
{
    Rede(3);
    PedidoDistribuido({10, 20, 30});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            // The network's stores come first and the customer itself, 10, comes last.
            EXPECT_EQ(Lista(l), (std::vector<std::string>{"501", "502", "503", "10"}));
            Marca(l, 0);
            Marca(l, 1);
            dl.Click("B_Adicionar");
        });
        // Ticked stores fill the first free columns of every item's row: 501 goes to column 1 and
        // 502 to column 2.
        EXPECT_EQ(Colunas(3), (Linhas{{"1", "501", "502", "-"}, {"2", "501", "502", "-"}, {"3", "501", "502", "-"}}));
        // Quantities are written straight to the table, to see what the next confirm does with
        // them.
        Executa("UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_1 = 5, QUANTIDADE_2 = 1;");

        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            EXPECT_EQ(Lista(l), (std::vector<std::string>{"*501", "*502", "503", "10"}));
            EXPECT_EQ(l.qtdeAdicionada, 2);
            Marca(l, 0);
            Marca(l, 1);  // unticked and ticked again: no change
            Marca(l, 1);
            dl.Click("B_Adicionar");
        });
        EXPECT_EQ(Colunas(3), (Linhas{{"1", "-", "502", "-"}, {"2", "-", "502", "-"}, {"3", "-", "502", "-"}}));
        EXPECT_EQ(Consulta("SELECT DISTINCT QUANTIDADE_1, QUANTIDADE_2 FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE"),
                  (Linhas{{"5", "1"}}))
            << "a freed column keeps its quantities";

        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            // Ticked stores are listed first, so row 2 is now store 503.
            EXPECT_EQ(Lista(l), (std::vector<std::string>{"*502", "501", "503", "10"}));
            Marca(l, 2);
            dl.Click("B_Adicionar");
        });
        // 503 takes column 1, the lowest free one, and 502 keeps column 2.
        EXPECT_EQ(Colunas(3), (Linhas{{"1", "503", "502", "-"}, {"2", "503", "502", "-"}, {"3", "503", "502", "-"}}))
            << "the lowest free column";
        EXPECT_EQ(Consulta("SELECT DISTINCT NVL(TO_CHAR(QUANTIDADE_1), '-'), QUANTIDADE_2 FROM "
                           "KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE"),
                  (Linhas{{"-", "1"}}))
            << "the store ticked into the freed column starts without the removed store's quantities";

        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            EXPECT_EQ(Lista(l), (std::vector<std::string>{"*503", "*502", "501", "10"}));
            Marca(l, 0);
            Marca(l, 1);
            // Unticking both stores leaves 0. The confirm then clears every store column.
            EXPECT_EQ(l.qtdeAdicionada, 0);
            dl.Click("B_Adicionar");
        });
        EXPECT_TRUE(
            Consulta("SELECT * FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE CODIGO_CLIENTE_1 IS NOT NULL").empty());
    });
}

// A store that left the network keeps its column and the other 50 ticks find no free one: the
// confirm refuses before writing anything and the dialog stays open.
TEST_F(DistribuicaoRedeTest, NoFreeColumnRefusesTheWholeConfirm)
{
    // 51 stores. Store 551 holds column 7 and then leaves the network, so the list has 501 to 550
    // plus 10.
    Rede(51);
    PedidoDistribuido({10});
    Escolhidas(1, {{7, 551}});
    Executa("UPDATE KAVRO_FIN.CLIENTE SET CGC_MATRIZ = 'OUTRA' WHERE CODIGO_CLIENTE = 551;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        Destinos(d, [&](TF_DigitacaoPedidoDetalhesRedeLojas& l, FormDriver& dl) {
            EXPECT_EQ(l.qtdeAdicionada, 0) << "the store that left is not listed";
            for (int r = 0; r < 50; ++r) {
                Marca(l, r);
            }
            // 50 ticks against the 49 free columns: the confirm is refused with the limit message
            // and the dialog stays visible.
            dialogs.Answer(kLimite, mrOk);
            dl.Click("B_Adicionar");
            EXPECT_TRUE(l.Visible());
            // With 550 unticked, 49 stores fill columns 1–6 and 8–50. Column 7 still holds 551, so
            // column 50 gets 549.
            Marca(l, 49);
            dl.Click("B_Adicionar");
        });
    });
    const Linhas colunas = Colunas(50);
    ASSERT_EQ(colunas.size(), 1U);
    EXPECT_EQ(colunas[0][7], "551");
    EXPECT_EQ(colunas[0][1], "501");
    EXPECT_EQ(colunas[0][50], "549");
}

TEST_F(DistribuicaoRedeTest, TheBuildCompletesTheRowsExceptTheColumnsOfACancelledOrder)
{
    // The same order is built open ('A') and cancelled ('C'). Each round first deletes what the
    // round before left.
    for (const char* situacao : {"'A'", "'C'"}) {
        SCOPED_TRACE(situacao);
        Executa(
            "DELETE FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE;\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO"
            " WHERE SEQUENCIAL_PEDIDO = 50;\nDELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50;\n");
        Rede(2);
        PedidoDistribuido({10, 20}, {{"SITUACAO", situacao}});
        // Only item 1 has a row. The build must add item 2's row, taking item 1's stores only when
        // the order is open.
        Escolhidas(1, {{2, 501}, {4, 502}});
        const bool aberto = std::string(situacao) == "'A'";
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            d.Page("PageControl1", "tabDistribuicaoRede");
            EXPECT_EQ(f.Q_ItemDistribuicaoRede->RecordCount(), 2);
            if (!aberto) {
                // For the cancelled order the build still makes item 2's row, but without stores.
                return;
            }
            // The rows of the build are committed: a refused store of the header, rolled back,
            // leaves them; refused from Destinos it opens no dialog and still builds the grid.
            Executa(
                "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO,"
                " CODIGO_CLIENTE) VALUES (1, TRUNC(SYSDATE), 'B', 10);");
            // Client 10 is blocked today. The refused save is rolled back, yet the build's
            // committed rows remain.
            const std::string bloqueado = "Não é possível realizar esta operação com um Cliente Bloqueado!";
            dialogs.Answer(bloqueado, mrOk);
            d.Click("B_Grava");
            // A store in column 1 makes the caption change visible. Destinos, refused for the
            // blocked client, opens no dialog but still rebuilds the grid.
            Executa(
                "UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_1 = 502 WHERE"
                " SEQUENCIAL_ITEM_PEDIDO = 1;");
            dialogs.Answer(bloqueado, mrOk);
            d.Click("btnDestinos");
            EXPECT_EQ(std::count(modals.Opened().begin(), modals.Opened().end(), "TF_DigitacaoPedidoDetalhesRedeLojas"),
                      0);
            EXPECT_EQ(f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[0]->Caption(), "502\rFantasia 50");
            // The block and column 1 are cleared, so the expected columns below hold for the open
            // round.
            Executa(
                "DELETE FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE;\n"
                "UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_1 = NULL;");
        });
        if (aberto) {
            EXPECT_EQ(Colunas(4), (Linhas{{"1", "-", "501", "-", "502"}, {"2", "-", "501", "-", "502"}}));
        } else {
            EXPECT_EQ(Colunas(4), (Linhas{{"1", "-", "501", "-", "502"}, {"2", "-", "-", "-", "-"}}));
        }
        // The stores are deleted so the next round's Rede can insert them again.
        Executa("DELETE FROM KAVRO_FIN.CLIENTE WHERE CODIGO_CLIENTE > 500;");
    }
}

TEST_F(DistribuicaoRedeTest, TheGridShowsTheChosenStoresColumnsUnderCodeAndName)
{
    Rede(3);
    Executa("UPDATE KAVRO_FIN.CLIENTE SET NOME_FANTAZIA = 'Supermercado Central' WHERE CODIGO_CLIENTE = 503;");
    PedidoDistribuido({10});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "tabDistribuicaoRede");
        TcxGridDBBandedTableView& v = *f.cxGridDistribuicaoRedeDBBTV;
        // With no store chosen, the store band is hidden and only the six fixed captions show.
        EXPECT_FALSE(v.Bands().Items(1)->Visible()) << "no store chosen";
        EXPECT_EQ(ReadGrid(v).captions,
                  (std::vector<std::string>{"Produto", "Descrição", "Qtde", "Peso", "Und.", "Total   Distribuido"}));
        // Leaving the tab and coming back rebuilds the grid with the stores written in between.
        d.Page("PageControl1", "Tab_Produto");

        Executa(
            "UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_2 = 501, CODIGO_CLIENTE_5 = 502,"
            " CODIGO_CLIENTE_50 = 503;");
        d.Page("PageControl1", "tabDistribuicaoRede");
        EXPECT_TRUE(v.Bands().Items(1)->Visible());
        EXPECT_EQ(v.Bands().Items(1)->Width(), 240);
        EXPECT_EQ(v.Bands().Items(0)->Width(), 531);
        // Only the set columns (2, 5 and 50) get captions, in column order. Names are cut to 11
        // characters: "Supermercado Central" becomes "Supermercad".
        EXPECT_EQ(ReadGrid(v).captions,
                  (std::vector<std::string>{"Produto", "Descrição", "Qtde", "Peso", "Und.", "Total   Distribuido",
                                            "501\rFantasia 50", "502\rFantasia 50", "503\rSupermercad"}));
        // Quantity column 5, the one holding store 502, carries its own content style.
        ASSERT_NE(f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[4]->Styles().Content(), nullptr);
        EXPECT_EQ(f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[4]->Styles().Content()->Color(), 8454143);
    });
}

TEST_F(DistribuicaoRedeTest, TypedQuantitiesStayWithinTheItemsQuantityAndArePostedAtOnce)
{
    Rede(2);
    PedidoDistribuido({25});
    Escolhidas(1, {{1, 501}, {2, 502}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "tabDistribuicaoRede");
        const std::string quantidades =
            "SELECT NVL(TO_CHAR(QUANTIDADE_1), '-'), NVL(TO_CHAR(QUANTIDADE_2), '-') FROM "
            "KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE";
        // Enter posts the row and writes it at once, then moves focus to the next store's column.
        Digita(f, d, 0, 1, "10");
        d.Key("Enter");
        EXPECT_EQ(Consulta(quantidades), (Linhas{{"10", "-"}})) << "posted and written at once";
        EXPECT_EQ(f.cxGridDistribuicaoRedeDBBTV->FocusedItem(), f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[1]);
        // 10 + 15 = 25 equals the item's 25, so it is accepted, and the total cell shows "25,000".
        d.TypeKeys("15");
        d.Key("Enter");
        EXPECT_EQ(Consulta(quantidades), (Linhas{{"10", "15"}})) << "a total equal to the item's is accepted";
        EXPECT_EQ(ReadGrid(*f.cxGridDistribuicaoRedeDBBTV).rows[0][5], "25,000");

        // 10 + 15,001 = 25,001 exceeds 25, so the post is refused and the stored values stay 10
        // and 15.
        Digita(f, d, 0, 2, "15,001");
        EsperaErro(kAcima);
        d.Key("Enter");
        EXPECT_EQ(Consulta(quantidades), (Linhas{{"10", "15"}}));
        // The refused edit is cancelled in both the grid and the dataset, so the next typing
        // starts clean.
        f.cxGridDistribuicaoRedeDBBTV->CancelEdit();
        f.Q_ItemDistribuicaoRede->Cancel();

        // An emptied cell is stored as null and counts 0. A negative quantity is accepted: -5 + 15
        // gives a total of 10.
        Digita(f, d, 0, 1, "");
        d.Key("Enter");
        EXPECT_EQ(Consulta(quantidades), (Linhas{{"-", "15"}})) << "an emptied cell counts 0";
        Digita(f, d, 0, 1, "-5");
        d.Key("Enter");
        EXPECT_EQ(Consulta(quantidades), (Linhas{{"-5", "15"}}));
        EXPECT_EQ(ReadGrid(*f.cxGridDistribuicaoRedeDBBTV).rows[0][5], "10,000");
        // The given value replaces that column's own: 30 in column 1 gives 30 + 15 = 45, and "" in
        // column 2 gives -5 + 0 = -5.
        EXPECT_DOUBLE_EQ(f.calculaTotalDistribuido(Variant("30"), 1), 45);
        EXPECT_DOUBLE_EQ(f.calculaTotalDistribuido(Variant(""), 2), -5);
    });
}

TEST_F(DistribuicaoRedeTest, StoredQuantitiesAboveTheItemsAreRefusedOnEveryPost)
{
    Rede(1);
    PedidoDistribuido({25});
    Escolhidas(1, {{1, 501}});
    // Column 3 has no store but holds 30, which still counts toward the item's 25.
    Executa("UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_3 = 30;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "tabDistribuicaoRede");
        TDataSet& linhas = *f.Q_ItemDistribuicaoRede;
        linhas.Edit();
        // -4 + 30 = 26 exceeds 25, so Post raises EAbort and the row stays in edit.
        linhas.FieldByName("QUANTIDADE_1")->SetAsFloat(-4);
        dialogs.Answer(kAcima, mrOk);
        EXPECT_THROW(linhas.Post(), EAbort);
        EXPECT_EQ(linhas.State(), dsEdit);
        // -6 + 30 = 24 fits. The stored TOTAL_DISTRIBUIDO stays NULL while the field shows 24.
        linhas.FieldByName("QUANTIDADE_1")->SetAsFloat(-6);
        linhas.Post();
        EXPECT_EQ(Consulta("SELECT QUANTIDADE_1, TOTAL_DISTRIBUIDO FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE"),
                  (Linhas{{"-6", "NULL"}}))
            << "the row's total is the grid's own";
        EXPECT_EQ(linhas.FieldByName("TOTAL_DISTRIBUIDO")->AsFloat(), 24);
    });
}

// A refused row sends the grid's focus one row back, keeping what was stored for it.
TEST_F(DistribuicaoRedeTest, ARefusedRowMovesTheGridsFocusToThePreviousRow)
{
    Rede(1);
    PedidoDistribuido({25, 10});
    Escolhidas(2, {{1, 501}});
    // Item 2's row already holds 12 for item quantity 10, above its own quantity.
    Executa("UPDATE KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE SET QUANTIDADE_1 = 12 WHERE SEQUENCIAL_ITEM_PEDIDO = 2;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "tabDistribuicaoRede");
        TcxGridDBDataController& linhas = f.cxGridDistribuicaoRedeDBBTV->DataController();
        linhas.SetFocusedRowIndex(1);
        ASSERT_EQ(f.Q_ItemDistribuicaoRede->FieldByName("QUANTIDADE")->AsFloat(), 10);
        f.Q_ItemDistribuicaoRede->Edit();
        // 11 is above item 2's quantity of 10, so posting it is refused.
        f.Q_ItemDistribuicaoRede->FieldByName("QUANTIDADE_1")->SetAsFloat(11);
        // Saving the order posts the row first: refused, the save stops there.
        dialogs.Answer(kAcima, mrOk);
        d.Click("B_Grava");
        // After the refusal, focus is on row 0 and the edit is dropped. The form stays open and
        // nothing is stored: item 1 stays empty and item 2 keeps 12.
        EXPECT_EQ(linhas.FocusedRowIndex(), 0);
        EXPECT_EQ(f.Q_ItemDistribuicaoRede->State(), dsBrowse);
        EXPECT_TRUE(f.Visible());
    });
    EXPECT_EQ(Consulta("SELECT NVL(TO_CHAR(QUANTIDADE_1), '-') FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE ORDER BY "
                       "SEQUENCIAL_ITEM_PEDIDO"),
              (Linhas{{"-"}, {"12"}}));
}

// An order that can no longer be changed keeps its switch, its stores and its quantities: the
// switch, the Destinos button and the grid are off, and the quantity columns read-only.
TEST_F(DistribuicaoRedeTest, AnOrderThatCanNoLongerBeChangedOffersNeitherTheSwitchNorTheStoresNorTheGrid)
{
    Rede(1);
    const struct {
        const char* nome;
        pedidostest::Colunas colunas;
    } casos[] = {
        {"closed", {{"FECHADO", "1"}}},
        {"cancelled", {{"SITUACAO", "'C'"}}},
        {"invoiced", {{"SITUACAO", "'F'"}, {"DESCONTO_ESPECIAL", "100"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every order is deleted on each round, so PedidoDistribuido can create order 50 again.
        Executa(
            "DELETE FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE;\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO;");
        PedidoDistribuido({10}, c.colunas);
        Escolhidas(1, {{1, 501}});
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            d.Page("PageControl1", "tabDistribuicaoRede");
            // The switch, the button and the grid are disabled and the quantities cannot be
            // edited. The switch stays ticked and the tab stays visible.
            EXPECT_FALSE(f.ckbDistribuicaoRede->Enabled());
            EXPECT_FALSE(f.btnDestinos->Enabled());
            EXPECT_FALSE(f.cxGridDistribuicaoRede->Enabled());
            EXPECT_FALSE(f.cxGridDistribuicaoRedeDBBTVQUANTIDADE[0]->Options().Editing());
            EXPECT_TRUE(f.ckbDistribuicaoRede->Checked());
            EXPECT_TRUE(f.tabDistribuicaoRede->TabVisible());
        });
    }
}

TEST_F(DistribuicaoRedeTest, TheSwitchHidesTheTabAndTheItemsShowPiecesAndWeight)
{
    Rede(1);
    Pedido(50, {{"DISTRIBUICAO_REDE", "1"}});
    // Item 1 has an average weight of 10. Item 2 has 0, which is the one-piece case checked below.
    Item(50, 25, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "1"}, {"PESO_MEDIO_ESTOQUE", "10"}});
    Item(50, 25, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "2"}, {"PESO_MEDIO_ESTOQUE", "0"}});
    Executa("UPDATE KAVRO_VEN.PRODUTO SET PESO_LIQUIDO = NULL WHERE SEQUENCIAL_PRODUTO = 1;");
    // Rows exist for both items but hold no store.
    Escolhidas(2, {});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "tabDistribuicaoRede");
        const GridShown g = ReadGrid(*f.cxGridDistribuicaoRedeDBBTV);
        ASSERT_EQ(g.rows.size(), 2U);
        // 25 kg at an average of 10 shows as 2,5 pieces with weight 25,000 KG.
        EXPECT_EQ((std::vector<std::string>{g.rows[0][2], g.rows[0][3], g.rows[0][4]}),
                  (std::vector<std::string>{"2,5", "25,000", "KG"}));
        EXPECT_EQ(g.rows[1][2], "1") << "no average weight: one piece";

        d.Page("PageControl1", "Tab_Produto");
        // Unticking the switch hides the tab and sets the field to 0, while both stored rows
        // remain. Ticking it again shows the tab and reopens the query.
        d.Click("ckbDistribuicaoRede");
        EXPECT_FALSE(f.tabDistribuicaoRede->TabVisible());
        EXPECT_EQ(f.MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger(), 0);
        EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE"), (Linhas{{"2"}}));
        d.Click("ckbDistribuicaoRede");
        EXPECT_TRUE(f.tabDistribuicaoRede->TabVisible());
        EXPECT_TRUE(f.Q_ItemDistribuicaoRede->Active());
    });
}

}  // namespace
