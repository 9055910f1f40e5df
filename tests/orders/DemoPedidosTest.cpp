// The demo database as the host creates it: the order list of each company shows the demo orders
// in every situation to the user who may see them.
#include <gtest/gtest.h>

#include <functional>

#include "grid/BandedTableView.h"
#include "grid/GridInput.h"
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"
#include "rtl/SysUtils.h"
#include "framework/U_FuncoesBanco.h"
#include "shell/KavroVendas.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"

namespace {

// Fixture on the demo database: each test logs in as one of the demo users, works on the order
// list form, and has that form freed after the test.
class DemoOrdersTest : public pedidostest::DemoTest {
protected:
    // The base login runs first so that the order list opens under that user. Tests then reach the
    // list through the global F_DigitacaoPedido that this call leaves set.
    void Entra(const char* usuario)
    {
        DemoTest::Entra(usuario);
        Ex_F_DigitacaoPedido(nullptr, 0);
    }
    void TearDown() override
    {
        // The global is null when no list was opened, so Free is called only on a live form. The
        // base teardown comes after it, so the form goes before whatever the base closes.
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        DemoTest::TearDown();
    }
    // Every open order of the list searched without criteria on the order form in turn: `script`
    // runs on it (the list's row current), then the form is left without storing. Gives how many.
    int CadaPedidoAberto(const std::function<void(TQuery& lista, FormDriver&)>& script)
    {
        // The search without criteria fills MainTable with every order the user may see. The loop
        // below walks that result.
        pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
        TQuery* lista = F_DigitacaoPedido->MainTable;
        int abertos = 0;
        for (lista->First(); !lista->Eof(); lista->Next()) {
            // Only orders whose condition is "ABERTO" are opened and counted. An invoiced order
            // such as number 6, whose condition is "FATURADO", is skipped.
            if (lista->FieldByName("CONDICAO_PEDIDO")->AsString() != "ABERTO") {
                continue;
            }
            ++abertos;
            // The key is taken before the form opens. The Locate at the end uses it to put the
            // list back on this order, so Next continues from here even if the form moved the
            // cursor.
            const Variant pedido = lista->FieldByName("SEQUENCIAL_PEDIDO")->Value();
            // A fresh detail form for each order. It goes into the global, which scripts such as
            // the totals test read while the form is shown.
            F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
            // The handler must be registered before AlteraRegistro, because that call shows the
            // form and the handler runs while it is shown. Leaving it with B_Sair is what ends the
            // call.
            modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
                script(*lista, d);
                // When the script or the form itself left the record changed, the save prompt is
                // answered No, so leaving stores nothing.
                if (RegistroAlterado(lista)) {
                    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                }
                d.Click("B_Sair");
            });
            F_DigitacaoPedidoDetalhe->AlteraRegistro(F_DigitacaoPedido->MainTable);
            F_DigitacaoPedidoDetalhe->Free();
            // This fails when the order is no longer in the list after its form closed. Locate
            // also repositions the cursor for the loop.
            EXPECT_TRUE(lista->Locate("SEQUENCIAL_PEDIDO", pedido));
        }
        return abertos;
    }
};

// The seller sees every demo order in company 1, newest number first, each with its own situation.
// Company 2 has three more.
TEST_F(DemoOrdersTest, TheSellerSeesEveryDemoOrderInItsSituation)
{
    Entra("VENDEDOR");
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "NUMERO_PEDIDO"),
              (std::vector<std::string>{"900", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "SITUACAO_PED"),
              (std::vector<std::string>{"Incompleto", "Pendente", "Incompleto", "Cancelado", "Faturado", "Aprovado",
                                        "Pendente", "Incompleto", "Em Expedição", "Expedido"}));
    // Index 4 is order 6, shown as "Faturado". Its condition field differs from "ABERTO", which is
    // why the open-order walk leaves it out.
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "CONDICAO_PEDIDO")[4], "FATURADO");

    // Setting the company combo's key to 2 alone does not refill the list, so the search is run
    // again.
    F_DigitacaoPedido->ComboEmpresa->SetKeyValue(Variant(2));
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "SITUACAO_PED"),
              (std::vector<std::string>{"Aprovado", "Pendente", "Incompleto"}));
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "DESCRICAO_EQUIPE_VENDA")[0], "Equipe Varejo Paraná");
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "DESCRICAO_SITUACAO_PRODUCAO"),
              (std::vector<std::string>{"Finalizado", "Produzindo", "Planejamento"}));
}

