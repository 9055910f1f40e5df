// Data-aware controls on an in-memory dataset, driven as a user does: edits typed into and left,
// a field refusing a value, check boxes and radio groups with their values, a lookup combo box
// positioning its list, the navigator's insert and delete, and the control grid's panel.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "db/ClientDataSet.h"
#include "rtl/SysUtils.h"
#include "support/DataControls.h"
#include "support/VclFixture.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/DBCGrids.h"
#include "vcl/DBCtrls.h"
#include "vcl/EventGuard.h"
#include "vcl/StdCtrls.h"

namespace {

// Customer form for the data-control tests: Clientes holds two customers shown by edits, a check
// box, a radio group, a lookup combo box and a label through DS_Clientes, and Cidades holds three
// cities that the combo box lists through DS_Cidades. Edit1 is bound to nothing, so the focus can
// leave the data controls.
class TClienteForm : public TForm {
public:
    explicit TClienteForm(TComponent* owner) : TForm(owner)
    {
        SetName("F_Cliente");
        Cidades = new TClientDataSet(this);
        Cidades->SetName("Cidades");
        Cidades->FieldDefs().Add("CODIGO_CIDADE", ftInteger);
        Cidades->FieldDefs().Add("NOME_CIDADE", ftString, 30);
        Cidades->CreateDataSet();
        // City codes 10, 20 and 30 are records 1 to 3, so ANA's city 20 puts the lookup on
        // Xanxerê, record 2.
        for (auto [codigo, nome] : {std::pair{10, "Chapecó"}, {20, "Xanxerê"}, {30, "Concórdia"}}) {
            Cidades->Append();
            Cidades->FieldByName("CODIGO_CIDADE")->SetAsInteger(codigo);
            Cidades->FieldByName("NOME_CIDADE")->SetAsString(nome);
            Cidades->Post();
        }
        DS_Cidades = new TDataSource(this);
        DS_Cidades->SetDataSet(Cidades);

        Clientes = new TClientDataSet(this);
        Clientes->SetName("Clientes");
        Clientes->FieldDefs().Add("CODIGO", ftInteger);
        Clientes->FieldDefs().Add("NOME", ftString, 30);
        Clientes->FieldDefs().Add("ATIVO", ftString, 1);
        Clientes->FieldDefs().Add("TIPO", ftString, 1);
        Clientes->FieldDefs().Add("CIDADE", ftInteger);
        Clientes->CreateDataSet();
        struct Row {
            int codigo;
            const char* nome;
            const char* ativo;
            const char* tipo;
            int cidade;
        };
        // ATIVO uses "1"/"0" and TIPO "U"/"P", the values the check box and radio group map, so
        // ANA shows checked on the first item and BETO unchecked on the second.
        for (const Row& r : {Row{1, "ANA", "1", "U", 20}, Row{2, "BETO", "0", "P", 30}}) {
            Clientes->Append();
            Clientes->FieldByName("CODIGO")->SetAsInteger(r.codigo);
            Clientes->FieldByName("NOME")->SetAsString(r.nome);
            Clientes->FieldByName("ATIVO")->SetAsString(r.ativo);
            Clientes->FieldByName("TIPO")->SetAsString(r.tipo);
            Clientes->FieldByName("CIDADE")->SetAsInteger(r.cidade);
            Clientes->Post();
        }
        // Back on ANA, the record the tests start from.
        Clientes->First();
        DS_Clientes = new TDataSource(this);
        DS_Clientes->SetDataSet(Clientes);

        DBEdit1 = place<TDBEdit>("DBEdit1");
        DBEdit1->SetDataField("NOME");
        // Typed text reaches the field upper-cased, e.g. "maria" becomes "MARIA".
        DBEdit1->SetCharCase(ecUpperCase);
        DBEdit2 = place<TDBEdit>("DBEdit2");
        DBEdit2->SetDataField("CODIGO");
        DBCheckBox1 = place<TDBCheckBox>("DBCheckBox1");
        // Only these two strings map to checked and unchecked; any other field value, such as "X",
        // shows grayed.
        DBCheckBox1->SetValueChecked("1");
        DBCheckBox1->SetValueUnchecked("0");
        DBCheckBox1->SetDataField("ATIVO");
        DBRadioGroup1 = place<TDBRadioGroup>("DBRadioGroup1");
        // Values and Items pair by index: item 0 Unidade stores "U", item 1 Peso stores "P".
        DBRadioGroup1->Values().SetCommaText("U,P");
        DBRadioGroup1->Items().SetCommaText("Unidade,Peso");
        DBRadioGroup1->SetDataField("TIPO");
        // The combo box lists NOME_CIDADE from Cidades, finds the row whose CODIGO_CIDADE equals
        // Clientes.CIDADE and writes a picked row's code back into CIDADE.
        DBLookupComboBox1 = place<TDBLookupComboBox>("DBLookupComboBox1");
        DBLookupComboBox1->SetListSource(DS_Cidades);
        DBLookupComboBox1->SetKeyField("CODIGO_CIDADE");
        DBLookupComboBox1->SetListField("NOME_CIDADE");
        DBLookupComboBox1->SetDataField("CIDADE");
        DBText1 = place<TDBText>("DBText1");
        DBText1->SetDataField("NOME");
        Edit1 = new TEdit(this);
        Edit1->SetParent(this);
        Edit1->SetName("Edit1");
        // Data sources are given only after every control's field is set, each through bindTo.
        for (auto* c :
             std::vector<TControl*>{DBEdit1, DBEdit2, DBCheckBox1, DBRadioGroup1, DBLookupComboBox1, DBText1}) {
            bindTo(c, DS_Clientes);
        }
    }

