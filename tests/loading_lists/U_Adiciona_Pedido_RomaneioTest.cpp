// The loading-list assembly and the loading-list picker, opened from the order list of the order
// world as its "Gerar Romaneio" opens them: the marked orders under KAVRO.CLAUSULA_IN key 2, the
// screen created through the application object with the list's filter, shown modally, freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>
#include <vector>

#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_DigitacaoPedidoSelecionaRomaneio.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "RomaneioFixture.h"
#include "support/SearchDialogs.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/Forms.h"

namespace {

using namespace romaneiotest;
using pedidostest::Colunas;
using pedidostest::Linhas;

// Four orders are set up: two ordinary ones (1001, 1002) and two of Marchant agent 30 (1003,
// 1005). The grid lists them in order number, so rows 3 and 4 are the two Marchant orders and row
// 1 is 1003 once 1001 and 1002 are loaded.
TEST_F(RomaneioTest, MarchantOrdersGoAloneOnANewList)
{
    Fechado(1001);
    Fechado(1002);
    Marchant(1003);
    Marchant(1005);

    // Two Marchant orders alone: refused before any list exists.
    dialogs.Answer(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ", mrOk);
    // With only the two Marchant orders selected, the refusal comes before any list exists. The
    // group caption stays the bare "Romaneio", and the ROMANEIO table is checked empty afterwards.
    GeraRomaneio({}, [](FormDriver& user) {
        EXPECT_EQ(Pendentes(Tela(user)), (std::vector<std::string>{"1001", "1002", "1003", "1005"}));
        Seleciona(user, {3, 4});
        user.Click("b_Adiciona");
        EXPECT_EQ(Tela(user).gbRomaneio->Caption(), "Romaneio");
        user.Close();
    });
    EXPECT_TRUE(Consulta("SELECT SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.ROMANEIO").empty());

    // One Marchant order among two ordinary ones: announced and left out.
    dialogs.Answer(
        " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: 1003, não "
        "serão incluidos no romaneio!",
        mrOk);
    dialogs.Answer(kEnviar, mrYes);
    // Rows 1 to 3 mix 1003 with 1001 and 1002. The announcement names 1003 only. List 1 takes 1001
    // and 1002 in loading order 1, 2 under the session user VEND1, and both Marchant orders stay
    // pending.
    GeraRomaneio({}, [](FormDriver& user) {
        Seleciona(user, {1, 2, 3});
        user.Click("b_Adiciona");
        EXPECT_EQ(Pendentes(Tela(user)), (std::vector<std::string>{"1003", "1005"}));
        user.Close();
    });
    EXPECT_EQ(Pedidos(), (Linhas{{"1001", "1", "1", "VEND1"}, {"1002", "1", "2", "VEND1"}}));

    // A Marchant order alone makes a list of its own.
    dialogs.Answer(kEnviar, mrYes);
    // Row 1 is now 1003. Alone, it opens a second list and gets loading order 1 there.
    GeraRomaneio({}, [](FormDriver& user) {
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        EXPECT_EQ(Tela(user).Label4->Caption(), "1");
        user.Close();
    });
    EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO = 1003"), (Linhas{{"1003", "2", "1", "VEND1"}}));
}

// Adding to the list on screen: a Marchant order among others is announced and left out, alone it
// is refused, and a list holding a Marchant order takes nothing more. "<<" takes every order off
// and deletes the emptied list of its creator.
TEST_F(RomaneioTest, AnOpenListTakesNoMarchantOrderAndEveryOrderComesOffTogether)
{
    Fechado(1001);
    Fechado(1002);
    Marchant(1003);
    const std::string deixado =
        " É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant! Os pedidos: 1003, não "
        "serão incluidos no romaneio!";
    // The first add (row 1, 1001) needs no message, so the answer to `deixado` is queued only
    // after it. The next selection, rows 1 and 2, is then 1002 and 1003.
    GeraRomaneio({}, [&](FormDriver& user) {
        auto& tela = Tela(user);
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        dialogs.Answer(deixado, mrOk);
        Seleciona(user, {1, 2});
        user.Click("b_Adiciona");
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1003"}));
        EXPECT_EQ(tela.Label4->Caption(), "2");
        // 1003 is offered alone to the open list that holds 1001 and 1002. The test answers the
        // same announcement, and the list keeps its two orders.
        dialogs.Answer(deixado, mrOk);
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        EXPECT_EQ(Pedidos(), (Linhas{{"1001", "1", "1", "VEND1"}, {"1002", "1", "2", "VEND1"}}));

        // Removing all orders closes the list query, resets the caption and enables leaving again.
        // After closing, 1001 and 1002 have a NULL list and loading order 0, and their list row is
        // gone.
        user.Click("b_Remove_Todos");
        EXPECT_FALSE(tela.Q_Pedido_Romaneio->Active());
        EXPECT_EQ(tela.gbRomaneio->Caption(), "Romaneio");
        EXPECT_TRUE(tela.B_Sair->Enabled());
        user.Close();
    });
    EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO IN (1001, 1002)"),
              (Linhas{{"1001", "NULL", "0", "VEND1"}, {"1002", "NULL", "0", "VEND1"}}));
    EXPECT_TRUE(Consulta("SELECT SEQUENCIAL_ROMANEIO FROM KAVRO_VEN.ROMANEIO").empty());

    // The Marchant order alone makes its list, which then takes no other order.
    dialogs.Answer("O Romaneio já possui um representante Marchant. Crie um novo Romaneio!! ", mrOk);
    dialogs.Answer(kEnviar, mrNo);
    // Pending is again 1001, 1002, 1003, so row 3 is the Marchant order. It opens its own list.
    // The later add of row 1 (1001) is refused, and the count stays 1. The list is not sent
    // because the close question is answered No.
    GeraRomaneio({}, [](FormDriver& user) {
        Seleciona(user, {3});
        user.Click("b_Adiciona");
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        EXPECT_EQ(Tela(user).Label4->Caption(), "1");
        user.Close();
    });
    // Every queued answer must have been consumed, which proves both messages and the close
    // question were actually shown.
    EXPECT_EQ(dialogs.Pending(), 0);
}

// A user who sees only his own orders gets the switch ticked and locked; an unsent list opened
// through "Romaneio" takes the next order and is numbered again from 1.
TEST_F(RomaneioTest, OwnOrdersOnlyAndAnUnsentListOpenedTakesTheNextOrder)
{
    // List 55 belongs to VEND1, is unsent, and holds 1001 and 1002 with loading orders 1 and 2,
    // added by VEND2. Of the free orders, only 1004 was typed by VEND1.
    Lista55({1001, 1002});
    Fechado(1003);
    Fechado(1004, 10, {{"USUARIO_DIGITACAO", "'VEND1'"}});
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZA_PEDIDOS_USUARIO = 1 WHERE USERNAME = 'VEND1';");
    // The list's permission query is closed after the flag is updated. That way the next open
    // reads the new VISUALIZA_PEDIDOS_USUARIO value instead of rows fetched earlier.
    Lista().Q_VerificaPermissao->Close();
    dialogs.Answer(kEnviar, mrYes);
    AbreLista55([&](FormDriver& user) {
        auto& tela = Tela(user);
        EXPECT_TRUE(tela.chkMeusPedidos->Checked());
        EXPECT_FALSE(tela.chkMeusPedidos->Enabled());
        // The own-orders filter hides 1003, typed by another user. With list 55 open, leaving is
        // disabled until the list is sent.
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1004"}));
        EXPECT_EQ(tela.gbRomaneio->Caption(), " Romaneio Número - 55");
        EXPECT_FALSE(tela.B_Sair->Enabled());
        EXPECT_TRUE(tela.b_enviar->Enabled());
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        EXPECT_EQ(tela.Label4->Caption(), "3");
        user.Close();
    });
    // The earlier orders keep their adder, VEND2. The added order gets loading order 3 and the
    // current user. Answering Yes on close marks list 55 as sent (EXPEDIDO 1) without an
    // observation.
    EXPECT_EQ(Pedidos(),
              (Linhas{{"1001", "55", "1", "VEND2"}, {"1002", "55", "2", "VEND2"}, {"1004", "55", "3", "VEND1"}}));
    EXPECT_EQ(Lista55Enviada(), (Linhas{{"1", "NULL"}}));
}

TEST_F(RomaneioTest, TheFirstAddCreatesTheListOnTheFocusedOrderAndNumbersItInTheGridsOrder)
{
    // 1001 carries freight modality 2 and an emission date three days back. The grid shows that
    // date as 09/06/2024 and the others' as 12/06/2024. 1006 has no order category. Every category
    // gets cost object 77.
    Fechado(1001, 10, {{"CODIGO_MODALIDADE_FRETE", "2"}, {"DATA_EMISSAO", "TRUNC(SYSDATE) - 3"}});
    Fechado(1002, 1500);
    Fechado(1004, 2.5, {{"SEQUENCIAL_REGIAO_VENDA", "1"}});
    Fechado(1006, 7, {{"SEQUENCIAL_CATEGORIA_PEDIDO", "NULL"}});
    Executa("UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET CODIGO_OBJETO_CUSTO = 77;");

    // Closing hands the list over.
    dialogs.Answer(kEnviar, mrYes);
    GeraRomaneio({}, [](FormDriver& user) {
        auto& tela = Tela(user);
        // Clicking rows 2, 3 and then 1 leaves 1001 focused, so 1001 is the anchor. The list takes
        // 1001's freight modality 2 and its emission date as the departure date, while the grid
        // keeps order-number order 1001, 1002, 1004.
        Seleciona(user, {2, 3, 1});  // the focus stays on 1001
        user.Click("b_Adiciona");
        EXPECT_EQ(tela.gbRomaneio->Caption(), " Romaneio Número - 1");
        EXPECT_FALSE(tela.B_Sair->Enabled());
        EXPECT_TRUE(tela.b_enviar->Enabled());
        EXPECT_EQ(tela.Label4->Caption(), "3");
        // The weight is the sum of the items: 10 + 1500 + 2.5 = 1512.5 kg. Adding 1006's 7 kg
        // later gives 1519.5 kg and a count of 4.
        EXPECT_EQ(tela.Label5->Caption(), "1.512,500 KG");
        EXPECT_TRUE(
            GridShows(*tela.DBGrid2, {{"1", "1001", "09/06/2024", "200,00", "10", "Mercado Dez", "Rua Um - 10 ,Lages",
                                       "2", "14/06/2024", "Lages", "SC", "Centro", "10,000"},
                                      {"2", "1002", "12/06/2024", "30.000,00", "10", "Mercado Dez",
                                       "Rua Um - 10 ,Lages", "", "14/06/2024", "Lages", "SC", "Centro", "1.500,000"},
                                      {"3", "1004", "12/06/2024", "50,00", "10", "Mercado Dez", "Rua Um - 10 ,Lages",
                                       "", "14/06/2024", "Lages", "SC", "Centro", "2,500"}}));
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1006"}));

        // Later adds go to the same list, renumbered 1..n.
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        EXPECT_EQ(tela.Label4->Caption(), "4");
        EXPECT_EQ(tela.Label5->Caption(), "1.519,500 KG");
        user.Close();
    });
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, TO_CHAR(DATA_SAIDA, 'DD/MM/YYYY'), "
                       "SEQUENCIAL_REGIAO_VENDA, USUARIO_VISTO, CODIGO_OBJETO_CUSTO, CODIGO_MODALIDADE_FRETE, "
                       "EXPEDIDO FROM KAVRO_VEN.ROMANEIO"),
              (Linhas{{"1", "1", "09/06/2024", "1", "VEND1", "77", "2", "1"}}));
    EXPECT_EQ(Pedidos(), (Linhas{{"1001", "1", "1", "VEND1"},
                                 {"1002", "1", "2", "VEND1"},
                                 {"1004", "1", "3", "VEND1"},
                                 {"1006", "1", "4", "VEND1"}}));
    // All four orders share one inclusion timestamp. This matches the same date the emission dates
    // put the session's clock on.
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE DATA_INCLUSAO_ROMANEIO = "
                       "TO_DATE('12/06/2024 10:00', 'DD/MM/YYYY HH24:MI')"),
              (Linhas{{"4"}}));

    // An anchor without a freight modality takes the company's.
    Fechado(1007);
    // 1007 is the anchor of a second list. It has no freight modality of its own, so the list
    // takes 4, the company's FRETE_PADRAO from the world script. The cost object 77 still comes
    // from the category.
    dialogs.Answer(kEnviar, mrYes);
    GeraRomaneio({}, [](FormDriver& user) {
        Seleciona(user, {1});
        user.Click("b_Adiciona");
        user.Close();
    });
    EXPECT_EQ(Consulta("SELECT CODIGO_MODALIDADE_FRETE, CODIGO_OBJETO_CUSTO FROM KAVRO_VEN.ROMANEIO "
                       "WHERE SEQUENCIAL_ROMANEIO = 2"),
              (Linhas{{"4", "77"}}));
}