// The consultation user, limited to its region, sees three of the ten orders that the seller sees
// in company 1.
TEST_F(DemoOrdersTest, TheConsultationUserSeesOnlyItsRegionsOrders)
{
    Entra("CONSULTA");
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    EXPECT_EQ(pedidostest::Coluna(*F_DigitacaoPedido, "NUMERO_PEDIDO"), (std::vector<std::string>{"8", "5", "2"}));
}

// A new order is filled in on the form, its client's credit is read, and it is saved. The test
// then checks that no message appeared and that the row was stored.
TEST_F(DemoOrdersTest, ANewDemoOrderPassesTheHeaderChecksAndItsClientShowsCredit)
{
    Entra("VENDEDOR");
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
    double disponivel = 0;
    // NovoRegistro shows the form with MainTable holding the new record. The handler sets the
    // header fields there, before B_Grava runs the header checks.
    modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
        TDataSet* p = F_DigitacaoPedido->MainTable;
        p->FieldByName("CODIGO_CLIENTE")->SetAsInteger(101);
        p->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsInteger(101);
        p->FieldByName("CODIGO_REPRESENTANTE")->SetAsInteger(201);
        p->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsInteger(201);
        p->FieldByName("NUMERO_TABELA")->SetAsInteger(100);
        p->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->SetAsString("28");
        for (const char* campo : {"SEQUENCIAL_CATEGORIA_PEDIDO", "SEQUENCIAL_TABELA_PRECO",
                                  "SEQUENCIAL_CONDICAO_PAGAMENTO", "ID_ESPECIE_COBRANCA"}) {
            p->FieldByName(campo)->SetAsInteger(1);
        }
        // The credit query is refreshed only after the client is set, and read before the save
        // closes the form.
        F_DigitacaoPedidoDetalhe->AtualizaSituacaoCreditoCliente();
        // Traced with the figures of the comment below: 50000 × 1.05 = 52500, less 15000 of debits
        // and 10000 of pending orders, gives 27500.
        disponivel = F_DigitacaoPedidoDetalhe->Q_Credito_Cliente->FieldByName("valor_disponivel")->AsFloat();
        d.Click("B_Grava");
    });
    F_DigitacaoPedidoDetalhe->NovoRegistro(F_DigitacaoPedido->MainTable);
    F_DigitacaoPedidoDetalhe->Free();
    // An empty message list means every header check passed without a dialog.
    EXPECT_TRUE(dialogs.Messages().empty());
    // 50000 of credit and 5 % of tolerance, less the demo's debits (30 %) and pending orders (20 %).
    EXPECT_DOUBLE_EQ(disponivel, 27500);
    // A session of its own sees only committed rows, so the row proves the save was committed. The
    // demo orders end at 12, so the new order is 13. The header set no region, yet the stored
    // region is 1.
    auto leitor = Db().ConnectAs("KAVRO");
    EXPECT_EQ(leitor
                  ->Execute("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_REGIAO_VENDA FROM KAVRO_VEN.PEDIDO WHERE "
                            "CODIGO_CLIENTE = 101 AND SEQUENCIAL_PEDIDO > 12")
                  .rows,
              (std::vector<oracle::Row>{{Variant(13LL), Variant(1LL)}}));
}

