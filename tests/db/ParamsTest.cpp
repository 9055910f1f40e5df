// Parameters found in SQL texts, and the values they send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/Params.h"
#include "rtl/SysUtils.h"

TEST(Params, OneParameterPerDistinctNameAndTheEscapes)
{
    // Each case gives an SQL text, the parameter names ParseSQL should find in order of first use,
    // and the text it should return for sending.
    struct Case {
        const char* name;
        std::string sql;
        std::vector<std::string> params;
        std::string sent;
    };
    // In the first case :CARTAO and :cartao make a single parameter that keeps the spelling seen
    // first, so names are matched without regard to case. In the second case :: is sent as a
    // single colon and creates no parameter.
    std::vector<Case> cases = {
        {"used twice, in two cases",
         "update t set a = :CARTAO where b <> :cartao and c = :Id",
         {"CARTAO", "Id"},
         "update t set a = :CARTAO where b <> :cartao and c = :Id"},
        {"double colon is a colon",
         "DECLARE V VARCHAR2(2); BEGIN V ::= F(:P); END;",
         {"P"},
         "DECLARE V VARCHAR2(2); BEGIN V := F(:P); END;"},
        {"quoted text and comments keep their colons",
         "select ':x', \"a:b\" /* :c */ from dual -- :d\nwhere y = :e",
         {"e"},
         "select ':x', \"a:b\" /* :c */ from dual -- :d\nwhere y = :e"},
        {"numbered and accented", "select :1, :preço from dual", {"1", "preço"}, "select :1, :preço from dual"},
        {"assignment is no parameter", "begin x := 1; end;", {}, "begin x := 1; end;"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TParams params;
        // The returned text is compared with sent, so only the double colon is changed; quotes and
        // comments pass through untouched.
        EXPECT_EQ(params.ParseSQL(c.sql, true), c.sent);
        std::vector<std::string> names;
        // Iterating TParams yields pointers to the parameters, in the order the expected lists
        // give.
        for (const auto& p : params) {
            names.push_back(p->Name());
        }
        EXPECT_EQ(names, c.params);
    }
}

TEST(Params, ValuesTypesAndWhatTheyBind)
{
    TParams params;
    // With ftUnknown the parameter has no type of its own, so any text assigned to it is bound as
    // text. After ftFloat is set, the same "12,5" binds as the number 12.5, read with a comma as
    // the decimal separator.
    TParam* p = params.CreateParam(ftUnknown, "X", ptInputOutput);
    EXPECT_TRUE(p->IsNull());
    EXPECT_TRUE(p->BindValue().IsNull());  // an unassigned parameter goes as NULL
    p->SetAsString("");
    EXPECT_TRUE(p->BindValue().IsNull());  // so does empty text
    p->SetAsString("12,5");
    EXPECT_EQ(p->BindValue().AsString(), "12,5");  // text stays text: the database converts it
    p->SetDataType(ftFloat);
    EXPECT_DOUBLE_EQ(p->BindValue().AsFloat(), 12.5);
    // SetAsDate is given a date with a time of day. The bound varDate compares equal to the bare
    // date, so the time is dropped.
    p->SetAsDate(EncodeDateTime(2024, 3, 15, 10, 30, 0, 0));
    EXPECT_EQ(p->BindValue().Type(), varDate);
    EXPECT_EQ(p->BindValue().AsDateTime(), EncodeDate(2024, 3, 15));
    p->SetValue(Variant(7));
    EXPECT_EQ(p->DataType(), ftDate);  // a set type stays
    p->Clear();
    EXPECT_TRUE(p->IsNull());
    // Lookups ignore case, so "x" finds X. For an unknown name FindParam answers nullptr while
    // ParamByName throws.
    EXPECT_EQ(params.ParamByName("x"), p);
    EXPECT_EQ(params.FindParam("Y"), nullptr);
    EXPECT_THROW((void)params.ParamByName("Y"), EDatabaseError);

    TParams other;
    other.ParseSQL("select :X, :Z from dual", true);
    p->SetAsInteger(3);
    // AssignValues matches parameters by name. X takes the 3 set just before, and Z, which params
    // lacks, stays null.
    other.AssignValues(params);
    EXPECT_EQ(other.ParamByName("X")->AsInteger(), 3);
    EXPECT_TRUE(other.ParamByName("Z")->IsNull());
}
