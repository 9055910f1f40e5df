// The order list's operations as its user runs them: a new order and a change through the order
// form with the list searched again behind it, the cancellation's guards and the list reopened in
// place, the move's guards, and the orders handed to the loading-list screens and to order
// printing under key 2.
#include <gtest/gtest.h>

#include <algorithm>

#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Grid.h"
#include "grid/GridInput.h"
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"
#include "orders/U_DigitacaoPedidoCancelamento.h"
#include "orders/U_DigitacaoPedidoMover.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Colunas;
using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// The loading-list screen's order statement must contain this text exactly, lower-case schema and
// surrounding spaces included, because the test finds it with a plain substring search; it limits
// PEDIDO to the sequential numbers stored under key 2.
const char* const kFiltroChave2 =
    " AND EXISTS (SELECT 1 FROM kavro.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";
// The print form's hand-over writes the key table's schema in capitals.
const char* const kFiltroImpressao =
    " AND EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// Every helper drives the order list form returned by Lista(). Dialog answers and modal handlers
// are queued before the click that raises them, and the handler runs while that form is open.
class OrderOperationsTest : public PedidosTest {
protected:
    // A new driver is built on each call, so one driver can chain a Type and a Click, as the
    // empty-search step does.
    FormDriver Tela() { return FormDriver(Lista()); }
    TcxGridDBBandedTableView& Grade() { return *Lista().view_Pedido; }
    TcxGridColumn& Coluna(const char* campo) { return *Grade().GetColumnByFieldName(campo); }
    void Localiza() { Tela().Click("B_Localiza"); }
    // Scans the grid's view rows, not the dataset, so rows hidden by a grid filter are never
    // found. Rows are matched on the NUMERO_PEDIDO display text. On a miss it records a non-fatal
    // failure and returns row 0, so the test goes on against the first row.
    int LinhaDo(const std::string& numero)
    {
        for (int i = 0; i < Grade().ViewData().RowCount(); ++i) {
            if (Grade().ViewData().Rows(i)->DisplayTexts(Coluna("NUMERO_PEDIDO").Index()) == numero) {
                return i;
            }
        }
        ADD_FAILURE() << "order " << numero << " is not shown";
        return 0;
    }
    // The click lands on the customer-name cell, which moves the dataset cursor with the focus. An
    // empty string from UserClickGridCell means the click went through. Because this helper
    // returns void, a failed ASSERT leaves only the helper, not the test.
    void Foca(const std::string& numero)
    {
        ASSERT_EQ(UserClickGridCell(Grade(), LinhaDo(numero), Coluna("NOME_CLIENTE")), "");
    }
    // Reads the record under the dataset cursor, so after the list is reopened it shows which
    // order the list came back on.
    [[nodiscard]] int Atual() { return Lista().MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(); }
    // The orders under KAVRO.CLAUSULA_IN key 2 of the library's session, in order.
    [[nodiscard]] std::vector<std::string> Chave2()
    {
        // The numbers are read as strings and sorted, so a comparison does not depend on the order
        // in which they were inserted.
        auto q = NovaQuery("SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO");
        q->Open();
        std::vector<std::string> numeros;
        for (; !q->Eof(); q->Next()) {
            numeros.push_back(q->FieldByName("NUMERO")->AsString());
        }
        return numeros;
    }
    // The save prompt is queued only when the dataset holds pending or altered data, because only
    // then does the form ask. Answering No closes the form without writing.
    void SaiSemGravar(FormDriver& d)
    {
        if (Lista().MainTable->UpdatesPending() || RegistroAlterado(Lista().MainTable)) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        d.Click("B_Sair");
    }
    [[nodiscard]] bool Abriu(const char* classe)
    {
        const auto& abertos = modals.Opened();
        return std::find(abertos.begin(), abertos.end(), classe) != abertos.end();
    }
};

// --- New order and change ---

