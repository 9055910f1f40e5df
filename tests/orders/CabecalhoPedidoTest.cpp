// The order header's customer, category, price table, payment condition and species fields, typed
// and picked as a user does on a new order of the agent 40 (entity 4100) for the customer 30
// (entity 3100): the codes users type are entity codes, unlike the customer and agent codes.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/U_FuncoesBanco.h"
#include "grid/Column.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "support/SearchDialogs.h"
#include "vcl/Dialogs.h"
#include "vcl/WinApi.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using Script = std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>;

// Seed shared by every test: agent 40 on entity 41 (code 4100), which the user VEND1's employee
// row now points to, and customer 30 on entity 31 (code 3100) with postal code 88500000. The
// customer is linked to agent 40 and to region 1, and both get species 1, with a minimum order of
// 50 on the agent side. The category, table, region, line, team and species rows numbered 1 are
// referred to here but not inserted.
const char* const kTrinta = R"SQL(
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (41, 4100, 'Agente Quarenta', 'Agente Quarenta');
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (40, 41);
UPDATE KAVRO_RH.FUNCIONARIO SET ID_ENTIDADE = 41 WHERE USERNAME = 'VEND1';
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CEP) VALUES (31, 3100, 'Carnes Trinta Ltda', 'Carnes Trinta', '88500000');
INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CIDADE, ENDERECO, NUMERO, BAIRRO, CEP, TIPO_PESSOA, SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_REGIAO_VENDA)
  VALUES (30, 31, '30.000.000/0001-30', 'Carnes Trinta Ltda', 'Carnes Trinta', 'SC', 'Lages', 'Rua Um', '30', 'Centro', '88500000', 'J', 1, 1);
INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (30, 40);
INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 40);
INSERT INTO KAVRO_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 40);
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (1, 40);
INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (1, 40);
INSERT INTO KAVRO_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (40, 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (30, 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) VALUES (40, 1, 50);
)SQL";

// Each test builds on the seed with its own rows, then drives new or saved orders through the
// detail form. Answers to dialogs and modal forms are registered before the action that raises
// them.
class OrderHeaderFieldsTest : public PedidosTest {
protected:
    // The seed runs after the base SetUp so that its rows sit on top of the base data. Changes a
    // test makes with Executa stay in place for the rest of that test, including later Novo calls.
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa(kTrinta);
    }
    // The header row being typed is the current row of the list's MainTable, so Valor reads what
    // the form's fields have written so far.
    [[nodiscard]] TDataSet& Cabecalho() { return *Lista().MainTable; }
    // Columns are compared as text. A null column reads as an empty string, which is why "no
    // value" is asserted with empty() or "".
    [[nodiscard]] std::string Valor(const char* coluna) { return Cabecalho().FieldByName(coluna)->AsString(); }
    // A new order whose agent field has accepted the user's agent; an item form that the complete
    // header opens is left at once.
    void Novo(const Script& script)
    {
        // Registered with Always, so every item form opened during this new order is closed. The
        // save prompt is answered No, so no item row is written.
        modals.Always("F_DigitacaoPedidoDetalheProduto", [this](FormDriver& di) {
            dialogs.AnswerAlways("Dados alterados. Deseja gravar o registro?", mrNo);
            di.Click("B_Sair");
        });
        // The script runs inside the open form. Sai then leaves the form whatever state the script
        // left it in, so a script that ends on a refused field must put an accepted value back
        // first.
        NovoPedido([&](FormDriver& d) {
            // Set before the script so the agent field counts as accepted without being left.
            // Tests that reset it to false do so to make a later completed header not start item
            // entry.
            F_DigitacaoPedidoDetalhe->Agente_OK = true;
            script(*F_DigitacaoPedidoDetalhe, d);
            Sai(d);
        });
    }
    // The next dialog shows this text with this icon and is answered OK.
    void Espera(const std::string& texto, TMsgDlgType tipo)
    {
        // A one-shot answer for that exact text. The icon is checked inside the answer, so a wrong
        // icon fails with the message text attached while the dialog is still answered OK.
        dialogs.AnswerWith(texto, [texto, tipo](TDialogRequest& r) {
            EXPECT_EQ(r.Type, tipo) << texto;
            return mrOk;
        });
    }
    // A refusal the field repeats when the form is left with the focus in it: answered OK each time.
    void Recusa(const std::string& texto) { dialogs.AnswerAlways(texto, mrOk); }
    // Only messages answered through a standing answer appear in StandingShown, so this finds
    // refusals registered with Recusa and not those answered with Espera.
    [[nodiscard]] bool Recusou(const std::string& texto) const
    {
        // The list is taken by reference and searched for an exact match, so trailing spaces and
        // carriage returns in the texts must match too.
        const std::vector<std::string>& vistos = dialogs.StandingShown();
        return std::find(vistos.begin(), vistos.end(), texto) != vistos.end();
    }
    // Counts how many times a modal form of that class was opened, for example 0 when a disabled
    // lookup button was never clicked.
    [[nodiscard]] int Abertos(const char* classe) const
    {
        const std::vector<std::string>& abertos = modals.Opened();
        return static_cast<int>(std::count(abertos.begin(), abertos.end(), classe));
    }
    // The item form, when it opens, is left at once.
    void SaiDoItem()
    {
        // Registered with On rather than Always. Tests that expect an item form call this before
        // Novo, alongside the handler that Novo registers itself.
        modals.On("F_DigitacaoPedidoDetalheProduto", [this](FormDriver& di) {
            dialogs.AnswerAlways("Dados alterados. Deseja gravar o registro?", mrNo);
            di.Click("B_Sair");
        });
    }
    // The item form counts as opened only when the header was complete on leaving a field. Tests
    // read 1 as "the header completed" and 0 as "something stayed open or refused".
    [[nodiscard]] int ItensAbertos() const
    {
        const std::vector<std::string>& abertos = modals.Opened();
        return static_cast<int>(std::count(abertos.begin(), abertos.end(), "TF_DigitacaoPedidoDetalheProduto"));
    }
    // The numbers under a key of KAVRO.CLAUSULA_IN, a table of the library's own session.
    [[nodiscard]] std::vector<std::string> Chave(int chave)
    {
        // The key is bound as a float, and the rows come back ordered by NUMERO, so the expected
        // vectors are compared in ascending order.
        auto q = NovaQuery("SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = :C ORDER BY NUMERO");
        q->ParamByName("C")->SetAsFloat(chave);
        q->Open();
        std::vector<std::string> numeros;
        for (q->First(); !q->Eof(); q->Next()) {
            numeros.push_back(q->FieldByName("NUMERO")->AsString());
        }
        return numeros;
    }
    // Empties a field as the user does, with the backspace key, and leaves it.
    static void Esvazia(FormDriver& d, const std::string& campo) { d.Type(campo, "1").Key(VK_BACK).Key(VK_TAB); }
    // When no control is active the result is an empty string, which never equals a field name in
    // the assertions.
    [[nodiscard]] std::string Foco(TF_DigitacaoPedidoDetalhe& f)
    {
        return f.ActiveControl() != nullptr ? f.ActiveControl()->Name() : std::string();
    }
};