TEST_F(DemoOrdersTest, TheSellersStockOfTheRegionAndTheOverdueButchersShop)
{
    Entra("VENDEDOR");
    std::vector<std::vector<std::string>> linhas;
    // The stock form is shown by the search below. Its handler copies each row as region, product
    // and available quantity, then leaves the form.
    modals.On("TF_DigitacaoPedidoConsultaSaldo", [&](FormDriver& d) {
        TDataSet* q = static_cast<TF_DigitacaoPedidoConsultaSaldo&>(d.Form()).Q_ConsultaEstoqueR;
        for (q->First(); !q->Eof(); q->Next()) {
            linhas.push_back({q->FieldByName("REGIAO_VENDA")->AsString(),
                              q->FieldByName("DESCRICAO_PRODUTO")->AsString(),
                              q->FieldByName("DISPONIVEL")->AsString()});
        }
        d.Click("B_Sair");
    });
    // Search field 6 with the word "1" is the search that opens the stock form. A negative balance
    // such as -50 is listed as it stands.
    FormDriver(*F_DigitacaoPedido).Pick("ComboCampo", 6).Type("Word_Search", "1").Click("B_Pesquisa_Principal");
    EXPECT_EQ(linhas,
              (std::vector<std::vector<std::string>>{{" 001 - Sudeste", " 001002-Contrafilé bovino congelado", "-50"},
                                                     {" 001 - Sudeste", " 002001-Costela bovina em tiras", "360"},
                                                     {" 001 - Sudeste", " 001001-Picanha bovina resfriada", "230"}}));

    // The date in the message is 10 days before the list form's date, formatted by DateToStr. The
    // text must match exactly for the prepared answer to apply.
    const std::string vencido = DateToStr(DateOf(F_DigitacaoPedido->Data->Date()) - 10);
    dialogs.Answer("O cliente \"102 - Açougue Central ME\" possui título vencido desde " + vencido +
                       ". Confirma a inclusão deste pedido no Romaneio?",
                   mrNo);
    // Client 102 has an overdue title: the prompt answered No makes the check return false. Client
    // 101 passes it.
    EXPECT_FALSE(F_DigitacaoPedido->validaClienteInadimplenteRomaneio(102, 1));
    EXPECT_TRUE(F_DigitacaoPedido->validaClienteInadimplenteRomaneio(101, 1));
}

TEST_F(DemoOrdersTest, EveryOpenDemoOrderOpensOnTheOrderFormWithoutAMessage)
{
    Entra("VENDEDOR");
    // The client name shown in DBText2 must equal the list's NOME_CLIENTE for every open order.
    const int abertos = CadaPedidoAberto([](TQuery& lista, FormDriver& d) {
        EXPECT_EQ(d.Text("DBText2"), lista.FieldByName("NOME_CLIENTE")->AsString());
    });
    // With no open order the loop would check nothing, so at least one is required.
    EXPECT_GT(abertos, 0);
    // gtest evaluates the streamed text only on failure, that is when messages exist, so front()
    // never reads an empty list.
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
}

// Order 3 once showed 1.401,90 on the list and 982,50 on its items: its cancelled item still had
// its quantity, which the list's total counts and the item totals leave out.
TEST_F(DemoOrdersTest, EveryOpenDemoOrderShowsOnTheListTheTotalOfItsItems)
{
    Entra("VENDEDOR");
    std::vector<std::string> totais;
    CadaPedidoAberto([&](TQuery& lista, FormDriver&) {
        TQuery* itens = F_DigitacaoPedidoDetalhe->Q_Item_Pedido;
        // An order without items counts 0, instead of reading a field of an empty query.
        const double total = itens->IsEmpty() ? 0 : itens->FieldByName("VALOR_TOTAL_GERAL_PEDIDO")->AsFloat();
        // Each entry is number, list total and item total, with ",0.00" giving a thousands point
        // and a decimal comma, e.g. 4071 as "4.071,00". Only orders 900, 9, 8, 5, 4 and 3 are
        // open.
        totais.push_back(lista.FieldByName("NUMERO_PEDIDO")->AsString() + ": " +
                         FormatFloat(",0.00", lista.FieldByName("VALOR_TOTAL")->AsFloat()) + " / " +
                         FormatFloat(",0.00", total));
    });
    EXPECT_EQ(totais,
              (std::vector<std::string>{"900: 4.071,00 / 4.071,00", "9: 838,80 / 838,80", "8: 517,50 / 517,50",
                                        "5: 1.747,50 / 1.747,50", "4: 1.150,00 / 1.150,00", "3: 982,50 / 982,50"}));
}

