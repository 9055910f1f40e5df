// The price-release record form typed into as a user would: on a new release of the list (agent,
// client, table, condition and product looked up by code or searched, the client's defaults, the
// previous price by quantity band, the commercial agreement), and driven from the order form's
// "Liberar Preço de Venda" (a new release loaded from the order, or the item's release edited).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LiberacaoFixture.h"
#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "framework/U_FuncoesBanco.h"
#include "support/ScriptedDialogs.h"
#include "support/SearchDialogs.h"

using liberacaotest::LiberacaoTest;
using pedidostest::Linhas;

namespace {

// The record form's current release.
std::string Atual(const char* campo)
{
    // The record form edits the list's current row, so its values are read through the list's
    // MainTable.
    return F_LiberacaoPreco->MainTable->FieldByName(campo)->AsString();
}

// Each test here opens a new release from the list, types into the record form, and leaves it.
class DetalheLiberacaoTest : public LiberacaoTest {
protected:
    // A new release of company 1 in the record form, with `script` typing into it; the form is
    // then left without saving.
    void NaNova(const FormScript& script)
    {
        // Company 1 is chosen and the list searched before "Novo", so the new row belongs to
        // company 1.
        lista->DBLookupComboBox1->SetKeyValue(Variant(1));
        lista->B_LocalizaClick(lista->B_Localiza);
        // The handler is registered first because the record form is shown modally inside
        // B_NovoClick. The script runs, then Sai closes the form.
        modals.On("F_LiberacaoPrecoDetalhe", [this, script](FormDriver& d) {
            script(d);
            Sai(d);
        });
        lista->B_NovoClick(lista->B_Novo);
    }
    void Sai(FormDriver& d)
    {
        // The save question is asked only for a changed record, so an answer is prepared only
        // then.
        if (RegistroAlterado(lista->MainTable)) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    }
    // Types into the field and leaves it.
    static void Digita(FormDriver& d, const std::string& campo, const std::string& texto)
    {
        // Tab leaves the field, which runs its exit handler. That is where the look-ups and
        // defaults happen.
        d.Type(campo, texto).Key("Tab");
    }
    // Empties the field and leaves it: a refused code keeps the focus, and the form's close runs
    // the field's exit again.
    static void Apaga(FormDriver& d, const std::string& campo) { d.Type(campo, "").Key(VK_DELETE).Key("Tab"); }
};

TEST_F(DetalheLiberacaoTest, LeavingAgentAndClientProposesTheClientsTableAndCondition)
{
    Executa(
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, "
        "TIPO_PRECO) VALUES (7, 1, 7, 'Tabela Sete', 'CA');\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, "
        "TIPO_PRECO) VALUES (9, 1, 9, 'Tabela Nove', 'CA');\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES "
        "(9, 1);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES "
        "(9, 2);\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) "
        "VALUES (2, '31', '31 dias');\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE, "
        "PRINCIPAL) VALUES (2, 1, 0);\n"
        "UPDATE KAVRO_FIN.CONDICAO_SITUACAO SET PRINCIPAL = 1 WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = 1;");
    struct Caso {
        const char* nome;
        std::string preparo;
        const char* agente;
        std::vector<std::string> esperado;  // table number, its name, condition code, its name
    };
    // The cases run in order, and each one's preparation adds to what the earlier ones left. After
    // the second case the client has no tables of its own, and the fourth clears every main
    // condition flag.
    const std::vector<Caso> casos{
        {"the client's default table first",
         "INSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES (10, 7, "
         "0);\nINSERT INTO KAVRO_FIN.CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES "
         "(10, 9, 1);",
         "20",
         {"9", "Tabela Nove", "30", "30 dias"}},
        {"no table of the client: the agent's only table",
         "DELETE FROM KAVRO_FIN.CLIENTE_TABELA_PRECO;",
         "20",
         {"100", "Tabela Padrão", "30", "30 dias"}},
        {"an agent with two tables gives none", "", "21", {"", "", "", ""}},
        {"two conditions and no main one: none",
         "UPDATE KAVRO_FIN.CONDICAO_SITUACAO SET PRINCIPAL = 0;",
         "20",
         {"100", "Tabela Padrão", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executa(c.preparo);
        NaNova([&](FormDriver& d) {
            Digita(d, "DBEdit3", c.agente);
            // Nothing is proposed until the client is known.
            EXPECT_EQ(Atual("Número Tabela"), "") << "no default without the client";
            Digita(d, "DBEdit1", "10");
            // Table number, table name, condition code and condition name are compared as one row,
            // so a partial proposal shows as a single mismatch.
            EXPECT_EQ((std::vector<std::string>{Atual("Número Tabela"), Atual("Tabela Preço"),
                                                Atual("CODIGO_CONDICAO_PAGAMENTO"), Atual("Condição Pagamento")}),
                      c.esperado);
            EXPECT_EQ(d.Text("DBText1"), "Mercado Dez");
        });
    }
}

TEST_F(DetalheLiberacaoTest, EachCodeFieldRefusesWhatItCannotFindAndAnAgentZeroIsNotLookedUp)
{
    struct Caso {
        const char* nome;
        std::string preparo;
        std::string campo;
        std::string texto;
        ExpectedMessage mensagem;
        std::string foco;
    };
    // The inactive client is an error dialog, not a warning, and its case leaves the focus
    // unchecked.
    const std::vector<Caso> casos{
        {"client 0 is looked up", "", "DBEdit1", "0", {mtWarning, "Cliente não cadastrado!"}, "DBEdit1"},
        {"an entity that is no agent", "", "DBEdit3", "10", {mtWarning, "Representante não cadastrado!"}, "DBEdit3"},
        {"an inactive client",
         "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 10;",
         "DBEdit1",
         "10",
         {mtError, "Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
         ""},
        {"an unknown table", "", "DBEdit5", "999", {mtWarning, "Tabela de preço não cadastrada!"}, "DBEdit5"},
        {"an unknown product", "", "DBEdit2", "9999", {mtWarning, "Produto não cadastrado!"}, "DBEdit2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Entities are reactivated before each case, so the inactive-client case does not reach
        // the cases after it.
        Executa("UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1;\n" + c.preparo);
        // Cleared so that MessagesAre sees only this case's dialog.
        dialogs.ClearShown();
        NaNova([&](FormDriver& d) {
            // The answer is prepared before typing, because the dialog opens during the field's
            // exit.
            dialogs.Answer(c.mensagem.text, mrOk);
            Digita(d, c.campo, c.texto);
            EXPECT_TRUE(MessagesAre(dialogs, {c.mensagem}));
            if (!c.foco.empty()) {
                EXPECT_EQ(d.FocusedName(), c.foco);
            }
            Apaga(d, c.campo);
        });
    }
    // The inactive client's name was filled before the refusal.
    Executa("UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 10;");
    // The inactive client is typed again to see what the record kept after its refusal.
    NaNova([&](FormDriver& d) {
        // An answer without text takes the next dialog, whatever it says.
        dialogs.Answer(mrOk);
        Digita(d, "DBEdit1", "10");
        EXPECT_EQ(Atual("Cliente"), "Mercado Dez");
        EXPECT_EQ(Atual("CODIGO_CLIENTE"), "10");
        Apaga(d, "DBEdit1");
    });

    Executa("UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1;");
    NaNova([&](FormDriver& d) {
        Digita(d, "DBEdit3", "20");
        // The trace is cleared after a valid agent, so that only what typing "0" runs is examined.
        // The earlier agent must stay and no query may read KAVRO_FIN.REPRESENTANTE.
        Trace().Clear();
        Digita(d, "DBEdit3", "0");
        EXPECT_EQ(Atual("CODIGO_REPRESENTANTE"), "20");
        EXPECT_EQ(Atual("Representante"), "Agente Vinte");
        EXPECT_TRUE(Trace().Containing("KAVRO_FIN.REPRESENTANTE").empty());
    });
}

TEST_F(DetalheLiberacaoTest, AUnitTableLocksTheConditionAndItsSearchAndAnotherKindOpensThemEmpty)
{
    NaNova([&](FormDriver& d) {
        Digita(d, "DBEdit3", "20");
        Digita(d, "DBEdit1", "10");
        // Table 100 comes from the order world. After it the condition stays empty and closed.
        Digita(d, "DBEdit5", "100");
        EXPECT_EQ(Atual("CODIGO_CONDICAO_PAGAMENTO"), "");
        EXPECT_EQ(Atual("SEQUENCIAL_CONDICAO_PAGAMENTO"), "");
        EXPECT_TRUE(d.Find<TDBEdit>("DBEdit6").ReadOnly());
        EXPECT_FALSE(d.Find<TSpeedButton>("SpeedButton4").Enabled());
        d.Focus("DBEdit6").Key("F3");
        // Only the record form is open: F3 in the locked field opened no search.
        EXPECT_TRUE(modals.Opened().size() == 1) << "no search opened";

        // Table 300 of company 1 is sequential 3. Choosing it opens the condition field again,
        // still empty.
        Digita(d, "DBEdit5", "300");
        EXPECT_FALSE(d.Find<TDBEdit>("DBEdit6").ReadOnly());
        EXPECT_TRUE(d.Find<TSpeedButton>("SpeedButton4").Enabled());
        EXPECT_EQ(Atual("CODIGO_CONDICAO_PAGAMENTO"), "");
        EXPECT_EQ(Atual("SEQUENCIAL_TABELA_PRECO"), "3");
    });
}

TEST_F(DetalheLiberacaoTest, APricedByQuantityTableFollowsThePlannedQuantityOnlyOnANewRelease)
{
    // Table 4 and product 1: price 100, bands at quantities 10 and 50, and band discounts of -1
    // and -5.
    Executa(
        "INSERT INTO KAVRO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, "
        "PRECO_CUSTO, VARIACAO_UNIDADE_VENDIDA, FAIXA1, FAIXA2, FAIXA3, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2) "
        "VALUES (4, 1, 100, 60, 1, 10, 50, NULL, -1, -5);");
    // Releasing outside the bands is allowed here, so the save of 95 is not refused.
    Permissao(true);
    NaNova([&](FormDriver& d) {
        Digita(d, "DBEdit3", "20");
        Digita(d, "DBEdit1", "10");
        Digita(d, "DBEdit5", "400");
        Digita(d, "DBEdit6", "30");
        Digita(d, "DBEdit2", "1001");
        // With no quantity typed, the test expects the first band: 100 - 1 = 99.
        EXPECT_EQ(Atual("Preço Anterior"), "99") << "the first band for no quantity";
        // A quantity of 20 lies between the bands 10 and 50, so the test expects 100 - 5 = 95.
        Digita(d, "DBEdit9", "20");
        EXPECT_EQ(Atual("Preço Anterior"), "95");
        EXPECT_EQ(Atual("PRECO_CUSTO_ANTERIOR"), "60");
        Digita(d, "DBEdit4", "95");
        d.Click("B_Grava");
        // The planned quantity 20 is stored as PESO_MINIMO_LIBERACAO, and condition code 30 as its
        // sequential 1.
        Linhas esperado{{"95", "20", "1"}};
        EXPECT_EQ(Liberacoes("PRECO_ANTERIOR, PESO_MINIMO_LIBERACAO, SEQUENCIAL_CONDICAO_PAGAMENTO"), esperado);
    });

    // The stored release: its date and quantity are closed and their exits change nothing.
    Executa("UPDATE KAVRO_VEN.V_TABELA_PRECO_VARIACAO SET PRECO = 200;");
    // The table price was raised to 200. If the exits recomputed anything, the shown 95 would
    // change.
    modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& d) {
        EXPECT_TRUE(d.Find<TDBEdit>("DBEdit9").ReadOnly());
        EXPECT_FALSE(d.Find<TSpeedButton>("SpeedButton1").Enabled());
        d.Focus("DBEdit9").Key("Tab");
        d.Focus("AdrockDBDateTimeEdit1").Key("Tab");
        EXPECT_EQ(Atual("Preço Anterior"), "95");
        Sai(d);
    });
    // The same handler serves "Novo" and "Altera": with B_Altera as sender it opens the list's
    // current row for editing.
    lista->B_NovoClick(lista->B_Altera);
}

// Leaving the price, saving and leaving the form each check the released price: a refusal is
// shown once for the price shown, and again only for another price or another release.
TEST_F(DetalheLiberacaoTest, ARefusedPriceIsToldOnceWhetherLeftSavedOrClosed)
{
    // VEND1 may release between 0 and 10 percent (kind "P"), and has no right outside the bands.
    Faixa(0, 10);
    Permissao(false);
    const std::string negativo = "O Preço Liberado não pode ser negativo. Por favor, verifique!";
    // 80 against the previous price of 100 is 20 percent, outside the 0 to 10 band.
    const std::string foraDaFaixa = "Usuário não tem permissão de liberação de preço de 20%";
    auto cabecalho = [](FormDriver& d) {
        Digita(d, "DBEdit3", "20");
        Digita(d, "DBEdit1", "10");
        Digita(d, "DBEdit5", "300");
        Digita(d, "DBEdit6", "30");
        Digita(d, "DBEdit2", "1001");
        ASSERT_EQ(Atual("Preço Anterior"), "100");
    };
    NaNova([&](FormDriver& d) {
        cabecalho(d);
        // "Grava" with the negative price still in its field: its exit and the save, one message.
        dialogs.ClearShown();
        dialogs.Answer(negativo, mrOk);
        // The price is typed without leaving the field, so both its exit and the save check it,
        // yet only one message is expected.
        d.Type("DBEdit4", "-5").Click("B_Grava");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtError, negativo}}));
        EXPECT_TRUE(d.Form().Visible());

        // Below the bands: told on leaving the price, not again by the save nor by the close.
        dialogs.ClearShown();
        dialogs.Answer(foraDaFaixa, mrOk);
        Digita(d, "DBEdit4", "80");
        d.Click("B_Grava");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, foraDaFaixa}}));
        EXPECT_TRUE(d.Form().Visible());
        // Answering Yes to saving on close tries the save again. The refusal is not repeated, and
        // the form stays open.
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrYes);
        d.Click("B_Sair");
        EXPECT_TRUE(d.Form().Visible()) << "the refused save keeps the form open";
        EXPECT_TRUE(MessagesAre(
            dialogs, {{mtWarning, foraDaFaixa}, {mtConfirmation, "Dados alterados. Deseja gravar o registro?"}}));
        EXPECT_TRUE(Liberacoes("PRECO_LIBERADO").empty());

        // Another price is checked anew; one inside the bands is stored.
        dialogs.ClearShown();
        // 85 is 15 percent below 100 and is refused. 92 is 8 percent below and is stored without a
        // message.
        dialogs.Answer("Usuário não tem permissão de liberação de preço de 15%", mrOk);
        Digita(d, "DBEdit4", "85");
        Digita(d, "DBEdit4", "92");
        d.Click("B_Grava");
        EXPECT_EQ(dialogs.Messages(),
                  std::vector<std::string>{"Usuário não tem permissão de liberação de preço de 15%"});
        EXPECT_EQ(Liberacoes("PRECO_LIBERADO"), (Linhas{{"92"}}));
    });

    // The same refused price on the next release is told again.
    dialogs.ClearShown();
    // A new release is another record, so the same refused 80 is told again.
    NaNova([&](FormDriver& d) {
        cabecalho(d);
        dialogs.Answer(foraDaFaixa, mrOk);
        d.Type("DBEdit4", "80").Click("B_Grava");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, foraDaFaixa}}));
    });
    // Only the 92 of the first release was stored.
    EXPECT_EQ(Liberacoes("PRECO_LIBERADO"), (Linhas{{"92"}}));
}

