// Translation as the framework forms use it: a dispatcher on the library's data module, a base
// form's translator followed by name and extended by a descendant form, and a language switch
// retranslating the open form, its messages and the standard dialogs' buttons and titles.
#include <gtest/gtest.h>

#include "lang/siComp.h"
#include "support/VclFixture.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

class TDataModule_Library : public TDataModule {
public:
    // The module and its dispatcher get fixed names because the form's translator finds the
    // dispatcher only through the dotted string "DataModule_Library.siLangDispatcher_Main".
    // Renaming either one breaks the lookup that the first test asserts.
    explicit TDataModule_Library(TComponent* owner) : TDataModule(owner)
    {
        SetName("DataModule_Library");
        siLangDispatcher_Main = new TsiLangDispatcher(this);
        siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    }
    TsiLangDispatcher* siLangDispatcher_Main;
};

class TBaseForm : public TForm {
public:
    explicit TBaseForm(TComponent* owner) : TForm(owner)
    {
        SetCaption("Relatorio");
        B_Sair = new TButton(this);
        B_Sair->SetParent(this);
        B_Sair->SetName("B_Sair");
        B_Sair->SetCaption("&Sair");
        PopupMenu1 = new TPopupMenu(this);
        Sair1 = new TMenuItem(this);
        Sair1->SetName("Sair1");
        Sair1->SetCaption("&Sair");
        PopupMenu1->Items()->Add(Sair1);
        siLang_Base = new TsiLang(this);
        siLang_Base->SetName("siLang_Base");
        siLang_Base->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
        // Each list holds one text per language, in dispatcher order: index 0 is language 1
        // (Portuguese) and index 2 is language 3 (English). So after SetActiveLanguage(3) the form
        // caption becomes "Report".
        siLang_Base->AddFormCaption({"Relatorio", "Reporte", "Report"});
        siLang_Base->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
        siLang_Base->AddCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
        siLang_Base->AddHint("B_Sair", {"Fechar a janela", "Cierre la ventana", "Close the window"});
        // IDS_0 is bound to no control. It is read through GetTextOrDefault and passed to
        // MessageDlg, so the dialog text follows the active language.
        siLang_Base->AddString("IDS_0",
                               {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    }
    TButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Sair1;
    TsiLang* siLang_Base;
};

// A descendant adds its own entries to the translator it inherits.
class TListForm : public TBaseForm {
public:
    explicit TListForm(TComponent* owner) : TBaseForm(owner)
    {
        B_Novo = new TButton(this);
        B_Novo->SetParent(this);
        B_Novo->SetName("B_Novo");
        B_Novo->SetCaption("&Novo");
        // The descendant adds its entries to the inherited siLang_Base instead of making its own
        // translator, so one dispatcher switch also covers B_Novo. The Portuguese IDS_1 keeps its
        // trailing space, and the language-1 row expects exactly that.
        siLang_Base->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        siLang_Base->AddString("IDS_1", {"Listagem ", "Listado", "Report"});
    }
    TButton* B_Novo;
};

class TranslationTest : public VclFixture {
protected:
    // The data module is created before any form, so the dispatcher already exists when a
    // translator looks it up by name. The tests then read it through module.
    void SetUp() override { Application->CreateForm(module); }
    TDataModule_Library* module = nullptr;
};

TEST_F(TranslationTest, SwitchingTheLanguageRetranslatesTheOpenFormItsMessagesAndTheDialogs)
{
    TListForm* form = NewForm<TListForm>(Application);
    form->Show();
    ASSERT_EQ(form->siLang_Base->LangDispatcher(), module->siLangDispatcher_Main) << "found by name";
    EXPECT_EQ(module->siLangDispatcher_Main->LangNames(),
              (std::vector<std::string>{"Portuguese", "Spanish", "English"}));

    // Each row gives the texts expected under one language; buttons and title are the captions of
    // the standard confirmation dialog.
    struct Row {
        int language;
        const char* caption;
        const char* sair;
        const char* hint;
        const char* novo;
        const char* ids0;
        const char* ids1;
        std::vector<std::string> buttons;
        const char* title;
    };
    // The rows run 3, 2, 1, so every switch lands on a language different from the one before and
    // each check sees a real retranslation.
    const std::vector<Row> rows = {
        {3,
         "Report",
         "E&xit",
         "Close the window",
         "&New",
         "Do you delete record?",
         "Report",
         {"&Yes", "&No"},
         "Confirm"},
        {2,
         "Reporte",
         "&Salir",
         "Cierre la ventana",
         "&Nuevo",
         "Desea borrar el registro?",
         "Listado",
         {"&Sí", "&No"},
         "Confirmar"},
        {1,
         "Relatorio",
         "&Sair",
         "Fechar a janela",
         "&Novo",
         "Deseja excluir registro?",
         "Listagem ",
         {"&Sim", "&Não"},
         "Confirmação"},
    };
    for (const Row& r : rows) {
        // Language numbers start at 1, so r.language - 1 indexes LangNames: 3 gives "English".
        SCOPED_TRACE(module->siLangDispatcher_Main->LangNames()[static_cast<size_t>(r.language - 1)]);
        module->siLangDispatcher_Main->SetActiveLanguage(r.language);
        EXPECT_EQ(form->Caption(), r.caption);
        EXPECT_EQ(form->B_Sair->Caption(), r.sair);
        EXPECT_EQ(form->Sair1->Caption(), r.sair);
        EXPECT_EQ(form->B_Sair->Hint(), r.hint);
        EXPECT_EQ(form->B_Novo->Caption(), r.novo) << "the descendant's own entry";
        EXPECT_EQ(form->siLang_Base->GetTextOrDefault("IDS_0"), r.ids0);
        EXPECT_EQ(form->siLang_Base->GetTextOrDefault("IDS_1"), r.ids1);

        // The fake dialog is set to answer mrNo only for the IDS_0 text in the active language. A
        // returned mrNo therefore shows that the message reached MessageDlg already translated.
        // Shown().back() is the dialog just raised.
        dialogs.Answer(r.ids0, mrNo);
        EXPECT_EQ(MessageDlg(form->siLang_Base->GetTextOrDefault("IDS_0"), mtConfirmation, {mbYes, mbNo}), mrNo);
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().request.ButtonCaptions, r.buttons);
        EXPECT_EQ(dialogs.Shown().back().request.Caption, r.title);
    }
    // The loop ends on language 1, and an id with no entry still yields an empty string.
    EXPECT_EQ(form->siLang_Base->GetTextOrDefault("IDS_9"), "") << "an unknown message is empty";
}

TEST_F(TranslationTest, AFormOpenedLaterComesUpInTheActiveLanguage)
{
    module->siLangDispatcher_Main->SetActiveLanguage(2);
    // 7 is outside the three listed languages, so the dispatcher stays on 2. A form created
    // afterwards comes up in Spanish, and so do the standard dialog buttons.
    module->siLangDispatcher_Main->SetActiveLanguage(7);
    EXPECT_EQ(module->siLangDispatcher_Main->ActiveLanguage(), 2) << "a language outside the list is ignored";
    TListForm* form = NewForm<TListForm>(Application);
    EXPECT_EQ(form->B_Sair->Caption(), "&Salir");
    EXPECT_EQ(form->B_Novo->Caption(), "&Nuevo");
    EXPECT_EQ(MsgDlgButtonCaption(mbYes), "&Sí");

    // Without its dispatcher the translator keeps the language it had.
    module->Free();
    // module is cleared so that nothing later touches the freed module.
    module = nullptr;
    EXPECT_EQ(form->siLang_Base->LangDispatcher(), nullptr);
    EXPECT_EQ(form->siLang_Base->ActiveLanguage(), 2);
    form->siLang_Base->SetActiveLanguage(3);
    EXPECT_EQ(form->B_Sair->Caption(), "E&xit");
}

}  // namespace
