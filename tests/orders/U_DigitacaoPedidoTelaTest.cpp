// The order list as its user sees it: what shows after opening, the buttons that follow the focused
// order, the row colours, the print marks (which never reach the database by themselves), the
// items under each order and the alerts of a new order.
#include <gtest/gtest.h>

#include <functional>

#include "framework/U_FuncoesBanco.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

using pedidostest::Colunas;
using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

class OrderListScreenTest : public PedidosTest {
protected:
    TcxGridDBBandedTableView& Grade() { return *Lista().view_Pedido; }
    TcxGridColumn& Coluna(const char* campo) { return *Grade().GetColumnByFieldName(campo); }
    // The texts of one column over the rows the grid shows.
    std::vector<std::string> Textos(const char* campo)
    {
        std::vector<std::string> textos;
        for (int i = 0; i < Grade().ViewData().RowCount(); ++i) {
            textos.push_back(Grade().ViewData().Rows(i)->DisplayTexts(Coluna(campo).Index()));
        }
        return textos;
    }
    int LinhaDo(const std::string& numero)
    {
        const auto numeros = Textos("NUMERO_PEDIDO");
        for (size_t i = 0; i < numeros.size(); ++i) {
            if (numeros[i] == numero) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << "order " << numero << " is not shown";
        return 0;
    }
    void Localiza() { FormDriver(Lista()).Click("B_Localiza"); }
};

TEST_F(OrderListScreenTest, AfterShowingTheListIsEmptyUntilTheFirstSearch)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET TIPO_NOME_CLIENTE = 'R' WHERE CODIGO_EMPRESA = 2;");
    TF_DigitacaoPedido& lista = Lista();
    EXPECT_TRUE(lista.MainTable->Active());
    EXPECT_TRUE(lista.MainTable->IsEmpty());
    EXPECT_EQ(FooterText(Grade(), Coluna("NUMERO_PEDIDO")), "");
    EXPECT_FALSE(lista.B_Altera->Enabled());
    EXPECT_FALSE(lista.B_Print->Enabled());
    EXPECT_EQ(lista.ComboEmpresa->Text(), "( 01) Frigorífico Alfa");
    EXPECT_EQ(lista.origem, "CA");
    EXPECT_EQ(Coluna("NOME_CLIENTE").Caption(), "Nome Fantasia");
    // Company 1 does not produce on demand.
    EXPECT_FALSE(Coluna("DESCRICAO_SITUACAO_PRODUCAO").Visible());
    EXPECT_FALSE(lista.pnlProducaoEncomenda->Visible());
    EXPECT_FALSE(lista.pnl_aguardando_liberacao_preco->Visible());

    Pedido(1, {{"SITUACAO", "'A'"}});
    Localiza();
    EXPECT_EQ(FooterText(Grade(), Coluna("NUMERO_PEDIDO")), "1 Pedidos");
    EXPECT_TRUE(lista.B_Altera->Enabled());
    // The order count's text for many orders, as the footer item gives it.
    TcxDataSummaryItem* pedidos = Grade().DataController().Summary().FooterSummaryItems().Items(0);
    std::string texto;
    pedidos->OnGetText(pedidos, Variant(1234.0), true, texto);
    EXPECT_EQ(texto, "1.234 Pedidos");

    Application->Deliver([&lista] { lista.ComboEmpresa->PickRow(2); });
    EXPECT_EQ(lista.ComboEmpresa->Text(), "( 02) Frigorífico Beta");
    EXPECT_TRUE(Coluna("DESCRICAO_SITUACAO_PRODUCAO").Visible());
    EXPECT_TRUE(lista.pnlProducaoEncomenda->Visible());
    // The client's title follows the chosen company, which lists its clients by legal name.
    EXPECT_EQ(Coluna("NOME_CLIENTE").Caption(), "Razão Social");
}