    TClientDataSet* Cidades;
    TDataSource* DS_Cidades;
    TClientDataSet* Clientes;
    TDataSource* DS_Clientes;
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBCheckBox* DBCheckBox1;
    TDBRadioGroup* DBRadioGroup1;
    TDBLookupComboBox* DBLookupComboBox1;
    TDBText* DBText1;
    TEdit* Edit1;

private:
    // Creates a control owned and parented by the form and named, so the drivers can find it by
    // name.
    template <class T>
    T* place(const std::string& name)
    {
        auto* c = new T(this);
        c->SetParent(this);
        c->SetName(name);
        return c;
    }
    // Calls SetDataSource on the concrete type found by dynamic_cast, testing the types in this
    // order; a control of none of these types is left without a source.
    static void bindTo(TControl* c, TDataSource* ds)
    {
        if (auto* e = dynamic_cast<TDBEdit*>(c)) {
            e->SetDataSource(ds);
        } else if (auto* b = dynamic_cast<TDBCheckBox*>(c)) {
            b->SetDataSource(ds);
        } else if (auto* g = dynamic_cast<TDBRadioGroup*>(c)) {
            g->SetDataSource(ds);
        } else if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) {
            l->SetDataSource(ds);
        } else if (auto* t = dynamic_cast<TDBText*>(c)) {
            t->SetDataSource(ds);
        }
    }
};

class DataControlsTest : public VclFixture {
protected:
    // Each test gets a new shown TClienteForm on ANA, a FormDriver over it and a DataControls
    // helper on that driver.
    void SetUp() override
    {
        form = NewForm<TClienteForm>(Application);
        form->Show();
        driver = std::make_unique<FormDriver>(*form);
        data = std::make_unique<DataControls>(*driver);
    }
    // NOME of Clientes' current record as the dataset holds it, not as an edit shows it.
    [[nodiscard]] std::string nome() const { return form->Clientes->FieldByName("NOME")->AsString(); }

    TClienteForm* form = nullptr;
    std::unique_ptr<FormDriver> driver;
    std::unique_ptr<DataControls> data;
};

