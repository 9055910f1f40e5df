// The view of the form layer in real (offscreen) windows: each kind of control shows its state and
// follows it, what the user does in a widget reaches the control's handler once through the form
// layer, the window's close box asks the form, a handler's failure goes to the application's
// handler, and freed controls leave the view without a trace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>
#include <string>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "support/LayoutCheck.h"
#include "support/QtViewWorld.h"
#include "support/VclFixture.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Spin.h"
#include "vcl/StdCtrls.h"

namespace {

// Creates a T with the form as its owner and parents it to `parent`, or to the form when none is
// given. It sets no bounds, so the control keeps its own default size and position, which the
// layout tests rely on for loose controls.
template <class T>
T* Make(TForm& form, const std::string& name, TWinControl* parent = nullptr)
{
    auto* c = new T(&form);
    c->SetName(name);
    c->SetParent(parent != nullptr ? parent : &form);
    return c;
}

class MirrorTest : public VclFixture {
protected:
    // Each test gets F_Teste at 480x320, already shown, so controls made afterwards must join a
    // window that exists.
    void SetUp() override
    {
        form = NewForm<TForm>(Application);
        form->SetName("F_Teste");
        form->SetCaption("Teste");
        form->SetClientWidth(480);
        form->SetClientHeight(320);
        form->Show();
    }

    QtViewWorld qt;
    TForm* form = nullptr;
};

// One row of the state table. `make` builds the control, and `before` is its Shown text. `change`
// alters the control through the form layer, and `after` is the Shown text that must follow.
struct StateCase {
    const char* name;
    std::function<TControl*(TForm&)> make;
    std::string before;
    std::function<void(TControl&)> change;
    std::string after;
};

// Shown's text follows a fixed form, as the rows show. Accelerator marks are dropped. "
// (disabled)" or " (hidden)" is added. Check and radio boxes get "[ ]"/"[x]" and "( )"/"(o)", a
// down speed button gets "[down]", and a progress bar gets "pos of min..max".
TEST_F(MirrorTest, EachKindOfControlShowsItsStateAndFollowsIt)
{
    const std::vector<StateCase> cases = {
        {"label: caption without its accelerator mark",
         [](TForm& f) {
             auto* l = Make<TLabel>(f, "Label1");
             l->SetCaption("Emp&resa");
             return l;
         },
         "Empresa", [](TControl& c) { c.SetCaption("Perío&do"); }, "Período"},
        {"edit: its text, and disabled",
         [](TForm& f) {
             auto* e = Make<TEdit>(f, "Edit1");
             e->SetText("abc");
             return e;
         },
         "abc",
         [](TControl& c) {
             c.SetText("xyz");
             c.SetEnabled(false);
         },
         "xyz (disabled)"},
        {"memo: its lines",
         [](TForm& f) {
             auto* m = Make<TMemo>(f, "Memo1");
             m->Lines().Add("um");
             return m;
         },
         "um\n", [](TControl& c) { static_cast<TMemo&>(c).Lines().Add("dois"); }, "um\ndois\n"},
        {"button: caption, then disabled",
         [](TForm& f) {
             auto* b = Make<TButton>(f, "B_OK");
             b->SetCaption("&OK");
             return b;
         },
         "OK", [](TControl& c) { c.SetEnabled(false); }, "OK (disabled)"},
        {"label: hidden",
         [](TForm& f) {
             auto* l = Make<TLabel>(f, "Label2");
             l->SetCaption("a");
             return l;
         },
         "a", [](TControl& c) { c.Hide(); }, "a (hidden)"},
        {"check box: checked by code",
         [](TForm& f) {
             auto* b = Make<TCheckBox>(f, "Check1");
             b->SetCaption("&Ativo");
             return b;
         },
         "[ ] Ativo", [](TControl& c) { static_cast<TCheckBox&>(c).SetChecked(true); }, "[x] Ativo"},
        {"radio button",
         [](TForm& f) {
             auto* r = Make<TRadioButton>(f, "Radio1");
             r->SetCaption("Um");
             return r;
         },
         "( ) Um", [](TControl& c) { static_cast<TRadioButton&>(c).SetChecked(true); }, "(o) Um"},
        {"combo box: the item chosen by code",
         [](TForm& f) {
             auto* c = Make<TComboBox>(f, "Combo1");
             c->SetStyle(csDropDownList);
             c->Items().Add("Hoje");
             c->Items().Add("Ontem");
             c->SetItemIndex(0);
             return c;
         },
         "Hoje", [](TControl& c) { static_cast<TComboBox&>(c).SetItemIndex(1); }, "Ontem"},
        {"speed button: down",
         [](TForm& f) {
             auto* b = Make<TSpeedButton>(f, "Speed1");
             b->SetCaption("&Filtro");
             // A group index is given because a speed button outside a group does not stay down.
             b->SetGroupIndex(1);
             return b;
         },
         "Filtro", [](TControl& c) { static_cast<TSpeedButton&>(c).SetDown(true); }, "[down] Filtro"},
        {"group box: caption",
         [](TForm& f) {
             auto* g = Make<TGroupBox>(f, "Group1");
             g->SetCaption("Situações");
             return g;
         },
         "Situações", [](TControl& c) { c.SetCaption("Todas"); }, "Todas"},
        {"date picker: the date under the library's format",
         [](TForm& f) {
             auto* d = Make<TDateTimePicker>(f, "Data");
             // The expected "12/06/2024" puts the day first, then the month.
             d->SetDate(EncodeDate(2024, 6, 12));
             return d;
         },
         "12/06/2024", [](TControl& c) { static_cast<TDateTimePicker&>(c).SetDate(EncodeDate(2024, 6, 1)); },
         "01/06/2024"},
        {"spin edit: its number, stepped by code",
         [](TForm& f) {
             auto* e = Make<TSpinEdit>(f, "Spin1");
             e->SetValue(5);
             return e;
         },
         "5", [](TControl& c) { static_cast<TSpinEdit&>(c).SetValue(7); }, "7"},
        {"progress bar: its position within its bounds",
         [](TForm& f) {
             auto* b = Make<TProgressBar>(f, "Barra1");
             // Only the maximum is set; the position and the minimum start at 0, hence "0 of
             // 0..4", and one StepIt makes it "1 of 0..4".
             b->SetMax(4);
             return b;
         },
         "0 of 0..4", [](TControl& c) { static_cast<TProgressBar&>(c).StepIt(); }, "1 of 0..4"},
        {"rich edit: its lines",
         [](TForm& f) {
             auto* r = Make<TRichEdit>(f, "Rich1");
             r->Lines().Add("consultando");
             return r;
         },
         "consultando", [](TControl& c) { static_cast<TRichEdit&>(c).Lines().Add("falhou"); }, "consultando\nfalhou"},
    };
    // Each control is deleted after its row, so the next row starts on a form without it and names
    // such as Label1 are not reused while still present.
    for (const StateCase& row : cases) {
        SCOPED_TRACE(row.name);
        TControl* control = row.make(*form);
        EXPECT_EQ(Shown(qt.WidgetOf(*control)), row.before);
        row.change(*control);
        EXPECT_EQ(Shown(qt.WidgetOf(*control)), row.after);
        delete control;
    }
}

// The lines of a rich edit keep the colour and style they were added with.
TEST_F(MirrorTest, ARichEditsLinesShowTheirColourAndStyle)
{
    auto* rich = Make<TRichEdit>(*form, "redtResultado");
    rich->Lines().Add("Consultando");
    // Puts the caret after all existing text, so the colour and style set next apply to the line
    // added there and not to the first line.
    rich->SetSelStart(static_cast<int>(rich->Text().size()));
    rich->SelAttributes().Color = clRed;
    rich->SelAttributes().Style = TFontStyles{fsBold};
    rich->Lines().Add("Cliente bloqueado");
    auto* text = qobject_cast<QTextEdit*>(&qt.WidgetOf(*rich));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    const QTextBlock first = text->document()->firstBlock();
    const QTextBlock second = first.next();
    ASSERT_EQ(second.text().toStdString(), "Cliente bloqueado");
    // The first line was added before any attribute was set and must keep a weight other than
    // bold.
    EXPECT_NE(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QTextCharFormat red = second.begin().fragment().charFormat();
    EXPECT_EQ(red.foreground().color(), QColor(Qt::red));
    EXPECT_EQ(red.fontWeight(), QFont::Bold);
}

TEST_F(MirrorTest, PageControlShowsTheActiveSheetOnly)
{
    auto* pages = Make<TPageControl>(*form, "Pages");
    pages->SetBounds(8, 8, 300, 200);
    auto* one = new TTabSheet(form);
    one->SetName("Sheet1");
    one->SetCaption("&Geral");
    one->SetPageControl(pages);
    auto* two = new TTabSheet(form);
    two->SetName("Sheet2");
    two->SetCaption("Itens");
    two->SetPageControl(pages);
    auto* edit = Make<TEdit>(*form, "Edit2", two);
    pages->SetActivePage(one);
    // Brings the widgets up to date with the sheets and the active page before the tab bar is
    // inspected.
    qt.View().Refresh();
    auto* tabs = qt.WidgetOf(*pages).findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0).toStdString(), "Geral");
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Either the edit's widget is hidden itself or a hidden ancestor inside the page control hides
    // it; either way it must not show on the inactive sheet.
    EXPECT_TRUE(qt.WidgetOf(*edit).isHidden() || !qt.WidgetOf(*edit).isVisibleTo(&qt.WidgetOf(*pages)));

