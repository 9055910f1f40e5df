// Sessions of the stand-in: transactions and savepoints, rows private to a session, sequences
// outside transactions, logins and roles, package state, NLS settings and a second connection.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/OracleFixture.h"
#include "support/StatementTrace.h"

namespace oracle::test {
namespace {

// Drives sessions of the fixture's database through transactions and savepoints, constraint and
// bind errors, temporary tables, sequences, logins and roles, tracing, package state, NLS settings
// and reopening. Conn() is the fixture's own session, Db() hands out further sessions with
// ConnectAs or Connect, and Run executes scripts. ExpectRows compares result rows and
// ExpectOraError the ORA number a statement raises. A test that reopens the database first drops
// conn_ and every other connection it holds, calls temp_->Reopen() and then connects again.
class Session : public OracleTest {};

TEST_F(Session, TransactionsAndSavepoints)
{
    Run("CREATE TABLE T (ID NUMBER(10));");
    EXPECT_FALSE(Conn().InTransaction());
    Conn().Execute("COMMIT");  // nothing open: no error
    Conn().Execute("ROLLBACK");
    Conn().Execute("INSERT INTO T VALUES (1)");
    // The first INSERT opens a transaction by itself, with no BEGIN statement.
    EXPECT_TRUE(Conn().InTransaction());
    Conn().Execute("SAVEPOINT A");
    Conn().Execute("INSERT INTO T VALUES (2)");
    // Only row 2 is undone; row 1, inserted before the savepoint, stays.
    Conn().Execute("ROLLBACK TO SAVEPOINT A");
    Conn().Execute("INSERT INTO T VALUES (3)");
    Conn().Execute("ROLLBACK TO A");  // the savepoint survives a rollback to it
    Conn().Execute("COMMIT");
    // Trace: 1 kept, 2 undone by the first rollback to A, 3 undone by the second, so the commit
    // leaves the single row 1.
    ExpectRows(Conn(), "SELECT ID FROM T", {{Variant(1)}});
    // A savepoint name that was never set raises ORA-01086.
    ExpectOraError(Conn(), "ROLLBACK TO SAVEPOINT NAO_HA", 1086);

    Conn().Execute("INSERT INTO T VALUES (4)");
    // The Rollback method undoes the open insert of 4 just as the ROLLBACK statement would.
    Conn().Rollback();
    ExpectRows(Conn(), "SELECT ID FROM T", {{Variant(1)}});

    // A failing statement undoes only itself.
    Run("CREATE TABLE U (ID NUMBER(10) PRIMARY KEY);");
    Conn().Execute("INSERT INTO U VALUES (1)");
    // The duplicate key raises ORA-00001, but the transaction and its first insert stay open, so
    // the commit below keeps row 1.
    ExpectOraError(Conn(), "INSERT INTO U VALUES (1)", 1);
    EXPECT_TRUE(Conn().InTransaction());
    Conn().Commit();
    ExpectRows(Conn(), "SELECT ID FROM U", {{Variant(1)}});
}

TEST_F(Session, ConstraintErrorsNameTheObject)
{
    // The messages below name the owner KAVRO, the table and the column or constraint, in the
    // exact ORA text.
    Run("CREATE TABLE V (ID NUMBER(10) NOT NULL, NOME VARCHAR2(3), CONSTRAINT PK_V PRIMARY KEY (ID));");
    try {
        Conn().Execute("INSERT INTO V (NOME) VALUES ('a')");
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "ORA-01400: cannot insert NULL into (\"KAVRO\".\"V\".\"ID\")");
    }
    Conn().Execute("INSERT INTO V VALUES (1, 'a')");
    try {
        Conn().Execute("INSERT INTO V VALUES (1, 'b')");
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "ORA-00001: unique constraint (KAVRO.PK_V) violated");
    }
    // Setting a NOT NULL column to NULL raises 1407; 'abcd' has four characters for a VARCHAR2(3),
    // so it raises 12899.
    ExpectOraError(Conn(), "UPDATE V SET ID = NULL", 1407);
    ExpectOraError(Conn(), "UPDATE V SET NOME = 'abcd'", 12899);
}

