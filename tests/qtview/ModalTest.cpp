// Modal forms and dialogs in real windows: a modal form runs its own event loop until what the user
// does in it sets its result, the close box goes through the form's close events, message dialogs
// are real message boxes with their caption, icon and buttons, and the tests' own drivers come back
// when the real ones go.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "db/ClientDataSet.h"
#include "reports/QuickRpt.h"
#include "reports/ppPrinter.h"
#include "support/QtViewWorld.h"
#include "support/VclFixture.h"
#include "vcl/Dialogs.h"
#include "vcl/StdCtrls.h"

namespace {

// Fixture that builds a dialog-style form with two buttons. B_OK carries a modal result;
// B_Pergunta asks a confirmation question through MessageDlg and appends each answer to answers,
// so tests can check what the message box returned.
class ModalTest : public VclFixture {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(Application);
        form->SetName("F_Dialogo");
        form->SetCaption("Confirmação");
        form->SetBorderStyle(bsDialog);
        ok = new TButton(form);
        ok->SetName("B_OK");
        ok->SetCaption("&OK");
        // Because of this modal result, a click on B_OK ends the form's ShowModal with mrOk.
        // B_Pergunta has none, so clicking it leaves the form up.
        ok->SetModalResult(mrOk);
        ok->SetParent(form);
        ask = new TButton(form);
        ask->SetName("B_Pergunta");
        ask->SetCaption("&Pergunta");
        ask->SetParent(form);
        // Runs inside the form's modal loop, so the answers vector fills while ShowModal is still
        // running.
        ask->OnClick = [this](TObject*) {
            answers.push_back(MessageDlg("Deseja gravar?", mtConfirmation, {mbYes, mbNo}));
        };
    }

    // The message box on screen now; fails the test when there is none.
    static QMessageBox& messageBox()
    {
        // Returns null when no modal widget is active, or when the top one is not a QMessageBox;
        // both cases throw below.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            throw std::logic_error("no message box is up");
        }
        return *box;
    }

    QtViewWorld qt;
    TForm* form = nullptr;
    TButton* ok = nullptr;
    TButton* ask = nullptr;
    std::vector<TModalResult> answers;
};

TEST_F(ModalTest, AModalFormStaysUpUntilTheUserSetsItsResult)
{
    TQtSession session(qt.View());
    std::vector<std::string> seen;
    // Runs once the modal form is on screen, from inside its event loop. Every check in here
    // therefore happens while ShowModal has not yet returned.
    QtViewWorld::WhenShown([&] {
        QWidget* window = qt.View().Window(*form);
        seen.push_back(window->isVisible() ? "shown" : "hidden");
        seen.push_back(window->windowModality() == Qt::ApplicationModal ? "modal" : "modeless");
        // A dialog from inside the modal form, answered in its message box.
        QtViewWorld::WhenShown([&] {
            QMessageBox& box = messageBox();
            seen.push_back(box.windowTitle().toStdString() + ": " + box.text().toStdString());
            std::string buttons;
            for (QAbstractButton* b : box.buttons()) {
                // A trailing "*" marks the default button; the expected "&Sim* &Não " shows Yes is
                // the default.
                buttons += b->text().toStdString() +
                           (b == static_cast<QAbstractButton*>(box.defaultButton()) ? "*" : "") + " ";
            }
            seen.push_back(buttons);
            seen.push_back(box.icon() == QMessageBox::Question ? "question" : "other icon");
            for (QAbstractButton* b : box.buttons()) {
                // Choosing No makes MessageDlg return mrNo, which the ask handler records in
                // answers.
                if (b->text() == "&Não") {
                    b->click();
                }
            }
        });
        qt.Click(qt.WidgetOf(*ask));
        // Read after the message box has closed; the form stays up because B_Pergunta sets no
        // modal result.
        seen.push_back(form->Visible() ? "still up" : "gone");
        qt.Click(qt.WidgetOf(*ok));
    });
    // Set before ShowModal; the box expected later shows these captions and this title instead of
    // the defaults.
    SetMsgDlgButtonCaption(mbYes, "&Sim");
    SetMsgDlgButtonCaption(mbNo, "&Não");
    SetMsgDlgTitle(mtConfirmation, "Confirmação");
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(seen, (std::vector<std::string>{"shown", "modal", "Confirmação: Deseja gravar?", "&Sim* &Não ",
                                              "question", "still up"}));
    EXPECT_EQ(answers, std::vector<TModalResult>{mrNo});
    EXPECT_FALSE(qt.View().Window(*form)->isVisible());
}

