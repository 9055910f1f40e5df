// What data-aware controls and grid views hear through a data source, and the hand-over of a
// control's text before a post.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"

namespace {

// Turns each notification this link receives into a short word in heard, so a test can compare a
// whole sequence of notifications as one string.
class RecordingLink : public TDataLink {
public:
    // Notifications in the order they arrived; take empties it.
    std::vector<std::string> heard;
    // Optional hook that runs after "update-data" is recorded, so a test can write into the record
    // at the moment the post asks the link for its data.
    std::function<void()> onUpdateData;
    // Joins heard with single spaces and clears it, so each check sees only what happened since
    // the previous take; with nothing heard it returns an empty string.
    std::string take()
    {
        std::string s;
        for (const auto& e : heard) {
            s += (s.empty() ? "" : " ") + e;
        }
        heard.clear();
        return s;
    }

protected:
    void ActiveChanged() override { heard.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { heard.push_back(Editing() ? "editing" : "not-editing"); }
    void DataSetChanged() override { heard.push_back("dataset"); }
    void DataSetScrolled(int distance) override { heard.push_back("scrolled " + std::to_string(distance)); }
    void RecordChanged(TField* field) override
    {
        // A change to the whole record comes with a null field and is recorded as "record"; a
        // change to one field records its name, for example "field NOME".
        heard.push_back(field == nullptr ? "record" : "field " + field->FieldName());
    }
    void UpdateData() override
    {
        heard.push_back("update-data");
        if (onUpdateData) {
            onUpdateData();
        }
    }
};

// Builds three posted rows, ID 1 to 3 with NOME "N1" to "N3", and leaves the cursor on the first
// row so tests start from N1.
std::unique_ptr<TClientDataSet> makeNames()
{
    auto ds = std::make_unique<TClientDataSet>(nullptr);
    ds->FieldDefs().Add("ID", ftInteger);
    ds->FieldDefs().Add("NOME", ftString, 20);
    ds->CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds->Append();
        ds->FieldByName("ID")->SetAsInteger(i);
        ds->FieldByName("NOME")->SetAsString("N" + std::to_string(i));
        ds->Post();
    }
    ds->First();
    return ds;
}

}  // namespace

TEST(DataLink, HearsTheDataSetThroughItsSource)
{
    auto ds = makeNames();
    TDataSource source(nullptr);
    RecordingLink link;
    link.SetDataSource(&source);
    EXPECT_FALSE(link.Active());
    // The link was attached while the source had no dataset, so it becomes active only now that an
    // open dataset is set.
    source.SetDataSet(ds.get());
    EXPECT_EQ(link.take(), "active");
    std::vector<std::string> sourceEvents;
    // These handlers are hooked after activation, so the vector holds only the events from the
    // navigation below.
    source.OnStateChange = [&](TObject*) { sourceEvents.push_back("state"); };
    source.OnDataChange = [&](TObject*, TField* f) { sourceEvents.push_back(f == nullptr ? "data" : f->FieldName()); };

    ds->Next();
    // One Next from the first row reports a scroll distance of 1.
    EXPECT_EQ(link.take(), "scrolled 1");
    ds->Edit();
    EXPECT_EQ(link.take(), "editing record");
    ds->FieldByName("NOME")->SetAsString("Outro");
    EXPECT_EQ(link.take(), "field NOME");
    ds->Post();
    // Post asks the links for pending data first, then leaves edit state, and then reports that
    // the whole dataset changed.
    EXPECT_EQ(link.take(), "update-data not-editing dataset");
    EXPECT_EQ(source.State(), dsBrowse);
    // Next gives "data"; Edit gives "state" then "data"; the field change gives "NOME"; Post gives
    // "state" then "data".
    EXPECT_EQ(sourceEvents, (std::vector<std::string>{"data", "state", "data", "NOME", "state", "data"}));

    // Nested DisableControls: silence until the outermost EnableControls, then one change.
    ds->DisableControls();
    // The second call nests inside the first, so only the outermost EnableControls below restores
    // notification.
    ds->DisableControls();
    ds->First();
    ds->Next();
    ds->EnableControls();
    // One EnableControls is still pending, so First and Next produced nothing.
    EXPECT_EQ(link.take(), "");
    ds->EnableControls();
    // The scrolls made while disabled come out as a single dataset-changed notification, not as
    // scroll distances.
    EXPECT_EQ(link.take(), "dataset");

    ds->Close();
    EXPECT_EQ(link.take(), "inactive");
    ds->Open();
    EXPECT_EQ(link.take(), "active");
    ds.reset();  // the dataset goes away first: the source and its link let go of it
    EXPECT_EQ(link.take(), "inactive");
    // The source clears its pointer as well, so it does not keep pointing at the destroyed
    // dataset.
    EXPECT_EQ(source.DataSet(), nullptr);
}

