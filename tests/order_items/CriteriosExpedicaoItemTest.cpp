// The item form's tab "Critério Expedição": criteria added, changed and deleted through their
// dialog with the item stored first, the quantity limit of a unit item (composition included), the
// dialog's row checks, the kind lock, the FIFO and automatic refusals, the destination check and the
// lock of an item in expedition.
#include <gtest/gtest.h>

#include <algorithm>

#include "order_items/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"
#include "order_items/AbasItem.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

using abasitem::AbasItemTest;
using pedidostest::Linhas;

namespace {

// Name under which the criterion dialog's script is registered.
const char* const kDialogo = "F_DigitacaoPedidoDetalheProdutoCriterioExpedicao";

// Limite("11", "10") gives "Quantidade do critério(11) ... Pedido(10)!!" followed by the
// composition note after two CRLF pairs.
std::string Limite(const std::string& total, const std::string& pedido)
{
    return "Quantidade do critério(" + total + ") deve ser menor ou igual a quantidade do Pedido(" + pedido +
           ")!!\r\n\r\nObs: Aqui é considerado a quantidade da composição do produto.";
}

// Fixture whose helpers script the criterion dialog and store criteria directly.
class CriteriosExpedicaoTest : public AbasItemTest {
protected:
    // The criterion dialog of the next action: `quantidade` typed and "Grava" clicked; with a
    // refusal the dialog stays open and is left.
    void Grava(const std::string& quantidade, bool recusado = false)
    {
        // Captured by value, so the script stays valid after Grava returns; it runs when the next
        // action opens the dialog. On a refusal the exit prompt about changed data is answered No,
        // so nothing is stored.
        modals.On(kDialogo, [quantidade, recusado, this](FormDriver& c) {
            c.Type("DBEdit4", quantidade).Click("B_Grava");
            if (recusado) {
                EXPECT_TRUE(F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->Visible()) << "the dialog stays open";
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                c.Click("B_Sair");
            }
        });
    }
    // A stored criterion of the item, of today's window.
    void Criterio(int item, double quantidade, const char* tipo = "'P'", int automatico = 0)
    {
        // The quantity text comes from std::to_string, e.g. "6.000000"; the window runs from today
        // to today.
        Executa(
            "INSERT INTO KAVRO_VEN.CRITERIO_EXPEDICAO (ID_CRITERIO_EXPEDICAO, SEQUENCIAL_ITEM_PEDIDO, "
            "DATA_INICIAL, DATA_FINAL, QUANTIDADE, CRITERIO, AUTOMATICO) VALUES "
            "(KAVRO_VEN.SQ_CRITERIO_EXPEDICAO.NEXTVAL, " +
            std::to_string(item) + ", TRUNC(SYSDATE), TRUNC(SYSDATE), " + std::to_string(quantidade) + ", " + tipo +
            ", " + std::to_string(automatico) + ");");
    }
};

TEST_F(CriteriosExpedicaoTest, AUnitItemTakesCriteriaUpToItsUnitsWithItsComposition)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        double quantidade;
        bool composicao;  // pieces of 2 and 3 per unit
        std::vector<double> gravados;
        bool altera;  // the first stored criterion changed to `nova`
        const char* nova;
        const char* recusa;  // the limit's message, nullptr when stored
    };
    // 6 + 4 stored make 10, so 1 more gives 11 over 10 units. With pieces of 2 and 3, 10 units
    // allow 10 × 5 = 50. Changing 6 to 7 gives 7 + 4 = 11 within 11 units; changing to 8 gives 12.
    const Caso casos[] = {
        {"10 units: 6 and 4 stored, 1 more refused", "'U'", 10, false, {6, 4}, false, "1", "11|10"},
        {"pieces of 2 and 3: 50 units", "'U'", 10, true, {}, false, "50", nullptr},
        {"pieces of 2 and 3: 51 refused", "'U'", 10, true, {}, false, "51", "51|50"},
        {"a weight item takes any quantity", "'P'", 10, false, {6, 4}, false, "999", nullptr},
        {"6 changed to 7 with 10 stored and 11 units", "'U'", 11, false, {6, 4}, true, "7", nullptr},
        {"6 changed to 8 with 10 stored and 11 units", "'U'", 11, false, {6, 4}, true, "8", "12|11"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so each one starts from empty tables.
        Executa(
            "DELETE FROM KAVRO_VEN.CRITERIO_EXPEDICAO;\nDELETE FROM KAVRO_VEN.ITEM_PEDIDO;\n"
            "DELETE FROM KAVRO_VEN.PEDIDO;\nDELETE FROM KAVRO_VEN.COMPOSICAO;");
        if (c.composicao) {
            Executa(
                "INSERT INTO KAVRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) "
                "VALUES (1, 2, 2);\nINSERT INTO KAVRO_VEN.COMPOSICAO (SEQUENCIAL_PRODUTO, "
                "SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE) VALUES (1, 3, 3);");
        }
        Pedido(50);
        Item(50, c.quantidade, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"TIPO_UNIDADE_MEDIDA", c.tipo}});
        for (double q : c.gravados) {
            Criterio(70, q);
        }
        Linhas esperado;
        for (double q : c.gravados) {
            // FloatToStr gives the text the query returns, e.g. "6".
            esperado.push_back({FloatToStr(q)});
        }
        Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
            di.Page("PageControl1", "TabSheet2");
            if (c.recusa != nullptr) {
                const std::string r = c.recusa;
                // The part before '|' is the criterion total and the part after it is the order's
                // limit.
                Espera(Limite(r.substr(0, r.find('|')), r.substr(r.find('|') + 1)), mtWarning);
            }
            Grava(c.nova, c.recusa != nullptr);
            // B_Altera acts on the first stored criterion.
            di.Click(c.altera ? "B_Altera" : "B_Adiciona");
            // The item marks a criterion action, and a change as 1, whether the quantity was
            // stored or refused.
            EXPECT_EQ(item.criterio, 1);
            EXPECT_EQ(item.situacao_alteracao, c.altera ? 1 : 0);
            Sai(di);
        });
        // A refused quantity leaves the stored rows unchanged.
        if (c.recusa == nullptr) {
            if (c.altera) {
                esperado[0] = {c.nova};
            } else {
                esperado.push_back({c.nova});
            }
        }
        ExpectRows("SELECT QUANTIDADE FROM KAVRO_VEN.CRITERIO_EXPEDICAO ORDER BY ID_CRITERIO_EXPEDICAO", esperado);
        Lista().Free();
    }
}