    int changes = 0;
    pages->OnChange = [&changes](TObject*) { ++changes; };
    // A real click on the second tab, which must change the model's active page and fire OnChange
    // exactly once.
    qt.Click(*tabs, tabs->tabRect(1).center());
    EXPECT_EQ(pages->ActivePage(), two);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(qt.WidgetOf(*edit).isVisibleTo(&qt.WidgetOf(*pages)));
}

TEST_F(MirrorTest, WhatTheUserDoesInAWidgetReachesTheHandlerOnce)
{
    auto* button = Make<TButton>(*form, "B_Grava");
    button->SetCaption("&Grava");
    int clicks = 0;
    button->OnClick = [&clicks](TObject*) { ++clicks; };
    qt.Click(qt.WidgetOf(*button));
    EXPECT_EQ(clicks, 1);

    auto* check = Make<TCheckBox>(*form, "Check1");
    int checkClicks = 0;
    check->OnClick = [&checkClicks](TObject*) { ++checkClicks; };
    qt.Click(qt.WidgetOf(*check));
    EXPECT_TRUE(check->Checked());
    EXPECT_EQ(checkClicks, 1);
    // The check box has no caption, so its Shown text is the mark and a trailing space.
    EXPECT_EQ(Shown(qt.WidgetOf(*check)), "[x] ");

    // Typed keys go through the form's keyboard route: the edit's own character case applies.
    auto* edit = Make<TEdit>(*form, "Edit1");
    // Upper case is applied by the form layer, so typed "ab" must arrive as "AB" in both model and
    // widget. Each key fires OnChange once, giving 2.
    edit->SetCharCase(ecUpperCase);
    int changes = 0;
    edit->OnChange = [&changes](TObject*) { ++changes; };
    qt.Click(qt.WidgetOf(*edit));
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(QApplication::focusWidget(), &qt.WidgetOf(*edit));
    qt.Type(*edit, "ab");
    EXPECT_EQ(edit->Text(), "AB");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Shown(qt.WidgetOf(*edit)), "AB");

    auto* combo = Make<TComboBox>(*form, "Combo1");
    combo->SetStyle(csDropDownList);
    combo->Items().Add("Emitidos");
    combo->Items().Add("Faturados");
    int selects = 0;
    combo->OnSelect = [&selects](TObject*) { ++selects; };
    auto* box = qobject_cast<QComboBox*>(&qt.WidgetOf(*combo));
    ASSERT_NE(box, nullptr);
    // The signal is emitted directly, as the user's choice would emit it, without opening the
    // list.
    emit box->activated(1);  // the user's choice in the opened list
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(selects, 1);
    EXPECT_EQ(box->currentText().toStdString(), "Faturados");

    auto* label = Make<TLabel>(*form, "Label1");
    label->SetCaption("Cliente");
    int labelClicks = 0;
    int doubles = 0;
    label->OnClick = [&labelClicks](TObject*) { ++labelClicks; };
    label->OnDblClick = [&doubles](TObject*) { ++doubles; };
    // One double click must give one OnClick and one OnDblClick, not two clicks.
    qt.DoubleClick(qt.WidgetOf(*label));
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(doubles, 1);
}