TEST_F(RomaneioTest, HandedOverOrdersWhateverTheirDateOtherwiseThePeriodsAndTheDeliveryFilter)
{
    Fechado(1001);
    Fechado(1002, 10, {{"DATA_ENTREGA", "TRUNC(SYSDATE) + 5"}});
    Fechado(1003, 10, {{"DATA_EMISSAO", "DATE '2024-05-02'"}});
    Fechado(1004, 10, {{"FECHADO", "0"}});
    Fechado(1005, 10, {{"SITUACAO", "'E'"}});
    Fechado(1008, 10, {{"SITUACAO_SINTEGRA", "'B'"}});
    Pedido(1009, {{"FECHADO", "1"}});  // without items

    // The handed-over keys bypass the period: 1003, emitted in May, is shown. 1004 is still not
    // closed, so being handed over doesn't bring it in. The result comes back in order-number
    // order.
    GeraRomaneio({1003, 1002, 1004}, [](FormDriver& user) {
        EXPECT_EQ(Pendentes(Tela(user)), (std::vector<std::string>{"1002", "1003"}));
        user.Close();
    });
    GeraRomaneio({}, [](FormDriver& user) {
        auto& tela = Tela(user);
        // Without marks, only the June, closed, itemised, unblocked orders remain. 1003 is outside
        // the period, 1004 is open, 1005 and 1008 carry the tested situations, and 1009 has no
        // items.
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1001", "1002"}));
        EXPECT_FALSE(tela.B_Filtrar->Enabled());
        user.Click("CHK_FiltroData");
        // Delivery dates are two days ahead (14/06) except 1002's five (17/06). A range of 17/06
        // to 17/06 therefore keeps only 1002. Unticking the filter restores both orders and
        // disables the button.
        user.PickDate("EDT_DataInicial", EncodeDate(2024, 6, 17));
        user.PickDate("EDT_DataFinal", EncodeDate(2024, 6, 17));
        user.Click("B_Filtrar");
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1002"}));
        user.Click("CHK_FiltroData");
        EXPECT_FALSE(tela.B_Filtrar->Enabled());
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1001", "1002"})) << "the filter is taken off";
        user.Close();
    });
}