TEST_F(DetalheLiberacaoTest, TheConditionSearchBindsTheClientAndTableKeysAsNumbersAndItsChoiceIsLeftAsTyped)
{
    // Client 10 is entity 510: the statement binds the client's number.
    Executa(
        "UPDATE KAVRO_VEN.ENTIDADE SET CODIGO_ENTIDADE = 510 WHERE ID_ENTIDADE = 10;\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) "
        "VALUES (2, '31', '31 dias');\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) VALUES "
        "(2, 1);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES "
        "(3, 2);");
    // The client is typed as its entity code 510, while the search binds the client number 10.
    NaNova([&](FormDriver& d) {
        Digita(d, "DBEdit3", "21");
        Digita(d, "DBEdit1", "510");
        Digita(d, "DBEdit5", "300");
        EXPECT_EQ(Atual("CODIGO_CONDICAO_PAGAMENTO"), "") << "two conditions, none the main one";
        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "31", &vista));
        d.Focus("DBEdit6").Key("F3");
        std::string sql;
        for (const std::string& linha : vista.sql) {
            sql += linha + "\n";
        }
        EXPECT_NE(sql.find("CL.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"), std::string::npos) << sql;
        EXPECT_NE(sql.find("TR.SEQUENCIAL_TABELA_PRECO = :TABELA_REGRA\n"), std::string::npos) << sql;
        // Both keys are bound as numbers: the client number 10, not entity 510, and the table's
        // sequential 3, not its number 300.
        EXPECT_EQ(vista.binds,
                  (std::map<std::string, Variant>{{"CODIGO_CLIENTE", Variant(10.0)}, {"TABELA_REGRA", Variant(3.0)}}));
        EXPECT_EQ(vista.operador, "Contendo");
        EXPECT_EQ(Atual("CODIGO_CONDICAO_PAGAMENTO"), "31");
        // The chosen code went through the field's exit, which filled the condition's sequential
        // 2.
        EXPECT_EQ(Atual("SEQUENCIAL_CONDICAO_PAGAMENTO"), "2") << "the exit ran";
        EXPECT_EQ(d.Text("DBText6"), "31 dias");
    });
}

