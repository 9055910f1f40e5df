// The order header's validation and after-post rules, driven through the order form's save: each
// refusal shows one message, leaves the focus where the rule puts it, keeps the record in edit and
// rolls the whole save back, rows written during it included.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// A day of June 2024, the month the fixture's dates fall in.
TDateTime Dia(int d)
{
    return EncodeDate(2024, 6, d);
}

class HeaderValidationTest : public PedidosTest {
protected:
    // A new order filled by `prepara`, saved once; the refusal's message is answered and the
    // form left without storing (an empty message: the check shows its own box, answered by the
    // test). Returns the focused control's name after the refusal.
    std::string RecusaNovo(const std::function<void(TDataSet*)>& prepara, const std::string& mensagem)
    {
        // Set inside the form callback and returned after the form is left.
        std::string foco;
        NovoPedido([&](FormDriver& d) {
            // Away from the agent, where the form starts, so that a move of the focus shows; the
            // agent field checks the user's own agent as the focus leaves it, before the header is typed.
            d.Focus("DBEdit5");
            PreencheCabecalho();
            prepara(Lista().MainTable);
            // An empty message leaves the answer to the test, which queued it beforehand.
            if (!mensagem.empty()) {
                dialogs.Answer(mensagem, mrOk);
            }
            d.Click("B_Grava");
            // Read right after the refused save, before the form is left.
            foco = d.FocusedName();
            EXPECT_TRUE(d.Form().Visible());
            // A refused new order stays in insert, with no open transaction.
            EXPECT_EQ(Lista().MainTable->State(), dsInsert);
            EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            d.Click("B_Sair");
        });
        // The refused order never reached the table.
        EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
        return foco;
    }
    // Saves one new order filled by prepara; any dialog it raises must be answered by the caller
    // beforehand.
    void Grava(const std::function<void(TDataSet*)>& prepara)
    {
        NovoPedido([&](FormDriver& d) {
            d.Focus("DBEdit5");
            PreencheCabecalho();
            prepara(Lista().MainTable);
            d.Click("B_Grava");
        });
    }
    // Invoice number reservations, in creation order, as rows of six texts.
    Linhas Reservas()
    {
        return Consulta(
            "SELECT SEQUENCIAL_PEDIDO, SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO, USUARIO_CRIACAO "
            "FROM KAVRO_MAT.INUTILIZACAO_NFE ORDER BY ID_INUTILIZACAO_NFE");
    }
};

TEST_F(HeaderValidationTest, TheFixturesOrderPassesEveryStepAndIsStoredWithTheDerivedValues)
{
    Grava([](TDataSet* p) {
        // Freight modality 4 and team id 1; the stored row has TIPO_FRETE "F" derived from the
        // modality, while the team id set here is stored as NULL.
        p->FieldByName("CODIGO_MODALIDADE_FRETE")->SetAsInteger(4);
        p->FieldByName("ID_EQUIPE_VENDA")->SetAsInteger(1);
    });
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO, TIPO_FRETE, SEQUENCIAL_REGIAO_VENDA, ID_EQUIPE_VENDA "
                       "FROM KAVRO_VEN.PEDIDO"),
              (Linhas{{"1001", "F", "1", "NULL"}}));
    // The list keeps the saved order's agent, 20.
    EXPECT_EQ(Lista().codigo_agente, 20);
}