TEST_F(RomaneioTest, TheNameSwitchChangesTheSixthColumnAndATitleClickSortsByIt)
{
    Fechado(1001);
    Fechado(1002, 10, {{"CODIGO_CLIENTE", "30"}});
    GeraRomaneio({}, [](FormDriver& user) {
        auto& tela = Tela(user);
        // Switching to company names rebinds column index 5 in both grids. The later switch back
        // is checked on the list grid only.
        user.Pick("rdgNomeSocialRazaoSocial", "Razão Social");
        for (TDBGrid* grade : {tela.DBGrid1, tela.DBGrid2}) {
            EXPECT_EQ(grade->Columns()[5]->FieldName(), "RAZAO_SOCIAL_CLIENTE");
            EXPECT_EQ(grade->Columns()[5]->Title().Caption(), "Razão Social");
        }
        DataControls(user).ClickTitle("DBGrid1", 5);
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1002", "1001"}));
        // Clicking the first title sorts by NUMERO_PEDIDO. The SQL's last line is that single
        // ORDER BY, and the third-from-last line has none, so a new sort replaces the previous one
        // rather than stacking.
        DataControls(user).ClickTitle("DBGrid1", 0);
        EXPECT_EQ(Pendentes(tela), (std::vector<std::string>{"1001", "1002"}));
        const TStringList& sql = tela.Q_Pedidos->SQL();
        EXPECT_EQ(sql[sql.Count() - 1], "ORDER BY \"NUMERO_PEDIDO\"");
        EXPECT_EQ(sql[sql.Count() - 3].find("ORDER BY"), std::string::npos) << "one sort at a time";

        user.Pick("rdgNomeSocialRazaoSocial", "Nome Fantasia");
        EXPECT_EQ(tela.DBGrid2->Columns()[5]->FieldName(), "FANTASIA");
        EXPECT_EQ(tela.DBGrid2->Columns()[5]->Title().Caption(), "Nome Fantasia");
        user.Close();
    });
}