TEST_F(DataControlsTest, AnEditWritesItsFieldOnLeavingBeforeItsExitHandlerAndARefusedValueKeepsTheFocus)
{
    EXPECT_EQ(form->DBEdit1->Text(), "ANA");
    std::vector<std::string> exits;
    form->DBEdit1->OnExit = [&](TObject*) { exits.push_back(nome()); };
    form->Clientes->FieldByName("NOME")->OnValidate = [](TField* f) {
        if (Pos("X", f->AsString()) > 0) {
            throw EDatabaseError("Nome inválido");
        }
    };

    // Enter types into DBEdit1 and leaves it: the upper-cased text reaches the field, the exit
    // handler sees it there, and the focus goes on to DBEdit2.
    data->Enter("DBEdit1", "maria");
    EXPECT_EQ(form->Clientes->State(), dsEdit) << "typing puts the dataset into edit";
    EXPECT_EQ(nome(), "MARIA");
    EXPECT_EQ(exits, std::vector<std::string>{"MARIA"}) << "the field is written before the exit handler runs";
    EXPECT_EQ(driver->FocusedName(), "DBEdit2");
    EXPECT_EQ(form->DBText1->Caption(), "MARIA");

    // The answer is queued before the refused entry so that the error message raised by the
    // validation can be closed.
    dialogs.Answer(mrOk);
    // "xavier" becomes "XAVIER", whose X makes OnValidate throw; the message shown ends with a
    // period the exception text lacks.
    data->Enter("DBEdit1", "xavier");
    EXPECT_TRUE(MessagesAre(dialogs, {{mtError, "Nome inválido."}}));
    EXPECT_EQ(driver->FocusedName(), "DBEdit1") << "a refused value keeps the focus";
    EXPECT_EQ(form->DBEdit1->Text(), "XAVIER") << "the refused text stays for the user to correct";
    EXPECT_EQ(nome(), "MARIA");
    EXPECT_EQ(exits.size(), 1U) << "the exit handler does not run while the focus stays";

    // A valid value after the refusal is written, and the exit handler runs again, now seeing
    // "JOSE".
    data->Enter("DBEdit1", "jose");
    EXPECT_EQ(nome(), "JOSE");
    EXPECT_EQ(exits.back(), "JOSE");
    // Post keeps JOSE, so returning with First after Next still finds it.
    form->Clientes->Post();
    form->Clientes->Next();
    EXPECT_EQ(form->DBEdit1->Text(), "BETO") << "a new record shows in the edit";
    form->Clientes->First();
    EXPECT_EQ(nome(), "JOSE");
}

TEST_F(DataControlsTest, TypingIsRefusedWhenTheDatasetCannotBeEdited)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"data source without AutoEdit", [&] { form->DS_Clientes->SetAutoEdit(false); }},
        {"read-only edit", [&] { form->DBEdit1->SetReadOnly(true); }},
        {"read-only field", [&] { form->Clientes->FieldByName("NOME")->SetReadOnly(true); }},
    };
    // Each case first restores all three switches, so one case's block does not carry into the
    // next; then only its own switch blocks the edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->DS_Clientes->SetAutoEdit(true);
        form->DBEdit1->SetReadOnly(false);
        form->Clientes->FieldByName("NOME")->SetReadOnly(false);
        c.arrange();
        // Whichever switch blocks it, typing leaves the dataset browsing and the edit and field at
        // ANA.
        data->Enter("DBEdit1", "zeca");
        EXPECT_EQ(form->Clientes->State(), dsBrowse);
        EXPECT_EQ(form->DBEdit1->Text(), "ANA");
        EXPECT_EQ(nome(), "ANA");
    }
}

