// The dataset engine driven as screens drive it: events in their order, refusals that leave the
// state alone, fields and their text forms, calculated fields, navigation, search, bookmarks and
// filters, on an in-memory dataset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "rtl/SysUtils.h"

namespace {

// Items: ID integer, NOME text(10), PRECO float, DATA date-time.
std::unique_ptr<TClientDataSet> makeItems(int rows = 3)
{
    // Row i gets ID i+1, a name from the list, PRECO 10.5 times ID and DATA on day ID of March
    // 2024; for example, row 3 is ID 3, "Costela", 31.5, 03/03/2024. The cursor is left on the
    // first row.
    auto ds = std::make_unique<TClientDataSet>(nullptr);
    ds->FieldDefs().Add("ID", ftInteger);
    ds->FieldDefs().Add("NOME", ftString, 10);
    ds->FieldDefs().Add("PRECO", ftFloat);
    ds->FieldDefs().Add("DATA", ftDateTime);
    ds->CreateDataSet();
    const char* names[] = {"Alcatra", "Bisteca", "Costela", "Fraldinha", "Picanha"};
    for (int i = 0; i < rows; ++i) {
        ds->Append();
        ds->FieldByName("ID")->SetAsInteger(i + 1);
        // The names repeat after five rows, so datasets with more than five rows share names.
        ds->FieldByName("NOME")->SetAsString(names[i % 5]);
        ds->FieldByName("PRECO")->SetAsFloat(10.5 * (i + 1));
        ds->FieldByName("DATA")->SetAsDateTime(EncodeDate(2024, 3, static_cast<Word>(i + 1)));
        ds->Post();
    }
    ds->First();
    return ds;
}

// Hooks each listed dataset event to append its name, and take joins and clears the names the same
// way as the link recorder.
struct EventLog {
    std::vector<std::string> events;
    void bind(TDataSet& ds)
    {
        // The outer lambda makes one handler per event name; each handler captures this, so the
        // bound events write into this log.
        auto rec = [this](const char* name) { return [this, name](TDataSet*) { events.push_back(name); }; };
        ds.BeforeInsert = rec("BeforeInsert");
        ds.AfterInsert = rec("AfterInsert");
        ds.OnNewRecord = rec("OnNewRecord");
        ds.BeforeEdit = rec("BeforeEdit");
        ds.AfterEdit = rec("AfterEdit");
        ds.BeforePost = rec("BeforePost");
        ds.AfterPost = rec("AfterPost");
        ds.BeforeCancel = rec("BeforeCancel");
        ds.AfterCancel = rec("AfterCancel");
        ds.BeforeDelete = rec("BeforeDelete");
        ds.AfterDelete = rec("AfterDelete");
        ds.BeforeScroll = rec("BeforeScroll");
        ds.AfterScroll = rec("AfterScroll");
        ds.BeforeOpen = rec("BeforeOpen");
        ds.AfterOpen = rec("AfterOpen");
        ds.BeforeClose = rec("BeforeClose");
        ds.AfterClose = rec("AfterClose");
    }
    std::string take()
    {
        std::string s;
        for (const auto& e : events) {
            s += (s.empty() ? "" : " ") + e;
        }
        events.clear();
        return s;
    }
};

}  // namespace