TEST_F(RomaneioTest, AnOrderInProductionIsAnnouncedAndStaysPendingWhereTheCompanyProducesOnDemand)
{
    // On-demand production is turned on for company 1. Of the three production situations, only
    // 1001's is announced and kept off the list. 1002 and 1003 load in order 1, 2.
    Executa("INSERT INTO KAVRO_PCP.PARAMETROS (CODIGO_EMPRESA, UTILIZA_PRODUCAO_ENCOMENDA) VALUES (1, 1);");
    Fechado(1001, 10, {{"SITUACAO_PRODUCAO", "'PL'"}});
    Fechado(1002, 10, {{"SITUACAO_PRODUCAO", "'ES'"}});
    Fechado(1003, 10, {{"SITUACAO_PRODUCAO", "'FI'"}});
    dialogs.Answer(
        "Atenção! Pedido 1001 está em produção! É necessário fazer a Liberação para Expedição antes de "
        "incluir no Romaneio.",
        mrOk);
    dialogs.Answer(kEnviar, mrYes);
    GeraRomaneio({}, [](FormDriver& user) {
        user.Click("b_Adiciona_Todos");
        EXPECT_EQ(Pendentes(Tela(user)), (std::vector<std::string>{"1001"}));
        user.Close();
    });
    EXPECT_EQ(Pedidos(), (Linhas{{"1002", "1", "1", "VEND1"}, {"1003", "1", "2", "VEND1"}}));
}

TEST_F(RomaneioTest, ThePanelsShareTheWidthTheFormIsGiven)
{
    Fechado(1001);
    GeraRomaneio({}, [](FormDriver& user) {
        auto& tela = Tela(user);
        // The form takes the screen's width, here 1024. In both sizes pnlRomaneio starts 50 pixels
        // after pnlPedidos ends (512 - 462, 400 - 350). pnlOrdem begins where pnlRomaneio ends
        // (512 + 452 = 964, 400 + 340 = 740), and the footer spans the whole form.
        EXPECT_EQ(tela.Width(), Screen->Width()) << "the form opens maximised";
        auto larguras = [&tela] {
            return std::vector<int>{tela.pnlPedidos->Width(), tela.pnlRomaneio->Left(), tela.pnlRomaneio->Width(),
                                    tela.pnlOrdem->Left(), tela.pnlRodape->Width()};
        };
        EXPECT_EQ(larguras(), (std::vector<int>{462, 512, 452, 964, 1024}));
        tela.ChangeSize(801, 600);
        EXPECT_EQ(larguras(), (std::vector<int>{350, 400, 340, 740, 801}));
        EXPECT_EQ(tela.Edit1->Left() + tela.Edit1->Width(), tela.pnlOrdem->Left());
        user.Close();
    });
}