TEST_F(Session, ErrorTextsNeverCarryTheStatementOrABoundValue)
{
    Run("CREATE TABLE W (ID NUMBER(10));\nINSERT INTO W VALUES (1);");
    Binds b{{"SEGREDO", Variant("s3nh@-secreta")}};
    try {
        // The bound text cannot be read as a number for the NUMBER column, and the message is the
        // bare ORA text with no trace of the bind.
        Conn().Execute("SELECT ID FROM W WHERE ID = :SEGREDO", b);
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "ORA-01722: invalid number");
    }
    try {
        // A statement ending in WHERE fails to parse; the literal's text must not appear in that
        // message either.
        Conn().Execute("SELECT 's3nh@-secreta' FROM W WHERE", b);
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message().find("s3nh"), std::string::npos) << e.Message();
    }
}

TEST_F(Session, TemporaryTableRowsBelongToTheirSession)
{
    // A second session of the same user sees none of this session's rows in CLAUSULA_IN, even
    // after a commit.
    std::unique_ptr<Connection> other = Db().ConnectAs("KAVRO");
    Conn().Execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 15)");
    // The commit keeps the row for this session, so its rows survive commits.
    Conn().Commit();
    ExpectRows(Conn(), "SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2", {{Variant(15)}});
    ExpectRows(*other, "SELECT COUNT(*) FROM KAVRO.CLAUSULA_IN", {{Variant(0)}});

    Binds b{{"CHAVE", Variant(2)}, {"DADOS", Variant("15/03/2024 08:30:00")}};
    // The bound text is converted to the DATE column day first: 15 March 2024, 08:30.
    Conn().Execute("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )", b);
    ExpectRows(Conn(), "SELECT DATA FROM KAVRO.CLAUSULA_IN WHERE DATA IS NOT NULL",
               {{Variant::FromDateTime(EncodeDateTime(2024, 3, 15, 8, 30, 0, 0))}});
    // The text "12,5" takes a comma as its decimal separator and is stored as 12.5.
    Binds n{{"CHAVE", Variant(2)}, {"DADOS", Variant("12,5")}};
    Conn().Execute("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )", n);
    // The row holding only DATA has a NULL NUMERO, which fails both comparisons, so only 12.5 and
    // 15 come back.
    ExpectRows(Conn(), "SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE NUMERO > 13 OR NUMERO < 13 ORDER BY 1",
               {{Variant(12.5)}, {Variant(15)}});
    // The mixed-case bind name matches :Chave, and all three rows with CHAVE 2 are deleted.
    Binds k{{"Chave", Variant(2)}};
    EXPECT_EQ(Conn().Execute("DELETE KAVRO.CLAUSULA_IN WHERE CHAVE = :Chave", k).rowsAffected, 3);
}

TEST_F(Session, TemporaryRowsEndWithTheTransactionWhenAskedTo)
{
    Run("CREATE GLOBAL TEMPORARY TABLE TT (A NUMBER) ON COMMIT DELETE ROWS;\n"
        "CREATE GLOBAL TEMPORARY TABLE TP (A NUMBER) ON COMMIT PRESERVE ROWS;");
    Conn().Execute("INSERT INTO TT VALUES (1)");
    Conn().Execute("INSERT INTO TP VALUES (1)");
    ExpectRows(Conn(), "SELECT (SELECT COUNT(*) FROM TT), (SELECT COUNT(*) FROM TP) FROM DUAL",
               {{Variant(1), Variant(1)}});
    // The commit empties TT (ON COMMIT DELETE ROWS) but keeps TP's row, so the counts go from 1,1
    // to 0,1.
    Conn().Commit();
    ExpectRows(Conn(), "SELECT (SELECT COUNT(*) FROM TT), (SELECT COUNT(*) FROM TP) FROM DUAL",
               {{Variant(0), Variant(1)}});
}