TEST(DataSetEvents, FireInTheBdeOrder)
{
    auto ds = makeItems();
    EventLog log;
    log.bind(*ds);
    // Each step holds an action and the events it must fire; a null expected string skips the
    // event check, and the step only prepares state for what follows.
    struct Step {
        const char* name;
        std::function<void(TDataSet&)> run;
        const char* expected;
    };
    std::vector<Step> steps = {
        {"insert", [](TDataSet& d) { d.Insert(); }, "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll"},
        {"post insert",
         [](TDataSet& d) {
             // ID is set before the post; Insert had fired BeforeScroll and AfterScroll because
             // the new record becomes current.
             d.FieldByName("ID")->SetAsInteger(9);
             d.Post();
         },
         "BeforePost AfterPost"},
        {"edit", [](TDataSet& d) { d.Edit(); }, "BeforeEdit AfterEdit"},
        {"cancel", [](TDataSet& d) { d.Cancel(); }, "BeforeCancel AfterCancel"},
        {"delete", [](TDataSet& d) { d.Delete(); }, "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        {"next", [](TDataSet& d) { d.Next(); }, "BeforeScroll AfterScroll"},
        {"scroll with a modified edit posts it first",
         [](TDataSet& d) {
             d.Edit();
             d.FieldByName("NOME")->SetAsString("X");
             // First on a modified edit posts it before scrolling, so the post events come between
             // AfterEdit and BeforeScroll.
             d.First();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll"},
        {"edit of an empty dataset inserts",
         [](TDataSet& d) {
             d.Close();
             d.Open();
             // Leaves the dataset with no records, which the Edit after the loop relies on.
             static_cast<TClientDataSet&>(d).EmptyDataSet();
         },
         nullptr},
        {"close and open",
         [](TDataSet& d) {
             d.Close();
             d.Open();
         },
         "BeforeClose AfterClose BeforeOpen AfterOpen"},
    };
    // The steps share one dataset and each depends on the state the previous one left; take clears
    // the log, so each step is checked only against its own events.
    for (auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run(*ds);
        std::string got = log.take();
        if (step.expected != nullptr) {
            EXPECT_EQ(got, step.expected);
        }
    }
    // Edit on an empty dataset becomes an insert and fires the insert's events.
    ds->Edit();
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(log.take(), "BeforeInsert BeforeScroll OnNewRecord AfterInsert AfterScroll");
}

TEST(DataSetEvents, ARefusingBeforeEventLeavesEverythingAsItWas)
{
    auto ds = makeItems();
    // Each before-event refuses once, silently or with a message; nothing may have changed.
    struct Case {
        const char* name;
        // A pointer to member, so each case installs the refusing handler into a different event
        // slot of the same dataset.
        TDataSetNotifyEvent TDataSet::*event;
        std::function<void(TDataSet&)> prepare;
        std::function<void(TDataSet&)> act;
        // Post and cancel are refused while editing and stay in edit; the other refusals stay in
        // browse.
        TDataSetState stateAfter;
    };
    std::vector<Case> cases = {
        {"post refused", &TDataSet::BeforePost,
         [](TDataSet& d) {
             d.Edit();
             d.FieldByName("NOME")->SetAsString("Mudado");
         },
         [](TDataSet& d) { d.Post(); }, dsEdit},
        {"insert refused", &TDataSet::BeforeInsert, [](TDataSet&) {}, [](TDataSet& d) { d.Insert(); }, dsBrowse},
        {"edit refused", &TDataSet::BeforeEdit, [](TDataSet&) {}, [](TDataSet& d) { d.Edit(); }, dsBrowse},
        {"delete refused", &TDataSet::BeforeDelete, [](TDataSet&) {}, [](TDataSet& d) { d.Delete(); }, dsBrowse},
        {"new record refused", &TDataSet::OnNewRecord, [](TDataSet&) {}, [](TDataSet& d) { d.Append(); }, dsBrowse},
        {"cancel refused", &TDataSet::BeforeCancel, [](TDataSet& d) { d.Edit(); }, [](TDataSet& d) { d.Cancel(); },
         dsEdit},
    };
    // Every case runs twice: Abort raises EAbort for the silent round, and the message round
    // throws EDatabaseError.
    for (bool silent : {true, false}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (silent ? " (silent)" : " (message)"));
            // Returning to the first row makes the RecNo 1 check below hold whatever the previous
            // case did.
            ds->First();
            c.prepare(*ds);
            (*ds).*c.event = [silent](TDataSet*) {
                if (silent) {
                    // Abort throws, so the line after it runs only in the message round.
                    Abort();
                }
                throw EDatabaseError("Recusado");
            };
            if (silent) {
                EXPECT_THROW(c.act(*ds), EAbort);
            } else {
                EXPECT_THROW(c.act(*ds), EDatabaseError);
            }
            (*ds).*c.event = nullptr;
            EXPECT_EQ(ds->State(), c.stateAfter);
            // Still three records: a refused insert, append or new record adds none, and a refused
            // delete removes none.
            EXPECT_EQ(ds->RecordCount(), 3);
            if (c.stateAfter == dsEdit) {
                // Leaves edit so the next case starts in browse; it also discards "Mudado" after
                // the refused post, so NOME reads "Alcatra" again.
                ds->Cancel();
            }
            EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Alcatra");
            EXPECT_EQ(ds->RecNo(), 1);
        }
    }
}

TEST(DataSetEvents, PostErrorActionsAndRequiredFields)
{
    auto ds = makeItems();
    // With NOME required, posting a record that leaves it empty fails.
    ds->FieldByName("NOME")->SetRequired(true);
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(4);
    try {
        ds->Post();
        FAIL() << "posted without a required value";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Field 'NOME' must have a value");
    }
    // A failed post stays in insert, so the record can still be corrected.
    EXPECT_EQ(ds->State(), dsInsert);
    int retries = 0;
    // On the first failure the handler fills NOME and sets daRetry, so Post tries again and
    // succeeds; retries ending at 1 shows the second try raised nothing.
    ds->OnPostError = [&](TDataSet* d, const EDatabaseError&, TDataAction& action) {
        if (retries++ == 0) {
            d->FieldByName("NOME")->SetAsString("Cupim");
            action = daRetry;
        }
    };
    ds->Post();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(ds->RecordCount(), 4);
    ds->Edit();
    ds->FieldByName("NOME")->Clear();
    // daAbort turns the post error into a silent EAbort, and the record stays in edit.
    ds->OnPostError = [](TDataSet*, const EDatabaseError&, TDataAction& action) { action = daAbort; };
    EXPECT_THROW(ds->Post(), EAbort);
    EXPECT_EQ(ds->State(), dsEdit);
}

TEST(Fields, ConvertAndFormatAsTheScreensExpect)
{
    auto ds = makeItems(1);
    TField* id = ds->FieldByName("ID");
    TField* nome = ds->FieldByName("nome");  // names found without regard to case
    TField* preco = ds->FieldByName("PRECO");
    TField* data = ds->FieldByName("DATA");
    EXPECT_EQ(id->DataType(), ftInteger);
    EXPECT_EQ(nome->Size(), 10);
    EXPECT_EQ(ds->FindField("NADA"), nullptr);
    // An unknown name gives null from FindField but an exception from FieldByName.
    EXPECT_THROW((void)ds->FieldByName("NADA"), EDatabaseError);

    try {
        nome->SetAsString("X");
        FAIL() << "wrote in browse state";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
    }
    ds->Edit();
    nome->SetAsString("Contrafilé Especial");  // cut to the field size, counting characters
    // "Contrafilé" is ten characters, with é counted as one.
    EXPECT_EQ(nome->AsString(), "Contrafilé");
    nome->SetAsString("");
    // An empty string stores null in a text field.
    EXPECT_TRUE(nome->IsNull());
    nome->SetAsDateTime(EncodeDate(2024, 5, 1));  // a text field given a date-time
    // A date-time written to a text field is stored as dd/mm/yyyy text.
    EXPECT_EQ(nome->AsString(), "01/05/2024");
    // Text uses a comma as the decimal separator here: "1234,5" reads as 1234.5.
    preco->SetAsString("1234,5");
    EXPECT_DOUBLE_EQ(preco->AsFloat(), 1234.5);
    preco->SetValue(Variant("0"));
    EXPECT_DOUBLE_EQ(preco->AsFloat(), 0.0);
    id->SetAsFloat(7.6);
    // 7.6 rounds to 8; it is not truncated to 7.
    EXPECT_EQ(id->AsInteger(), 8);
    EXPECT_THROW(id->SetAsString("abc"), EConvertError);
    data->SetAsString("15/03/2024");
    EXPECT_EQ(data->AsDateTime(), EncodeDate(2024, 3, 15));

    preco->SetAsFloat(1234.5);
    preco->SetDisplayFormat("###,###,##0.000");
    // DisplayFormat changes only DisplayText: with "." grouping thousands and "," marking
    // decimals, 1234.5 shows as "1.234,500", while Text keeps the edit form "1234,5".
    EXPECT_EQ(preco->DisplayText(), "1.234,500");
    EXPECT_EQ(preco->Text(), "1234,5");
    data->SetDisplayFormat("dd/mm/yy");
    EXPECT_EQ(data->DisplayText(), "15/03/24");
    // Widened to 20 because the eleven digits below do not fit the original size of 10.
    nome->SetSize(20);
    nome->SetEditMask("999.999.999-99;0;_");
    nome->SetAsString("12345678901");
    // The mask adds its literals only to the display text; the stored value keeps the bare eleven
    // digits.
    EXPECT_EQ(nome->DisplayText(), "123.456.789-01");
    EXPECT_EQ(nome->AsString(), "12345678901");
    // OnGetText takes over both text forms, and the display flag picks the prefix.
    nome->OnGetText = [](TField* f, std::string& text, bool display) {
        text = (display ? "D:" : "E:") + f->AsString();
    };
    // OnSetText intercepts SetText, so "cpf" is stored as "CPF".
    nome->OnSetText = [](TField* f, const std::string& text) { f->SetAsString(AnsiUpperCase(text)); };
    nome->SetText("cpf");
    EXPECT_EQ(nome->DisplayText(), "D:CPF");
    EXPECT_EQ(nome->Text(), "E:CPF");
    // Cancel discards the whole edit and brings back the record's original NOME.
    ds->Cancel();
    EXPECT_EQ(nome->AsString(), "Alcatra");
}

TEST(Fields, ValidateRefusesAndChangeFollows)
{
    auto ds = makeItems(1);
    TField* preco = ds->FieldByName("PRECO");
    std::vector<std::string> seen;
    preco->OnValidate = [&](TField* f) {
        seen.push_back("validate " + f->AsString());  // the new value is visible here
        if (f->AsFloat() < 0) {
            throw EDatabaseError("Preço negativo");
        }
    };
    preco->OnChange = [&](TField* f) { seen.push_back("change " + f->AsString()); };
    ds->Edit();
    preco->SetAsFloat(2.5);
    // OnValidate throws for -1, so the value stays at 2.5 and OnChange never hears of -1.
    EXPECT_THROW(preco->SetAsFloat(-1), EDatabaseError);
    EXPECT_DOUBLE_EQ(preco->AsFloat(), 2.5);
    // Validate runs before change, and both see the new value; the text form uses a comma, as in
    // "2,5".
    EXPECT_EQ(seen, (std::vector<std::string>{"validate 2,5", "change 2,5", "validate -1"}));
    // OldValue is the value before the edit (10.5 for ID 1); NewValue is the pending one.
    EXPECT_DOUBLE_EQ(preco->OldValue().AsFloat(), 10.5);
    EXPECT_DOUBLE_EQ(preco->NewValue().AsFloat(), 2.5);
    EXPECT_TRUE(ds->Modified());
}

TEST(Fields, CalculatedFieldsFollowTheRecord)
{
    auto ds = std::make_unique<TClientDataSet>(nullptr);
    ds->FieldDefs().Add("QTD", ftFloat);
    ds->FieldDefs().Add("PRECO", ftFloat);
    // Created before CreateDataSet and owned by ds; as a calculated field it has no stored data,
    // and it joins the field list after the two definitions.
    auto* total = new TFloatField(ds.get());
    total->SetFieldName("TOTAL");
    total->SetFieldKind(fkCalculated);
    total->SetDataSet(ds.get());
    int calls = 0;
    ds->OnCalcFields = [&](TDataSet* d) {
        ++calls;
        // The handler runs in dsCalcFields state, the state in which it writes TOTAL.
        EXPECT_EQ(d->State(), dsCalcFields);
        d->FieldByName("TOTAL")->SetAsFloat(d->FieldByName("QTD")->AsFloat() * d->FieldByName("PRECO")->AsFloat());
    };
    ds->CreateDataSet();
    // Three fields: QTD, PRECO and TOTAL.
    ASSERT_EQ(ds->FieldCount(), 3);
    EXPECT_EQ(ds->Fields(2), total);
    ds->Append();
    ds->FieldByName("QTD")->SetAsFloat(2);
    ds->FieldByName("PRECO")->SetAsFloat(3.5);
    // 2 times 3.5 gives 7.
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7.0);  // recalculated as the fields change
    ds->Post();
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7.0);
    // With AutoCalcFields off, changing QTD no longer recalculates during the edit; the post does:
    // 4 times 3.5 gives 14.
    ds->SetAutoCalcFields(false);
    ds->Edit();
    ds->FieldByName("QTD")->SetAsFloat(4);
    EXPECT_DOUBLE_EQ(total->AsFloat(), 7.0);
    ds->Post();
    EXPECT_DOUBLE_EQ(total->AsFloat(), 14.0);
    EXPECT_GT(calls, 0);
    ds->Close();
    EXPECT_EQ(total->DataSet(), ds.get());  // persistent fields stay across close
}