TEST_F(OrderListScreenTest, TheFocusedOrderSetsTheButtons)
{
    Executa(
        "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPEDIDO) VALUES (12, 1, 1);\n"
        "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, EXPEDIDO) VALUES (13, 1, 0);");
    Pedido(1, {{"SITUACAO", "'C'"}});
    Pedido(2, {{"ID_CONTRATO", "5"}});
    Pedido(3, {{"SEQUENCIAL_ROMANEIO", "12"}});
    Pedido(4, {{"SEQUENCIAL_ROMANEIO", "13"}});
    Localiza();
    TF_DigitacaoPedido& lista = Lista();
    int alteracoes = 0;
    lista.B_Altera->OnClick = [&alteracoes](TObject*) { ++alteracoes; };
    struct Caso {
        const char* pedido;
        bool altera;
        bool cancela;
        bool carregamento;
    };
    // VEND1 may cancel orders.
    const Caso casos[] = {
        {"1", true, false, false},
        {"2", false, true, true},
        {"3", true, true, false},
        {"4", true, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("order ") + c.pedido);
        ASSERT_EQ(UserClickGridCell(Grade(), LinhaDo(c.pedido), Coluna("NOME_CLIENTE")), "");
        EXPECT_EQ(lista.B_Altera->Enabled(), c.altera);
        EXPECT_EQ(lista.B_Cancela->Enabled(), c.cancela);
        EXPECT_EQ(lista.B_Carregamento->Enabled(), c.carregamento);
    }
    // An order under contract still opens on a double click.
    ASSERT_EQ(UserDblClickGridCell(Grade(), LinhaDo("2"), Coluna("NOME_CLIENTE")), "");
    EXPECT_EQ(alteracoes, 1);
}

TEST_F(OrderListScreenTest, AnOrderUnderContractIsNeverOpenedForChangeWhetherSearchedScrolledOrStored)
{
    // The list shows the highest number first: a search lands on the order under contract.
    Pedido(1);
    Pedido(5, {{"ID_CONTRATO", "7"}});
    TF_DigitacaoPedido& lista = Lista();
    int alteracoes = 0;
    lista.B_Altera->OnClick = [&alteracoes](TObject*) { ++alteracoes; };
    FormDriver u(lista);
    struct Passo {
        const char* acao;
        std::function<void()> faz;
        const char* pedido;
        bool altera;
    };
    const Passo passos[] = {
        {"search", [&] { Localiza(); }, "5", false},
        {"down", [&] { u.Focus("grd_Pedido").Key(VK_DOWN); }, "1", true},
        {"up", [&] { u.Key(VK_UP); }, "5", false},
        {"search again", [&] { Localiza(); }, "5", false},
        {"click", [&] { ASSERT_EQ(UserClickGridCell(Grade(), LinhaDo("1"), Coluna("NOME_CLIENTE")), ""); }, "1", true},
        {"search after the other order", [&] { Localiza(); }, "5", false},
        {"stored",
         [&] {
             lista.MainTable->Edit();
             lista.MainTable->Post();
         },
         "5", false},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.acao);
        p.faz();
        ASSERT_EQ(lista.MainTable->FieldByName("NUMERO_PEDIDO")->AsString(), p.pedido);
        EXPECT_EQ(lista.B_Altera->Enabled(), p.altera);
        EXPECT_EQ(lista.Altera1->Enabled(), p.altera);
        const int antes = alteracoes;
        lista.Altera1->Click();
        EXPECT_EQ(alteracoes, antes + (p.altera ? 1 : 0)) << "the menu opens what the button opens";
    }
}

TEST_F(OrderListScreenTest, RowsTakeTheirSituationBoxesColourAndTheFocusedRowIsHighlighted)
{
    Pedido(1, {{"SITUACAO", "'C'"}});
    Pedido(2, {{"SITUACAO", "'A'"}, {"FECHADO", "1"}});
    Item(2, 3, 50, {{"EXPEDIDO", "1"}, {"QUANTIDADE_EXPEDIDO", "1"}});
    Item(2, 3, 50);
    Pedido(3, {{"SITUACAO", "'A'"}, {"FECHADO", "1"}});
    Item(3, 3, 50);
    Localiza();
    ASSERT_EQ(Textos("SITUACAO_PED"), (std::vector<std::string>{"Aprovado", "Em Expedição", "Cancelado"}));
    // Order 3 is focused after the search.
    TcxGridCellStyle focada = Grade().CellStyle(0, &Coluna("NOME_CLIENTE"));
    EXPECT_EQ(focada.FontColor, clWhite);
    EXPECT_EQ(focada.BrushColor, RGB(10, 36, 106));
    // The box's own text colour wins over its caption font.
    TcxGridCellStyle expedicao = Grade().CellStyle(1, &Coluna("NOME_CLIENTE"));
    EXPECT_EQ(expedicao.FontColor, RGB(0, 255, 128));
    EXPECT_EQ(expedicao.BrushColor, RGB(244, 244, 244));
    TcxGridCellStyle cancelado = Grade().CellStyle(2, &Coluna("NUMERO_PEDIDO"));
    EXPECT_EQ(cancelado.FontColor, RGB(140, 0, 140));
    EXPECT_EQ(cancelado.BrushColor, clWindow);
}