TEST_F(HeaderValidationTest, AddressesOfTheClientAndOfItsEntityMustBeComplete)
{
    // City 77 has no IBGE code, postal code 88000000 has no city, and 88777000 points to city 77.
    Executa(
        "INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (77, 'LAGES', 'SC');\n"
        "INSERT INTO KAVRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('88000000', NULL);\n"
        "INSERT INTO KAVRO_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('88777000', 77);\n");
    struct Case {
        const char* name;
        const char* cepEntidade;
        const char* cepCliente;
        const char* mensagem;
    };
    // The entity's address is checked before the client row's: the client-side cases keep a valid
    // entity postal code, and each expected message is that of the first failing check.
    const Case cases[] = {
        {"entity without postal code", "NULL", "'88500000'",
         "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!"},
        {"entity's postal code without city", "'88000000'", "'88500000'",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: 88000000"},
        {"entity's city without IBGE code", "'88777000'", "'88500000'",
         "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: 77 - LAGES"},
        {"client row without postal code", "'88500000'", "NULL",
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!"},
        {"client row's postal code without city", "'88500000'", "'88000000'",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: 88000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entity 10 and client 10 get the case's postal codes; the NULL cases are SQL NULL, not
        // quoted text.
        Executa(std::string("UPDATE KAVRO_VEN.ENTIDADE SET CEP = ") + c.cepEntidade + " WHERE ID_ENTIDADE = 10;\n" +
                "UPDATE KAVRO_FIN.CLIENTE SET CEP = " + c.cepCliente + " WHERE CODIGO_CLIENTE = 10;\n");
        // Each case refuses the fixture's own order with the case's message.
        RecusaNovo([](TDataSet*) {}, c.mensagem);
    }
}

TEST_F(HeaderValidationTest, TheClientsEntityIsFoundThroughTheClientsOwnKey)
{
    // Client 15's entity has code 99, and the entity of code 15 is another one without postal code.
    Executa(
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CEP) VALUES (50, 99, 'Quinze', "
        "'88500000');\n"
        "INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME) VALUES (51, 15, 'Outra');\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CEP, SEQUENCIAL_REGIAO_VENDA, "
        "SEQUENCIAL_SITUACAO_CLIENTE) VALUES (15, 50, '88500000', 1, 1);\n"
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, SEQUENCIAL_REGIAO_VENDA) VALUES (99, 51, 1);\n"
        "INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (15, 20);\n");
    // Client 15 with entity code 99; the save passes only if the entity is taken from the client
    // row's ID_ENTIDADE (50), which has a postal code, and not from the entity whose code is 15.
    Grava([](TDataSet* p) {
        p->FieldByName("CODIGO_CLIENTE")->SetAsInteger(15);
        p->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsInteger(99);
    });
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_EQ(Consulta("SELECT CODIGO_CLIENTE FROM KAVRO_VEN.PEDIDO"), (Linhas{{"15"}}));
}

TEST_F(HeaderValidationTest, TheRegionMustBeTheUsersAndTheTeamOneTheUserAndTheAgentBelongTo)
{
    // Filter "R": a region not the user's is refused unless the user sees every order.
    EXPECT_EQ(RecusaNovo([](TDataSet* p) { p->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(2); },
                         "Região de Venda não permitida para o usuário! "),
              "DBEdit5");
    // Seeing every order but not every region, the user still keeps to his own regions.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1 WHERE USERNAME = 'VEND1';");
    // The rights are read again after the table changes.
    Lista().BuscaPermissaoUsuario();
    RecusaNovo([](TDataSet* p) { p->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(2); },
               "Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as regiões "
               "de venda");
    // With both rights the same region-2 order is stored.
    Executa("UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1, VISUALIZAR_REGIOES = 1 WHERE USERNAME = 'VEND1';");
    Lista().BuscaPermissaoUsuario();
    Grava([](TDataSet* p) { p->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(2); });
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_REGIAO_VENDA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"2"}}));
    Executa(
        "DELETE FROM KAVRO_VEN.PEDIDO;\n"
        "INSERT INTO KAVRO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (3, '9', "
        "'Equipe Nove');");

    // The company filters by team: the form shows the team field.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_DIGITACAO_PEDIDO = 'E' WHERE CODIGO_EMPRESA = 1;");
    // The list's own filter is set to match the parameter just written.
    Lista().vFiltro_digitacao_pedido = "E";
    struct Case {
        const char* name;
        const char* equipe;
        const char* mensagem;
        const char* foco;
    };
    // Each refusal focuses the field at fault: DBEdit5 when the team is empty, the team edit for a
    // team the user isn't in, and the agent edit DBEdit1 when agent 20 is outside team 8.
    const Case cases[] = {
        {"no team", "", "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.", "DBEdit5"},
        {"a team without the user", "9",
         "O usuário \"VEND1\" não possui permissão de cadastro de pedidos\rna Equipe de Venda informada ou a "
         "equipe de venda não existe.\r\rInforme uma Equipe de Venda válida!",
         "dbEquipeVenda"},
        {"an agent outside the team", "8",
         "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !", "DBEdit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            RecusaNovo([&](TDataSet* p) { p->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(c.equipe); }, c.mensagem),
            c.foco);
    }
    // Team code 7 is stored as its id, 1.
    Grava([](TDataSet* p) { p->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString("7"); });
    EXPECT_EQ(Consulta("SELECT ID_EQUIPE_VENDA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"1"}}));
}

TEST_F(HeaderValidationTest, AnOrderInvoicedMeanwhileIsNotChangedOnceItsInvoiceIsTransmitted)
{
    // Order 900 is invoiced by another session on invoice 5 while the form edits its situation.
    // An electronic document of the same invoice number but another document id is not its own.
    Pedido(900);
    // Invoice 5 of order 900 points at electronic document 7; document 6 carries the same invoice
    // number under another id.
    Executa(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, ID_NOTA_FISCAL) VALUES (5, 900, 7);\n"
        "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (6, 5, 'I');\n"
        "INSERT INTO KAVRO_NFE.NOTA_FISCAL (ID_NOTA_FISCAL, SEQUENCIAL_NOTA, SITUACAO) VALUES (7, 5, 'I');");
    struct Caso {
        const char* nfe;
        bool recusa;
    };
    // Situation "I" on document 7 refuses the save and "D" lets it through, while document 6 stays
    // 'I' in both rounds, so only the invoice's own document counts.
    for (const Caso& c : {Caso{"I", true}, Caso{"D", false}}) {
        SCOPED_TRACE(c.nfe);
        // Each round resets the order to 'A' before the form opens it.
        Executa(std::string("UPDATE KAVRO_NFE.NOTA_FISCAL SET SITUACAO = '") + c.nfe + "' WHERE ID_NOTA_FISCAL = 7;\n" +
                "UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'A';");
        AlteraPedido(900, [&](FormDriver& d) {
            // With the form open, a separate statement marks the order invoiced, as a concurrent
            // session would.
            Executa("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO = 'F';");
            Lista().MainTable->FieldByName("SITUACAO")->SetAsString("E");
            dialogs.ClearShown();
            if (c.recusa) {
                dialogs.Answer("Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!", mrOk);
            }
            d.Click("B_Grava");
            // One box on refusal and none otherwise; a refused save stays in edit, an accepted one
            // returns to browse.
            EXPECT_EQ(dialogs.Shown().size(), c.recusa ? 1u : 0u);
            EXPECT_EQ(Lista().MainTable->State(), c.recusa ? dsEdit : dsBrowse);
            if (c.recusa) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                d.Click("B_Sair");
            }
        });
    }
}