// Every kind a record holds, read back as it was set: after a post, after edits to longer and
// shorter text, and after the cache of updates puts the originals back.
TEST(Records, KeepEveryKindOfValue)
{
    auto ds = std::make_unique<TClientDataSet>(nullptr);
    // One field for each kind; only the text field gets a size (20), and the others pass 0.
    const std::vector<std::pair<const char*, TFieldType>> kinds = {
        {"NOME", ftString}, {"QTD", ftSmallint},  {"CODIGO", ftLargeint}, {"VALOR", ftCurrency}, {"PRECO", ftFloat},
        {"DATA", ftDate},   {"ATIVO", ftBoolean}, {"FOTO", ftBlob},       {"OBS", ftMemo},
    };
    for (const auto& [name, type] : kinds) {
        ds->FieldDefs().Add(name, type, type == ftString ? 20 : 0);
    }
    ds->CreateDataSet();
    const std::string longText(70000, 'x');  // more than a block of the store
    const std::vector<Variant> full = {
        Variant("Picanha"),
        Variant(3),
        Variant(9007199254740993LL),  // past a double's exact integers
        Variant::FromCurrency(12.3456),
        Variant(1.5),
        Variant::FromDateTime(EncodeDate(2024, 3, 15)),
        Variant(true),
        Variant::FromBlob(std::string("\0\x01\xff", 3)),
        Variant(longText),
    };
    // The second record is all null, which checks that null survives in every kind.
    const std::vector<Variant> empty(kinds.size(), Variant::Null());
    std::vector<std::vector<Variant>> stored;
    // stored keeps each value as the field read it back during the edit, so the checks compare
    // what comes back after the post with what the field itself gave, not with the inputs.
    for (const auto* values : {&full, &empty}) {
        ds->Append();
        for (size_t i = 0; i < kinds.size(); ++i) {
            ds->Fields(static_cast<int>(i))->SetValue((*values)[i]);
        }
        std::vector<Variant> typed;  // as the fields give them while the record is edited
        for (size_t i = 0; i < kinds.size(); ++i) {
            typed.push_back(ds->Fields(static_cast<int>(i))->Value());
        }
        stored.push_back(typed);
        ds->Post();
    }
    // Moves to the record and checks each field's type, raw bytes and equality; the second clause
    // accepts two nulls whatever == says of them.
    auto expectRecord = [&](int recNo, const std::vector<Variant>& want) {
        SCOPED_TRACE("record " + std::to_string(recNo));
        ds->SetRecNo(recNo);
        for (size_t i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(kinds[i].first);
            Variant have = ds->Fields(static_cast<int>(i))->Value();
            EXPECT_EQ(VarType(have), VarType(want[i]));
            EXPECT_EQ(have.Bytes(), want[i].Bytes());
            EXPECT_TRUE(have == want[i] || (have.IsNull() && want[i].IsNull()));
        }
    };
    expectRecord(1, stored[0]);
    expectRecord(2, stored[1]);
    ds->First();
    // 9007199254740993 is 2^53 plus 1, which a double cannot hold exactly, so it reads back whole
    // only if stored as a 64-bit integer.
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsLargeInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(ds->FieldByName("VALOR")->AsCurrency(), 12.3456);

    // With cached updates on, the originals are kept, so OldValue and CancelUpdates can still
    // reach them.
    ds->SetCachedUpdates(true);
    ds->First();
    for (const char* nome : {"Contrafilé Especial", "Cupim"}) {  // longer, then shorter than before
        ds->Edit();
        ds->FieldByName("NOME")->SetAsString(nome);
        ds->FieldByName("OBS")->SetAsString(std::string(nome) + " macio");
        ds->Post();
        // Leaving the record and coming back rereads it from the store instead of the edit buffer.
        ds->Last();
        ds->First();
        EXPECT_EQ(ds->FieldByName("NOME")->AsString(), nome);
        EXPECT_EQ(ds->FieldByName("OBS")->AsString(), std::string(nome) + " macio");
        // After both edits, OldValue is still the value before the first cached edit.
        EXPECT_EQ(ds->FieldByName("NOME")->OldValue().AsString(), "Picanha");
    }
    // Discards both cached edits; record 1 must match what was stored at the start, bytes
    // included.
    ds->CancelUpdates();
    expectRecord(1, stored[0]);
}

