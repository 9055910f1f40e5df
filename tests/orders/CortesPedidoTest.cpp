// The item cuts of the order form (the cut list and the cut dialog, refused for an item in
// expedition) and the redelivery history of the delivery tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "order_items/U_DigitacaoPedidoCorteProduto.h"
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

// While it lives, a modal form of that class raises `texto` as it is shown, after `antes` ran; the
// other modal forms go to the scripts.
class ModalQueFalha : public TModalDriver {
public:
    // Installs itself as the application's modal driver and keeps the previous one, which the
    // destructor restores. It must therefore live in a scope nested inside the previous driver's
    // lifetime.
    ModalQueFalha(std::string classe, std::string texto, std::function<void()> antes)
        : classe_(std::move(classe)),
          texto_(std::move(texto)),
          antes_(std::move(antes)),
          anterior_(Application->SetModalDriver(this))
    {}
    ~ModalQueFalha() override { Application->SetModalDriver(anterior_); }
    // Forms of other classes go on to the previous driver. A form of the chosen class runs antes_
    // and then throws before it is ever shown.
    void RunModal(TCustomForm& form) override
    {
        if (form.ClassName() != classe_) {
            anterior_->RunModal(form);
            return;
        }
        antes_();
        throw Exception(texto_);
    }

private:
    std::string classe_;
    std::string texto_;
    std::function<void()> antes_;
    TModalDriver* anterior_;
};

class CortesPedidoTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        // Product 2, code 1020, has a gross weight of 1, so the order's weight equals its
        // quantity: 10 gives "10,000".
        Executa(
            "UPDATE KAVRO_VEN.PARAMETROS SET CORTE_AUTOMATICO_PEDIDO = 1 WHERE CODIGO_EMPRESA = 1;\n"
            "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, PESO_BRUTO,"
            " CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_LINHA) VALUES (2, '1020', 'PICANHA', 1, 1, 'KG',"
            " 'KG', 1);");
        // Entry 10 of limiteCredito is what Credito later reads back as 1000, then 2500.
        limiteCredito[10] = 1000;
        Pedido(50);
        // Order 50 gets item 60 of product 2, quantity 10.
        Item(50, 10, 2, {{"SEQUENCIAL_ITEM_PEDIDO", "60"}, {"SEQUENCIAL_PRODUTO", "2"}});
    }
    // What the error form shows of the next error.
    void ErroMostrado(std::string& texto)
    {
        // The reference to texto is captured, so the string must outlive the next error form.
        modals.On("TF_Erro", [&texto](FormDriver& d) {
            texto = d.Text("Memo1");
            d.Close();
        });
    }
    // These helpers read the form's own queries, so they show what the form reloaded, not what the
    // database holds.
    [[nodiscard]] static double Quantidade(TF_DigitacaoPedidoDetalhe& f)
    {
        return f.Q_Item_Pedido->FieldByName("QUANTIDADE")->AsFloat();
    }
    [[nodiscard]] static std::string Peso(TF_DigitacaoPedidoDetalhe& f)
    {
        return f.Q_Peso->FieldByName("peso_bruto")->DisplayText();
    }
    [[nodiscard]] static double Credito(TF_DigitacaoPedidoDetalhe& f)
    {
        return f.Q_Credito_Cliente->FieldByName("VALOR_CREDITO_TOTAL")->AsFloat();
    }
};