TEST_F(OrderOperationsTest, ANewOrderOpensTheFormForTheListAndTheListStandsOnItAfterwards)
{
    // Order 900 exists before the first search, so the list is not empty when the new order joins
    // it.
    Pedido(900);
    Localiza();
    // Checked inside the form: it is owned by the list, will search again (realiza_consulta 1),
    // has the enable button off, and the list is in new mode, not change mode.
    modals.On("TF_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
        EXPECT_EQ(F_DigitacaoPedidoDetalhe->Owner(), &Lista());
        EXPECT_EQ(F_DigitacaoPedidoDetalhe->realiza_consulta, 1);
        EXPECT_FALSE(F_DigitacaoPedidoDetalhe->btnHabilitaPedido->Enabled());
        EXPECT_TRUE(Lista().novo);
        EXPECT_FALSE(Lista().altera);
        PreencheCabecalho();
        d.Click("B_Grava");
    });
    Tela().Click("B_Novo");
    // After saving, the list is searched again and stands on the saved order 1001, not on its
    // first row.
    EXPECT_EQ(Atual(), 1001);
    EXPECT_EQ(Listados(), (std::vector<std::string>{"900", "1001"}));
    // The flag is down, the global form pointer is cleared, and the list no longer has the form as
    // a component, so the form was released rather than left behind.
    EXPECT_FALSE(Lista().ChamadaTelaDetalhe);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    EXPECT_EQ(Lista().FindComponent("F_DigitacaoPedidoDetalhe"), nullptr);
}

TEST_F(OrderOperationsTest, ASearchThatFailsBehindTheFormStillClearsTheFlagAndReleasesTheForm)
{
    Localiza();
    modals.On("TF_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
        // Dropping this table while the form is open makes the list's search fail once the form
        // closes. The error form then shows the Oracle error ORA-00942.
        Executa("DROP TABLE KAVRO_VEN.PORTO;");
        SaiSemGravar(d);
    });
    std::string erro;
    // The error form is scripted to capture its memo text and dismiss itself, so the failure
    // reaches the test as a string.
    modals.On("TF_Erro", [&](FormDriver& d) {
        erro = d.Text("Memo1");
        d.Click("SpeedButton1");
    });
    Tela().Click("B_Novo");
    EXPECT_NE(erro.find("ORA-00942"), std::string::npos) << erro;
    // Even though the search failed, the flag and the form release are still handled.
    EXPECT_FALSE(Lista().ChamadaTelaDetalhe);
    EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
    EXPECT_EQ(Lista().FindComponent("F_DigitacaoPedidoDetalhe"), nullptr);
}

TEST_F(OrderOperationsTest, ChangingAnApprovedOrExpeditedOrderNeedsItsRight)
{
    // With approval required, a closed order shows the situation Aprovado.
    Executa("UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 'S';");
    struct Caso {
        const char* nome;
        const char* modoEmbarque;  // of the order's one item
        const char* direitos;      // the user's rights
        const char* recusa;        // empty: the form opens
    };
    // Each right guards one case only. An approved order needs ALTERA_PEDIDO_APROVADO, and
    // ALTERAR_PEDIDOS = 0 does not stop it. An order with a 'B' item needs ALTERAR_PEDIDOS, and
    // ALTERA_PEDIDO_APROVADO = 1 alone is refused.
    const Caso casos[] = {
        {"approved, without the right", "L", "ALTERA_PEDIDO_APROVADO = 0, ALTERAR_PEDIDOS = 1",
         "ATENÇÃO! Usuário sem permissão para alterar pedido Aprovado! Verifique as permissões do funcionário!"},
        {"approved, with the right", "L", "ALTERA_PEDIDO_APROVADO = 1, ALTERAR_PEDIDOS = 0", ""},
        {"an item shipped by hand, without the right", "B", "ALTERA_PEDIDO_APROVADO = 1, ALTERAR_PEDIDOS = 0",
         "ATENÇÃO! Usuário sem permissão para alterar pedido Expedido! Verifique as permissões do funcionário!"},
        {"an item shipped by hand, with the right", "B", "ALTERA_PEDIDO_APROVADO = 0, ALTERAR_PEDIDOS = 1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from empty order tables and sets the rights of user VEND1 before the
        // list is searched.
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "UPDATE KAVRO_RH.FUNCIONARIO SET " +
            std::string(c.direitos) + " WHERE USERNAME = 'VEND1';");
        Pedido(1001, {{"FECHADO", "1"}});
        Pedido(1000, {{"FECHADO", "1"}});
        // Column values go in as SQL text, so the embarkation mode needs its own quotes. Only
        // order 1001 gets the mode.
        Item(1001, 10, 10, {{"MODO_EMBARQUE", std::string("'") + c.modoEmbarque + "'"}});
        Item(1000, 10, 10);
        Localiza();
        Foca("1001");
        ASSERT_EQ(Lista().MainTable->FieldByName("SITUACAO_PED")->AsString(), "Aprovado");
        // An order typed meanwhile shows that the list was searched again.
        Pedido(1002);
        // Clears earlier messages so that the comparison at the end covers this case alone.
        dialogs.ClearShown();
        bool abriu = false;
        // A refusal is answered with OK, and no form handler is queued. Otherwise the form is
        // expected to open in change mode and is left without saving.
        if (*c.recusa != '\0') {
            dialogs.Answer(c.recusa, mrOk);
        } else {
            modals.On("TF_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
                abriu = true;
                EXPECT_TRUE(Lista().altera);
                EXPECT_FALSE(Lista().novo);
                SaiSemGravar(d);
            });
        }
        Tela().Click("B_Altera");
        EXPECT_EQ(abriu, *c.recusa == '\0');
        EXPECT_EQ(dialogs.Messages(),
                  *c.recusa == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.recusa});
        EXPECT_EQ(Atual(), 1001);
        EXPECT_EQ(F_DigitacaoPedidoDetalhe, nullptr);
        // A refusal holds until the user moves to another order.
        EXPECT_EQ(Lista().B_Altera->Enabled(), *c.recusa == '\0');
        // The list is searched again whether or not the form opened: order 1002, typed meanwhile,
        // appears, and the cursor stays on 1001.
        EXPECT_EQ(Listados(), (std::vector<std::string>{"1002", "1001", "1000"}));
        // Clicking 1001 again comes first, so the re-enabled button at the end is tied to the move
        // to 1000.
        Foca("1001");
        Foca("1000");
        EXPECT_TRUE(Lista().B_Altera->Enabled());
    }
}

