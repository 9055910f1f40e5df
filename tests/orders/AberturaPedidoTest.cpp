// The order form as the list opens it: the starting state of its controls for the billing method,
// the origin and the user, the credit-request button, the observations' commit hook, the tabs of
// the category, the client's region and agent, the sales team, the discounts, the freight
// modality and the payment species, on orders of the fixture opened as the list opens them.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/U_FuncoesBanco.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "support/SearchDialogs.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using Script = std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>;

// Fixture over PedidosTest adding three helpers: a new order driven by a script and then left
// through Sai, the list's main table read as the order header, and a count of shown dialog
// messages matching a text.
class OrderFormOpeningTest : public PedidosTest {
protected:
    // Opens a new order and runs `script` on the order form. It then calls Sai with the same
    // driver, so no script has to close the form itself, and every check runs while the form is
    // still open.
    void NovoNaTela(const Script& script)
    {
        NovoPedido([&](FormDriver& d) {
            script(*F_DigitacaoPedidoDetalhe, d);
            Sai(d);
        });
    }
    // The header the form edits is the list's main table. The tests read and write header fields
    // through it while the form is open, instead of through the form's controls.
    [[nodiscard]] TDataSet& Cabecalho() { return *Lista().MainTable; }
    // Counts the shown messages equal to `texto` character for character. A text that differs only
    // by a leading space or a carriage return counts zero. Example: with the same refusal shown
    // twice and another message once, the refusal gives 2.
    [[nodiscard]] int Mensagens(const std::string& texto)
    {
        const auto& m = dialogs.Messages();
        // std::count compares whole strings and returns a difference type, so the result is cast
        // to int to compare with plain integer literals.
        return static_cast<int>(std::count(m.begin(), m.end(), texto));
    }
};

// Each case rewrites the billing configuration, the order's seal, situation and special discount,
// the item's shipping mode and its lot rows, and the list's origin. It then opens order 50 from
// the list and checks the three item buttons and the bulletin group.
TEST_F(OrderFormOpeningTest, TheItemButtonsFollowTheBillingMethodTheOriginTheSealAndTheItem)
{
    // A loading-list row 1 carrying a seal number. Cases with `lacre` point the order's
    // SEQUENCIAL_ROMANEIO at it; the others set that link to NULL.
    Executa("INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, NUMERO_LACRE) VALUES (1, 1, 'L-1');");
    Pedido(50);
    Item(50, 1, 10);
    // Each field feeds one SQL value: forma and calculo go to the company config; lacre, faturado
    // and manual choose ROMANEIO 1 or NULL, SITUACAO 'F' with discount 100 or 'A' with NULL, and
    // MODO_EMBARQUE 'B' or 'L'. The last two fields are the expected button states.
    struct Caso {
        const char* nome;
        const char* forma;
        const char* calculo;
        const char* origem;
        bool lacre;
        bool manual;
        bool faturado;
        int expedido;  // lot rows of the item
        bool adiciona;
        bool exclui;
    };
    // Example of how the flags interact: "R, sealed" (R, NORMAL, CA, seal, no manual item)
    // disables both add and delete. "R, sealed with a manual item" enables both. With METODO_C
    // both stay enabled despite the seal and a lot row.
    const Caso casos[] = {
        {"R, a bulletin's order", "R", "NORMAL", "BO", true, false, false, 5, false, true},
        {"R, without seal", "R", "NORMAL", "CA", false, false, false, 0, true, true},
        {"R, without seal, an expedited item", "R", "NORMAL", "CA", false, false, false, 5, true, false},
        {"R, sealed with a manual item", "R", "NORMAL", "CA", true, true, false, 0, true, true},
        {"R, sealed", "R", "NORMAL", "CA", true, false, false, 0, false, false},
        {"other, invoiced", "N", "NORMAL", "CA", false, false, true, 0, false, false},
        {"other, typed here, an expedited item", "N", "NORMAL", "CA", false, false, false, 5, true, false},
        {"other, a bulletin's order", "N", "NORMAL", "BO", false, false, false, 5, false, true},
        // The form state that follows the opening leaves an order of another origin only viewed.
        {"other, another origin", "N", "NORMAL", "CO", false, false, false, 0, false, false},
        {"METODO_C leaves them", "R", "METODO_C", "CA", true, false, false, 5, true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Runs as one script. The lot table is always emptied first. A positive `expedido` inserts
        // one lot row per item through the SELECT, which is one row here since only item 1 exists;
        // the number 5 itself is never stored.
        Executa(
            std::string("UPDATE KAVRO.CONFIG_KAVRO SET FORMA_FATURAMENTO = '") + c.forma +
            "', CALCULO_FATURAMENTO = '" + c.calculo + "';\n" +
            // Leaving an open order on a loading list closes it: each case opens it again.
            "UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 0, SEQUENCIAL_ROMANEIO = " + (c.lacre ? "1" : "NULL") +
            ", SITUACAO = '" + (c.faturado ? "F" : "A") + "', DESCONTO_ESPECIAL = " + (c.faturado ? "100" : "NULL") +
            ";\n" + "UPDATE KAVRO_VEN.ITEM_PEDIDO SET MODO_EMBARQUE = '" + (c.manual ? "B" : "L") + "';\n" +
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO_LOTE;\n" +
            (c.expedido > 0 ? "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) "
                              "SELECT 1, SEQUENCIAL_ITEM_PEDIDO FROM KAVRO_VEN.ITEM_PEDIDO;"
                            : ""));
        // Set before NaTela so the form reads the case's origin while it opens. It stays set for
        // the next case until overwritten.
        Lista().origem = c.origem;
        // Whatever the other flags are, B_Altera depends only on the origin not being "CO", and
        // the bulletin group shows only for "BO".
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            EXPECT_EQ(f.B_Adiciona->Enabled(), c.adiciona);
            // An order of another origin is only viewed.
            EXPECT_EQ(f.B_Altera->Enabled(), std::string(c.origem) != "CO");
            EXPECT_EQ(f.B_Exclui->Enabled(), c.exclui);
            EXPECT_EQ(f.gbAdicionaItensBO->Visible(), std::string(c.origem) == "BO");
        });
    }
}