TEST_F(ModalTest, TheCloseBoxOfAModalFormGoesThroughItsCloseEvents)
{
    TQtSession session(qt.View());
    int queries = 0;
    // The first query gives 1 > 1, which is false, so closing is refused. The second gives 2 > 1,
    // which is true, so the form closes.
    form->OnCloseQuery = [&queries](TObject*, bool& CanClose) { CanClose = ++queries > 1; };
    QtViewWorld::WhenShown([&] {
        QWidget* window = qt.View().Window(*form);
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the first close was refused";
        window->close();
    });
    // A close box accepted by OnCloseQuery ends ShowModal with mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(queries, 2);
}

TEST_F(ModalTest, TheTestsOwnDriversComeBackWhenTheRealOnesGo)
{
    {
        // The session only swaps in the window-based drivers while it lives; the inner scope ends
        // it before the checks below.
        TQtSession session(qt.View());
        EXPECT_NE(Application->DialogDriver(), &dialogs);
        EXPECT_NE(Application->ModalDriver(), &modals);
    }
    EXPECT_EQ(Application->DialogDriver(), &dialogs);
    EXPECT_EQ(Application->ModalDriver(), &modals);
    // Works only because the fixture's scripted dialog driver is back in place after the session
    // ended.
    dialogs.Answer("Deseja gravar?", mrYes);
    form->Show();
    EXPECT_EQ(UserClick(*ask), "");
    EXPECT_EQ(answers, std::vector<TModalResult>{mrYes});
}

TEST_F(ModalTest, AListingsPreviewIsAWindowThatPagesAndReturnsWhenClosed)
{
    // Cleared so the empty-jobs check at the end reflects only this preview.
    ReportPrinter().Clear();
    TComponent owner(nullptr);
    auto* rows = new TClientDataSet(&owner);
    rows->FieldDefs().Add("N", ftInteger);
    rows->CreateDataSet();
    // Eighty rows of height-20 detail bands are expected to fill two preview pages.
    for (int i = 1; i <= 80; ++i) {
        rows->Append();
        rows->FieldByName("N")->SetAsInteger(i);
        rows->Post();
    }
    auto* report = new TQuickRep(&owner);
    report->SetReportTitle("Listagem de Clientes");
    report->SetDataSet(rows);
    auto* detail = new TQRBand(report, rbDetail);
    detail->SetHeight(20);
    auto* text = new TQRLabel(detail);
    text->SetCaption("linha");
    std::vector<std::string> seen;
    // Returns the first label starting with "Página", or an empty string when none is found.
    auto pageText = [] {
        for (QLabel* l : QApplication::activeModalWidget()->findChildren<QLabel*>()) {
            if (l->text().startsWith("Página")) {
                return l->text().toStdString();
            }
        }
        return std::string();
    };
    auto press = [](const char* caption) {
        // Clicks every button whose text matches, not just the first one.
        for (QAbstractButton* b : QApplication::activeModalWidget()->findChildren<QAbstractButton*>()) {
            if (b->text() == caption) {
                b->click();
            }
        }
    };
    {
        TQtSession session(qt.View());
        QtViewWorld::WhenShown([&] {
            seen.push_back(QApplication::activeModalWidget()->windowTitle().toStdString());
            seen.push_back(pageText());
            press("Próxima");
            seen.push_back(pageText());
            press("Fechar");
        });
        // Blocks in the preview window until "Fechar" closes it.
        report->Preview();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Listagem de Clientes", "Página 1 de 2", "Página 2 de 2"}));
    EXPECT_TRUE(ReportPrinter().Jobs().empty()) << "the pages went to the window, not to the printer";
}

}  // namespace
