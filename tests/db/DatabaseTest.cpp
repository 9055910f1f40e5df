// The database component on the stand-in: attaching to the host's session, logging in by itself,
// sessions, transactions with autocommit outside them, the guard, and datasets that outlive it.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "db/Session.h"
#include "db/TransactionGuard.h"
#include "support/DbFixture.h"

using dbtest::DbTest;
using dbtest::ExpectRows;

namespace {

class DatabaseTest : public DbTest {
protected:
    std::string Schema() const override
    {
        return "CREATE TABLE KAVRO.NOTA (ID NUMBER(9) NOT NULL, TEXTO VARCHAR2(40));\n"
               "INSERT INTO KAVRO.NOTA (ID, TEXTO) VALUES (1, 'um');\n";
    }

    std::unique_ptr<TQuery> query(const std::string& sql, const std::string& dbName = "data_base")
    {
        auto q = std::make_unique<TQuery>(nullptr);
        q->SetDatabaseName(dbName);
        q->SQL().Add(sql);
        return q;
    }

    void exec(const std::string& sql)
    {
        auto q = query(sql);
        q->ExecSQL();
    }
};

}  // namespace

TEST_F(DatabaseTest, AttachedDatabaseUsesTheHostSessionAndDetachingLeavesItOpen)
{
    TDatabase& db = world->Database();
    int afterConnect = 0;
    db.AfterConnect = [&](TObject*) { ++afterConnect; };
    // Found by name without regard to case.
    EXPECT_EQ(Session().FindDatabase("DATA_BASE"), &db);
    EXPECT_EQ(Session().FindDatabase("Data_base"), &db);
    auto q = query("select TEXTO from KAVRO.NOTA");
    q->Open();
    EXPECT_EQ(q->FieldByName("TEXTO")->AsString(), "um");
    EXPECT_TRUE(db.IsAttached());
    EXPECT_EQ(db.DataSetCount(), 1);

    db.SetHandle(nullptr);  // detach: the datasets close, the host's session stays usable
    EXPECT_FALSE(q->Active());
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(world->Host().Execute("select count(*) N from KAVRO.NOTA").rows.at(0).at(0).AsInteger(), 1);

    db.SetHandle(&world->Host());
    db.Close();  // closing while attached only detaches
    EXPECT_EQ(world->Host().Execute("select count(*) N from KAVRO.NOTA").rows.size(), 1u);
    db.SetHandle(&world->Host());
    q->Open();
    EXPECT_EQ(afterConnect, 0);  // attaching never runs the after-connect steps
}

TEST_F(DatabaseTest, OwnConnectionLogsInFromParamsAndRunsAfterConnect)
{
    TDatabase& db = world->Database();
    db.SetHandle(nullptr);
    std::vector<std::string> seen;
    db.AfterConnect = [&](TObject*) {
        // The after-connect steps run their own queries on the same database.
        auto q = query("select count(*) N from KAVRO.NOTA", "Data_Base");
        q->Open();
        seen.push_back("after-connect " + q->FieldByName("N")->AsString());
    };
    auto q = query("select ID from KAVRO.NOTA");
    q->Open();  // opening a query connects the database by itself
    EXPECT_TRUE(db.Connected());
    EXPECT_FALSE(db.IsAttached());
    EXPECT_EQ(seen, (std::vector<std::string>{"after-connect 1"}));
    q->Close();
    q->Open();
    EXPECT_EQ(seen.size(), 1u);

    db.Close();
    db.Params().SetValues("PASSWORD", "errada");
    try {
        q->Open();
        FAIL() << "logged in with a wrong password";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 1017);  // the database's own refusal, unchanged
        EXPECT_EQ(e.Message().rfind("ORA-01017", 0), 0u) << e.Message();
    }
    EXPECT_FALSE(db.Connected());
}

TEST_F(DatabaseTest, AHandleOfAnotherSessionIsRefused)
{
    TSession other(nullptr, "Outra");
    TDatabase theirs(nullptr);
    theirs.SetSessionName("Outra");
    theirs.SetDatabaseName("Deles");
    theirs.SetLoginPrompt(false);
    theirs.Params().Assign(world->Database().Params());
    theirs.Open();
    for (auto [db, handle] : {std::pair<TDatabase*, oracle::Connection*>{&world->Database(), theirs.Handle()}}) {
        try {
            db->SetHandle(handle);
            FAIL() << "adopted a handle of another session";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(e.Message().find("Database handle owned by a different session"), std::string::npos);
        }
    }
    EXPECT_EQ(world->Database().Handle(), &world->Host());  // still attached as before
    TDatabase mine(nullptr);
    mine.SetSessionName("Outra");
    mine.SetDatabaseName("Meu");
    EXPECT_THROW(mine.SetHandle(&world->Host()), EDatabaseError);  // the host's session is the default one's
    mine.SetHandle(theirs.Handle());
    EXPECT_TRUE(mine.Connected());
}

TEST_F(DatabaseTest, FreeingTheDatabaseClosesAndDetachesItsDataSets)
{
    auto q = query("select ID from KAVRO.NOTA");
    int closes = 0;
    q->AfterClose = [&](TDataSet*) { ++closes; };
    q->Open();
    world.reset();  // the data module goes first; the form's query stays
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(closes, 1);
    EXPECT_THROW(q->Open(), EDatabaseError);
}

TEST_F(DatabaseTest, StatementsOutsideATransactionAreCommittedAtOnce)
{
    TDatabase& db = world->Database();
    exec("insert into KAVRO.NOTA (ID, TEXTO) values (2, 'dois')");
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"2"}});

    db.StartTransaction();
    EXPECT_TRUE(db.InTransaction());
    EXPECT_THROW(db.StartTransaction(), EDatabaseError);
    exec("insert into KAVRO.NOTA (ID, TEXTO) values (3, 'tres')");
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"2"}});  // not yet visible
    db.Rollback();
    EXPECT_FALSE(db.InTransaction());
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"2"}});

    // A COMMIT inside a block ends the open transaction with it.
    db.StartTransaction();
    exec("delete KAVRO.NOTA where ID = 2");
    exec("begin insert into KAVRO.NOTA (ID, TEXTO) values (4, 'quatro'); commit; end;");
    EXPECT_FALSE(db.InTransaction());
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"4"}});
}

TEST_F(DatabaseTest, TheGuardCommitsOnlyAtTheOutermostLevelAndRollsBackUnlessCommitted)
{
    TDatabase& db = world->Database();
    {
        TTransactionGuard outer(db);
        EXPECT_TRUE(outer.Owner());
        {
            TTransactionGuard inner(db);
            EXPECT_FALSE(inner.Owner());
            exec("insert into KAVRO.NOTA (ID, TEXTO) values (5, 'cinco')");
            inner.Commit();  // not the outermost: nothing is committed yet
            EXPECT_TRUE(db.InTransaction());
        }
        EXPECT_TRUE(db.InTransaction());
        outer.Commit();
    }
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"5"}});
    try {
        TTransactionGuard guard(db);
        exec("insert into KAVRO.NOTA (ID, TEXTO) values (6, 'seis')");
        throw EDatabaseError("falhou");
    } catch (const EDatabaseError&) {
    }
    EXPECT_FALSE(db.InTransaction());
    ExpectRows(*world, "select ID from KAVRO.NOTA order by ID", {{"1"}, {"5"}});
}
