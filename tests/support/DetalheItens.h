// The order item form "Detalhe Itens" in the order world: an order (50 unless told) on the order
// form, whose next item operation's form runs a script; the order form is then left without
// storing its header.
#pragma once

#include <functional>
#include <string>

#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "rtl/SysUtils.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"

namespace pedidostest {

using ItemScript = std::function<void(TF_DigitacaoPedidoDetalheProduto&, FormDriver&)>;

class DetalheItensTest : public PedidosTest {
protected:
    void Altera(const ItemScript& script, int pedido = 50) { opera("B_Altera", script, pedido); }
    void Adiciona(const ItemScript& script, int pedido = 50) { opera("B_Adiciona", script, pedido); }
    // "Sair", answering the closing question (when it comes: not for a new item whose product was
    // never typed) with `resposta`.
    void Sai(FormDriver& di, TModalResult resposta = mrNo)
    {
        const auto* item = dynamic_cast<const TF_DigitacaoPedidoDetalheProduto*>(&di.Form());
        const bool emBranco = item != nullptr && !item->produtoInformado && Itens().State() == dsInsert &&
                              Trim(Itens().FieldByName("CODIGO_PRODUTO")->AsString()).empty();
        if (!emBranco && (RegistroAlterado(&Itens()) || Itens().UpdatesPending())) {
            dialogs.Answer("Dados alterados. Deseja gravar o registro?", resposta);
        }
        di.Click("B_Sair");
    }
    void ExpectRows(const std::string& sql, const Linhas& linhas) { EXPECT_EQ(Consulta(sql), linhas) << sql; }
    [[nodiscard]] TDataSet& Itens() { return *F_DigitacaoPedidoDetalhe->Q_Item_Pedido; }
    [[nodiscard]] std::string Campo(const char* nome) { return Itens().FieldByName(nome)->AsString(); }

private:
    void opera(const char* botao, const ItemScript& script, int pedido)
    {
        AlteraPedido(pedido, [&](FormDriver& d) {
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

}  // namespace pedidostest
