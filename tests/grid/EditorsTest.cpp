// The stand-alone editors' change event and the bound check box's click.
#include <gtest/gtest.h>

#include "GridFixture.h"
#include "grid/Editors.h"
#include "vcl/UserInput.h"

namespace {

class EditorsTest : public GridFixture {};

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

TEST_F(EditorsTest, AClickOnABoundBoxWritesItsFieldFirstAndAReadOnlyBoxIgnoresIt)
{
    auto* box = new TcxDBCheckBox(form);
    box->SetParent(form);
    box->DataBinding().SetDataSource(source);
    box->DataBinding().SetDataField("SEQ");
    Variant seen;
    box->Properties().OnChange = [&](TObject*) { seen = orders->FieldByName("SEQ")->Value(); };
    form->Show();
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(orders->State(), dsEdit);
    EXPECT_EQ(seen.AsInteger(), 1);
    orders->FieldByName("SEQ")->SetAsInteger(7);
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 0);
    box->Properties().SetReadOnly(true);
    ASSERT_EQ(UserClick(*box), "");
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(orders->FieldByName("SEQ")->AsInteger(), 0);
}

}  // namespace