TEST_F(OrderFormOpeningTest, ANewOrderOfAnAgentTakesItsAgentAndTeamAndAStoredOrderKeepsItsClientAndAgent)
{
    // Sets the typing filter 'E', makes agent 21 of kind 'V' with default sale 'D', and makes
    // agent 21 a member of team 1. The new header then takes agent 21, FORMA_PEDIDO 'D' and team
    // 7.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;\n"
        "UPDATE KAVRO_FIN.REPRESENTANTE SET TIPO_AGENTE = 'V', VENDA_PADRAO = 'D' WHERE CODIGO_REPRESENTANTE = 21;\n"
        "INSERT INTO KAVRO_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 21);");
    // VEND1's agent fills the new header. The agent box is read-only but still enabled, the agent
    // lookup is disabled, and the client lookup stays enabled.
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->AsString(), "21");
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_REPRESENTANTE")->AsString(), "21");
        EXPECT_EQ(Cabecalho().FieldByName("NOME_FANTASIA_REPRESENTANTE")->AsString(), "Vendedor Um");
        EXPECT_EQ(Cabecalho().FieldByName("FORMA_PEDIDO")->AsString(), "D");
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_EQUIPE_VENDA")->AsString(), "7");
        EXPECT_EQ(Cabecalho().FieldByName("DESCRICAO_EQUIPE_VENDA")->AsString(), "Equipe Sete");
        EXPECT_TRUE(f.Panel_EquipeVenda->Visible());
        // Read-only for an agent of kind "V", yet enabled in the window colour on a new order.
        EXPECT_TRUE(f.DBEdit1->ReadOnly());
        EXPECT_TRUE(f.DBEdit1->Enabled());
        EXPECT_EQ(f.DBEdit1->Color(), clWindow);
        EXPECT_FALSE(f.b_representante->Enabled());
        EXPECT_TRUE(f.B_Cliente->Enabled());

        // The default team needs exactly one team of the user with the agent; 0 is every agent.
        Executa("INSERT INTO KAVRO_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (2, 21);");
        // Agent 21 now belongs to teams 1 and 2. EquipeVendaPadrao overwrites `e`, which starts as
        // "x" so an untouched value would show: agent 20 gives "7", agent 21 with two teams gives
        // "", and agent 0 gives "".
        for (auto [agente, equipe] : {std::pair{20.0, "7"}, {21.0, ""}, {0.0, ""}}) {
            std::string e = "x";
            f.EquipeVendaPadrao(e, agente);
            EXPECT_EQ(e, equipe) << agente;
        }
    });

    // An agent of kind 'S' leaves the agent box editable and its lookup enabled. Agent 21 is still
    // in two teams from the block above, so the new header's team stays null.
    Executa("UPDATE KAVRO_FIN.REPRESENTANTE SET TIPO_AGENTE = 'S' WHERE CODIGO_REPRESENTANTE = 21;");
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_FALSE(f.DBEdit1->ReadOnly());
        EXPECT_TRUE(f.b_representante->Enabled());
        EXPECT_TRUE(Cabecalho().FieldByName("CODIGO_EQUIPE_VENDA")->IsNull()) << "two teams: none chosen";
    });

    // With no entity on the user, no agent is filled at all: the four agent fields stay null, and
    // the box and its lookup are open for typing.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET ID_ENTIDADE = NULL WHERE USERNAME = 'VEND1';");
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        for (const char* c :
             {"CODIGO_ENTIDADE_REPRESENTANTE", "CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"}) {
            EXPECT_TRUE(Cabecalho().FieldByName(c)->IsNull()) << c;
        }
        EXPECT_FALSE(f.DBEdit1->ReadOnly());
        EXPECT_TRUE(f.DBEdit1->Enabled());
        EXPECT_TRUE(f.b_representante->Enabled());
    });

    // On a stored order both boxes are disabled in the menu colour, and the client and agent
    // lookups are disabled.
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        for (TDBEdit* e : {f.DBEdit1, f.DBEdit4}) {
            EXPECT_FALSE(e->Enabled()) << e->Name();
            EXPECT_EQ(e->Color(), clMenu) << e->Name();
        }
        EXPECT_FALSE(f.B_Cliente->Enabled());
        EXPECT_FALSE(f.b_representante->Enabled());
    });
}