// The two cases run in order on the same rows. First a lot row makes the click refuse the cut.
// Then the lots are removed and the item marked expedited, and the cut dialog opens.
TEST_F(CortesPedidoTest, AnItemWithALotRowIsNotCutButAnExpeditedOneWithoutLotsIs)
{
    struct Caso {
        const char* nome;
        const char* lotes;
        bool abre;
    };
    const Caso casos[] = {
        {"one lot row",
         "INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 60);", false},
        {"expedited without lots",
         "DELETE FROM KAVRO_VEN.ITEM_PEDIDO_LOTE;\nUPDATE KAVRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 1;", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Executa(c.lotes);
        NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
            // Which of the cut buttons an expedited item leaves enabled is the item buttons' rule.
            f.btnCortarProdutoPedido->SetEnabled(true);
            if (c.abre) {
                modals.On("F_DigitacaoPedidoCorteProduto", [&f](FormDriver& dialogo) {
                    EXPECT_EQ(dialogo.Form().Caption(), "Cortar Produto do Pedido");
                    EXPECT_EQ(F_DigitacaoPedidoCorteProduto->Owner(), &f);
                    dialogo.Close();
                });
            } else {
                // The refusal is an information dialog answered with OK.
                dialogs.AnswerWith(
                    "ATENÇÃO: O produto 1020 - PICANHA encontra-se em expedição! Não será possível "
                    "realizar o corte de produtos.",
                    [](TDialogRequest& r) {
                        EXPECT_EQ(r.Type, mtInformation);
                        return mrOk;
                    });
            }
            d.Click("btnCortarProdutoPedido");
            EXPECT_EQ(F_DigitacaoPedidoCorteProduto, nullptr) << "released";
        });
        const auto& abertos = modals.Opened();
        // Counts only openings of the cut dialog: one in the second case, none in the first.
        EXPECT_EQ(std::count(abertos.begin(), abertos.end(), "TF_DigitacaoPedidoCorteProduto"), c.abre ? 1 : 0);
    }
}

TEST_F(CortesPedidoTest, TheCutListReopensItemsWeightAndCreditAlsoWhenItRaisesAndTheCutDialogOnlyTheItems)
{
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        ASSERT_TRUE(f.btnListaCortesProdutos->Enabled());
        EXPECT_EQ(Peso(f), "10,000");
        // What the list takes back into the order, then its failure.
        std::string erro;
        {
            // The inner block ends this driver before the next modal handler at 552. Inside it,
            // antes_ raises the quantity to 12 and the limit to 2500 while the list would be
            // showing.
            const ModalQueFalha falha("TF_DigitacaoPedidoListaCortesProdutos", "Corte indisponível", [&] {
                EXPECT_EQ(F_DigitacaoPedidoListaCortesProdutos->Caption(), "Lista de Cortes de Produtos");
                EXPECT_EQ(F_DigitacaoPedidoListaCortesProdutos->Owner(), &f);
                Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 12;");
                limiteCredito[10] = 2500;
            });
            ErroMostrado(erro);
            d.Click("btnListaCortesProdutos");
        }
        // The raised text reaches the error form, perhaps with more text around it.
        EXPECT_NE(erro.find("Corte indisponível"), std::string::npos) << erro;
        EXPECT_EQ(F_DigitacaoPedidoListaCortesProdutos, nullptr) << "released";
        // Even though the list raised, the item, the weight (12 × 1 = "12,000") and the credit
        // were read again.
        EXPECT_EQ(Quantidade(f), 12);
        EXPECT_EQ(Peso(f), "12,000");
        EXPECT_EQ(Credito(f), 2500);

        modals.On("F_DigitacaoPedidoCorteProduto", [&](FormDriver& dialogo) {
            Executa("UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = 7;");
            limiteCredito[10] = 3000;
            dialogo.Close();
        });
        d.Click("btnCortarProdutoPedido");
        EXPECT_EQ(F_DigitacaoPedidoCorteProduto, nullptr) << "released";
        EXPECT_EQ(Quantidade(f), 7);
        // After the cut to 7, the weight would be "7,000" if reread, but it stays "12,000".
        EXPECT_EQ(Peso(f), "12,000") << "the weight is not read again after a cut";
        EXPECT_EQ(Credito(f), 2500) << "nor the credit box";
    });
}

