// Queries on the stand-in: fields made from the result's columns, parameters, master and detail,
// cached changes written through an update object inside the record save's transaction, stored
// procedures and the second connection.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "db/DataSource.h"
#include "db/FireDAC.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "db/TransactionGuard.h"
#include "db/UpdateSQL.h"
#include "rtl/SysUtils.h"
#include "support/DbFixture.h"
#include "support/StatementTrace.h"

using dbtest::DbTest;
using dbtest::ExpectRows;

namespace {

// The tests rely on the rows Schema sets up: orders 10 and 20, and three items, two under order 10
// and one under order 20.
class QueryTest : public DbTest {
protected:
    std::string Schema() const override
    {
        return "CREATE TABLE KAVRO.PEDIDO (SEQUENCIAL_PEDIDO NUMBER(9) NOT NULL, CLIENTE VARCHAR2(30), "
               "VALOR NUMBER(12,2), DATA_ENTREGA DATE, OBS BLOB);\n"
               "CREATE TABLE KAVRO.ITEM (SEQUENCIAL_ITEM NUMBER(9) NOT NULL, SEQUENCIAL_PEDIDO NUMBER(9), "
               "PRODUTO VARCHAR2(20), QUANTIDADE NUMBER);\n"
               "INSERT INTO KAVRO.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA) "
               "VALUES (10, 'Açougue Sul', 150.5, TO_DATE('15/03/2024', 'DD/MM/YYYY'));\n"
               "INSERT INTO KAVRO.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA) "
               "VALUES (20, 'Mercado Norte', 80, TO_DATE('16/03/2024', 'DD/MM/YYYY'));\n"
               "INSERT INTO KAVRO.ITEM VALUES (1, 10, 'Picanha', 2);\n"
               "INSERT INTO KAVRO.ITEM VALUES (2, 10, 'Alcatra', 3);\n"
               "INSERT INTO KAVRO.ITEM VALUES (3, 20, 'Cupim', 1);\n";
    }

    // Every query, update object and data source the helpers create with new gets form as owner
    // and is never deleted here.
    TComponent form{nullptr};

    // Builds a query on the Data_Base alias holding one line of SQL, left closed so the caller can
    // set parameters or more SQL first.
    TQuery* query(const std::string& sql)
    {
        auto* q = new TQuery(&form);
        q->SetDatabaseName("Data_Base");
        q->SQL().Add(sql);
        return q;
    }