TEST_F(HeaderValidationTest, ADuplicateOrderIsAskedAboutAndARefusedOneClosesTheFormOnTheNextSave)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET VALIDAR_DUPLICIDADE_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;");
    Pedido(900, {{"DATA_ENTREGA", "TO_DATE('15/06/2024', 'DD/MM/YYYY')"},
                 {"DATA_EMISSAO", "TO_DATE('10/06/2024 09:30:00', 'DD/MM/YYYY HH24:MI:SS')"}});
    // The parameters query is reopened after the duplicate check is turned on.
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    // Order 900 delivers on 15/06/2024 and was emitted at 10/06/2024 09:30:00; a new order for the
    // same client and delivery day raises this question.
    const std::string pergunta =
        "Esse cliente já possui pedido para a entrega no dia 15/06/2024. Este pedido foi digitado em 10/06/2024 "
        "09:30:00! Deseja continuar?";
    NovoPedido([&](FormDriver& d) {
        PreencheCabecalho();
        Lista().MainTable->FieldByName("DATA_ENTREGA")->SetAsDateTime(Dia(15));
        dialogs.Answer(pergunta, mrNo);
        d.Click("B_Grava");
        // Answering No marks the duplicate as checked and keeps the form open.
        EXPECT_TRUE(Lista().vValidouDuplicidadePedido);
        EXPECT_TRUE(d.Form().Visible());
        dialogs.ClearShown();
        // The next save with this flag set asks nothing, and the form's changes are given up
        // instead of stored.
        F_DigitacaoPedidoDetalhe->GravandoPedido = true;
        d.Click("B_Grava");
        EXPECT_TRUE(dialogs.Shown().empty());
        EXPECT_EQ(Lista().MainTable->State(), dsBrowse) << "the order form's changes are given up";
    });
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), (Linhas{{"900"}}));
    // Reset so the next order is checked again; this time Yes stores it, giving two orders.
    Lista().vValidouDuplicidadePedido = false;
    dialogs.Answer(pergunta, mrYes);
    Grava([](TDataSet* p) { p->FieldByName("DATA_ENTREGA")->SetAsDateTime(Dia(15)); });
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{"2"}}));
}