// The customer is typed by its entity code 3100. The header ends up holding the customer code 30,
// the entity id 31, and the single category, table, condition and species, all found from that one
// entry.
TEST_F(OrderHeaderFieldsTest, TheCustomerFillsTheHeaderAndOpensTheFirstItemOfANewOrder)
{
    SaiDoItem();
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // Cleared just before the customer entry so that the traced statements below come only
        // from that field's exit.
        Trace().Clear();
        DataControls(d).Enter("DBEdit4", "3100");
        // The streamed front() is evaluated only when the expectation fails, that is, when the
        // list is not empty.
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
        EXPECT_EQ(Valor("CODIGO_CLIENTE"), "30");
        EXPECT_EQ(Valor("ID_ENTIDADE_CLIENTE"), "31");
        EXPECT_EQ(Valor("SEQUENCIAL_REGIAO_VENDA"), "1");
        EXPECT_EQ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO"), "1");
        EXPECT_EQ(Valor("DESCRICAO_CATEGORIA"), "Venda");
        // One table, one condition and one species of the customer: taken and fixed.
        EXPECT_EQ(Valor("NUMERO_TABELA"), "100");
        EXPECT_FALSE(f.DBEdit5->Enabled());
        EXPECT_EQ(Valor("CODIGO_CONDICAO_PAGAMENTO"), "30");
        EXPECT_EQ(Valor("SEQUENCIAL_CONDICAO_PAGAMENTO"), "1");
        EXPECT_FALSE(f.DBEdit6->Enabled());
        EXPECT_EQ(Valor("ID_ESPECIE_COBRANCA"), "1");
        // The minimum instalment value comes out formatted with the locale's thousands and decimal
        // separators.
        EXPECT_EQ(Valor("DESCR_VALOR_MIN_PARCELA"), "1.500,00");
        EXPECT_FALSE(f.DBEdit11->Enabled());
        EXPECT_TRUE(f.EspeciePagamento_OK);
        // With the species fixed and accepted, the payment situation panel stays hidden. The
        // two-species test shows it while the species is still open.
        EXPECT_FALSE(f.pnlSituacaoPagamento->Visible());
        // The species and address look-ups take the customer's own code and its entity's code.
        const auto especies = Trace().Containing("FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE");
        ASSERT_FALSE(especies.empty());
        EXPECT_EQ(VarToStr(especies.front().Value("CODIGO")), "30");
        const auto entidade = Trace().Containing("A.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
        // Exactly one entity lookup by code, bound to the typed 3100 rather than the customer code
        // 30.
        ASSERT_EQ(entidade.size(), 1u);
        EXPECT_EQ(VarToStr(entidade.front().Value("CODIGO_ENTIDADE")), "3100");
    });
    // The complete header opened the first item once, and SaiDoItem closed it.
    EXPECT_EQ(ItensAbertos(), 1);
    // The saved order stores customer and agent codes (30 and 40), not the entity codes 4100 and
    // 3100 the user sees.
    EXPECT_EQ(Consulta("SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE FROM KAVRO_VEN.PEDIDO"), (Linhas{{"30", "40"}}));
}

// F3 in the customer field opens the global search restricted to the agent's customers in its
// regions. The rows seen are recorded so the filter can be checked.
TEST_F(OrderHeaderFieldsTest, F3PicksTheCustomerAmongTheAgentsOfItsRegions)
{
    SaiDoItem();
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        searchtest::SeenSearch visto;
        // Picks the row whose Código column shows the entity code 3100 and records what the search
        // showed.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "3100", &visto));
        d.Focus("DBEdit4").Key("F3");
        EXPECT_EQ(visto.rows.size(), 1u) << "only the agent's customers of its regions";
        EXPECT_EQ(visto.field, "Fantasia");
        EXPECT_EQ(visto.operador, "Contendo");
        // The search wrote the agent's regions under key 2 of the session table: here only region
        // 1.
        EXPECT_EQ(Chave(2), (std::vector<std::string>{"1"}));
        EXPECT_EQ(Valor("CODIGO_CLIENTE"), "30");
        EXPECT_TRUE(f.Cliente_OK);
    });
    EXPECT_EQ(ItensAbertos(), 1);
}

