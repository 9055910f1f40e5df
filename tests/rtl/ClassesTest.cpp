// TStringList and TMemoryStream.
#include <gtest/gtest.h>

#include <vector>

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

namespace {

// Appends its id to the shared vector when destroyed, so a test can see which objects a list
// deleted and in what order. The vector is held by reference, so it must outlive every Tracked.
class Tracked : public TObject {
public:
    explicit Tracked(std::vector<int>& freed, int id) : freed_(freed), id_(id) {}
    ~Tracked() override { freed_.push_back(id_); }

private:
    std::vector<int>& freed_;
    int id_;
};

TEST(StringList, AddInsertDeleteAndBounds)
{
    TStringList list;
    EXPECT_EQ(list.Add("um"), 0);
    EXPECT_EQ(list.Add("dois"), 1);
    list.Insert(0, "zero");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "zero");
    // IndexOf ignores case until CaseSensitive is set, so "DOIS" finds "dois" at 2 and then gives
    // -1.
    EXPECT_EQ(list.IndexOf("DOIS"), 2);
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf("DOIS"), -1);
    list.Delete(1);
    // Delete(1) removed "um". Text ends every line with CRLF, including the last one.
    EXPECT_EQ(list.Text(), "zero\r\ndois\r\n");
    try {
        (void)list[5];
        FAIL() << "no EListError";
    } catch (const EListError& e) {
        // An out-of-range index throws EListError, and the message carries the index.
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(list.Delete(-1), EListError);
    // The list now holds 2 lines, so index 3 lies past the end and is refused.
    EXPECT_THROW(list.Insert(3, "x"), EListError);
}

TEST(StringList, TextSplitsEveryLineBreakKind)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // CRLF, LF and CR all split lines. A final break adds no empty line, but text holding only a
    // break gives one empty line, and empty text gives no lines.
    const Row rows[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf without the last break", "a\nb", {"a", "b"}},
        {"cr", "a\rb", {"a", "b"}},
        {"empty line kept", "a\r\n\r\nb", {"a", "", "b"}},
        {"nothing", "", {}},
        {"one break", "\r\n", {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TStringList list;
        list.SetText(row.text);
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), row.lines);
    }
}

TEST(StringList, CommaTextQuoting)
{
    TStringList list;
    list.Add("simples");
    list.Add("com espaço");
    list.Add("a,b");
    list.Add("diz \"oi\"");
    list.Add("");
    // Items holding a space, a comma or a quote are quoted, and so is an empty item. Embedded
    // quotes are doubled.
    EXPECT_EQ(list.CommaText(), "simples,\"com espaço\",\"a,b\",\"diz \"\"oi\"\"\",\"\"");

    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.end()), std::vector<std::string>(list.begin(), list.end()));

    // Unquoted, a space splits items just as a comma does. The blank after a comma makes no empty
    // item, but a trailing comma adds a final empty one.
    back.SetCommaText("a b, c,");
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.end()), (std::vector<std::string>{"a", "b", "c", ""}));

    // With StrictDelimiter, only Delimiter splits, so the space stays inside "a b".
    back.StrictDelimiter = true;
    back.Delimiter = ';';
    back.SetDelimitedText("a b;c");
    EXPECT_EQ(std::vector<std::string>(back.begin(), back.end()), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(back.DelimitedText(), "a b;c");
    TStringList one;
    one.Add("");
    EXPECT_EQ(one.CommaText(), "\"\"");
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // Names and values split at the first '=', so "EXPR=a=b" has the value "a=b". A line without
    // '=' has an empty name, and the lookup by name ignores case.
    list.SetText("USER NAME=kavro\r\nLANGUAGE=2\r\nsem igual\r\nEXPR=a=b");
    EXPECT_EQ(list.Names(0), "USER NAME");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Values("language"), "2");
    EXPECT_EQ(list.Values("EXPR"), "a=b");
    EXPECT_EQ(list.ValueFromIndex(1), "2");
    EXPECT_EQ(list.Values("missing"), "");
    list.SetValues("LANGUAGE", "3");
    EXPECT_EQ(list[1], "LANGUAGE=3");
    // A name that is not found is appended as name=value, at index 4 after the four existing
    // lines.
    list.SetValues("NEW", "x");
    EXPECT_EQ(list[4], "NEW=x");
    // Setting an empty value removes the line, so Count drops from 5 to 4.
    list.SetValues("USER NAME", "");
    EXPECT_EQ(list.IndexOfName("USER NAME"), -1);
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, SortedListsAndDuplicates)
{
    TStringList list;
    list.Add("pera");
    list.Add("Banana");
    list.Add("abacaxi");
    // Sorting ignores case: abacaxi, Banana, pera.
    list.SetSorted(true);
    EXPECT_EQ(list.CommaText(), "abacaxi,Banana,pera");
    // On a sorted list, Add returns the sorted position: "caju" falls between Banana and pera, at
    // 2.
    EXPECT_EQ(list.Add("caju"), 2);
    // Under the default Duplicates, "BANANA" matches Banana regardless of case. The existing index
    // 1 comes back, and no line is added.
    EXPECT_EQ(list.Add("BANANA"), 1);  // ignored
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf("PERA"), 3);
    EXPECT_THROW(list.Insert(0, "x"), EListError);
    list.Duplicates = dupError;
    EXPECT_THROW(list.Add("caju"), EListError);
    list.Duplicates = dupAccept;
    list.Add("caju");
    EXPECT_EQ(list.Count(), 5);
}