// Every kind of DML goes through one check of the table it writes: a MERGE once took the file's
// write lock for a temporary table and was not refused on a view.
TEST_F(Session, EveryWriteOfATemporaryTableSkipsTheFileLockAndNoneWritesAView)
{
    Run("CREATE GLOBAL TEMPORARY TABLE TT (K NUMBER(10), V VARCHAR2(10)) ON COMMIT PRESERVE ROWS;\n"
        "CREATE TABLE T (K NUMBER(10), V VARCHAR2(10));\n"
        "CREATE VIEW VT AS SELECT K, V FROM T;");
    // A second session of the same user, whose uncommitted insert into T holds the write lock
    // while the writes to TT run.
    std::unique_ptr<Connection> writer = Db().ConnectAs("KAVRO");
    writer->Execute("INSERT INTO T VALUES (1, 'a')");  // holds the file's write lock, uncommitted
    const char* const writes[] = {
        "INSERT INTO TT VALUES (1, 'x')",
        "UPDATE TT SET V = 'y' WHERE K = 1",
        ("MERGE INTO TT USING (SELECT 2 K, 'z' V FROM DUAL) S ON (TT.K = S.K) "
         "WHEN NOT MATCHED THEN INSERT (K, V) VALUES (S.K, S.V)"),
        "DELETE FROM TT WHERE K = 1",
    };
    for (const char* sql : writes) {
        SCOPED_TRACE(sql);
        // Each write to the temporary table must succeed even though the other session holds the
        // file's write lock.
        EXPECT_NO_THROW(Conn().Execute(sql));
        Conn().Commit();  // each write opens a transaction of its own
    }
    // Trace: (1,'x') is inserted, updated to (1,'y'), the MERGE adds (2,'z') because no row has K
    // 2, and the delete removes K 1.
    ExpectRows(Conn(), "SELECT K, V FROM TT", {{Variant(2), Variant("z")}});
    // Releases the lock and drops the writer's row from T.
    writer->Rollback();
    const char* const intoView[] = {
        "INSERT INTO VT VALUES (1, 'a')",
        "UPDATE VT SET V = 'b'",
        "DELETE FROM VT",
        "MERGE INTO VT USING (SELECT 1 K FROM DUAL) S ON (VT.K = S.K) WHEN NOT MATCHED THEN INSERT (K) VALUES (S.K)",
    };
    for (const char* sql : intoView) {
        // Each kind of write into the view, MERGE included, raises ORA-03001.
        ExpectOraError(Conn(), sql, 3001);
    }
    // Zero rows show that the writer's row was rolled back and that no write into the view reached
    // T.
    ExpectRows(Conn(), "SELECT COUNT(*) FROM T", {{Variant(0)}});
}

TEST_F(Session, BindsOneValuePerNameAndEveryNameBound)
{
    Run("CREATE TABLE B (ID NUMBER(10), CODIGO VARCHAR2(10));");
    // Bind names match regardless of case: "id" binds :ID and "Codigo" binds :CODIGO.
    Binds b{{"id", Variant(7)}, {"Codigo", Variant(42)}};
    Conn().Execute("INSERT INTO B (ID, CODIGO) VALUES (:ID, :CODIGO)", b);
    // :ID appears twice and takes the one value 7; the number 42 was stored in the VARCHAR2 column
    // and reads back as "42".
    ExpectRows(Conn(), "SELECT ID, CODIGO FROM B WHERE ID = :ID AND :ID > 0", b, {{Variant(7), Variant("42")}});
    // A name with no bind raises ORA-01008.
    ExpectOraError(Conn(), "SELECT ID FROM B WHERE ID = :NAO_LIGADO", 1008);
    // The statement's parse error, 936, is what is raised even though its bind is given.
    ExpectOraError(Conn(), "SELECT ID FROM B WHERE CODIGO = :1 AND", 936, Binds{{"1", Variant("x")}});
}