// Two categories and no default, so the customer proposes none and keeps the 1 set beforehand. The
// delivery date flag is false and the return invoice panel is shown, so the focus stops at
// DBNotaDevolucao, and because the header is incomplete no item opens.
TEST_F(OrderHeaderFieldsTest, AMissingFlagSendsTheFocusToTheFieldBeforeItsOwn)
{
    // Two categories of the agent and none its default: the category already typed stays.
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (2, 'Reposição', 1);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) "
        "VALUES (2, 40);");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.DataEntrega_OK = false;
        // Written straight into the header before the customer, playing the part of a category
        // already typed.
        Cabecalho().FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetAsInteger(1);
        // Forces the return invoice panel visible so that DBNotaDevolucao is a place the focus can
        // land.
        f.pnlNotaDevolucao->SetVisible(true);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(f.Categoria_OK);
        EXPECT_EQ(Foco(f), "DBNotaDevolucao");
    });
    EXPECT_EQ(ItensAbertos(), 0);
}

// The default category comes from every category of the agent: an inactive default is proposed
// and refused by the category field, not replaced by the other category.
TEST_F(OrderHeaderFieldsTest, TheAgentsInactiveDefaultCategoryIsProposedAndRefused)
{
    // Category 4 is inactive but is the agent's default. It is proposed anyway and then refused by
    // the category field's own check.
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (4, 'Inativa', 0);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, "
        "\"DEFAULT\") VALUES (4, 40, 1);");
    const std::string naoLocalizada =
        "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se está "
        "ativa!";
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // Registered before the customer entry because the refusal comes from the category field
        // during the customer's exit, and may repeat when the form is left.
        Recusa(naoLocalizada);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Recusou(naoLocalizada));
        // The refused default stays in the column, while its description stays empty and its flag
        // false.
        EXPECT_EQ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO"), "4");
        EXPECT_TRUE(Valor("DESCRICAO_CATEGORIA").empty());
        EXPECT_FALSE(f.Categoria_OK);
        EXPECT_EQ(Foco(f), "DBEdit3");
        // An accepted category releases the focus so that Sai can leave the form.
        DataControls(d).Enter("DBEdit3", "1");
    });
    EXPECT_EQ(ItensAbertos(), 0);
}

// The condition the situation lists twice (here once per company) is two rows: the principal one
// is proposed, the field stays open and no item entry starts.
TEST_F(OrderHeaderFieldsTest, AConditionListedTwiceIsProposedButLeftOpen)
{
    // Every situation condition is marked principal, and condition 1 is listed again for company
    // 2. The lookup therefore finds two rows for one condition: it is still proposed, but the
    // field stays enabled and the flag false.
    Executa(
        "UPDATE KAVRO_FIN.CONDICAO_SITUACAO SET PRINCIPAL = 1;\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE, "
        "CODIGO_EMPRESA) VALUES (1, 1, 2);");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_EQ(Valor("CODIGO_CONDICAO_PAGAMENTO"), "30");
        EXPECT_EQ(Valor("SEQUENCIAL_CONDICAO_PAGAMENTO"), "1");
        EXPECT_TRUE(f.DBEdit6->Enabled());
        EXPECT_FALSE(f.CondicaoPagamento_OK);
    });
    EXPECT_EQ(ItensAbertos(), 0);
}

// FILTRO_DIGITACAO_PEDIDO chooses the message. E keeps the typed entity code, while R also empties
// it. In both, the focus stays in the customer field and no customer code is written.
TEST_F(OrderHeaderFieldsTest, TheAgentTestRefusesAnotherAgentsCustomer)
{
    struct Caso {
        const char* filtro;
        const char* mensagem;
        bool esvazia;
    };
    const Caso casos[] = {
        {"E", "Este Cliente não é deste Representante!", false},
        {"R", "Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!", true},
    };
    // Each case updates the parameter before its own Novo. The update is not undone, so the code
    // after the loop runs with filter R.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        Executa(std::string("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = '") + c.filtro +
                "' WHERE CODIGO_EMPRESA = 1;");
        Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            Recusa(c.mensagem);
            // "10" is an entity code that is not a customer of agent 40, so the agent test refuses
            // it.
            DataControls(d).Enter("DBEdit4", "10");
            EXPECT_TRUE(Recusou(c.mensagem));
            EXPECT_EQ(Valor("CODIGO_ENTIDADE_CLIENTE"), c.esvazia ? "" : "10");
            EXPECT_EQ(Foco(f), "DBEdit4");
            EXPECT_TRUE(Valor("CODIGO_CLIENTE").empty());
            // Emptying the field is what lets the focus go, so the form can be left after the
            // refusal.
            Esvazia(d, "DBEdit4");
        });
    }
    // An agent without regions is refused by its field, which keeps the focus and the typing, each
    // time the focus would leave it.
    Executa("DELETE FROM KAVRO_FIN.REGIAO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 40;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        const std::string semRegiao =
            "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há "
            "permissões nas regiões de venda para o usuário ! ";
        // Counts how many times that exact message was shown. Each repeated refusal adds one, so
        // the count equals the number of Tabs that were refused.
        const auto recusas = [&] {
            const std::vector<std::string>& vistos = dialogs.StandingShown();
            return std::count(vistos.begin(), vistos.end(), semRegiao);
        };
        Recusa(semRegiao);
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            d.Key("Tab");
            // After the first Tab the count is 1, and after the second it is 2: the refusal is
            // shown again, not remembered.
            EXPECT_EQ(recusas(), vez);
            EXPECT_EQ(Foco(f), "DBEdit1");
            EXPECT_EQ(d.Text("DBEdit1"), "4100");
        }
        // Given a region the agent passes; when it loses it meanwhile, it passes no customer: its
        // key holds the single region 0.
        Executa(
            "INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1, "
            "40);");
        d.Key("Tab");
        // The count stays at 2, so the Tab after the region insert raised no new refusal and the
        // focus left DBEdit1.
        EXPECT_EQ(recusas(), 2);
        EXPECT_NE(Foco(f), "DBEdit1");
        Executa("DELETE FROM KAVRO_FIN.REGIAO_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 40;");
        // The filter is still R from the loop, so the customer entry is refused with its message.
        Recusa(casos[1].mensagem);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Recusou(casos[1].mensagem));
        // The agent, now without regions, wrote the single region 0 under key 2, which matches no
        // customer.
        EXPECT_EQ(Chave(2), (std::vector<std::string>{"0"}));
    });
}