TEST_F(RomaneioTest, AddingAllOfMoreThanAThousandOrdersPutsThemOnOneListWithoutAListOfKeys)
{
    // 1001 orders of one item each, 1001 to 2001, by doubling one order ten times.
    Fechado(1001, 1);
    std::string script;
    // Each pass copies every order whose number plus n stays within 2001, with n = 1, 2, 4 up to
    // 512. After k passes the orders are 1001 to 1000 + 2^k. The tenth pass would reach 2024, but
    // the cap stops it at 2001, giving 1001 orders.
    for (int vez = 0, n = 1; vez < 10; ++vez, n *= 2) {
        const std::string mais = std::to_string(n);
        script +=
            "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, "
            "SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, SITUACAO, FECHADO, "
            "USUARIO_DIGITACAO, DATA_EMISSAO, DATA_ENTREGA) SELECT SEQUENCIAL_PEDIDO + " +
            mais + ", TO_CHAR(SEQUENCIAL_PEDIDO + " + mais +
            "), CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, "
            "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
            "ID_ESPECIE_COBRANCA, SITUACAO, FECHADO, USUARIO_DIGITACAO, DATA_EMISSAO, DATA_ENTREGA "
            "FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO + " +
            mais + " <= 2001;\n";
    }
    // Items are inserted only for orders above 1001, because 1001 already got its item from
    // Fechado. Each new item's key is its order number plus 10000.
    script +=
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA) SELECT SEQUENCIAL_PEDIDO + 10000, SEQUENCIAL_PEDIDO, 1, 1, 100, 'P' "
        "FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 1001;\n";
    Executa(script + "COMMIT;\n");
    // Each order weighs a kilogram, without reading its items row by row.
    oracle::Routine peso = *Db().Code().Find("KAVRO_VEN.CALCULA_PESO_ITENS_PEDIDO");
    // The weight routine is replaced to return 1.0 for any order. That makes the expected total
    // 1001 × 1 kg.
    peso.body = [](oracle::Call&) { return Variant(1.0); };
    Db().Code().Register(peso);
    dialogs.Answer(kEnviar, mrYes);
    GeraRomaneio({}, [this](FormDriver& user) {
        // The trace is cleared inside the screen, so only the statements issued by adding all
        // orders are checked against the key-list pattern.
        Trace().Clear();
        user.Click("b_Adiciona_Todos");
        EXPECT_EQ(Tela(user).Label4->Caption(), "1001");
        EXPECT_EQ(Tela(user).Label5->Caption(), "1.001,000 KG");
        EXPECT_TRUE(Pendentes(Tela(user)).empty());
        user.Close();
    });
    // Loading order equals order number minus 1000 for every order, for example 1001 gets 1 and
    // 2001 gets 1001. So all orders went on list 1 in grid order.
    EXPECT_EQ(Consulta("SELECT COUNT(*), MIN(ORDEM_CARREGAMENTO), MAX(ORDEM_CARREGAMENTO) FROM KAVRO_VEN.PEDIDO "
                       "WHERE SEQUENCIAL_ROMANEIO = 1 AND ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - 1000"),
              (Linhas{{"1001", "1", "1001"}}));
    // The pattern matches IN followed by a parenthesised number and a comma, that is, a literal
    // list of two or more keys in any traced statement.
    const std::regex listaDeChaves(R"(IN\s*\(\s*[0-9]+\s*,)", std::regex::icase);
    for (const auto& s : Trace().Statements()) {
        EXPECT_FALSE(std::regex_search(s.sql, listaDeChaves)) << s.sql;
    }
}

// The picker, opened by a user who may change orders and declines a new list.
class SeletorTest : public RomaneioTest {
protected:
    void SetUp() override
    {
        RomaneioTest::SetUp();
        // Four lists are added: 55 is 91 days old, 56 is sealed, 57 belongs to company 2 and is
        // dated exactly 90 days back at midnight, and 58 is already sent. VEND1 is also allowed to
        // change orders.
        Executa(
            "UPDATE KAVRO_RH.FUNCIONARIO SET ALTERAR_PEDIDOS = 1 WHERE USERNAME = 'VEND1';\n"
            "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA, "
            "USUARIO_VISTO, EXPEDIDO, NUMERO_LACRE) VALUES (55, 1, SYSDATE - 91, 1, 'VEND1', 0, NULL);\n"
            "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA, "
            "USUARIO_VISTO, EXPEDIDO, NUMERO_LACRE) VALUES (56, 1, SYSDATE, 1, 'VEND1', 0, 'L-9');\n"
            "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA, "
            "USUARIO_VISTO, EXPEDIDO, NUMERO_LACRE) VALUES (57, 2, TRUNC(SYSDATE) - 90, 1, 'VEND1', 0, NULL);\n"
            "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA, "
            "USUARIO_VISTO, EXPEDIDO, NUMERO_LACRE) VALUES (58, 1, SYSDATE, 1, 'VEND1', 1, NULL);\n"
            "COMMIT;");
        Lista().Q_VerificaPermissao->Close();
        Fechado(1001);
    }

    // Adds 1001, declines a new list and acts on the picker with `seletor`; a list that took it
    // is handed over on closing.
    void AdicionaEscolhendo(const FormScript& seletor)
    {
        // Declining a new list is what brings up the picker, whose script is `seletor`.
        dialogs.Answer("Deseja gerar um novo romaneio? ", mrNo);
        modals.On("TF_DigitacaoPedidoSelecionaRomaneio", seletor);
        GeraRomaneio({}, [this](FormDriver& user) {
            Seleciona(user, {1});
            user.Click("b_Adiciona");
            TQuery* lista = Tela(user).Q_Pedido_Romaneio;
            // The close question is queued only when the list query holds orders. A refused or
            // cancelled pick closes the screen without it, and the answer queue stays in step
            // either way.
            if (lista->Active() && !lista->IsEmpty()) {
                dialogs.Answer(kEnviar, mrYes);
            }
            user.Close();
        });
    }
};