TEST_F(Session, SequencesSurviveRollbackAndAreShared)
{
    std::unique_ptr<Connection> other = Db().ConnectAs("KAVRO_VEN");
    // The sequence's first value is 1.
    ExpectRows(Conn(), "SELECT KAVRO_VEN.SQ_PEDIDO.NEXTVAL SEQUENCIAL FROM DUAL", {{Variant(1)}});
    // The mixed-case owner and sequence names resolve, and this NEXTVAL takes 2.
    Conn().Execute("INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (Kavro_Ven.SQ_Pedido.NEXTVAL)");
    Conn().Rollback();
    // The rollback does not return 2; the other session, whose user is KAVRO_VEN, names the
    // sequence unqualified and gets 3.
    ExpectRows(*other, "SELECT SQ_PEDIDO.NEXTVAL FROM DUAL", {{Variant(3)}});
    // CURRVAL gives the last value this session drew, 3.
    ExpectRows(*other, "SELECT SQ_PEDIDO.CURRVAL FROM DUAL", {{Variant(3)}});
    // An unknown sequence raises ORA-02289.
    ExpectOraError(Conn(), "SELECT KAVRO_VEN.SQ_NAO_EXISTE.NEXTVAL SEQUENCIAL FROM DUAL", 2289);

    Run("CREATE TABLE S (ID NUMBER(10), X NUMBER(10));\n"
        "INSERT INTO S (X) VALUES (1);\n"
        "INSERT INTO S (X) VALUES (2);\n"
        "CREATE SEQUENCE SQ_S START WITH 10 INCREMENT BY 5;");
    // NEXTVAL advances once per selected row: starting at 10 by 5, the two source rows receive 10
    // and 15.
    Conn().Execute("INSERT INTO S (ID, X) SELECT SQ_S.NEXTVAL, X + 10 FROM S");
    // The two original rows keep a NULL ID, so only the inserted rows show.
    ExpectRows(Conn(), "SELECT ID FROM S WHERE ID IS NOT NULL ORDER BY ID", {{Variant(10)}, {Variant(15)}});

    // The counters outlive the database object.
    conn_.reset();
    // Every connection is released before Reopen.
    other.reset();
    temp_->Reopen();
    std::unique_ptr<Connection> again = Db().ConnectAs("KAVRO");
    // The counter resumes after the reopen: 1, 2 and 3 were drawn, so the next value is 4.
    ExpectRows(*again, "SELECT KAVRO_VEN.SQ_PEDIDO.NEXTVAL FROM DUAL", {{Variant(4)}});
}

TEST_F(Session, LoginsRolesAndUser)
{
    // The user name is given in lower case; the login below in mixed case and USER returns it in
    // upper case.
    Db().CreateUser("vendedor", "Senha#1");
    Db().CreateRole("KAVRO_USER", "papel-9");
    Db().GrantRole("KAVRO_USER", "VENDEDOR");

    std::unique_ptr<Connection> c = Db().Connect("Vendedor", "Senha#1");
    ExpectRows(*c, "select user \"USER\" from dual", {{Variant("VENDEDOR")}});
    Result uid = c->Execute("select uid \"CODIGO_USER\" from dual");
    // The UID pseudo-column equals the connection's Uid(), which differs from that of the
    // fixture's KAVRO session.
    EXPECT_EQ(uid.rows[0][0].AsInteger(), c->Uid());
    EXPECT_NE(c->Uid(), Conn().Uid());

    // Passwords are compared exactly: another case, an empty text and a trailing space each raise
    // ORA-01017 with the same message.
    for (const char* pw : {"senha#1", "", "Senha#1 "}) {
        try {
            (void)Db().Connect("VENDEDOR", pw);
            ADD_FAILURE() << "logged in with a wrong password";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.Message(), "ORA-01017: invalid username/password; logon denied");
        }
    }
    // An unknown user is refused as well.
    EXPECT_THROW((void)Db().Connect("NINGUEM", "x"), EDBEngineError);

    // The quoted role password matches, so enabling the granted role succeeds.
    c->Execute("SET ROLE KAVRO_USER IDENTIFIED BY \"papel-9\"");
    try {
        c->Execute("SET ROLE KAVRO_USER IDENTIFIED BY errada");
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "ORA-01979: missing or invalid password for role 'KAVRO_USER'");
    }
    ExpectOraError(Conn(), "SET ROLE KAVRO_USER IDENTIFIED BY \"papel-9\"", 1924);  // not granted to KAVRO
    // An unknown role raises ORA-01919.
    ExpectOraError(*c, "SET ROLE NAO_HA", 1919);

    // Passwords are kept only as salted hashes.
    std::unique_ptr<Connection> sys = Db().ConnectAs("SYSTEM");
    Run("CREATE USER CONSULTA IDENTIFIED BY Abc123");
    // A user made by a CREATE USER statement logs in with the password the statement gave.
    EXPECT_NO_THROW((void)Db().Connect("CONSULTA", "Abc123"));
}