// Customer 30 now has tables 1 and 2, with 2 as its default, and species 1 and 2, with 2 as its
// default. The defaults 200 and 2 are proposed, and both fields stay enabled because there is more
// than one choice.
TEST_F(OrderHeaderFieldsTest, TwoTablesAndTwoSpeciesWithADefaultAreProposedAndStayOpen)
{
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES (30, 1, "
        "0);\n"
        "INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES (30, 2, "
        "1);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES (30, 2, "
        "1);");
    SaiDoItem();
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_EQ(Valor("NUMERO_TABELA"), "200");
        EXPECT_TRUE(f.DBEdit5->Enabled());
        // Seeing the minimum price column for table 200 depends on the base data for table 2, per
        // the attached message.
        EXPECT_TRUE(f.cxGridItensDBTVPRECO_MINIMO->Visible()) << "table 200 varies the units sold";
        EXPECT_EQ(Valor("ID_ESPECIE_COBRANCA"), "2");
        EXPECT_EQ(Valor("TIPO_ESPECIE_COBRANCA"), "CT");
        // Species 2 carries no minimum instalment, shown as "Não há" in place of an amount.
        EXPECT_EQ(Valor("DESCR_VALOR_MIN_PARCELA"), "Não há");
        EXPECT_TRUE(f.DBEdit11->Enabled());
        EXPECT_TRUE(f.B_EspeciePagamento->Enabled());
        EXPECT_FALSE(f.EspeciePagamento_OK);
        // The species is still open, so the payment situation panel is shown. The customer's
        // default species id is kept in especie_pagamento_cliente.
        EXPECT_TRUE(f.pnlSituacaoPagamento->Visible());
        EXPECT_EQ(f.especie_pagamento_cliente, 2);

        // The customer's own tables are offered; the other one is taken.
        searchtest::SeenSearch tabelas;
        // Picks row index 1 of the customer's two tables. The result is table 100, so the lookup
        // lists only the customer's tables and not the agent's.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &tabelas));
        d.Focus("DBEdit5").Key("F3");
        EXPECT_EQ(tabelas.rows.size(), 2u);
        EXPECT_EQ(Valor("NUMERO_TABELA"), "100");
        EXPECT_EQ(Valor("DESCRICAO_TABELA_PRECO"), "Tabela Padrão");
        EXPECT_TRUE(f.TabelaPreco_OK);

        // Picking the other species checks it against the condition and the customer.
        searchtest::SeenSearch visto;
        // Picks the row showing Código 1, and the two rows seen are the customer's two species.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "1", &visto));
        d.Click("B_EspeciePagamento");
        EXPECT_EQ(visto.rows.size(), 2u);
        EXPECT_EQ(Valor("ID_ESPECIE_COBRANCA"), "1");
        EXPECT_EQ(Valor("TIPO_ESPECIE_COBRANCA"), "BO");
        EXPECT_TRUE(f.EspeciePagamento_OK);
        // Accepting species 1 hides the situation panel again and completes the header. That is
        // why the item form opens exactly once below.
        EXPECT_FALSE(f.pnlSituacaoPagamento->Visible());
    });
    EXPECT_EQ(ItensAbertos(), 1) << "the species completed the header";
}

