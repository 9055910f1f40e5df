// The price-release list as the order form drives it: a release whose fields are set in the record
// form as its controls would set them, stored by "Grava" through the list's
// checks and the user's release bands; the list's company, statement and defaults.
#include <gtest/gtest.h>

#include "LiberacaoFixture.h"
#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "rtl/DateTime.h"
#include "support/DataControls.h"

using liberacaotest::LiberacaoTest;
using pedidostest::Linhas;

namespace {

using Campos = std::vector<std::pair<std::string, Variant>>;

// Fixture whose helpers drive `lista` as the order form does: the company is chosen through the
// combo and searched, then a release is opened through B_NovoClick, and what was stored is read
// back with Liberacoes.
class ListaLiberacaoTest : public LiberacaoTest {
protected:
    // A new release of the list of company 1 with the valid fields (client 10, agent 20, table 300,
    // condition "30", product 1001, previous price 100), `campos` set after them while the focus
    // rests on a box (so no field's look-up runs again); "Grava", whose refusal shows `recusa`,
    // and then the form is left without saving.
    void NovaLiberacao(const Campos& campos, const std::string& recusa = "")
    {
        // The search runs first so that the list holds company 1 when B_Novo opens the new record.
        Pesquisa(1);
        // The handler is registered before B_NovoClick at the end, because the detail form is
        // shown during that call and is driven from inside it.
        modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& d) {
            d.Focus("ckhLiberarRede");
            // Key and entity codes are both given for client and agent, and display-named fields
            // such as "Número Tabela" are set beside the sequential keys they match.
            Campos todos{{"CODIGO_CLIENTE", Variant(10)},
                         {"CODIGO_ENTIDADE_CLIENTE", Variant(10)},
                         {"CODIGO_REPRESENTANTE", Variant(20)},
                         {"CODIGO_ENTIDADE_REPRESENTANTE", Variant(20)},
                         {"SEQUENCIAL_TABELA_PRECO", Variant(3)},
                         {"Número Tabela", Variant(300)},
                         {"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(1)},
                         {"CODIGO_CONDICAO_PAGAMENTO", Variant("30")},
                         {"SEQUENCIAL_PRODUTO", Variant(1)},
                         {"CODIGO_PRODUTO", Variant("1001")},
                         {"Preço Anterior", Variant(100.0)},
                         {"VARIACAO_UNIDADE_VENDIDA", Variant(0)}};
            // The case's fields come after the defaults and are set in order, so a repeated name
            // overrides its default: "Preço Anterior" 100 followed by a case's 0 leaves 0.
            todos.insert(todos.end(), campos.begin(), campos.end());
            for (const auto& [nome, valor] : todos) {
                // The detail form edits the list's own MainTable record, so setting fields here is
                // what Grava later checks and stores.
                lista->MainTable->FieldByName(nome)->SetValue(valor);
            }
            // The expected refusal is queued before the click because its dialog appears during
            // Grava; with no refusal nothing is queued, so any message would go unanswered.
            if (!recusa.empty()) {
                dialogs.Answer(recusa, mrOk);
            }
            d.Click("B_Grava");
            // A refused save leaves the record being edited, so leaving asks whether to save;
            // answering No discards it and nothing is stored.
            if (!recusa.empty()) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                d.Click("B_Sair");
            }
        });
        // The sender selects the mode: B_Novo inserts here, while the last test passes B_Altera to
        // edit the current row.
        lista->B_NovoClick(lista->B_Novo);
    }
    // The order form's way to the list: the company set in the combo, then the search.
    void Pesquisa(int empresa)
    {
        // The company is set by program rather than picked by the user, and then the search is
        // run.
        lista->DBLookupComboBox1->SetKeyValue(Variant(empresa));
        lista->B_LocalizaClick(lista->B_Localiza);
    }
    void Limpa()
    {
        // User band rows go before the bands, and both before the releases, so each case starts
        // with no band, no right row and no release.
        Executa(
            "DELETE FROM KAVRO_VEN.FAIXA_LIBERACAO_PRECO_USER;\nDELETE FROM KAVRO_VEN.FAIXA_LIBERACAO_PRECO;\n"
            "DELETE FROM KAVRO_VEN.LIBERACAO_PRECO;");
        dialogs.ClearShown();
    }
};

