// The agent, delivery, port, shipping-customer and return-invoice fields of the order form: typed
// and looked up as the user does it, with the messages shown and what the header then holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "support/SearchDialogs.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

const char* const kForaDaEquipe =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";
const char* const kInativo =
    "Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
const char* const kNotaRecusada =
    "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! Por favor "
    "Verifique!";

class CamposPedidoTest : public PedidosTest {
protected:
    // Reads a column of the main table of Lista(), the header row of the order on screen; Texto
    // gives the same field as a string so that assertions compare plain text.
    [[nodiscard]] TField* Cabecalho(const char* coluna) { return Lista().MainTable->FieldByName(coluna); }
    [[nodiscard]] std::string Texto(const char* coluna) { return Cabecalho(coluna)->AsString(); }
    // Registers the answer for a dialog with this text before the action that raises it. The
    // callback checks the dialog type and closes it with OK. texto and tipo are captured by value
    // because the callback runs later, during the action.
    void Espera(const std::string& texto, TMsgDlgType tipo)
    {
        dialogs.AnswerWith(texto, [texto, tipo](TDialogRequest& r) {
            EXPECT_EQ(r.Type, tipo) << texto;
            return mrOk;
        });
    }
    // Orders typed by sales team; the user's own agent (21) is a supervisor, free to name another.
    void PorEquipe()
    {
        // Both statements go to Executa as one script, one statement per line; company 1 is
        // switched to the team filter ('E') and agent 21 is made type 'S'.
        Executa(
            "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;\n"
            "UPDATE KAVRO_FIN.REPRESENTANTE SET TIPO_AGENTE = 'S' WHERE CODIGO_REPRESENTANTE = 21;");
    }
    // Every header-complete flag set but `falta`, as the other fields would leave them.
    static void Completo(TF_DigitacaoPedidoDetalhe& f, bool TF_DigitacaoPedidoDetalhe::*falta)
    {
        // Walks the header flags through pointers to members, so a single loop sets them on
        // whichever form instance is passed in.
        for (bool TF_DigitacaoPedidoDetalhe::*flag :
             {&TF_DigitacaoPedidoDetalhe::Agente_OK, &TF_DigitacaoPedidoDetalhe::Cliente_OK,
              &TF_DigitacaoPedidoDetalhe::TabelaPreco_OK, &TF_DigitacaoPedidoDetalhe::CondicaoPagamento_OK,
              &TF_DigitacaoPedidoDetalhe::EspeciePagamento_OK, &TF_DigitacaoPedidoDetalhe::NotaDevolucao_Ok,
              &TF_DigitacaoPedidoDetalhe::DataEntrega_OK, &TF_DigitacaoPedidoDetalhe::QuantidadePrevista_OK}) {
            // Each flag becomes true unless it is the one named by falta. For example, passing
            // &DataEntrega_OK leaves that flag false and the other seven true, so filling the
            // delivery date is the last step the header still needs.
            f.*flag = flag != falta;
        }
        // Categoria_OK is outside the list and so is always set true; no test can leave it as the
        // missing flag.
        f.Categoria_OK = true;
    }
    // The item form opened by itself: counted, left at once (nothing typed into it, no question).
    void ContaItem(int& aberturas)
    {
        // Handler keyed by the form name. aberturas is captured by reference, so the counter must
        // outlive every opening of the form. The tests declare it outside the NovoPedido callback
        // and check it again after the order form is gone.
        modals.On("F_DigitacaoPedidoDetalheProduto", [&aberturas](FormDriver& di) {
            ++aberturas;
            di.Click("B_Sair");
        });
    }
};