// Four new orders, each refused or emptied in the customer field. The database changes between
// them carry over from one to the next.
TEST_F(OrderHeaderFieldsTest, TheCustomerFieldsRefusalsAndItsEmptyAndUnchangedValues)
{
    // Without a species the header stays incomplete, so leaving the agent field opens no item.
    Executa(
        "DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 30;\n"
        "DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = 40;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // Focusing the customer field is what leaves the agent field, which accepts the agent
        // there. Resetting the flag afterwards keeps later steps from starting item entry.
        d.Focus("DBEdit4");  // the agent field, left now, accepts the agent
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        // Emptied: only the customer's own columns go.
        Esvazia(d, "DBEdit4");
        EXPECT_TRUE(Valor("CODIGO_CLIENTE").empty());
        EXPECT_TRUE(Valor("NOME_CLIENTE").empty());
        EXPECT_EQ(Valor("ID_ENTIDADE_CLIENTE"), "0");
        EXPECT_EQ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO"), "1");
        EXPECT_TRUE(f.Cliente_OK);
    });

    // The species come back and entity 31 is made inactive, so the next entry is refused for the
    // inactive entity.
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (30, 1);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) "
        "VALUES (40, 1, 50);\n"
        "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Focus("DBEdit4");  // the agent field, left now, accepts the agent
        f.Agente_OK = false;
        const std::string inativo =
            "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
        Recusa(inativo);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Recusou(inativo));
    });

    // The entity is active again, but the customer loses its region and the filter is E. The
    // refusal then names the missing region and leaves the category unfilled.
    Executa(
        "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 31;\n"
        "UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE CODIGO_CLIENTE = 30;\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Focus("DBEdit4");
        f.Agente_OK = false;  // a refusal, not the start of item entry
        const std::string semRegiao =
            " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou "
            "informe uma região \r na tela de seleção de pedidos.";
        Recusa(semRegiao);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Recusou(semRegiao));
        // The refusal stops the customer's exit before any defaults are proposed, so even the
        // single category stays empty.
        EXPECT_TRUE(Valor("SEQUENCIAL_CATEGORIA_PEDIDO").empty()) << "no defaults after the refusal";
    });

    // The entity's address is checked apart from the customer's own.
    Executa(
        "UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 1 WHERE CODIGO_CLIENTE = 30;\n"
        "UPDATE KAVRO_VEN.ENTIDADE SET CEP = NULL WHERE ID_ENTIDADE = 31;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Focus("DBEdit4");
        f.Agente_OK = false;  // a refusal, not the start of item entry
        const std::string semCep = "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!";
        Recusa(semCep);
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Recusou(semCep));
    });
    // Counts openings over all four orders: none of them reached a complete header.
    EXPECT_EQ(ItensAbertos(), 0);
}

// Saved order 50 already holds customer 30. Calling the exit handler directly with that value
// unchanged skips the agent and category look-ups but still queries the discount conditions, and
// leaves Cliente_OK false.
TEST_F(OrderHeaderFieldsTest, AnUnchangedCustomerSkipsTheAgentTestAndTheDefaultsButNotTheDiscounts)
{
    Pedido(50, {{"CODIGO_CLIENTE", "30"}, {"CODIGO_REPRESENTANTE", "40"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        // Enabled by hand so the exit handler runs on a field that a saved order may show
        // disabled.
        f.DBEdit4->SetEnabled(true);
        Trace().Clear();
        f.DBEdit4Exit(f.DBEdit4);
        EXPECT_TRUE(Trace().Containing("CLIENTE_REPRESENTANTE").empty());
        EXPECT_TRUE(Trace().Containing("CATEGORIA_PEDIDO_REPRESENTANTE").empty());
        EXPECT_FALSE(Trace().Containing("PKG_CONDICAO_DESCONTO").empty());
        EXPECT_FALSE(f.Cliente_OK);
    });
}

TEST_F(OrderHeaderFieldsTest, TheCategoryFieldAndItsLookup)
{
    // Category 2 is active, flagged for products short and company permission, and is the agent's
    // default. Category 3 is inactive. Both belong to agent 40 alongside category 1.
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA, "
        "FATURAMENTO_PRODUTO_FALTA, PERMISSAO_EMPRESA) VALUES (2, 'Reposição', 1, 1, 1);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (3, 'Antiga', 0);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE, "
        "\"DEFAULT\") VALUES (2, 40, 1);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) "
        "VALUES (3, 40);");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        // The agent's default category needs a return invoice.
        EXPECT_EQ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO"), "2");
        EXPECT_TRUE(f.pnlNotaDevolucao->Visible());
        EXPECT_FALSE(f.NotaDevolucao_Ok);
        EXPECT_TRUE(f.Categoria_OK);

        // The lookup leaves out what the company may not use and what is inactive.
        searchtest::SeenSearch visto;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &visto));
        d.Click("B_Categoria");
        // Only category 1 is listed: 2 is left out by the company permission and 3 because it is
        // inactive. The rows show code, description and a third column.
        EXPECT_EQ(visto.rows, (std::vector<std::vector<std::string>>{{"1", "Venda", "0"}}));
        EXPECT_EQ(visto.field, "Descrição");
        EXPECT_EQ(Valor("SEQUENCIAL_CATEGORIA_PEDIDO"), "1");
        // Choosing category 1 hides the return invoice panel and marks the invoice as not needed.
        EXPECT_FALSE(f.pnlNotaDevolucao->Visible());
        EXPECT_TRUE(f.NotaDevolucao_Ok);

        // Typed, an inactive one is refused after the flag followed it.
        const std::string naoLocalizada =
            "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se "
            "está ativa!";
        Recusa(naoLocalizada);
        // Typing inactive category 3 is refused. Its description is cleared and the focus stays,
        // until category 1 is typed again so the form can be left.
        DataControls(d).Enter("DBEdit3", "3");
        EXPECT_TRUE(Recusou(naoLocalizada));
        EXPECT_TRUE(Valor("DESCRICAO_CATEGORIA").empty());
        EXPECT_FALSE(f.Categoria_OK);
        EXPECT_EQ(Foco(f), "DBEdit3");
        DataControls(d).Enter("DBEdit3", "1");
    });

    // A mode outside 0 to 3 has no categories at all.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 7 WHERE CODIGO_EMPRESA = 1;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_TRUE(Valor("SEQUENCIAL_CATEGORIA_PEDIDO").empty());
        const std::string invalido = "Filtro de Categoria de Pedido inválido nos Parâmetros Comerciais: 7";
        Recusa(invalido);
        DataControls(d).Enter("DBEdit3", "1");
        EXPECT_TRUE(Recusou(invalido));
        // Emptied so that the invalid-filter refusal does not hold the focus when the form is
        // left. The flag still stays false.
        Esvazia(d, "DBEdit3");
        EXPECT_FALSE(f.Categoria_OK);
    });
}