// An edit whose text does not scroll takes no more keys than fit, and while it is edited its text
// stands where its alignment puts it.
TEST_F(MirrorTest, AnEditBeingTypedIntoKeepsItsAlignmentAndItsBox)
{
    auto* edit = Make<TEdit>(*form, "Valor");
    edit->SetBounds(10, 10, 55, 21);
    edit->SetAlignment(taRightJustify);
    // Without horizontal scrolling, the 55-pixel box takes only the keys that fit, so of nine
    // digits only "1234567" stays.
    edit->SetAutoHScroll(false);
    qt.Click(qt.WidgetOf(*edit));
    ASSERT_TRUE(edit->Focused());
    qt.Type(*edit, "123456789");
    EXPECT_EQ(edit->Text(), "1234567");
    auto* linha = qobject_cast<QLineEdit*>(&qt.WidgetOf(*edit));
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->text().toStdString(), "1234567");
    EXPECT_EQ(linha->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    edit->SetAlignment(taCenter);
    // A backspace while the edit still has the focus: the new centre alignment must reach the
    // widget during editing, not only after it.
    qt.Type(*edit, "\b");
    EXPECT_EQ(linha->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(MirrorTest, KeysFollowTheFormsRoute)
{
    auto* first = Make<TEdit>(*form, "Edit1");
    auto* second = Make<TEdit>(*form, "Edit2");
    first->SetTabStop(true);
    second->SetTabStop(true);
    auto* ok = Make<TButton>(*form, "B_OK");
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&clicks](TObject*) { ++clicks; };
    qt.Click(qt.WidgetOf(*first));
    // Tab must move the focus by the form's tab order to the second edit, in the model and in Qt.
    qt.Key(*first, Qt::Key_Tab);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(QApplication::focusWidget(), &qt.WidgetOf(*second));
    // Return in an edit clicks the form's default button once.
    qt.Key(*second, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MirrorTest, MenusOpenWithTheirStateAndPickOnce)
{
    auto* edit = Make<TEdit>(*form, "Edit1");
    auto* popup = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetName("Copiar1");
    item->SetCaption("&Copiar");
    popup->Items()->Add(item);
    int opened = 0;
    int picked = 0;
    popup->OnPopup = [&opened, item](TObject*) {
        ++opened;
        item->SetEnabled(true);
    };
    item->OnClick = [&picked](TObject*) { ++picked; };
    // The item starts disabled; only OnPopup enables it, so an enabled action proves the menu was
    // built after OnPopup ran.
    item->SetEnabled(false);
    edit->SetPopupMenu(popup);
    QWidget& widget = qt.WidgetOf(*edit);
    // The menu the user sees is the one OnPopup made: the item is enabled by then.
    QtViewWorld::WhenShown([] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text().toStdString(), "Copiar");
        EXPECT_TRUE(menu->actions().first()->isEnabled());
        menu->actions().first()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget.rect().center(),
                            widget.mapToGlobal(widget.rect().center()));
    QApplication::sendEvent(&widget, &event);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(picked, 1);
    // The popup records which control it was opened over.
    EXPECT_EQ(popup->PopupComponent(), edit);
}

TEST_F(MirrorTest, TheCloseBoxAsksTheForm)
{
    bool canClose = false;
    int closes = 0;
    // The close query answers with whatever `canClose` holds at the time, so the same close box is
    // first refused, then allowed.
    form->OnCloseQuery = [&canClose](TObject*, bool& CanClose) { CanClose = canClose; };
    form->OnClose = [&closes](TObject*, TCloseAction&) { ++closes; };
    QWidget* window = qt.View().Window(*form);
    ASSERT_TRUE(window->isVisible());
    // Refused: the form and its window stay visible, and OnClose is never reached.
    window->close();
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(closes, 0);
    canClose = true;
    // Allowed: the form and its window hide, and OnClose runs exactly once.
    window->close();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closes, 1);
}