TEST_F(DetalheLiberacaoTest, EachSearchBindsTheReleasesKeysAndKeepsItsStatement)
{
    Executa(
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "VALOR_UNITARIO) VALUES (301, 3, 2, 10);");
    // The table search for agent 21 lists number 300 twice, once for company 1 and once for
    // company 2. Only product 1002 has an item in table 3, so it is the only product listed.
    const std::vector<Pesquisa> casos{
        {"DBEdit1",
         " WHERE CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
         {{"CODIGO_REPRESENTANTE", Variant(21.0)}},
         {{"10", "Mercado Dez", "Mercado Dez Ltda", ""}}},
        {"DBEdit5",
         " WHERE TR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE",
         {{"CODIGO_REPRESENTANTE", Variant(21.0)}},
         {{"300", "Tabela Atacado"}, {"300", "Tabela Beta"}}},
        {"DBEdit6",
         " WHERE CL.CODIGO_CLIENTE = :CODIGO_CLIENTE",
         {{"CODIGO_CLIENTE", Variant(10.0)}, {"TABELA_REGRA", Variant(3.0)}},
         {{"30 dias", "30"}}},
        {"DBEdit2",
         "                  AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO)",
         {{"SEQUENCIAL_TABELA_PRECO", Variant(3.0)}},
         {{"1002", "Alcatra resfriada"}}},
    };
    NaNova([&](FormDriver& d) {
        Digita(d, "DBEdit3", "21");
        Digita(d, "DBEdit1", "10");
        Digita(d, "DBEdit5", "300");
        // Each search is cancelled, so the release keeps the values typed before it.
        ConferePesquisas(d, casos);
    });
}

