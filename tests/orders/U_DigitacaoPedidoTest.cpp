// The order header dataset as the list and the order form use it: the situations the list's query
// computes, which orders a user sees, a new order's number and defaults, and storing a header with
// its observations in one transaction.
#include <gtest/gtest.h>

#include "grid/Grid.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"

using pedidostest::Colunas;
using pedidostest::Linhas;
using pedidostest::PedidosTest;
using pedidostest::Servidor;

namespace {

// Fixture for the list tests; it adds nothing to PedidosTest, whose helpers build the rows and
// drive the list and the order form.
class OrderHeaderTest : public PedidosTest {};

// Reads a field of the current record as text, so expected values are compared as the dataset
// formats them, with a decimal comma and dates as dd/mm/yyyy.
std::string Campo(TDataSet* d, const char* nome)
{
    return d->FieldByName(nome)->AsString();
}

TEST_F(OrderHeaderTest, TheListShowsEachOrdersSituationByTheFirstRuleThatHolds)
{
    // Gives client 10 the second billing species before the cases run; each case then removes or
    // restores that row to get one or two species.
    Executa("INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
    struct Case {
        const char* name;
        int fechado;
        const char* situacao;
        int itens;
        double valorItem;  // each item's total
        int corte;         // the company's automatic cut
        int especiesCliente;
        const char* sintegra;
        int tabela;  // 1: PEDIDO_MIX 0; 2: PEDIDO_MIX empty
        int expedidos;
        double quantidadeExpedida;  // of each expedited item
        const char* esperado;
    };
    // Each row sets only what its rule needs; an expected "" means the list gives no situation for
    // that mix, e.g. an order below the minimum with one species and no automatic cut.
    const Case cases[] = {
        {"closed, awaiting approval, at the minimum", 1, "E", 2, 50, 0, 1, "H", 1, 0, 0, "Pendente"},
        {"below the minimum with automatic cut", 1, "E", 2, 20, 1, 1, "H", 1, 0, 0, "Pendente"},
        {"below the minimum, client with two species", 1, "E", 2, 20, 0, 2, "H", 1, 0, 0, "Incompleto"},
        {"below the minimum, client with one species", 1, "E", 2, 20, 0, 1, "H", 1, 0, 0, ""},
        {"closed, awaiting approval, mix unknown", 1, "E", 2, 50, 0, 1, "H", 2, 0, 0, ""},
        {"approved, not consulted in the registry", 1, "A", 3, 50, 0, 1, "N", 1, 0, 0, "Incompleto"},
        {"approved, every item expedited", 1, "A", 3, 50, 0, 1, "H", 1, 3, 3, "Expedido"},
        {"approved, one item expedited", 1, "A", 3, 50, 0, 1, "H", 1, 1, 5, "Em Expedição"},
        {"approved, nothing expedited", 1, "A", 3, 50, 0, 1, "H", 1, 0, 0, "Aprovado"},
        {"open and invoiced", 0, "F", 1, 50, 0, 1, "H", 1, 0, 0, "Faturado"},
        {"open and cancelled", 0, "C", 0, 50, 0, 1, "H", 1, 0, 0, "Cancelado"},
    };
    // Order numbers start at 101 and grow by one per case, so each case's order differs from the
    // one just deleted.
    int pedido = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++pedido;
        // Each case starts with no orders and resets the automatic cut and the client's species;
        // with one species the species-2 row is deleted, otherwise the delete names another id and
        // the insert below puts species 2 back if an earlier case removed it.
        Executa(
            "DELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = " +
            std::to_string(c.corte) +
            " WHERE CODIGO_EMPRESA = 1;\n"
            "DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 10 AND ID_ESPECIE_COBRANCA = " +
            (c.especiesCliente == 1 ? "2" : "0") + ";\n");
        if (c.especiesCliente == 2) {
            Executa(
                "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) "
                "SELECT 10, 2 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE "
                "WHERE CODIGO_CLIENTE = 10 AND ID_ESPECIE_COBRANCA = 2);");
        }
        // Values are SQL literals: text columns are wrapped in quotes here, numbers are not.
        Pedido(pedido, {{"FECHADO", std::to_string(c.fechado)},
                        {"SITUACAO", std::string("'") + c.situacao + "'"},
                        {"SITUACAO_SINTEGRA", std::string("'") + c.sintegra + "'"},
                        {"SEQUENCIAL_TABELA_PRECO", std::to_string(c.tabela)}});
        // Only the first c.expedidos items are marked expedited; e.g. "approved, one item
        // expedited" marks item 0 with quantity 5 and leaves items 1 and 2 plain.
        for (int i = 0; i < c.itens; ++i) {
            Colunas expedicao;
            if (i < c.expedidos) {
                expedicao = {{"EXPEDIDO", "1"}, {"QUANTIDADE_EXPEDIDO", FloatToStr(c.quantidadeExpedida)}};
            }
            // A weight item: its total is quantity x price (an expedited one: expedited quantity x price).
            const double quantidade = i < c.expedidos ? c.quantidadeExpedida : 1;
            // The price is the item's total divided by the quantity that counts: valorItem 50 with
            // expedited quantity 5 gives price 10, so 5 x 10 = 50; a plain item is 1 x 50.
            Item(pedido, 1, c.valorItem / quantidade, expedicao);
        }
        Pesquisa();
        // Exactly one order must be listed, so the field checks below read that order's row.
        ASSERT_EQ(Listados(), std::vector<std::string>{std::to_string(pedido)});
        EXPECT_EQ(Lista().MainTable->FieldByName("SITUACAO_PED")->AsString(), c.esperado);
        // The total is itens x valorItem in every case, e.g. 3 x 50 = 150 for the approved cases
        // and 0 for the cancelled order without items.
        EXPECT_DOUBLE_EQ(Lista().MainTable->FieldByName("VALOR_TOTAL")->AsFloat(), c.itens * c.valorItem);
    }
}

}  // namespace