// --- Cancel ---

TEST_F(OrderOperationsTest, CancellingPassesTheBulletinTheInvoicesAndTheRoutingSystemBeforeTheDialog)
{
    Pedido(1000, {{"FECHADO", "1"}});
    Pedido(1001, {{"FECHADO", "1"}});
    Pedido(1002, {{"FECHADO", "1"}});
    // Order 1001 is linked to return bulletin 77. Order 1002 is linked to routing entry 9 of
    // company 1.
    Executa(
        "INSERT INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, "
        "SEQUENCIAL_PEDIDO) VALUES (1, 77, 1001);\n"
        "INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, "
        "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (5, 9, 1002, 1);");
    // Before the first search the button stands on an empty list: nothing is asked, nothing opens.
    ASSERT_TRUE(Lista().B_Cancela->Enabled());
    // With no search yet the list is empty, so the click raises no dialog and opens no form.
    Tela().Click("B_Cancela");
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(modals.Opened().empty());
    Localiza();

    // Linked to a return bulletin: one warning, no dialog.
    Foca("1001");
    // Two answers are queued: Yes to the confirmation, then OK to whatever dialog comes next.
    dialogs.Answer("Deseja cancelar o pedido selecionado ?", mrYes).Answer(mrOk);
    Tela().Click("B_Cancela");
    EXPECT_TRUE(MessagesAre(dialogs, {{mtConfirmation, "Deseja cancelar o pedido selecionado ?"},
                                      {mtWarning,
                                       "Não é possivel Cancelar o Pedido 1001, ele esta vinculado ao "
                                       "Boletim de Ocorrencia 77"}}));

    // Invoiced, one invoice still standing.
    Executa(
        "DELETE FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO;\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (1, 1001, 'C');\n"
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (2, 1001, 'I');");
    // The list is searched again so that CONDICAO_PEDIDO is read anew as FATURADO.
    Localiza();
    Foca("1001");
    ASSERT_EQ(Lista().MainTable->FieldByName("CONDICAO_PEDIDO")->AsString(), "FATURADO");
    dialogs.ClearShown();
    dialogs.Answer(mrYes).Answer(mrOk);
    Tela().Click("B_Cancela");
    ExpectMessages(dialogs, {"Deseja cancelar o pedido selecionado ?",
                             "É necessário cancelar a(s) nota(s) referente(s) a este pedido! "});

    // Every invoice cancelled: asked again, then the dialog for the order; the list comes back on it.
    Executa("UPDATE KAVRO_MAT.NOTA_SAIDA SET SITUACAO = 'C';");
    Localiza();
    Foca("1001");
    dialogs.ClearShown();
    // A second confirmation now follows the first, and both are answered Yes.
    dialogs.Answer(mrYes).Answer("Confirma o cancelamento do pedido?", mrYes);
    double noDialogo = 0;
    // The dialog gets the order number and has no owner. It commits a change to OBS_CONT before
    // closing, so reading "relido" afterwards shows the list was reopened on 1001.
    modals.On("TF_DigitacaoPedidoCancelamento", [&](FormDriver& d) {
        noDialogo = F_DigitacaoPedidoCancelamento->pedido;
        EXPECT_EQ(F_DigitacaoPedidoCancelamento->Owner(), nullptr);
        Executa("UPDATE KAVRO_VEN.PEDIDO SET OBS_CONT = 'relido' WHERE SEQUENCIAL_PEDIDO = 1001;\nCOMMIT;");
        d.Click("B_Sair");
    });
    Tela().Click("B_Cancela");
    EXPECT_EQ(noDialogo, 1001);
    // Two messages: the first confirmation and the cancellation confirmation. Nothing else was
    // shown.
    EXPECT_EQ(dialogs.Messages().size(), 2U);
    EXPECT_EQ(Atual(), 1001);
    EXPECT_EQ(Lista().MainTable->FieldByName("OBS_CONT")->AsString(), "relido");
    EXPECT_EQ(F_DigitacaoPedidoCancelamento, nullptr);

    // On the routing system: asked, and No leaves everything as it was.
    Foca("1002");
    dialogs.ClearShown();
    // The routing question replaces the second confirmation, and No stops before the dialog.
    dialogs.Answer(mrYes).Answer(
        "O pedido que está tentando cancelar está vinculado ao roteirizador 9, deseja realmente cancelar o pedido?",
        mrNo);
    Tela().Click("B_Cancela");
    EXPECT_EQ(dialogs.Messages().size(), 2U);
    // The cancellation dialog was opened once in the whole test, by the 1001 step, so No opened
    // nothing.
    EXPECT_EQ(std::count(modals.Opened().begin(), modals.Opened().end(), "TF_DigitacaoPedidoCancelamento"), 1);
    EXPECT_EQ(Atual(), 1002);
}

TEST_F(OrderOperationsTest, TheRoutingLinkIsReadForTheOrderAndItsCompany)
{
    Executa(
        "INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, "
        "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (5, 9, 1002, 2);");
    // The result starts non-zero so that a lookup with no matching row is seen to reset both ids
    // to 0.
    TRetornoPedido retorno{3, 4};
    // The link belongs to company 2, so company 1 finds nothing, while company 2 finds routing 9
    // and routing-order row 5.
    Lista().verificaPedidoTemRoteirizador(1, 1002, retorno);
    EXPECT_EQ(retorno.idRoteirizador, 0);
    EXPECT_EQ(retorno.idRoteirizadorPedido, 0);
    Lista().verificaPedidoTemRoteirizador(2, 1002, retorno);
    EXPECT_EQ(retorno.idRoteirizador, 9);
    EXPECT_EQ(retorno.idRoteirizadorPedido, 5);
}

TEST_F(OrderOperationsTest, DeletingAnOrderIsOneCommitSoAFailureLeavesItWhole)
{
    // The order's rows went in three commits: a failure after the first left an order without items.
    Pedido(1001);
    Pedido(1002);
    Item(1001, 1, 10);
    Item(1002, 1, 10);
    Executa(
        "INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO) VALUES (1, 1001);\n"
        "INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO) VALUES (2, 1002);\n"
        "INSERT INTO KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, "
        "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (5, 9, 1002, 1);");
    // Counts orders and items together, so one row shows whether an order and its items stayed or
    // went together.
    const std::string contagem =
        "SELECT (SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO), (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO) FROM DUAL";
    // Removes order 1001 with its item and its integration row. Order 1002 and its rows stay.
    Lista().excluiPedido(1, 1001);
    EXPECT_EQ(Consulta(contagem), (Linhas{{"1", "1"}}));
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO_INTEGRACAO"), (Linhas{{"1002"}}));

    // The other two: the integration rows whatever the company, the routing row of its company only.
    Lista().excluiPedidoRoteirizador(2, 5);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), (Linhas{{"1"}}));
    Lista().excluiPedidoRoteirizador(1, 5);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"), (Linhas{{"0"}}));
    // Company 7 matches no row, yet the integration row still goes, so this deletion does not
    // filter by company.
    Lista().excluiIntegracao(7, 1002);
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO_INTEGRACAO"), (Linhas{{"0"}}));

    // With the integration table gone, deleting 1002 throws. The counts stay at one order and one
    // item, so its other deletions were not kept either.
    Executa("DROP TABLE KAVRO_VEN.PEDIDO_INTEGRACAO;");
    EXPECT_THROW(Lista().excluiPedido(1, 1002), Exception);
    EXPECT_EQ(Consulta(contagem), (Linhas{{"1", "1"}}));
}