// Many records, spread over many blocks of the store, and a second dataset reusing the blocks the
// first one gave back when it closed.
TEST(Records, ManyRecordsAndTheNextDataSet)
{
    // The same run is done twice, each time with a new dataset; the second is created after the
    // first was destroyed at the end of its iteration.
    for (const char* prefix : {"Cliente ", "Fornecedor "}) {
        SCOPED_TRACE(prefix);
        auto ds = std::make_unique<TClientDataSet>(nullptr);
        ds->FieldDefs().Add("ID", ftInteger);
        ds->FieldDefs().Add("NOME", ftString, 30);
        ds->CreateDataSet();
        constexpr int kRows = 3000;
        for (int i = 1; i <= kRows; ++i) {
            ds->Append();
            ds->FieldByName("ID")->SetAsInteger(i);
            ds->FieldByName("NOME")->SetAsString(prefix + std::to_string(i));
            ds->Post();
        }
        ASSERT_EQ(ds->RecordCount(), kRows);
        // Reads NOME of record 2500 by its number.
        EXPECT_EQ(ds->ValueAt(2500, *ds->FieldByName("NOME")).AsString(), prefix + std::string("2500"));
        ASSERT_TRUE(ds->Locate("NOME", Variant(prefix + std::to_string(kRows))));
        EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), kRows);
        long long sum = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            sum += ds->FieldByName("ID")->AsInteger();
        }
        // 3000 times 3001 divided by 2 gives 4501500; the sum is a long long.
        EXPECT_EQ(sum, static_cast<long long>(kRows) * (kRows + 1) / 2);
    }
}

