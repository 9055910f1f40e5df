// The customers' registry situation as the order list asks for it and as the header validation
// stores it, and the state guards at the end of the validation: registry lookups with their
// occurrence and block rows, network-distribution rows, the required delivery date, active client
// and agent, the freight charge.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "orders/U_DigitacaoPedidoValidacao.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// Each test starts with client 10 holding the document the lookup sends and with the registry
// lookup switched on for company 1; tests that only check other guards switch it off again first.
class RegistrySituationTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa(
            "UPDATE KAVRO_FIN.CLIENTE SET CGC = '12345678000199' WHERE CODIGO_CLIENTE = 10;\n"
            "UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;");
    }
    // Ordered by the occurrence sequence, so a whole table can be compared with the expected rows
    // in the order they were written.
    Linhas Ocorrencias()
    {
        return Consulta(
            "SELECT CODIGO_CLIENTE, TIPO_CONSULTA, HISTORICO, NOME_ARQUIVO, USUARIO FROM "
            "KAVRO_FIN.OCORRENCIA_CLIENTE ORDER BY SEQUENCIAL_OCORRENCIA_CLIENTE");
    }
    // Ordered by the block history id, so several block rows would come back in insertion order.
    Linhas Bloqueios()
    {
        return Consulta(
            "SELECT CODIGO_CLIENTE, TIPO, TIPO_MOTIVO, MOTIVO, USUARIO FROM "
            "KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE ORDER BY ID_HISTORICO_BLOQUEIO");
    }
    // A new default order saved; the script may change it first and answer what it shows.
    void Novo(const std::function<void(FormDriver&, TDataSet*)>& script)
    {
        // The header is filled before the script runs, so the save is valid unless the script
        // changes a field; the script gets the list's MainTable as the order's dataset.
        NovoPedido([&](FormDriver& d) {
            PreencheCabecalho();
            script(d, Lista().MainTable);
        });
    }
};

TEST_F(RegistrySituationTest, EachRegistryAnswerGivesItsSituationAndItsRows)
{
    // The file name starts with client 10's document as stored in SetUp, and the user is the
    // logged-in VEND1.
    const Linhas ocorrencia{{"10", "Z", "Consulta Automática Sefaz", "1234567800019912062024.xml", "VEND1"}};
    const Linhas bloqueio{{"10", "B", "7", "NEGATIVADO - INATIVO NA SEFAZ", "VEND1"}};
    // resposta is the scripted registry answer; situacao is the letter ConsultaCNPJClienteSEFAZ
    // returns; registra and bloqueia say whether an occurrence row and a block row are expected.
    struct Case {
        const char* name;
        int resposta;
        const char* situacao;
        bool registra;
        bool bloqueia;
    };
    // Traced: answer 1 gives "B" with both rows, answer -1 is handled like 0 and gives "H" with
    // the occurrence only, and answers 2 and -2 give "N" with no rows at all.
    const Case cases[] = {
        {"enabled", 0, "H", true, false},       {"not enabled", 1, "B", true, true},
        {"query failed", -1, "H", true, false}, {"other answer", 2, "N", false, false},
        {"a raise", -2, "N", false, false},
    };
    // The list is searched once, then each case calls the lookup directly for client 10 and
    // company 1, without going through the order form.
    Pesquisa();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for each case, so the rows compared belong to that case alone
        // and are not added to the previous ones.
        Executa("DELETE FROM KAVRO_FIN.OCORRENCIA_CLIENTE;\nDELETE FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE;");
        // One queued answer per case, used by the single lookup the case makes.
        respostasSefaz = {c.resposta};
        EXPECT_EQ(Lista().ConsultaCNPJClienteSEFAZ(10, 1), c.situacao);
        EXPECT_EQ(Ocorrencias(), c.registra ? ocorrencia : Linhas{});
        EXPECT_EQ(Bloqueios(), c.bloqueia ? bloqueio : Linhas{});
    }
    // The registry is asked with the bare document, without the mask characters.
    EXPECT_EQ(consultasSefaz.back(), "12345678000199");
    EXPECT_EQ(Consulta("SELECT ARQUIVO FROM KAVRO_FIN.OCORRENCIA_CLIENTE"), Linhas{});

    // With TIPO_PESSOA 'F' client 10 is a natural person: the lookup answers "H" at once and
    // records no query.
    Executa("UPDATE KAVRO_FIN.CLIENTE SET TIPO_PESSOA = 'F' WHERE CODIGO_CLIENTE = 10;");
    consultasSefaz.clear();
    EXPECT_EQ(Lista().ConsultaCNPJClienteSEFAZ(10, 1), "H");
    EXPECT_TRUE(consultasSefaz.empty()) << "a natural person is not asked about";
}