// --- Move ---

TEST_F(OrderOperationsTest, MovingIsRefusedOnALoadingListCancelledOrOpen)
{
    // Loading list 12 exists so that order 1001 can refer to it.
    Executa("INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (12, 1);");
    // The three orders each hit one guard: on a loading list, cancelled ('C'), and open (FECHADO
    // 0).
    Pedido(1001, {{"FECHADO", "1"}, {"SEQUENCIAL_ROMANEIO", "12"}});
    Pedido(1002, {{"FECHADO", "1"}, {"SITUACAO", "'C'"}});
    Pedido(1003, {{"FECHADO", "0"}});
    Localiza();
    const std::pair<const char*, const char*> casos[] = {
        {"1001",
         "Atenção! Não é possível mover este pedido pois o mesmo já foi adicionado no Romaneio 12! Por favor "
         "verifique."},
        {"1002", "Atenção! Não é possível mover este pedido pois o mesmo encontra-se cancelado! Por favor verifique."},
        {"1003", "Atenção! Não é possível mover este pedido pois o mesmo encontra-se aberto! Por favor verifique."},
    };
    for (const auto& [pedido, aviso] : casos) {
        SCOPED_TRACE(pedido);
        // Cleared on every pass, so each order shows exactly its own single warning.
        dialogs.ClearShown();
        Foca(pedido);
        dialogs.Answer(aviso, mrOk);
        Tela().Click("B_MoverPedido");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, aviso}}));
    }
    // None of the three refusals opened the move form.
    EXPECT_TRUE(modals.Opened().empty());
}