TEST_F(OrderFormOpeningTest, TheTeamAndSectionLookupsOfferTheUsersTeamsAndTheClientsSections)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (5, 'Açougues');\n"
        "INSERT INTO KAVRO_VEN.SECAO_COMERCIAL (ID_SECAO_COMERCIAL, DESCRICAO) VALUES (6, 'Padarias');\n"
        "INSERT INTO KAVRO_VEN.SECAO_COMERCIAL_CLIENTE (CODIGO_CLIENTE, ID_SECAO_COMERCIAL, SEQUENCIAL_TABELA_PRECO) "
        "VALUES (10, 5, 2);");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // SeenSearch records the operator and the rows the search offered. PickRowShowing chooses
        // the row whose "Descrição" column shows "Equipe Oito".
        searchtest::SeenSearch equipes;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Descrição", "Equipe Oito", &equipes));
        d.Click("b_EquipeVenda");
        // The team search starts with the operator "Iniciado" and offers two rows. Picking fills
        // three header fields: code 8, its description and ID_EQUIPE_VENDA 2.
        EXPECT_EQ(equipes.operador, "Iniciado");
        EXPECT_EQ(equipes.rows.size(), 2u);
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_EQUIPE_VENDA")->AsString(), "8");
        EXPECT_EQ(Cabecalho().FieldByName("DESCRICAO_EQUIPE_VENDA")->AsString(), "Equipe Oito");
        EXPECT_EQ(Cabecalho().FieldByName("ID_EQUIPE_VENDA")->AsString(), "2");

        // A stored order's section is fixed; the lookup is exercised as a new order has it.
        f.Panel_Secao->SetVisible(true);
        f.b_secao->SetEnabled(true);
        f.DBEdit9->SetEnabled(true);
        searchtest::SeenSearch secoes;
        // Only section 5 is linked to client 10, so the single offered row sets section 5 and
        // "Açougues". It also sets NUMERO_TABELA 200 for the client's price-table sequence 2, and
        // raises both OK flags.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &secoes));
        d.Click("b_secao");
        EXPECT_EQ(secoes.rows.size(), 1u) << "only the client's sections";
        EXPECT_EQ(Cabecalho().FieldByName("ID_SECAO_COMERCIAL")->AsString(), "5");
        EXPECT_EQ(Cabecalho().FieldByName("DESCRICAO_SECAO_COMERCIAL")->AsString(), "Açougues");
        EXPECT_EQ(Cabecalho().FieldByName("NUMERO_TABELA")->AsString(), "200");
        EXPECT_TRUE(f.Secao_OK);
        EXPECT_TRUE(f.TabelaPreco_OK);
    });
}

TEST_F(OrderFormOpeningTest, TheCreditRequestButtonFollowsTheCompanysControlAndTheUsersRight)
{
    // Turns the company's credit control on and gives VEND1 a permission row with
    // SOLICITAR_CREDITO 0. The button then shows, disabled, with the no-permission hint.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1;\n"
        "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO (CODIGO_EMPRESA, USUARIO, SOLICITAR_CREDITO) VALUES "
        "(1, 'VEND1', 0);");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_TRUE(f.B_SolicitaCredito->Visible());
        EXPECT_FALSE(f.B_SolicitaCredito->Enabled());
        EXPECT_EQ(f.B_SolicitaCredito->Hint(), "Você não possui permissão para Solicitar Crédito!");
    });
    // Without a permission row the user still sees the button the company's control shows.
    Executa("DELETE FROM KAVRO_VEN.PERMISSAO_ANALISE_CREDITO;");
    // With the permission row deleted, the button stays visible and still disabled.
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_TRUE(f.B_SolicitaCredito->Visible());
        EXPECT_FALSE(f.B_SolicitaCredito->Enabled());
    });
}

TEST_F(OrderFormOpeningTest, TheObservationsAreStoredWithTheOrderAndNotPostedForADelete)
{
    Pedido(50);
    AlteraPedido(50, [&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        // Opening a change leaves the observations dataset in edit.
        // GravaObservacoesAoConfirmar(true) keeps it in edit; the memo text is stored only by
        // B_Grava after PreencheCabecalho.
        EXPECT_EQ(Lista().Q_Observacoes->State(), dsEdit);
        d.Type("DBMemo5", "Entregar pela manhã");
        d.Focus("DBMemo1");
        f.GravaObservacoesAoConfirmar(true);
        EXPECT_EQ(Lista().Q_Observacoes->State(), dsEdit) << "a delete posts nothing";
        PreencheCabecalho();
        d.Click("B_Grava");
    });
    EXPECT_TRUE(dialogs.Messages().empty());
    // One order row exists, so the query's single row must hold exactly the memo's text, with no
    // dialog shown along the way.
    EXPECT_EQ(Consulta("SELECT OBSERVACAO_PEDIDO FROM KAVRO_VEN.PEDIDO"), (Linhas{{"Entregar pela manhã"}}));
}