TEST_F(SeletorTest, ListsSealedOrOlderThanNinetyDaysAreNotFound)
{
    // SCOPED_TRACE tags any failure with the list number tried. Each pass runs a full screen, and
    // for both numbers nothing is loaded.
    for (const char* numero : {"55", "56"}) {
        SCOPED_TRACE(numero);
        AdicionaEscolhendo([this, numero](FormDriver& seletor) {
            dialogs.Answer("Atenção! Romaneio não encontrado.", mrOk);
            // An unknown number keeps the dialog open after B_Sair, with a not-found message.
            // SpeedButton3 then closes the picker without a list.
            seletor.Type("NumEdit1", numero);
            seletor.Click("B_Sair");
            EXPECT_TRUE(seletor.Form().Visible()) << "the dialog stays";
            seletor.Click("SpeedButton3");
        });
        EXPECT_TRUE(Pedidos().empty());
    }
}

TEST_F(SeletorTest, ListsOfNinetyDaysAgoOrAlreadySentArePickedAndContinueTheirLoadingOrder)
{
    Fechado(1002);
    Fechado(1003, 10, {{"SEQUENCIAL_ROMANEIO", "58"}, {"ORDEM_CARREGAMENTO", "4"}});
    AdicionaEscolhendo([](FormDriver& seletor) {
        seletor.Type("NumEdit1", "57");
        seletor.Key("Enter");
    });
    // In the second pass row 1 is 1002, since 1001 already went to 57. List 58 already holds 1003
    // at loading order 4, so 1002 continues with 5. 1003's adder stays NULL.
    AdicionaEscolhendo([](FormDriver& seletor) {
        seletor.Type("NumEdit1", "58");
        seletor.Click("B_Sair");
    });
    EXPECT_EQ(Pedidos(),
              (Linhas{{"1001", "57", "1", "VEND1"}, {"1002", "58", "5", "VEND1"}, {"1003", "58", "4", "NULL"}}));
    EXPECT_TRUE(dialogs.Pending() == 0);
}

TEST_F(SeletorTest, AnOrderPutOnAnotherListWhileTheScreenIsOpenStaysThere)
{
    Fechado(1002);
    dialogs.Answer("Deseja gerar um novo romaneio? ", mrNo);
    modals.On("TF_DigitacaoPedidoSelecionaRomaneio", [](FormDriver& seletor) {
        seletor.Type("NumEdit1", "57");
        seletor.Click("B_Sair");
    });
    // The update runs while the screen is open, after its grid was read. Of rows 1 and 2, only
    // 1001 reaches list 57, and 1002 keeps list 58 and order 4.
    GeraRomaneio({}, [this](FormDriver& user) {
        // Another user loads 1002 meanwhile.
        Executa(
            "UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 58, ORDEM_CARREGAMENTO = 4 "
            "WHERE SEQUENCIAL_PEDIDO = 1002;");
        Seleciona(user, {1, 2});
        user.Click("b_Adiciona");
        EXPECT_EQ(Tela(user).Label4->Caption(), "1");
        dialogs.Answer(kEnviar, mrYes);
        user.Close();
    });
    EXPECT_EQ(Pedidos(), (Linhas{{"1001", "57", "1", "VEND1"}, {"1002", "58", "4", "NULL"}}));
}

TEST_F(SeletorTest, TheLookupOffersTheOpenListsOfTheUsersRegions)
{
    searchtest::SeenSearch visto;
    // SeenSearch records the lookup's titles and rows while the pick returns 58. The rows are
    // sorted before comparing, so the lookup's own order isn't part of the expectation.
    modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Romaneio", "58", &visto));
    AdicionaEscolhendo([](FormDriver& seletor) {
        seletor.Click("SpeedButton1");
        EXPECT_EQ(seletor.Text("NumEdit1"), "58");
        seletor.Click("B_Sair");
    });
    EXPECT_EQ(visto.titles, (std::vector<std::string>{"Romaneio", "Data", "Região de Venda"}));
    std::vector<std::string> listas;
    for (const auto& linha : visto.rows) {
        listas.push_back(linha.at(0) + " " + linha.at(2));
    }
    std::sort(listas.begin(), listas.end());
    // Only 57 and 58 are offered: the 91-day-old 55 and the sealed 56 are not.
    EXPECT_EQ(listas, (std::vector<std::string>{"57 Litoral", "58 Litoral"}));
    EXPECT_EQ(Pedidos(), (Linhas{{"1001", "58", "1", "VEND1"}}));
}