TEST_F(CamposPedidoTest, TheAgentOfATeamOrderMustBelongToOneOfTheUsersTeamsOrToTheHeadersTeam)
{
    PorEquipe();
    NovoPedido([&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        DataControls campos(d);
        // Team "0" is no team: any team of the user will do.
        Cabecalho("CODIGO_EQUIPE_VENDA")->SetAsString("0");
        // With team "0" in the header, agent 20 is accepted and its code, fantasy name and
        // Agente_OK all follow.
        campos.Enter("DBEdit1", "20");
        EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "20");
        EXPECT_EQ(Texto("NOME_FANTASIA_REPRESENTANTE"), "Agente Vinte");
        EXPECT_TRUE(f.Agente_OK);

        // The answer is registered before Enter because the warning is raised while the field is
        // being left.
        Espera(kForaDaEquipe, mtWarning);
        campos.Enter("DBEdit1", "22");
        EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "20") << "the refused agent changes nothing";
        EXPECT_EQ(d.FocusedName(), "DBEdit1") << "the refused field keeps the focus and the typing";
        EXPECT_EQ(d.Text("DBEdit1"), "22");

        // Agent 20 is in team 7, not in team 8; a quote in the team code stays part of the text.
        for (const char* equipe : {"8", "7' OR 1=1"}) {
            SCOPED_TRACE(equipe);
            Cabecalho("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
            Espera(kForaDaEquipe, mtWarning);
            // Each value must bring up the same warning. The quoted value shows that the text
            // after the quote does not widen the check to accept agent 20.
            campos.Enter("DBEdit1", "20");
        }
        searchtest::SeenSearch lista;
        // Cancel closes the search without a choice and records its SQL, binds, rows and operator
        // in lista for the checks below.
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&lista));
        d.Click("b_representante");
        // The team filter must appear in the search SQL as a bind parameter, :CODIGO_EQUIPE_VENDA,
        // rather than as text pasted into the statement.
        EXPECT_TRUE(std::any_of(lista.sql.begin(), lista.sql.end(), [](const std::string& linha) {
            return linha.find("AND eqp.codigo_equipe_venda    = :CODIGO_EQUIPE_VENDA") != std::string::npos;
        })) << ::testing::PrintToString(lista.sql);
        // The bound value is the header text exactly as set, quote included, and with it the
        // search returns no rows.
        EXPECT_EQ(VarToStr(lista.binds["CODIGO_EQUIPE_VENDA"]), "7' OR 1=1");
        EXPECT_TRUE(lista.rows.empty());
        EXPECT_EQ(lista.operador, "Contendo");

        Cabecalho("CODIGO_EQUIPE_VENDA")->SetAsString("7");
        // With team 7 restored, the row whose Código is 20 is picked. The picked agent fills both
        // the entity code and the agent code of the header.
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Código", "20", &lista));
        d.Click("b_representante");
        EXPECT_EQ(lista.titles, (std::vector<std::string>{"Código", "Nome Fantasia", "Razão Social"}));
        EXPECT_EQ(Texto("CODIGO_ENTIDADE_REPRESENTANTE"), "20");
        EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "20");
        Sai(d);
    });
    // Every answer registered with Espera must have been used by a dialog; a dialog that never
    // appeared leaves one pending.
    EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(CamposPedidoTest, AnInactiveAgentIsRefusedAfterItsDataAreFilledAndLeavingTheFormSkipsTheTeamCheck)
{
    PorEquipe();
    // Agents 20 and 22 are made inactive. Agent 22 also gets VENDA_PADRAO 'V', which later shows
    // up in the header as FORMA_PEDIDO.
    Executa(
        "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE IN (20, 22);\n"
        "UPDATE KAVRO_FIN.REPRESENTANTE SET VENDA_PADRAO = 'V' WHERE CODIGO_REPRESENTANTE = 22;");
    NovoPedido([&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        DataControls campos(d);
        Cabecalho("CODIGO_EQUIPE_VENDA")->SetAsString("7");
        // The inactive error comes after the lookup has already written the code and name. The
        // field then keeps the focus and the typed text.
        Espera(kInativo, mtError);
        campos.Enter("DBEdit1", "20");
        EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "20");
        EXPECT_EQ(Texto("NOME_FANTASIA_REPRESENTANTE"), "Agente Vinte");
        EXPECT_EQ(d.FocusedName(), "DBEdit1");
        EXPECT_EQ(d.Text("DBEdit1"), "20");

        // While the form is being left, agent 22 of no team of the user gets through to its data.
        f.sair = true;
        Espera(kInativo, mtError);
        // With sair set, only the inactive error is raised for agent 22; there is no team warning,
        // and its data including FORMA_PEDIDO are copied in.
        campos.Enter("DBEdit1", "22");
        EXPECT_EQ(Texto("CODIGO_REPRESENTANTE"), "22");
        EXPECT_EQ(Texto("NOME_FANTASIA_REPRESENTANTE"), "Vendedor Dois");
        EXPECT_EQ(Texto("FORMA_PEDIDO"), "V");

        // The customer's entity is no agent: the agent is emptied without a word.
        campos.Enter("DBEdit1", "10");
        EXPECT_TRUE(Cabecalho("CODIGO_REPRESENTANTE")->IsNull());
        EXPECT_FALSE(f.Agente_OK);

        // With sair cleared, the field is emptied by typing nothing, pressing Del and leaving with
        // Tab. All three agent columns must end null and the flag false.
        f.sair = false;
        campos.Type("DBEdit1", "");
        d.Key("Del").Key("Tab");
        for (const char* coluna : {"CODIGO_REPRESENTANTE", "NOME_FANTASIA_REPRESENTANTE", "FORMA_PEDIDO"}) {
            EXPECT_TRUE(Cabecalho(coluna)->IsNull()) << coluna;
        }
        EXPECT_FALSE(f.Agente_OK);
        Sai(d);
    });
    EXPECT_EQ(dialogs.Pending(), 0);
}