TEST_F(MirrorTest, AFailingHandlerGoesToTheApplicationsHandler)
{
    auto* button = Make<TButton>(*form, "B_Falha");
    // The handler throws out of a Qt click; the exception must reach Application->OnException with
    // its message intact, and the form must stay open.
    button->OnClick = [](TObject*) { throw Exception("ORA-00001: unique constraint violated"); };
    std::vector<std::string> handled;
    Application->OnException = [&handled](TObject*, const Exception& E) { handled.push_back(E.Message()); };
    qt.Click(qt.WidgetOf(*button));
    EXPECT_EQ(handled, std::vector<std::string>{"ORA-00001: unique constraint violated"});
    EXPECT_TRUE(form->Visible());
}

TEST_F(MirrorTest, FreedControlsAndFormsLeaveTheView)
{
    auto* edit = Make<TEdit>(*form, "Edit1");
    // QPointer nulls itself when its QObject is destroyed, so isNull proves the widget was
    // deleted, not only hidden.
    QPointer<QWidget> widget = &qt.WidgetOf(*edit);
    delete edit;
    qt.View().Refresh();
    QtViewWorld::Settle();
    EXPECT_TRUE(widget.isNull());

    QPointer<QWidget> window = qt.View().Window(*form);
    form->Free();
    // Cleared because the form is freed, so nothing later reaches it through the fixture.
    form = nullptr;
    qt.View().Refresh();
    QtViewWorld::Settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(MirrorTest, AHandlerThatFreesItsFormLeavesNoDanglingWidget)
{
    auto* button = Make<TButton>(*form, "B_Sair");
    auto* edit = Make<TEdit>(*form, "Edit1");
    // The handler releases its own form while the click that called it is still being handled.
    button->OnClick = [this](TObject*) { form->Release(); };
    QWidget& widget = qt.WidgetOf(*button);
    (void)qt.WidgetOf(*edit);
    qt.Click(widget);
    // Once the click returns no form is left. The settle and refresh after it must run without
    // touching the freed widgets, which is all this test proves.
    EXPECT_EQ(Screen->FormCount(), 0);
    QtViewWorld::Settle();
    qt.View().Refresh();
    form = nullptr;
}

}  // namespace