TEST(Navigation, FirstNextEofAndRecNo)
{
    auto ds = makeItems(3);
    std::vector<int> ids;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        ids.push_back(ds->FieldByName("ID")->AsInteger());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    // Reaching Eof leaves the cursor on the last record, so RecNo is 3.
    EXPECT_EQ(ds->RecNo(), 3);
    // From record 3, MoveBy(-5) can move only two records back; it returns the distance actually
    // moved, -2, and sets Bof.
    EXPECT_EQ(ds->MoveBy(-5), -2);
    EXPECT_TRUE(ds->Bof());
    ds->SetRecNo(2);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 2);
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    // Deleting while walking: the next record becomes current.
    ds->First();
    // Delete makes the next record current, so the loop calls Next only when it keeps a record:
    // IDs 1 and 3 go, ID 2 stays.
    while (!ds->Eof()) {
        if (ds->FieldByName("ID")->AsInteger() != 2) {
            ds->Delete();
        } else {
            ds->Next();
        }
    }
    EXPECT_EQ(ds->RecordCount(), 1);
    ds->Delete();
    EXPECT_TRUE(ds->IsEmpty());
    // An empty dataset is at both Eof and Bof, its fields read null, and Delete throws.
    EXPECT_TRUE(ds->Eof() && ds->Bof());
    EXPECT_TRUE(ds->FieldByName("ID")->IsNull());
    EXPECT_THROW(ds->Delete(), EDatabaseError);
    // Insert goes before the current record, append at the end.
    auto ds2 = makeItems(2);
    ds2->Last();
    // Inserting on the last record (ID 2) puts the new record before it, at RecNo 2.
    ds2->Insert();
    ds2->FieldByName("ID")->SetAsInteger(10);
    ds2->Post();
    EXPECT_EQ(ds2->RecNo(), 2);
    ids.clear();
    for (ds2->First(); !ds2->Eof(); ds2->Next()) {
        ids.push_back(ds2->FieldByName("ID")->AsInteger());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 10, 2}));
}