TEST_F(DetalheLiberacaoTest, TheMostSpecificAgreementShowsItsDiscountAndTheTableValueAfterIt)
{
    // Client 11 is the head office of client 10's network.
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC) VALUES (11, 22, '11.000.000/0001-11');\n"
        "UPDATE KAVRO_FIN.CLIENTE SET CGC_MATRIZ = '11.000.000/0001-11' WHERE CODIGO_CLIENTE = 10;");
    // Empty company or client is passed as the text "NULL". The fixed discount and the added flag
    // go into the agreement's own row.
    auto acordo = [this](int id, const std::string& empresa, const std::string& cliente, int rede, double fixo,
                         int acrescido) {
        Executa(
            "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
            "INCLUIR_REDE, DESCONTO_INSTRUCAO, DESCONTO_INSTRUCAO_ACRESCIDO) VALUES (" +
            std::to_string(id) + ", " + empresa + ", " + cliente + ", " + std::to_string(rede) + ", " +
            std::to_string(fixo) + ", " + std::to_string(acrescido) + ");");
    };
    struct Caso {
        const char* nome;
        std::function<void()> preparo;
        bool mostrado;
        std::vector<std::string> esperado;  // fixed discount, "Desconto Acrescido", table value
    };
    // Table value 100 less the fixed discount when it is added: 5 gives 95, and 2 gives 98. When
    // the discount is not added, the value stays 100. Agreements accumulate across cases, and the
    // third adds a company agreement next to the network one.
    const std::vector<Caso> casos{
        {"the head office's network agreement, added",
         [&] { acordo(1, "NULL", "11", 1, 5, 1); },
         true,
         {"5,00", "1", "95,0000"}},
        {"not added",
         [&] { Executa("UPDATE KAVRO_VEN.CONDICAO_DESCONTO SET DESCONTO_INSTRUCAO_ACRESCIDO = 0;"); },
         true,
         {"5,00", "0", "100,0000"}},
        {"one with the company ranks first", [&] { acordo(2, "1", "NULL", 0, 2, 1); }, true, {"2,00", "1", "98,0000"}},
        {"a head office's agreement without its network",
         [&] {
             Executa(
                 "DELETE FROM KAVRO_VEN.CONDICAO_DESCONTO WHERE ID_CONDICAO_DESCONTO = 2;\n"
                 "UPDATE KAVRO_VEN.CONDICAO_DESCONTO SET INCLUIR_REDE = 0;");
         },
         false,
         {}},
    };
    // The last case leaves only the head office's agreement without its network, so client 10 has
    // no agreement and the box is hidden.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.preparo();
        NaNova([&](FormDriver& d) {
            Digita(d, "DBEdit3", "20");
            Digita(d, "DBEdit1", "10");
            Digita(d, "DBEdit5", "300");
            Digita(d, "DBEdit2", "1001");
            // The driven form is the record form, so its agreement controls are read directly.
            auto* f = static_cast<TF_LiberacaoPrecoDetalhe*>(&d.Form());
            EXPECT_EQ(f->gbAcordoComercial->Visible(), c.mostrado);
            if (c.mostrado) {
                EXPECT_EQ((std::vector<std::string>{f->dblblDescontoFixo->Caption(),
                                                    f->chkDescontoAcrescido->Checked() ? "1" : "0",
                                                    f->lblVlrValorTabela->Caption()}),
                          c.esperado);
            }
        });
    }
}