TEST_F(OrderFormOpeningTest, TheCategoryShowsTheExportAndShippingTabsAndClearsWhatItDoesNotUse)
{
    // Sub-operation 'VEN' without a remittance note. Order 50 is stored with port 1, remittance
    // client 11 and a note observation; opening hides both tabs and clears all three values.
    Executa(
        "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'VEN', GERAR_NOTA_REMESSA = 0;\n"
        "INSERT INTO KAVRO_VEN.PORTO (SEQUENCIAL_PORTO, DESCRICAO) VALUES (1, 'Itajaí');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (11, 11, 'Remessa "
        "Onze', 'SC');");
    Pedido(50, {{"SEQUENCIAL_PORTO", "1"},
                {"CODIGO_CLIENTE_REMESSA", "11"},
                {"OBSERVACAO_NOTA_REMESSA", "'Por conta e ordem'"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_FALSE(f.Tab_Exp->TabVisible());
        EXPECT_TRUE(Cabecalho().FieldByName("SEQUENCIAL_PORTO")->IsNull());
        EXPECT_FALSE(f.tabRemessaContaOrdem->TabVisible());
        EXPECT_TRUE(Cabecalho().FieldByName("CODIGO_CLIENTE_REMESSA")->IsNull());
        EXPECT_TRUE(Lista().Q_Observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->IsNull());

        // Switching the category to 'EXP' with a remittance note, and recording a block history of
        // motive 7 for client 11, shows both tabs and the SEFAZ panel after
        // ConfiguraAbasCategoria. Motive 6 hides only the panel.
        Executa(
            "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET SUB_OPERACAO = 'EXP', GERAR_NOTA_REMESSA = 1;\n"
            "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, CODIGO_CLIENTE, TIPO_MOTIVO) "
            "VALUES (1, 11, 7);");
        Cabecalho().FieldByName("CODIGO_CLIENTE_REMESSA")->SetAsInteger(11);
        f.ConfiguraAbasCategoria();
        EXPECT_TRUE(f.Tab_Exp->TabVisible());
        EXPECT_TRUE(f.tabRemessaContaOrdem->TabVisible());
        EXPECT_TRUE(f.tabRemessaContaOrdemPanelSituacaoSEFAZ->Visible());
        Executa("UPDATE KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO_MOTIVO = 6;");
        f.ConfiguraAbasCategoria();
        EXPECT_FALSE(f.tabRemessaContaOrdemPanelSituacaoSEFAZ->Visible());
    });
}

TEST_F(OrderFormOpeningTest, AClientIsLoadedWithItsRegionAndItsOnlyAgentThere)
{
    // Compared exactly by Mensagens, so the leading space and the carriage returns are part of the
    // text.
    const std::string semRegiao =
        " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
        "região \r na tela de seleção de pedidos.";
    const std::string semAgente = "Não existe Representante relacionado com este cliente!";
    // Leaving the customer field completes the new header, which opens the first item: left at once.
    modals.Always("F_DigitacaoPedidoDetalheProduto", [this](FormDriver& item) {
        dialogs.AnswerAlways("Dados alterados. Deseja gravar o registro?", mrNo);
        item.Click("B_Sair");
    });
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // Client 10 without a region: CarregaClientePedido shows the region message and aborts
        // with EAbort, so the header is not completed.
        Cabecalho().FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsInteger(10);
        Executa("UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = NULL WHERE CODIGO_CLIENTE = 10;");
        dialogs.Answer(semRegiao, mrOk);
        EXPECT_THROW(f.CarregaClientePedido(), EAbort);

        // Nobody works in region 2: no agent of the client there.
        Executa("UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 2 WHERE CODIGO_CLIENTE = 10;");
        // DBEdit3 holds the focus before the load. After the no-agent message the focus is in
        // DBEdit4, so the refusal moves it there.
        d.Focus("DBEdit3");
        dialogs.Answer(semAgente, mrOk);
        EXPECT_THROW(f.CarregaClientePedido(), EAbort);
        EXPECT_EQ(d.FocusedName(), "DBEdit4");

        // Another user's region is searched as well: the session user's own regions do not limit it.
        // (With no agent typed, the agent field's own check of the user's regions does not run.)
        Executa("INSERT INTO KAVRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (2, 'VEND2');");
        // Clearing the agent leaves no typed agent to check. The load then succeeds for region 2,
        // found through VEND2's row, and its name "Oeste" fills the header.
        Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->Clear();
        f.CarregaClientePedido();
        EXPECT_EQ(Cabecalho().FieldByName("REGIAO_VENDA")->AsString(), "Oeste");

        // A second user of region 1 does not make its one agent count twice.
        Executa(
            "UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 1 WHERE CODIGO_CLIENTE = 10;\n"
            "INSERT INTO KAVRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (1, 'VEND2');");
        // With agent 22 typed and region 1 holding only agent 20 of the client, the load replaces
        // 22 with 20, even though VEND2's extra row in region 1 doubles the join.
        Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsInteger(22);
        f.CarregaClientePedido();
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_CLIENTE")->AsString(), "10");
        EXPECT_EQ(Cabecalho().FieldByName("NOME_CLIENTE")->AsString(), "Mercado Dez");
        EXPECT_EQ(Cabecalho().FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsString(), "1");
        EXPECT_EQ(Cabecalho().FieldByName("REGIAO_VENDA")->AsString(), "Litoral");
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->AsString(), "20")
            << "the client's one agent in the region replaces the typed one";
        EXPECT_EQ(f.vUf_Cliente, "SC");

        // A second agent of the client in the region leaves the typed one.
        Executa(
            "INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES "
            "(1, 21);");
        Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsInteger(22);
        f.CarregaClientePedido();
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->AsString(), "22");
    });
    // Only the sum is checked: each message is answered once, so together they must appear exactly
    // twice.
    EXPECT_EQ(Mensagens(semRegiao) + Mensagens(semAgente), 2);
}

TEST_F(OrderFormOpeningTest, AClientTypedWithNoAgentIsSoughtInItsRegionWhoeverWorksThere)
{
    const std::string semAgente = "Não existe Representante relacionado com este cliente!";
    modals.Always("F_DigitacaoPedidoDetalheProduto", [this](FormDriver& item) {
        dialogs.AnswerAlways("Dados alterados. Deseja gravar o registro?", mrNo);
        item.Click("B_Sair");
    });
    // The client's agent 20 works in region 2, where the user VEND1 does not.
    Executa("UPDATE KAVRO_FIN.CLIENTE SET SEQUENCIAL_REGIAO_VENDA = 2 WHERE CODIGO_CLIENTE = 10;");
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) {
        // Types "1" and erases it, so the agent box has been edited but is empty when the client
        // is entered.
        d.Type("DBEdit1", "1").Key(VK_BACK);
        // Nobody works in region 2 yet.
        dialogs.Answer(semAgente, mrOk);
        // Entering client 10 while nobody works in region 2 shows the no-agent message once. The
        // focus stays in DBEdit4 and the agent stays null.
        DataControls(d).Enter("DBEdit4", "10");
        EXPECT_EQ(Mensagens(semAgente), 1);
        EXPECT_EQ(d.FocusedName(), "DBEdit4");
        EXPECT_TRUE(Cabecalho().FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull());

        // Once VEND2 works in region 2 the same entry shows no new message (the count stays 1),
        // and the client and the region name "Oeste" are filled.
        Executa("INSERT INTO KAVRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (2, 'VEND2');");
        DataControls(d).Enter("DBEdit4", "10");
        EXPECT_EQ(Mensagens(semAgente), 1) << "another user's region holds the client's agent";
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_CLIENTE")->AsString(), "10");
        EXPECT_EQ(Cabecalho().FieldByName("REGIAO_VENDA")->AsString(), "Oeste");
    });
}