TEST_F(SeletorTest, APickedListWithAMarchantOrderOrRoutedWithoutTheRightTakesNothing)
{
    Marchant(1003);
    Fechado(1004);
    // 1003, a Marchant order, goes to list 58. 1004 goes to list 57, which gets an integration row
    // with situation 'E' while the company's export layout is set to 3.
    Executa(
        "UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 58 WHERE SEQUENCIAL_PEDIDO = 1003;\n"
        "UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 57 WHERE SEQUENCIAL_PEDIDO = 1004;\n"
        "INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_INTEGRACAO) "
        "VALUES (1, 1004, 'E');\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 3 WHERE CODIGO_EMPRESA = 1;");
    AdicionaEscolhendo([this](FormDriver& seletor) {
        dialogs.Answer(" É necessário criar um Romaneio para cada Pedido de Representante do tipo Marchant ! ", mrOk);
        seletor.Type("NumEdit1", "58");
        seletor.Click("B_Sair");
    });
    AdicionaEscolhendo([this](FormDriver& seletor) {
        dialogs.Answer(
            "Atenção! Usuário sem permissão para alterar a carga de um romaneio que já foi integrado no "
            "Pathfind! Verifique!",
            mrOk);
        seletor.Type("NumEdit1", "57");
        seletor.Click("B_Sair");
    });
    // After both refusals 1001 keeps NULL in list, loading order and adder.
    EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO = 1001"), (Linhas{{"1001", "NULL", "NULL", "NULL"}}));

    // With the right the routed list takes the order.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_ALTERAR_ROM_INTEGRADO = 1 WHERE USERNAME = 'VEND1';");
    AdicionaEscolhendo([](FormDriver& seletor) {
        seletor.Type("NumEdit1", "57");
        seletor.Click("B_Sair");
    });
    EXPECT_EQ(Pedidos("SEQUENCIAL_PEDIDO = 1001"), (Linhas{{"1001", "57", "1", "VEND1"}}));
}

// The company's loading-order setting changed while the screen was open: the screen it names now
// is not open, and the picker says so instead of writing into it.
TEST_F(SeletorTest, ASettingThatNamesAScreenNotOpenStopsWithAMessage)
{
    // The setting is committed and the list's parameter query reopened while the picker is up. The
    // picker must see the new value before the number is confirmed. The unnamed answer takes
    // whatever message comes next.
    AdicionaEscolhendo([this](FormDriver& seletor) {
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1;\nCOMMIT;");
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
        dialogs.Answer(mrOk);
        seletor.Type("NumEdit1", "58");
        seletor.Click("B_Sair");
        EXPECT_NE(seletor.Form().ModalResult(), mrNone) << "the dialog closes as cancelled";
    });
    EXPECT_TRUE(Pedidos().empty());
    // MessagesAre checks the whole sequence with its types: the new-list question and then the
    // error, with nothing else in between.
    EXPECT_TRUE(
        MessagesAre(dialogs, {{mtConfirmation, "Deseja gerar um novo romaneio? "},
                              {mtError,
                               "Atenção! A tela de romaneio que o parâmetro de ordem de carregamento da empresa indica "
                               "não está aberta. Feche o romaneio e abra-o novamente."}}));
}

TEST_F(SeletorTest, CancelOrTheFramesCloseAddNothingAndSayNothing)
{
    // Both ways out of the picker load nothing. The only messages in two runs are the two new-list
    // questions.
    AdicionaEscolhendo([](FormDriver& seletor) { seletor.Click("SpeedButton3"); });
    AdicionaEscolhendo([](FormDriver& seletor) { seletor.Close(); });
    EXPECT_TRUE(Pedidos().empty());
    ExpectMessages(dialogs, {"Deseja gerar um novo romaneio? ", "Deseja gerar um novo romaneio? "});
}

// The demo database as the host creates it: the seller assembles a list from the demo's orders.
class DemoRomaneioTest : public shelltest::ShellTest {
protected:
    // The demo database as scripts/demo creates it, the order list of VENDEDOR searched.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The schema tree is located through KAVRO_SOURCE_DIR. The demo objects are installed and
        // the three demo scripts run as SYSTEM, in the order listed.
        const std::string schema = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/schema";
        host::InstallDemoObjects(Db(), schema);
        for (const char* script : {"demo_data.sql", "services_data.sql", "romaneio_data.sql"}) {
            Db().RunScriptFile(schema + "/demo/" + script, "SYSTEM");
        }
        host::RegisterDemoPackages(Db());
        // The host session is a traced connection as VENDEDOR with company 1. Session rows give
        // the user name and language before the order list opens and is searched with no criteria.
        host = std::make_unique<oracle::test::TracedConnection>(Db().ConnectAs("VENDEDOR"));
        HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
        WriteSessionRows({{"USER NAME", Variant("VENDEDOR")}, {"LANGUAGE", Variant("1")}});
        Sync();
        Ex_F_DigitacaoPedido(nullptr, 0);
        pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
    }
    void TearDown() override
    {
        // The order list created in SetUp is freed here, since no test frees it itself.
        if (F_DigitacaoPedido != nullptr) {
            F_DigitacaoPedido->Free();
        }
        ShellTest::TearDown();
    }
};