// --- Loading list ---

TEST_F(OrderOperationsTest, GerarRomaneioHandsOverTheShownOrdersToTheCompanysScreen)
{
    // VEND1 is given the right to build a loading list from the order screen.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 1 WHERE USERNAME = 'VEND1';");
    Pedido(1001, {{"FECHADO", "1"}});
    Pedido(1002, {{"FECHADO", "1"}});
    Pedido(1003, {{"FECHADO", "1"}});
    Localiza();
    // A grid filter hides 1002. The hand-over takes the shown rows, not the whole dataset.
    TcxDataFilterCriteria& filtro = Grade().DataController().Filter();
    filtro.AddItem(&Coluna("NUMERO_PEDIDO"), foNotEqual, Variant("1002"));
    filtro.SetActive(true);
    Foca("1001");

    std::vector<std::string> entregues;
    // Key 2 is read while the screen is open. The filter mode is "R" and the order statement
    // carries the key-2 clause. Order 1004, added meanwhile, shows that the list is searched again
    // after closing.
    modals.On("TF_AdicionaPedidoRomaneio", [&](FormDriver& d) {
        entregues = Chave2();
        EXPECT_EQ(F_AdicionaPedidoRomaneio->vFiltro_digitacao_pedido, "R");
        EXPECT_NE(F_AdicionaPedidoRomaneio->Q_Pedidos->SQL().Text().find(kFiltroChave2), std::string::npos);
        Pedido(1004, {{"FECHADO", "1"}});
        d.Close();
    });
    Tela().Click("B_Carregamento");
    // 1001 and 1003 are handed over. The filtered-out 1002 is not, although it is closed like
    // them.
    EXPECT_EQ(entregues, (std::vector<std::string>{"1001", "1003"}));
    EXPECT_EQ(F_AdicionaPedidoRomaneio, nullptr);
    EXPECT_FALSE(Lista().ChamadaTelaDetalhe);
    EXPECT_EQ(Listados(), (std::vector<std::string>{"1004", "1003", "1002", "1001"}));

    // By loading order, on an empty list: nothing handed over and the statements left unrestricted.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET UTILIZA_ORDEM_CARREGAMENTO = 1 WHERE CODIGO_EMPRESA = 1;");
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    filtro.Clear();
    // Searching for 9999 leaves the list empty.
    Tela().Type("Word_Search", "9999").Click("B_Localiza");
    ASSERT_TRUE(Lista().MainTable->IsEmpty());
    modals.On("TF_AdicionaPedidoRomaneioCarregamento", [&](FormDriver& d) {
        entregues = Chave2();
        for (TQuery* q : {F_AdicionaPedidoRomaneioCarregamento->Q_PedidosRegiao,
                          F_AdicionaPedidoRomaneioCarregamento->Q_PedidosEquipe}) {
            EXPECT_NE(q->SQL().Text().find("/*FILTRO_PEDIDOS*/"), std::string::npos);
        }
        d.Close();
    });
    Tela().Click("B_Carregamento");
    // Key 2 is empty inside the screen, so 1001 and 1003 from the previous hand-over did not
    // linger.
    EXPECT_EQ(entregues, std::vector<std::string>{});
    EXPECT_EQ(F_AdicionaPedidoRomaneioCarregamento, nullptr);

    // Without the right.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_GERAR_ROM_TELA_PEDIDO = 0 WHERE USERNAME = 'VEND1';");
    dialogs.ClearShown();
    dialogs.Answer(mrOk);
    Tela().Click("B_Carregamento");
    EXPECT_TRUE(MessagesAre(dialogs, {{mtWarning, "Atenção! Usuário sem permissão para gerar romaneio! Verifique!"}}));
    // Only the two screens opened earlier are recorded, so the refusal opened nothing.
    EXPECT_EQ(modals.Opened().size(), 2U);
}