TEST_F(OrderFormOpeningTest, TheDiscountsTabShowsTheAgentsRightsTheImposedDiscountsAndAValidSuframa)
{
    // Gives product 1 a SUFRAMA discount of 7 for destination 4 and category 1. Client 10's valid
    // SUFRAMA then brings 7 as the fixed promotional discount.
    Executa(
        "INSERT INTO KAVRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "SEQUENCIAL_PRODUTO, DESCONTO_SUFRAMA) VALUES (1, 4, 1, 1, 7);");
    Pedido(50);
    // Order 51 is invoiced ('F') with its own special discount 2. Opening it later must not
    // replace that with the discount condition's value.
    Pedido(51, {{"SITUACAO", "'F'"}, {"DESCONTO_ESPECIAL", "2"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_FALSE(f.TabSheet1->TabVisible()) << "no right, nothing imposed, no SUFRAMA";

        // A SUFRAMA valid through today shows the tab: DBEdit2 is visible but disabled, Label34 is
        // visible, and the promotional discount is 7.
        Executa(
            "UPDATE KAVRO_FIN.CLIENTE SET SUFRAMA = '200123', DATA_VALIDADE_SUFRAMA = TRUNC(SYSDATE) WHERE "
            "CODIGO_CLIENTE = 10;");
        f.Visualiza_Descontos();
        EXPECT_TRUE(f.TabSheet1->TabVisible());
        EXPECT_TRUE(f.DBEdit2->Visible());
        EXPECT_FALSE(f.DBEdit2->Enabled());
        EXPECT_TRUE(f.Label34->Visible());
        EXPECT_DOUBLE_EQ(Cabecalho().FieldByName("DESCONTO_PROMOCIONAL")->AsFloat(), 7);

        Executa("UPDATE KAVRO_FIN.CLIENTE SET DATA_VALIDADE_SUFRAMA = TRUNC(SYSDATE) - 1 WHERE CODIGO_CLIENTE = 10;");
        f.Visualiza_Descontos();
        EXPECT_FALSE(f.TabSheet1->TabVisible()) << "expired the day before the emission";

        // An imposed special discount alone leaves the tab hidden; with an imposed promotional one
        // both show, fixed, without any right of the agent.
        condicaoDesconto = {{"DESCONTO_ESPECIAL", 5}, {"DESCONTO_ESPECIAL_ATE", 8}};
        f.Visualiza_Descontos();
        EXPECT_FALSE(f.TabSheet1->TabVisible());
        EXPECT_DOUBLE_EQ(f.especial_ate, 8);
        condicaoDesconto["DESCONTO_PROMOCIONAL"] = 4;
        f.Visualiza_Descontos();
        EXPECT_TRUE(f.TabSheet1->TabVisible());
        EXPECT_TRUE(f.DBEdit2->Visible());
        EXPECT_FALSE(f.DBEdit2->Enabled());
        EXPECT_FALSE(f.Label34->Visible());
        EXPECT_DOUBLE_EQ(Cabecalho().FieldByName("DESCONTO_PROMOCIONAL")->AsFloat(), 4);
        EXPECT_TRUE(f.DBEdit7->Visible());
        EXPECT_FALSE(f.DBEdit7->Enabled());
        EXPECT_DOUBLE_EQ(Cabecalho().FieldByName("DESCONTO_ESPECIAL")->AsFloat(), 5);
        EXPECT_FALSE(f.DBEdit8->Visible());
    });
    // The recorded database calls must include the special-discount function of the condition
    // package, so the values above went through it.
    EXPECT_FALSE(Db().Code().Calls("KAVRO_VEN.PKG_CONDICAO_DESCONTO.DESCONTO_ESPECIAL").empty());
    NaTela(51, [&](TF_DigitacaoPedidoDetalhe&, FormDriver&) {
        EXPECT_DOUBLE_EQ(Cabecalho().FieldByName("DESCONTO_ESPECIAL")->AsFloat(), 2)
            << "an invoiced order keeps its own";
    });
}

// Nothing of the library opens the discount-condition query; the host's screens may.
TEST_F(OrderFormOpeningTest, TheDiscountConditionQueryKeepsTheConditionsOfTheOrdersKeys)
{
    // Condition 1 matches company 1 and client 10. Condition 2 is for client 10 but species 99,
    // and condition 3 is for client 11. Only 1 should remain for order 50 with section 1.
    Executa(
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) VALUES (1, 1, "
        "10);\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE, SEQUENCIAL_ESPECIE_COBRANCA) "
        "VALUES (2, 10, 99);\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_CLIENTE) VALUES (3, 11);");
    Pedido(50, {{"ID_SECAO_COMERCIAL", "1"}});
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        // Opened, walked from First to Eof and closed inside the script, so the query is left
        // closed as the form had it.
        f.Q_CondicaoDesconto->Open();
        std::vector<std::string> achadas;
        for (f.Q_CondicaoDesconto->First(); !f.Q_CondicaoDesconto->Eof(); f.Q_CondicaoDesconto->Next()) {
            achadas.push_back(f.Q_CondicaoDesconto->FieldByName("ID_CONDICAO_DESCONTO")->AsString());
        }
        f.Q_CondicaoDesconto->Close();
        EXPECT_EQ(achadas, std::vector<std::string>{"1"});
    });
}

