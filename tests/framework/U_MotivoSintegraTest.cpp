// The reason dialog: "&Ok" (and Esc) confirm only with a reason, "&Cancelar" always closes
// unconfirmed.
#include <gtest/gtest.h>

#include "framework/U_MotivoSintegra.h"
#include "support/DataControls.h"
#include "support/VclFixture.h"

namespace {

// The modal and dialog scripting come from VclFixture.
class MotivoSintegraTest : public VclFixture {};

TEST_F(MotivoSintegraTest, ConfirmingAsksForAReasonFirst)
{
    struct Case {
        const char* name;
        const char* motivo;
        const char* fecha;
        bool ok;
    };
    // Three blanks are accepted, so only an empty reason is refused. Cancelar leaves ok false even
    // with a reason, and the memo keeps what was typed.
    const Case cases[] = {
        {"Ok with a reason", "cliente regularizado", "B_Sair", true},
        {"Esc with a reason", "liberado pela gerência", "Esc", true},
        {"a reason of blanks counts", "   ", "B_Sair", true},
        {"Cancelar with a reason", "qualquer", "SpeedButton1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* f = NewForm<TF_MotivoSintegra>(Application);
        modals.On("Motivo para Liberação do Pedido", [&](FormDriver& d) {
            d.Type("Memo1", c.motivo);
            if (std::string(c.fecha) == "Esc") {
                d.Key("Esc");
            } else {
                d.Click(c.fecha);
            }
        });
        f->ShowModal();
        EXPECT_EQ(f->ok, c.ok);
        EXPECT_EQ(f->Memo1->Text(), c.motivo);
        EXPECT_TRUE(dialogs.Shown().empty());
        f->Free();
    }
}

TEST_F(MotivoSintegraTest, AnEmptyReasonIsRefusedAndTheDialogStays)
{
    auto* f = NewForm<TF_MotivoSintegra>(Application);
    // Two answers are queued, one for B_Sair and one for Esc, since both are refused while Memo1
    // is empty.
    dialogs.Answer("Informe um Motivo!", mrOk);
    dialogs.Answer("Informe um Motivo!", mrOk);
    modals.On("Motivo para Liberação do Pedido", [&](FormDriver& d) {
        d.Click("B_Sair");
        EXPECT_TRUE(d.Form().Visible());
        EXPECT_FALSE(f->ok);
        d.Key("Esc");
        EXPECT_TRUE(d.Form().Visible());
        // SpeedButton1 closes the dialog without any message.
        d.Click("SpeedButton1");
    });
    f->ShowModal();
    EXPECT_FALSE(f->ok);
    // The refusal is a warning.
    EXPECT_EQ(dialogs.Shown().at(0).request.Type, mtWarning);
    f->Free();
}

}  // namespace