class NotaDevolucaoTest : public CamposPedidoTest {
protected:
    // Adds two note categories: 1 asks for a bulletin and 2 does not. It also adds customer 11 and
    // five entry notes of company 1. Only 900 is open ('A'), belongs to customer 10 and is of
    // category 1. Notes 901 to 904 each break exactly one of those conditions.
    void SetUp() override
    {
        CamposPedidoTest::SetUp();
        Executa(
            "INSERT INTO KAVRO_MAT.CATEGORIA_NOTA_ENTRADA (ID_CATEGORIA_NOTA_ENTRADA, DESCRICAO, "
            "SOLICITAR_BOLETIM_OCORRENCIA) VALUES (1, 'Devolução', 1);\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (11, 11, 'Outro', "
            "'SC');\n"
            "INSERT INTO KAVRO_MAT.CATEGORIA_NOTA_ENTRADA (ID_CATEGORIA_NOTA_ENTRADA, DESCRICAO, "
            "SOLICITAR_BOLETIM_OCORRENCIA) VALUES (2, 'Compra', 0);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, SITUACAO, ID_CATEGORIA_NOTA_ENTRADA) VALUES (900, 4711, '1', 10, 1, 'A', 1);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, SITUACAO, ID_CATEGORIA_NOTA_ENTRADA) VALUES (901, 4712, '1', 11, 1, 'A', 1);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, SITUACAO, ID_CATEGORIA_NOTA_ENTRADA) VALUES (902, 4713, '1', 10, 1, 'F', 1);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, SITUACAO, ID_CATEGORIA_NOTA_ENTRADA) VALUES (903, 4714, '1', 10, 1, 'C', 1);\n"
            "INSERT INTO KAVRO_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, SERIE, CODIGO_CLIENTE, "
            "CODIGO_EMPRESA, SITUACAO, ID_CATEGORIA_NOTA_ENTRADA) VALUES (904, 4715, '1', 10, 1, 'A', 2);");
    }
};

TEST_F(NotaDevolucaoTest, OnlyAnOpenReturnInvoiceOfTheOrdersCustomerIsTakenAndTheLastFieldOpensTheFirstItem)
{
    int itens = 0;
    NovoPedido([&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        // The header is filled and every other flag marked done, and the return-note panel is made
        // visible so its field takes input.
        PreencheCabecalho();
        Completo(f, &TF_DigitacaoPedidoDetalhe::NotaDevolucao_Ok);
        f.pnlNotaDevolucao->SetVisible(true);
        DataControls campos(d);
        // Another customer's, a finished, a cancelled one, and one of a category without bulletin.
        for (const char* nota : {"901", "902", "903", "904"}) {
            SCOPED_TRACE(nota);
            Espera(kNotaRecusada, mtError);
            // Each refused note leaves NotaDevolucao_Ok false, yet the typed number stays in
            // NOTA_DEVOLUCAO.
            campos.Enter("DBNotaDevolucao", nota);
            EXPECT_FALSE(f.NotaDevolucao_Ok);
            EXPECT_EQ(Texto("NOTA_DEVOLUCAO"), nota) << "the field keeps the value typed";
        }
        EXPECT_EQ(itens, 0);

        searchtest::SeenSearch lista;
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&lista));
        d.Click("b_nota_dev");
        EXPECT_EQ(lista.field, "Documento");
        // The search lists open category-1 notes without filtering by customer, so 900 and 901
        // both appear.
        EXPECT_EQ(lista.rows.size(), 2U) << "the open invoices that ask for a bulletin, also another customer's";

        ContaItem(itens);
        // Accepting 900 completes the last missing flag, fills the description and number from the
        // note, and opens the item form, which ContaItem counts and closes.
        campos.Enter("DBNotaDevolucao", "900");
        EXPECT_TRUE(f.NotaDevolucao_Ok);
        EXPECT_EQ(Texto("DESC_ENTRADA_DEV"), "Nota: 4711 Série: 1");
        EXPECT_EQ(Texto("NRO_NOTA_DEV"), "4711");
        Sai(d);
    });
    // Checked again after the order form closes, to show the item form did not open a second time
    // on the way out.
    EXPECT_EQ(itens, 1);
}

