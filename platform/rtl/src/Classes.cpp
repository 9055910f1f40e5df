// TStringList and the memory stream. A sorted list keeps its order on every Add and refuses
// Insert; an owning list frees each object when its line goes.
#include "rtl/Classes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

namespace {

// Names the index that failed, for example "List index out of bounds (5)".
[[noreturn]] void indexError(int i)
{
    throw EListError("List index out of bounds (" + std::to_string(i) + ")");
}

// Wraps s in `quote` and doubles every quote inside it: with '"', a"b becomes "a""b".
std::string quoted(const std::string& s, char quote)
{
    std::string out(1, quote);
    for (char c : s) {
        out += c;
        if (c == quote) {
            out += quote;
        }
    }
    out += quote;
    return out;
}

}  // namespace

TStringList::~TStringList()
{
    OnChange = nullptr;
    // Objects are freed only when the list owns them; otherwise they stay with the caller.
    if (ownsObjects_) {
        for (TObject* o : objects_) {
            delete o;
        }
    }
}

// Any index outside 0..Count()-1 throws EListError instead of reading past the vector.
const std::string& TStringList::operator[](int i) const
{
    if (i < 0 || i >= Count()) {
        indexError(i);
    }
    return items_[static_cast<std::size_t>(i)];
}

// Refused on a sorted list, because a line replaced in place could break the order that IndexOf's
// binary search and insertSorted rely on.
void TStringList::SetStrings(int i, const std::string& s)
{
    if (i < 0 || i >= Count()) {
        indexError(i);
    }
    if (sorted_) {
        throw EListError("Operation not allowed on sorted list");
    }
    items_[static_cast<std::size_t>(i)] = s;
    changed();
}

TObject* TStringList::Objects(int i) const
{
    if (i < 0 || i >= Count()) {
        indexError(i);
    }
    return objects_[static_cast<std::size_t>(i)];
}

// The object being replaced is not freed, even when the list owns its objects.
void TStringList::SetObjects(int i, TObject* o)
{
    if (i < 0 || i >= Count()) {
        indexError(i);
    }
    objects_[static_cast<std::size_t>(i)] = o;
    changed();
}

int TStringList::Add(const std::string& s)
{
    return AddObject(s, nullptr);
}

// A sorted list hands the line to insertSorted, which may return the index of an equal line
// already there or throw, depending on Duplicates. An unsorted list appends the line.
int TStringList::AddObject(const std::string& s, TObject* o)
{
    if (sorted_) {
        return insertSorted(s, o);
    }
    items_.push_back(s);
    objects_.push_back(o);
    changed();
    return Count() - 1;
}

void TStringList::Insert(int i, const std::string& s)
{
    if (sorted_) {
        throw EListError("Operation not allowed on sorted list");
    }
    // i == Count() is accepted and appends the line.
    if (i < 0 || i > Count()) {
        indexError(i);
    }
    // items_ and objects_ are changed together so that they always have the same length.
    items_.insert(items_.begin() + i, s);
    objects_.insert(objects_.begin() + i, nullptr);
    changed();
}

void TStringList::Delete(int i)
{
    if (i < 0 || i >= Count()) {
        indexError(i);
    }
    // The object is taken before the erase so that an owning list can free it once its line is
    // gone.
    TObject* o = objects_[static_cast<std::size_t>(i)];
    items_.erase(items_.begin() + i);
    objects_.erase(objects_.begin() + i);
    if (ownsObjects_) {
        delete o;
    }
    changed();
}

void TStringList::Clear()
{
    // Clearing an empty list returns at once and fires no OnChange.
    if (items_.empty()) {
        return;
    }
    // The objects are moved out and the lines are cleared first, so the list is already empty
    // while the objects are freed.
    std::vector<TObject*> gone;
    gone.swap(objects_);
    items_.clear();
    if (ownsObjects_) {
        for (TObject* o : gone) {
            delete o;
        }
    }
    changed();
}

void TStringList::Exchange(int a, int b)
{
    if (a < 0 || a >= Count()) {
        indexError(a);
    }
    if (b < 0 || b >= Count()) {
        indexError(b);
    }
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    std::swap(objects_[static_cast<std::size_t>(a)], objects_[static_cast<std::size_t>(b)]);
    changed();
}

void TStringList::Move(int from, int to)
{
    // Equal indices return before the range check.
    if (from == to) {
        return;
    }
    if (from < 0 || from >= Count()) {
        indexError(from);
    }
    if (to < 0 || to >= Count()) {
        indexError(to);
    }
    // The line is copied because the erase would invalidate a reference. The insert then lands in
    // the shortened list: moving 0 to 2 in [a, b, c] gives [b, c, a].
    const std::string s = items_[static_cast<std::size_t>(from)];
    TObject* o = objects_[static_cast<std::size_t>(from)];
    items_.erase(items_.begin() + from);
    objects_.erase(objects_.begin() + from);
    items_.insert(items_.begin() + to, s);
    objects_.insert(objects_.begin() + to, o);
    changed();
}