TEST_F(OrderFormOpeningTest, TheFreightDefaultOfANewOrderDecidesWhetherTheClientMayBeCharged)
{
    // Client 10 has modality 0 with charging on. On a new order ConfiguraModalidadeFrete keeps 0,
    // ticks and enables the charge, stores COBRAR_FRETE_VENDA 1, and leaves the value editable.
    Executa(
        "UPDATE KAVRO_FIN.CLIENTE SET CODIGO_MODALIDADE_FRETE = 0, COBRAR_FRETE_VENDA = 1 WHERE CODIGO_CLIENTE = 10;");
    NovoNaTela([&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        Cabecalho().FieldByName("CODIGO_CLIENTE")->SetAsInteger(10);
        f.ConfiguraModalidadeFrete();
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_MODALIDADE_FRETE")->AsString(), "0");
        EXPECT_TRUE(f.chkCobrarFrete->Checked());
        EXPECT_TRUE(f.chkCobrarFrete->Enabled());
        EXPECT_EQ(Cabecalho().FieldByName("COBRAR_FRETE_VENDA")->AsString(), "1");
        EXPECT_FALSE(f.edtValorFrete->ReadOnly());

        // The client's modality 1 comes before the company's 3, which this invoice layout lacks.
        Executa(
            "UPDATE KAVRO_FIN.CLIENTE SET CODIGO_MODALIDADE_FRETE = 1, COBRAR_FRETE_VENDA = 0 WHERE CODIGO_CLIENTE = "
            "10;\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET FRETE_PADRAO = 3, VERSAO_XML_NFE = '3.10' WHERE CODIGO_EMPRESA = 1;");
        // The client's modality 1 wins over the company's 3. With it the charge is unticked,
        // disabled and stored as 0, and the value becomes read-only.
        f.ConfiguraModalidadeFrete();
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_MODALIDADE_FRETE")->AsString(), "1");
        EXPECT_FALSE(f.chkCobrarFrete->Checked());
        EXPECT_FALSE(f.chkCobrarFrete->Enabled());
        EXPECT_EQ(Cabecalho().FieldByName("COBRAR_FRETE_VENDA")->AsString(), "0");
        EXPECT_TRUE(f.edtValorFrete->ReadOnly());
    });
}

TEST_F(OrderFormOpeningTest, AStoredOrderShowsWhetherItChargesTheClientItsFreight)
{
    struct Caso {
        const char* cobrar;
        const char* frete;
    };
    // Two stored orders of modality 0: charged with 150, and not charged with 0. VALOR_FRETE is
    // compared through AsString, so 150 must show without decimals.
    for (const Caso& c : {Caso{"1", "150"}, Caso{"0", "0"}}) {
        SCOPED_TRACE(c.cobrar);
        // Every order is deleted so that Pedido(50) inserts a fresh row for each case.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        Pedido(50, {{"CODIGO_MODALIDADE_FRETE", "0"}, {"COBRAR_FRETE_VENDA", c.cobrar}, {"VALOR_FRETE", c.frete}});
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            const bool cobra = std::string(c.cobrar) == "1";
            EXPECT_EQ(f.chkCobrarFrete->Checked(), cobra);
            EXPECT_EQ(f.edtValorFrete->ReadOnly(), !cobra);
            EXPECT_EQ(Cabecalho().FieldByName("VALOR_FRETE")->AsString(), c.frete);
        });
    }
}

// A freight the client is no longer charged is none, while a new order is typed as while a stored one
// is changed: picking a modality that charges nothing, or unticking the charge, clears it.
TEST_F(OrderFormOpeningTest, AFreightTheClientIsNoLongerChargedIsClearedInANewOrderAsInAStoredOne)
{
    // The company uses freight on orders and the user sees it.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 0, UTILIZA_FRETE_PEDIDO = 1;\n"
        "UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZA_FRETE_PEDIDO = 1 WHERE USERNAME = 'VEND1';");
    // Reopened so the form reads the parameters just changed rather than those loaded before.
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    struct Caso {
        const char* nome;
        bool novo;
        bool desmarca;  // unticks the charge instead of picking modality 1 (FOB)
    };
    const Caso casos[] = {
        {"new order, FOB picked", true, false},
        {"new order, charge unticked", true, true},
        {"stored order, FOB picked", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        // Shared by all cases. A new order gets its header, modality 0, a ticked charge and 150
        // typed; a stored one already holds 150. Then FOB is picked or the charge unticked, and
        // the order is saved.
        const auto script = [&](FormDriver& d) {
            auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
            TDataSet& p = Cabecalho();
            if (c.novo) {
                PreencheCabecalho();
                p.FieldByName("CODIGO_MODALIDADE_FRETE")->SetAsInteger(0);
            }
            d.Page("PageControl1", "TabFretes");
            if (c.novo) {
                d.Click("chkCobrarFrete");
                // ASSERT_ leaves only this lambda, skipping the save and the exit as well as the
                // checks below.
                ASSERT_EQ(p.FieldByName("COBRAR_FRETE_VENDA")->AsString(), "1");
                ASSERT_FALSE(f.edtValorFrete->ReadOnly());
                DataControls(d).Enter("edtValorFrete", "150");
            }
            ASSERT_DOUBLE_EQ(p.FieldByName("VALOR_FRETE")->AsFloat(), 150);
            if (c.desmarca) {
                d.Click("chkCobrarFrete");
            } else {
                // Picks modality 1 through the lookup's key. The charge box becomes disabled, and
                // the charge flag and value are cleared.
                DataControls(d).PickKey("dblkModalidadeFrete", Variant(1));
                EXPECT_FALSE(f.chkCobrarFrete->Enabled());
            }
            EXPECT_EQ(p.FieldByName("COBRAR_FRETE_VENDA")->AsString(), "0");
            EXPECT_DOUBLE_EQ(p.FieldByName("VALOR_FRETE")->AsFloat(), 0);
            EXPECT_TRUE(f.edtValorFrete->ReadOnly());
            d.Click("B_Grava");
            // When saving did not close the form (ModalResult still mrNone), Sair is clicked so
            // the driver does not wait on an open form.
            if (f.ModalResult() == mrNone) {
                d.Click("B_Sair");
            }
        };
        if (c.novo) {
            NovoPedido(script);
        } else {
            Pedido(50, {{"CODIGO_MODALIDADE_FRETE", "0"}, {"COBRAR_FRETE_VENDA", "1"}, {"VALOR_FRETE", "150"}});
            AlteraPedido(50, script);
        }
        // Only the unticking case keeps modality 0. Every case stores charge 0 and value 0.
        EXPECT_EQ(Consulta("SELECT CODIGO_MODALIDADE_FRETE, COBRAR_FRETE_VENDA, VALOR_FRETE FROM KAVRO_VEN.PEDIDO"),
                  (Linhas{{c.desmarca ? "0" : "1", "0", "0"}}));
    }
}