TEST_F(CamposPedidoTest, TheDeliveryDateFilledLastOnACompleteNewOrderOpensTheItemFormOnce)
{
    int itens = 0;
    NovoPedido([&](FormDriver& d) {
        TF_DigitacaoPedidoDetalhe& f = *F_DigitacaoPedidoDetalhe;
        PreencheCabecalho();
        Completo(f, &TF_DigitacaoPedidoDetalhe::DataEntrega_OK);
        d.Click("CheckBox1");
        ContaItem(itens);
        // The date is the only field still missing. Entering it sets DataEntrega_OK and opens the
        // item form exactly once.
        DataControls(d).Enter("AdrockDBDateTimeEdit1", "12/06/2024");
        EXPECT_TRUE(f.DataEntrega_OK);
        EXPECT_EQ(itens, 1);
        Sai(d);
    });
    EXPECT_EQ(itens, 1);
}

TEST_F(CamposPedidoTest, ShippingCustomersAreTheAgentsLinkedCustomersByTheirOwnCode)
{
    // Customer 11 is linked to agent 20 with an exclusion date and user, while customer 12 has a
    // live link. Port 5 is the only port the port search can return.
    Executa(
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (11, 111, "
        "'Açougue Onze Ltda', 'Açougue Onze');\n"
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (12, 112, "
        "'Empório Doze Ltda', 'Empório Doze');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (11, 11, 'Açougue "
        "Onze Ltda', 'SC');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, UF) VALUES (12, 12, 'Empório "
        "Doze Ltda', 'SC');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE, DATA_EXCLUSAO, "
        "USUARIO_EXCLUSAO) VALUES (11, 20, SYSDATE, 'GERENTE');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (12, 20);\n"
        "INSERT INTO KAVRO_VEN.PORTO (SEQUENCIAL_PORTO, DESCRICAO, UF) VALUES (5, 'Paranaguá', 'PR');");
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        DataControls campos(d);
        f.tabRemessaContaOrdem->SetTabVisible(true);
        d.Page("PageControl1", "tabRemessaContaOrdem");
        searchtest::SeenSearch lista;
        modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Fantasia", "Empório Doze", &lista));
        d.Click("SpeedButton4");
        // Customer 11 is absent from the list because of its excluded link. Each row holds the
        // code, fantasy name, company name and an empty fourth column.
        EXPECT_EQ(lista.rows, (std::vector<std::vector<std::string>>{{"12", "Empório Doze", "Empório Doze Ltda", ""},
                                                                     {"10", "Mercado Dez", "Mercado Dez Ltda", ""}}));
        EXPECT_EQ(Texto("CODIGO_CLIENTE_REMESSA"), "12");
        EXPECT_EQ(Texto("RAZAO_CLIENTE_REMESSA"), "Empório Doze Ltda");

        // The SEFAZ panel is shown first so that its hiding by the refused code can be observed.
        f.tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(true);
        Espera("Cliente não Encontrado", mtError);
        // Typing the excluded customer 11 raises "Cliente não Encontrado" and clears both
        // shipping-customer columns.
        campos.Enter("DBEdit15", "11");
        EXPECT_TRUE(Cabecalho("CODIGO_CLIENTE_REMESSA")->IsNull());
        EXPECT_TRUE(Cabecalho("RAZAO_CLIENTE_REMESSA")->IsNull());
        EXPECT_FALSE(f.tabRemessaContaOrdemPanelSituacaoSEFAZ->Visible());

        f.Tab_Exp->SetTabVisible(true);
        d.Page("PageControl1", "Tab_Exp");
        modals.On("TF_PesquisaGlobal5", searchtest::PickRow(1, &lista));
        d.Click("b_porto");
        // The port search is a prefix search ("Iniciado") on Descrição, and the picked row fills
        // both port columns.
        EXPECT_EQ(lista.operador, "Iniciado");
        EXPECT_EQ(lista.field, "Descrição");
        EXPECT_EQ(Texto("SEQUENCIAL_PORTO"), "5");
        EXPECT_EQ(Texto("DESCRICAO_PORTO"), "Paranaguá");
    });
    EXPECT_EQ(dialogs.Pending(), 0);
}