TEST_F(DetalheLiberacaoTest, TheCommissionAndCostBoxesOpenTheirFieldAndZeroItWhenUnticked)
{
    struct Caso {
        const char* caixa;
        const char* edit;
        const char* campo;
    };
    // The same steps run for the commission box and for the cost box.
    for (const Caso& c :
         {Caso{"AdrockDBCheckBox1", "DBEdit7", "COMISSAO"}, Caso{"cxDBCheckBox1", "DBEdit8", "PRECO_CUSTO_LIBERADO"}}) {
        SCOPED_TRACE(c.caixa);
        NaNova([&](FormDriver& d) {
            EXPECT_FALSE(d.Find<TControl>(c.edit).Enabled());
            d.Click(c.caixa);
            EXPECT_TRUE(d.Find<TControl>(c.edit).Enabled());
            EXPECT_EQ(d.FocusedName(), c.edit);
            // The decimal comma is typed as a user would and read back unchanged.
            Digita(d, c.edit, "2,5");
            EXPECT_EQ(Atual(c.campo), "2,5");
            d.Click(c.caixa);
            EXPECT_FALSE(d.Find<TControl>(c.edit).Enabled());
            // Unticking stores 0, not the typed 2,5.
            EXPECT_EQ(Atual(c.campo), "0");
        });
    }
}