TEST_F(CriteriosExpedicaoTest, TheDialogChecksTheWindowOrTheBatchAndTheFirstCriterionFixesTheKind)
{
    struct Caso {
        const char* inicial;
        const char* final;
        const char* mensagem;
    };
    // A blank is an empty date.
    const Caso casos[] = {{" ", "12/06/2024", "Data Inicial Deve Ser Preenchida."},
                          {"12/06/2024", " ", "Data Final Deve Ser Preenchida."},
                          {"13/06/2024", "12/06/2024", "Data Inicial Deve Ser Menor Que a Data Final"},
                          {"12/06/2024", "12/06/2024", nullptr}};
    Pedido(50);
    Item(50, 10, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        di.Click("RbDataValidade");
        // Choosing validity keeps the production choice enabled while no criterion is stored.
        EXPECT_TRUE(item.RBDataProducao->Enabled());
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.inicial) + "-" + c.final);
            // Captured by reference and registered again for each case, so the script sees the
            // current case.
            modals.On(kDialogo, [&](FormDriver& d) {
                auto& dialogo = *F_DigitacaoPedidoDetalheProdutoCriterioExpedicao;
                EXPECT_TRUE(dialogo.pnlData->Visible());
                EXPECT_EQ(d.Text("AdrockDBDateTimeEdit1"), DateToStr(Date())) << "a new window starts today";
                d.Type("AdrockDBDateTimeEdit1", c.inicial).Type("AdrockDBDateTimeEdit2", c.final);
                d.Type("DBEdit4", "5");
                // The first three cases are refused in turn with an information message; the last,
                // with equal start and end, is stored.
                if (c.mensagem != nullptr) {
                    Espera(c.mensagem, mtInformation);
                }
                d.Click("B_Grava");
                if (c.mensagem != nullptr) {
                    dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
                    d.Click("B_Sair");
                }
            });
            di.Click("B_Adiciona");
        }
        // Only the last case is stored; kind V comes from the validity choice and the creator is
        // VEND1.
        ExpectRows(
            "SELECT DATA_INICIAL, DATA_FINAL, NUMERO_LOTE, CRITERIO, USUARIO_CRIACAO "
            "FROM KAVRO_VEN.CRITERIO_EXPEDICAO",
            {{"12/06/2024", "12/06/2024", "NULL", "V", "VEND1"}});
        // The stored validity window fixes the kind; the grid shows the dates.
        EXPECT_FALSE(item.RBDataProducao->Enabled());
        EXPECT_FALSE(item.RbDataValidade->Enabled());
        EXPECT_TRUE(item.RbDataValidade->Checked());
        // Column 0 shows the dates and column 2 is hidden.
        EXPECT_TRUE(item.DBGrid1->Columns()[0]->Visible());
        EXPECT_FALSE(item.DBGrid1->Columns()[2]->Visible());

        // The last one deleted frees the kind again.
        dialogs.Answer("Deseja excluir registro?", mrYes);
        // Deletes the only criterion, which frees the kind choice.
        di.Click("B_Exclui");
        EXPECT_TRUE(item.RBDataProducao->Enabled());
        Sai(di);
    });
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.CRITERIO_EXPEDICAO", {{"0"}});
    // The batch kind: both unchecked, the grid shows the quantity, the dialog hides the window.
    Criterio(70, 3, "'L'");
    Executa("UPDATE KAVRO_VEN.CRITERIO_EXPEDICAO SET NUMERO_LOTE = 'A1', DATA_INICIAL = NULL;");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        EXPECT_FALSE(item.RBDataProducao->Checked());
        EXPECT_FALSE(item.RbDataValidade->Checked());
        EXPECT_FALSE(item.DBGrid1->Columns()[0]->Visible());
        EXPECT_TRUE(item.DBGrid1->Columns()[2]->Visible());
        di.Page("PageControl1", "TabSheet2");
        modals.On(kDialogo, [&](FormDriver& d) {
            EXPECT_FALSE(F_DigitacaoPedidoDetalheProdutoCriterioExpedicao->pnlData->Visible());
            // A batch number of blanks is refused; B7 is then stored.
            d.Type("DBEdit1", "   ").Type("DBEdit4", "2");
            Espera("Número do Lote dev ser Preenchido.", mtInformation);
            d.Click("B_Grava");
            d.Type("DBEdit1", "B7").Click("B_Grava");
        });
        di.Click("B_Adiciona");
        Sai(di);
    });
    // ORDER BY 1 sorts by batch number.
    ExpectRows("SELECT NUMERO_LOTE, CRITERIO, DATA_INICIAL FROM KAVRO_VEN.CRITERIO_EXPEDICAO ORDER BY 1",
               {{"A1", "L", "NULL"}, {"B7", "L", "NULL"}});
}

