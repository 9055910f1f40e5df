// The card-payment link an order gets when it is closed, through the checkout's loopback fake, and
// the history of its card transactions.
#include <gtest/gtest.h>

#include "grid/DataController.h"
#include "grid/TableView.h"
#include "orders/U_HistoricoTransacaoPagamento.h"
#include "support/CheckoutFalso.h"
#include "support/GridExpect.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

using pedidostest::PedidosTest;

namespace {

class CartaoPedidoTest : public PedidosTest {
protected:
    // Order 12345 paid by card (species 2), its one item worth 100.
    void PedidoCartao(const char* integracao)
    {
        Executa(std::string("UPDATE KAVRO_FIN.ESPECIE_COBRANCA SET TIPO_INTEGRACAO_API = ") + integracao +
                " WHERE ID_ESPECIE_COBRANCA = 2;\n"
                "INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 2);");
        Pedido(12345, {{"ID_ESPECIE_COBRANCA", "2"}});
        Item(12345, 1, 100);
    }
    [[nodiscard]] std::string Fechado()
    {
        return Consulta("SELECT FECHADO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 12345").at(0).at(0);
    }
};

TEST_F(CartaoPedidoTest, ClosingACardOrderCreatesItsLinkOnlyForASpeciesOfTheCheckout)
{
    struct Caso {
        const char* integracao;
        std::vector<std::string> chamadas;
    };
    for (const Caso& c : {Caso{"0", {}}, Caso{"1", {"CriarLinkPagamento 12345"}}}) {
        SCOPED_TRACE(c.integracao);
        Executa(
            "DELETE FROM KAVRO_VEN.ITEM_PEDIDO;\nDELETE FROM KAVRO_VEN.PEDIDO;\n"
            "DELETE FROM KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = 2;");
        PedidoCartao(c.integracao);
        CheckoutFalso checkout;
        AlteraPedido(12345, [&](FormDriver& d) {
            d.Click("B_FecharPedido");
            EXPECT_NE(d.Form().ModalResult(), mrNone) << "a closed order closes the form";
        });
        EXPECT_EQ(checkout.chamadas, c.chamadas);
        EXPECT_EQ(checkout.criados, static_cast<int>(c.chamadas.size()));
        EXPECT_EQ(checkout.liberados, checkout.criados);
        EXPECT_EQ(Fechado(), "1");
    }
}

TEST_F(CartaoPedidoTest, ACheckoutRefusalStopsTheCloseWithItsTextAfterTheHeaderWasStored)
{
    PedidoCartao("1");
    CheckoutFalso checkout;
    checkout.respostas["CriarLinkPagamento"] = {"Pedido não foi encontrado, Verifique.", "", ""};
    std::string erro;
    modals.On("TF_Erro", [&](FormDriver& e) {
        erro = e.Text("Memo1");
        e.Click("SpeedButton1");
    });
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver& d) {
        Lista().MainTable->FieldByName("PEDIDO_CLIENTE")->SetAsString("PC-9");
        d.Click("B_FecharPedido");
        EXPECT_EQ(f.B_FecharPedido->Caption(), "&Fechar");
        EXPECT_EQ(Consulta("SELECT PEDIDO_CLIENTE FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 12345"),
                  (pedidostest::Linhas{{"PC-9"}}));
    });
    EXPECT_EQ(erro, "Falha tratada: Erro ao comunicar com a Cielo \rPedido não foi encontrado, Verifique.");
    EXPECT_EQ(checkout.liberados, 1);
    EXPECT_EQ(Fechado(), "0");
    EXPECT_TRUE(Db().Code().Calls("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE").empty());
}

TEST_F(CartaoPedidoTest, RemovingTheLinkIsRefusedOnceAPaymentWentThroughTheLink)
{
    PedidoCartao("1");
    Executa("UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = 'ON-1' WHERE SEQUENCIAL_PEDIDO = 12345;");
    CheckoutFalso checkout;
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe& f, FormDriver&) {
        EXPECT_THROW((void)f.ExcluiSuperLinkCartao(), Exception);
        Executa("UPDATE KAVRO_VEN.PEDIDO SET ORDER_NUMBER_LINK = NULL WHERE SEQUENCIAL_PEDIDO = 12345;");
        EXPECT_FALSE(f.ExcluiSuperLinkCartao());
    });
    EXPECT_EQ(checkout.chamadas, (std::vector<std::string>{"ExcluirLinkPagamento 12345"}));
}

TEST_F(CartaoPedidoTest, TheHistoryShowsTheTransactionsInTimeOrderWithTheirTexts)
{
    PedidoCartao("1");
    Pedido(60, {{"ID_ESPECIE_COBRANCA", "2"}});
    Executa(
        "INSERT INTO KAVRO_VEN.MOTIVO_AUTORIZACAO_PAGAMENTO (CODIGO_RESPOSTA, SIGNIFICADO) VALUES ('57', "
        "'Cartão expirado');\n"
        "INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS, MOTIVO) VALUES (2, 12345, 'C', DATE '2024-06-11', DATE "
        "'2024-06-11', 1500, 5, NULL);\n"
        "INSERT INTO KAVRO_VEN.HISTORICO_TRANSACAO_CARTAO (ID_HISTORICO_TRANSACAO_CARTAO, SEQUENCIAL_PEDIDO, "
        "OPERACAO, DATA, DATA_EVENTO, VALOR, STATUS, MOTIVO) VALUES (1, 12345, 'A', DATE '2024-06-10', DATE "
        "'2024-06-10', 1500, 8, '57');");
    std::vector<std::vector<std::string>> linhas;
    modals.On("F_HistoricoTransacaoPagamento", [&](FormDriver& h) {
        auto& historico = static_cast<TF_HistoricoTransacaoPagamento&>(h.Form());
        EXPECT_EQ(historico.Caption(), "Histórico Transação Pagamento");
        EXPECT_TRUE(GridShows(
            *historico.cxGridTransacaoDBTV,
            {"Operação", "Data", "Data Evento", "Vigência", "Valor", "Status", "Motivo"},
            {{"Pré-Autorização Crédito", "10/06/2024", "10/06/2024", "", "1.500,00", "Chargeback", "Cartão expirado"},
             {"Cancelamento", "11/06/2024", "11/06/2024", "", "1.500,00", "Cancelado", ""}}));
        h.Click("B_Sair");
    });
    modals.On("F_HistoricoTransacaoPagamento", [&](FormDriver& h) {
        auto& historico = static_cast<TF_HistoricoTransacaoPagamento&>(h.Form());
        EXPECT_EQ(historico.cxGridTransacaoDBTV->DataController().RecordCount(), 0);
        h.Click("B_Sair");
    });
    NaTela(12345, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) { d.Click("btnSituacaoPagamento"); });
    EXPECT_EQ(F_HistoricoTransacaoPagamento, nullptr);
    NaTela(60, [&](TF_DigitacaoPedidoDetalhe&, FormDriver& d) { d.Click("btnSituacaoPagamento"); });
}

}  // namespace