TEST_F(DetalheLiberacaoTest, AReleaseMadeFromAnOrderIsClosedOnTheListsOwnScreen)
{
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_ANTERIOR, "
        "PRECO_LIBERADO, SEQUENCIAL_ITEM_PEDIDO) VALUES (70, 1, 10, 20, 3, 1, TRUNC(SYSDATE), 100, 97, 77);\n"
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_ANTERIOR, "
        "PRECO_LIBERADO) VALUES (71, 1, 10, 20, 3, 2, TRUNC(SYSDATE), 100, 98);");
    struct Caso {
        bool mostrada;
        const char* liberacao;
        bool aberta;
    };
    // Release 70 belongs to order item 77 and release 71 to none. Only 70 on the shown list has
    // its panels closed; the same release with the list hidden stays open.
    for (const Caso& c : {Caso{true, "70", false}, Caso{true, "71", true}, Caso{false, "70", true}}) {
        SCOPED_TRACE(std::string(c.liberacao) + (c.mostrada ? " on the list's screen" : " with the list hidden"));
        if (c.mostrada) {
            lista->Show();
        } else {
            lista->Hide();
            // The hidden list searches again before the row is located.
            lista->B_LocalizaClick(lista->B_Localiza);
        }
        ASSERT_TRUE(lista->MainTable->Locate("ID_LIBERACAO_PRECO", Variant(std::stoi(c.liberacao))));
        modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& d) {
            for (const char* painel : {"Panel1", "Panel2", "Panel3"}) {
                EXPECT_EQ(d.Find<TControl>(painel).Enabled(), c.aberta) << painel;
            }
            Sai(d);
        });
        lista->B_NovoClick(lista->B_Altera);
    }
    // The list is hidden again so that it does not stay shown for the rest of the test.
    lista->Hide();
}

// ---- Driven from the order form.