TEST_F(OrderListScreenTest, SelectingAllMarksTheShownRowsSilentlyAndWritesNothing)
{
    for (int p = 1; p <= 5; ++p) {
        Pedido(p, {{"CODIGO_CLIENTE", p <= 2 ? "10" : "11"}});
    }
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, UF, "
        "TIPO_PESSOA) VALUES (11, 10, '11.000.000/0001-11', 'Casa Onze Ltda', 'Casa Onze', 'SC', 'J');");
    Localiza();
    ASSERT_EQ(Grade().ViewData().RowCount(), 5);
    TcxDataFilterCriteria& filtro = Grade().DataController().Filter();
    filtro.AddItem(&Coluna("CODIGO_CLIENTE"), foEqual, Variant(10));
    filtro.SetActive(true);
    ASSERT_EQ(Textos("NUMERO_PEDIDO"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(FooterText(Grade(), Coluna("NUMERO_PEDIDO")), "2 Pedidos");
    Trace().Clear();

    FormDriver(Lista()).Click("b_SelecionarTodos");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
    EXPECT_EQ(Textos("SELECIONA"), (std::vector<std::string>{"1", "1"}));
    filtro.SetActive(false);
    EXPECT_EQ(Textos("SELECIONA"), (std::vector<std::string>{"0", "0", "0", "1", "1"}));
    EXPECT_FALSE(Lista().MainTable->UpdatesPending());
    EXPECT_EQ(Trace().Containing("KAVRO_VEN.PEDIDO SET").size(), 0U);

    // The user's own click on a mark, and the inversion of every shown row.
    ASSERT_EQ(UserToggleGridCheck(Grade(), 0, Coluna("SELECIONA")), "");
    FormDriver(Lista()).Click("b_InverterSelecao");
    EXPECT_EQ(Textos("SELECIONA"), (std::vector<std::string>{"0", "1", "1", "0", "0"}));
    FormDriver(Lista()).Click("b_DesmarcarTodos");
    EXPECT_EQ(Textos("SELECIONA"), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    EXPECT_FALSE(Lista().MainTable->UpdatesPending());
    EXPECT_FALSE(Lista().vSelecao);
    EXPECT_EQ(Trace().Containing("KAVRO_VEN.PEDIDO SET").size(), 0U);
}

TEST_F(OrderListScreenTest, StoringAnOrderLeavesTheMarkedOrdersAsOthersChangedThem)
{
    // A mark used to stay in the list's cache of updates, so the next save of any order wrote the
    // marked orders back as read, over what another user had changed since.
    for (int p = 1; p <= 3; ++p) {
        Pedido(p);
    }
    Localiza();
    ASSERT_EQ(UserToggleGridCheck(Grade(), LinhaDo("1"), Coluna("SELECIONA")), "");
    ASSERT_EQ(UserToggleGridCheck(Grade(), LinhaDo("2"), Coluna("SELECIONA")), "");
    Executa("UPDATE KAVRO_VEN.PEDIDO SET OBS_CONT = 'outra sessão' WHERE SEQUENCIAL_PEDIDO = 1;\nCOMMIT;");
    Trace().Clear();
    AlteraPedidoListado(3, [&](FormDriver& d) {
        Lista().MainTable->Edit();
        Lista().MainTable->FieldByName("OBS_CONT")->SetAsString("Filial 3");
        d.Click("B_Grava");
        d.Click("B_Sair");
    });
    // The header's modify statement (the observations have one of their own).
    const auto atualizacoes = Trace().Containing("KAVRO_VEN.PEDIDO SET\n   COMISSAO");
    ASSERT_EQ(atualizacoes.size(), 1U);
    EXPECT_EQ(VarToStr(atualizacoes[0].Value("OLD_SEQUENCIAL_PEDIDO")), "3");
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO, OBS_CONT FROM KAVRO_VEN.PEDIDO ORDER BY 1"),
              (Linhas{{"1", "outra sessão"}, {"2", "NULL"}, {"3", "Filial 3"}}));
    EXPECT_EQ(Textos("SELECIONA"), (std::vector<std::string>{"0", "1", "1"}));
}

TEST_F(OrderListScreenTest, EachExpandedOrderShowsItsItemsValuedWithItsOwnIndex)
{
    Executa(
        "INSERT INTO KAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (1, 'Real');\n"
        "INSERT INTO KAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO) VALUES (3, 'Triplo');\n"
        "UPDATE KAVRO_VEN.TABELA_PRECO SET CODIGO_INDICE = 1 WHERE SEQUENCIAL_TABELA_PRECO = 1;\n"
        "UPDATE KAVRO_VEN.TABELA_PRECO SET CODIGO_INDICE = 3 WHERE SEQUENCIAL_TABELA_PRECO = 2;");
    // A total in the index's currency: the price times the quantity times the index.
    oracle::Routine total = *Db().Code().Find("KAVRO_VEN.PKG_ITEM_PEDIDO.CALCULAR_VALOR_TOTAL");
    total.body = [](oracle::Call& call) {
        return Variant(call.args.at(5).AsFloat() * call.args.at(3).AsFloat() * call.args.at(11).AsFloat());
    };
    Db().Code().Register(total);
    Pedido(1, {{"SEQUENCIAL_TABELA_PRECO", "1"}});
    Pedido(2, {{"SEQUENCIAL_TABELA_PRECO", "2"}});
    Pedido(3);
    Item(1, 2, 10);
    Item(2, 2, 10);
    Item(2, 1, 5);
    Localiza();
    auto chaves = NovaQuery();
    chaves->SQL().Add("SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO");
    chaves->Open();
    std::vector<std::string> listados;
    for (; !chaves->Eof(); chaves->Next()) {
        listados.push_back(chaves->FieldByName("NUMERO")->AsString());
    }
    EXPECT_EQ(listados, (std::vector<std::string>{"1", "2", "3"}));

    // The order without items shows no expand button.
    TcxGridViewData& linhas = Grade().ViewData();
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("3"), true), "");
    EXPECT_EQ(linhas.Rows(LinhaDo("3"))->DetailRows(), nullptr);
    EXPECT_FALSE(linhas.Rows(LinhaDo("3"))->Expandable());
    EXPECT_NE(UserExpandGridRow(Grade(), LinhaDo("3"), true), "");
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("2"), true), "");
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("1"), true), "");
    const TcxGridDetailRows* um = linhas.Rows(LinhaDo("1"))->DetailRows();
    const TcxGridDetailRows* dois = linhas.Rows(LinhaDo("2"))->DetailRows();
    ASSERT_NE(um, nullptr);
    ASSERT_NE(dois, nullptr);
    EXPECT_EQ(um->Captions, (std::vector<std::string>{"Produto", "Descrição", "Quantidade", "Peso", "Und.", "Unitário",
                                                      "Total", "Qtde Original"}));
    EXPECT_EQ(um->Widths, (std::vector<int>{80, 286, 80, 80, 40, 80, 90, 80}));
    EXPECT_EQ(um->Rows, (std::vector<std::vector<std::string>>{
                            {"1001", "Picanha resfriada", "2,000", "2,000", "Peso", "10,00", "20,00", ""}}));
    ASSERT_EQ(dois->Rows.size(), 2U);
    EXPECT_EQ(dois->Rows[0][6], "60,00");
    EXPECT_EQ(dois->Rows[1][6], "15,00");
    EXPECT_EQ(dois->Footer[6], "75,00");
    EXPECT_EQ(Textos("VALOR_TOTAL_GRID")[LinhaDo("2")], "75,00");

    // The same order again: its items are not read again.
    int aberturas = 0;
    const TRestoreValue<TDataSetNotifyEvent> depois(Lista().Q_ItemPedido->AfterOpen,
                                                    [&aberturas](TDataSet*) { ++aberturas; });
    linhas.Rows(LinhaDo("1"))->SetExpanded(false);
    linhas.Rows(LinhaDo("1"))->SetExpanded(true);
    EXPECT_EQ(aberturas, 0);

    FormDriver(Lista()).Click("b_Retrair");
    EXPECT_EQ(linhas.Rows(LinhaDo("2"))->DetailRows(), nullptr);
    FormDriver(Lista()).Click("b_Expandir");
    EXPECT_NE(linhas.Rows(LinhaDo("1"))->DetailRows(), nullptr);
    EXPECT_NE(linhas.Rows(LinhaDo("2"))->DetailRows(), nullptr);
    // Expanding every order reads each order with items once.
    EXPECT_EQ(aberturas, 2);
    // The console shows the expanded orders with their items.
    const auto texto = Lista().grd_Pedido->ConsoleLines();
    EXPECT_NE(std::find_if(texto.begin(), texto.end(),
                           [](const std::string& l) { return l.find("Picanha resfriada") != std::string::npos; }),
              texto.end());

    // A new search values the items with the index the order's table has now.
    Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET CODIGO_INDICE = 1 WHERE SEQUENCIAL_TABELA_PRECO = 2;");
    Localiza();
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("2"), true), "");
    const TcxGridDetailRows* denovo = Grade().ViewData().Rows(LinhaDo("2"))->DetailRows();
    ASSERT_NE(denovo, nullptr);
    EXPECT_EQ(denovo->Footer[6], "25,00");
}