TEST_F(OrderFormOpeningTest, TheDefaultSpeciesIsTheClientsMarkedOneThenTheLastInvoicedOrdersThenTheCompanys)
{
    // The company's default species is 9, and client 10 has species 2 marked as default, so the
    // first lookup returns 2.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ID_ESPECIE_COBRANCA_PADRAO = 9 WHERE CODIGO_EMPRESA = 1;\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA, PADRAO) VALUES (10, 2, "
        "1);");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_DOUBLE_EQ(f.buscaEspecieCobrancaPadrao(1, 10, 1, 1), 2);
        Executa("DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE;");
        // Orders 70 and 71 are invoiced with species 1 and 3, created two days ago and yesterday.
        // Order 72, the newest, with species 2, has no 'F' situation. The answer 3 is the most
        // recently created invoiced order.
        Pedido(70, {{"SITUACAO", "'F'"}, {"ID_ESPECIE_COBRANCA", "1"}, {"DATA_CRIACAO", "SYSDATE - 2"}});
        Pedido(71, {{"SITUACAO", "'F'"}, {"ID_ESPECIE_COBRANCA", "3"}, {"DATA_CRIACAO", "SYSDATE - 1"}});
        Pedido(72, {{"ID_ESPECIE_COBRANCA", "2"}, {"DATA_CRIACAO", "SYSDATE"}});
        EXPECT_DOUBLE_EQ(f.buscaEspecieCobrancaPadrao(1, 10, 1, 1), 3);
        // With orders above 50 gone, no invoiced order remains for client 10, and the company's 9
        // is returned.
        Executa("DELETE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO > 50;");
        EXPECT_DOUBLE_EQ(f.buscaEspecieCobrancaPadrao(1, 10, 1, 1), 9);
    });
}

// A client whose entity code (400) is not its client code (40): the form reads its state and its
// species by the client code.
TEST_F(OrderFormOpeningTest, TheActivationRefusesASpeciesNotTheClientsOnceAndTheClientIsFoundByItsOwnCode)
{
    // Client 40 has entity id 40 but entity code 400, with UF "EX" and region 1, and only species
    // 2. Order 60's species, left as Pedido sets it, is refused once.
    Executa(
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (40, 400, 'Importadora "
        "Quarenta', 'Quarenta');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF, SEQUENCIAL_REGIAO_VENDA) "
        "VALUES (40, 40, 'Importadora Quarenta', 'EX', 1);\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (40, 2);");
    Pedido(60, {{"CODIGO_CLIENTE", "40"}});
    const std::string recusa = "Essa Espécie Cobrança não é autorizada para este Cliente!";
    // Queued before opening, because the refusal comes while the form activates.
    dialogs.Answer(recusa, mrOk);
    NaTela(60, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        // The header shows entity code 400, read by client code 40. UF "EX" shows the export tab,
        // and the species box is enabled, white and focused after the refusal.
        EXPECT_EQ(Cabecalho().FieldByName("CODIGO_ENTIDADE_CLIENTE")->AsString(), "400");
        EXPECT_EQ(f.vUf_Cliente, "EX");
        EXPECT_TRUE(f.Tab_Exp->TabVisible());
        EXPECT_TRUE(f.DBEdit11->Enabled());
        EXPECT_EQ(f.DBEdit11->Color(), clWhite);
        EXPECT_TRUE(f.B_EspeciePagamento->Enabled());
        EXPECT_EQ(d.FocusedName(), "DBEdit11");
    });
    EXPECT_EQ(Mensagens(recusa), 1);

    // The client's own species passes.
    Executa("UPDATE KAVRO_VEN.PEDIDO SET ID_ESPECIE_COBRANCA = 2 WHERE SEQUENCIAL_PEDIDO = 60;");
    NaTela(60, [&](TF_DigitacaoPedidoDetalhe&, FormDriver&) {});
    EXPECT_EQ(Mensagens(recusa), 1);
}

// A species typed that is not the client's is refused twice: by the field's warning, and by the
// activation check as an error once that warning's dialog closes over the form and activates it,
// as the form's order of events has it. The activation the error's own dialog brings refuses no
// third time.
TEST_F(OrderFormOpeningTest, ASpeciesTypedThatIsNotTheClientsIsRefusedByItsFieldThenByTheActivation)
{
    Executa(
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (3, 'Carteira', 'CA');\n"
        "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
    // Adds species 3 to the fixture's allowed set, while only species 2 is linked to client 10, so
    // typing 3 is refused.
    especiesPermitidas.insert({3, 1});
    Pedido(50);
    const std::string recusa = "Essa Espécie Cobrança não é autorizada para este Cliente!";
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        ASSERT_TRUE(f.DBEdit11->Enabled());
        dialogs.ClearShown();
        // Two answers are queued in order, one for the field's warning and one for the
        // activation's error.
        dialogs.Answer(recusa, mrOk).Answer(recusa, mrOk);
        DataControls(d).Enter("DBEdit11", "3");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, recusa}, {mtError, recusa}}));
        EXPECT_EQ(d.FocusedName(), "DBEdit11");
        // The client's own species again: no message.
        dialogs.ClearShown();
        DataControls(d).Enter("DBEdit11", "2");
        // front() is read only when the check fails, that is, only when some message was shown.
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.Messages().front();
    });
}

}  // namespace