// Percentages come from the drop below the previous price: 100 to 89,996 is 10,004 % and shows as
// 10,00 %, inside 0-10, while 89,994 is 10,006 % and shows as 10,01 %, outside it.
TEST_F(ListaLiberacaoTest, AReleaseBelowThePreviousPriceIsStoredWithinTheBandsOrWithTheRight)
{
    struct Caso {
        const char* nome;
        // Each band is (minimum, maximum, type); "P" bands compare the percentage drop and "V"
        // bands compare the drop in money.
        std::vector<std::tuple<double, double, const char*>> faixas;
        // The user's right to release outside the bands, stored by Permissao; when it is used,
        // LIBERADO_PRECO_FORA_ALCADA is stored as 1.
        bool permite;
        double anterior;
        double liberado;
        // Empty means Grava is expected to store without any message.
        std::string recusa;
        // Empty means nothing may be stored.
        Linhas gravado;  // PRECO_LIBERADO, LIBERADO_PRECO_FORA_ALCADA, USUARIO
    };
    // In the two-band case a drop of 10 exceeds both 0-5 % and 6-8 money, and the refusal is
    // worded with the last band's type, in money.
    const std::vector<Caso> casos{
        {"10,00 % rounds into 0-10", {{0, 10, "P"}}, false, 100, 89.996, "", {{"89,996", "0", "VEND1"}}},
        {"10,01 % is outside",
         {{0, 10, "P"}},
         false,
         100,
         89.994,
         "Usuário não tem permissão de liberação de preço de 10,01%",
         {}},
        {"outside with the right", {{0, 10, "P"}}, true, 100, 89.994, "", {{"89,994", "1", "VEND1"}}},
        {"a value band compares cents", {{0, 5, "V"}}, false, 100, 95, "", {{"95", "0", "VEND1"}}},
        {"outside a value band shows the price",
         {{0, 5, "V"}},
         false,
         100,
         94.99,
         "Usuário não tem permissão de liberação de preço de R$ 94,9900",
         {}},
        {"the lower band decides, the last one refuses",
         {{0, 5, "P"}, {6, 8, "V"}},
         false,
         100,
         90,
         "Usuário não tem permissão de liberação de preço de R$ 90,0000",
         {}},
        {"no band, no right", {}, false, 100, 90, "Usuário não tem permissão para liberação de preço.", {}},
        {"no band with the right", {}, true, 100, 90, "", {{"90", "1", "VEND1"}}},
        {"a negative price with no previous one",
         {},
         true,
         0,
         -1,
         "O Preço Liberado não pode ser negativo. Por favor, verifique!",
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows stored by one case would otherwise show up in the next case's Liberacoes.
        Limpa();
        for (const auto& [minimo, maximo, tipo] : c.faixas) {
            Faixa(minimo, maximo, tipo);
        }
        Permissao(c.permite);
        // Previous and released prices override the default previous price of 100.
        NovaLiberacao({{"Preço Anterior", Variant(c.anterior)}, {"Preço Liberado", Variant(c.liberado)}}, c.recusa);
        EXPECT_EQ(Liberacoes("PRECO_LIBERADO, LIBERADO_PRECO_FORA_ALCADA, USUARIO"), c.gravado);
    }
}

// A band exists, so its absence from the trace shows that the band table was not read.
TEST_F(ListaLiberacaoTest, APriceNotBelowThePreviousOneReadsNoBandAndKeepsTheFlagAtZero)
{
    Faixa(0, 1);
    // Only the queries made from here on are checked.
    Trace().Clear();
    NovaLiberacao({{"Preço Liberado", Variant(100.0)}});
    EXPECT_TRUE(Trace().Containing("FAIXA_LIBERACAO_PRECO").empty());
    EXPECT_TRUE(Trace().Containing("PERMITE_PREC_FORA_FX_LIBERACAO").empty());
    // The condition's sequential 1 comes from the defaults in NovaLiberacao.
    EXPECT_EQ(Liberacoes("PRECO_ANTERIOR, PRECO_LIBERADO, LIBERADO_PRECO_FORA_ALCADA, SEQUENCIAL_CONDICAO_PAGAMENTO"),
              (Linhas{{"100", "100", "0", "1"}}));
}

TEST_F(ListaLiberacaoTest, TheChecksRefuseInTheirOrderAndNothingIsStored)
{
    // With the right granted, a band can never be the reason for a refusal here.
    Permissao(true);
    struct Caso {
        const char* nome;
        std::string preparo;
        Campos campos;
        std::string recusa;
    };
    // Each case breaks two checks where it can, and the message shows which runs first: an
    // inactive client with no product gives the client message, and no product with an unknown
    // table gives the product message.
    const std::vector<Caso> casos{
        {"inactive client before the product",
         "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 10;",
         {{"SEQUENCIAL_PRODUTO", Variant::Null()}},
         "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"no product before the table",
         "",
         {{"SEQUENCIAL_PRODUTO", Variant::Null()}, {"Número Tabela", Variant(99)}},
         "Não foi informado o produto. Por favor, verifique!"},
        {"no released price",
         "",
         {{"Preço Liberado", Variant::Null()}},
         "Não foi informado o Preço Liberado. Por favor, verifique!"},
        {"unknown table",
         "",
         {{"Número Tabela", Variant(99)}, {"Preço Liberado", Variant(90.0)}},
         "Tabela de Preço não existente ou não permitida para a empresa selecionada! "},
        {"a condition the table does not take",
         "",
         {{"SEQUENCIAL_CONDICAO_PAGAMENTO", Variant(7)}, {"Preço Liberado", Variant(90.0)}},
         "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !"},
        {"planned quantity of a varying table",
         "",
         {{"SEQUENCIAL_TABELA_PRECO", Variant(4)},
          {"Número Tabela", Variant(400)},
          {"VARIACAO_UNIDADE_VENDIDA", Variant(1)},
          {"Preço Liberado", Variant(99.0)}},
         "A Tabela de Preço informada exige que seja informado a Quantidade Prevista. Por favor verifique."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every entity is reactivated before each case, so the first case's inactive client does
        // not carry into the later ones.
        Executa("UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1;\n" + c.preparo);
        NovaLiberacao(c.campos, c.recusa);
        EXPECT_TRUE(Liberacoes("ID_LIBERACAO_PRECO").empty());
    }
}

TEST_F(ListaLiberacaoTest, AReleaseOnAUnitTableHasNoConditionAndItsPreviousPriceComesFromTheTable)
{
    // Gives table 1 a price of 80 and a cost of 50 for product 1.
    Executa(
        "INSERT INTO KAVRO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, "
        "PRECO_CUSTO) VALUES (1, 1, 80, 50);");
    NovaLiberacao({{"SEQUENCIAL_TABELA_PRECO", Variant(1)},
                   {"Número Tabela", Variant(100)},
                   {"Preço Anterior", Variant(80.0)},
                   {"Preço Liberado", Variant(80.0)},
                   {"PESO_MINIMO_LIBERACAO", Variant(12)}});
    // The condition is expected to be NULL even though the defaults set sequential 1, and the cost
    // 50 comes from the table row because no cost was typed.
    EXPECT_EQ(Liberacoes("SEQUENCIAL_CONDICAO_PAGAMENTO, PRECO_ANTERIOR, PRECO_CUSTO_ANTERIOR, PESO_MINIMO_LIBERACAO, "
                         "CODIGO_EMPRESA, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), VENDA_LIBERADA, REDE"),
              (Linhas{{"NULL", "80", "50", "12", "1", "12/06/2024", "0", "0"}}));
}

TEST_F(ListaLiberacaoTest, UnderMetodoCANewReleaseStartsWithTheKeyOfTheNewestReleaseOnATableInForce)
{
    // Release 90 is older and on table 3, with agent 21; release 91 is newer but on cancelled
    // table 5, so the key of 90 is the one expected to be copied.
    Executa(
        "UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = 'METODO_C';\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, "
        "TIPO_PRECO, CANCELADO) VALUES (5, 1, 500, 'Cancelada', 'UN', 1);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, PRECO_ANTERIOR, PRECO_LIBERADO) VALUES (90, 1, 10, 21, 3, 1, 2, TRUNC(SYSDATE) - 5, 100, "
        "90);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_ANTERIOR, "
        "PRECO_LIBERADO) VALUES (91, 1, 10, 20, 5, 1, TRUNC(SYSDATE), 100, 90);");
    Pesquisa(1);
    std::vector<std::string> novos;
    // The handler only reads the fields the new record starts with and then leaves without saving.
    modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& d) {
        TQuery* q = lista->MainTable;
        for (const char* campo :
             {"CODIGO_CLIENTE", "CODIGO_REPRESENTANTE", "Representante", "Número Tabela", "Condição Pagamento",
              "CODIGO_CONDICAO_PAGAMENTO", "SEQUENCIAL_PRODUTO", "Preço Anterior", "Usuário Liberação"}) {
            novos.push_back(q->FieldByName(campo)->AsString());
        }
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    lista->B_NovoClick(lista->B_Novo);
    // Client, agent 21, table 300 and condition "30" come from release 90, while product and
    // previous price start empty.
    EXPECT_EQ(novos, (std::vector<std::string>{"10", "21", "Vendedor Um", "300", "30 dias", "30", "", "", "VEND1"}));
}

TEST_F(ListaLiberacaoTest, TheListShowsOneCompanyAndEditingNeverChangesTheStoredKeyOrPreviousPrice)
{
    EXPECT_EQ(lista->DBLookupComboBox1->ListTexts(),
              (std::vector<std::string>{"( 01) Frigorífico Alfa", "( 02) Frigorífico Beta"}));
    // Release 70 belongs to company 2 and release 71 to company 1, so each company's list shows a
    // single row.
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "DATA_VENCIMENTO, PRECO_ANTERIOR, PRECO_LIBERADO, PRECO_CUSTO_ANTERIOR) VALUES (70, 2, 10, 20, 6, 1, 1, "
        "TRUNC(SYSDATE), 100, 96, 60);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_ANTERIOR, "
        "PRECO_LIBERADO) VALUES (71, 1, 10, 20, 3, 1, TRUNC(SYSDATE), 100, 97);");
    Trace().Clear();
    Pesquisa(2);
    EXPECT_TRUE(Trace().Containing("KAVRO_VEN.PARAMETROS").empty()) << "the company set by program reads nothing";
    EXPECT_TRUE(GridShows(*lista->DBGrid1,
                          {{"12/06/2024", "Mercado Dez", "Picanha resfriada", "100,0000", "96,0000", "Agente Vinte"}}));
    EXPECT_EQ(GridTitles(*lista->DBGrid1),
              (std::vector<std::string>{"Data", "Cliente", "Produto", "Anterior", "Liberado", "Representante"}));

    // The right lets the drop to 95 be stored without any band.
    Permissao(true);
    // Previous price, cost and date are changed in the form, yet the stored row keeps 100, 60 and
    // its due date, while the released price and commission are taken.
    modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& d) {
        TQuery* q = lista->MainTable;
        q->FieldByName("Preço Anterior")->SetAsFloat(50);
        q->FieldByName("PRECO_CUSTO_ANTERIOR")->SetAsFloat(10);
        q->FieldByName("Data")->SetAsDateTime(EncodeDate(2024, 1, 2));
        q->FieldByName("Preço Liberado")->SetAsFloat(95);
        q->FieldByName("COMISSAO")->SetAsFloat(2.5);
        d.Click("B_Grava");
    });
    // Edits the current row, which is release 70, the only one the company 2 list shows.
    lista->B_NovoClick(lista->B_Altera);
    EXPECT_EQ(
        Liberacoes("ID_LIBERACAO_PRECO, TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), PRECO_ANTERIOR, "
                   "PRECO_CUSTO_ANTERIOR, PRECO_LIBERADO, COMISSAO"),
        (Linhas{{"70", "12/06/2024", "100", "60", "95", "2,5"}, {"71", "12/06/2024", "100", "NULL", "97", "NULL"}}));
}

}  // namespace