TEST_F(OrderListScreenTest, ANewOrderWarnsOfTheAgentsPendingAndFutureOrders)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET EMITIR_ALERTA_PEDIDO_PENDENTE = 1, CANCELAR_AUT_PEDIDOS = 1, "
        "EMITIR_ALERT_PEDIDO_DT_FUTURA = 1, DIAS_CANCELAMENTO_PEDIDO = 10 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_VEN.PARAMETROS_EXCECAO_AGENTE_CAN (CODIGO_REPRESENTANTE, CODIGO_EMPRESA, "
        "DIAS_CANCELAMENTO) VALUES (21, 1, 3);");
    // VEND1 is agent 21: an overdue order (0 days, never negative), one due in 3 days by the agent's
    // exception, and one of another agent; one created yesterday for delivery tomorrow.
    Pedido(1, {{"CODIGO_REPRESENTANTE", "21"}, {"DATA_EMISSAO", "TRUNC(SYSDATE) - 20"}});
    Pedido(2, {{"CODIGO_REPRESENTANTE", "21"},
               {"DATA_EMISSAO", "TRUNC(SYSDATE) - 1"},
               {"DATA_ENTREGA", "TRUNC(SYSDATE) + 1"},
               {"DATA_CRIACAO", "SYSDATE - 1"}});
    Pedido(3, {{"CODIGO_REPRESENTANTE", "20"}, {"DATA_EMISSAO", "TRUNC(SYSDATE) - 30"}});
    Localiza();
    const std::string pendentes =
        "Atenção! Existem pedidos pendentes digitados em dias anteriores, verifique para atualizar as infromações.";
    dialogs.Answer(pendentes + " Não havendo atualizações o pedido será cancelado em 0 dias!", mrOk);
    dialogs.Answer(
        "Atenção! Existem pedidos digitados em dias anteriores com data entrega futura, verifique os pedidos para "
        "evitar futuros problemas!",
        mrOk);
    Lista().MainTable->Insert();
    Lista().MainTable->Cancel();

    Executa("DELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1;\nCOMMIT;");
    dialogs.Answer(pendentes + " Não havendo atualizações o pedido será cancelado em 4 dias!", mrOk);
    dialogs.Answer(mrOk);
    Lista().MainTable->Insert();
    Lista().MainTable->Cancel();
}