TEST_F(HeaderValidationTest, BlockedClientsAndClientsOfAnotherAgentAreRefused)
{
    // On 05/06 client 10 has both a block (id 3) and an unblock (id 2), and the save refuses it as
    // blocked.
    Executa(
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
        "VALUES (1, TO_DATE('01/06/2024', 'DD/MM/YYYY'), 'D', 10);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
        "VALUES (3, TO_DATE('05/06/2024', 'DD/MM/YYYY'), 'B', 10);\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, CODIGO_CLIENTE) "
        "VALUES (2, TO_DATE('05/06/2024', 'DD/MM/YYYY'), 'D', 10);\n");
    RecusaNovo([](TDataSet*) {}, "Não é possível realizar esta operação com um Cliente Bloqueado!");
    // Client 11 is blocked with motive 7 and client 10's block becomes an unblock, so only the
    // delivery-note client stops the save; its message names the motive.
    Executa(
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, TIPO_MOTIVO, "
        "CODIGO_CLIENTE) VALUES (4, TO_DATE('05/06/2024', 'DD/MM/YYYY'), 'B', 7, 11);\n"
        "UPDATE KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO = 'D' WHERE ID_HISTORICO_BLOQUEIO = 3;\n");
    RecusaNovo([](TDataSet* p) { p->FieldByName("CODIGO_CLIENTE_REMESSA")->SetAsInteger(11); },
               "Não é possível gravar o Pedido porque o Cliente da Nota de Remessa está \"NEGATIVADO - INATIVO NA "
               "SEFAZ\"!");
    // A card payment skips both block checks.
    Executa("UPDATE KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE SET TIPO = 'B' WHERE ID_HISTORICO_BLOQUEIO = 3;");
    // Both clients are blocked again, yet species "CT" lets the order through.
    Grava([](TDataSet* p) {
        p->FieldByName("CODIGO_CLIENTE_REMESSA")->SetAsInteger(11);
        p->FieldByName("TIPO_ESPECIE_COBRANCA")->SetAsString("CT");
    });
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{"1"}}));
    // Removes agent 20's client links, so client 10 no longer belongs to this agent.
    Executa(
        "DELETE FROM KAVRO_VEN.PEDIDO;\nDELETE FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE;\n"
        "DELETE FROM KAVRO_FIN.CLIENTE_REPRESENTANTE WHERE CODIGO_REPRESENTANTE = 20;");
    RecusaNovo([](TDataSet*) {}, "Esse Cliente não é deste Representante!");
}

TEST_F(HeaderValidationTest, AnInactiveCategoryIsRefusedAndAChangedCategoryNeedsTheItemsTaxGroups)
{
    Executa(
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (2, 'Antiga', 0);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) "
        "VALUES (3, 'Exportação', 1);\n"
        "INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) "
        "VALUES (3, 20);\n"
        "INSERT INTO KAVRO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS) VALUES (1, 'G1');\n"
        "INSERT INTO KAVRO_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS) VALUES (2, 'G2');\n"
        "UPDATE KAVRO_VEN.PRODUTO SET SEQUENCIAL_GRUPO_ICMS = 1;\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_GRUPO_ICMS) "
        "VALUES (2, '2002', 'Costela em tiras congelada', 2);\n"
        "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_GRUPO_ICMS) "
        "VALUES (3, '2003', 'Acém', 2);\n"
        "INSERT INTO KAVRO_VEN.ITEM_GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, DESTINO, SEQUENCIAL_CATEGORIA_PEDIDO, "
        "SEQUENCIAL_PRODUTO) VALUES (2, 4, 3, 3);\n");
    // Answers the category check's box whatever its text; the refusal focuses DBEdit3.
    dialogs.Answer(mrOk);  // the category check's own box
    EXPECT_EQ(RecusaNovo([](TDataSet* p) { p->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetAsInteger(2); }, ""),
              "DBEdit3");
    // Order 30 holds products 1, 2 and 3; only product 3 has an ICMS group row for category 3 and
    // destination 4.
    Pedido(30, {});
    Item(30, 1, 10);
    Item(30, 1, 10, {{"SEQUENCIAL_PRODUTO", "2"}});
    Item(30, 1, 10, {{"SEQUENCIAL_PRODUTO", "3"}});
    AlteraPedido(30, [&](FormDriver& d) {
        Lista().MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetAsInteger(3);
        dialogs.ClearShown();
        dialogs.Answer(mrOk);
        d.Click("B_Grava");
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].request.Caption, "Digitação Pedido Venda");
        // The box names group G2 and products 1001 and 2002 but not 2003, whose row exists; the
        // text ends mid-description, as the box shows it.
        EXPECT_EQ(dialogs.Shown()[0].request.Text,
                  "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria 3 e "
                  "destino 4\rGrupo ICMS: G2\rProdutos: \r1001 Picanha resfriada\r2002 Costela em tiras con");
        EXPECT_EQ(Lista().MainTable->State(), dsEdit);
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    // The refused change leaves category 1 stored.
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_CATEGORIA_PEDIDO FROM KAVRO_VEN.PEDIDO"), (Linhas{{"1"}}));
}