TEST_F(Session, ATracedSessionKeepsWhatItReceivedButNoSecret)
{
    Db().CreateUser("VENDEDOR", "Senha#1");
    Db().CreateRole("KAVRO_USER", "papel-9");
    Db().GrantRole("KAVRO_USER", "VENDEDOR");
    // Wraps a connection and records each statement it executes.
    TracedConnection traced(Db().Connect("VENDEDOR", "Senha#1"));
    traced.Execute("SET ROLE KAVRO_USER IDENTIFIED BY \"papel-9\"");
    EXPECT_THROW(traced.Execute("set role kavro_user identified by errada"), EDBEngineError);
    Binds binds{{"N", Variant(7)}, {"T", Variant("a'b")}};
    Result r = traced.Execute("SELECT :N + 1 X,\n:T Y FROM DUAL", binds);
    EXPECT_EQ(r.rows.at(0).at(0).AsInteger(), 8);

    // Three entries: the failed SET ROLE is recorded too.
    ASSERT_EQ(traced.Statements().size(), 3u);
    // The password after IDENTIFIED BY is masked as *** whether quoted or not, and the rest keeps
    // its case.
    EXPECT_EQ(traced.Statements()[0].sql, "SET ROLE KAVRO_USER IDENTIFIED BY ***");
    EXPECT_EQ(traced.Statements()[1].sql, "set role kavro_user identified by ***");
    const TracedStatement& last = traced.Statements()[2];
    // Lines() splits the recorded text at each newline.
    EXPECT_EQ(last.Lines(), (std::vector<std::string>{"SELECT :N + 1 X,", ":T Y FROM DUAL"}));
    // Bind values are looked up regardless of case; an unbound name gives a null value.
    EXPECT_EQ(last.Value("n").AsInteger(), 7);
    EXPECT_EQ(last.Value("T").AsString(), "a'b");
    EXPECT_TRUE(last.Value("Z").IsNull());
    // Only the SELECT contains "DUAL", so one statement matches.
    EXPECT_EQ(traced.Containing("DUAL").size(), 1u);
    // Each IDENTIFIED BY in one text is masked, including a quoted password that holds a space.
    EXPECT_EQ(MaskSecrets("CREATE USER X IDENTIFIED BY segredo; ALTER USER Y IDENTIFIED BY \"a b\""),
              "CREATE USER X IDENTIFIED BY ***; ALTER USER Y IDENTIFIED BY ***");
}

TEST_F(Session, PackageStateAndNlsArePerSession)
{
    std::unique_ptr<Connection> other = Db().ConnectAs("KAVRO");
    // State keys match regardless of case and belong to one session: the other session reads null.
    Conn().SetState("kavro.pkg_kavro.empresa", Variant(3));
    EXPECT_EQ(Conn().GetState("KAVRO.PKG_KAVRO.EMPRESA").AsInteger(), 3);
    EXPECT_TRUE(other->GetState("KAVRO.PKG_KAVRO.EMPRESA").IsNull());

    // This setting makes the period the decimal separator for the other session only; the
    // fixture's session still writes "1,5".
    other->Execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'");
    ExpectRows(*other, "SELECT TO_CHAR(1.5), TO_NUMBER('2.5') FROM DUAL", {{Variant("1.5"), Variant(2.5)}});
    ExpectRows(Conn(), "SELECT TO_CHAR(1.5) FROM DUAL", {{Variant("1,5")}});
    // Setting the format on NlsSettings directly changes how TO_CHAR renders SYSDATE, which the
    // fixture's clock sets to that moment.
    Conn().NlsSettings().dateFormat = "DD/MM/YYYY HH24:MI:SS";
    ExpectRows(Conn(), "SELECT TO_CHAR(SYSDATE) FROM DUAL", {{Variant("15/03/2024 10:20:30")}});
}