TEST_F(OrderHeaderFieldsTest, ThePriceTableFieldTestsTheBlockTheOwnerAndTheNegotiation)
{
    // Agent 40 gets table 2. Its latest event is a block dated after its release, so it counts as
    // blocked. Table 1 loses its negotiation kind and unit variation.
    Executa(
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (2, "
        "40);\n"
        "INSERT INTO KAVRO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, "
        "SITUACAO) VALUES (1, 2, DATE '2024-01-01', 'L');\n"
        "INSERT INTO KAVRO_VEN.OCORRENCIA_TABELA_PRECO (ID_OCORRENCIA_TABELA_PRECO, SEQUENCIAL_TABELA_PRECO, DATA, "
        "SITUACAO) VALUES (2, 2, DATE '2024-05-01', 'B');\n"
        "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = NULL, VARIACAO_UNIDADE_VENDIDA = NULL "
        "WHERE SEQUENCIAL_TABELA_PRECO = 1;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        // Two tables of the agent and none marked as the customer's, so the field starts empty and
        // open.
        EXPECT_TRUE(Valor("NUMERO_TABELA").empty()) << "two tables of the agent: none chosen";
        DataControls data(d);
        const std::string bloqueada = "Não é possível realizar esta operação com uma Tabela Bloqueada!";
        Recusa(bloqueada);
        data.Enter("DBEdit5", "200");
        EXPECT_TRUE(Recusou(bloqueada));
        EXPECT_FALSE(f.TabelaPreco_OK);
        EXPECT_EQ(Foco(f), "DBEdit5");

        // Moving the block before the release leaves the release as the latest event. Table 2 is
        // also given negotiation kind P and unit variation 1.
        Executa(
            "UPDATE KAVRO_VEN.OCORRENCIA_TABELA_PRECO SET DATA = DATE '2023-01-01' WHERE SITUACAO = 'B';\n"
            "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P', VARIACAO_UNIDADE_VENDIDA = 1 "
            "WHERE SEQUENCIAL_TABELA_PRECO = 2;");
        data.Enter("DBEdit5", "200");
        EXPECT_TRUE(f.TabelaPreco_OK);
        EXPECT_EQ(Valor("DESCRICAO_TABELA_PRECO"), "Tabela Variável");
        // Table 200's negotiation turns on the list's mix flag and its group box.
        EXPECT_TRUE(Lista().vExibirQtdeNegociadaMixProduto);
        EXPECT_TRUE(f.gbQtdeNegociadaMixProduto->Visible());

        data.Enter("DBEdit5", "100");
        EXPECT_EQ(Valor("TIPO_QTDE_NEGOCIADA"), "I");
        EXPECT_EQ(Valor("VARIACAO_UNIDADE_VENDIDA"), "0");
        EXPECT_FALSE(Lista().vExibirQtdeNegociadaMixProduto);
        EXPECT_FALSE(f.cxGridItensDBTVUNIDADES_VENDIDAS->Visible());
        EXPECT_FALSE(f.cxGridItensDBTVPRECO_MINIMO->Visible());

        // A quote pasted into the number never reaches a statement: the box refuses the text.
        Trace().Clear();
        std::string recusa;
        // A catch-all answer records the text of whatever dialog comes next, so the refusal can be
        // checked by its prefix.
        dialogs.AnswerWith([&recusa](TDialogRequest& r) {
            recusa = r.Text;
            return mrOk;
        });
        // The numeric field refuses the text at conversion. No traced statement contains it, and
        // the table stays 100.
        d.Paste("DBEdit5", "1'2").Key("Tab");
        EXPECT_EQ(recusa.rfind("Valor inválido no campo Tabela Preço: \"1'2\" não é", 0), 0U) << recusa;
        EXPECT_TRUE(Trace().Containing("1'2").empty());
        EXPECT_EQ(Valor("NUMERO_TABELA"), "100");
        // Typing a valid number again leaves the field in an accepted state before the form is
        // left.
        data.Enter("DBEdit5", "100");
    });

    // A customer with tables of its own may not use the agent's.
    Executa("INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (30, 1);");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_EQ(Valor("NUMERO_TABELA"), "100");
        // The customer's single table disables the field, so it is enabled by hand to type into
        // it.
        f.DBEdit5->SetEnabled(true);
        const std::string alheia = "Essa Tabela de Preço não pertence ao Cliente ou ao Representante!";
        Recusa(alheia);
        DataControls(d).Enter("DBEdit5", "200");
        EXPECT_TRUE(Recusou(alheia));
        DataControls(d).Enter("DBEdit5", "100");
    });
}