namespace {

// Without case sensitivity, both sides are compared as AnsiLowerCase copies, so accented letters
// are folded too.
int compareLines(const std::string& a, const std::string& b, bool caseSensitive)
{
    if (caseSensitive) {
        return a.compare(b);
    }
    return AnsiLowerCase(a).compare(AnsiLowerCase(b));
}

}  // namespace

int TStringList::IndexOf(const std::string& s) const
{
    // Binary search over the sorted lines. After a match it keeps looking to the left (hi = mid -
    // 1), so it returns the first of several equal lines. In [a, b, b, c], looking for b: mid 1
    // matches, so found is 1; mid 0 is below b; the search ends with 1.
    if (sorted_) {
        const std::string key = CaseSensitive ? s : AnsiLowerCase(s);
        int lo = 0;
        int hi = Count() - 1;
        int found = -1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const std::string& item = items_[static_cast<std::size_t>(mid)];
            const int c = CaseSensitive ? item.compare(key) : AnsiLowerCase(item).compare(key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                if (c == 0) {
                    found = mid;
                }
                hi = mid - 1;
            }
        }
        return found;
    }
    // Linear scan of an unsorted list; it returns the first match or -1.
    for (int i = 0; i < Count(); ++i) {
        const std::string& item = items_[static_cast<std::size_t>(i)];
        if (CaseSensitive ? item == s : AnsiSameText(item, s)) {
            return i;
        }
    }
    return -1;
}

int TStringList::IndexOfName(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& item = items_[static_cast<std::size_t>(i)];
        // Lines without '=' are skipped. The name is the text before the first '=', so "a=b=c" has
        // the name "a".
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string n = item.substr(0, eq);
        if (CaseSensitive ? n == name : AnsiSameText(n, name)) {
            return i;
        }
    }
    return -1;
}

int TStringList::IndexOfObject(const TObject* o) const
{
    const auto it = std::find(objects_.begin(), objects_.end(), o);
    return it == objects_.end() ? -1 : static_cast<int>(it - objects_.begin());
}

void TStringList::AddStrings(const TStringList& other)
{
    BeginUpdate();
    // The guard calls EndUpdate even if AddObject throws (for example under dupError), so the
    // update count is restored and one OnChange fires at the end.
    const TScopeExit endUpdate([&] { EndUpdate(); });
    for (int i = 0; i < other.Count(); ++i) {
        // Object pointers are shared with the other list, not copied.
        AddObject(other.items_[static_cast<std::size_t>(i)], other.objects_[static_cast<std::size_t>(i)]);
    }
}

void TStringList::Assign(const TStringList& other)
{
    // Assigning a list to itself returns early, since Clear would otherwise empty the source
    // before it is read.
    if (&other == this) {
        return;
    }
    BeginUpdate();
    const TScopeExit endUpdate([&] { EndUpdate(); });
    // Clear runs inside the update, so listeners get a single OnChange from EndUpdate. Objects the
    // list owns are freed here.
    Clear();
    Delimiter = other.Delimiter;
    QuoteChar = other.QuoteChar;
    StrictDelimiter = other.StrictDelimiter;
    AddStrings(other);
}

// Every line, the last one included, ends in CRLF; an empty list gives "".
std::string TStringList::Text() const
{
    std::string out;
    for (const std::string& s : items_) {
        out += s;
        out += "\r\n";
    }
    return out;
}

// Lines break at CR, LF or CRLF, a CRLF counting as one break. "a\r\nb\n" gives [a, b], with no
// empty line after the final break, and "a\n\nb" gives [a, "", b].
void TStringList::SetText(const std::string& text)
{
    BeginUpdate();
    const TScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        std::size_t e = i;
        while (e < n && text[e] != '\r' && text[e] != '\n') {
            ++e;
        }
        Add(text.substr(i, e - i));
        // CR is taken before LF, so "a\n\rb" takes only the LF here; the next pass starts at the
        // CR and adds an empty line, giving [a, "", b].
        if (e < n && text[e] == '\r') {
            ++e;
        }
        if (e < n && text[e] == '\n') {
            ++e;
        }
        i = e;
    }
}

std::string TStringList::DelimitedText() const
{
    // A single empty line is written as two quote characters, so that it reads back as one empty
    // line rather than as nothing.
    if (Count() == 1 && items_[0].empty()) {
        return std::string(2, QuoteChar);
    }
    std::string out;
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[static_cast<std::size_t>(i)];
        // A line is quoted when it is empty or holds the quote character, the delimiter or NUL,
        // and, when not strict, when it holds any byte up to a space. With a comma delimiter, a b
        // is written as "a b".
        bool quote = s.empty();
        for (char c : s) {
            if (c == QuoteChar || c == Delimiter || c == '\0' ||
                (!StrictDelimiter && static_cast<unsigned char>(c) <= ' ')) {
                quote = true;
                break;
            }
        }
        if (i > 0) {
            out += Delimiter;
        }
        out += quote ? quoted(s, QuoteChar) : s;
    }
    return out;
}