namespace {

// Unlike MirrorTest, no form is made here; each test sizes and fills its own before showing it.
class LayoutTest : public VclFixture {
protected:
    QtViewWorld qt;
};

// Top and bottom take the full 400 width first: top y 0..39 and bottom y 270..299. Left and right
// share the 230 rows between them: left x 0..49, right x 340..399. The client panel gets what is
// left, 50..339, 290 wide.
TEST_F(LayoutTest, AlignedControlsTakeTheirEdgesInOrderAndLooseOnesStackDownTheRest)
{
    TForm* form = NewForm<TForm>(Application);
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* top = Make<TPanel>(*form, "Top");
    top->SetAlign(alTop);
    top->SetHeight(40);
    auto* bottom = Make<TPanel>(*form, "Bottom");
    bottom->SetAlign(alBottom);
    bottom->SetHeight(30);
    auto* left = Make<TPanel>(*form, "Left");
    left->SetAlign(alLeft);
    left->SetWidth(50);
    auto* right = Make<TPanel>(*form, "Right");
    right->SetAlign(alRight);
    right->SetWidth(60);
    auto* client = Make<TPanel>(*form, "Client");
    client->SetAlign(alClient);
    auto* placed = Make<TEdit>(*form, "Placed", client);
    placed->SetBounds(10, 12, 100, 21);
    auto* label = Make<TLabel>(*form, "Rotulo", client);
    label->SetCaption("Cliente");
    auto* edit = Make<TEdit>(*form, "Loose", client);
    auto* bar = Make<TToolBar>(*form, "ToolBar1", top);
    bar->SetButtonWidth(70);
    bar->SetButtonHeight(26);
    auto* first = Make<TToolButton>(*form, "B_Novo", bar);
    first->SetCaption("&Novo");
    auto* divider = Make<TToolButton>(*form, "Sep", bar);
    divider->SetStyle(tbsDivider);
    auto* second = Make<TToolButton>(*form, "B_Sair", bar);
    second->SetCaption("&Sair");
    form->Show();

    auto rectOf = [this](TControl& c) { return qt.WidgetOf(c).geometry(); };
    EXPECT_EQ(qt.View().Window(*form)->size(), QSize(400, 300));
    EXPECT_EQ(rectOf(*top), QRect(0, 0, 400, 40));
    EXPECT_EQ(rectOf(*bottom), QRect(0, 270, 400, 30));
    EXPECT_EQ(rectOf(*left), QRect(0, 40, 50, 230));
    EXPECT_EQ(rectOf(*right), QRect(340, 40, 60, 230));
    EXPECT_EQ(rectOf(*client), QRect(50, 40, 290, 230));
    EXPECT_EQ(rectOf(*placed), QRect(10, 12, 100, 21)) << "a control with a position keeps its bounds";
    // The toolbar sits at the top of its panel (inside the bevel), its buttons in a row.
    EXPECT_EQ(rectOf(*bar).topLeft(), QPoint(1, 1));
    EXPECT_EQ(rectOf(*first), QRect(0, 0, 70, 26));
    // The buttons are 70 wide, so the divider starts at 70, and the second button at 78 gives the
    // divider a width of 8.
    EXPECT_EQ(rectOf(*divider).left(), 70);
    EXPECT_EQ(rectOf(*second).left(), 78);
    // Without a position, the label and the edit after it share a row under the free room's top.
    const QRect l = rectOf(*label);
    const QRect e = rectOf(*edit);
    // Loose controls stack from the client panel's top left; the edit keeps its default 121 width
    // and its vertical centre stays within a pixel of the label's.
    EXPECT_EQ(l.left(), 9);
    EXPECT_GT(e.left(), l.right());
    EXPECT_EQ(e.size(), QSize(121, e.height()));
    EXPECT_LE(std::abs(l.center().y() - e.center().y()), 1);
}

// The window the user resizes tells its form: the form's size and its OnCanResize and OnResize
// (which place a panel as the loading-list screens place theirs) follow, and so do the aligned
// controls; the size stays the user's.
TEST_F(LayoutTest, AWindowTheUserResizesTellsItsFormTheNewSize)
{
    TForm* form = NewForm<TForm>(Application);
    form->SetBorderStyle(bsSizeable);
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* top = Make<TPanel>(*form, "Top");
    top->SetAlign(alTop);
    top->SetHeight(40);
    auto* client = Make<TPanel>(*form, "Client");
    client->SetAlign(alClient);
    auto* half = Make<TPanel>(*form, "Half", client);
    int resizes = 0;
    // At 600x420 the half panel must be 300x210, which shows the handler got w 600 and h 420.
    form->OnCanResize = [&](TObject*, int& w, int& h, bool&) { half->SetBounds(10, 10, w / 2, h / 2); };
    form->OnResize = [&](TObject*) { ++resizes; };
    form->Show();
    QWidget* window = qt.View().Window(*form);
    QtViewWorld::Settle();
    ASSERT_EQ(window->size(), QSize(400, 300));

    window->resize(600, 420);
    QtViewWorld::Settle();
    EXPECT_EQ(form->ClientWidth(), 600);
    EXPECT_EQ(form->ClientHeight(), 420);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(qt.WidgetOf(*top).geometry(), QRect(0, 0, 600, 40));
    // The client panel is the 420 height less the 40 of the top panel, 380, at y 40.
    EXPECT_EQ(qt.WidgetOf(*client).geometry(), QRect(0, 40, 600, 380));
    EXPECT_EQ(qt.WidgetOf(*half).geometry(), QRect(10, 10, 300, 210));
    // A refresh pushes the model back into the view; the window must keep the user's 600x420
    // rather than return to the 400x300 set before.
    qt.View().Refresh();
    EXPECT_EQ(window->size(), QSize(600, 420));
}

// Rows a screen declares line their controls up in columns; a tool bar shows its buttons in the
// order of their Left, as a screen that moves its own button to the left edge wants, a speed button
// among them as high as they are.
TEST_F(LayoutTest, DeclaredRowsLineUpAndAToolBarFollowsItsButtonsPositions)
{
    TForm* form = NewForm<TForm>(Application);
    form->SetClientWidth(400);
    form->SetClientHeight(200);
    auto* bar = Make<TToolBar>(*form, "ToolBar1");
    bar->SetButtonWidth(70);
    bar->SetButtonHeight(26);
    bar->SetShowCaptions(true);
    auto* sair = Make<TToolButton>(*form, "B_Sair", bar);
    sair->SetCaption("&Sair");
    auto* confirmar = Make<TToolButton>(*form, "B_Confirmar", bar);
    confirmar->SetCaption("&Confirmar");
    // Confirmar is created after Sair but placed at Left 0 with Sair after it; the bar must order
    // its buttons by Left, not by creation.
    confirmar->SetLeft(0);
    sair->SetLeft(confirmar->Left() + confirmar->Width());
    auto* imprime = Make<TSpeedButton>(*form, "SpeedButton1", bar);
    imprime->SetCaption("&Imprime");
    imprime->SetLeft(sair->Left() + sair->Width());
    auto* box = Make<TPanel>(*form, "Caixa");
    box->SetAlign(alClient);
    auto* curto = Make<TLabel>(*form, "Curto", box);
    curto->SetCaption("Débito");
    auto* valor1 = Make<TLabel>(*form, "Valor1", box);
    valor1->SetCaption("1.234,00");
    auto* longo = Make<TLabel>(*form, "Longo", box);
    longo->SetCaption("Pedidos Pendentes");
    auto* valor2 = Make<TLabel>(*form, "Valor2", box);
    valor2->SetCaption("5,00");
    valor2->SetAlignment(taRightJustify);
    // Each inner list is one row; controls at the same index line up as a column, so both values
    // start where the longer label "Pedidos Pendentes" ends.
    box->SetRows({{curto, valor1}, {longo, valor2}});
    form->Show();

    auto rectOf = [this](TControl& c) { return qt.WidgetOf(c).geometry(); };
    EXPECT_LT(rectOf(*confirmar).left(), rectOf(*sair).left());
    EXPECT_EQ(rectOf(*imprime).left(), rectOf(*sair).right() + 1);
    EXPECT_EQ(rectOf(*imprime).top(), rectOf(*sair).top());
    EXPECT_EQ(rectOf(*imprime).height(), rectOf(*sair).height()) << "its caption on the line of the others";
    EXPECT_EQ(rectOf(*valor1).left(), rectOf(*valor2).left()) << "the values start in one column";
    EXPECT_EQ(rectOf(*valor1).width(), rectOf(*valor2).width());
    EXPECT_GT(rectOf(*valor1).left(), rectOf(*longo).right());
    EXPECT_LT(rectOf(*curto).bottom(), rectOf(*longo).top());
}

// A box the screen sizes a little narrower than its declared rows want keeps them inside it: the
// margins and gaps close before any figure runs over its edge.
TEST_F(LayoutTest, DeclaredRowsInABoxTooNarrowCloseUpInsideIt)
{
    TForm* form = NewForm<TForm>(Application);
    form->SetClientWidth(400);
    form->SetClientHeight(120);
    auto* box = Make<TPanel>(*form, "Situacao");
    box->SetAlign(alLeft);
    box->SetWidth(390);
    auto* rotulo = Make<TLabel>(*form, "lblDebito", box);
    rotulo->SetCaption("Pedidos Pendentes");
    auto* cliente = Make<TLabel>(*form, "dbDebitoC", box);
    cliente->SetCaption("24.000,00");
    cliente->SetAlignment(taRightJustify);
    auto* rede = Make<TLabel>(*form, "dbDebitoR", box);
    rede->SetCaption("16.000,00");
    rede->SetAlignment(taRightJustify);
    box->SetRows({{rotulo, cliente, rede}});
    form->Show();
    auto rectOf = [this](TControl& c) { return qt.WidgetOf(c).geometry(); };
    // The width the row takes at its natural layout: just past the last figure plus an 8-pixel
    // margin. The loop then also tries 12 pixels less.
    const int wanted = rectOf(*rede).right() + 1 + 8;

    for (const int width : {wanted, wanted - 12}) {
        SCOPED_TRACE(width);
        box->SetWidth(width);
        qt.View().Refresh();
        ASSERT_EQ(qt.WidgetOf(*box).width(), width);
        EXPECT_LT(rectOf(*rotulo).right(), rectOf(*cliente).left());
        EXPECT_LT(rectOf(*cliente).right(), rectOf(*rede).left());
        EXPECT_GT(rectOf(*rotulo).left(), 0);
        EXPECT_LT(rectOf(*rede).right(), width - 1) << "the last figure inside the box's frame";
    }
}

TEST_F(LayoutTest, AFormWithoutASizeTakesWhatItsControlsNeed)
{
    TForm* form = NewForm<TForm>(Application);
    form->SetBorderStyle(bsDialog);
    auto* memo = Make<TMemo>(*form, "Memo1");
    auto* ok = Make<TButton>(*form, "B_OK");
    ok->SetCaption("OK");
    form->Show();
    const QRect m = qt.WidgetOf(*memo).geometry();
    const QRect b = qt.WidgetOf(*ok).geometry();
    // Memo and button get only their default sizes; the memo sits 8 from the left and 6 from the
    // top.
    EXPECT_EQ(m, QRect(8, 6, 185, 89));
    EXPECT_EQ(b.top(), m.bottom() + 1 + 4);
    const QSize window = qt.View().Window(*form)->size();
    // The window is the memo's width plus 8 on each side, and reaches 6 below the button, which
    // starts 4 below the memo.
    EXPECT_EQ(window, QSize(185 + 16, b.bottom() + 1 + 6));
}

}  // namespace