TEST_F(HeaderValidationTest, TheDeliveryDateLimitUndoesTheWholeSaveReservationsIncluded)
{
    // With a 3-day limit and emission on the 10th, delivery on the 14th or the 9th is refused and
    // on the 13th is stored.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET DIAS_MAXIMO_ENTREGA = 3, TIPO_DIAS_MAXIMO_ENTREGA = 'C';");
    Lista().Q_Parametros->Close();
    Lista().Q_Parametros->Open();
    const std::string limite =
        "Data de Entrega ultrapassou o limite permitido de 3 dias! Verificar o Parametro \"Dias Máximo Entrega\" "
        "nos cadastro de Parametro Comercial!";
    for (int entrega : {14, 9}) {
        SCOPED_TRACE(entrega);
        NovoPedido([&](FormDriver& d) {
            PreencheCabecalho();
            TDataSet* p = Lista().MainTable;
            p->FieldByName("DATA_EMISSAO")->SetAsDateTime(Dia(10));
            p->FieldByName("DATA_ENTREGA")->SetAsDateTime(Dia(entrega));
            // A reservation is typed as well, so the check after the form shows that the refusal
            // leaves no reservation row.
            p->FieldByName("SERIE_RESERVADO_NOTA")->SetAsString("1");
            p->FieldByName("NUMERO_RESERVADO_NOTA")->SetAsInteger(100);
            F_DigitacaoPedidoDetalhe->CheckBox1->SetChecked(true);
            dialogs.Answer(limite, mrOk);
            d.Click("B_Grava");
            EXPECT_EQ(p->State(), dsEdit);
            EXPECT_FALSE(Lista().MainTable->GetConnection().InTransaction());
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            d.Click("B_Sair");
        });
        EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
        EXPECT_TRUE(Reservas().empty());
    }
    NovoPedido([&](FormDriver& d) {
        PreencheCabecalho();
        Lista().MainTable->FieldByName("DATA_EMISSAO")->SetAsDateTime(Dia(10));
        Lista().MainTable->FieldByName("DATA_ENTREGA")->SetAsDateTime(Dia(13));
        F_DigitacaoPedidoDetalhe->CheckBox1->SetChecked(true);
        d.Click("B_Grava");
    });
    // 13/06 is exactly 3 days after the 10th and is stored.
    EXPECT_EQ(Consulta("SELECT TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY') FROM KAVRO_VEN.PEDIDO"), (Linhas{{"13/06/2024"}}));
}

TEST_F(HeaderValidationTest, AfterAStoreTheFocusGoesToTheAgentOnlyWhileTheAgentMayBeTyped)
{
    Pedido(50);
    Item(50, 1, 10);
    // A stored order's agent is fixed: the save leaves the focus where the user had it.
    AlteraPedido(50, [&](FormDriver& d) {
        // The stored order's agent edit is disabled.
        ASSERT_FALSE(F_DigitacaoPedidoDetalhe->DBEdit1->Enabled());
        d.Focus("edtDataEmbarque");
        Lista().MainTable->FieldByName("PEDIDO_CLIENTE")->SetAsString("OC-7");
        d.Click("B_Grava");
        EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO"), (Linhas{{"OC-7"}}));
        EXPECT_EQ(d.FocusedName(), "edtDataEmbarque");
        Sai(d);
    });
    // A new order's agent may still be typed: the focus goes there.
    NovoPedido([&](FormDriver& d) {
        d.Focus("DBEdit5");
        PreencheCabecalho();
        d.Click("B_Grava");
        // The new order's save moves the focus from DBEdit5 to the agent edit.
        EXPECT_EQ(d.FocusedName(), "DBEdit1");
        Sai(d);
    });
}

TEST_F(HeaderValidationTest, BusinessDaysFollowTheCompanysCalendar)
{
    // Monday 17/06 is a holiday in the calendar.
    feriados.insert(Dia(17));
    struct Case {
        int dias;
        TDateTime inicio;
        TDateTime limite;
    };
    // Friday 14/06 plus two business days over the weekend and Monday's holiday: Wednesday 19/06.
    for (const Case& c : {Case{2, Dia(14), Dia(19)}, Case{0, Dia(14), Dia(14)}, Case{-1, Dia(14), Dia(14)},
                          Case{1, Dia(11), Dia(12)}}) {
        Pesquisa();
        // SomaDiasUteis is called with the list in insert, cancelled after each case.
        Lista().MainTable->Insert();
        EXPECT_EQ(Lista().SomaDiasUteis(c.dias, c.inicio), c.limite) << c.dias;
        Lista().MainTable->Cancel();
    }
}