TEST_F(DemoOrdersTest, TheDistributedDemoOrderShowsItsStoresQuantities)
{
    Entra("VENDEDOR");
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    ASSERT_TRUE(F_DigitacaoPedido->MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(900)));
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
    modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
        // Showing the distribution tab builds the grid that ReadGrid reads next.
        d.Page("PageControl1", "tabDistribuicaoRede");
        const GridShown g = ReadGrid(*F_DigitacaoPedidoDetalhe->cxGridDistribuicaoRedeDBBTV);
        // The last two captions are the stores: code, a carriage return, then the name cut to 11
        // characters.
        EXPECT_EQ(std::vector<std::string>(g.captions.end() - 2, g.captions.end()),
                  (std::vector<std::string>{"911\rSabor Centr", "914\rSupermercad"}));
        ASSERT_EQ(g.rows.size(), 2U);
        // The last three cells of the first row are the total distributed and the two stores'
        // quantities: 25 + 15 gives 40,000.
        EXPECT_EQ(std::vector<std::string>(g.rows[0].end() - 3, g.rows[0].end()),
                  (std::vector<std::string>{"40,000", "25", "15"}));
        if (RegistroAlterado(F_DigitacaoPedido->MainTable)) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    });
    F_DigitacaoPedidoDetalhe->AlteraRegistro(F_DigitacaoPedido->MainTable);
    F_DigitacaoPedidoDetalhe->Free();
}

// Closing the network order gives each store its own order with the quantities of its column and
// cancels the network order, which then opens as what it is; reopening it undoes the stores' orders.
TEST_F(DemoOrdersTest, ClosingTheNetworkOrderGivesEachStoreItsOrderAndReopeningItUndoesThem)
{
    Entra("VENDEDOR");
    // Client, product, quantity, original quantity and situation of each item of the stores' orders.
    const auto lojas = [this] {
        oracle::Result r = HostRun(
            "SELECT P.CODIGO_CLIENTE, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE, I.QUANTIDADE_ORIGINAL, P.SITUACAO,"
            " P.DISTRIBUICAO_REDE FROM KAVRO_VEN.PEDIDO P JOIN KAVRO_VEN.ITEM_PEDIDO I"
            " ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO WHERE P.SEQUENCIAL_PEDIDO_ORIGEM = 900"
            " ORDER BY P.CODIGO_CLIENTE, I.SEQUENCIAL_PRODUTO");
        std::vector<std::string> linhas;
        for (const auto& row : r.rows) {
            std::string linha;
            for (const Variant& v : row) {
                // Values are joined by single spaces. For example, "911 1 25 25 A 0" is client
                // 911, product 1, quantity 25, original quantity 25, situation A and distribution
                // flag 0.
                linha += (linha.empty() ? "" : " ") + VarToStr(v);
            }
            linhas.push_back(linha);
        }
        return linhas;
    };
    const auto situacao = [this] {
        return VarToStr(
            HostRun("SELECT SITUACAO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 900").rows.at(0).at(0));
    };
    // The order form on order 900 as the list shows it after a search.
    const auto naTela = [&](const std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>& script) {
        pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
        ASSERT_TRUE(F_DigitacaoPedido->MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(900)));
        F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
        // The script is captured by reference. This is valid because the modal runs and ends
        // inside AlteraRegistro, before naTela returns.
        modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) { script(*F_DigitacaoPedidoDetalhe, d); });
        F_DigitacaoPedidoDetalhe->AlteraRegistro(F_DigitacaoPedido->MainTable);
        F_DigitacaoPedidoDetalhe->Free();
    };

    naTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        dialogs.Answer("Atenção! A Distribuição Rede foi gerada com sucesso! Este pedido será cancelado.", mrOk);
        d.Click("B_FecharPedido");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
        // Closing may already end the form, so B_Sair is clicked only while it is still open.
        if (f.ModalResult() == mrNone) {
            d.Click("B_Sair");
        }
    });
    EXPECT_EQ(situacao(), "C");
    // Store 911 gets 25 and 10 of the two products and store 914 gets 15 and 12,5. Every store
    // order is open (A) and not itself distributed (0).
    EXPECT_EQ(lojas(), (std::vector<std::string>{"911 1 25 25 A 0", "911 2 10 10 A 0", "914 1 15 15 A 0",
                                                 "914 2 12,5 12,5 A 0"}));

    naTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        EXPECT_EQ(F_DigitacaoPedido->MainTable->FieldByName("SITUACAO_PED")->AsString(), "Cancelado");
        EXPECT_EQ(d.Text("txtSituacaoPedido"), "Cancelado");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Reabrir");
        EXPECT_TRUE(f.B_FecharPedido->Enabled()) << "a network order that made its stores' orders reopens";
        // Reopening turns the button back to "&Fechar". Answering Yes to the save prompt stores
        // it: the order returns to A and the stores' orders are gone.
        d.Click("B_FecharPedido");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrYes);
        d.Click("B_Sair");
    });
    EXPECT_EQ(situacao(), "A");
    EXPECT_TRUE(lojas().empty());
}