namespace {

TEST_F(OrderHeaderTest, TheListShowsTheJoinedValuesOfAnOrder)
{
    // Order 7 is closed and awaiting approval, with two discounts whose sum the list reports.
    Pedido(7, {{"FECHADO", "1"},
               {"SITUACAO", "'E'"},
               {"DATA_CRIACAO", "TO_DATE('11/06/2024 08:15:00', 'DD/MM/YYYY HH24:MI:SS')"},
               {"DESCONTO_PROMOCIONAL", "1.5"},
               {"DESCONTO_ESPECIAL", "2"}});
    // One item of quantity 4 at 25, so VALOR_TOTAL below is 4 x 25 = 100.
    Item(7, 4, 25);
    // Invoice 555 of order 7 and its electronic document with situation 'I', listed below as NR_NF
    // 555 and "Autorizada".
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SERIE, "
        "SITUACAO) VALUES (1, 7, 555, '1', 'N');\n"
        "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (1, 1, 'I');");
    Pesquisa();
    TQuery* q = Lista().MainTable;
    struct Coluna {
        const char* nome;
        const char* texto;
    };
    // Expected texts as the fields format them; TOTAL_DESCONTOS "3,5" is 1.5 + 2 with a decimal
    // comma, and CRIACAO keeps the seconds that the grid column drops.
    const Coluna colunas[] = {
        {"NOME_CLIENTE", "Mercado Dez"},
        {"CODIGO_ENTIDADE_REPRESENTANTE", "20"},
        {"NOME_FANTASIA_REPRESENTANTE", "Agente Vinte"},
        {"REGIAO_VENDA", "Litoral"},
        {"CODIGO_REGIAO_UF", "4"},
        {"TIPO_PESSOA", "Jurídica"},
        {"ENDERECO_CLIENTE", "Rua Um - 10 - Centro"},
        {"DESCRICAO_CATEGORIA_GRID", "1 - Venda"},
        {"ESPCOB_CLIENTE", "1"},
        {"PEDIDO_MINIMO", "50"},
        {"VALOR_TOTAL", "100"},
        {"PESO", "4"},
        {"QUANTIA_ITENS", "1"},
        {"TOTAL_DESCONTOS", "3,5"},
        {"CONDICAO_PEDIDO", "FATURADO"},
        {"SITUACAO_PEDIDO", "C"},
        {"NR_NF", "555"},
        {"SITUACAO_NF", "Autorizada"},
        {"DESCRICAO_SITUACAO_SINTEGRA", "HABILITADO"},
        {"DESCR_VALOR_MIN_PARCELA", "1.500,00"},
        {"DESCRICAO_SITUACAO_PRODUCAO", "Estoque"},
        {"CRIACAO", "11/06/2024 08:15:00"},
        {"DATA_CRIACAO_TRATADA", "11/06/2024 08:15:00"},
        {"SELECIONA", "0"},
        {"TOTAL_PEDIDO", "1"},
        {"VALOR_TOTAL_GERAL", "100"},
    };
    // The column name goes into the failure message, so a mismatch names its field.
    for (const Coluna& c : colunas) {
        EXPECT_EQ(q->FieldByName(c.nome)->AsString(), c.texto) << c.nome;
    }
    // The grid's "Criação" column shows the moment to the minute.
    TcxGridDBBandedTableView& grade = *Lista().view_Pedido;
    EXPECT_EQ(grade.ViewData().Rows(0)->DisplayTexts(grade.GetColumnByFieldName("DATA_CRIACAO_TRATADA")->Index()),
              "11/06/2024 08:15");
    // The two discounts have different display formats: six decimals for the promotional one, two
    // for the special one.
    EXPECT_EQ(q->FieldByName("DESCONTO_PROMOCIONAL")->DisplayText(), "1,500000");
    EXPECT_EQ(q->FieldByName("DESCONTO_ESPECIAL")->DisplayText(), "2,00");
}