TEST_F(CortesPedidoTest, DisabledCutButtonsOpenNothing)
{
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        f.btnListaCortesProdutos->SetEnabled(false);
        f.btnCortarProdutoPedido->SetEnabled(false);
        // The context-menu entries share the handlers.
        f.btnListaCortesProdutosClick(f.ListadeCortesdeProdutos1);
        f.btnCortarProdutoPedidoClick(f.CortarProduto1);
    });
    // The only form opened is the order form itself.
    EXPECT_TRUE(modals.Opened().size() == 1u) << "only the order form opened";
}

TEST_F(CortesPedidoTest, ARedeliveredOrderShowsItsHistoryNewestFirstAndAnOrderWithoutHistoryKeepsTheTabHidden)
{
    // Order 50 gets two entries of operation 'R' and one of 'D'. The grid shows only the two 'R'
    // entries, romaneios 802 and 801, with the later one first.
    Executa(
        "INSERT INTO KAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA (CODIGO_MOTIVO_DEVOLUCAO_VENDA, DESCRICAO) VALUES (3, 'Cliente "
        "ausente');\n"
        "INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO,"
        " CODIGO_MOTIVO_DEVOLUCAO_VENDA, OBSERVACAO) VALUES (71, 50, 'R', 3, 'Portão fechado');\n"
        "INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO,"
        " CODIGO_MOTIVO_DEVOLUCAO_VENDA, OBSERVACAO) VALUES (72, 50, 'R', 3, 'Sem recebedor');\n"
        "INSERT INTO KAVRO_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PEDIDO, OPERACAO,"
        " CODIGO_MOTIVO_DEVOLUCAO_VENDA, OBSERVACAO) VALUES (73, 50, 'D', 3, 'Devolução');\n"
        "INSERT INTO KAVRO_VEN.CONTROLE_PEDIDO_ENTREGAS VALUES (50, 71, 801, 'EXPEDICAO', TO_DATE('10/06/2024 "
        "08:00:00', 'DD/MM/YYYY HH24:MI:SS'));\n"
        "INSERT INTO KAVRO_VEN.CONTROLE_PEDIDO_ENTREGAS VALUES (50, 72, 802, 'GERENTE', TO_DATE('11/06/2024 "
        "09:30:00', 'DD/MM/YYYY HH24:MI:SS'));\n"
        "INSERT INTO KAVRO_VEN.CONTROLE_PEDIDO_ENTREGAS VALUES (50, 73, 803, 'GERENTE', TO_DATE('12/06/2024 "
        "09:30:00', 'DD/MM/YYYY HH24:MI:SS'));");
    // Order 51 is marked for redelivery but has no history, and order 52 has neither. The tab
    // stays hidden on both.
    Pedido(51, {{"REENTREGA", "1"}});
    Pedido(52);
    Executa("UPDATE KAVRO_VEN.PEDIDO SET REENTREGA = 1 WHERE SEQUENCIAL_PEDIDO = 50;");
    NaTela(50, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_TRUE(f.TbS_HistoricoReentrega->TabVisible());
        EXPECT_TRUE(GridShows(
            *f.View_HistoricoReentrega, {"Romaneio", "Boletim Ocorrência", "Motivo", "Observação", "Usuário", "Data"},
            {{"802", "72", "3 - Cliente ausente", "Sem recebedor", "GERENTE", "11/06/2024 09:30:00"},
             {"801", "71", "3 - Cliente ausente", "Portão fechado", "EXPEDICAO", "10/06/2024 08:00:00"}}));
        EXPECT_FALSE(f.View_HistoricoReentrega->OptionsData().Editing());
    });
    for (int pedido : {51, 52}) {
        SCOPED_TRACE(pedido);
        NaTela(pedido, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
            EXPECT_FALSE(f.TbS_HistoricoReentrega->TabVisible());
            // Opened for the order on the form, whatever it was bound to before.
            f.Q_HistoricoReentrega->Close();
            f.Q_HistoricoReentrega->ParamByName("sequencial_pedido")->SetAsFloat(50);
            f.Q_HistoricoReentrega->Open();
            EXPECT_TRUE(f.Q_HistoricoReentrega->IsEmpty());
        });
    }
}

}  // namespace