TEST_F(DataControlsTest, CheckBoxAndRadioGroupWriteTheirValuesAndShowEachRecord)
{
    int clicks = 0;
    form->DBCheckBox1->OnClick = [&](TObject*) { ++clicks; };
    // ANA starts with ATIVO "1" and TIPO "U": checked, item 0.
    EXPECT_TRUE(form->DBCheckBox1->Checked());
    EXPECT_EQ(form->DBRadioGroup1->ItemIndex(), 0);

    // The click starts editing and writes "0", and the pick writes "P"; after Post both are in the
    // record, and OnClick ran once.
    driver->Click("DBCheckBox1");
    EXPECT_FALSE(form->DBCheckBox1->Checked());
    EXPECT_EQ(form->Clientes->State(), dsEdit);
    driver->Pick("DBRadioGroup1", 1);
    form->Clientes->Post();
    EXPECT_EQ(form->Clientes->FieldByName("ATIVO")->AsString(), "0");
    EXPECT_EQ(form->Clientes->FieldByName("TIPO")->AsString(), "P");
    EXPECT_EQ(clicks, 1);

    // BETO's ATIVO is "0", so it shows unchecked; setting "X" by code shows grayed, and Cancel
    // brings "0" back.
    form->Clientes->Next();
    EXPECT_FALSE(form->DBCheckBox1->Checked());
    form->Clientes->Edit();
    form->Clientes->FieldByName("ATIVO")->SetAsString("X");
    EXPECT_EQ(form->DBCheckBox1->State(), cbGrayed) << "a value that is neither shows grayed";
    form->Clientes->Cancel();

    // Without AutoEdit the click is undone, and the pick of item 0 leaves BETO's item 1, with no
    // edit begun.
    form->DS_Clientes->SetAutoEdit(false);
    driver->Click("DBCheckBox1");
    EXPECT_FALSE(form->DBCheckBox1->Checked()) << "a click the dataset cannot take is undone";
    driver->Pick("DBRadioGroup1", 0);
    EXPECT_EQ(form->DBRadioGroup1->ItemIndex(), 1);
    EXPECT_EQ(form->Clientes->State(), dsBrowse);
}

TEST_F(DataControlsTest, ALookupComboPositionsItsListOnTheKeyAndWritesThePickedKey)
{
    TDBLookupComboBox* combo = form->DBLookupComboBox1;
    // ANA's CIDADE 20 sets the key, the text and the list's current record to Xanxerê, record 2.
    EXPECT_EQ(combo->KeyValue().AsInteger(), 20);
    EXPECT_EQ(combo->Text(), "Xanxerê");
    EXPECT_EQ(form->Cidades->RecNo(), 2) << "the record's key positions the list";
    EXPECT_EQ(combo->ListTexts(), (std::vector<std::string>{"Chapecó", "Xanxerê", "Concórdia"}));

    std::vector<std::string> events;
    combo->OnClick = [&](TObject*) {
        events.push_back("click " + VarToStr(form->Clientes->FieldByName("CIDADE")->Value()));
    };
    combo->OnCloseUp = [&](TObject*) { events.push_back("closeup"); };
    // Setting the key by code moves Cidades to record 3 without OnClick or OnCloseUp.
    combo->SetKeyValue(30);
    EXPECT_EQ(form->Cidades->RecNo(), 3) << "a key set by code positions the list too";
    EXPECT_EQ(combo->Text(), "Concórdia");
    EXPECT_TRUE(events.empty()) << "a key set by code fires nothing";

    // A pick by the user writes key 10 into CIDADE before OnClick, so the handler reads 10, and
    // OnCloseUp follows; Clientes goes into edit and Cidades to record 1.
    data->PickKey("DBLookupComboBox1", 10);
    EXPECT_EQ(events, (std::vector<std::string>{"click 10", "closeup"})) << "the key is written at once, then close-up";
    EXPECT_EQ(form->Clientes->State(), dsEdit);
    EXPECT_EQ(form->Cidades->RecNo(), 1);

    // After Post, BETO's city 30 positions the list on record 3.
    form->Clientes->Post();
    form->Clientes->Next();
    EXPECT_EQ(combo->Text(), "Concórdia") << "the next record's key positions the list again";
    EXPECT_EQ(form->Cidades->RecNo(), 3);

    // No city has code 99, so no row matches and the text is empty.
    combo->SetKeyValue(99);
    EXPECT_EQ(combo->Text(), "") << "a key in no row shows nothing";
}