TEST_F(HeaderValidationTest, AReservedInvoiceNumberBelongsToOneOrderAndFollowsItsHeader)
{
    // Builds a form callback that types a series and a number (0 clears the number) and, when a
    // refusal message is given, answers it and leaves without storing.
    auto reserva = [&](int serie, int numero, const char* mensagem) {
        return [=, this](FormDriver& d) {
            TDataSet* p = Lista().MainTable;
            // Only a new order needs the header filled; an existing one already has it.
            if (p->State() == dsInsert) {
                PreencheCabecalho();
            }
            F_DigitacaoPedidoDetalhe->pnlNumeroReservado->SetVisible(true);
            p->FieldByName("SERIE_RESERVADO_NOTA")->SetAsString(std::to_string(serie));
            if (numero == 0) {
                p->FieldByName("NUMERO_RESERVADO_NOTA")->Clear();
            } else {
                p->FieldByName("NUMERO_RESERVADO_NOTA")->SetAsInteger(numero);
            }
            if (mensagem != nullptr) {
                dialogs.Answer(mensagem, mrOk);
            }
            d.Click("B_Grava");
            if (mensagem != nullptr) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                d.Click("B_Sair");
            }
        };
    };
    NovoPedido(reserva(1, 100, nullptr));
    // The reservation covers number 100 to 100 of series 1, with the order in its reason.
    const Linhas primeira{{"1001", "1", "100", "100", "Numeração Reservada para o Pedido 1001", "VEND1"}};
    EXPECT_EQ(Reservas(), primeira);
    NovoPedido(reserva(1, 200, nullptr));
    // Order 1002 asks for 1/100, which is already 1001's: refused, and 1002's own reservation of
    // 200 stays.
    AlteraPedido(1002, reserva(1, 100,
                               "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido "
                               "1001! Verifique!"));
    Linhas duas = primeira;
    duas.push_back({"1002", "1", "200", "200", "Numeração Reservada para o Pedido 1002", "VEND1"});
    EXPECT_EQ(Reservas(), duas) << "1002's own reservation is back after the refusal";
    // Clearing 1001's number deletes its reservation, leaving only 1002's.
    AlteraPedido(1001, reserva(1, 0, nullptr));
    EXPECT_EQ(Reservas(), (Linhas{duas[1]}));
    // A number and no series.
    AlteraPedido(1002, [&](FormDriver& d) {
        F_DigitacaoPedidoDetalhe->pnlNumeroReservado->SetVisible(true);
        Lista().MainTable->FieldByName("SERIE_RESERVADO_NOTA")->Clear();
        // A cleared series with the number kept is refused.
        dialogs.Answer(
            "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor "
            "Verifique!",
            mrOk);
        d.Click("B_Grava");
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    // Deleting a header through the dataset takes its reservations with it.
    ASSERT_TRUE(Lista().MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(1002)));
    Lista().MainTable->Delete();
    EXPECT_TRUE(Reservas().empty());
}