namespace {

class DataAwareMirrorTest : public MirrorTest {
protected:
    // Adds two data sets on the form. Clients ANA and BRUNO both have city 10. The cities are 10
    // CHAPECO and 20 XANXERE. `source` is over the clients, positioned on ANA, and `listSource` is
    // over the cities for lookups.
    void SetUp() override
    {
        MirrorTest::SetUp();
        clientes = new TClientDataSet(form);
        clientes->FieldDefs().Add("ID", ftInteger);
        clientes->FieldDefs().Add("NOME", ftString, 30);
        clientes->FieldDefs().Add("CIDADE", ftInteger);
        clientes->CreateDataSet();
        cidades = new TClientDataSet(form);
        cidades->FieldDefs().Add("CODIGO", ftInteger);
        cidades->FieldDefs().Add("NOME", ftString, 30);
        cidades->CreateDataSet();
        for (const auto& [codigo, nome] : std::vector<std::pair<int, std::string>>{{10, "CHAPECO"}, {20, "XANXERE"}}) {
            cidades->Append();
            cidades->FieldByName("CODIGO")->SetAsInteger(codigo);
            cidades->FieldByName("NOME")->SetAsString(nome);
            cidades->Post();
        }
        for (const auto& [id, nome] : std::vector<std::pair<int, std::string>>{{1, "ANA"}, {2, "BRUNO"}}) {
            clientes->Append();
            clientes->FieldByName("ID")->SetAsInteger(id);
            clientes->FieldByName("NOME")->SetAsString(nome);
            clientes->FieldByName("CIDADE")->SetAsInteger(10);
            clientes->Post();
        }
        clientes->First();
        source = new TDataSource(form);
        source->SetDataSet(clientes);
        listSource = new TDataSource(form);
        listSource->SetDataSet(cidades);
    }

    // The edit of the client's name.
    TDBEdit* nomeEdit()
    {
        // A tab stop is set so Tab can leave the edit, which is when its text reaches the field.
        auto* nome = Make<TDBEdit>(*form, "E_Nome");
        nome->SetDataSource(source);
        nome->SetDataField("NOME");
        nome->SetTabStop(true);
        return nome;
    }