TEST_F(RegistrySituationTest, TheOccurrenceKeepsTheRegistrysAnswer)
{
    Pesquisa();
    respostasSefaz = {0};
    EXPECT_EQ(Lista().ConsultaCNPJClienteSEFAZ(10, 1), "H");
    // The stored file text is the fixture's xmlSefaz followed by CR LF, so the expected value must
    // carry the line break.
    EXPECT_EQ(Consulta("SELECT ARQUIVO FROM KAVRO_FIN.OCORRENCIA_CLIENTE"), (Linhas{{xmlSefaz + "\r\n"}}));
}

TEST_F(RegistrySituationTest, ANewOrderStoresItsClientsRegistrySituationWithTheSave)
{
    // Answer 2 maps to "N": the form says the lookup could not be made, and the enabling button
    // stays available.
    respostasSefaz = {2};
    Novo([&](FormDriver& d, TDataSet*) {
        d.Click("B_Grava");
        EXPECT_EQ(F_DigitacaoPedidoDetalhe->txtSituacaoConsultaSefaz->Caption(), "Não foi possível consultar...");
        EXPECT_TRUE(F_DigitacaoPedidoDetalhe->btnHabilitaPedido->Enabled());
    });
    EXPECT_EQ(Consulta("SELECT SITUACAO_SINTEGRA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"N"}}));

    Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
    // Answer 1 maps to "B": the sale is shown as blocked, the enabling button is disabled, and
    // exactly one block row is written.
    respostasSefaz = {1};
    Novo([&](FormDriver& d, TDataSet*) {
        d.Click("B_Grava");
        EXPECT_EQ(F_DigitacaoPedidoDetalhe->txtSituacaoConsultaSefaz->Caption(), "NÃO HABILITADO - VENDA BLOQUEADA!");
        EXPECT_FALSE(F_DigitacaoPedidoDetalhe->btnHabilitaPedido->Enabled());
    });
    EXPECT_EQ(Consulta("SELECT SITUACAO_SINTEGRA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"B"}}));
    EXPECT_EQ(Bloqueios().size(), 1u);

    // A later step that fails takes the lookup's rows back with the save.
    Executa(
        "DELETE FROM KAVRO_VEN.PEDIDO;\nDELETE FROM KAVRO_FIN.OCORRENCIA_CLIENTE;\n"
        "DELETE FROM KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE;");
    respostasSefaz = {1};
    Novo([&](FormDriver& d, TDataSet* p) {
        // Modality 1 with the freight charged breaks the freight guard, so the save fails after
        // the lookup has written its rows.
        p->FieldByName("CODIGO_MODALIDADE_FRETE")->SetAsInteger(1);
        p->FieldByName("COBRAR_FRETE_VENDA")->SetAsInteger(1);
        dialogs.Answer("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ", mrOk);
        d.Click("B_Grava");
        // Leaving with No to the unsaved-changes question discards the order, so the order,
        // occurrence and block tables all end empty.
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
    EXPECT_TRUE(Ocorrencias().empty());
    EXPECT_TRUE(Bloqueios().empty());
}

TEST_F(RegistrySituationTest, AShippingClientIsAskedAboutOnlyForCategoriesWithShippingInvoices)
{
    // Client 11 is a legal person with its own document and an existing block history row, so only
    // the category setting decides whether it is looked up.
    Executa(
        "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, TIPO_PESSOA) VALUES (11, 10, "
        "'11111111000111', 'J');\n"
        "INSERT INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE (ID_HISTORICO_BLOQUEIO, DATA, TIPO, TIPO_MOTIVO, "
        "CODIGO_CLIENTE) VALUES (90, TO_DATE('01/01/2024', 'DD/MM/YYYY'), 'D', 7, 11);");
    // A single answer is queued: while no category generates shipping invoices, only the order's
    // client is asked.
    respostasSefaz = {0};
    Novo([&](FormDriver& d, TDataSet* p) {
        p->FieldByName("CODIGO_CLIENTE_REMESSA")->SetAsInteger(11);
        d.Click("B_Grava");
        EXPECT_TRUE(F_DigitacaoPedidoDetalhe->tabRemessaContaOrdemPanelSituacaoSEFAZ->Visible());
    });
    // The shipping panel is shown, but the shipping situation is not stored when the shipping
    // client was not asked.
    EXPECT_EQ(Consulta("SELECT SITUACAO_SEFAZ_REMESSA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"NULL"}}));
    EXPECT_EQ(consultasSefaz, (std::vector<std::string>{"12345678000199"})) << "the client only";

    // With GERAR_NOTA_REMESSA set on every category, the shipping client is asked too, so two
    // answers are queued, one for each lookup, and both situations are stored as "H".
    Executa("DELETE FROM KAVRO_VEN.PEDIDO;\nUPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET GERAR_NOTA_REMESSA = 1;");
    respostasSefaz = {0, 0};
    Novo([&](FormDriver& d, TDataSet* p) {
        p->FieldByName("CODIGO_CLIENTE_REMESSA")->SetAsInteger(11);
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta("SELECT SITUACAO_SINTEGRA, SITUACAO_SEFAZ_REMESSA FROM KAVRO_VEN.PEDIDO"), (Linhas{{"H", "H"}}));
}

TEST_F(RegistrySituationTest, TheFreightChargeNeedsModalityZeroOrThree)
{
    // The lookup is off here, so only the freight guard can stop the save.
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 0;");
    struct Case {
        int modalidade;
        int cobrar;
        bool aceito;
    };
    // Modalities 0 and 3 may charge freight, modality 1 charging is refused with a warning, and
    // modality 4 without a charge is accepted because the guard applies only when freight is
    // charged.
    for (const Case& c : {Case{0, 1, true}, Case{3, 1, true}, Case{1, 1, false}, Case{4, 0, true}}) {
        SCOPED_TRACE(c.modalidade);
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;");
        Novo([&](FormDriver& d, TDataSet* p) {
            p->FieldByName("CODIGO_MODALIDADE_FRETE")->SetAsInteger(c.modalidade);
            p->FieldByName("COBRAR_FRETE_VENDA")->SetAsInteger(c.cobrar);
            if (!c.aceito) {
                dialogs.Answer("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ",
                               mrOk);
            }
            d.Click("B_Grava");
            // After a refused save the form stays open; leaving it without saving gives a count of
            // 0.
            if (!c.aceito) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                d.Click("B_Sair");
            }
        });
        EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{c.aceito ? "1" : "0"}}));
    }
}

TEST_F(RegistrySituationTest, DroppingTheNetworkSplitDeletesItsRowsWithTheSave)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 0;");
    // Order 60 starts with the network split on and one item, sequence 601, which owns two
    // distribution rows.
    Pedido(60, {{"DISTRIBUICAO_REDE", "1"}});
    Item(60, 1, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "601"}});
    Executa(
        "INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (1, 601);\n"
        "INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (2, 601);");
    const std::string distribuicao = "SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE";
    AlteraPedido(60, [&](FormDriver& d) {
        PreencheCabecalho();
        // The split is switched off together with a freight combination that fails, so the first
        // save is refused and the two rows must still be there.
        Lista().MainTable->FieldByName("DISTRIBUICAO_REDE")->SetAsInteger(0);
        Lista().MainTable->FieldByName("CODIGO_MODALIDADE_FRETE")->SetAsInteger(1);
        Lista().MainTable->FieldByName("COBRAR_FRETE_VENDA")->SetAsInteger(1);
        dialogs.Answer("Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ", mrOk);
        d.Click("B_Grava");
        EXPECT_EQ(Consulta(distribuicao), (Linhas{{"2"}})) << "kept when the save fails";
        // With the charge cleared the second save succeeds, and dropping the split deletes the
        // item's distribution rows.
        Lista().MainTable->FieldByName("COBRAR_FRETE_VENDA")->SetAsInteger(0);
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta(distribuicao), (Linhas{{"0"}}));
    // A fresh row is added for the same item to check the opposite switch: turning the split on
    // must leave it in place.
    Executa(
        "INSERT INTO KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
        "VALUES (3, 601);");
    AlteraPedido(60, [&](FormDriver& d) {
        Lista().MainTable->FieldByName("DISTRIBUICAO_REDE")->SetAsInteger(1);
        d.Click("B_Grava");
    });
    EXPECT_EQ(Consulta(distribuicao), (Linhas{{"1"}})) << "switching the split on deletes nothing";
}

TEST_F(RegistrySituationTest, SomeLayoutsNeedADeliveryDateAndClientAndAgentMustBeActive)
{
    Executa("UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 0;");
    // Only layout 3 requires a delivery date; layouts 4 and 0 save without one.
    for (int layout : {3, 4, 0}) {
        SCOPED_TRACE(layout);
        Executa("DELETE FROM KAVRO_VEN.PEDIDO;\nUPDATE KAVRO_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = " +
                std::to_string(layout) + ";");
        // Closing and reopening Q_Parametros makes the list query the parameters again after the
        // layout update.
        Lista().Q_Parametros->Close();
        Lista().Q_Parametros->Open();
        Novo([&](FormDriver& d, TDataSet*) {
            if (layout == 3) {
                dialogs.Answer("É necessário informar a data de entrega!", mrOk);
            }
            d.Click("B_Grava");
            if (layout == 3) {
                // On refusal the delivery-date checkbox is ticked and focus moves to the date
                // editor, so the user can type the date straight away.
                EXPECT_TRUE(F_DigitacaoPedidoDetalhe->CheckBox1->Checked());
                EXPECT_EQ(d.FocusedName(), "AdrockDBDateTimeEdit1");
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                d.Click("B_Sair");
            }
        });
        EXPECT_EQ(Consulta("SELECT COUNT(*) FROM KAVRO_VEN.PEDIDO"), (Linhas{{layout == 3 ? "0" : "1"}}));
    }
    // Entity 20 is the agent's entity; marking it inactive makes the whole save stop at the agent
    // guard.
    Executa("DELETE FROM KAVRO_VEN.PEDIDO;\nUPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 20;");
    Novo([&](FormDriver& d, TDataSet*) {
        dialogs.Answer("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       mrOk);
        d.Click("B_Grava");
        // An agent or client without entity is refused with the step's message, not a conversion error;
        // earlier steps stop such a header, so the steps are run on their own here.
        Executa(
            "UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 20;\n"
            "UPDATE KAVRO_FIN.REPRESENTANTE SET ID_ENTIDADE = NULL WHERE CODIGO_REPRESENTANTE = 20;\n"
            "UPDATE KAVRO_FIN.CLIENTE SET ID_ENTIDADE = NULL WHERE CODIGO_CLIENTE = 10;");
        TValidacaoCabecalhoPedido passos(Lista(), *Lista().MainTable);
        dialogs.Answer("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       mrOk);
        // Each step shows its own warning, answered Ok here, and then stops with EAbort.
        EXPECT_THROW(passos.AgenteAtivo(), EAbort);
        dialogs.Answer("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                       mrOk);
        EXPECT_THROW(passos.ClienteAtivo(), EAbort);
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        d.Click("B_Sair");
    });
    EXPECT_TRUE(Consulta("SELECT 1 FROM KAVRO_VEN.PEDIDO").empty());
}

TEST_F(RegistrySituationTest, TheBestDiscountConditionAndTheSalesSectorAreStored)
{
    // Sector 5 is reached through sales region 1. Condition 1 has no client, condition 2 belongs
    // to client 10, and condition 3 belongs to client 99, which must never be chosen for this
    // order.
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET CONSULTAR_SEFAZ_PEDIDO = 0;\n"
        "INSERT INTO KAVRO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, DESCRICAO) VALUES (5, 'Litoral Norte');\n"
        "UPDATE KAVRO_FIN.REGIAO_VENDA SET SEQUENCIAL_SETOR_VENDA = 5 WHERE SEQUENCIAL_REGIAO_VENDA = 1;\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, DESCONTO_FINANCEIRO, "
        "DESCONTO_FINANCEIRO_ACRESCIDO) VALUES (1, 1, 2, 0.5);\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DESCONTO_INSTRUCAO, DESCONTO_INSTRUCAO_ACRESCIDO) VALUES (2, 1, 10, 3, 1);\n"
        "INSERT INTO KAVRO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "DESCONTO_FINANCEIRO) VALUES (3, 1, 99, 9);");
    // The sector is read from the dataset inside the script, right after the save, while the form
    // is still open.
    double setor = 0;
    Novo([&](FormDriver& d, TDataSet* p) {
        d.Click("B_Grava");
        setor = p->FieldByName("SEQUENCIAL_SETOR_VENDA")->AsFloat();
    });
    // The empty client sorts first in a descending order, so the condition for every client wins.
    EXPECT_EQ(Consulta("SELECT CONDICAO_DESCONTO_VALOR, CONDICAO_DESCONTO_ACRESCER FROM KAVRO_VEN.PEDIDO"),
              (Linhas{{"2", "0,5"}}));
    EXPECT_EQ(setor, 5);
}

}  // namespace