TEST_F(HeaderValidationTest, ASelectionPostRunsNoStepAndADatabaseErrorRollsTheSaveBack)
{
    // Client 99 isn't a client of agent 20, so a normal save would refuse this order.
    Pedido(40, {{"CODIGO_CLIENTE", "99"}});  // no such client of agent 20: the chain would refuse it
    Pesquisa();
    Lista().MainTable->Edit();
    Lista().MainTable->FieldByName("SELECIONA")->SetAsInteger(1);
    // A post with vSelecao set stores only the selection mark: no message, and the flag is reset
    // by the post.
    Lista().vSelecao = true;
    Lista().MainTable->Post();
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_FALSE(Lista().vSelecao);
    // CancelUpdates drops the cached selection change.
    Lista().MainTable->CancelUpdates();

    // Dropping a table the checks read makes the save fail in the database.
    Executa("DROP TABLE KAVRO_FIN.CLIENTE_REPRESENTANTE;");
    std::string erro;
    // The error goes to a "Mensagem" form; its Memo1 text is kept and SpeedButton1 closes it.
    modals.On("Mensagem", [&](FormDriver& d) {
        erro = static_cast<TMemo*>(d.Form().FindComponent("Memo1"))->Text();
        d.Click("SpeedButton1");
    });
    NovoPedido([&](FormDriver& d) {
        PreencheCabecalho();
        d.Click("B_Grava");
        // The failed save leaves the order in insert.
        EXPECT_EQ(Lista().MainTable->State(), dsInsert);
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    EXPECT_NE(erro.find("ORA-00942"), std::string::npos) << erro;
    // Only order 40 remains; the new one was rolled back.
    EXPECT_EQ(Consulta("SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), (Linhas{{"40"}}));
}

TEST_F(HeaderValidationTest, TheAuditRowStoresItsTextsAsTypedOnlyWhenTheInstallationAudits)
{
    // The text holds quotes and a SQL fragment; it must be stored literally and delete no row.
    std::string log = "Cliente 'Dez' alterado'); DELETE FROM KAVRO.LOG_KAVRO; --";
    // Without auditing nothing is written and the text is left as it is.
    Lista().Registra_Log_Kavro(log, "ALTERA", "F_DigitacaoPedido");
    EXPECT_FALSE(log.empty()) << "without auditing the text stays";
    EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO.LOG_KAVRO").empty());
    Executa("UPDATE KAVRO.CONFIG_KAVRO SET ATIVA_LOG_AUDITORIA = 1;");
    Lista().Registra_Log_Kavro(log, "ALTERA", "F_DigitacaoPedido");
    // With auditing on, the text is stored and the variable is cleared.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Consulta("SELECT USUARIO, FORM, ACTION, OBSERVACAO FROM KAVRO.LOG_KAVRO"),
              (Linhas{{"VEND1", "F_DigitacaoPedido", "ALTERA",
                       "Cliente 'Dez' alterado'); DELETE FROM KAVRO.LOG_KAVRO; --"}}));
}

TEST_F(HeaderValidationTest, ThePaymentConditionMustBeTheClientsAndTheTablesWithInstalments)
{
    // Condition 99 is listed for client situation 1; tables 300 and 400 have different price
    // types, and both belong to agent 20.
    Executa(
        "INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO) VALUES "
        "(9, '99');\n"
        "INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) VALUES "
        "(9, 1);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, TIPO_PRECO) "
        "VALUES (3, 1, 300, 'CA');\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, TIPO_PRECO) "
        "VALUES (4, 1, 400, 'CO');\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (3, "
        "20);\n"
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (4, "
        "20);\n");
    // Condition 99 is still refused for client 10.
    RecusaNovo([](TDataSet* p) { p->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->SetAsString("99"); },
               "Esta Condição de Pagamento não é autorizada para este Cliente!");
    // Table 300 has no condition rows yet, so the fixture's condition is refused for it.
    RecusaNovo([](TDataSet* p) { p->FieldByName("NUMERO_TABELA")->SetAsInteger(300); },
               "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !");
    // Table 300 gets condition 1 directly and table 400 gets it through an item price row; both
    // then accept it.
    Executa(
        "INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (3, 1);\n"
        "INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (1, 4, 1);");
    dialogs.ClearShown();
    for (int tabela : {300, 400, 100}) {
        Grava([&](TDataSet* p) { p->FieldByName("NUMERO_TABELA")->SetAsInteger(tabela); });
    }
    EXPECT_TRUE(dialogs.Messages().empty());
    // Tables 300, 400 and 100 map to ids 3, 4 and 1, all with condition 1.
    EXPECT_EQ(
        Consulta("SELECT SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO FROM KAVRO_VEN.PEDIDO ORDER BY 1"),
        (Linhas{{"1", "1"}, {"3", "1"}, {"4", "1"}}));
}

TEST_F(HeaderValidationTest, TheCreditAndPerOrderLimitsStopTheSaveWithTheirWarningBoxes)
{
    // After SemCredito, a new order totalling 100 is refused with a warning box, while the same
    // order at 0 is stored.
    SemCredito();
    // A new order: its total counts only when it is not 0.
    NovoPedido([&](FormDriver& d) {
        PreencheCabecalho();
        Lista().MainTable->FieldByName("VALOR_TOTAL")->SetAsFloat(100);
        dialogs.Answer("Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", mrOk);
        d.Click("B_Grava");
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().request.Caption, ".:: Advertência ::.");
        // At a total of 0 the credit check lets the order through.
        Lista().MainTable->FieldByName("VALOR_TOTAL")->SetAsFloat(0);
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{"1"}}));
    // An edit of a discount alone checks the per-order limit only.
    Executa("UPDATE KAVRO_FIN.CLIENTE SET LIMITE_PEDIDO = 5000 WHERE CODIGO_CLIENTE = 10;");
    Item(1001, 1, 6000);
    AlteraPedido(1001, [&](FormDriver& d) {
        // Changing only a discount is enough to raise the per-order limit refusal.
        Lista().MainTable->FieldByName("DESCONTO_ESPECIAL")->SetAsFloat(1);
        dialogs.Answer("Valor do Pedido Ultrapassou o limite por pedido do Cliente !", mrOk);
        d.Click("B_Grava");
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
}

TEST_F(HeaderValidationTest, SectionsDiscountsSuframaAndTheCategoryFilterAreChecked)
{
    // Client 10 has commercial section 7 only.
    Executa("INSERT INTO KAVRO_VEN.SECAO_COMERCIAL_CLIENTE (CODIGO_CLIENTE, ID_SECAO_COMERCIAL) VALUES (10, 7);");
    RecusaNovo([](TDataSet* p) { p->FieldByName("ID_SECAO_COMERCIAL")->SetAsInteger(8); },
               "Seção inválida para o cliente informado !");
    Grava([](TDataSet* p) { p->FieldByName("ID_SECAO_COMERCIAL")->SetAsInteger(7); });
    Executa("DELETE FROM KAVRO_VEN.SECAO_COMERCIAL_CLIENTE;");
    Grava([](TDataSet* p) { p->FieldByName("ID_SECAO_COMERCIAL")->SetAsInteger(7); });
    // Once the client's sections are removed, a section-7 order is stored with none.
    EXPECT_EQ(Consulta("SELECT ID_SECAO_COMERCIAL FROM KAVRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO"),
              (Linhas{{"7"}, {"NULL"}}))
        << "a client without sections keeps none";
    Executa("DELETE FROM KAVRO_VEN.PEDIDO;");

    NovoPedido([&](FormDriver& d) {
        d.Focus("DBEdit5");
        PreencheCabecalho();
        // A maximum of 5 refuses 5.5; after it is set to 0, the same 5.5 is stored.
        F_DigitacaoPedidoDetalhe->promocional_ate = 5;
        Lista().MainTable->FieldByName("DESCONTO_PROMOCIONAL")->SetAsFloat(5.5);
        dialogs.Answer("O desconto promocional informado é maior que o desconto promocional máximo permitido.", mrOk);
        d.Click("B_Grava");
        F_DigitacaoPedidoDetalhe->promocional_ate = 0;
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta("SELECT DESCONTO_PROMOCIONAL FROM KAVRO_VEN.PEDIDO"), (Linhas{{"5,5"}}));
    // The category validates SUFRAMA, and client 10's registration expired on 31/05/2024.
    Executa(
        "DELETE FROM KAVRO_VEN.PEDIDO;\n"
        "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 1;\n"
        "UPDATE KAVRO_FIN.CLIENTE SET SUFRAMA = '123', DATA_VALIDADE_SUFRAMA = TO_DATE('31/05/2024', "
        "'DD/MM/YYYY') WHERE CODIGO_CLIENTE = 10;");
    NovoPedido([&](FormDriver& d) {
        d.Focus("DBEdit5");
        PreencheCabecalho();
        // Set to true so that the check's reset to false shows.
        F_DigitacaoPedidoDetalhe->Categoria_OK = true;
        dialogs.Answer(
            "A data de validade SUFRAMA deste cliente venceu dia 31/05/2024!\r\nAtualize o cadastro do "
            "Cliente ou escolha outra Categoria de Pedido que não valide clientes suframa.",
            mrOk);
        d.Click("B_Grava");
        EXPECT_FALSE(F_DigitacaoPedidoDetalhe->Categoria_OK);
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    Executa(
        "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET VALIDA_SUFRAMA = 0;\n"
        "UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 7 WHERE CODIGO_EMPRESA = 1;");
    // A filter of 7 is refused as invalid, a filter of 1 refuses the fixture's category, and NULL
    // lets the order through.
    RecusaNovo([](TDataSet*) {}, "Filtro de Categoria de Pedido inválido nos Parâmetros Comerciais: 7");
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;");
    RecusaNovo([](TDataSet*) {},
               "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!");
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET FILTRO_CATEGORIA_PEDIDO = NULL WHERE CODIGO_EMPRESA = 1;");
    Grava([](TDataSet*) {});
    EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{"1"}})) << "an empty filter reads as 0";
}

}  // namespace