TEST_F(OrderHeaderTest, AnOrderWithSeveralInvoicesOrAWeightlessProductIsListedOnce)
{
    // Product 2 has net weight 0, the case the remaining-mix column must handle.
    Executa(
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO) VALUES (2, "
        "'2002', 'Miúdos', 0);");
    // The forecast quantity of 10 minus the item's quantity of 4 gives the remaining mix of 6
    // checked below.
    Pedido(8, {{"QUANTIDADE_PREVISTA", "10"}});
    Item(8, 4, 25, {{"SEQUENCIAL_PRODUTO", "2"}});
    // Three invoices of order 8, with 701 and 702 in situation 'G' and 703 in 'C'; the order must
    // still be listed once.
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(1, 8, 701, 'G');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(2, 8, 702, 'G');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, SITUACAO) VALUES "
        "(3, 8, 703, 'C');");
    Pesquisa();
    EXPECT_EQ(Listados(), std::vector<std::string>{"8"});
    EXPECT_EQ(Campo(Lista().MainTable, "NR_NF"), "702") << "the latest invoice not cancelled";
    // A weight item of a product without weight counts its quantity, instead of dividing by zero.
    EXPECT_EQ(Campo(Lista().MainTable, "RESTANTE_MIX_PRODUTO"), "6");

    // The invoice shown as the invoices' situations change: one without a situation is no cancelled
    // one, and when all are cancelled the latest shows, as cancelled.
    Executa("INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (1, 3, 'I');");
    struct Caso {
        const char* nome;
        std::string situacoes[3];  // of invoices 701, 702 and 703
        const char* nota;
        const char* situacaoNota;
    };
    // Invoice 701 has no electronic document row, so its SITUACAO_NF is empty; 703's row
    // (situation 'I') shows as "Autorizada", or as "Cancelada" when 703 itself is cancelled.
    const Caso casos[] = {
        {"the first left", {"'G'", "'C'", "'C'"}, "701", ""},
        {"one without a situation", {"NULL", "'C'", "'C'"}, "701", ""},
        {"all cancelled", {"'C'", "'C'", "'C'"}, "703", "Cancelada"},
        {"the latest", {"'C'", "'G'", "'G'"}, "703", "Autorizada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rewrites all three invoices' situations in one statement, keyed by SEQUENCIAL_NOTA_SAIDA
        // 1, 2 and 3, which are invoices 701, 702 and 703.
        Executa("UPDATE KAVRO_MAT.NOTA_SAIDA SET SITUACAO = CASE SEQUENCIAL_NOTA_SAIDA WHEN 1 THEN " + c.situacoes[0] +
                " WHEN 2 THEN " + c.situacoes[1] + " ELSE " + c.situacoes[2] + " END;");
        Pesquisa();
        EXPECT_EQ(Listados(), std::vector<std::string>{"8"});
        EXPECT_EQ(Campo(Lista().MainTable, "NR_NF"), c.nota);
        EXPECT_EQ(Campo(Lista().MainTable, "SITUACAO_NF"), c.situacaoNota);
        // The order counts as invoiced in every case, including the one where all invoices are
        // cancelled.
        EXPECT_EQ(Campo(Lista().MainTable, "CONDICAO_PEDIDO"), "FATURADO");
    }
}