TEST_F(CriteriosExpedicaoTest, EnterWalksTheGridsColumnsRowByRowAndLeavesItAfterTheLastRow)
{
    Pedido(50);
    Item(50, 10, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});
    Criterio(70, 3);
    Criterio(70, 4);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        di.Focus("DBGrid1");
        // The window's two dates are the visible columns.
        const std::pair<int, int> passos[] = {{1, 1}, {0, 2}, {1, 2}};
        for (const auto& [coluna, linha] : passos) {
            di.Key("Enter");
            ASSERT_EQ(di.FocusedName(), "DBGrid1");
            EXPECT_EQ(item.DBGrid1->SelectedIndex(), coluna);
            EXPECT_EQ(item.Q_CriterioExpedicao->RecNo(), linha);
        }
        di.Key("Enter");
        // After the last column of the last row, Enter moves focus to another control.
        EXPECT_NE(di.FocusedName(), "DBGrid1");
        EXPECT_NE(di.FocusedName(), "");
        Sai(di);
    });
}

TEST_F(CriteriosExpedicaoTest, FifoAndAutomaticCriteriaAreRefusedAndARefusedItemOpensNoDialog)
{
    Pedido(50);
    // FIFO campaign 3 of the item's product for the order's agent and table, valid today: leaving
    // the product box keeps it on the item.
    Executa(
        "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO (ID_CAMPANHA_FIFO, DESCRICAO, CODIGO_EMPRESA, DATA_VIGENCIA_INICIAL, "
        "DATA_VIGENCIA_FINAL) VALUES (3, 'Campanha Três', 1, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 1);\n"
        "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_ITEM (ID_CAMPANHA_FIFO, SEQUENCIAL_PRODUTO) VALUES (3, 1);\n"
        "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE (ID_CAMPANHA_FIFO, CODIGO_REPRESENTANTE) VALUES (3, 20);\n"
        "INSERT INTO KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO (ID_CAMPANHA_FIFO, SEQUENCIAL_TABELA_PRECO) VALUES (3, 1);");
    // The item carries campaign 3.
    Item(50, 10, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}, {"ID_CAMPANHA_FIFO", "3"}});
    // An automatic criterion of NULL kind.
    Criterio(70, 4, "NULL", 1);
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        EXPECT_FALSE(item.RBDataProducao->Checked()) << "a kindless automatic criterion checks neither";
        // Add, change and delete are each refused with a warning answered Yes, and none opens the
        // dialog.
        Espera("Para a campanha FIFO o critério de Expedição será incluido automaticamente!", mtWarning, mrYes);
        di.Click("B_Adiciona");
        Espera("Critério de Expedição incluido automaticamente, não será possível Alterar !", mtWarning, mrYes);
        di.Click("B_Altera");
        Espera("Critério de Expedição incluido automaticamente, não será possível Excluir !", mtWarning, mrYes);
        di.Click("B_Exclui");
        Sai(di);
    });
    // The criterion dialog never opened.
    EXPECT_EQ(
        std::count(modals.Opened().begin(), modals.Opened().end(), "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao"),
        0);
    ExpectRows("SELECT COUNT(*) FROM KAVRO_VEN.CRITERIO_EXPEDICAO", {{"1"}});

    // The item is stored before a criterion: a refusal there ends the action with its own message.
    Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET ID_CAMPANHA_FIFO = NULL;");
    Altera([&](TF_DigitacaoPedidoDetalheProduto&, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        // Quantity 0 makes storing the item fail, so the add ends with that message and no dialog.
        Itens().FieldByName("QUANTIDADE")->SetAsFloat(0);
        Espera("Valor inválido para o campo quantidade.\rValor informado: 0", mtWarning);
        di.Click("B_Adiciona");
        EXPECT_EQ(Itens().State(), dsEdit) << "the item stays in edit";
        Sai(di);
    });
    EXPECT_EQ(
        std::count(modals.Opened().begin(), modals.Opened().end(), "TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao"),
        0);
    // The global dialog pointer is null after the action.
    EXPECT_EQ(F_DigitacaoPedidoDetalheProdutoCriterioExpedicao, nullptr) << "the dialog is released";
}