TEST_F(DataControlsTest, ClearingTheActiveControlHandsTheTextOverWithTheExitHandlerDetached)
{
    // The record base stores a record this way: the focused edit's text must reach its field
    // even though its exit handler is held back, and the edit keeps no stale "modified" mark.
    int exits = 0;
    form->DBEdit1->OnExit = [&](TObject*) { ++exits; };
    // Type fills the edit without leaving it, so only the clearing below hands the text over.
    data->Type("DBEdit1", "rui");
    {
        // detach keeps OnExit cleared for this block; clearing the active control meanwhile makes
        // DBEdit1 give its upper-cased text to NOME without the exit handler, as exits staying 0
        // shows.
        THandlerDetach<TNotifyEvent> detach(form->DBEdit1->OnExit);
        form->SetActiveControl(nullptr);
    }
    EXPECT_EQ(nome(), "RUI");
    EXPECT_EQ(exits, 0);
    // Posting after the hand-over still leaves RUI in the field.
    form->Clientes->Post();
    EXPECT_EQ(nome(), "RUI");
}

TEST_F(DataControlsTest, MemoAndComboBoxHandTheirTextOverOnLeaving)
{
    // The dataset is closed and recreated with an OBS memo field, then given a record with TIPO
    // "U" for the memo and combo box to show.
    form->Clientes->Close();
    form->Clientes->FieldDefs().Add("OBS", ftMemo);
    form->Clientes->CreateDataSet();
    form->Clientes->Append();
    form->Clientes->FieldByName("TIPO")->SetAsString("U");
    form->Clientes->Post();
    auto* memo = new TDBMemo(form);
    memo->SetParent(form);
    memo->SetName("DBMemo1");
    memo->SetDataSource(form->DS_Clientes);
    memo->SetDataField("OBS");
    auto* combo = new TDBComboBox(form);
    combo->SetParent(form);
    combo->SetName("DBComboBox1");
    // csDropDownList takes only the listed items, so the combo box is driven by picking an index,
    // and item 0 matches TIPO "U".
    combo->SetStyle(csDropDownList);
    combo->Items().SetCommaText("U,P");
    combo->SetDataSource(form->DS_Clientes);
    combo->SetDataField("TIPO");
    EXPECT_EQ(combo->ItemIndex(), 0);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };

    // This form sets no key preview, so Enter in the memo becomes a line break and the field gets
    // "\r\n" between the lines; the memo hands its text over when the pick moves the focus to the
    // combo box.
    driver->Type("DBMemo1", "linha 1").Key(VK_RETURN).TypeKeys("linha 2").Pick("DBComboBox1", 1);
    EXPECT_EQ(form->Clientes->FieldByName("OBS")->AsString(), "linha 1\r\nlinha 2")
        << "left when the combo took the focus";
    EXPECT_EQ(changes, 1);
    // The combo box writes "P" once the focus leaves it for Edit1.
    driver->Focus("Edit1");
    EXPECT_EQ(form->Clientes->FieldByName("TIPO")->AsString(), "P");

    // After Cancel and without AutoEdit, a pick is undone and OnChange does not run again.
    form->Clientes->Cancel();
    form->DS_Clientes->SetAutoEdit(false);
    driver->Pick("DBComboBox1", 1);
    EXPECT_EQ(combo->ItemIndex(), 0) << "a choice the dataset cannot take is undone";
    EXPECT_EQ(changes, 1);
}