TEST(StringList, OwnedObjectsAreFreedWithTheirLines)
{
    std::vector<int> freed;
    {
        // true makes the list own its objects, so Delete frees only the object of the deleted
        // line.
        TStringList owner(true);
        owner.AddObject("a", new Tracked(freed, 1));
        owner.AddObject("b", new Tracked(freed, 2));
        owner.AddObject("c", new Tracked(freed, 3));
        owner.Delete(1);
        EXPECT_EQ(freed, std::vector<int>{2});
        // Deleting index 1 moved "c" and its object down to index 1.
        EXPECT_EQ(owner.IndexOfObject(owner.Objects(1)), 1);
    }
    // Destroying the list freed the remaining objects in index order.
    EXPECT_EQ(freed, (std::vector<int>{2, 1, 3}));

    // kept is declared after freed, so its destructor still finds freed alive at scope end.
    Tracked kept(freed, 9);
    {
        // This list does not own its objects, so Clear and its destructor leave kept alone.
        TStringList notOwner;
        notOwner.AddObject("k", &kept);
        notOwner.Clear();
    }
    EXPECT_EQ(freed.size(), 3U);
}

TEST(StringList, AssignAndOnChange)
{
    TStringList source;
    source.SetCommaText("x,y");
    TStringList target;
    int changes = 0;
    target.OnChange = [&](TStringList&) { ++changes; };
    target.Add("old");
    EXPECT_EQ(changes, 1);
    target.Assign(source);
    EXPECT_EQ(changes, 2);  // one notice for the whole assignment
    EXPECT_EQ(target.CommaText(), "x,y");
    // BeginUpdate holds back notices, and EndUpdate sends one for the whole batch.
    target.BeginUpdate();
    target.Add("z");
    target.Add("w");
    EXPECT_EQ(changes, 2);
    target.EndUpdate();
    EXPECT_EQ(changes, 3);
    // Trace: x,y,z,w becomes y,x,z,w after Exchange, and Move(3,0) then brings w to the front.
    target.Exchange(0, 1);
    target.Move(3, 0);
    EXPECT_EQ(target.CommaText(), "w,y,x,z");
}

TEST(MemoryStream, ReadWriteSeekAndCopy)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 6);
    stream.SetPosition(2);
    char buf[3] = {};
    EXPECT_EQ(stream.Read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "cde");
    // ReadAll returns everything after the position, and a Read at the end returns 0.
    EXPECT_EQ(stream.ReadAll(), "f");
    EXPECT_EQ(stream.Read(buf, 3), 0);
    // From size 6, soEnd with -2 gives position 4. Writing 3 bytes overwrites "ef" and grows the
    // stream to 7.
    stream.Seek(-2, TSeekOrigin::soEnd);
    stream.Write("XYZ", 3);
    EXPECT_EQ(stream.Bytes(), "abcdXYZ");
    // Writing at 9 when the size is 7 fills bytes 7 and 8 with zeros, making the size 10.
    stream.Seek(9, TSeekOrigin::soBeginning);
    stream.Write("!", 1);
    EXPECT_EQ(stream.Bytes(), std::string("abcdXYZ\0\0!", 10));
    EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), EInOutError);

    TMemoryStream copy;
    // A count of 0 copies the whole source.
    copy.CopyFrom(stream, 0);
    EXPECT_EQ(copy.Bytes(), stream.Bytes());
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