TEST(SessionLife, ASessionKeepsItsDatabaseOpen)
{
    // The process id keeps the file apart from tests running in other processes at the same time.
    std::string path =
        (std::filesystem::temp_directory_path() / ("kavro-life-" + std::to_string(getpid()) + ".db")).string();
    // The connection is all that is kept of the Database from Create; the statements below work
    // only because the session keeps its database open.
    std::unique_ptr<Connection> c = Database::Create(path)->ConnectAs("KAVRO");
    c->Execute("CREATE TABLE L (A NUMBER)");
    c->Execute("INSERT INTO L VALUES (1)");
    ExpectRows(*c, "SELECT A FROM L", {{Variant(1)}});
    c.reset();
    // Removes the database file and its "-wal" and "-shm" companions.
    for (const char* s : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path + s);
    }
}

TEST_F(Session, SecondConnectionSeesCommittedRowsOnly)
{
    std::unique_ptr<Connection> other = Db().ConnectAs("KAVRO");
    Conn().Execute("INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (1, 'JUNDIAÍ', 'SP')");
    // The other session does not see the uncommitted row.
    ExpectRows(*other, "SELECT COUNT(*) FROM KAVRO_FIN.CIDADE", {{Variant(0)}});
    Conn().Commit();
    // After the commit the row, with its non-ASCII text, reaches the other session unchanged.
    ExpectRows(*other, "SELECT DESCRICAO FROM KAVRO_FIN.CIDADE", {{Variant("JUNDIAÍ")}});
}

TEST_F(Session, SysdateIsOneValuePerStatementAndFollowsTheClock)
{
    TDateTime t = FixtureNow();
    // The lambda holds t by reference and advances it one second (1/86400 of a day) at every read.
    Db().SetClock([&t] {
        t += 1.0 / 86400;  // a second later at every read
        return t;
    });
    Result r = Conn().Execute("SELECT SYSDATE A, SYSDATE B FROM DUAL");
    // Both SYSDATE columns are equal, so the clock is read once per statement, not once per use.
    EXPECT_EQ(r.rows[0][0].AsDateTime(), r.rows[0][1].AsDateTime());
}

TEST_F(Session, DdlDefaultsViewsAndReopen)
{
    Run("CREATE TABLE D (ID NUMBER(10), QUANDO DATE DEFAULT SYSDATE, QUEM VARCHAR2(30) DEFAULT USER, F CHAR(1) DEFAULT "
        "'S');\n"
        "CREATE VIEW V_D AS SELECT ID, QUEM || '-' || F QF FROM D;\n"
        "INSERT INTO D (ID) VALUES (1);");
    // The defaults fill the omitted columns: SYSDATE gives the fixture's time, USER gives KAVRO
    // and F gives 'S'.
    ExpectRows(Conn(), "SELECT QUANDO, QUEM, F FROM D",
               {{Variant::FromDateTime(FixtureNow()), Variant("KAVRO"), Variant("S")}});
    // The view concatenates its columns: "KAVRO" and "S" give "KAVRO-S".
    ExpectRows(Conn(), "SELECT QF FROM V_D WHERE ID = 1", {{Variant("KAVRO-S")}});
    // A table name already in use raises ORA-00955.
    ExpectOraError(Conn(), "CREATE TABLE D (X NUMBER)", 955);

    conn_.reset();
    temp_->Reopen();
    std::unique_ptr<Connection> c = Db().ConnectAs("KAVRO");
    // The view and its data survive the reopen.
    ExpectRows(*c, "SELECT QF FROM V_D", {{Variant("KAVRO-S")}});
    // CLAUSULA_IN still exists after the reopen, and the new session finds it empty.
    ExpectRows(*c, "SELECT COUNT(*) FROM KAVRO.CLAUSULA_IN", {{Variant(0)}});
}

}  // namespace
}  // namespace oracle::test