TEST_F(CriteriosExpedicaoTest, TheDestinationMustBeActiveAndAnItemInExpeditionKeepsItsTabLocked)
{
    // Destination 1 has ATIVO 0, destination 2 has ATIVO NULL; sales order 5 exists and VEND1 may
    // disable the validation.
    Executa(
        "UPDATE KAVRO_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO';\n"
        "INSERT INTO KAVRO_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (1, 'China', 0);\n"
        "INSERT INTO KAVRO_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, ATIVO) VALUES (2, 'Europa', NULL);\n"
        "INSERT INTO KAVRO_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, DESCRICAO) VALUES (5, 'Contrato 5');\n"
        "UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_DESATIVAR_VALIDACAO = 1 WHERE USERNAME = 'VEND1';");
    Pedido(50);
    Item(50, 10, 10, {{"SEQUENCIAL_ITEM_PEDIDO", "70"}});
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        di.Page("PageControl1", "TabSheet2");
        EXPECT_TRUE(item.pnlDestinoAbate->Visible());
        EXPECT_TRUE(item.pnlDesativarValidacao->Visible());
        Espera("Destino Abate não cadastrado ou inativo!", mtWarning);
        // Destination 1 is refused and the field left empty.
        di.Type("dbedtDestinoAbate", "1").Key("Tab");
        EXPECT_TRUE(Itens().FieldByName("ID_DESTINO_ABATE")->IsNull());
        // Destination 2, with ATIVO NULL, is accepted and its description filled in.
        di.Type("dbedtDestinoAbate", "2").Key("Tab");
        EXPECT_EQ(Itens().FieldByName("DESCRICAO_DESTINO_ABATE")->AsString(), "Europa");
        di.Type("DBEdit9", "5").Key("Tab");
        EXPECT_EQ(Itens().FieldByName("DESC_ORDEM_VENDA")->AsString(), "Contrato 5");
        // Exempt from the sales order: the order and its description go, the edit is off.
        di.Click("DBCheckBox2");
        EXPECT_TRUE(Itens().FieldByName("ID_ORDEM_VENDA")->IsNull());
        EXPECT_TRUE(Itens().FieldByName("DESC_ORDEM_VENDA")->IsNull());
        EXPECT_FALSE(item.DBEdit9->Enabled());
        // The stored item keeps destination 2, no sales order and DESATIVAR_CONTRATO 1.
        di.Click("B_Grava");
    });
    ExpectRows("SELECT ID_DESTINO_ABATE, ID_ORDEM_VENDA, DESATIVAR_CONTRATO FROM KAVRO_VEN.ITEM_PEDIDO",
               {{"2", "NULL", "1"}});

    // With a batch in expedition the criteria, the production day and the lookups stay off.
    Executa("INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 70);");
    Altera([&](TF_DigitacaoPedidoDetalheProduto& item, FormDriver& di) {
        for (TControl* c :
             std::initializer_list<TControl*>{item.B_Adiciona, item.B_Altera, item.B_Exclui, item.DBCheckBox1,
                                              item.b_OrdemVenda, item.btnDestinoAbate, item.DBEdit9}) {
            // The control's name marks which one stayed enabled.
            EXPECT_FALSE(c->Enabled()) << c->Name();
        }
        Sai(di);
    });
}

}  // namespace
