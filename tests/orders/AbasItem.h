// The item form's side tabs in the order world: order 50 on the order form with the item form of
// an add or change opened on it, the user VEND1 seeing the criteria tab, and the dialogs of the tabs
// run through modal scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

namespace abasitem {

using ItemScript = std::function<void(TF_DigitacaoPedidoDetalheProduto&, FormDriver&)>;

class AbasItemTest : public pedidostest::PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa("UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1 WHERE USERNAME = 'VEND1';");
        // No error reaches the error form in these tests: one that does fails with its text.
        modals.Always("TF_Erro", [](FormDriver& e) {
            ADD_FAILURE() << e.Text("Memo1");
            e.Click("SpeedButton1");
        });
    }
    // Order 50's first item (change) or a new item (add) on the item form, `script` acting on it;
    // the order form is left without storing the header.
    void Altera(const ItemScript& script) { opera("B_Altera", script); }
    void Adiciona(const ItemScript& script) { opera("B_Adiciona", script); }
    // "Sair" of the item form, answering No when the closing question comes.
    void Sai(FormDriver& di)
    {
        TDataSet& itens = Itens();
        if (RegistroAlterado(&itens) || itens.UpdatesPending()) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
        }
        di.Click("B_Sair");
    }
    // The next dialog shows this text with this icon and is answered so.
    void Espera(const std::string& texto, TMsgDlgType tipo, TModalResult resposta = mrOk)
    {
        dialogs.AnswerWith(texto, [texto, tipo, resposta](TDialogRequest& r) {
            EXPECT_EQ(r.Type, tipo) << texto;
            return resposta;
        });
    }
    void ExpectRows(const std::string& sql, const pedidostest::Linhas& linhas)
    {
        EXPECT_EQ(Consulta(sql), linhas) << sql;
    }
    [[nodiscard]] TDataSet& Itens() { return *F_DigitacaoPedidoDetalhe->Q_Item_Pedido; }

private:
    void opera(const char* botao, const ItemScript& script)
    {
        AlteraPedido(50, [&](FormDriver& d) {
            modals.On("F_DigitacaoPedidoDetalheProduto",
                      [&](FormDriver& di) { script(*F_DigitacaoPedidoDetalheProduto, di); });
            d.Click(botao);
            if (RegistroAlterado(Lista().MainTable) || Lista().MainTable->UpdatesPending()) {
                dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
            }
            d.Click("B_Sair");
        });
    }
};

}  // namespace abasitem