TEST_F(OrderHeaderFieldsTest, TheConditionMustBeTheCustomersWithInstalmentsAndAcceptedByTheTable)
{
    // Conditions 60 (principal for situation 1) and 90 are added. Only 60 gets an instalment, so
    // 90 is left out of the lookup and refused when typed.
    Executa(
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) "
        "VALUES (2, '60', '60 dias');\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) "
        "VALUES (3, '90', '90 dias');\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE, "
        "PRINCIPAL) VALUES (2, 1, 1);\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) "
        "VALUES (3, 1);\n"
        "INSERT INTO KAVRO_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, PARCELA, DIAS) VALUES (2, 1, 60);");
    // Species 1 and 2 are added to the fixture's especiesPermitidas. The species lookup test shows
    // that emptying this set raises the warning about species missing from the condition.
    especiesPermitidas.insert({1, 2});
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls data(d);
        data.Enter("DBEdit4", "3100");
        // Several conditions: the situation's principal one is proposed and stays open.
        EXPECT_EQ(Valor("CODIGO_CONDICAO_PAGAMENTO"), "60");
        EXPECT_TRUE(f.DBEdit6->Enabled());
        EXPECT_FALSE(f.CondicaoPagamento_OK);

        searchtest::SeenSearch visto;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "30", &visto));
        d.Click("B_CondicaoPagamento");
        // Three conditions belong to the situation, but the lookup shows two: 90 has no
        // instalment.
        EXPECT_EQ(visto.rows.size(), 2u) << "condition 90 has no instalments";
        EXPECT_EQ(Valor("SEQUENCIAL_CONDICAO_PAGAMENTO"), "1");
        EXPECT_TRUE(f.CondicaoPagamento_OK);

        // Refusals here use one-shot Espera answers, so the accepted 30 that follows releases the
        // field.
        Espera("Esta Condição de Pagamento não é autorizada para este Cliente!", mtError);
        data.Enter("DBEdit6", "90");
        data.Enter("DBEdit6", "30");

        // A table of kind CA takes only its own conditions.
        Executa("UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA' WHERE SEQUENCIAL_TABELA_PRECO = 1;");
        Espera("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning);
        data.Enter("DBEdit6", "60");
        Executa(
            "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
            "VALUES (1, 2);");
        dialogs.ClearShown();
        // The flag is reset so that the assertion proves this entry set it, and not an earlier
        // one.
        f.CondicaoPagamento_OK = false;
        data.Enter("DBEdit6", "60");
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_TRUE(f.CondicaoPagamento_OK);

        // "0" with no condition 0 does nothing.
        f.CondicaoPagamento_OK = false;
        Trace().Clear();
        data.Enter("DBEdit6", "0");
        EXPECT_FALSE(f.CondicaoPagamento_OK);
        EXPECT_TRUE(Trace().Containing("CONDICAO_SITUACAO").empty());
        EXPECT_TRUE(dialogs.Messages().empty());
    });
}

// A refused condition or species keeps the focus in its field with what was typed there; the field
// lets go once it holds an accepted value.
TEST_F(OrderHeaderFieldsTest, ARefusedConditionOrSpeciesKeepsTheFocusAndTheTypingInItsField)
{
    // Conditions 60 (with an instalment) and 90 (without) join the situation without a principal
    // one. Species 3 of kind CA exists, and the customer gets species 2 beside 1, so both the
    // condition and species fields stay open.
    Executa(
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (2, '60', '60 dias');\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (3, '90', '90 dias');\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) "
        "VALUES (2, 1);\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) "
        "VALUES (3, 1);\n"
        "INSERT INTO KAVRO_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, PARCELA, DIAS) VALUES (2, 1, 60);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (3, 'Carteira', 'CA');\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (30, 2);");
    // Species 3 and 1 are added to especiesPermitidas for the species cases below.
    especiesPermitidas.insert({3, 1});
    const char* const naoAutorizada = "Esta Condição de Pagamento não é autorizada para este Cliente!";
    struct Caso {
        const char* nome;
        // Executed as given. The empty strings leave the data as it is, and the table change of
        // the third case stays for the later cases.
        const char* antes;  // what the registry holds meanwhile
        const char* campo;
        const char* digitado;
        const char* mensagem;
        TMsgDlgType tipo;
        const char* descricao;           // the description the refusal leaves empty
        const char* aceito;              // then typed instead, and accepted
        // A second message the form shows once the refusal returns the focus to the field,
        // answered as an error.
        const char* ativacao = nullptr;  // the form's own check, once the message gives the focus back
    };
    const Caso casos[] = {
        {"a condition that does not exist", "", "DBEdit6", "99", naoAutorizada, mtError, "DESCRICAO_CONDICAO_PAGAMENTO",
         "30"},
        {"a condition without instalments", "", "DBEdit6", "90", naoAutorizada, mtError, nullptr, "30"},
        {"a condition the table does not take",
         "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_PRECO = 'CA' WHERE SEQUENCIAL_TABELA_PRECO = 1;\n"
         "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
         "VALUES (1, 1);",
         "DBEdit6", "60", "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !",
         mtWarning, nullptr, "30"},
        {"a species that does not exist", "", "DBEdit11", "4",
         "Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!", mtWarning,
         "DESCRICAO_ESPECIE_COBRANCA", "1"},
        {"a species not the agent's", "", "DBEdit11", "3", "Essa Espécie Cobrança não é deste Representante!",
         mtWarning, nullptr, "1", "Essa Espécie Cobrança não é autorizada para este Cliente!"},
    };
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls data(d);
        data.Enter("DBEdit4", "3100");
        ASSERT_TRUE(f.DBEdit6->Enabled());
        ASSERT_TRUE(f.DBEdit11->Enabled());
        ASSERT_FALSE(f.DBEdit11->ReadOnly());
        // Condition 30 is accepted first so that the species cases start with an accepted
        // condition.
        data.Enter("DBEdit6", "30");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The third case turns table 1 into kind CA linked to condition 1 only: 60 is refused
            // while the accepted 30 still passes.
            Executa(c.antes);
            Espera(c.mensagem, c.tipo);
            if (c.ativacao != nullptr) {
                Espera(c.ativacao, mtError);
            }
            data.Enter(c.campo, c.digitado);
            // Pending 0 means every expected answer, including the extra one, was used, so each
            // refusal happened as described.
            EXPECT_EQ(dialogs.Pending(), 0) << "refused";
            EXPECT_EQ(Foco(f), c.campo);
            // The field keeps the refused text rather than being reset, so the user can correct
            // what was typed.
            EXPECT_EQ(d.Text(c.campo), c.digitado);
            if (c.descricao != nullptr) {
                EXPECT_EQ(Valor(c.descricao), "");
            }
            // Typing on goes into the field, and an accepted value lets the focus go.
            data.Enter(c.campo, c.aceito);
            // Typing an accepted value into the same field releases the focus, which moves on.
            EXPECT_NE(Foco(f), c.campo);
        }
        // After the last case, an accepted species, the focus lands on CheckBox1.
        EXPECT_EQ(Foco(f), "CheckBox1") << "an accepted species goes on to the delivery date";
    });
}