// --- Print ---

TEST_F(OrderOperationsTest, PrintingHandsOverTheMarkedShownOrdersOrElseTheFocusedOne)
{
    Pedido(1001);
    Pedido(1002);
    Pedido(1003);
    Item(1001, 2, 10);
    Item(1002, 3, 10);
    Localiza();
    Foca("1002");
    // Records what the print form sees while it is open: the key-2 orders, its statement text and
    // the list's record count.
    struct Visto {
        std::vector<std::string> chave;
        std::string sql;
        int linhas = 0;
    };
    Visto visto;
    auto imprime = [&](FormDriver& d) {
        visto.chave = Chave2();
        visto.sql = F_DigitacaoPedidoParametroRelatorio->Q_Pedidos->SQL().Text();
        visto.linhas = Lista().MainTable->RecordCount();
        d.Close();
    };

    // No marks: the focused order.
    modals.On("TF_DigitacaoPedidoParametroRelatorio", imprime);
    // With nothing marked, only the focused 1002 is handed over.
    Tela().Click("B_Print");
    EXPECT_EQ(visto.chave, std::vector<std::string>{"1002"});
    EXPECT_EQ(visto.sql.find("/*FILTRO*/"), std::string::npos);
    size_t vezes = 0;
    for (size_t p = visto.sql.find(kFiltroImpressao); p != std::string::npos;
         p = visto.sql.find(kFiltroImpressao, p + 1)) {
        ++vezes;
    }
    EXPECT_EQ(vezes, 2U);
    EXPECT_EQ(F_DigitacaoPedidoParametroRelatorio, nullptr);

    // 1001 and 1003 marked, the user's filter hiding 1003: only 1001, the list filtered meanwhile.
    ASSERT_EQ(UserToggleGridCheck(Grade(), LinhaDo("1001"), Coluna("SELECIONA")), "");
    ASSERT_EQ(UserToggleGridCheck(Grade(), LinhaDo("1003"), Coluna("SELECIONA")), "");
    TcxDataFilterCriteria& filtro = Grade().DataController().Filter();
    filtro.AddItem(&Coluna("NUMERO_PEDIDO"), foNotEqual, Variant("1003"));
    filtro.SetActive(true);
    // 1001 is expanded first so that its collapsed state afterwards can be checked.
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("1001"), true), "");
    modals.On("TF_DigitacaoPedidoParametroRelatorio", imprime);
    Tela().Click("B_Print");
    EXPECT_EQ(visto.chave, std::vector<std::string>{"1001"});
    // The list held two records while printing and holds all three again afterwards.
    EXPECT_EQ(visto.linhas, 2);
    EXPECT_EQ(Lista().MainTable->RecordCount(), 3);
    EXPECT_FALSE(Grade().ViewData().Rows(LinhaDo("1001"))->Expanded());

    // Afterwards every listed order is under key 2 again, so another order still shows its items.
    EXPECT_EQ(Chave2(), (std::vector<std::string>{"1001", "1002", "1003"}));
    // Expanding 1002 shows its one item row, which relies on key 2 holding every listed order
    // again.
    ASSERT_EQ(UserExpandGridRow(Grade(), LinhaDo("1002"), true), "");
    const TcxGridDetailRows* itens = Grade().ViewData().Rows(LinhaDo("1002"))->DetailRows();
    ASSERT_NE(itens, nullptr);
    EXPECT_EQ(itens->Rows.size(), 1U);
}

}  // namespace