    TClientDataSet* clientes = nullptr;
    TClientDataSet* cidades = nullptr;
    TDataSource* source = nullptr;
    TDataSource* listSource = nullptr;
};

TEST_F(DataAwareMirrorTest, TheControlsShowTheCurrentRecordAndHandTheUsersInputToItsFields)
{
    auto* nome = nomeEdit();
    auto* cidade = Make<TDBLookupComboBox>(*form, "C_Cidade");
    cidade->SetDataSource(source);
    cidade->SetDataField("CIDADE");
    cidade->SetListSource(listSource);
    cidade->SetKeyField("CODIGO");
    cidade->SetListField("NOME");
    cidade->SetTabStop(true);
    EXPECT_EQ(Shown(qt.WidgetOf(*nome)), "ANA");
    // The lookup maps the client's CIDADE 10 to the CODIGO 10 row and shows its NOME.
    EXPECT_EQ(Shown(qt.WidgetOf(*cidade)), "CHAPECO");

    clientes->Next();
    EXPECT_EQ(Shown(qt.WidgetOf(*nome)), "BRUNO");

    // A click puts the caret where it lands, here after the name; the user rubs it out.
    qt.Click(qt.WidgetOf(*nome));
    // Five backspaces rub out "BRUNO", whose five letters stand before the caret.
    for (int i = 0; i < 5; ++i) {
        qt.Key(*nome, Qt::Key_Backspace);
    }
    qt.Type(*nome, "carla");
    // Leaving the edit with Tab writes "carla" into the current record's NOME.
    qt.Key(*nome, Qt::Key_Tab);
    EXPECT_EQ(clientes->FieldByName("NOME")->AsString(), "carla");
    auto* box = qobject_cast<QComboBox*>(&qt.WidgetOf(*cidade));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    // The second list item is CODIGO 20, so the client's CIDADE becomes 20 and the box shows
    // XANXERE.
    emit box->activated(1);
    EXPECT_EQ(clientes->FieldByName("CIDADE")->AsInteger(), 20);
    EXPECT_EQ(Shown(*box), "XANXERE");
}

// A value the field's check refuses keeps the focus on its edit, in the model and in the window,
// and the failure goes where a handler's goes.
TEST_F(DataAwareMirrorTest, AnEditRefusedByItsFieldsCheckKeepsTheFocus)
{
    auto* nome = nomeEdit();
    auto* outro = Make<TEdit>(*form, "Edit2");
    outro->SetTabStop(true);
    // Any empty name is refused by throwing from OnValidate.
    clientes->FieldByName("NOME")->OnValidate = [](TField* f) {
        if (f->AsString().empty()) {
            throw Exception("Informe o nome");
        }
    };
    std::vector<std::string> handled;
    Application->OnException = [&handled](TObject*, const Exception& E) { handled.push_back(E.Message()); };
    qt.Click(qt.WidgetOf(*nome));
    // Three backspaces empty "ANA", so Tab hands an empty name to the check.
    for (int i = 0; i < 3; ++i) {
        qt.Key(*nome, Qt::Key_Backspace);
    }
    qt.Key(*nome, Qt::Key_Tab);
    EXPECT_EQ(handled, (std::vector<std::string>{"Informe o nome"}));
    EXPECT_TRUE(nome->Focused());
    EXPECT_EQ(QApplication::focusWidget(), &qt.WidgetOf(*nome));
    // The refused value never reaches the field, which keeps ANA.
    EXPECT_EQ(clientes->FieldByName("NOME")->AsString(), "ANA");
    // Cleared because the handler pushes into `handled`, a local that dies when this test ends.
    Application->OnException = nullptr;
}

}  // namespace