TEST(Navigation, LocateAndLookupWithTheirOptions)
{
    auto ds = makeItems(5);
    struct Case {
        const char* name;
        std::string fields;
        std::vector<Variant> values;
        TLocateOptions options;
        int expectedId;  // 0: not found
    };
    // By default a match is exact and case-sensitive, and loPartialKey allows a prefix; values
    // convert to the field's type ("5" finds ID 5, and 21.0, which is 10.5 times 2, finds ID 2);
    // with "ID;NOME" every value must match.
    std::vector<Case> cases = {
        {"exact text", "NOME", {Variant("Costela")}, {}, 3},
        {"text differs in case", "NOME", {Variant("costela")}, {}, 0},
        {"case-insensitive", "NOME", {Variant("costela")}, {loCaseInsensitive}, 3},
        {"prefix", "NOME", {Variant("Fral")}, {loPartialKey}, 4},
        {"prefix needs the option", "NOME", {Variant("Fral")}, {}, 0},
        {"number as text", "ID", {Variant("5")}, {}, 5},
        {"float key", "PRECO", {Variant(21.0)}, {}, 2},
        {"two keys", "ID;NOME", {Variant(2), Variant("Bisteca")}, {}, 2},
        {"two keys, one wrong", "ID;NOME", {Variant(2), Variant("Costela")}, {}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ds->First();
        bool found = ds->Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0);
        // A failed Locate leaves the cursor where it was, on ID 1.
        EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), c.expectedId != 0 ? c.expectedId : 1);
    }
    ds->First();
    int scrolls = 0;
    ds->AfterScroll = [&](TDataSet*) { ++scrolls; };
    // Lookup returns NOME of the matching record without moving: RecNo stays 1 and AfterScroll
    // never runs; a missing key gives null.
    EXPECT_EQ(ds->Lookup("ID", Variant(4), "NOME").AsString(), "Fraldinha");
    EXPECT_TRUE(ds->Lookup("ID", Variant(40), "NOME").IsNull());
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
}