namespace {

// The header's number and date boxes take only what they can hold: letters typed never reach
// "Espécie Cobrança", and a text that cannot be read (a pasted "1a", the 31st of February) is
// refused in Portuguese, naming the box, once, without the error form, the focus and the typing
// kept; the activation that follows the refusal's dialog refuses nothing more.
TEST_F(OrderFormOpeningTest, TheHeadersNumberAndDateBoxesRefuseATextTheyCannotReadOnce)
{
    Executa("INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        ASSERT_TRUE(f.DBEdit11->Enabled());
        int erros = 0;
        // Counts every error form and closes it. The final check requires zero, so every refusal
        // came as a plain dialog.
        modals.Always("TF_Erro", [&erros](FormDriver& e) {
            ++erros;
            e.Click("SpeedButton1");
        });
        // The box filters keys, so the letter is dropped and only "2" is typed. Tab then stores
        // species 2.
        d.Type("DBEdit11", "2a");
        EXPECT_EQ(d.Text("DBEdit11"), "2") << "no letter reaches the box";
        d.Key("Tab");
        EXPECT_EQ(Cabecalho().FieldByName("ID_ESPECIE_COBRANCA")->AsString(), "2");

        struct Caso {
            const char* caixa;
            const char* texto;
            const char* recusa;
            const char* corrigido;
        };
        const Caso casos[] = {
            {"DBEdit11", "1a", "Valor inválido no campo Espécie Cobrança: \"1a\" não é um número.", "2"},
            {"AdrockDBDateTimeEdit1", "31/02/2026",
             "Valor inválido no campo Data Entrega: \"31/02/2026\" não é uma data.", "27/02/2026"},
        };
        d.Click("CheckBox1");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.caixa);
            // Pasting bypasses the key filter. Tab then shows one error naming the box, keeps the
            // focus and the pasted text, and the valid value is typed afterwards.
            d.Paste(c.caixa, c.texto);
            dialogs.ClearShown();
            dialogs.Answer(c.recusa, mrOk);
            d.Key("Tab");
            EXPECT_TRUE(MessagesAre(dialogs, {{mtError, c.recusa}}));
            EXPECT_EQ(d.FocusedName(), c.caixa);
            EXPECT_EQ(d.Text(c.caixa), c.texto);
            d.Type(c.caixa, c.corrigido).Key("Tab");
        }
        EXPECT_EQ(erros, 0) << "never the error form";
        EXPECT_EQ(Cabecalho().FieldByName("ID_ESPECIE_COBRANCA")->AsString(), "2");
        // Both corrected values reach the header: species 2 and the delivery date 27/02/2026.
        EXPECT_EQ(Cabecalho().FieldByName("DATA_ENTREGA")->AsString(), "27/02/2026");
    });
}

}  // namespace
// The company's parameters shape the opened form: the optional observation boxes share the foot's
// width with the two always shown, a per-day client reads its limit per day, and a species the sale
// finds by rule is locked, also for a client with a choice of species.
TEST_F(OrderFormOpeningTest, TheObservationBoxesTheClientsLimitKindAndASpeciesFoundByRule)
{
    Executa("INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
    Pedido(50);
    struct Caso {
        int opcionais;  // PED_EXIBIR_OBS_CORPO and PED_EXIBIR_OBS_FATURAMENTO
        int partes;
    };
    // Cases with both optional boxes hidden (two parts) and shown (four parts). Pedido and
    // Expedicao take the foot's width divided by the parts, in integer division; an 803-wide foot
    // gives 401, or 200.
    for (const Caso& c : {Caso{0, 2}, Caso{1, 4}}) {
        SCOPED_TRACE(c.opcionais);
        const std::string v = std::to_string(c.opcionais);
        Executa("UPDATE KAVRO_VEN.PARAMETROS SET PED_EXIBIR_OBS_CORPO = " + v + ", PED_EXIBIR_OBS_FATURAMENTO = " + v +
                ";");
        // Reopened in each case so the form opens with that case's parameters.
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            EXPECT_EQ(f.gbObservacaoCorpoNota->Visible(), c.opcionais == 1);
            EXPECT_EQ(f.gbObservacaoFaturamento->Visible(), c.opcionais == 1);
            EXPECT_EQ(f.gbObservacaoPedido->Width(), f.pnObervacao->Width() / c.partes);
            EXPECT_EQ(f.gbObservacaoExpedicao->Width(), f.pnObervacao->Width() / c.partes);
            // A client without the 'D' limit kind reads "Limite p/ Pedido", and the species box
            // stays enabled without the rule.
            EXPECT_EQ(f.Label20->Caption(), "Limite p/ Pedido");
            EXPECT_TRUE(f.DBEdit11->Enabled());
        });
    }
    // A per-day client limit and species found by rule: the caption reads "Limite p/ Dia", and the
    // species box and its lookup are locked in the menu colour.
    Executa(
        "UPDATE KAVRO_FIN.CLIENTE SET TIPO_LIMITE_PEDIDO = 'D';\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET BUSCA_ESPECIE_COBRANCA_VENDA = 1;");
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        EXPECT_EQ(f.Label20->Caption(), "Limite p/ Dia");
        EXPECT_FALSE(f.DBEdit11->Enabled());
        EXPECT_EQ(f.DBEdit11->Color(), clMenu);
        EXPECT_FALSE(f.B_EspeciePagamento->Enabled());
        // F3 finds the lookup button disabled: no lookup opens.
        d.Focus("DBEdit6");
        // The handler takes the key by reference, so a Word variable is passed. It is called
        // directly with no shift state, and no dialog is shown.
        Word f3 = VK_F3;
        f.DBEdit11KeyDown(f.DBEdit11, f3, {});
        EXPECT_TRUE(dialogs.Messages().empty());
    });
}