void TStringList::SetDelimitedText(const std::string& text)
{
    // NUL is left out of the blanks, so it is never skipped as whitespace.
    auto blank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    BeginUpdate();
    const TScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    std::size_t p = 0;
    const std::size_t n = text.size();
    if (!StrictDelimiter) {
        while (p < n && blank(text[p])) {
            ++p;
        }
    }
    while (p < n) {
        std::string s;
        // Inside a quoted item, a doubled quote gives one quote and a single quote ends the item;
        // without a closing quote, the rest of the text becomes the item.
        if (text[p] == QuoteChar) {
            ++p;
            while (p < n) {
                if (text[p] == QuoteChar) {
                    if (p + 1 < n && text[p + 1] == QuoteChar) {
                        s += QuoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += text[p++];
            }
        } else {
            const std::size_t start = p;
            // An unquoted item ends at the delimiter and, when not strict, at the first blank too,
            // so "a b" gives the two items a and b.
            while (p < n && text[p] != Delimiter && (StrictDelimiter || static_cast<unsigned char>(text[p]) > ' ')) {
                ++p;
            }
            s = text.substr(start, p - start);
        }
        Add(s);
        if (!StrictDelimiter) {
            while (p < n && blank(text[p])) {
                ++p;
            }
        }
        if (p < n && text[p] == Delimiter) {
            // A delimiter at the very end adds an empty last item: "a," gives [a, ""].
            if (p + 1 == n) {
                Add("");
            }
            ++p;
            if (!StrictDelimiter) {
                while (p < n && blank(text[p])) {
                    ++p;
                }
            }
        }
    }
}

std::string TStringList::CommaText() const
{
    // The const_cast lets this const getter switch the settings for the call; TRestoreValue puts
    // the caller's settings back even if DelimitedText throws.
    TStringList& self = const_cast<TStringList&>(*this);
    const TRestoreValue delimiter(self.Delimiter, ',');
    const TRestoreValue quoteChar(self.QuoteChar, '"');
    const TRestoreValue strict(self.StrictDelimiter, false);
    return DelimitedText();
}

void TStringList::SetCommaText(const std::string& text)
{
    // The text is parsed with a comma, a double quote and non-strict rules, and then the list's
    // own settings return.
    const TRestoreValue delimiter(Delimiter, ',');
    const TRestoreValue quoteChar(QuoteChar, '"');
    const TRestoreValue strict(StrictDelimiter, false);
    SetDelimitedText(text);
}

std::string TStringList::Names(int i) const
{
    // Going through operator[] makes a bad index throw EListError. A line without '=' gives "".
    const std::string& s = (*this)[i];
    const std::size_t eq = s.find('=');
    return eq == std::string::npos ? std::string{} : s.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int i) const
{
    const std::string& s = (*this)[i];
    const std::size_t eq = s.find('=');
    return eq == std::string::npos ? std::string{} : s.substr(eq + 1);
}

std::string TStringList::Values(const std::string& name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? std::string{} : ValueFromIndex(i);
}

void TStringList::SetValues(const std::string& name, const std::string& value)
{
    const int i = IndexOfName(name);
    // An empty value deletes the name's line: SetValues("k", "") removes "k=1".
    if (value.empty()) {
        if (i >= 0) {
            Delete(i);
        }
        return;
    }
    if (i < 0) {
        Add(name + "=" + value);
    } else if (sorted_) {
        Delete(i);
        Add(name + "=" + value);
    } else {
        SetStrings(i, name + "=" + value);
    }
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_) {
        return;
    }
    // The lines are sorted before sorted_ is set. Turning sorting off keeps the current order.
    if (sorted) {
        Sort();
    }
    sorted_ = sorted;
}

void TStringList::Sort()
{
    // The sort works on an index vector with precomputed keys, so each line is lowered only once.
    // stable_sort keeps equal lines in their old order, and the objects follow their lines.
    std::vector<std::size_t> order(items_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::string> keys;
    keys.reserve(items_.size());
    for (const std::string& s : items_) {
        keys.push_back(CaseSensitive ? s : AnsiLowerCase(s));
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> items;
    std::vector<TObject*> objects;
    items.reserve(order.size());
    objects.reserve(order.size());
    for (std::size_t k : order) {
        items.push_back(std::move(items_[k]));
        objects.push_back(objects_[k]);
    }
    items_.swap(items);
    objects_.swap(objects);
    changed();
}

int TStringList::insertSorted(const std::string& s, TObject* o)
{
    // lower_bound finds the first line not below the key, which is the only place an equal line
    // can already be.
    const std::string key = CaseSensitive ? s : AnsiLowerCase(s);
    const auto at =
        std::lower_bound(items_.begin(), items_.end(), key, [&](const std::string& item, const std::string& k) {
            return (CaseSensitive ? item : AnsiLowerCase(item)) < k;
        });
    const int index = static_cast<int>(at - items_.begin());
    const bool exists = at != items_.end() && compareLines(*at, s, CaseSensitive) == 0;
    // Under dupIgnore, the index of the existing line is returned and nothing is added.
    if (exists && Duplicates == dupIgnore) {
        return index;
    }
    if (exists && Duplicates == dupError) {
        throw EListError("String list does not allow duplicates");
    }
    // upper_bound places the new line after all lines equal to it, so equal lines keep the order
    // they were added in: adding b to [a, b, c] inserts it at 2.
    auto pos = std::upper_bound(items_.begin(), items_.end(), key, [&](const std::string& k, const std::string& item) {
        return k < (CaseSensitive ? item : AnsiLowerCase(item));
    });
    const int insertAt = static_cast<int>(pos - items_.begin());
    items_.insert(pos, s);
    objects_.insert(objects_.begin() + insertAt, o);
    changed();
    return insertAt;
}

void TStringList::BeginUpdate()
{
    ++updateCount_;
}

void TStringList::EndUpdate()
{
    // Calls nest: two BeginUpdate calls need two EndUpdate calls, and only the outer one fires
    // changed(). An EndUpdate at zero does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        changed();
    }
}

void TStringList::changed()
{
    // Listeners are told nothing while an update is open.
    if (updateCount_ == 0 && OnChange) {
        OnChange(*this);
    }
}

void TStringList::LoadFromFile(const std::string& path)
{
    std::string bytes = ReadFileBytes(path);
    // A UTF-8 byte order mark is stripped so that the first line does not start with it.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
    }
    SetText(bytes);
}

void TStringList::SaveToFile(const std::string& path) const
{
    // Writes Text(), so lines end in CRLF and no byte order mark is added; the write is atomic.
    AtomicWriteFile(path, Text());
}

// ---- streams ----

TStream::~TStream() = default;

std::int64_t TStream::Size()
{
    // Remembers the position, seeks to the end to learn the size, then goes back to where it was.
    const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::CopyFrom(TStream& source, std::int64_t count)
{
    // A count of 0 means the whole source: the source is rewound and Size() bytes are copied.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char buffer[8192];
    while (count > 0) {
        const std::int64_t chunk = std::min<std::int64_t>(count, sizeof buffer);
        const std::int64_t got = source.Read(buffer, chunk);
        // A read that gives nothing before count is reached throws, so a source that is too short
        // fails instead of looping forever.
        if (got <= 0) {
            throw EInOutError("Stream read error");
        }
        if (Write(buffer, got) != got) {
            throw EInOutError("Stream write error");
        }
        count -= got;
    }
}

std::string TStream::ReadAll()
{
    std::string out;
    char buffer[8192];
    for (;;) {
        // Reads from the current position, without rewinding, until Read returns 0 or less.
        const std::int64_t got = Read(buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

TMemoryStream::~TMemoryStream() = default;

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    const auto size = static_cast<std::int64_t>(bytes_.size());
    // A position at or past the end, which Seek allows, reads nothing.
    if (count <= 0 || pos_ >= size) {
        return 0;
    }
    // Copies at most what remains: with size 10, position 8 and count 5, it copies 2 bytes.
    const std::int64_t n = std::min(count, size - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    // Writing past the end grows the buffer and fills the gap with zeros: 3 bytes written at
    // position 12 of a 10-byte stream give 15 bytes, with bytes 10 and 11 zero.
    const auto end = static_cast<std::size_t>(pos_ + count);
    if (end > bytes_.size()) {
        bytes_.resize(end, '\0');
    }
    std::memcpy(bytes_.data() + pos_, buffer, static_cast<std::size_t>(count));
    pos_ += count;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) {
        base = pos_;
    } else if (origin == TSeekOrigin::soEnd) {
        base = static_cast<std::int64_t>(bytes_.size());
    }
    // A target past the end is allowed, but one below 0 throws: soEnd with -3 on 10 bytes gives 7.
    const std::int64_t target = base + offset;
    if (target < 0) {
        throw EInOutError("Invalid stream position");
    }
    pos_ = target;
    return pos_;
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    // The position is reset too, so the next Write starts at 0.
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& path)
{
    bytes_ = ReadFileBytes(path);
    // Replaces the contents and rewinds to the start.
    pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) const
{
    // Writes the whole buffer, whatever the current position.
    AtomicWriteFile(path, bytes_);
}