class EntregaLiberacaoTest : public pedidostest::PedidosTest {
protected:
    // Entity codes are moved 500 away from the client and agent numbers, so a look-up that mixes
    // them up finds the wrong row or none.
    void SetUp() override
    {
        PedidosTest::SetUp();
        // Entity codes apart from the client and agent numbers.
        Executa(
            "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_LIBERAR_PRECO_VENDA = 1 WHERE USERNAME = 'VEND1';\n"
            "UPDATE KAVRO_VEN.ENTIDADE SET CODIGO_ENTIDADE = CODIGO_ENTIDADE + 500 WHERE ID_ENTIDADE IN (10, 20);\n"
            "UPDATE KAVRO_VEN.TABELA_PRECO SET TIPO_QTDE_NEGOCIADA = 'P' WHERE SEQUENCIAL_TABELA_PRECO = 1;\n"
            "INSERT INTO KAVRO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, "
            "PRECO_CUSTO) VALUES (1, 1, 10, 6);\n"
            "INSERT INTO KAVRO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
            "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (1, 0, 10, 'P');\n"
            "INSERT INTO KAVRO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, "
            "'VEND1');");
        // Order 50 plans 100, which the releases store as their minimum weight, and item 77 is the
        // item released.
        Pedido(50, {{"QUANTIDADE_PREVISTA", "100"}});
        Item(50, 5, 9, {{"SEQUENCIAL_ITEM_PEDIDO", "77"}});
    }
    // "Liberar Preço de Venda" on order 50 with `script` in the record form.
    void Libera(const FormScript& script)
    {
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(0);
            modals.On("F_LiberacaoPrecoDetalhe", script);
            // The quantity is changed in the database before the click. The check afterwards shows
            // that the order's items were read again.
            Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 6 WHERE SEQUENCIAL_ITEM_PEDIDO = 77;");
            d.Click("btnLiberarPrecoVenda");
            // The order's hand-over data is empty again once the record form is done.
            EXPECT_TRUE(F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
            EXPECT_EQ(f.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), 6) << "the items are read again";
        });
    }
    static void Sai(FormDriver& d, ScriptedDialogs& dialogs)
    {
        if (RegistroAlterado(F_LiberacaoPreco->MainTable)) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    }
    [[nodiscard]] Linhas Liberacoes()
    {
        return Consulta(
            "SELECT CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, "
            "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY'), PRECO_ANTERIOR, PRECO_LIBERADO, PESO_MINIMO_LIBERACAO, "
            "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_CONDICAO_PAGAMENTO, LIBERADO_PRECO_FORA_ALCADA "
            "FROM KAVRO_VEN.LIBERACAO_PRECO ORDER BY ID_LIBERACAO_PRECO");
    }
};

TEST_F(EntregaLiberacaoTest, ANewReleaseIsLoadedFromTheOrderWithOnlyThePriceOpenAndStoredAsLoaded)
{
    Libera([&](FormDriver& d) {
        // A new release is inserted while the list itself stays hidden.
        EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsInsert);
        EXPECT_FALSE(F_LiberacaoPreco->Visible());
        EXPECT_EQ(d.Form().Caption(), "Detalhes da Liberação de Preço");
        // Every key, search button and date is closed, and only the price and the release flags
        // stay open.
        for (const char* fechado :
             {"DBEdit3", "DBEdit1", "DBEdit5", "DBEdit6", "DBEdit2", "DBEdit9", "AdrockDBDateTimeEdit1", "SpeedButton2",
              "SpeedButton8", "SpeedButton3", "SpeedButton4", "SpeedButton1", "B_Novo"}) {
            EXPECT_FALSE(d.Find<TControl>(fechado).Enabled()) << fechado;
        }
        for (const char* aberto : {"DBEdit4", "DBChk_VendaLiberada", "ckhLiberarRede", "Panel1", "Panel3"}) {
            EXPECT_TRUE(d.Find<TControl>(aberto).Enabled()) << aberto;
        }
        EXPECT_EQ(d.Text("DBText3"), "Agente Vinte");
        EXPECT_EQ(d.Text("DBText1"), "Mercado Dez");
        EXPECT_EQ(Atual("Preço Anterior"), "10");
        EXPECT_EQ(Atual("CODIGO_PRODUTO"), "1001");
        EXPECT_TRUE(dialogs.Messages().empty());
        d.Click("B_Grava");
    });
    // The released price 9 comes from the item, as the next test shows by replacing a stored 9.5.
    // The minimum weight 100 is the order's planned quantity, and the condition is left NULL.
    EXPECT_EQ(Liberacoes(), (Linhas{{"10", "20", "1", "1", "12/06/2024", "10", "9", "100", "77", "NULL", "0"}}));
}