TEST_F(OrderHeaderFieldsTest, TheSpeciesLookupAndTheLookupKeys)
{
    // A customer without species of its own takes the agent's only one, found by the agent's code.
    Executa("DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = 30;");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_EQ(Valor("ID_ESPECIE_COBRANCA"), "1");
        EXPECT_TRUE(f.DBEdit11->ReadOnly());
        EXPECT_TRUE(f.EspeciePagamento_OK);
    });
    // With species 1 and 2 on the agent side there is no single species. especie_pagamento_cliente
    // stays 0.
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA) VALUES (40, 2);");
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.Agente_OK = false;
        DataControls(d).Enter("DBEdit4", "3100");
        EXPECT_EQ(f.especie_pagamento_cliente, 0);
        // With the set emptied, the species button warns that none of the agent's species belong
        // to the condition and puts the focus in DBEdit11.
        especiesPermitidas.clear();
        Espera("As Espécies de Cobrança permitidas neste Representante não estão cadastradas na Condição, verifique!",
               mtWarning);
        d.Click("B_EspeciePagamento");
        EXPECT_EQ(Foco(f), "DBEdit11");

        // F3 clicks only an enabled lookup button.
        Word f3 = VK_F3;
        f.B_Categoria->SetEnabled(false);
        // B_Categoria is disabled, so F3 in the category field opens no search.
        f.DBEdit3KeyDown(f.DBEdit3, f3, {});
        EXPECT_EQ(Abertos("TF_PesquisaGlobal5"), 0);
        // Esc in the customer field goes back to the agent, or to its panel.
        Word esc = VK_ESCAPE;
        // Esc goes to the agent field while it is enabled. With it disabled, the focus goes to the
        // panel that holds both fields.
        f.DBEdit4KeyDown(f.DBEdit4, esc, {});
        EXPECT_EQ(Foco(f), "DBEdit1");
        f.DBEdit1->SetEnabled(false);
        f.DBEdit4->SetFocus();
        f.DBEdit4KeyDown(f.DBEdit4, esc, {});
        EXPECT_EQ(Foco(f), "Panel_AgenteCliente");
    });
    // Species found by rule: the button only moves the focus.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1 WHERE CODIGO_EMPRESA = 1;");
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    // With the species found by rule, the field is disabled, and the button runs no species query
    // and opens no search.
    Novo([&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_FALSE(f.DBEdit11->Enabled());
        Trace().Clear();
        f.B_EspeciePagamentoClick(f.B_EspeciePagamento);
        EXPECT_TRUE(Trace().Containing("ESPECIE_COBRANCA").empty());
        EXPECT_EQ(Abertos("TF_PesquisaGlobal5"), 0);
    });
}

// Order 50 derives from order 40. Its purchase order number is written to the database as soon as
// the field is left, while the form is still open, and it stays after the form closes.
TEST_F(OrderHeaderFieldsTest, ThePurchaseOrderNumberOfADerivedOrderIsWrittenAtOnceAndKept)
{
    Pedido(40);
    Pedido(50, {{"SEQUENCIAL_PEDIDO_ORIGEM", "40"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // DBEdit12 sits on the delivery-place tab, so that page is activated before typing.
        f.PageControl1->SetActivePage(f.Tab_LocalEntrega);
        DataControls(d).Enter("DBEdit12", "OC-77");
        EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
                  (Linhas{{"OC-77"}}));
    });
    EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
              (Linhas{{"OC-77"}}));

    // Once the order's invoice is an authorised NF-e the number waits for the order's own save.
    Executa(
        "UPDATE KAVRO_VEN.PEDIDO SET NOTA_SAIDA = 5 WHERE SEQUENCIAL_PEDIDO = 50;\n"
        "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, TIPO_DOCUMENTO, SITUACAO) VALUES (7, 5, "
        "1, 'A');");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        f.PageControl1->SetActivePage(f.Tab_LocalEntrega);
        DataControls(d).Enter("DBEdit12", "OC-78");
        EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50"),
                  (Linhas{{"OC-77"}}));
    });
}

}  // namespace