TEST_F(DataControlsTest, TheNavigatorInsertsAndDeletesWithoutAsking)
{
    auto* nav = new TDBNavigator(form);
    nav->SetParent(form);
    nav->SetName("DBNavigator1");
    // Only Insert and Delete are shown, and ConfirmDelete false lets Delete run with no dialog.
    nav->SetVisibleButtons({nbInsert, nbDelete});
    nav->SetConfirmDelete(false);
    nav->SetDataSource(form->DS_Clientes);

    data->ClickButton("DBNavigator1", nbInsert);
    EXPECT_EQ(form->Clientes->State(), dsInsert);
    EXPECT_EQ(form->DBEdit1->Text(), "");
    form->Clientes->Cancel();
    // Delete removes the current record, ANA, leaving one record with BETO current.
    data->ClickButton("DBNavigator1", nbDelete);
    EXPECT_EQ(form->Clientes->RecordCount(), 1);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(nome(), "BETO");
    // UserClickButton returns a non-empty message when the button cannot be clicked; nbPost is not
    // among the visible buttons.
    EXPECT_NE(UserClickButton(*nav, nbPost), "") << "a hidden button cannot be clicked";
}

// A grid of three panels over five cities: each panel shows its record through the controls of
// the grid, the current one holds the controls themselves, and the panels scroll after the third.
TEST_F(DataControlsTest, TheControlGridShowsAPanelPerRecordAndAClickMakesItsRecordCurrent)
{
    // Two more cities make five records for three panels, so the panels have to scroll.
    for (auto [codigo, nome] : {std::pair{40, "Seara"}, {50, "Joaçaba"}}) {
        form->Cidades->Append();
        form->Cidades->FieldByName("CODIGO_CIDADE")->SetAsInteger(codigo);
        form->Cidades->FieldByName("NOME_CIDADE")->SetAsString(nome);
        form->Cidades->Post();
    }
    form->Cidades->First();
    auto* grid = new TDBCtrlGrid(form);
    grid->SetParent(form);
    grid->SetName("DBCtrlGrid1");
    grid->SetRowCount(3);
    // The edit and label are placed inside the grid with no data source of their own; the grid's
    // source reaches them, as the DataSource check shows.
    auto* nome = new TDBEdit(form);
    nome->SetParent(grid);
    nome->SetName("DBEdit9");
    nome->SetDataField("NOME_CIDADE");
    nome->SetBounds(60, 4, 120, 21);
    auto* codigo = new TDBText(form);
    codigo->SetParent(grid);
    codigo->SetName("DBText9");
    codigo->SetDataField("CODIGO_CIDADE");
    codigo->SetBounds(4, 4, 40, 21);
    grid->SetDataSource(form->DS_Cidades);
    EXPECT_EQ(nome->DataSource(), form->DS_Cidades);
    EXPECT_EQ(grid->PanelControls(), (std::vector<TControl*>{codigo, nome}));
    // ConsoleLines gives one line per panel, code then name, with "> " marking the current record.
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"> 10 | Chapecó", "  20 | Xanxerê", "  30 | Concórdia"}));

    // Into the second panel's edit: its record becomes current, and what is typed goes to it.
    EXPECT_EQ(UserClickPanel(*grid, 1, nome), "");
    EXPECT_EQ(grid->PanelIndex(), 1);
    EXPECT_EQ(driver->FocusedName(), "DBEdit9");
    // What is typed shows in panel 1 while the record is still in edit.
    data->Enter("DBEdit9", "Xaxim");
    EXPECT_EQ(grid->PanelText(1, *nome), "Xaxim");
    // Another panel: the edit is left and its record posted before the move.
    EXPECT_EQ(UserClickPanel(*grid, 0, nome), "");
    EXPECT_EQ(form->Cidades->State(), dsBrowse);
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"> 10 | Chapecó", "  20 | Xaxim", "  30 | Concórdia"}));

    // Past the last panel the panels scroll; back above the first they scroll back.
    form->Cidades->Last();
    EXPECT_EQ(grid->PanelIndex(), 2);
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"  30 | Concórdia", "  40 | Seara", "> 50 | Joaçaba"}));
    EXPECT_EQ(UserClickPanel(*grid, 0), "");
    EXPECT_EQ(form->Cidades->FieldByName("CODIGO_CIDADE")->AsInteger(), 30);
    EXPECT_EQ(grid->PanelIndex(), 0) << "a click moves within the panels in sight";
    // Scrolling one step up makes the new top row, 20, current at panel 0 and leaves the focus on
    // the grid itself.
    EXPECT_EQ(UserScrollPanels(*grid, -1), "");
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"> 20 | Xaxim", "  30 | Concórdia", "  40 | Seara"}));
    EXPECT_EQ(driver->FocusedName(), "DBCtrlGrid1");
    // Page Down goes to the last record, 50; Up then moves to 40 on panel 1.
    driver->Key(VK_NEXT);
    EXPECT_EQ(form->Cidades->FieldByName("CODIGO_CIDADE")->AsInteger(), 50);
    driver->Key(VK_UP);
    EXPECT_EQ(grid->PanelIndex(), 1);

    // A record inserted before the current one has its panel where it goes in.
    form->Cidades->Insert();
    // Inserting at 40 puts an empty record on panel 1 and pushes Seara to panel 2, with Joaçaba
    // out of sight.
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"  30 | Concórdia", ">  | ", "  40 | Seara"}));
    driver->Type("DBEdit9", "Ipira");
    // Clicking panel 2 posts Ipira, making six records, and makes Seara current; the new record's
    // code stays empty.
    EXPECT_EQ(UserClickPanel(*grid, 2, nome), "");
    EXPECT_EQ(form->Cidades->RecordCount(), 6);
    EXPECT_EQ(form->Cidades->FieldByName("NOME_CIDADE")->AsString(), "Seara");
    EXPECT_EQ(grid->ConsoleLines(), (std::vector<std::string>{"  30 | Concórdia", "   | Ipira", "> 40 | Seara"}));
    // UserClickPanel returns a message when the control given is not in the grid's panel.
    EXPECT_NE(UserClickPanel(*grid, 0, form->Edit1), "") << "a control of the form, not of the grid";

    // On the console the panels are printed under the grid and selected by their number.
    std::istringstream in;
    std::ostringstream out;
    TConsoleModalDriver console(in, out);
    // Console panel numbers start at 1, so "1" selects panel 0.
    console.Command(*form, "select DBCtrlGrid1 1");
    EXPECT_EQ(grid->PanelIndex(), 0);
    console.Command(*form, "show");
    // The show output lists the grid's panels indented under its own line, with ">" on the current
    // one.
    EXPECT_NE(
        out.str().find("DBCtrlGrid1 TDBCtrlGrid focused\n    > 30 | Concórdia\n       | Ipira\n      40 | Seara\n"),
        std::string::npos)
        << out.str();
}

}  // namespace

namespace {

// A format given to an open field (as a dataset's after-open handler gives it) shows at once in the
// controls that show the field; the value stays what it was.
TEST_F(DataControlsTest, AFieldsNewDisplayFormatReachesTheControlsThatShowIt)
{
    // DBText1 is rebound to CODIGO, so it and DBEdit2 both show the same field; ANA's code 1 shows
    // as "1".
    form->DBText1->SetDataField("CODIGO");
    EXPECT_EQ(driver->Text("DBText1"), "1");
    // The "000" format pads to three digits, giving "001" in both controls, while the stored
    // integer stays 1.
    form->Clientes->FieldByName("CODIGO")->SetDisplayFormat("000");
    EXPECT_EQ(driver->Text("DBText1"), "001");
    EXPECT_EQ(driver->Text("DBEdit2"), "001");
    EXPECT_EQ(form->Clientes->FieldByName("CODIGO")->AsInteger(), 1);
}

}  // namespace
