// The item form's side tabs in the order world: order 50 on the order form with the item form of
// an add or change opened on it, the user VEND1 seeing the criteria tab, and the dialogs of the tabs
// run through modal scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/DetalheItens.h"
#include "vcl/Dialogs.h"

namespace abasitem {

using pedidostest::ItemScript;

class AbasItemTest : public pedidostest::DetalheItensTest {
protected:
    void SetUp() override
    {
        DetalheItensTest::SetUp();
        Executa("UPDATE KAVRO_RH.FUNCIONARIO SET VISUALIZA_CRITERIO_EXPEDICAO = 1 WHERE USERNAME = 'VEND1';");
        // No error reaches the error form in these tests: one that does fails with its text.
        modals.Always("TF_Erro", [](FormDriver& e) {
            ADD_FAILURE() << e.Text("Memo1");
            e.Click("SpeedButton1");
        });
    }
    // The next dialog shows this text with this icon and is answered so.
    void Espera(const std::string& texto, TMsgDlgType tipo, TModalResult resposta = mrOk)
    {
        dialogs.AnswerWith(texto, [texto, tipo, resposta](TDialogRequest& r) {
            EXPECT_EQ(r.Type, tipo) << texto;
            return resposta;
        });
    }
};

}  // namespace abasitem