TEST(Navigation, BookmarksSurviveChangesAndGoStale)
{
    auto ds = makeItems(4);
    ds->SetRecNo(3);
    // The bookmark points at ID 3.
    TBookmark mark = ds->GetBookmark();
    ds->First();
    ds->Insert();
    ds->FieldByName("ID")->SetAsInteger(99);
    ds->Post();
    ASSERT_TRUE(ds->BookmarkValid(mark));
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 3);
    // The insert before record 1 pushed ID 3 to RecNo 4; the bookmark follows the record, not its
    // position.
    EXPECT_EQ(ds->RecNo(), 4);
    ds->SetFilter("ID <> 3");
    ds->SetFiltered(true);
    // A filter that hides the bookmarked record makes the bookmark invalid, and going to it
    // throws; turning the filter off brings it back.
    EXPECT_FALSE(ds->BookmarkValid(mark));
    EXPECT_THROW(ds->GotoBookmark(mark), EDatabaseError);
    ds->SetFiltered(false);
    ds->GotoBookmark(mark);
    ds->Delete();
    // Deleting the record leaves the bookmark stale.
    EXPECT_FALSE(ds->BookmarkValid(mark));
    ds->FreeBookmark(mark);
    EXPECT_TRUE(mark.IsNull());
    TBookmark a = ds->BookmarkAt(1);
    TBookmark b = ds->BookmarkAt(2);
    // Negative when a comes before b.
    EXPECT_LT(ds->CompareBookmarks(a, b), 0);
    ds->Close();
    ds->Open();
    // Bookmarks taken before a close and reopen are no longer valid.
    EXPECT_FALSE(ds->BookmarkValid(a));
}