// The host may open a second list beside the first: each list opens its orders on the order form
// bound to itself, the one the clerk went back to as well.
TEST_F(OrderListScreenTest, ASecondListOpensBesideTheFirstAndEachOpensItsOwnOrders)
{
    Pedido(1);
    Pedido(2);
    TF_DigitacaoPedido& primeira = Lista();
    Localiza();
    ASSERT_EQ(primeira.MainTable->RecordCount(), 2);
    Ex_F_DigitacaoPedido(nullptr, 0);
    TF_DigitacaoPedido* segunda = F_DigitacaoPedido;
    ASSERT_NE(segunda, &primeira);
    const TScopeExit liberaSegunda([segunda] { segunda->Free(); });
    EXPECT_TRUE(primeira.Visible());
    EXPECT_TRUE(segunda->Visible());

    auto altera = [this](TF_DigitacaoPedido& lista, int pedido) {
        EXPECT_TRUE(lista.MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(pedido)));
        std::string numero;
        modals.On("F_DigitacaoPedidoDetalhe", [&numero](FormDriver& d) {
            numero = d.Text("DBText13");
            d.Click("B_Sair");
        });
        FormDriver(lista).Click("B_Altera");
        return numero;
    };
    FormDriver(*segunda).Click("B_Localiza");
    EXPECT_EQ(altera(*segunda, 1), "1");
    // The clerk goes back to the first list, which the second one found on another order.
    primeira.BringToFront();
    EXPECT_EQ(F_DigitacaoPedido, &primeira);
    EXPECT_EQ(altera(primeira, 2), "2");
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{});
}

}  // namespace