TEST_F(OrderHeaderTest, UsersSeeTheOrdersOfTheirRegionsTeamsAndOwnAsTheirRightsSay)
{
    Pedido(1, {});                                  // region 1, typed by VEND2
    Pedido(2, {{"SEQUENCIAL_REGIAO_VENDA", "2"}});  // region 2
    Pedido(3, {{"SEQUENCIAL_REGIAO_VENDA", "2"}, {"USUARIO_DIGITACAO", "'VEND1'"}});
    Pedido(4, {{"SEQUENCIAL_REGIAO_VENDA", "2"}, {"CODIGO_REPRESENTANTE", "21"}});  // VEND1's own agent
    Pedido(5, {{"ID_EQUIPE_VENDA", "1"}, {"SEQUENCIAL_REGIAO_VENDA", "2"}});        // team sees all
    Pedido(6, {{"ID_EQUIPE_VENDA", "2"}});                                          // team sees own only
    Pedido(7, {{"ID_EQUIPE_VENDA", "2"}, {"USUARIO_DIGITACAO", "'VEND1'"}});
    Pedido(8, {});  // an export order
    // A container row pointing at order 8 makes it the export order that only the consultation
    // case lists.
    Executa("INSERT INTO KAVRO_VEN.CONTAINER (SEQUENCIAL_CONTAINER, SEQUENCIAL_PEDIDO) VALUES (1, 8);");
    struct Case {
        const char* name;
        const char* direitos;
        bool consulta;
        std::vector<std::string> listados;
    };
    // Expected lists run from the highest order number down; the cases change only VEND1's two
    // rights and the consultation flag, so the lists differ only through those.
    const Case cases[] = {
        {"the user's regions", "VISUALIZAR_PEDIDOS = 0, VISUALIZA_PEDIDOS_USUARIO = 0", false, {"7", "5", "1"}},
        {"every region",
         "VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 0",
         false,
         {"7", "5", "4", "3", "2", "1"}},
        {"only the user's own", "VISUALIZAR_PEDIDOS = 1, VISUALIZA_PEDIDOS_USUARIO = 1", false, {"7", "5", "4", "3"}},
        {"export orders in a consultation",
         "VISUALIZAR_PEDIDOS = 0, VISUALIZA_PEDIDOS_USUARIO = 0",
         true,
         {"8", "7", "5", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rights are changed in the table, and the next search reflects them, as the differing
        // lists show.
        Executa(std::string("UPDATE KAVRO_RH.FUNCIONARIO SET ") + c.direitos + " WHERE USERNAME = 'VEND1';");
        // Pesquisa(true) searches as a consultation, the only case where order 8 appears.
        Pesquisa(c.consulta);
        EXPECT_EQ(Listados(), c.listados);
    }
    // Team 1 stops seeing its team's orders; with the last case's rights and no consultation,
    // orders 5 (team 1) and 8 drop out, leaving 7 and 1.
    Executa("UPDATE KAVRO_VEN.EQUIPE_VENDA_USUARIO SET VISUALIZA_PEDIDO_EQUIPE = 0 WHERE ID_EQUIPE_VENDA = 1;");
    Pesquisa();
    EXPECT_EQ(Listados(), (std::vector<std::string>{"7", "1"})) << "a team member who sees only own orders";
}

}  // namespace

namespace {

// Leaves the order form without storing, as the user answers the base's question.
void Desiste(FormDriver& d, ScriptedDialogs& dialogs)
{
    // Queues No for the unsaved-data prompt before clicking exit, so the form closes without
    // posting.
    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
    d.Click("B_Sair");
}

TEST_F(OrderHeaderTest, ANewOrderIsNumberedFromTheCompanysSequenceAndGetsItsDefaults)
{
    Lista();
    // Set to 2 so the check inside shows that the new order's insert resets it to 0.
    vCodigoIndiceDolar = 2;
    NovoPedido([&](FormDriver& d) {
        TDataSet* p = Lista().MainTable;
        EXPECT_EQ(p->State(), dsInsert);
        // The first number from the company's sequence in this fixture is 1001; NUMERO_PEDIDO
        // takes the same value.
        EXPECT_EQ(p->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat(), 1001);
        const Linhas esperado{{"1001", "1", "VEND1", "A", "0", "I", "C", "0", "0", "0", "Incompleto",
                               "Aguardando geração do link.", "12/06/2024 10:00:00", "0"}};
        // One row of field texts, compared with the expected row in one assertion so a failure
        // shows every default side by side.
        Linhas lido{{}};
        for (const char* c : {"NUMERO_PEDIDO", "CODIGO_EMPRESA", "USUARIO_DIGITACAO", "SITUACAO", "FECHADO", "MERCADO",
                              "TIPO_FRETE", "ORDEM_CARREGAMENTO", "CODIGO_MODALIDADE_FRETE", "DISTRIBUICAO_REDE",
                              "SITUACAO_PED", "DESCRICAO_CARTAO_SITUACAO", "CRIACAO", "SEQUENCIAL_REGIAO_VENDA"}) {
            lido[0].push_back(Campo(p, c));
        }
        EXPECT_EQ(lido, esperado);
        EXPECT_EQ(p->FieldByName("DATA_EMISSAO")->AsDateTime(), DateOf(Servidor()));
        EXPECT_EQ(p->FieldByName("DATA_CHEGADA")->AsDateTime(), DateOf(Servidor()));
        EXPECT_EQ(vCodigoIndiceDolar, 0);
        Desiste(d, dialogs);
    });
    // A list period starting tomorrow emits the order tomorrow; it still arrives today.
    Lista().Data->SetDate(DateOf(Servidor()) + 1);
    NovoPedido([&](FormDriver& d) {
        EXPECT_EQ(Lista().MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat(), 1002)
            << "a cancelled number is spent";
        EXPECT_EQ(Lista().MainTable->FieldByName("DATA_EMISSAO")->AsDateTime(), DateOf(Servidor()) + 1);
        EXPECT_EQ(Lista().MainTable->FieldByName("DATA_CHEGADA")->AsDateTime(), DateOf(Servidor()));
        Desiste(d, dialogs);
    });
    // Both new orders were given up, so no header was stored.
    EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
}

TEST_F(OrderHeaderTest, ATeamCompanyNumbersFromItsOwnSequenceAndTakesTheTeamSearchedFor)
{
    // Company 2, filter by team ("E"), search field 5 (the team field) with text "7" and the
    // team's label; the new order takes its team code, id and description from these.
    Lista().ComboEmpresa->SetKeyValue(Variant(2));
    Lista().vFiltro_digitacao_pedido = "E";
    Lista().ComboCampo->SetItemIndex(5);
    Lista().Word_Search->SetText("7");
    Lista().lblEqpVenda->SetCaption("Equipe Sete");
    // Turns on numbering control, which writes the occurrence row checked after the form closes.
    Executa("UPDATE KAVRO.CONFIG_KAVRO SET CONTROLA_NUMERACAO_PEDIDO = 1;");
    Lista().Hide();
    Lista().Show();
    NovoPedido([&](FormDriver& d) {
        TDataSet* p = Lista().MainTable;
        EXPECT_EQ(Campo(p, "NUMERO_PEDIDO"), "1001");
        EXPECT_EQ(Campo(p, "CODIGO_EMPRESA"), "2");
        EXPECT_EQ(Campo(p, "CODIGO_MODALIDADE_FRETE"), "3");
        EXPECT_EQ(Campo(p, "CODIGO_EQUIPE_VENDA"), "7");
        EXPECT_EQ(Campo(p, "ID_EQUIPE_VENDA"), "1");
        EXPECT_EQ(Campo(p, "DESCRICAO_EQUIPE_VENDA"), "Equipe Sete");
        Desiste(d, dialogs);
    });
    // The numbering occurrence is written at once and stays when the order is given up.
    EXPECT_EQ(
        Consulta("SELECT SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, STATUS_PEDIDO, USUARIO_ULT_ALT_PEDIDO, "
                 "STATUS_FATURAMENTO, TO_CHAR(DATA_PEDIDO, 'DD/MM/YYYY HH24:MI') FROM KAVRO_VEN.OCORRENCIA_PEDIDO"),
        (Linhas{{"1001", "2", "0", "VEND1", "0", "12/06/2024 10:00"}}));
    // The shared order sequence still yields 1001, so company 2's number 1001 came from its own
    // sequence.
    EXPECT_EQ(Consulta("SELECT KAVRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL"), (Linhas{{"1001"}}));
}

TEST_F(OrderHeaderTest, ARegionSearchGivesTheNewOrderItsRegionAndAnUnknownSequenceAbandonsIt)
{
    // Field 6 is the region field; the padded " 2 " is read as region 2.
    Lista().ComboCampo->SetItemIndex(6);
    Lista().Word_Search->SetText(" 2 ");
    Lista().lbRegiaoVenda->SetCaption("Oeste");
    Pesquisa();
    // An insert from the list alone, without the order form.
    ASSERT_NO_THROW(Lista().MainTable->Insert());
    EXPECT_EQ(Campo(Lista().MainTable, "SEQUENCIAL_REGIAO_VENDA"), "2");
    EXPECT_EQ(Campo(Lista().MainTable, "REGIAO_VENDA"), "Oeste");
    EXPECT_EQ(Lista().RegVenda(), "2");
    // The search is on the region field, so the team reads as "0".
    EXPECT_EQ(Lista().EqpVenda(), "0");
    Lista().MainTable->Cancel();

    // Points company 1 at a sequence name that doesn't exist; the insert must raise with that name
    // and leave the dataset browsing.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET SQ_PEDIDO = 'KAVRO_VEN.SQ_NENHUMA' WHERE CODIGO_EMPRESA = 1;");
    try {
        Lista().MainTable->Insert();
        // Reached only if Insert raised nothing.
        ADD_FAILURE() << "the insert went on without a number";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Sequence KAVRO_VEN.SQ_NENHUMA não existe!");
    }
    EXPECT_EQ(Lista().MainTable->State(), dsBrowse);
}

TEST_F(OrderHeaderTest, TheUsersRightsAreReadForExactlyThatUser)
{
    // Reads VEND1's rights: one row with CANCELAR_PEDIDO 1, which enables the cancel button.
    Lista().BuscaPermissaoUsuario();
    EXPECT_EQ(Lista().Q_VerificaPermissao->RecordCount(), 1);
    EXPECT_EQ(Lista().Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger(), 1);
    EXPECT_TRUE(Lista().B_Cancela->Enabled());
    // A name holding "_" must not read another user's row, as a pattern would.
    Lista().Q_VerificaPermissao->Close();
    // "VEND_" differs from VEND1 in its last character; the query must compare names exactly, so
    // it finds no row.
    Lista().Q_VerificaPermissao->ParamByName("USUARIO")->SetAsString("VEND_");
    Lista().Q_VerificaPermissao->Open();
    EXPECT_TRUE(Lista().Q_VerificaPermissao->IsEmpty());
}

TEST_F(OrderHeaderTest, EqpVendaAndRegVendaReadTheSearchBoxOnlyForTheirField)
{
    struct Case {
        int campo;
        const char* texto;
        const char* equipe;
        const char* regiao;
    };
    // Field 5 is the team field and 6 the region field; any other field gives "0" for both. An
    // empty search gives "" for the team but "0" for the region, and spaces are trimmed, so " 7 "
    // gives "7".
    for (const Case& c : {Case{5, "", "", "0"}, Case{5, " 7 ", "7", "0"}, Case{6, "", "0", "0"}, Case{6, "3", "0", "3"},
                          Case{0, "3", "0", "0"}}) {
        Lista().ComboCampo->SetItemIndex(c.campo);
        Lista().Word_Search->SetText(c.texto);
        EXPECT_EQ(Lista().EqpVenda(), c.equipe) << c.campo << " '" << c.texto << "'";
        EXPECT_EQ(Lista().RegVenda(), c.regiao) << c.campo << " '" << c.texto << "'";
    }
}

TEST_F(OrderHeaderTest, AnInsertEnablesTheOpenOrderFormsAgentAndNeedsNoOrderForm)
{
    Pesquisa();
    // The insert works with no detail form.
    ASSERT_NO_THROW(Lista().MainTable->Insert()) << "no order form is open";
    Lista().MainTable->Cancel();
    // With a detail form open and its agent edit disabled, the list's insert must enable that
    // edit.
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(&Lista());
    F_DigitacaoPedidoDetalhe->DBEdit1->SetEnabled(false);
    Lista().MainTable->Insert();
    EXPECT_TRUE(F_DigitacaoPedidoDetalhe->DBEdit1->Enabled());
    Lista().MainTable->Cancel();
    // Freeing the form clears the global pointer, checked next.
    F_DigitacaoPedidoDetalhe->Free();
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
}

TEST_F(OrderHeaderTest, TheHeaderIsStoredUnderItsNullRulesAndTheModifyLeavesTheStateAlone)
{
    NovoPedido([&](FormDriver& d) {
        // Fills the fixture's header, then clears the freight to show the insert's null rule;
        // DBMemo5 feeds OBSERVACAO_PEDIDO.
        PreencheCabecalho();
        Lista().MainTable->FieldByName("VALOR_FRETE")->Clear();
        DataControls(d).Type("DBMemo5", "Entregar pela manhã");
        d.Click("B_Grava");
    });
    const std::string colunas =
        "SELECT SEQUENCIAL_PEDIDO, NUMERO_PEDIDO, PEDIDO_CLIENTE, VALOR_FRETE, DESCONTO_CONCEDIDO, MERCADO, "
        "SITUACAO, FECHADO, ORIGEM, TRIM(OBSERVACAO_PEDIDO), TRIM(OBSERVACAO) FROM KAVRO_VEN.PEDIDO";
    // On insert a cleared freight is stored as 0, with client order "S/N", market "I", situation
    // "A", FECHADO 0 and ORIGEM NULL.
    EXPECT_EQ(Consulta(colunas),
              (Linhas{{"1001", "1001", "S/N", "0", "0", "I", "A", "0", "NULL", "Entregar pela manhã", "NULL"}}));

    // The modify clears or sets six fields, but only the freight changes, to NULL this time;
    // market, client order, situation, closed flag and origin keep their stored values.
    AlteraPedido(1001, [&](FormDriver& d) {
        TDataSet* p = Lista().MainTable;
        p->FieldByName("VALOR_FRETE")->Clear();
        p->FieldByName("MERCADO")->Clear();
        p->FieldByName("PEDIDO_CLIENTE")->Clear();
        p->FieldByName("SITUACAO")->SetAsString("F");
        p->FieldByName("FECHADO")->SetAsInteger(1);
        p->FieldByName("ORIGEM")->SetAsString("R");
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta(colunas),
              (Linhas{{"1001", "1001", "S/N", "NULL", "0", "I", "A", "0", "NULL", "Entregar pela manhã", "NULL"}}));
    // The save's transaction is over once the form is done.
    EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
}

TEST_F(OrderHeaderTest, AFailingCommitHookStoresNeitherTheHeaderNorItsObservations)
{
    NovoPedido([&](FormDriver& d) {
        // Keeps the form's hook and installs one that runs it, then shows an error and aborts, as
        // a failing commit step would.
        auto grava = F_DigitacaoPedidoDetalhe->OnCommit;
        F_DigitacaoPedidoDetalhe->OnCommit = [grava](bool exclusao) {
            grava(exclusao);
            MessageDlg("Gravação recusada.", mtError, {mbOK}, 0);
            Abort();
        };
        PreencheCabecalho();
        DataControls(d).Type("DBMemo1", "Doca 3");
        // The error box is answered with OK so the click returns.
        dialogs.Answer("Gravação recusada.", mrOk);
        d.Click("B_Grava");
        // After the aborted save the record stays in edit, nothing is stored and no transaction is
        // open.
        EXPECT_EQ(Lista().MainTable->State(), dsEdit);
        EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
        EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
        // Stored again once the hook lets it, with the observation as typed.
        F_DigitacaoPedidoDetalhe->OnCommit = grava;
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) FROM KAVRO_VEN.PEDIDO"),
              (Linhas{{"1001", "Doca 3"}}));
}

}  // namespace