TEST(Filters, TextExpressionsAndTheRecordEvent)
{
    auto ds = makeItems(5);
    struct Case {
        const char* name;
        std::string filter;
        TFilterOptions options;
        std::vector<int> ids;
    };
    // Blanks around the expression are ignored; PRECO >= 31.5 keeps IDs 3 to 5 (31.5, 42, 52.5);
    // 'B*' matches as a prefix unless foNoPartialCompare is set; date text compares as dd/mm/yyyy,
    // so days 3 to 5 pass; an empty filter keeps every record.
    std::vector<Case> cases = {
        {"number equals, blanks around", " ID = 2 ", {}, {2}},
        {"comparison", "PRECO >= 31.5", {}, {3, 4, 5}},
        {"text", "NOME = 'Picanha'", {}, {5}},
        {"text case-insensitive", "NOME = 'picanha'", {foCaseInsensitive}, {5}},
        {"prefix star", "NOME = 'B*'", {}, {2}},
        {"star taken literally", "NOME = 'B*'", {foNoPartialCompare}, {}},
        {"and / or / not", "(ID < 3 or ID = 5) and not NOME = 'Alcatra'", {}, {2, 5}},
        {"date as text", "DATA > '02/03/2024'", {}, {3, 4, 5}},
        {"is not null", "NOME is not null", {}, {1, 2, 3, 4, 5}},
        {"empty filter", "", {}, {1, 2, 3, 4, 5}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter is turned off before the options and expression change and on again
        // afterward, so each case starts anew.
        ds->SetFiltered(false);
        ds->SetFilterOptions(c.options);
        ds->SetFilter(c.filter);
        ds->SetFiltered(true);
        std::vector<int> ids;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ids.push_back(ds->FieldByName("ID")->AsInteger());
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(ds->RecordCount(), static_cast<int>(c.ids.size()));
    }
    // A malformed expression is refused as soon as it is set.
    EXPECT_THROW(ds->SetFilter("ID = = 2"), EDatabaseError);
    ds->SetFilterOptions({});
    ds->SetFilter("ID > 1");
    // With both an expression and OnFilterRecord set, a record must pass both: ID > 1 and even
    // leaves IDs 2 and 4.
    ds->OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("ID")->AsInteger() % 2 == 0; };
    ds->SetFiltered(false);
    // Turning the filter off and on applies the newly assigned event.
    ds->SetFiltered(true);
    EXPECT_EQ(ds->RecordCount(), 2);
    // A posted record that no longer passes the filter leaves the view.
    ds->First();
    ds->Edit();
    ds->FieldByName("ID")->SetAsInteger(7);
    // ID 7 is odd, so the posted record fails the event and leaves the view, leaving only ID 4.
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 1);
    ds->SetFiltered(false);
    // Without the filter, all five records are back, including the changed ID 7.
    EXPECT_EQ(ds->RecordCount(), 5);
}

TEST(Filters, ARecordEventSetWhileNothingWasFilteredOutTakesEffectAtThePost)
{
    auto ds = makeItems(4);
    auto ids = [&] {
        std::vector<int> list;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            list.push_back(ds->FieldByName("ID")->AsInteger());
        }
        return list;
    };
    ds->SetFiltered(true);  // nothing to filter by yet: every record shows
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4}));
    // The event is assigned while the filter is on and applies to records as they are posted.
    ds->OnFilterRecord = [](TDataSet* d, bool& accept) { accept = d->FieldByName("ID")->AsInteger() < 10; };
    ds->Last();
    ds->Edit();
    ds->FieldByName("ID")->SetAsInteger(14);
    // 14 fails the test of being under 10, so this record leaves the view at its post.
    ds->Post();
    // ID 20 is hidden once posted, while ID 5 passes and stays current.
    for (int id : {20, 5}) {
        ds->Append();
        ds->FieldByName("ID")->SetAsInteger(id);
        ds->Post();
    }
    EXPECT_EQ(ds->FieldByName("ID")->AsInteger(), 5);
    ds->First();
    // Deletes ID 1, the first record shown.
    ds->Delete();
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 5}));
    ds->SetFiltered(false);
    // Without the filter, the hidden IDs 14 and 20 come back, in their places.
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 14, 20, 5}));
    ds->Last();
    // The last unfiltered record is ID 5, so deleting it leaves ID 20 at the end.
    ds->Delete();
    EXPECT_EQ(ids(), (std::vector<int>{2, 3, 14, 20}));
}