// A quantity refused in the distribution grid stays in its cell; Esc then gives up the cell's
// typing and a second Esc the row's changes, and the order form stays open through both.
TEST_F(DemoOrdersTest, EscInTheDistributionGridUndoesTheCellAndThenTheRowNeverTheOrder)
{
    Entra("VENDEDOR");
    pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    ASSERT_TRUE(F_DigitacaoPedido->MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(900)));
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
    // The order's distribution rows as stored, read on a session of their own.
    auto distribuicao = [this] {
        return oracle::test::RowsAsText(Db().ConnectAs("KAVRO")->Execute(
            "SELECT D.* FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE D JOIN KAVRO_VEN.ITEM_PEDIDO I ON "
            "I.SEQUENCIAL_ITEM_PEDIDO = D.SEQUENCIAL_ITEM_PEDIDO WHERE I.SEQUENCIAL_PEDIDO = 900 ORDER BY 1"));
    };
    // The snapshot before any typing is compared with the rows after the form closes.
    const auto antes = distribuicao();
    ASSERT_FALSE(antes.empty());
    modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        d.Page("PageControl1", "tabDistribuicaoRede");
        TcxGridDBBandedTableView& grade = *f.cxGridDistribuicaoRedeDBBTV;
        TcxGridDBBandedColumn* coluna = nullptr;
        // rfind(…, 0) == 0 tests for a caption that starts with "911\r". If several visible
        // columns match, the last one wins.
        for (TcxGridDBBandedColumn* c : f.cxGridDistribuicaoRedeDBBTVQUANTIDADE) {
            if (c->Visible() && c->Caption().rfind("911\r", 0) == 0) {
                coluna = c;
            }
        }
        ASSERT_NE(coluna, nullptr);
        // The text the cell shows now is what the first Esc must bring back.
        const std::string mostrado = ReadGrid(grade).rows[0][static_cast<std::size_t>(coluna->VisibleIndex())];
        // An empty result is what the test requires of a click that reached the cell.
        ASSERT_EQ(UserClickGridCell(grade, 0, *coluna), "");
        d.TypeKeys("99");
        std::string erro;
        // The error form is handled before Enter, because posting 99 brings it up. Its text is
        // kept and the form is closed.
        modals.On("TF_Erro", [&erro](FormDriver& e) {
            erro = e.Text("Memo1");
            e.Click("SpeedButton1");
        });
        d.Key("Enter");
        EXPECT_NE(erro.find("A quantidade total distribuída não pode ultrapassar a quantidade do pedido"),
                  std::string::npos)
            << erro;
        EXPECT_TRUE(grade.IsEditing());
        EXPECT_EQ(grade.EditingText(), "99") << "the refused quantity stays in its cell";

        // The first Esc drops only the cell's typing, and the form must survive it. The second Esc
        // cancels the row's edit and leaves the dataset browsing.
        d.Key("Esc");
        EXPECT_FALSE(grade.IsEditing()) << "the cell's typing is given up";
        EXPECT_EQ(ReadGrid(grade).rows[0][static_cast<std::size_t>(coluna->VisibleIndex())], mostrado);
        EXPECT_EQ(f.ModalResult(), mrNone) << "the order form stays open";
        d.Key("Esc");
        EXPECT_EQ(f.Q_ItemDistribuicaoRede->State(), dsBrowse) << "the row's changes are given up";
        EXPECT_EQ(f.ModalResult(), mrNone);
        EXPECT_TRUE(f.Visible());
        if (RegistroAlterado(F_DigitacaoPedido->MainTable)) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    });
    F_DigitacaoPedidoDetalhe->AlteraRegistro(F_DigitacaoPedido->MainTable);
    F_DigitacaoPedidoDetalhe->Free();
    // Leaving with No must leave the distribution rows exactly as they were stored.
    EXPECT_EQ(distribuicao(), antes);
}

}  // namespace