// Closing hands it over: the registry check, created beside the order list's own registry client,
// finds nothing to consult.
TEST_F(DemoRomaneioTest, TheSellerPutsTheDemosMarchantOrderAloneOnANewListAndSendsIt)
{
    // A separate KAVRO connection reads the data. The first order of representative 203 is taken
    // as the Marchant order.
    auto leitor = Db().ConnectAs("KAVRO");
    const std::string marchant =
        VarToStr(leitor->Execute("SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO WHERE CODIGO_REPRESENTANTE = 203")
                     .rows.at(0)
                     .at(0));

    // Yes to a new list, although VENDEDOR has an unsent one (b_Romaneio visible), so the Marchant
    // order starts a list of its own.
    dialogs.Answer("Deseja gerar um novo romaneio? ", mrYes);
    dialogs.Answer(kEnviar, mrYes);
    AbreMontagem(modals, *F_DigitacaoPedido, {}, [&marchant](FormDriver& user) {
        auto& tela = dynamic_cast<TF_AdicionaPedidoRomaneio&>(user.Form());
        EXPECT_TRUE(tela.b_Romaneio->Visible()) << "the seller has an unsent list";
        EXPECT_EQ(tela.Q_Pedidos->RecordCount(), 5) << "the five of today still to be loaded";
        // Locate moves the grid's cursor to the Marchant order, and the row is marked selected
        // directly instead of being clicked. ASSERT stops the script if the order isn't among the
        // five.
        ASSERT_TRUE(tela.Q_Pedidos->Locate("SEQUENCIAL_PEDIDO", Variant(StrToInt(marchant))));
        tela.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
        user.Click("b_Adiciona");
        EXPECT_EQ(tela.Label4->Caption(), "1");
        EXPECT_EQ(tela.Label5->Caption(), "200,000 KG");
        user.Close();
    });
    // The Marchant order must sit on the highest-numbered sent list, which is the one closing just
    // handed over.
    EXPECT_EQ(VarToStr(leitor
                           ->Execute("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = "
                                     "(SELECT MAX(SEQUENCIAL_ROMANEIO) FROM KAVRO_VEN.ROMANEIO WHERE EXPEDIDO = 1) AND "
                                     "SEQUENCIAL_PEDIDO = " +
                                     marchant)
                           .rows.at(0)
                           .at(0)),
              "1");
}

// The demo console's loading-list part, the lines the screen reads after "Gerar Romaneio": a row
// selected, added to a new list, sent with an observation; the screen then closes.
TEST_F(DemoRomaneioTest, TheDemoConsoleScriptSendsAListOfADemoOrder)
{
    // Only the lines after "click B_Carregamento" up to and including "close" are kept. These are
    // the commands the screen itself reads.
    std::ifstream arquivo(std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/host/demo/romaneio.txt");
    ASSERT_TRUE(arquivo.is_open());
    std::string comandos;
    bool tela = false;
    for (std::string linha; std::getline(arquivo, linha);) {
        if (tela) {
            comandos += linha + "\n";
            if (linha == "close") {
                break;
            }
        } else {
            tela = linha == "click B_Carregamento";
        }
    }
    std::istringstream entrada(comandos);
    std::ostringstream saida;
    // The dialog driver and the modal driver read the same command stream and write to one
    // transcript. The application's previous drivers are saved so they can be put back after the
    // screen is freed.
    TConsoleDialogs console(entrada, saida);
    TConsoleModalDriver modal(entrada, saida);
    TDialogDriver* dialogos = Application->SetDialogDriver(&console);
    TModalDriver* formularios = Application->SetModalDriver(&modal);
    // "Gerar Romaneio" over today's orders, as the demo's search shows them.
    Application->CreateForm(F_AdicionaPedidoRomaneio);
    F_AdicionaPedidoRomaneio->vFiltro_digitacao_pedido = F_DigitacaoPedido->vFiltro_digitacao_pedido;
    LimpaClausulaIn(2);
    auto hoje = NovaQuery(
        "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO WHERE CODIGO_EMPRESA = 1 AND TRUNC(DATA_EMISSAO) = "
        "TRUNC(SYSDATE)");
    for (hoje->Open(); !hoje->Eof(); hoje->Next()) {
        InsereClausulaIn(2, hoje->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    }
    const std::string condicao =
        " AND EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";
    SubstituiNoSQL(*F_AdicionaPedidoRomaneio->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", condicao);
    F_AdicionaPedidoRomaneio->ShowModal();
    F_AdicionaPedidoRomaneio->Free();
    F_AdicionaPedidoRomaneio = nullptr;
    Application->SetDialogDriver(dialogos);
    Application->SetModalDriver(formularios);

    auto leitor = Db().ConnectAs("KAVRO");
    // The script's list is found by its observation 'Doca 3'. The test expects exactly one such
    // list, sent and holding one order, and prints the transcript if not.
    const oracle::Result enviada = leitor->Execute(
        "SELECT R.EXPEDIDO, COUNT(P.SEQUENCIAL_PEDIDO) FROM KAVRO_VEN.ROMANEIO R "
        "JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO WHERE R.OBSERVACOES = 'Doca 3' "
        "GROUP BY R.EXPEDIDO");
    ASSERT_EQ(enviada.rows.size(), 1u) << saida.str();
    EXPECT_EQ(VarToStr(enviada.rows[0][0]), "1");
    EXPECT_EQ(VarToStr(enviada.rows[0][1]), "1");
    // Any "refused" or "no component" in the console transcript fails the test and prints it
    // whole.
    EXPECT_EQ(saida.str().find("refused"), std::string::npos) << saida.str();
    EXPECT_EQ(saida.str().find("no component"), std::string::npos) << saida.str();
}

}  // namespace
