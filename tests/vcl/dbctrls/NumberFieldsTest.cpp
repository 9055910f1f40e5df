// Data-aware edits on number and date fields, typed into as a clerk does: the keys a number cannot
// hold are refused with a beep, and a text that still cannot be read (pasted, or a date that is
// none) is refused once, in Portuguese, naming the field as the screen does, with the typing and
// the focus kept and the record unchanged.
#include <gtest/gtest.h>

#include <memory>

#include "db/ClientDataSet.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/VclFixture.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinApi.h"

namespace {

class TEntregaForm : public TForm {
public:
    explicit TEntregaForm(TComponent* owner) : TForm(owner)
    {
        SetName("F_Entrega");
        Entregas = new TClientDataSet(this);
        Entregas->FieldDefs().Add("QUANTIDADE", ftFloat);
        Entregas->FieldDefs().Add("CODIGO", ftInteger);
        Entregas->FieldDefs().Add("ENTREGA", ftDateTime);
        Entregas->FieldDefs().Add("NOME", ftString, 20);
        Entregas->CreateDataSet();
        Entregas->Append();
        Entregas->FieldByName("QUANTIDADE")->SetAsFloat(10);
        Entregas->FieldByName("CODIGO")->SetAsInteger(7);
        Entregas->FieldByName("ENTREGA")->SetAsDateTime(EncodeDate(2026, 2, 20));
        Entregas->FieldByName("NOME")->SetAsString("ANA");
        Entregas->Post();
        DS_Entregas = new TDataSource(this);
        DS_Entregas->SetDataSet(Entregas);

        // The label before its edit names it; the date's label, placed after, names it by its
        // focus control.
        label("lblQuantidade", "&Quantidade");
        DBEdit1 = edit("DBEdit1", "QUANTIDADE");
        label("lblCodigo", "Código");
        DBEdit2 = edit("DBEdit2", "CODIGO");
        DBEdit3 = edit("DBEdit3", "ENTREGA");
        label("lblEntrega", "Data Entrega")->SetFocusControl(DBEdit3);
        DBEdit4 = edit("DBEdit4", "NOME");
        B_Grava = new TSpeedButton(this);
        B_Grava->SetName("B_Grava");
        B_Grava->SetParent(this);
        B_Grava->OnClick = [this](TObject*) { Entregas->Post(); };
    }

    TClientDataSet* Entregas;
    TDataSource* DS_Entregas;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
    TDBEdit* DBEdit4;
    TSpeedButton* B_Grava;

private:
    TLabel* label(const std::string& name, const std::string& caption)
    {
        auto* l = new TLabel(this);
        l->SetParent(this);
        l->SetName(name);
        l->SetCaption(caption);
        return l;
    }
    TDBEdit* edit(const std::string& name, const std::string& field)
    {
        auto* e = new TDBEdit(this);
        e->SetParent(this);
        e->SetName(name);
        e->SetDataSource(DS_Entregas);
        e->SetDataField(field);
        return e;
    }
};

class NumberFieldsTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TEntregaForm>(Application);
        form->Show();
        user = std::make_unique<FormDriver>(*form);
        ResetMessageBeepCount();
    }
    [[nodiscard]] std::string campo(const char* nome) const { return form->Entregas->FieldByName(nome)->AsString(); }

    TEntregaForm* form = nullptr;
    std::unique_ptr<FormDriver> user;
};

TEST_F(NumberFieldsTest, ANumberFieldTakesOnlyTheKeysANumberHolds)
{
    struct Caso {
        const char* edit;
        const char* typed;
        const char* shown;
        int beeps;
    };
    // Each typed over the whole text; a refused key types nothing.
    const Caso casos[] = {
        {"DBEdit1", "12,5", "12,5", 0}, {"DBEdit1", "-1,2,5", "-1,25", 1}, {"DBEdit1", "1-2", "12", 1},
        {"DBEdit1", "1.5", "15", 1},    {"DBEdit1", "2x", "2", 1},         {"DBEdit2", "1a2", "12", 1},
        {"DBEdit2", "-3,5", "35", 2},   {"DBEdit4", "a1,-.", "a1,-.", 0},  {"DBEdit3", "1/2", "1/2", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        ResetMessageBeepCount();
        user->Type(c.edit, c.typed);
        EXPECT_EQ(user->Text(c.edit), c.shown);
        EXPECT_EQ(MessageBeepCount(), c.beeps);
        form->Entregas->Cancel();
    }
    EXPECT_TRUE(dialogs.Shown().empty());

    // Letters alone change nothing: the record is not even put into edit.
    user->Type("DBEdit1", "abc");
    EXPECT_EQ(user->Text("DBEdit1"), "10");
    EXPECT_EQ(form->Entregas->State(), dsBrowse);

    // Nothing goes in front of the sign; after it, the number goes on.
    user->Type("DBEdit1", "-5").Key(VK_HOME).TypeKeys("3").Key(VK_END).TypeKeys("0");
    EXPECT_EQ(user->Text("DBEdit1"), "-50");
}

TEST_F(NumberFieldsTest, AnUnreadableTextIsRefusedOnceNamingTheFieldWithTheTypingAndTheFocusKept)
{
    struct Caso {
        const char* edit;
        const char* text;
        bool pasted;
        const char* message;
        const char* corrected;
        const char* field;
        const char* stored;
    };
    const Caso casos[] = {
        {"DBEdit1", "abc", true, "Valor inválido no campo Quantidade: \"abc\" não é um número.", "12,5", "QUANTIDADE",
         "12,5"},
        {"DBEdit2", "1a", true, "Valor inválido no campo Código: \"1a\" não é um número inteiro.", "8", "CODIGO", "8"},
        {"DBEdit3", "31/02/2026", false, "Valor inválido no campo Data Entrega: \"31/02/2026\" não é uma data.",
         "28/02/2026", "ENTREGA", "28/02/2026"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.text);
        const std::string before = campo(c.field);
        if (c.pasted) {
            user->Paste(c.edit, c.text);
        } else {
            user->Type(c.edit, c.text);
        }
        dialogs.ClearShown();
        dialogs.Answer(c.message, mrOk);
        user->Key(VK_TAB);
        EXPECT_TRUE(MessagesAre(dialogs, {{mtError, c.message}}));
        EXPECT_EQ(user->FocusedName(), c.edit);
        EXPECT_EQ(user->Text(c.edit), c.text);
        EXPECT_EQ(campo(c.field), before);

        // Storing the record refuses the same text, once, and leaves the record in edit.
        dialogs.ClearShown();
        dialogs.Answer(c.message, mrOk);
        user->Click("B_Grava");
        EXPECT_TRUE(MessagesAre(dialogs, {{mtError, c.message}}));
        EXPECT_EQ(form->Entregas->State(), dsEdit);
        EXPECT_EQ(user->Text(c.edit), c.text);

        user->Type(c.edit, c.corrected).Key(VK_TAB);
        EXPECT_EQ(campo(c.field), c.stored);
        user->Click("B_Grava");
        EXPECT_EQ(form->Entregas->State(), dsBrowse);
    }
}

}  // namespace