TEST_F(EntregaLiberacaoTest, TheItemsReleaseIsEditedWithTheItemsPriceAndItsKeysClosed)
{
    Executa(
        "INSERT INTO KAVRO_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, DATA_VENCIMENTO, PRECO_ANTERIOR, "
        "PRECO_LIBERADO, PESO_MINIMO_LIBERACAO, SEQUENCIAL_ITEM_PEDIDO) VALUES (5, 1, 10, 20, 1, 1, "
        "DATE '2024-06-12', 10, 9.5, 100, 77);");
    Libera([&](FormDriver& d) {
        EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsEdit);
        // The stored 9.5 is shown as the item's price 9.
        EXPECT_EQ(Atual("Preço Liberado"), "9");
        for (const char* fechado : {"DBEdit3", "DBEdit1", "DBEdit5", "DBEdit2", "SpeedButton2", "SpeedButton1"}) {
            EXPECT_FALSE(d.Find<TControl>(fechado).Enabled()) << fechado;
        }
        EXPECT_TRUE(d.Find<TControl>("DBEdit4").Enabled());
        d.Click("B_Grava");
    });
    // The planned quantity stays, also for a table without quantity variation: the next click finds
    // the same release again instead of starting a second one.
    EXPECT_EQ(Liberacoes(), (Linhas{{"10", "20", "1", "1", "12/06/2024", "10", "9", "100", "77", "NULL", "0"}}));
    // A second click finds release 5 again, so the table still holds one row.
    Libera([&](FormDriver& d) {
        EXPECT_EQ(F_LiberacaoPreco->MainTable->State(), dsEdit);
        EXPECT_EQ(Atual("ID_LIBERACAO_PRECO"), "5");
        d.Click("B_Grava");
    });
    EXPECT_EQ(Liberacoes(), (Linhas{{"10", "20", "1", "1", "12/06/2024", "10", "9", "100", "77", "NULL", "0"}}));
}

TEST_F(EntregaLiberacaoTest, AProductCodeWithALetterOrALeadingZeroReachesTheReleaseAsTyped)
{
    // Codes with a letter or a leading zero are taken as text. Read as numbers, they would be lost
    // or shortened.
    for (const std::string codigo : {"A10", "01001"}) {
        SCOPED_TRACE(codigo);
        // The earlier release is removed, so each code starts a new one.
        Executa("DELETE FROM KAVRO_VEN.LIBERACAO_PRECO;\nUPDATE KAVRO_VEN.PRODUTO SET CODIGO_PRODUTO = '" + codigo +
                "' WHERE SEQUENCIAL_PRODUTO = 1;");
        dialogs.ClearShown();
        Libera([&](FormDriver& d) {
            EXPECT_EQ(Atual("CODIGO_PRODUTO"), codigo);
            EXPECT_EQ(d.Text("DBText2"), "Picanha resfriada");
            EXPECT_EQ(Atual("Preço Anterior"), "10");
            EXPECT_TRUE(dialogs.Messages().empty());
            d.Click("B_Grava");
        });
        EXPECT_EQ(Liberacoes(), (Linhas{{"10", "20", "1", "1", "12/06/2024", "10", "9", "100", "77", "NULL", "0"}}));
    }
}

TEST_F(EntregaLiberacaoTest, ALoadingThatStopsLeavesTheFormOpenAndStoresNothingWhenCancelled)
{
    // The header's client entity has no client.
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        Lista().MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(0);
        // Entity 22 has no client in this world, so loading stops at the client.
        Lista().MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsFloat(22);
        dialogs.Answer("Cliente não cadastrado!", mrOk);
        modals.On("F_LiberacaoPrecoDetalhe", [&](FormDriver& r) {
            // The agent's entity code 520 was filled before the stop.
            EXPECT_EQ(Atual("CODIGO_ENTIDADE_REPRESENTANTE"), "520");
            EXPECT_EQ(Atual("Número Tabela"), "") << "the loading stopped at the client";
            EXPECT_TRUE(r.Find<TControl>("DBEdit1").Enabled());
            EXPECT_EQ(r.FocusedName(), "DBEdit1");
            // The refused code is taken away before leaving.
            r.Type("DBEdit1", "").Key(VK_DELETE).Key("Tab");
            Sai(r, dialogs);
        });
        Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 6 WHERE SEQUENCIAL_ITEM_PEDIDO = 77;");
        d.Click("btnLiberarPrecoVenda");
        EXPECT_TRUE(F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
        EXPECT_EQ(f.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), 6);
        // The cancelled form stored nothing.
        EXPECT_TRUE(Liberacoes().empty());

        // The look-up of the item's release fails before anything is shown.
        Executa(
            "DROP TABLE KAVRO_VEN.LIBERACAO_PRECO;\n"
            "UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 7 WHERE SEQUENCIAL_ITEM_PEDIDO = 77;");
        // With the table dropped, the look-up raises an error. The error form is closed through
        // its SpeedButton1.
        modals.On("TF_Erro", [](FormDriver& e) { e.Click("SpeedButton1"); });
        d.Click("btnLiberarPrecoVenda");
        EXPECT_TRUE(F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.empty());
        // Even after the failure, the hand-over data is cleared and the items are read again, now
        // with quantity 7.
        EXPECT_EQ(f.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat(), 7);
    });
}

}  // namespace