TEST_F(CamposPedidoTest, TheTwoDeliveryAddressBoxesSettleWithExactlyOneTicked)
{
    Pedido(50);
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        d.Page("PageControl1", "Tab_LocalEntrega");
        EXPECT_TRUE(f.check_enderecoprincipal->Checked());
        for (const char* caixa : {"check_outro", "check_outro", "check_enderecoprincipal", "check_outro"}) {
            SCOPED_TRACE(caixa);
            auto* clicada = static_cast<TCheckBox*>(f.FindComponent(caixa));
            // If the box named in the list is disabled, the other box is clicked instead, so every
            // pass still makes a click whichever box is locked.
            if (!clicada->Enabled()) {
                clicada = clicada == f.check_outro ? f.check_enderecoprincipal : f.check_outro;
            }
            d.Click(clicada->Name());
            // After every click, exactly one box is ticked. B_Local_Entrega and DBLookupComboBox2
            // are enabled only while check_outro is ticked.
            EXPECT_NE(f.check_enderecoprincipal->Checked(), f.check_outro->Checked());
            EXPECT_EQ(f.B_Local_Entrega->Enabled(), f.check_outro->Checked());
            EXPECT_EQ(f.DBLookupComboBox2->Enabled(), f.check_outro->Checked());
        }
    });
}

TEST_F(CamposPedidoTest, TheDeliveryLocationSearchWantsTheCustomerFirst)
{
    NovoPedido([&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        d.Page("PageControl1", "Tab_LocalEntrega");
        d.Click("check_enderecoprincipal");
        // On a new order with no customer yet, the location button raises this message. The focus
        // then moves to DBEdit4 and no location is stored.
        dialogs.Answer("É necessário informar o Cliente!", mrOk);
        d.Click("B_Local_Entrega");
        EXPECT_EQ(f.ActiveControl(), f.DBEdit4);
        EXPECT_TRUE(f.MainTable->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->IsNull());
        Sai(d);
    });
}

// An order another order generated keeps only its delivery date editable, and a new date is stored
// as soon as it is typed.
TEST_F(CamposPedidoTest, ANewDeliveryDateOfAGeneratedOrderIsStoredAtOnce)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET DIAS_MAXIMO_ENTREGA = 30;");
    Pedido(49);
    // Order 50 names order 49 as its origin and starts with a delivery date of 14/06.
    Pedido(50, {{"SEQUENCIAL_PEDIDO_ORIGEM", "49"}, {"DATA_ENTREGA", "TO_DATE('14/06/2024', 'DD/MM/YYYY')"}});
    Item(50, 1, 100);
    const std::string entrega = "SELECT TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 50";
    AlteraPedido(50, [&](FormDriver& d) {
        auto& f = static_cast<TF_DigitacaoPedidoDetalhe&>(d.Form());
        // On the generated order the close button is disabled.
        EXPECT_FALSE(f.B_FecharPedido->Enabled());
        EXPECT_TRUE(f.CheckBox1->Checked());
        // Type is used rather than Enter, so the field is never left. The database already holds
        // the new date while the table is still in dsEdit.
        d.Type("AdrockDBDateTimeEdit1", "20/06/2024");
        EXPECT_EQ(Consulta(entrega), (Linhas{{"20/06/2024"}}));
        EXPECT_EQ(f.MainTable->State(), dsEdit);
        Sai(d);
    });
    // Leaving the form keeps the stored date.
    EXPECT_EQ(Consulta(entrega), (Linhas{{"20/06/2024"}}));
}

}  // namespace
