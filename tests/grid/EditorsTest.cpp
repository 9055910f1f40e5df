// The stand-alone editors' change event, and the bound check box: what it shows and its click.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "db/ClientDataSet.h"
#include "grid/Editors.h"
#include "vcl/UserInput.h"

namespace {

class EditorsTest : public GridFixture {};

// The counter is shared by both editors, so the expected 2 is one per editor: the first
// SetChecked(true) changes an unchecked box and the repeat does not, and the same holds for the
// two SetDate(45000) calls.
TEST_F(EditorsTest, TheChangeEventRunsForEveryChangeOfTheValueAndOnlyThen)
{
    auto* box = new TcxDBCheckBox(form);
    box->SetParent(form);
    auto* date = new TcxDBDateEdit(form);
    date->SetParent(form);
    int changes = 0;
    box->Properties().OnChange = [&](TObject*) { ++changes; };
    date->Properties().OnChange = [&](TObject*) { ++changes; };
    box->SetChecked(true);
    box->SetChecked(true);
    date->SetDate(45000);
    date->SetDate(45000);
    EXPECT_EQ(changes, 2);
}

// A box over an order's 0/1 flag, on four orders flagged 1, 0, Null and 1.
class BoundBoxTest : public EditorsTest {
protected:
    // Builds four rows with COBRAR set to 1, 0, Null and 1, then calls First so the box binds
    // while the first record (1) is current.
    void SetUp() override
    {
        EditorsTest::SetUp();
        flags = new TClientDataSet(form);
        flags->FieldDefs().Add("COBRAR", ftInteger);
        flags->CreateDataSet();
        for (const Variant& v : {Variant(1), Variant(0), Variant::Null(), Variant(1)}) {
            flags->Append();
            flags->FieldByName("COBRAR")->SetValue(v);
            flags->Post();
        }
        flags->First();
        flagSource = new TDataSource(form);
        flagSource->SetDataSet(flags);
        box = new TcxDBCheckBox(form);
        box->SetParent(form);
        // The handler reads the field at the moment the event runs, so `seen` records the value
        // the box was showing. It records "closed" when the dataset is inactive, so a change
        // caused by closing the dataset is still visible in `seen`.
        box->Properties().OnChange = [this](TObject*) {
            seen.push_back(flags->Active() ? flags->FieldByName("COBRAR")->AsString() : "closed");
        };
        // The field name is given before the data source, so the box has its field once the source
        // is attached.
        box->DataBinding().SetDataField("COBRAR");
        box->DataBinding().SetDataSource(flagSource);
        form->Show();
    }

    TClientDataSet* flags = nullptr;
    TDataSource* flagSource = nullptr;
    TcxDBCheckBox* box = nullptr;
    std::vector<std::string> seen;  // the field as each change event found it
};

// Trace of `seen`: binding on record 1 gives "1"; Next to record 2 gives "0"; the Null record
// leaves the box unchecked, which is no change, so nothing is added; record 4 gives "1"; the edit
// to 0 gives "0"; Cancel gives "1" again; Close gives "closed".
TEST_F(BoundBoxTest, TheBoxShowsItsFieldOnEveryRecordAndEveryChangeOfIt)
{
    EXPECT_TRUE(box->Checked());
    std::vector<bool> shown;
    for (flags->Next(); !flags->Eof(); flags->Next()) {
        shown.push_back(box->Checked());
    }
    // The Null record shows unchecked, the same as 0.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
    flags->Edit();
    flags->FieldByName("COBRAR")->SetAsInteger(0);
    EXPECT_FALSE(box->Checked());
    flags->Cancel();
    EXPECT_TRUE(box->Checked());
    flags->Close();
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "0", "1", "0", "1", "closed"}));
}

TEST_F(BoundBoxTest, AClickWritesTheFieldBeforeTheChangeEventAndAReadOnlyBoxIgnoresIt)
{
    // Clears the "1" recorded when the box bound in SetUp, so only the clicks' events remain.
    seen.clear();
    // Clicking the checked box on record 1 puts the dataset into edit and writes 0 before the
    // change event runs, so that event records "0".
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(flags->State(), dsEdit);
    EXPECT_EQ(flags->FieldByName("COBRAR")->AsString(), "0");
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(flags->FieldByName("COBRAR")->AsString(), "1");
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1"}));
    // With the box read-only, the click changes neither the box nor the field, which stay at 1.
    box->Properties().SetReadOnly(true);
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(flags->FieldByName("COBRAR")->AsString(), "1");
}

}  // namespace