namespace {

// A control of each kind that takes the focus, and one of each that may be disabled, on the form.
struct KindCase {
    const char* name;
    std::function<TWinControl*(TForm&, TDataSource&)> make;
};

// Each factory places its control at 8,8 with a size of its own kind. The data-aware factories
// bind to the given source: the grid to its data, the check box to ID.
std::vector<KindCase> Kinds()
{
    auto placed = [](TWinControl* c, int width, int height) {
        c->SetBounds(8, 8, width, height);
        return c;
    };
    return {
        {"edit",
         [placed](TForm& f, TDataSource&) {
             auto* e = Make<TEdit>(f, "Edit1");
             e->SetText("abc");
             return placed(e, 121, 21);
         }},
        {"memo",
         [placed](TForm& f, TDataSource&) {
             auto* m = Make<TMemo>(f, "Memo1");
             m->Lines().Add("um");
             return placed(m, 185, 89);
         }},
        {"check box",
         [placed](TForm& f, TDataSource&) {
             auto* b = Make<TCheckBox>(f, "CheckBox1");
             b->SetCaption("Data Entrega");
             return placed(b, 120, 17);
         }},
        {"radio button",
         [placed](TForm& f, TDataSource&) {
             auto* r = Make<TRadioButton>(f, "Radio1");
             r->SetCaption("Maiúsculas");
             return placed(r, 120, 17);
         }},
        {"button",
         [placed](TForm& f, TDataSource&) {
             auto* b = Make<TButton>(f, "B_OK");
             b->SetCaption("&OK");
             return placed(b, 75, 25);
         }},
        {"combo box",
         [placed](TForm& f, TDataSource&) {
             auto* c = Make<TComboBox>(f, "Combo1");
             c->SetStyle(csDropDownList);
             c->Items().Add("Hoje");
             c->SetItemIndex(0);
             return placed(c, 145, 21);
         }},
        {"tab headers",
         [placed](TForm& f, TDataSource&) {
             auto* pages = Make<TPageControl>(f, "Pages");
             for (const char* caption : {"&Produtos", "&Entrega"}) {
                 // The sheets are owned by the page control, so deleting it after a row takes them
                 // with it.
                 auto* sheet = new TTabSheet(pages);
                 sheet->SetCaption(caption);
                 sheet->SetPageControl(pages);
             }
             pages->SetActivePage(pages->Pages(0));
             return placed(pages, 300, 120);
         }},
        {"data grid",
         [placed](TForm& f, TDataSource& source) {
             auto* g = Make<TDBGrid>(f, "DBGrid1");
             g->SetDataSource(&source);
             return placed(g, 300, 120);
         }},
        {"data-aware check box",
         [placed](TForm& f, TDataSource& source) {
             auto* b = Make<TDBCheckBox>(f, "DBCheckBox1");
             b->SetCaption("Ativo");
             b->SetDataSource(&source);
             b->SetDataField("ID");
             return placed(b, 120, 17);
         }},
    };
}

// Tabbed onto, every control that takes the focus shows it: its picture changes.
TEST_F(DataAwareMirrorTest, EveryControlThatTakesTheFocusShowsIt)
{
    // A second edit at 8,280, below every placed control, to hold the focus before each control
    // takes it.
    auto* other = Make<TEdit>(*form, "Outro");
    other->SetBounds(8, 280, 121, 21);
    for (const KindCase& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        TWinControl* control = kind.make(*form, *source);
        control->SetTabStop(true);
        other->SetFocus();
        qt.View().Refresh();
        // The picture before focusing is compared with the picture after; focus must change what
        // is drawn, not only Qt's focus flag.
        const QImage before = qt.WidgetOf(*control).grab().toImage();
        control->SetFocus();
        qt.View().Refresh();
        ASSERT_TRUE(control->Focused());
        QWidget& shown = qt.WidgetOf(*control);
        // Controls made of several widgets may give the focus to an inner one; a focused
        // descendant counts.
        EXPECT_TRUE(shown.hasFocus() || shown.isAncestorOf(QApplication::focusWidget()));
        EXPECT_NE(shown.grab().toImage(), before) << "nothing shows where the focus is";
        delete control;
    }
}

// A disabled control of each kind looks disabled, as the layout check sees it, and a disabled
// search button too.
TEST_F(DataAwareMirrorTest, DisabledControlsLookDisabled)
{
    std::vector<KindCase> kinds = Kinds();
    // The panel holds the disabled speed button, so its ControlCount is not zero and the loop
    // leaves the panel enabled; the check then looks at the button inside it.
    kinds.push_back({"search button", [](TForm& f, TDataSource&) -> TWinControl* {
                         auto* panel = Make<TPanel>(f, "Panel1");
                         panel->SetBounds(8, 8, 60, 30);
                         auto* b = Make<TSpeedButton>(f, "SpeedButton1", panel);
                         b->SetBounds(4, 4, 23, 22);
                         b->Glyph().SetStock("search");
                         b->SetEnabled(false);
                         return panel;
                     }});
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TWinControl* control = kind.make(*form, *source);
        // Only enabled controls with no children are disabled here.
        if (control->Enabled() && control->ControlCount() == 0) {
            control->SetEnabled(false);
        }
        qt.View().Refresh();
        std::vector<std::string> drawnEnabled;
        for (const std::string& fault : LayoutFaults(*qt.View().Window(*form))) {
            // Only the "drawn as when enabled" rule matters here; faults of other rules are
            // ignored.
            if (fault.find("drawn as when enabled") != std::string::npos) {
                drawnEnabled.push_back(fault);
            }
        }
        EXPECT_EQ(drawnEnabled, std::vector<std::string>{});
        delete control;
    }
}

}  // namespace

namespace {

// A sizeable window is made no smaller than what shows every control and three rows of its grid:
// there the layout check finds nothing. Made wider, the controls aligned to its right edge follow it.
TEST_F(DataAwareMirrorTest, ASizeableWindowKeepsItsLeastSizeAndItsRightEdgeIsFollowed)
{
    // Rows 3 to 6 join ANA and BRUNO, so the grid has six rows, more than the three the least size
    // must show.
    for (int id = 3; id <= 6; ++id) {
        clientes->Append();
        clientes->FieldByName("ID")->SetAsInteger(id);
        clientes->FieldByName("NOME")->SetAsString("CLIENTE " + std::to_string(id));
        clientes->Post();
    }
    form->SetBorderStyle(bsSizeable);
    auto* header = Make<TPanel>(*form, "Cabecalho");
    header->SetAlign(alTop);
    auto* label = Make<TLabel>(*form, "lblNome", header);
    label->SetCaption("Nome");
    auto* nome = nomeEdit();
    nome->SetParent(header);
    label->SetFocusControl(nome);
    auto* buttons = Make<TPanel>(*form, "Botoes");
    buttons->SetAlign(alRight);
    buttons->SetWidth(90);
    auto* ok = Make<TButton>(*form, "B_OK", buttons);
    ok->SetCaption("&OK");
    auto* grid = Make<TDBGrid>(*form, "DBGrid1");
    grid->SetAlign(alClient);
    grid->SetDataSource(source);
    TColumn* column = grid->Columns().Add();
    column->SetFieldName("NOME");
    column->Title().SetCaption("Nome");
    qt.View().Refresh();
    QWidget& window = *qt.View().Window(*form);

    // Asked for 120x90, below what the controls need, the window must stop exactly at the view's
    // least size for the form.
    window.resize(120, 90);
    QtViewWorld::Settle();
    qt.View().Refresh();
    EXPECT_EQ(window.size(), qt.View().MinimumSize(*form));
    EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});
    QWidget& rows = qt.WidgetOf(*grid);
    (void)window.grab();
    EXPECT_GE(rows.property("rowsShown").toInt(), 3);

    window.resize(1400, 900);
    QtViewWorld::Settle();
    qt.View().Refresh();
    EXPECT_EQ(form->ClientWidth(), 1400);
    EXPECT_EQ(qt.WidgetOf(*buttons).geometry().right(), 1399);
    // The 90-wide button panel holds the right edge down to 1399, so the client-aligned grid ends
    // 90 pixels before it, at 1309.
    EXPECT_EQ(qt.WidgetOf(*grid).geometry().right(), 1399 - 90);
    EXPECT_EQ(qt.WidgetOf(*header).width(), 1400);
}

}  // namespace