    // The list's main query with cached updates and its update object, as the list base has them.
    TQuery* mainTable(TUpdateSQL*& upd)
    {
        // Modify and delete find the row by :OLD_SEQUENCIAL_PEDIDO, the key as it was before the
        // edit. The insert leaves DATA_ENTREGA out, so an appended row gets NULL there.
        TQuery* q = query(
            "select SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA from KAVRO.PEDIDO "
            "order by SEQUENCIAL_PEDIDO");
        upd = new TUpdateSQL(&form);
        upd->ModifySQL().Add(
            "update KAVRO.PEDIDO set CLIENTE = :CLIENTE, VALOR = :VALOR, "
            "DATA_ENTREGA = :DATA_ENTREGA where SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
        upd->InsertSQL().Add(
            "insert into KAVRO.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE, VALOR) "
            "values (:SEQUENCIAL_PEDIDO, :CLIENTE, :VALOR)");
        upd->DeleteSQL().Add("delete KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
        // With cached updates, Post keeps the change in the query until ApplyUpdates hands it to
        // upd's statements.
        q->SetCachedUpdates(true);
        q->SetUpdateObject(upd);
        return q;
    }

    // The record save: post, write the cache, the form's hook, commit; on a failure roll back and
    // put the record back into edit.
    void grava(TQuery& q, const std::function<void()>& onCommit = {})
    {
        // The order matters. The cache is applied and the hook runs inside the guard's
        // transaction, and CommitUpdates comes only after the commit. A failure at any step
        // therefore leaves the cached change to be written again by the next save.
        TDatabase& db = world->Database();
        TTransactionGuard guard(db);
        try {
            q.Post();
            q.ApplyUpdates();
            if (onCommit) {
                onCommit();
            }
            guard.Commit();
        } catch (...) {
            // Every exception is caught here. The transaction rolls back, the record returns to
            // edit with the user's values, and the exception is rethrown, so CommitUpdates is
            // skipped and the cache keeps the change.
            guard.Rollback();
            q.Edit();
            throw;
        }
        q.CommitUpdates();
    }
};

}  // namespace

TEST_F(QueryTest, FieldsComeFromTheColumnsEvenWithoutRows)
{
    TQuery* q = query(
        "select SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA, OBS, VALOR * 2 DOBRO "
        "from KAVRO.PEDIDO where 1 = 0");
    // The condition 1 = 0 returns no rows, so the fields can only come from the result's column
    // descriptions.
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    struct Expect {
        const char* name;
        TFieldType type;
        int size;
    };
    // NUMBER(9) becomes an integer field, while NUMBER(12,2) and the computed DOBRO become floats.
    // VARCHAR2(30) becomes a string of size 30, DATE a date-time, and BLOB ftOraBlob. Size is
    // checked only where it is nonzero.
    std::vector<Expect> expected = {
        {"SEQUENCIAL_PEDIDO", ftInteger, 0}, {"CLIENTE", ftString, 30}, {"VALOR", ftFloat, 0},
        {"DATA_ENTREGA", ftDateTime, 0},     {"OBS", ftOraBlob, 0},     {"DOBRO", ftFloat, 0}};
    ASSERT_EQ(q->FieldCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        TField* f = q->Fields(static_cast<int>(i));
        EXPECT_EQ(f->FieldName(), expected[i].name);
        EXPECT_EQ(f->DataType(), expected[i].type);
        if (expected[i].size > 0) {
            EXPECT_EQ(f->Size(), expected[i].size);
        }
    }
    EXPECT_TRUE(q->FieldByName("OBS")->IsBlob());
    q->Close();
    // The SQL is replaced between Close and Open. The integer key read as text gives "10", and
    // VALOR keeps its half.
    q->SQL().Clear();
    q->SQL().Add("select * from KAVRO.PEDIDO order by SEQUENCIAL_PEDIDO");
    q->Open();
    EXPECT_EQ(q->RecordCount(), 2);
    EXPECT_EQ(q->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 150.5);
    EXPECT_EQ(q->FieldByName("DATA_ENTREGA")->AsDateTime(), EncodeDate(2024, 3, 15));
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_PEDIDO")->AsString(), "10");
}

TEST_F(QueryTest, AQueryOpenedAgainHasFreshFieldsWhateverTheProgramGaveTheLastOnes)
{
    TQuery* q = query("select SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA, OBS from KAVRO.PEDIDO "
                      "order by SEQUENCIAL_PEDIDO");
    q->Open();
    // A control that asked to be told when a field goes away.
    struct Watcher : TComponent {
        using TComponent::TComponent;
        std::vector<TComponent*> gone;
        void Notification(TComponent* c, TOperation op) override
        {
            TComponent::Notification(c, op);
            if (op == TOperation::opRemove) {
                gone.push_back(c);
            }
        }
    } watcher(nullptr);
    const std::vector<std::string> names = {"SEQUENCIAL_PEDIDO", "CLIENTE", "VALOR", "DATA_ENTREGA", "OBS"};
    std::vector<TComponent*> before;
    // Everything a program can change on a field is changed here, so that after the reopen each
    // default can be checked.
    for (const std::string& name : names) {
        TField* f = q->FieldByName(name);
        before.push_back(f);
        f->SetName("campo" + name);
        f->SetTag(7);
        f->SetDisplayLabel("Rótulo");
        f->SetDisplayWidth(40);
        f->SetDisplayFormat("#");
        f->SetEditFormat("#");
        f->SetEditMask("999");
        f->SetVisible(false);
        f->SetReadOnly(true);
        f->SetRequired(true);
        f->SetProviderFlags({});
        f->OnGetText = [](TField*, std::string& text, bool) { text = "?"; };
        f->OnSetText = [](TField*, const std::string&) {};
        f->OnChange = [](TField*) {};
        f->OnValidate = [](TField*) {};
        // Registering for free notification makes the watcher receive opRemove when this field is
        // destroyed.
        f->FreeNotification(&watcher);
    }
    auto* valor = dynamic_cast<TFloatField*>(q->FieldByName("VALOR"));
    ASSERT_NE(valor, nullptr);
    valor->SetMaxValue(5);
    valor->SetCurrency(true);
    valor->SetPrecision(3);
    q->FieldByName("CLIENTE")->SetSize(3);
    // Close destroys every field. The watcher is told of each one, in the same order as names.
    q->Close();
    EXPECT_EQ(q->FieldCount(), 0);
    EXPECT_EQ(q->FindField("CLIENTE"), nullptr);
    EXPECT_EQ(watcher.gone, before) << "every field is gone for those that asked";
    // The reopen builds fields that carry none of the changes above. Each has no component name
    // and the query as owner, its label is the column name, its provider flags are pfInUpdate and
    // pfInWhere, and it has no handlers.
    q->Open();
    ASSERT_EQ(q->FieldCount(), static_cast<int>(names.size()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TField* f = q->FieldByName(name);
        EXPECT_EQ(f->Name(), "");
        EXPECT_EQ(f->Owner(), q);
        EXPECT_EQ(f->Tag(), 0);
        EXPECT_EQ(f->DisplayLabel(), name);
        EXPECT_EQ(f->DisplayFormat(), "");
        EXPECT_EQ(f->EditFormat(), "");
        EXPECT_EQ(f->EditMask(), "");
        EXPECT_TRUE(f->Visible());
        EXPECT_FALSE(f->ReadOnly());
        EXPECT_FALSE(f->Required());
        EXPECT_EQ(f->ProviderFlags(), (TProviderFlags{pfInUpdate, pfInWhere}));
        EXPECT_FALSE(f->OnGetText || f->OnSetText || f->OnChange || f->OnValidate);
        EXPECT_NE(f->DisplayText(), "?");
    }
    // Size, precision and range come from the columns again, not from the settings above.
    // CLIENTE's 30 comes from VARCHAR2(30). VALOR's precision of 12 and maximum of 9999999999.99
    // come from NUMBER(12,2): 12 digits, 2 of them after the point.
    EXPECT_EQ(q->FieldByName("CLIENTE")->Size(), 30);
    EXPECT_EQ(q->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_PEDIDO")->DisplayWidth(), 10);
    valor = dynamic_cast<TFloatField*>(q->FieldByName("VALOR"));
    ASSERT_NE(valor, nullptr);
    EXPECT_FALSE(valor->Currency());
    EXPECT_EQ(valor->Precision(), 12);
    EXPECT_DOUBLE_EQ(valor->MaxValue(), 9999999999.99);
    EXPECT_EQ(valor->DisplayText(), "150,5");
    // A field asked about afresh is told only of its own going.
    q->FieldByName("CLIENTE")->FreeNotification(&watcher);
    watcher.gone.clear();
    q->Close();
    EXPECT_EQ(watcher.gone.size(), 1u);
}

// A control keeps the field it found while the dataset's fields stamp stays the same: a reopen
// on the same columns gives that field back under the stamp, other columns give fields and a stamp
// of their own.
TEST_F(QueryTest, AReopenOnTheSameColumnsGivesTheFieldsBackAndOtherColumnsGetTheirOwn)
{
    TQuery* q = query("select SEQUENCIAL_PEDIDO, CLIENTE from KAVRO.PEDIDO order by SEQUENCIAL_PEDIDO");
    q->Open();
    TField* cliente = q->FieldByName("CLIENTE");
    // FieldsStamp changes when the fields may have gone. A close changes it, and a reopen on the
    // same columns restores it and hands back the same CLIENTE pointer, reading the first row
    // again.
    const std::uint64_t aberto = q->FieldsStamp();
    q->Close();
    EXPECT_NE(q->FieldsStamp(), aberto);
    q->Open();
    EXPECT_EQ(q->FieldByName("CLIENTE"), cliente);
    EXPECT_EQ(q->FieldsStamp(), aberto);
    EXPECT_EQ(cliente->AsString(), "Açougue Sul");

    q->Close();
    // Other columns give a different stamp. SEQUENCIAL_PEDIDO no longer exists, and CLIENTE is now
    // field 0.
    q->SQL().SetText("select CLIENTE, VALOR from KAVRO.PEDIDO order by SEQUENCIAL_PEDIDO");
    q->Open();
    EXPECT_NE(q->FieldsStamp(), aberto);
    EXPECT_EQ(q->FindField("SEQUENCIAL_PEDIDO"), nullptr);
    EXPECT_EQ(q->Fields(0)->FieldName(), "CLIENTE");
    EXPECT_EQ(q->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
    EXPECT_EQ(q->FieldByName("VALOR")->DisplayText(), "150,5");
}

// The fields a close takes away leave the query's components as freed ones would, whoever
// watched one is told, and the next open has them among the components again.
TEST_F(QueryTest, AClosedQuerysFieldsAreNoneOfItsComponentsAndTheirWatchersAreTold)
{
    struct Watcher : TComponent {
        using TComponent::TComponent;
        TComponent* gone = nullptr;
        void Notification(TComponent* component, TOperation operation) override
        {
            TComponent::Notification(component, operation);
            if (operation == TOperation::opRemove) {
                gone = component;
            }
        }
    };
    TQuery* q = query("select SEQUENCIAL_PEDIDO, CLIENTE from KAVRO.PEDIDO order by SEQUENCIAL_PEDIDO");
    q->Open();
    // Two columns give two components, so the fields are the query's only components.
    ASSERT_EQ(q->ComponentCount(), 2);
    Watcher watcher(nullptr);
    TField* cliente = q->FieldByName("CLIENTE");
    cliente->FreeNotification(&watcher);

    q->Close();
    // After the close the query has no components at all, and the watcher has been told of
    // CLIENTE.
    EXPECT_EQ(q->ComponentCount(), 0);
    EXPECT_EQ(watcher.gone, cliente);

    q->Open();
    ASSERT_EQ(q->ComponentCount(), 2);
    // On reopen the components are the fields again, in column order.
    EXPECT_EQ(q->Components(0), q->Fields(0));
    EXPECT_EQ(q->Components(1), q->Fields(1));
    EXPECT_EQ(q->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
    q->Close();
    EXPECT_EQ(q->ComponentCount(), 0);
}

namespace {

// What a program reads of a field: each reader's answer, or that it refused.
std::string readings(TField& f)
{
    // Collects one reading per reader into a single line, so two fields compare equal only when
    // each read gives the same text or both refuse. A reader that throws any std::exception is
    // recorded as "(refused)" and does not stop the comparison.
    std::string out;
    auto add = [&](const char* name, const std::function<std::string()>& read) {
        out += name;
        out += '=';
        try {
            out += read();
        } catch (const std::exception&) {
            out += "(refused)";
        }
        out += "; ";
    };
    // The type is the Variant's type code printed as a number. Floats and dates both go through
    // FloatToStr, so each side is formatted the same way.
    add("type", [&] { return std::to_string(f.Value().Type()); });
    add("null", [&] { return std::string(f.IsNull() ? "yes" : "no"); });
    add("string", [&] { return f.AsString(); });
    add("display", [&] { return f.DisplayText(); });
    add("integer", [&] { return std::to_string(f.AsInteger()); });
    add("large", [&] { return std::to_string(f.AsLargeInt()); });
    add("float", [&] { return FloatToStr(f.AsFloat()); });
    add("date", [&] { return FloatToStr(f.AsDateTime()); });
    return out;
}

}  // namespace

TEST_F(QueryTest, EveryKindOfValueReadsTheSameStreamedFromTheStandInOrHandedOverAsWholeRows)
{
    // Order 30 has a null client and a value past the range of a 32-bit int.
    world->Run("INSERT INTO KAVRO.PEDIDO (SEQUENCIAL_PEDIDO, CLIENTE, VALOR) VALUES (30, NULL, 3000000000.5);\n");
    oracle::Binds blob{{"OBS", Variant::FromBlob(std::string("\x01\x00\xff", 3))}};
    // The host session writes three raw bytes, given with an explicit length, into order 20's OBS
    // and commits, so both queries read them.
    world->Host().Execute("update KAVRO.PEDIDO set OBS = :OBS where SEQUENCIAL_PEDIDO = 20", blob);
    world->Host().Commit();
    const std::string sql =
        "select SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA, OBS, VALOR * 2 DOBRO, NULL NADA, "
        "TO_CHAR(VALOR) TEXTO, CAST(3000000000 AS NUMBER(12)) GRANDE, ROWID RID from KAVRO.PEDIDO order by "
        "SEQUENCIAL_PEDIDO";
    // The stand-in streams its values into the records; a session that gives only whole rows of
    // Variants (the traced one of the screen tests) hands them over one by one.
    oracle::test::TracedConnection whole(world->Stand().Connect(dbtest::kUser, dbtest::kPassword));
    // wholeDb registers the traced connection under the name "Inteiro". handed is pointed at it by
    // that name, while streamed stays on Data_Base.
    TDatabase wholeDb(nullptr);
    wholeDb.SetDatabaseName("Inteiro");
    wholeDb.SetHandle(&whole);
    TQuery* streamed = query(sql);
    TQuery* handed = query(sql);
    handed->SetDatabaseName("Inteiro");
    streamed->Open();
    handed->Open();
    ASSERT_EQ(streamed->RecordCount(), 3);
    ASSERT_EQ(handed->RecordCount(), 3);
    ASSERT_EQ(streamed->FieldCount(), handed->FieldCount());
    // Records are numbered from 1. Every field of every record must read identically through both
    // paths.
    for (int r = 1; r <= 3; ++r) {
        streamed->SetRecNo(r);
        handed->SetRecNo(r);
        for (int i = 0; i < streamed->FieldCount(); ++i) {
            SCOPED_TRACE(streamed->Fields(i)->FieldName() + " of record " + std::to_string(r));
            EXPECT_EQ(readings(*streamed->Fields(i)), readings(*handed->Fields(i)));
        }
    }
    streamed->First();
    EXPECT_EQ(streamed->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
    // TO_CHAR(VALOR) of order 10 comes back as text with a comma, "150,5".
    EXPECT_EQ(streamed->FieldByName("TEXTO")->AsString(), "150,5");
    streamed->Last();
    EXPECT_TRUE(streamed->FieldByName("CLIENTE")->IsNull());
    EXPECT_EQ(streamed->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 30);
    // GRANDE holds 3000000000, which AsInteger refuses with EConvertError while AsLargeInt reads
    // it.
    EXPECT_THROW((void)streamed->FieldByName("GRANDE")->AsInteger(), EConvertError);
    EXPECT_EQ(streamed->FieldByName("GRANDE")->AsLargeInt(), 3000000000LL);
    // Prior from the last record lands on order 20, whose OBS holds the bytes written above.
    streamed->Prior();
    EXPECT_EQ(streamed->FieldByName("OBS")->Value().BlobBytes(), std::string("\x01\x00\xff", 3));
}

TEST_F(QueryTest, DatabaseErrorsPassThroughUnchanged)
{
    TQuery* q = query("select NADA from KAVRO.PEDIDO");
    // An unknown column fails inside Open. The engine's message, starting with "ORA-", reaches the
    // caller unchanged, and the query stays closed.
    try {
        q->Open();
        FAIL() << "opened a query on an unknown column";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message().rfind("ORA-", 0), 0u) << e.Message();
    }
    EXPECT_FALSE(q->Active());
    TQuery* dml = query("delete KAVRO.ITEM where SEQUENCIAL_PEDIDO = 10");
    EXPECT_THROW(dml->Open(), EDatabaseError);  // no rows to show
}

TEST_F(QueryTest, ParametersOnePerNameTypedOrAsTextAndKeptAcrossSqlChanges)
{
    TQuery* q = query(
        "select SEQUENCIAL_PEDIDO from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = :PEDIDO "
        "or (:pedido is null and DATA_ENTREGA = :DATA)");
    // :PEDIDO and :pedido are one parameter, so three placeholders give two parameters.
    ASSERT_EQ(q->ParamCount(), 2);
    // With PEDIDO at 20, the or-branch's "is null" test is false, so only order 20 matches.
    q->ParamByName("PEDIDO")->SetAsFloat(20);
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), 20);

    // A text parameter meets a number or a date column; the database converts it.
    struct Case {
        const char* name;
        std::string pedido;
        std::string data;
        int expected;
    };
    // "10" with an empty DATA matches order 10 directly. An empty PEDIDO binds NULL, so the second
    // branch compares the delivery date with the text date and finds order 20. With both empty
    // nothing matches, and 0 stands for the empty result.
    std::vector<Case> cases = {
        {"number as text", "10", "", 10},
        {"date as text", "", "16/03/2024", 20},
        {"empty text is null", "", "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters are changed while the query is closed, and each Open sends the new values.
        q->Close();
        q->ParamByName("PEDIDO")->SetAsString(c.pedido);
        q->ParamByName("DATA")->SetAsString(c.data);
        q->Open();
        EXPECT_EQ(q->IsEmpty() ? 0 : q->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(), c.expected);
    }

    // Changing the SQL closes the query and keeps the values of parameters of the same name.
    q->ParamByName("PEDIDO")->SetAsInteger(10);
    q->SQL().Add("order by 1");
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->ParamByName("PEDIDO")->AsInteger(), 10);
    // The new text drops DATA, so only PEDIDO remains. It still holds 10, and order 10's client
    // comes back.
    q->SQL().SetText("select CLIENTE from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = :PEDIDO");
    EXPECT_EQ(q->ParamCount(), 1);
    EXPECT_EQ(q->FindParam("DATA"), nullptr);
    q->Open();
    EXPECT_EQ(q->FieldByName("CLIENTE")->AsString(), "Açougue Sul");
}

TEST_F(QueryTest, DetailFollowsItsMaster)
{
    TQuery* master = query("select SEQUENCIAL_PEDIDO from KAVRO.PEDIDO order by SEQUENCIAL_PEDIDO");
    auto* source = new TDataSource(&form);
    source->SetDataSet(master);
    TQuery* detail = query(
        "select PRODUTO from KAVRO.ITEM where SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO "
        "order by SEQUENCIAL_ITEM");
    // The detail's :SEQUENCIAL_PEDIDO has no value of its own, so it takes the master's current
    // SEQUENCIAL_PEDIDO through source, and the detail reopens as the master moves.
    detail->SetDataSource(source);
    // An edit box on the detail: it must follow the fields the reopening makes.
    auto* detailSource = new TDataSource(&form);
    detailSource->SetDataSet(detail);
    // OnDataChange keeps shown equal to the linked field's display text, or empty while the link
    // has no field.
    TFieldDataLink edit;
    std::string shown;
    edit.OnDataChange = [&](TObject*) { shown = edit.Field() == nullptr ? "" : edit.Field()->DisplayText(); };
    edit.SetDataSource(detailSource);
    edit.SetFieldName("PRODUTO");
    master->Open();
    detail->Open();
    EXPECT_EQ(shown, "Picanha");
    master->Next();
    // After the master moves, the link points at the detail's current PRODUTO field and shows
    // order 20's only item.
    EXPECT_EQ(edit.Field(), detail->FindField("PRODUTO"));
    EXPECT_EQ(shown, "Cupim");
    master->First();
    // products walks the detail from First to Eof and lists each product.
    auto products = [&]() {
        std::vector<std::string> list;
        for (detail->First(); !detail->Eof(); detail->Next()) {
            list.push_back(detail->FieldByName("PRODUTO")->AsString());
        }
        return list;
    };
    EXPECT_EQ(products(), (std::vector<std::string>{"Picanha", "Alcatra"}));
    master->Next();
    EXPECT_EQ(products(), (std::vector<std::string>{"Cupim"}));
    // Once the parameter has been set by hand, order 20 on the master still shows order 10's two
    // items.
    detail->ParamByName("SEQUENCIAL_PEDIDO")->SetAsInteger(10);  // a value set wins over the master
    master->First();
    EXPECT_EQ(products().size(), 2u);
    master->Next();
    EXPECT_EQ(products().size(), 2u);
}

TEST_F(QueryTest, CachedChangesAreWrittenByTheUpdateObjectInOneTransaction)
{
    TUpdateSQL* upd = nullptr;
    TQuery* q = mainTable(upd);
    q->Open();
    // The first save edits order 10. The second appends order 30 without a delivery date.
    q->Edit();
    q->FieldByName("CLIENTE")->SetAsString("Açougue Leste");
    q->FieldByName("DATA_ENTREGA")->SetAsDateTime(EncodeDate(2024, 4, 1));
    grava(*q);
    q->Append();
    q->FieldByName("SEQUENCIAL_PEDIDO")->SetAsInteger(30);
    q->FieldByName("CLIENTE")->SetAsString("Novo");
    q->FieldByName("VALOR")->SetAsFloat(12.25);
    grava(*q);
    // After both saves the cache is empty. The table holds the edit, and order 30 has NULL in
    // DATA_ENTREGA because the insert statement leaves that column out.
    EXPECT_FALSE(q->UpdatesPending());
    ExpectRows(*world, "select SEQUENCIAL_PEDIDO, CLIENTE, VALOR, DATA_ENTREGA from KAVRO.PEDIDO order by 1",
               {{"10", "Açougue Leste", "150,5", "01/04/2024"},
                {"20", "Mercado Norte", "80", "16/03/2024"},
                {"30", "Novo", "12,25", "NULL"}});
    // Deleting inside the record save's transaction.
    ASSERT_TRUE(q->Locate("SEQUENCIAL_PEDIDO", Variant(20)));
    {
        // The delete runs inside a guard's transaction, as grava does, and CommitUpdates follows
        // the commit. Order 20 goes, and orders 10 and 30 remain.
        TTransactionGuard guard(world->Database());
        q->Delete();
        q->ApplyUpdates();
        guard.Commit();
    }
    q->CommitUpdates();
    ExpectRows(*world, "select SEQUENCIAL_PEDIDO from KAVRO.PEDIDO order by 1", {{"10"}, {"30"}});
}

TEST_F(QueryTest, ARefusedSaveRollsBackAndLeavesTheRecordInEditWithItsCache)
{
    TUpdateSQL* upd = nullptr;
    TQuery* q = mainTable(upd);
    bool refuse = true;
    // While refuse is true, BeforePost calls Abort, so Post inside grava throws EAbort before
    // anything is written.
    q->BeforePost = [&](TDataSet*) {
        if (refuse) {
            Abort();
        }
    };
    q->Open();
    q->Edit();
    q->FieldByName("VALOR")->SetAsFloat(99);
    EXPECT_THROW(grava(*q), EAbort);
    // grava's catch has put the record back in edit with 99 still in VALOR, and the guard's
    // rollback has ended the transaction.
    EXPECT_EQ(q->State(), dsEdit);
    EXPECT_DOUBLE_EQ(q->FieldByName("VALOR")->AsFloat(), 99.0);
    EXPECT_FALSE(world->Database().InTransaction());

    // The commit hook fails after the cache was written: the rollback takes the row back, the cache
    // stays, and the next save writes it once.
    refuse = false;
    // Each hook call runs log's insert of item 9. The first call then throws, after ApplyUpdates
    // has already written the change.
    auto* log = query("insert into KAVRO.ITEM (SEQUENCIAL_ITEM, SEQUENCIAL_PEDIDO) values (9, 10)");
    int hookCalls = 0;
    auto hook = [&]() {
        log->ExecSQL();
        if (hookCalls++ == 0) {
            throw EDatabaseError("Falha no gancho");
        }
    };
    // The rollback undoes both the cached update and the log insert, and the cache keeps the VALOR
    // change.
    EXPECT_THROW(grava(*q, hook), EDatabaseError);
    EXPECT_EQ(q->State(), dsEdit);
    EXPECT_TRUE(q->UpdatesPending());
    ExpectRows(*world, "select VALOR from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = 10", {{"150,5"}});
    ExpectRows(*world, "select count(*) from KAVRO.ITEM where SEQUENCIAL_ITEM = 9", {{"0"}});
    q->Append();  // a second change joins the cache before the next save
    q->FieldByName("SEQUENCIAL_PEDIDO")->SetAsInteger(40);
    // This save writes the VALOR edit and the order 40 insert together. The hook succeeds on its
    // second call, so item 9 exists once. Order 40 has NULL VALOR because only its key was set.
    grava(*q, hook);
    ExpectRows(*world, "select SEQUENCIAL_PEDIDO, VALOR from KAVRO.PEDIDO order by 1",
               {{"10", "99"}, {"20", "80"}, {"40", "NULL"}});
    ExpectRows(*world, "select count(*) from KAVRO.ITEM where SEQUENCIAL_ITEM = 9", {{"1"}});
}

// A number field holds what its column holds: the range comes from the column it reads or, when
// it reads a computed value, from the column its update object writes it into. A value past it is
// refused before it reaches the record, naming the range.
TEST_F(QueryTest, ANumberFieldTakesItsColumnsRangeAndRefusesWhatTheColumnCouldNotHold)
{
    // VALOR here is ROUND(VALOR, 2), a computed value, so its range comes from the column upd
    // writes it into, NUMBER(12,2), which is ±9999999999,99. DOBRO is written by no statement, so
    // nothing bounds it. SEQUENCIAL_PEDIDO reads NUMBER(9), which is ±999999999.
    TQuery* q = query("select SEQUENCIAL_PEDIDO, ROUND(VALOR, 2) VALOR, VALOR * 2 DOBRO from KAVRO.PEDIDO order by 1");
    auto* upd = new TUpdateSQL(&form);
    upd->ModifySQL().Add(
        "update /*PRG#1*/ KAVRO.PEDIDO set VALOR = :VALOR where SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    q->Open();
    struct Caso {
        const char* campo;
        const char* texto;
        const char* recusa;  // the message's start, nullptr when the field takes it
    };
    // 1e21 is past VALOR's range, and the message names that range. For 1e308 only the message's
    // start is checked. The lower bound itself is accepted. 1234567890 has ten digits, one more
    // than NUMBER(9) holds. DOBRO takes 1e21.
    const Caso casos[] = {
        {"VALOR", "1e21",
         "1E21 is not a valid value for field 'VALOR'. The allowed range is -9999999999,99 to 9999999999,99"},
        {"VALOR", "1e308", "1E308 is not a valid value for field 'VALOR'"},
        {"VALOR", "-9999999999,99", nullptr},
        {"SEQUENCIAL_PEDIDO", "1234567890",
         "1234567890 is not a valid value for field 'SEQUENCIAL_PEDIDO'. The allowed range is -999999999 to 999999999"},
        {"DOBRO", "1e21", nullptr},
    };
    q->Edit();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        TField* f = q->FieldByName(c.campo);
        // The value is kept from before the attempt, to show that a refused text leaves the record
        // unchanged.
        const Variant antes = f->Value();
        try {
            f->SetText(c.texto);
            EXPECT_EQ(c.recusa, nullptr) << "taken";
        } catch (const EDatabaseError& e) {
            ASSERT_NE(c.recusa, nullptr) << e.Message();
            EXPECT_EQ(e.Message().rfind(c.recusa, 0), 0u) << e.Message();
            EXPECT_EQ(VarToStr(f->Value()), VarToStr(antes)) << "the record keeps its value";
        }
    }
    // SetAsFloat applies the same range check as SetText.
    EXPECT_THROW(q->FieldByName("VALOR")->SetAsFloat(1e308), EDatabaseError);
    // The last accepted VALOR, -9999999999,99, is what reaches the table. upd sets only VALOR, so
    // DOBRO's 1e21 is never written.
    grava(*q);
    ExpectRows(*world, "select VALOR from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = 10", {{"-9999999999,99"}});
}

TEST_F(QueryTest, CommentOnlyStatementsKeepChangesInMemoryAndStatementsCanBeSwapped)
{
    TQuery* q = query("select SEQUENCIAL_PEDIDO, CLIENTE from KAVRO.PEDIDO order by 1");
    auto* upd = new TUpdateSQL(&form);
    // Each update statement holds only a comment. Applying writes nothing to the table, yet the
    // query keeps the edit and drops the deleted row.
    upd->ModifySQL().Add("/* inserido para permitir alterar */");
    upd->InsertSQL().Add("/* inserido para permitir inserir */");
    upd->DeleteSQL().Add("/* inserido para permitir excluir */");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    q->Open();
    q->Edit();
    q->FieldByName("CLIENTE")->SetAsString("Só na memória");
    q->Post();
    q->ApplyUpdates();  // outside a transaction, as an after-post handler does
    q->Delete();
    q->ApplyUpdates();
    ExpectRows(*world, "select CLIENTE from KAVRO.PEDIDO order by 1", {{"Açougue Sul"}, {"Mercado Norte"}});
    // The table still has both rows, while the query shows one.
    EXPECT_EQ(q->RecordCount(), 1);

    // ModifySQL becomes a real update. CommitUpdates clears the cache before the next edit, so
    // only the new change is applied.
    upd->ModifySQL().SetText(
        "update KAVRO.PEDIDO set CLIENTE = :CLIENTE "
        "where SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    q->CommitUpdates();
    q->Edit();
    q->FieldByName("CLIENTE")->SetAsString("Gravado");
    q->Post();
    q->ApplyUpdates();  // autocommit: stored at once
    ExpectRows(*world, "select CLIENTE from KAVRO.PEDIDO order by 1", {{"Açougue Sul"}, {"Gravado"}});
}

TEST_F(QueryTest, StoredProcedureWithEveryParameterMode)
{
    // Registers a routine on the fixture's server with one argument of each mode. Its body adds
    // P_BASE to P_ACUMULADO and sets P_TEXTO.
    oracle::Routine r;
    r.name = "KAVRO.PKG_TESTE.CALCULA";
    r.arguments = {{"P_BASE", oracle::ParamMode::In, oracle::DataType::Number, false},
                   {"P_ACUMULADO", oracle::ParamMode::InOut, oracle::DataType::Number, false},
                   {"P_TEXTO", oracle::ParamMode::Out, oracle::DataType::Varchar2, false}};
    r.body = [](oracle::Call& call) {
        call.args[1] = Variant(call.args[1].AsFloat() + call.args[0].AsFloat());
        call.args[2] = Variant("ok");
        return Variant();
    };
    world->Stand().Code().Register(r);
    TStoredProc proc(nullptr);
    proc.SetDatabaseName("data_base");
    proc.SetStoredProcName("KAVRO.PKG_TESTE.CALCULA");
    // Prepare reads the routine's argument list, giving three parameters, with the InOut argument
    // as ptInputOutput.
    proc.Prepare();
    ASSERT_EQ(proc.ParamCount(), 3);
    EXPECT_EQ(proc.ParamByName("P_ACUMULADO")->ParamType(), ptInputOutput);
    proc.ParamByName("P_BASE")->SetAsFloat(2.5);
    proc.ParamByName("P_ACUMULADO")->SetAsFloat(1);
    // Traced: 1 + 2.5 = 3.5 comes back in P_ACUMULADO, and the server records exactly one call.
    proc.ExecProc();
    EXPECT_DOUBLE_EQ(proc.ParamByName("P_ACUMULADO")->AsFloat(), 3.5);
    EXPECT_EQ(proc.ParamByName("P_TEXTO")->AsString(), "ok");
    auto calls = world->Stand().Code().Calls("KAVRO.PKG_TESTE.CALCULA");
    ASSERT_EQ(calls.size(), 1u);
}

TEST_F(QueryTest, SecondConnectionFromTheMainDatabaseParameters)
{
    TFDConnection conn(nullptr);
    conn.SetDriverName("Ora");
    conn.SetLoginPrompt(false);
    TDatabase& main = world->Database();
    std::vector<std::string> seen;
    // BeforeConnect copies server, user and password from the main database's parameters into the
    // connection's own names just before it logs in.
    conn.BeforeConnect = [&](TObject*) {
        conn.Params().SetValues("Database", main.Params().Values("SERVER NAME"));
        conn.Params().SetValues("User_Name", main.Params().Values("USER NAME"));
        conn.Params().SetValues("Password", main.Params().Values("PASSWORD"));
        seen.push_back("before");
    };
    conn.AfterConnect = [&](TObject*) { seen.push_back("after"); };
    TFDQuery q(nullptr);
    q.SetConnection(&conn);
    q.SQL().Add("select SEQUENCIAL_PEDIDO, CLIENTE, VALOR from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = :ID");
    q.ParamByName("ID")->SetAsFloat(20);
    q.SetCachedUpdates(true);
    q.AfterPost = [](TDataSet* d) { d->ApplyUpdates(); };  // written at once, as the log queries do
    // Open connects the connection, running the handlers in order: before, then after.
    q.Open();
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "after"}));
    // TableName is taken from the select's FROM clause, which is what lets the cached changes be
    // written without an update object.
    EXPECT_EQ(q.TableName(), "KAVRO.PEDIDO");
    q.Edit();
    q.FieldByName("CLIENTE")->SetAsString("Pela segunda conexão");
    // Each Post is applied at once through AfterPost. Order 50 is inserted with a NULL client
    // because none was set.
    q.Post();
    q.Append();
    q.FieldByName("SEQUENCIAL_PEDIDO")->SetAsInteger(50);
    q.FieldByName("VALOR")->SetAsFloat(1.5);
    q.Post();
    ExpectRows(*world, "select SEQUENCIAL_PEDIDO, CLIENTE, VALOR from KAVRO.PEDIDO order by 1",
               {{"10", "Açougue Sul", "150,5"}, {"20", "Pela segunda conexão", "80"}, {"50", "NULL", "1,5"}});
    // Closing the connection also closes the query that uses it.
    conn.Close();
    EXPECT_FALSE(q.Active());
}

TEST_F(QueryTest, ASharedSessionIsUsedAsItStandsAndNeverClosed)
{
    TDatabase& main = world->Database();
    TQuery* change = query("update KAVRO.PEDIDO set CLIENTE = 'Ainda não gravado' where SEQUENCIAL_PEDIDO = 10");
    // The change is made inside an uncommitted transaction on main's session.
    main.StartTransaction();
    change->ExecSQL();

    TFDConnection conn(nullptr);
    int connects = 0;
    conn.BeforeConnect = [&](TObject*) { ++connects; };
    conn.AfterConnect = [&](TObject*) { ++connects; };
    // With main's handle shared, q runs on that same session, so it sees the uncommitted change
    // and no login handler runs.
    conn.SetSharedCliHandle(main.Handle());
    EXPECT_EQ(conn.SharedCliHandle(), main.Handle());
    TFDQuery q(nullptr);
    q.SetConnection(&conn);
    q.SQL().Add("select CLIENTE from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = 10");
    q.Open();
    // The same session: the open transaction's change is seen, and no login took place.
    EXPECT_EQ(q.FieldByName("CLIENTE")->AsString(), "Ainda não gravado");
    EXPECT_EQ(connects, 0);

    // Clearing the shared handle closes q and the connection but leaves main's transaction open,
    // and the rollback then undoes the change.
    conn.SetSharedCliHandle(nullptr);
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(conn.Connected());
    EXPECT_TRUE(main.InTransaction());
    main.Rollback();
    ExpectRows(*world, "select CLIENTE from KAVRO.PEDIDO where SEQUENCIAL_PEDIDO = 10", {{"Açougue Sul"}});

    // Closing lets the session go and leaves it usable; without one the query cannot open.
    conn.SetSharedCliHandle(main.Handle());
    // After the close the host session still answers its count, while q, with no session left,
    // fails to open.
    conn.Close();
    EXPECT_EQ(world->Host().Execute("select count(*) from KAVRO.PEDIDO").rows.at(0).at(0).AsInteger(), 2);
    EXPECT_THROW(q.Open(), EDatabaseError);
}