// A field link moved from one open source to another once kept the first one's field (a form's
// text bound at opening to another source showed nothing).
TEST(DataLink, MovedBetweenTwoOpenSourcesItTakesTheNewOnesField)
{
    auto nomes = makeNames();
    auto outros = makeNames();
    // Moving outros to its last row makes "N3" tell the second source's field apart from the first
    // source's "N1".
    outros->Last();
    TDataSource primeira(nullptr);
    TDataSource segunda(nullptr);
    primeira.SetDataSet(nomes.get());
    segunda.SetDataSet(outros.get());
    TFieldDataLink link;
    link.SetFieldName("NOME");
    link.SetDataSource(&primeira);
    ASSERT_NE(link.Field(), nullptr);
    EXPECT_EQ(link.Field()->AsString(), "N1");
    // Changing the source must resolve NOME again against the new dataset; a field kept from the
    // first source would still read "N1".
    link.SetDataSource(&segunda);
    ASSERT_NE(link.Field(), nullptr);
    EXPECT_EQ(link.Field()->AsString(), "N3");
}

TEST(DataLink, ControlHandsItsTextOverBeforeThePost)
{
    auto ds = makeNames();
    TDataSource source(nullptr);
    source.SetDataSet(ds.get());
    // An edit box on NOME: typing marks the link modified; the post asks for the text.
    TFieldDataLink edit;
    std::string shown;
    std::string typed;
    // Acts as the control's display: it shows the field's display text, or an empty string when
    // the link has no field.
    edit.OnDataChange = [&](TObject*) { shown = edit.Field() == nullptr ? "" : edit.Field()->DisplayText(); };
    // Writes the typed text into the field when the post asks the link for its data.
    edit.OnUpdateData = [&](TObject*) { edit.Field()->SetText(typed); };
    edit.SetDataSource(&source);
    // The name is set after the source, and resolving it fires OnDataChange, so shown is already
    // "N1".
    edit.SetFieldName("NOME");
    EXPECT_EQ(shown, "N1");
    ASSERT_TRUE(edit.Edit());  // AutoEdit puts the dataset into edit
    EXPECT_EQ(ds->State(), dsEdit);
    typed = "Digitado";
    edit.Modified();
    // The post calls OnUpdateData, which writes "Digitado" into NOME before the record is stored.
    ds->Post();
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Digitado");
    ds->Next();
    EXPECT_EQ(shown, "N2");
    source.SetAutoEdit(false);
    // With AutoEdit off, Edit returns false and does not switch the dataset out of browse.
    EXPECT_FALSE(edit.Edit());
    EXPECT_EQ(ds->State(), dsBrowse);
    ds->Close();
    // Closing releases the link's field, and the resulting OnDataChange shows an empty string.
    EXPECT_EQ(edit.Field(), nullptr);
    EXPECT_EQ(shown, "");
}

TEST(ClientDataSet, FilledFromAnotherDataSetThroughItsProvider)
{
    TComponent form(nullptr);
    auto source = makeNames();
    source->Next();
    int sourceScrolls = 0;
    source->AfterScroll = [&](TDataSet*) { ++sourceScrolls; };
    // The form owns both the provider and the client dataset; the client dataset refers to the
    // provider only by the name "dspMain".
    auto* provider = new TDataSetProvider(&form);
    provider->SetName("dspMain");
    provider->SetDataSet(source.get());
    auto* cds = new TClientDataSet(&form);
    cds->SetProviderName("dspMain");
    cds->Open();
    // Opening copies all three rows from the provider's dataset, along with NOME's declared size
    // of 20.
    EXPECT_EQ(cds->RecordCount(), 3);
    EXPECT_EQ(cds->FieldByName("NOME")->Size(), 20);
    EXPECT_EQ(cds->FieldByName("NOME")->AsString(), "N1");
    // Filling does not move the source: it is still on row 2, and AfterScroll never ran.
    EXPECT_EQ(source->RecNo(), 2);
    EXPECT_EQ(sourceScrolls, 0);
    cds->Edit();
    cds->FieldByName("NOME")->SetAsString("Só aqui");
    cds->Post();
    // The edit lives only in the client dataset; the source's row 2 keeps "N2".
    EXPECT_EQ(source->FieldByName("NOME")->AsString(), "N2");
    source.reset();  // the provider lets go of its dataset
    EXPECT_EQ(provider->DataSet(), nullptr);
    cds->Close();
    // With the provider's dataset gone, opening again has nothing to fill from and throws.
    EXPECT_THROW(cds->Open(), EDatabaseError);
}
