// The cache of updates: what an update object is handed for each change, in which order, and what
// survives a failed or rolled-back apply.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "rtl/SysUtils.h"

namespace {

// Records what it would write: "<kind> ID=<new> OLD_ID=<old> NOME=<new>".
// Writes as if inside transaction 7 of its database.
class TransactedDataSet : public TClientDataSet {
public:
    using TClientDataSet::TClientDataSet;
    std::uint64_t CurrentTransaction() const override { return transaction; }
    std::uint64_t transaction = 7;
};

class RecordingUpdate : public TDataSetUpdateObject {
public:
    using TDataSetUpdateObject::TDataSetUpdateObject;
    std::vector<std::string> written;
    int failOnCall = 0;
    int calls = 0;

    void Apply(TUpdateKind kind, TDataSet& ds) override
    {
        ++calls;
        if (calls == failOnCall) {
            throw EDBEngineError(1, "ORA-00001: unique constraint (KAVRO.PK) violated");
        }
        const char* names[] = {"modify", "insert", "delete"};
        TField* id = ds.FieldByName("ID");
        written.push_back(std::string(names[static_cast<int>(kind)]) + " ID=" + id->AsString() +
                          " OLD_ID=" + VarToStr(id->OldValue()) + " NOME=" + ds.FieldByName("NOME")->AsString());
    }
};

struct CachedFixture : ::testing::Test {
    TComponent form{nullptr};
    TransactedDataSet* ds = nullptr;
    RecordingUpdate* upd = nullptr;

    void SetUp() override
    {
        ds = new TransactedDataSet(&form);
        ds->FieldDefs().Add("ID", ftInteger);
        ds->FieldDefs().Add("NOME", ftString, 20);
        ds->CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            ds->Append();
            ds->FieldByName("ID")->SetAsInteger(i);
            ds->FieldByName("NOME")->SetAsString("N" + std::to_string(i));
            ds->Post();
        }
        upd = new RecordingUpdate(&form);
        ds->SetCachedUpdates(true);
        ds->SetUpdateObject(upd);
        ds->First();
    }

    void change()
    {
        ds->Edit();
        ds->FieldByName("NOME")->SetAsString("Mudou");
        ds->Post();
        ds->Append();
        ds->FieldByName("ID")->SetAsInteger(4);
        ds->FieldByName("NOME")->SetAsString("Novo");
        ds->Post();
        ds->SetRecNo(2);
        ds->Delete();
    }
};

}  // namespace

TEST_F(CachedFixture, AppliesEveryChangeInOrderWithItsOldValues)
{
    EXPECT_FALSE(ds->UpdatesPending());
    change();
    EXPECT_TRUE(ds->UpdatesPending());
    ds->First();
    EXPECT_EQ(ds->UpdateStatus(), usModified);
    ds->ApplyUpdates();
    EXPECT_EQ(upd->written,
              (std::vector<std::string>{"modify ID=1 OLD_ID=1 NOME=Mudou", "insert ID=4 OLD_ID= NOME=Novo",
                                        "delete ID=2 OLD_ID=2 NOME=N2"}));
    EXPECT_TRUE(ds->UpdatesPending());  // until CommitUpdates
    ds->CommitUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(ds->UpdateStatus(), usUnmodified);
    EXPECT_EQ(ds->RecordCount(), 3);
}

TEST_F(CachedFixture, ARolledBackApplyWritesTheSameChangesAgain)
{
    change();
    upd->failOnCall = 2;
    try {
        ds->ApplyUpdates();
        FAIL() << "the failing write was swallowed";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 1);  // the database's error, as it came
        EXPECT_EQ(e.Message(), "ORA-00001: unique constraint (KAVRO.PK) violated");
    }
    ds->UpdatesRolledBack(6);  // another transaction: nothing to write again
    upd->written.clear();
    ds->ApplyUpdates();
    EXPECT_EQ(upd->written.size(), 2u);
    ds->UpdatesRolledBack(7);
    upd->written.clear();
    ds->ApplyUpdates();
    EXPECT_EQ(upd->written.size(), 3u);
    // Applying again in the same transaction does not write the same changes twice.
    upd->written.clear();
    ds->ApplyUpdates();
    EXPECT_TRUE(upd->written.empty());
    // A later change is written on its own.
    ds->First();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("De novo");
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(upd->written, (std::vector<std::string>{"modify ID=1 OLD_ID=1 NOME=De novo"}));
    // What was written outside a transaction was committed: a later rollback leaves it written.
    ds->transaction = 0;
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Direto");
    ds->Post();
    ds->ApplyUpdates();
    ds->UpdatesRolledBack(0);
    upd->written.clear();
    ds->ApplyUpdates();
    EXPECT_TRUE(upd->written.empty());
}

TEST_F(CachedFixture, CancelUpdatesPutsEverythingBack)
{
    change();
    ds->First();
    EXPECT_EQ(ds->FieldByName("NOME")->OldValue().AsString(), "N1");  // the value as fetched
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Outra vez");
    EXPECT_EQ(ds->FieldByName("NOME")->OldValue().AsString(), "N1");
    ds->CancelUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    std::vector<std::string> names;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        names.push_back(ds->FieldByName("NOME")->AsString());
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "N1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "N2"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Novo"), names.end());
    // An inserted record deleted again leaves nothing to write.
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(5);
    ds->Post();
    ds->Delete();
    EXPECT_FALSE(ds->UpdatesPending());
    ds->ApplyUpdates();
    EXPECT_TRUE(upd->written.empty());
}

TEST_F(CachedFixture, UpdateObjectFreedFirstIsForgotten)
{
    change();
    delete upd;
    EXPECT_EQ(ds->UpdateObject(), nullptr);
    EXPECT_THROW(ds->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(ds->UpdatesPending());
}

TEST_F(CachedFixture, ADisplayValueWrittenIntoARowIsNeitherCachedNorAnEvent)
{
    int posts = 0;
    ds->BeforePost = [&posts](TDataSet*) { ++posts; };
    ds->AfterPost = [&posts](TDataSet*) { ++posts; };
    ds->SetValueAt(2, *ds->FieldByName("NOME"), Variant("12,5000"));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(ds->ValueAt(2, *ds->FieldByName("NOME")).AsString(), "12,5000");
    // A later change of that row reads it as fetched for its old values.
    ds->SetRecNo(2);
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "12,5000");
    ds->Edit();
    ds->FieldByName("ID")->SetAsInteger(20);
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(upd->written, (std::vector<std::string>{"modify ID=20 OLD_ID=2 NOME=12,5000"}));
    // The row being edited shows it at once.
    ds->SetRecNo(3);
    ds->Edit();
    ds->SetValueAt(3, *ds->FieldByName("NOME"), Variant("1,0000"));
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "1,0000");
    EXPECT_THROW(ds->SetValueAt(9, *ds->FieldByName("NOME"), Variant("x")), EDatabaseError);
}
