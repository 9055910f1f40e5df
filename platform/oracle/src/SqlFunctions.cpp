// Oracle's semantics as SQLite functions. Every text result that would be empty is NULL, as
// Oracle has no empty text; every failure is reported with its ORA text.
#include "SqlFunctions.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "ConnectionImpl.h"
#include "DatabaseImpl.h"
#include "Errors.h"
#include "Formats.h"
#include "Lexer.h"
#include "Numbers.h"
#include "Utf8.h"

namespace oracle {

namespace {

// Every function that RegisterFunctions and RegisterTableFunction set up gets the ConnectionImpl
// as its user data, so this cast holds for any context those functions see.
ConnectionImpl& Session(sqlite3_context* ctx)
{
    return *static_cast<ConnectionImpl*>(sqlite3_user_data(ctx));
}

bool IsNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Reads the text before the byte count, so the count is the length of the UTF-8 form just
// produced. NULL gives an empty string, and any embedded NUL bytes are kept.
std::string Text(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_value_bytes(v))) : "";
}

// The file's empty-text-is-NULL rule is kept here, so callers can build an empty result and get
// NULL back. SQLITE_TRANSIENT makes SQLite copy the bytes, so s may be a temporary.
void ResultText(sqlite3_context* ctx, const std::string& s)
{
    if (s.empty()) {
        sqlite3_result_null(ctx);
    } else {
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

void ResultNumber(sqlite3_context* ctx, double v)
{
    // One comparison also catches NaN and the infinities.
    if (!(std::fabs(v) < kNumberLimit)) {
        sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        return;
    }
    // The bound stays below 2^53, so every whole double in range converts to an integer exactly.
    // For example 3.0 is returned as the integer 3, while 2.5 stays a double.
    if (std::fabs(v) < 9.0e15) {
        const auto n = static_cast<sqlite3_int64>(v);
        if (static_cast<double>(n) == v) {
            sqlite3_result_int64(ctx, n);
            return;
        }
    }
    sqlite3_result_double(ctx, v);
}

void Fail(sqlite3_context* ctx, int code, const std::string& text)
{
    // The message is built from the code and the text, and its length is passed explicitly because
    // it is already known.
    std::string m = OraText(code, text);
    sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
}

// A number from a value already typed as a number, or from text under the session's NLS.
bool Number(sqlite3_context* ctx, sqlite3_value* v, double& out)
{
    // INTEGER and FLOAT values are taken as they are. TEXT is parsed under the session's NLS
    // settings, and NULL, BLOB and unparsable text all end in ORA-01722. On false the error result
    // is already set, so callers only return.
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            out = sqlite3_value_double(v);
            return true;
        case SQLITE_TEXT:
            if (TextToNumber(Text(v), Session(ctx).NlsSettings(), out)) {
                return true;
            }
            break;
        default:
            break;
    }
    Fail(ctx, 1722, "invalid number");
    return false;
}

bool Int(sqlite3_context* ctx, sqlite3_value* v, long long& out)
{
    double d;
    if (!Number(ctx, v, d)) {
        return false;
    }
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2. Number has already set any error
    // before this point.
    out = static_cast<long long>(std::trunc(d));
    return true;
}

// Runs f and turns any std::exception into the function's error result with its ORA text. This
// keeps those exceptions from unwinding through SQLite's C frames. Use it around calls that throw,
// such as ThrowOra or engine calls.
template <typename F>
void Guard(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        std::string m = OraTextOf(e);
        sqlite3_result_error(ctx, m.c_str(), static_cast<int>(m.size()));
    }
}

// ---- session ----

void FnSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The value is taken per statement, so every row of one statement sees the same date. It is
    // registered as non-deterministic because the value changes between statements.
    sqlite3_result_double(ctx, Session(ctx).StatementSysdate());
}

void FnUser(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultText(ctx, Session(ctx).User());
}

void FnUid(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int(ctx, Session(ctx).Uid());
}

void FnSysContext(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Namespace and key are uppercased, so 'userenv' and 'session_user' match as well.
    std::string ns = UpperName(Text(a[0]));
    std::string key = UpperName(Text(a[1]));
    // Only the USERENV namespace is answered. Any other namespace gives NULL rather than an error.
    if (ns != "USERENV") {
        sqlite3_result_null(ctx);
        return;
    }
    ConnectionImpl& s = Session(ctx);
    if (key == "SESSION_USER" || key == "CURRENT_USER" || key == "CURRENT_SCHEMA") {
        ResultText(ctx, s.User());
        return;
    }
    if (key == "SESSION_USERID" || key == "CURRENT_USERID") {
        ResultText(ctx, std::to_string(s.Uid()));
        return;
    }
    // Keys other than the user keys are answered by the database. An empty answer comes back as
    // NULL through ResultText.
    ResultText(ctx, s.Db().SysContext(key));
}

void FnNextval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Guard(ctx, [&] {
        std::string key = Text(a[0]);
        // The database sequence is advanced first, and the session then records the key and the
        // value it got. Both calls sit inside Guard, so a throw from either becomes an ORA error
        // result.
        long long v = Session(ctx).Db().NextVal(key);
        Session(ctx).NoteNextVal(key, v);
        sqlite3_result_int64(ctx, v);
    });
}

void FnCurrval(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Guard(ctx, [&] { sqlite3_result_int64(ctx, Session(ctx).CurrVal(Text(a[0]))); });
}

// Turns a SQLite value into a Variant for a routine argument. Numbers become date-times only when
// the declared type is Date, and TEXT as well as any other remaining type is read as text.
Variant ToVariant(sqlite3_value* v, DataType type)
{
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return Variant::Null();
        case SQLITE_INTEGER:
            if (type == DataType::Date) {
                return Variant::FromDateTime(static_cast<double>(sqlite3_value_int64(v)));
            }
            return Variant(static_cast<long long>(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            if (type == DataType::Date) {
                return Variant::FromDateTime(sqlite3_value_double(v));
            }
            return Variant(sqlite3_value_double(v));
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v));
            return Variant::FromBlob(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v))));
        }
        default:
            return Variant(Text(v));
    }
}

// The reverse of ToVariant. Dates go back as their double day number, booleans as 1 or 0, strings
// through ResultText (so empty gives NULL), and any type not listed as an int64.
void ResultVariant(sqlite3_context* ctx, const Variant& v)
{
    switch (v.Type()) {
        case varEmpty:
        case varNull:
            sqlite3_result_null(ctx);
            return;
        case varDate:
            sqlite3_result_double(ctx, v.AsDateTime());
            return;
        case varDouble:
        case varSingle:
        case varCurrency:
            sqlite3_result_double(ctx, v.AsFloat());
            return;
        case varBoolean:
            sqlite3_result_int(ctx, v.AsBoolean() ? 1 : 0);
            return;
        case varBlob: {
            const std::string& b = v.BlobBytes();
            sqlite3_result_blob(ctx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            return;
        }
        case varString:
        case varUString:
            ResultText(ctx, v.AsString());
            return;
        default:
            sqlite3_result_int64(ctx, v.AsInt64());
            return;
    }
}

// ora_call(name, args...) runs a stored routine by name. The remaining arguments are passed
// positionally, and arguments beyond the declared list are typed as Varchar2.
void FnCall(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    Guard(ctx, [&] {
        ConnectionImpl& s = Session(ctx);
        // The name is a constant of the statement: it is looked up once per statement, not per row.
        const auto* r = static_cast<const Routine*>(sqlite3_get_auxdata(ctx, 0));
        // Auxdata slot 0 caches the Routine pointer with no destructor, so SQLite never frees it.
        // It stays cached only while SQLite keeps a[0] as the same constant.
        if (r == nullptr) {
            std::string name = Text(a[0]);
            r = s.Db().CodeImpl().Find(name);
            if (r == nullptr) {
                // An unknown name throws ORA-00904, and Guard turns that into the error result.
                ThrowOra(904, "\"" + name + "\": invalid identifier");
            }
            sqlite3_set_auxdata(ctx, 0, const_cast<Routine*>(r), nullptr);
        }
        std::vector<Variant> args;
        // argc - 1 because a[0] is the routine name, not an argument.
        args.reserve(static_cast<std::size_t>(argc - 1));
        for (int i = 1; i < argc; ++i) {
            DataType t =
                static_cast<std::size_t>(i - 1) < r->arguments.size() ? r->arguments[i - 1].type : DataType::Varchar2;
            args.push_back(ToVariant(a[i], t));
        }
        Variant v = s.Db().CodeImpl().Invoke(*r, s, args);
        ResultVariant(ctx, v);
    });
}

// ---- conversions ----

// The session's NLS settings, or those of the call's nlsparam (argument i, when there); false
// when the call gives NULL or fails.
bool CallNls(sqlite3_context* ctx, int argc, sqlite3_value** a, int i, Nls& nls)
{
    // Starts from the session settings and lets the nlsparam override them. For example,
    // ora_num(text, fmt, nls) passes i = 2. On false the result (NULL or ORA-12702) is already
    // set, and the caller must return.
    nls = Session(ctx).NlsSettings();
    if (argc <= i) {
        return true;
    }
    if (IsNull(a[i])) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (!ApplyNlsParam(Text(a[i]), nls)) {
        Fail(ctx, 12702, "invalid NLS parameter string used in SQL function");
        return false;
    }
    return true;
}

void FnNum(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    int t = sqlite3_value_type(a[0]);
    // Values already typed as numbers pass through untouched, so the format and nlsparam are not
    // even checked.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, a[0]);
        return;
    }
    Nls nls;
    if (!CallNls(ctx, argc, a, 2, nls)) {
        return;
    }
    double d;
    // The format model is used only when one is given and not NULL. A NULL format falls back to
    // plain parsing under nls.
    bool ok = argc > 1 && !IsNull(a[1]) ? TextToNumberFormat(Text(a[0]), Text(a[1]), nls, d)
                                        : TextToNumber(Text(a[0]), nls, d);
    if (!ok) {
        Fail(ctx, 1722, "invalid number");
        return;
    }
    ResultNumber(ctx, d);
}

void FnNumTxt(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double d;
    // Text input is parsed here under the session's NLS settings, before CallNls reads the call's
    // nlsparam. The nlsparam therefore affects only the output.
    if (!Number(ctx, a[0], d)) {
        return;
    }
    Nls nls;
    if (!CallNls(ctx, argc, a, 2, nls)) {
        return;
    }
    // A format model that FormatNumber rejects gives ORA-01481. Without a format, the default text
    // form under nls is used.
    if (argc > 1 && !IsNull(a[1])) {
        std::string out;
        if (!FormatNumber(d, Text(a[1]), nls, out)) {
            Fail(ctx, 1481, "invalid number format model");
            return;
        }
        ResultText(ctx, out);
        return;
    }
    ResultText(ctx, NumberToText(d, nls));
}

void FnDateTxt(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double d;
    // Text is first parsed as a date with the session's date format, using the statement's sysdate
    // as ParseDate's reference. Any other type is read as a day number.
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        int rc = ParseDate(Text(a[0]), Session(ctx).NlsSettings().dateFormat, Session(ctx).StatementSysdate(), d);
        // A nonzero rc from ParseDate is itself the ORA code, and DateErrorText supplies its
        // message.
        if (rc) {
            Fail(ctx, rc, DateErrorText(rc));
            return;
        }
    } else {
        d = sqlite3_value_double(a[0]);
    }
    std::string fmt = argc > 1 && !IsNull(a[1]) ? Text(a[1]) : Session(ctx).NlsSettings().dateFormat;
    ResultText(ctx, FormatDate(d, fmt));
}

void FnTxt(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    int t = sqlite3_value_type(a[0]);
    // Numbers are handed to FnNumTxt with all the same arguments, so a second argument acts as a
    // number format there.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        FnNumTxt(ctx, argc, a);
        return;
    }
    if (t == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Text and blobs come back unchanged, and any format argument is ignored for them.
    sqlite3_result_value(ctx, a[0]);
}

void FnToDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    int t = sqlite3_value_type(a[0]);
    // A number is already a day number, so it is returned as a double with no parsing.
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
        return;
    }
    // Uses the call's format when it is given and not NULL, otherwise the session's date format.
    std::string fmt = argc > 1 && !IsNull(a[1]) ? Text(a[1]) : Session(ctx).NlsSettings().dateFormat;
    double d;
    int rc = ParseDate(Text(a[0]), fmt, Session(ctx).StatementSysdate(), d);
    if (rc) {
        Fail(ctx, rc, DateErrorText(rc));
        return;
    }
    sqlite3_result_double(ctx, d);
}

// Runs on every text written to a column: no more bytes than the limit need no counting.
void FnChkLen(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // Arguments are the value, the maximum in characters, and the column name used in the message.
    // Non-text values are not checked at all.
    if (IsNull(a[0]) || sqlite3_value_type(a[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, a[0]);
        return;
    }
    const long long max = sqlite3_value_int64(a[1]);
    const auto* bytes = sqlite3_value_text(a[0]);
    const int size = sqlite3_value_bytes(a[0]);
    // Each character takes at least one byte, so a byte count within the limit proves the
    // character count is within it too.
    if (size <= max) {
        sqlite3_result_value(ctx, a[0]);
        return;
    }
    long long n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per
    // character. For example, 'héllo' is 6 bytes but counts 5, so it passes a limit of 5.
    for (int i = 0; i < size; ++i) {
        n += (bytes[i] & 0xC0) != 0x80 ? 1 : 0;
    }
    // Only a real excess raises ORA-12899, and the message carries the actual and maximum
    // character counts.
    if (n > max) {
        Fail(ctx, 12899,
             "value too large for column " + Text(a[2]) + " (actual: " + std::to_string(n) +
                 ", maximum: " + std::to_string(max) + ")");
        return;
    }
    sqlite3_result_value(ctx, a[0]);
}

// ---- text ----

void FnConcat(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // NULL operands are skipped, so 'a' || NULL gives 'a'. If every operand is NULL or empty, the
    // empty result becomes NULL. Numbers are appended in SQLite's text form.
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (!IsNull(a[i])) {
            const unsigned char* t = sqlite3_value_text(a[i]);
            out.append(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_value_bytes(a[i])));
        }
    }
    ResultText(ctx, out);
}

void FnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // A NULL position, a NULL length or NULL text all give NULL.
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    long long pos, len = -1;
    if (!Int(ctx, a[1], pos) || (argc > 2 && !Int(ctx, a[2], len))) {
        return;
    }
    // An explicit length below 1 gives NULL. So len keeps its -1 ('to the end') only in the
    // two-argument form.
    if (argc > 2 && len < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> cps = Decode(Text(a[0]));
    long long n = static_cast<long long>(cps.size());
    // Position 0 acts like 1, and a negative position counts from the end. For 'HELLO' with pos
    // -3: n = 5, start = 2, and the result is 'LLO'.
    long long start = pos > 0 ? pos - 1 : pos == 0 ? 0 : n + pos;
    // A start before the first or past the last character gives NULL. For example, pos -9 on a
    // 5-character text gives NULL.
    if (start < 0 || start >= n) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(
        ctx, Encode(cps, static_cast<std::size_t>(start), len < 0 ? std::string::npos : static_cast<std::size_t>(len)));
}

void FnLength(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Text(a[0]);
    // Empty text is NULL in this model, so its length is NULL rather than 0.
    if (s.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts characters (decoded code points), not bytes.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(Decode(s).size()));
}

void FnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // Position and occurrence both default to 1. An occurrence below 1 is ORA-01428, while a
    // position of 0 simply gives 0.
    long long pos = 1, occ = 1;
    if ((argc > 2 && !Int(ctx, a[2], pos)) || (argc > 3 && !Int(ctx, a[3], occ))) {
        return;
    }
    if (occ < 1) {
        Fail(ctx, 1428, "argument is out of range");
        return;
    }
    std::vector<char32_t> s = Decode(Text(a[0]));
    std::vector<char32_t> sub = Decode(Text(a[1]));
    long long n = static_cast<long long>(s.size());
    long long m = static_cast<long long>(sub.size());
    if (pos == 0 || m == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    // True when sub matches s starting at index i. Indexes outside the text return false, so
    // neither loop can read past either end.
    auto at = [&](long long i) {
        if (i < 0 || i + m > n) {
            return false;
        }
        for (long long k = 0; k < m; ++k) {
            if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)]) {
                return false;
            }
        }
        return true;
    };
    long long found = 0;
    if (pos > 0) {
        // A positive position scans forward from pos - 1, counting matches until the occ-th one,
        // and returns its 1-based position.
        for (long long i = pos - 1; i + m <= n; ++i) {
            if (at(i) && ++found == occ) {
                sqlite3_result_int64(ctx, i + 1);
                return;
            }
        }
    } else {
        // A negative position scans backward from the last match that can end at character n + pos
        // + 1. For 'ABCABC' and 'BC': pos -1 starts at i = 4 and returns 5, while pos -2 starts at
        // 3 and returns 2.
        for (long long i = n + pos - m + 1; i >= 0; --i) {
            if (at(i) && ++found == occ) {
                sqlite3_result_int64(ctx, i + 1);
                return;
            }
        }
    }
    sqlite3_result_int(ctx, 0);
}

// UPPER and LOWER: every character mapped on its own.
void ResultMapped(sqlite3_context* ctx, sqlite3_value* v, char32_t (*map)(char32_t))
{
    // Maps one code point to exactly one code point, so a case mapping that would change the
    // length cannot be applied here. NULL stays NULL.
    if (IsNull(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> cps = Decode(Text(v));
    for (char32_t& c : cps) {
        c = map(c);
    }
    ResultText(ctx, Encode(cps));
}

void FnUpper(sqlite3_context* ctx, int, sqlite3_value** a)
{
    ResultMapped(ctx, a[0], UpperCp);
}

void FnLower(sqlite3_context* ctx, int, sqlite3_value** a)
{
    ResultMapped(ctx, a[0], LowerCp);
}

void FnInitcap(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> cps = Decode(Text(a[0]));
    bool start = true;
    for (char32_t& c : cps) {
        // Letters and the ASCII digits make up words, and any other character ends a word. The
        // first character of each word is uppercased and the rest are lowercased, so 'ab cD'
        // becomes 'Ab Cd'.
        bool alnum = IsLetterCp(c) || (c >= '0' && c <= '9');
        c = alnum ? (start ? UpperCp(c) : LowerCp(c)) : c;
        start = !alnum;
    }
    ResultText(ctx, Encode(cps));
}

void FnTrim(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> s = Decode(Text(a[0]));
    std::vector<char32_t> set = Decode(Text(a[1]));
    // The mode is 1 for leading only and 2 for trailing only; any other value trims both ends.
    // a[1] is a set of characters, not a substring.
    int mode = sqlite3_value_int(a[2]);
    auto in = [&](char32_t c) { return std::find(set.begin(), set.end(), c) != set.end(); };
    std::size_t b = 0, e = s.size();
    if (mode != 2) {
        while (b < e && in(s[b])) {
            ++b;
        }
    }
    if (mode != 1) {
        // Stops at b, so text made only of set characters ends with b == e. The empty result is
        // then NULL.
        while (e > b && in(s[e - 1])) {
            --e;
        }
    }
    ResultText(ctx, Encode(s, b, e - b));
}

void FnReplace(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s = Text(a[0]);
    // A NULL search string returns the input unchanged, and a NULL replacement deletes each match.
    if (IsNull(a[1])) {
        ResultText(ctx, s);
        return;
    }
    std::string from = Text(a[1]);
    std::string to = IsNull(a[2]) ? "" : Text(a[2]);
    std::string out;
    std::size_t i = 0;
    for (;;) {
        // The match is by bytes and left to right. The search resumes after each replaced match,
        // so replacements are never searched again.
        std::size_t p = s.find(from, i);
        if (p == std::string::npos) {
            out += s.substr(i);
            break;
        }
        out += s.substr(i, p - i) + to;
        i = p + from.size();
    }
    ResultText(ctx, out);
}

void FnTranslate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1]) || IsNull(a[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> s = Decode(Text(a[0]));
    std::vector<char32_t> from = Decode(Text(a[1]));
    std::vector<char32_t> to = Decode(Text(a[2]));
    std::vector<char32_t> out;
    for (char32_t c : s) {
        // Each character maps by its first position in from. Characters not in from are kept as
        // they are.
        auto it = std::find(from.begin(), from.end(), c);
        if (it == from.end()) {
            out.push_back(c);
            continue;
        }
        std::size_t k = static_cast<std::size_t>(it - from.begin());
        // A character in from with no partner in to is deleted. For example, TRANSLATE('abc',
        // 'ab', 'x') gives 'xc'.
        if (k < to.size()) {
            out.push_back(to[k]);
        }
    }
    ResultText(ctx, Encode(out));
}

void Pad(sqlite3_context* ctx, int argc, sqlite3_value** a, bool left)
{
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    long long n;
    if (!Int(ctx, a[1], n)) {
        return;
    }
    // A target length of 0 or less gives NULL, as does any NULL argument.
    if (n <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    std::vector<char32_t> s = Decode(Text(a[0]));
    // Without a third argument the pad is a single space.
    std::vector<char32_t> pad = argc > 2 ? Decode(Text(a[2])) : std::vector<char32_t>{U' '};
    // SQL text is at most 4000 characters long, as in Oracle.
    std::size_t want = static_cast<std::size_t>(std::min<long long>(n, 4000));
    // Text already at least the target length is cut to its first want characters, for LPAD as
    // well as RPAD.
    if (s.size() >= want) {
        ResultText(ctx, Encode(s, 0, want));
        return;
    }
    std::vector<char32_t> fill;
    // Repeats the pad characters cyclically until they fill the gap. For example, LPAD('7', 3,
    // 'ab') fills 'ab' and gives 'ab7'.
    while (fill.size() < want - s.size()) {
        fill.push_back(pad[fill.size() % pad.size()]);
    }
    std::vector<char32_t> out = left ? fill : s;
    const std::vector<char32_t>& second = left ? s : fill;
    out.insert(out.end(), second.begin(), second.end());
    ResultText(ctx, Encode(out));
}

void FnLpad(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    Pad(ctx, argc, a, true);
}
void FnRpad(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    Pad(ctx, argc, a, false);
}

void FnChr(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    long long n;
    if (!Int(ctx, a[0], n)) {
        return;
    }
    // The truncated number is used as a code point and encoded as a single character.
    ResultText(ctx, Encode({static_cast<char32_t>(n)}));
}

// ---- numbers ----

// n + m or n * m into n, when the result fits a long long.
bool ExactStep(long long& n, long long m, bool product)
{
    long long r;
    // These are GCC/Clang builtins that return true on overflow. On overflow n keeps its old
    // value, so the caller can switch to decimals from it.
    if (product ? __builtin_mul_overflow(n, m, &r) : __builtin_add_overflow(n, m, &r)) {
        return false;
    }
    n = r;
    return true;
}

// The operands of a sum or product, left to right: integers stay exact integers while they fit,
// everything else is a decimal kept to its digits (Numbers.h). NULL anywhere is NULL.
void Arithmetic(sqlite3_context* ctx, int argc, sqlite3_value** a, bool product)
{
    // Starts in integer mode. The first operand that is not an integer, or the first step that
    // overflows, switches to decimal mode for the rest of the operands. For example, 2 * 3 * 4
    // stays the exact int64 24.
    bool integer = true;
    long long n = 0;
    double x = 0;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(a[i]);
        if (type == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        if (integer && type == SQLITE_INTEGER) {
            if (i == 0) {
                n = sqlite3_value_int64(a[i]);
                continue;
            }
            if (ExactStep(n, sqlite3_value_int64(a[i]), product)) {
                continue;
            }
        }
        // Reached for any non-integer operand, for an integer that came after the switch, or for
        // an overflowing integer. Text operands are parsed under the session's NLS settings.
        double y;
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            y = sqlite3_value_double(a[i]);
        } else if (!Number(ctx, a[i], y)) {
            return;
        }
        if (i == 0) {
            x = y;
        } else {
            // On the switch, the exact total so far is carried into x. For example, the maximum
            // int64 plus 1 continues as DecimalSum of its double form and 1.
            if (integer) {
                x = static_cast<double>(n);
            }
            x = product ? DecimalProduct(x, y) : DecimalSum(x, y);
        }
        integer = false;
    }
    if (integer) {
        sqlite3_result_int64(ctx, n);
    } else {
        ResultNumber(ctx, x);
    }
}

// a + b + c ...; a subtracted term comes negated.
void FnAdd(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // Takes any number of operands. NULL anywhere gives NULL.
    Arithmetic(ctx, argc, a, false);
}

void FnMul(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    Arithmetic(ctx, argc, a, true);
}

// a / b / c ...: left to right, as decimals.
void FnDiv(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // Any NULL operand gives NULL, checked before any operand is parsed.
    for (int i = 0; i < argc; ++i) {
        if (IsNull(a[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    double x;
    if (!Number(ctx, a[0], x)) {
        return;
    }
    for (int i = 1; i < argc; ++i) {
        double y;
        if (!Number(ctx, a[i], y)) {
            return;
        }
        // A zero divisor at any step gives ORA-01476. A whole quotient still comes back as an
        // integer through ResultNumber, so 6 / 3 gives 2.
        if (y == 0) {
            Fail(ctx, 1476, "divisor is equal to zero");
            return;
        }
        x = DecimalQuotient(x, y);
    }
    ResultNumber(ctx, x);
}

void FnTrunc(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    double x;
    long long k;
    if (!Number(ctx, a[0], x) || !Int(ctx, a[1], k)) {
        return;
    }
    // The digit count is truncated to an int, and TruncDecimal works on the decimal value.
    ResultNumber(ctx, TruncDecimal(x, static_cast<int>(k)));
}

void FnRound(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    double x;
    long long k;
    if (!Number(ctx, a[0], x) || !Int(ctx, a[1], k)) {
        return;
    }
    // An integer rounded to zero or more decimals cannot change, so it is returned as it is.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && k >= 0) {
        sqlite3_result_value(ctx, a[0]);
        return;
    }
    ResultNumber(ctx, RoundDecimal(x, static_cast<int>(k)));
}

void FnMod(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && sqlite3_value_type(a[1]) == SQLITE_INTEGER) {
        const long long x = sqlite3_value_int64(a[0]);
        const long long y = sqlite3_value_int64(a[1]);
        // MOD(x, 0) is x. A divisor of -1 gives 0 directly, which avoids the one case where x % y
        // overflows (the minimum int64 % -1). The result takes the sign of x, so -7 mod 3 is -1.
        sqlite3_result_int64(ctx, y == 0 ? x : y == -1 ? 0 : x % y);
        return;
    }
    double x, y;
    if (!Number(ctx, a[0], x) || !Number(ctx, a[1], y)) {
        return;
    }
    ResultNumber(ctx, DecimalMod(x, y));
}

// ora_fit(x, precision, scale, column): a number as the column stores it (Numbers.h), or the
// refusal naming the column ("S"."T"."C"; empty for a CAST).
void FnFit(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // NULL always fits. Arguments are the value, precision, scale and the column label.
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const int precision = sqlite3_value_int(a[1]);
    const int scale = sqlite3_value_int(a[2]);
    Fit fit = Fit::Ok;
    double stored = 0;
    // An integer with no precision, or with a nonnegative scale, is checked exactly. When it fits
    // it is stored unchanged; when it does not, the error is chosen from fit in the switch below.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER && (precision == 0 || scale >= 0)) {
        fit = FitInteger(sqlite3_value_int64(a[0]), precision, scale);
        if (fit == Fit::Ok) {
            sqlite3_result_value(ctx, a[0]);
            return;
        }
    } else {
        double x;
        if (!Number(ctx, a[0], x)) {
            return;
        }
        // Every other case, text included, is parsed and then fitted. On success, stored holds the
        // value as the column keeps it.
        fit = FitNumber(x, precision, scale, stored);
    }
    const std::string column = Text(a[3]);
    switch (fit) {
        case Fit::Ok:
            ResultNumber(ctx, stored);
            return;
        case Fit::Precision:
            Fail(ctx, 1438,
                 "value larger than specified precision allowed for this column" +
                     (column.empty() ? std::string() : " " + column));
            return;
        case Fit::Overflow:
            Fail(ctx, 1426, "numeric overflow" + (column.empty() ? std::string() : " in column " + column));
            return;
    }
}

// ---- dates ----

double TruncDate(double d, const std::string& fmtIn)
{
    // Dates are day numbers with the time of day as the fraction. The format is matched after
    // uppercasing, and an unknown format throws ORA-01898.
    std::string fmt = UpperName(fmtIn);
    if (fmt == "DD" || fmt == "DDD" || fmt == "J") {
        return std::floor(d);
    }
    int y, m, dd;
    CivilFromDays(d, y, m, dd);
    if (fmt == "MM" || fmt == "MON" || fmt == "MONTH" || fmt == "RM") {
        return DaysFromCivil(y, m, 1);
    }
    if (fmt == "YYYY" || fmt == "YYY" || fmt == "YY" || fmt == "Y" || fmt == "YEAR" || fmt == "SYYYY" ||
        fmt == "RRRR" || fmt == "RR") {
        return DaysFromCivil(y, 1, 1);
    }
    if (fmt == "Q") {
        // Months 1 to 3 go to month 1, 4 to 6 to month 4, and so on. For example, m = 8 gives
        // month 7.
        return DaysFromCivil(y, (m - 1) / 3 * 3 + 1, 1);
    }
    if (fmt == "HH" || fmt == "HH24" || fmt == "HH12") {
        // The small nudge keeps a time stored just below an hour boundary in that hour. For
        // example, 10:00 as a double times 24 can come out as 9.9999999.
        return std::floor(d * 24.0 + 1e-9) / 24.0;
    }
    if (fmt == "MI") {
        return std::floor(d * 1440.0 + 1e-9) / 1440.0;
    }
    if (fmt == "D" || fmt == "DY" || fmt == "DAY") {
        double day = std::floor(d);
        // dow is the number of days since the week's start, so subtracting it gives that start.
        // The double modulo keeps dow in 0 to 6 even when day - 1 is negative.
        long long dow = ((static_cast<long long>(day) - 1) % 7 + 7) % 7;  // 0 = Sunday
        return day - static_cast<double>(dow);
    }
    throw EDBEngineError(1898, OraText(1898, "too many precision specifiers"));
}

void FnTruncDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // NULL for a NULL date or a NULL format.
    if (IsNull(a[0]) || (argc > 1 && IsNull(a[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        // The day, by far the most common use (date filters over whole tables), without a format to read.
        sqlite3_result_double(ctx, std::floor(sqlite3_value_double(a[0])));
        return;
    }
    // The formatted case runs under Guard, because TruncDate throws on an unknown format.
    Guard(ctx, [&] { sqlite3_result_double(ctx, TruncDate(sqlite3_value_double(a[0]), Text(a[1]))); });
}

void FnRoundDate(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (IsNull(a[0]) || (argc > 1 && IsNull(a[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    Guard(ctx, [&] {
        double d = sqlite3_value_double(a[0]);
        // Without a format, the date is rounded to the day.
        std::string fmt = argc > 1 ? UpperName(Text(a[1])) : "DD";
        if (fmt == "DD" || fmt == "DDD" || fmt == "J") {
            // Rounds at noon: 12:00 and later goes to the next day.
            sqlite3_result_double(ctx, std::floor(d + 0.5));
            return;
        }
        if (fmt == "MM" || fmt == "MON" || fmt == "MONTH") {
            int y, m, dd;
            CivilFromDays(d, y, m, dd);
            double start = DaysFromCivil(y, m, 1);
            // Day 16 and later goes to the first of the next month, found as the month start plus
            // its length. For example, 16 February in a leap year becomes 1 March. The time of day
            // is dropped.
            sqlite3_result_double(ctx, dd >= 16 ? start + DaysInMonth(y, m) : start);
            return;
        }
        if (fmt == "YYYY" || fmt == "YEAR" || fmt == "YY" || fmt == "Y") {
            int y, m, dd;
            CivilFromDays(d, y, m, dd);
            // July and later rounds up to 1 January of the next year.
            sqlite3_result_double(ctx, m >= 7 ? DaysFromCivil(y + 1, 1, 1) : DaysFromCivil(y, 1, 1));
            return;
        }
        if (fmt == "HH" || fmt == "HH24") {
            sqlite3_result_double(ctx, std::floor(d * 24.0 + 0.5) / 24.0);
            return;
        }
        if (fmt == "MI") {
            sqlite3_result_double(ctx, std::floor(d * 1440.0 + 0.5) / 1440.0);
            return;
        }
        // Formats not matched above are truncated rather than rounded. Unknown ones throw
        // ORA-01898 from TruncDate.
        sqlite3_result_double(ctx, TruncDate(d, fmt));
    });
}

void FnLastDay(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    double d = sqlite3_value_double(a[0]);
    int y, m, dd;
    CivilFromDays(d, y, m, dd);
    // The last day of the date's month, keeping the time of day.
    sqlite3_result_double(ctx, DaysFromCivil(y, m, DaysInMonth(y, m)) + (d - std::floor(d)));
}

void FnAddMonths(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    long long n;
    if (!Int(ctx, a[1], n)) {
        return;
    }
    double d = sqlite3_value_double(a[0]);
    int y, m, dd;
    CivilFromDays(d, y, m, dd);
    // A date on the last day of its month stays on the last day. So 28 February 2023 plus 1 month
    // gives 31 March, while 31 January plus 1 month is clamped to 28 or 29 February.
    bool last = dd == DaysInMonth(y, m);
    // Counts months from year 0 so that the year and month carry together. For example, December
    // plus 1 gives total % 12 = 0, which is month 1 of the next year.
    long long total = static_cast<long long>(y) * 12 + (m - 1) + n;
    int ny = static_cast<int>(total / 12);
    int nm = static_cast<int>(total % 12) + 1;
    int nd = last ? DaysInMonth(ny, nm) : std::min(dd, DaysInMonth(ny, nm));
    sqlite3_result_double(ctx, DaysFromCivil(ny, nm, nd) + (d - std::floor(d)));
}

void FnMonthsBetween(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (IsNull(a[0]) || IsNull(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    double d1 = sqlite3_value_double(a[0]);
    double d2 = sqlite3_value_double(a[1]);
    int y1, m1, dd1, y2, m2, dd2;
    CivilFromDays(d1, y1, m1, dd1);
    CivilFromDays(d2, y2, m2, dd2);
    // Whole months come from the calendar fields. A fraction is added only when the days differ
    // and the dates are not both month ends, counting 31 days per month and including the time.
    // For example, 15 March against 1 February gives 1 + 14/31.
    double months = (y1 - y2) * 12.0 + (m1 - m2);
    bool bothLast = dd1 == DaysInMonth(y1, m1) && dd2 == DaysInMonth(y2, m2);
    if (dd1 != dd2 && !bothLast) {
        double t1 = d1 - std::floor(d1), t2 = d2 - std::floor(d2);
        months += ((dd1 - dd2) + (t1 - t2)) / 31.0;
    }
    sqlite3_result_double(ctx, months);
}

// ---- aggregates ----

struct ListAggState {
    // sep and flags are taken from the first row seen and are never changed afterwards.
    std::string sep;
    bool sepSet = false;
    // One character per order key, where 'D' means descending. Any other character, or no
    // character, means ascending.
    std::string flags;
    // One kept value plus its order keys. For each key it holds the SQLite type, the number form
    // (0 unless numeric) and the text form (empty unless text).
    struct Item {
        std::vector<int> types;
        std::vector<double> nums;
        std::vector<std::string> texts;
        std::string value;
    };
    // Rows in arrival order. They are sorted only in ListAggFinal.
    std::vector<Item> items;
};

void ListAggStep(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    // The aggregate context holds only a pointer. The state is allocated with new on the first
    // step and deleted in ListAggFinal.
    auto** slot = static_cast<ListAggState**>(sqlite3_aggregate_context(ctx, sizeof(ListAggState*)));
    if (slot == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (*slot == nullptr) {
        *slot = new ListAggState;
    }
    ListAggState& st = **slot;
    // The separator and flags are fixed on the first row even when that row's value is NULL.
    if (!st.sepSet) {
        st.sep = IsNull(a[1]) ? "" : Text(a[1]);
        st.flags = Text(a[2]);
        st.sepSet = true;
    }
    if (IsNull(a[0])) {
        return;
    }
    ListAggState::Item item;
    item.value = Text(a[0]);
    // Arguments from index 3 onward are the ORDER BY keys, in order.
    for (int i = 3; i < argc; ++i) {
        int t = sqlite3_value_type(a[i]);
        item.types.push_back(t);
        item.nums.push_back(t == SQLITE_INTEGER || t == SQLITE_FLOAT ? sqlite3_value_double(a[i]) : 0);
        item.texts.push_back(t == SQLITE_TEXT ? Text(a[i]) : "");
    }
    st.items.push_back(std::move(item));
}

void ListAggFinal(sqlite3_context* ctx)
{
    auto** slot = static_cast<ListAggState**>(sqlite3_aggregate_context(ctx, 0));
    if (slot == nullptr || *slot == nullptr) {
        sqlite3_result_null(ctx);
        return;
    }
    ListAggState& st = **slot;
    // A stable sort keeps input order for equal keys. When either side of a key is text, the two
    // text forms are compared by bytes; otherwise the number forms are compared.
    std::stable_sort(st.items.begin(), st.items.end(), [&](const ListAggState::Item& x, const ListAggState::Item& y) {
        for (std::size_t k = 0; k < x.types.size(); ++k) {
            bool desc = k < st.flags.size() && st.flags[k] == 'D';
            bool xn = x.types[k] == SQLITE_NULL, yn = y.types[k] == SQLITE_NULL;
            if (xn != yn) {
                return desc ? xn : yn;  // NULLs last ascending, first descending
            }
            if (xn) {
                continue;
            }
            int c = 0;
            if (x.types[k] == SQLITE_TEXT || y.types[k] == SQLITE_TEXT) {
                c = x.texts[k].compare(y.texts[k]);
            } else {
                c = x.nums[k] < y.nums[k] ? -1 : x.nums[k] > y.nums[k] ? 1 : 0;
            }
            if (c != 0) {
                return desc ? c > 0 : c < 0;
            }
        }
        return false;
    });
    std::string out;
    // Joins the values with the separator between them. No rows, or only NULL values, leave the
    // result empty, and it comes back as NULL.
    for (std::size_t i = 0; i < st.items.size(); ++i) {
        out += (i ? st.sep : "") + st.items[i].value;
    }
    // The state is freed here, and the slot is cleared so it cannot be freed twice.
    delete *slot;
    *slot = nullptr;
    ResultText(ctx, out);
}

// The type tag keeps 1 and '1' apart. Integers and floats share 'n' and the same formatted double,
// so 1 and 1.0 count as one value.
std::string KeyOf(sqlite3_value* v)
{
    std::string key;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            key = 'n';
            key += FormatSqlReal(sqlite3_value_double(v));
            return key;
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v));
            key = 'b';
            key.append(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
            return key;
        }
        default:
            key = 't';
            key += Text(v);
            return key;
    }
}

std::map<std::string, long long>* Counts(sqlite3_context* ctx, bool create)
{
    auto** slot =
        static_cast<std::map<std::string, long long>**>(sqlite3_aggregate_context(ctx, create ? sizeof(void*) : 0));
    if (slot == nullptr) {
        return nullptr;
    }
    if (*slot == nullptr && create) {
        *slot = new std::map<std::string, long long>;
    }
    return *slot;
}

void DistinctStep(sqlite3_context* ctx, int, sqlite3_value** a)
{
    auto* m = Counts(ctx, true);
    if (m != nullptr && !IsNull(a[0])) {
        // Counts how many rows carry each key. NULL is not counted.
        ++(*m)[KeyOf(a[0])];
    }
}

void DistinctInverse(sqlite3_context* ctx, int, sqlite3_value** a)
{
    auto* m = Counts(ctx, true);
    if (m != nullptr && !IsNull(a[0])) {
        auto it = m->find(KeyOf(a[0]));
        // A row leaving the frame lowers its key's count, and the key is erased at 0. The map size
        // therefore always equals the number of distinct values in the frame.
        if (it != m->end() && --it->second == 0) {
            m->erase(it);
        }
    }
}

void DistinctValue(sqlite3_context* ctx)
{
    auto* m = Counts(ctx, false);
    // The current window value. The map is left in place for later rows.
    sqlite3_result_int64(ctx, m ? static_cast<sqlite3_int64>(m->size()) : 0);
}

void DistinctFinal(sqlite3_context* ctx)
{
    auto** slot = static_cast<std::map<std::string, long long>**>(sqlite3_aggregate_context(ctx, 0));
    // Reads the size before freeing the map. If no row was ever seen the count is 0.
    sqlite3_result_int64(ctx, slot && *slot ? static_cast<sqlite3_int64>((*slot)->size()) : 0);
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
}

// SUM and AVG: integers add up exactly while they fit, other numbers as decimals (Numbers.h).
// As window functions a row leaving the frame is taken back out.
struct SumState {
    long long count = 0;  // values in the sum, NULLs left out
    // True while every value so far has added up exactly in n.
    bool integer = true;
    // The exact total while integer is true.
    long long n = 0;
    // The decimal total once integer is false.
    double x = 0;
    // Set when a text value would not parse. All later rows are ignored, and the result is
    // ORA-01722.
    bool failed = false;
};

void SumAdd(sqlite3_context* ctx, sqlite3_value* v, bool takeOut)
{
    // The state lives directly in SQLite's aggregate context, zero-filled, so there is nothing to
    // free.
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (st == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL || st->failed) {
        return;
    }
    // Only non-NULL values are counted. A row leaving a window frame lowers the count again.
    st->count += takeOut ? -1 : 1;
    if (st->integer && type == SQLITE_INTEGER) {
        const long long m = sqlite3_value_int64(v);
        long long r;
        // Exact subtraction for a row taken out, and exact addition otherwise. On overflow it
        // falls through to the decimal path.
        if (!(takeOut ? __builtin_sub_overflow(st->n, m, &r) : __builtin_add_overflow(st->n, m, &r))) {
            st->n = r;
            return;
        }
    }
    // The switch to decimals is one-way. Later integers are then added as decimals too.
    if (st->integer) {
        st->x = static_cast<double>(st->n);
        st->integer = false;
    }
    double y;
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
        y = sqlite3_value_double(v);
    } else if (!Number(ctx, v, y)) {
        // Number has already set an error on this context, and failed makes SumResult report it
        // again for the result.
        st->failed = true;
        return;
    }
    st->x = DecimalSum(st->x, takeOut ? -y : y);
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** a)
{
    SumAdd(ctx, a[0], false);
}

void SumInverse(sqlite3_context* ctx, int, sqlite3_value** a)
{
    SumAdd(ctx, a[0], true);
}

void SumResult(sqlite3_context* ctx, bool average)
{
    const auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    // A parse failure takes precedence over every other outcome.
    if (st != nullptr && st->failed) {
        Fail(ctx, 1722, "invalid number");
        return;
    }
    // No non-NULL values, or all of them taken out again, gives NULL.
    if (st == nullptr || st->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (average) {
        const double total = st->integer ? static_cast<double>(st->n) : st->x;
        // The average is total / count as a decimal, so 1 and 2 give 1.5, while 2 and 4 give the
        // integer 3 through ResultNumber.
        ResultNumber(ctx, DecimalQuotient(total, static_cast<double>(st->count)));
    } else if (st->integer) {
        sqlite3_result_int64(ctx, st->n);
    } else {
        ResultNumber(ctx, st->x);
    }
}

// Serves as both the step-by-step window value and the final value. The state needs no cleanup.
void SumValue(sqlite3_context* ctx)
{
    SumResult(ctx, false);
}

void AvgValue(sqlite3_context* ctx)
{
    SumResult(ctx, true);
}

// Registers a scalar function with the session as user data. Deterministic is the default, so
// SQLite may factor a call with constant arguments.
void Add(sqlite3* db, ConnectionImpl* s, const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic = true)
{
    int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, argc, flags, s, fn, nullptr, nullptr, nullptr);
}

}  // namespace

void RegisterFunctions(sqlite3* db, ConnectionImpl* s)
{
    // Functions that read session state (the sysdate, the user, sequences, routines, NLS
    // conversions) are registered as non-deterministic, because their results can change with that
    // state.
    Add(db, s, "ora_sysdate", 0, FnSysdate, false);
    Add(db, s, "ora_user", 0, FnUser, false);
    Add(db, s, "ora_uid", 0, FnUid, false);
    Add(db, s, "ora_sys_context", 2, FnSysContext, false);
    Add(db, s, "ora_nextval", 1, FnNextval, false);
    Add(db, s, "ora_currval", 1, FnCurrval, false);
    // -1 takes any number of arguments. Names with fixed arities are registered once per arity
    // they accept.
    Add(db, s, "ora_call", -1, FnCall, false);
    Add(db, s, "ora_num", 1, FnNum, false);
    Add(db, s, "ora_num", 2, FnNum, false);
    Add(db, s, "ora_num", 3, FnNum, false);
    Add(db, s, "ora_num_txt", 1, FnNumTxt, false);
    Add(db, s, "ora_num_txt", 2, FnNumTxt, false);
    Add(db, s, "ora_num_txt", 3, FnNumTxt, false);
    Add(db, s, "ora_date_txt", 1, FnDateTxt, false);
    Add(db, s, "ora_date_txt", 2, FnDateTxt, false);
    Add(db, s, "ora_txt", 1, FnTxt, false);
    Add(db, s, "ora_txt", 2, FnTxt, false);
    Add(db, s, "ora_to_date", 1, FnToDate, false);
    Add(db, s, "ora_to_date", 2, FnToDate, false);
    Add(db, s, "ora_chk_len", 3, FnChkLen);
    Add(db, s, "ora_concat", -1, FnConcat);
    Add(db, s, "ora_substr", 2, FnSubstr);
    Add(db, s, "ora_substr", 3, FnSubstr);
    Add(db, s, "ora_length", 1, FnLength);
    Add(db, s, "ora_instr", -1, FnInstr);
    Add(db, s, "ora_upper", 1, FnUpper);
    Add(db, s, "ora_lower", 1, FnLower);
    Add(db, s, "ora_initcap", 1, FnInitcap);
    Add(db, s, "ora_trim", 3, FnTrim);
    Add(db, s, "ora_replace", 3, FnReplace);
    Add(db, s, "ora_translate", 3, FnTranslate);
    Add(db, s, "ora_lpad", -1, FnLpad);
    Add(db, s, "ora_rpad", -1, FnRpad);
    Add(db, s, "ora_chr", 1, FnChr);
    Add(db, s, "ora_add", -1, FnAdd);
    Add(db, s, "ora_mul", -1, FnMul);
    Add(db, s, "ora_div", -1, FnDiv);
    Add(db, s, "ora_fit", 4, FnFit);
    Add(db, s, "ora_trunc", 2, FnTrunc);
    Add(db, s, "ora_round", 2, FnRound);
    Add(db, s, "ora_mod", 2, FnMod);
    Add(db, s, "ora_trunc_date", -1, FnTruncDate);
    Add(db, s, "ora_round_date", -1, FnRoundDate);
    Add(db, s, "ora_last_day", 1, FnLastDay);
    Add(db, s, "ora_add_months", 2, FnAddMonths);
    Add(db, s, "ora_months_between", 2, FnMonthsBetween);
    // ora_listagg is an aggregate only. It has no inverse, so it cannot run over sliding window
    // frames.
    sqlite3_create_function_v2(db, "ora_listagg", -1, SQLITE_UTF8, s, nullptr, ListAggStep, ListAggFinal, nullptr);
    // SUM and AVG share the step and inverse functions and differ only in their value and final
    // functions.
    sqlite3_create_window_function(db, "ora_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, SumStep, SumValue, SumValue,
                                   SumInverse, nullptr);
    sqlite3_create_window_function(db, "ora_avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, s, SumStep, AvgValue, AvgValue,
                                   SumInverse, nullptr);
    sqlite3_create_window_function(db, "ora_count_distinct", 1, SQLITE_UTF8, s, DistinctStep, DistinctFinal,
                                   DistinctValue, DistinctInverse, nullptr);
}

// ---- TABLE(pkg.fn(...)) ----

namespace {

// Registration data for one table function, owned by the module. The column and argument lists are
// copied from the routine when it is registered.
struct TfAux {
    ConnectionImpl* session;
    std::string routine;
    std::vector<Column> columns;
    std::vector<Argument> arguments;
};

// base must stay the first member, because SQLite hands back a sqlite3_vtab* that is cast straight
// to TfTable.
struct TfTable {
    sqlite3_vtab base;
    TfAux* aux;
};

// base must stay first, for the same cast. rows holds the routine's whole result and at is the
// current row. args keeps the call's arguments so the hidden columns can return them.
struct TfCursor {
    sqlite3_vtab_cursor base;
    std::vector<Row> rows;
    std::vector<Variant> args;
    std::size_t at = 0;
};

int TfConnect(sqlite3* db, void* pAux, int, const char* const*, sqlite3_vtab** ppVtab, char**)
{
    auto* aux = static_cast<TfAux*>(pAux);
    // Declares the result columns followed by one HIDDEN column per argument, named ORA$ARG0,
    // ORA$ARG1 and so on. SQLite passes a table-valued call's arguments as equality constraints on
    // those hidden columns.
    std::string ddl = "CREATE TABLE x(";
    for (std::size_t i = 0; i < aux->columns.size(); ++i) {
        ddl += (i ? ", " : "") + Quote(aux->columns[i].name);
    }
    for (std::size_t i = 0; i < aux->arguments.size(); ++i) {
        ddl += ", " + Quote("ORA$ARG" + std::to_string(i)) + " HIDDEN";
    }
    ddl += ")";
    int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) {
        return rc;
    }
    auto* t = new TfTable{};
    t->aux = aux;
    *ppVtab = &t->base;
    return SQLITE_OK;
}

int TfDisconnect(sqlite3_vtab* v)
{
    delete reinterpret_cast<TfTable*>(v);
    return SQLITE_OK;
}

int TfBestIndex(sqlite3_vtab* v, sqlite3_index_info* info)
{
    auto* t = reinterpret_cast<TfTable*>(v);
    int nCols = static_cast<int>(t->aux->columns.size());
    int nArgs = static_cast<int>(t->aux->arguments.size());
    int seen = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // Only equality constraints on hidden (argument) columns are taken. Filters on result
        // columns are left for SQLite to apply.
        if (c.iColumn < nCols || c.op != SQLITE_INDEX_CONSTRAINT_EQ) {
            continue;
        }
        if (!c.usable) {
            // An argument constraint that is not usable rejects this plan, so the planner looks
            // for one that supplies the argument.
            return SQLITE_CONSTRAINT;
        }
        int arg = c.iColumn - nCols;
        // argvIndex puts each argument in its declared position in TfFilter's argv. omit tells
        // SQLite not to check the constraint again.
        info->aConstraintUsage[i].argvIndex = arg + 1;
        info->aConstraintUsage[i].omit = 1;
        seen |= 1 << arg;
    }
    // Every argument must be given. For 3 arguments, seen must equal 0b111 = 7.
    if (nArgs > 0 && seen != (1 << nArgs) - 1) {
        return SQLITE_CONSTRAINT;
    }
    info->idxNum = seen;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int TfOpen(sqlite3_vtab*, sqlite3_vtab_cursor** pp)
{
    *pp = &(new TfCursor{})->base;
    return SQLITE_OK;
}

int TfClose(sqlite3_vtab_cursor* c)
{
    delete reinterpret_cast<TfCursor*>(c);
    return SQLITE_OK;
}

int TfFilter(sqlite3_vtab_cursor* cur, int, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<TfCursor*>(cur);
    auto* t = reinterpret_cast<TfTable*>(cur->pVtab);
    // Arguments are converted by their declared types, and extra ones are typed as Varchar2. They
    // are kept on the cursor so that TfColumn can return them.
    c->args.clear();
    for (int i = 0; i < argc; ++i) {
        DataType type =
            static_cast<std::size_t>(i) < t->aux->arguments.size() ? t->aux->arguments[i].type : DataType::Varchar2;
        c->args.push_back(ToVariant(argv[i], type));
    }
    c->at = 0;
    try {
        std::vector<Variant> args = c->args;
        // Runs the routine once per filter and keeps all of its rows. A throw becomes the vtab's
        // error message, replacing any earlier one, and gives SQLITE_ERROR.
        c->rows = t->aux->session->Db().CodeImpl().InvokeTable(t->aux->routine, *t->aux->session, args);
    } catch (const std::exception& e) {
        sqlite3_free(t->base.zErrMsg);
        t->base.zErrMsg = sqlite3_mprintf("%s", OraTextOf(e).c_str());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int TfNext(sqlite3_vtab_cursor* cur)
{
    ++reinterpret_cast<TfCursor*>(cur)->at;
    return SQLITE_OK;
}

int TfEof(sqlite3_vtab_cursor* cur)
{
    auto* c = reinterpret_cast<TfCursor*>(cur);
    // No rows, or the end of the rows, is EOF.
    return c->at >= c->rows.size();
}

int TfColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i)
{
    auto* c = reinterpret_cast<TfCursor*>(cur);
    auto* t = reinterpret_cast<TfTable*>(cur->pVtab);
    int nCols = static_cast<int>(t->aux->columns.size());
    const Variant* v = nullptr;
    // Result columns come from the current row, and a row shorter than the column list gives NULL.
    // Hidden columns return the call's arguments.
    if (i < nCols) {
        const Row& row = c->rows[c->at];
        if (static_cast<std::size_t>(i) < row.size()) {
            v = &row[static_cast<std::size_t>(i)];
        }
    } else if (static_cast<std::size_t>(i - nCols) < c->args.size()) {
        v = &c->args[static_cast<std::size_t>(i - nCols)];
    }
    if (v == nullptr) {
        sqlite3_result_null(ctx);
    } else {
        ResultVariant(ctx, *v);
    }
    return SQLITE_OK;
}

int TfRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid)
{
    *rowid = static_cast<sqlite3_int64>(reinterpret_cast<TfCursor*>(cur)->at);
    return SQLITE_OK;
}

sqlite3_module MakeModule()
{
    sqlite3_module m{};
    m.iVersion = 0;
    // Without xCreate the module is eponymous only, used under its own name without CREATE VIRTUAL
    // TABLE.
    m.xCreate = nullptr;  // eponymous only
    m.xConnect = TfConnect;
    m.xBestIndex = TfBestIndex;
    m.xDisconnect = TfDisconnect;
    // A table holds no storage of its own, so destroying it is the same as disconnecting.
    m.xDestroy = TfDisconnect;
    m.xOpen = TfOpen;
    m.xClose = TfClose;
    m.xFilter = TfFilter;
    m.xNext = TfNext;
    m.xEof = TfEof;
    m.xColumn = TfColumn;
    m.xRowid = TfRowid;
    return m;
}

// One module struct shared by all registrations. It must outlive them, so it is a static.
const sqlite3_module kModule = MakeModule();

}  // namespace

void RegisterTableFunction(sqlite3* db, ConnectionImpl* session, const std::string& routine)
{
    // A name that does not resolve to a routine registers nothing, and no error is raised.
    const Routine* r = session->Db().CodeImpl().Find(routine);
    if (r == nullptr) {
        return;
    }
    // The module owns aux. SQLite calls the destructor lambda when the module is dropped or the
    // connection closes, and the lambda has no captures so it converts to the function pointer.
    auto* aux = new TfAux{session, routine, r->tableColumns, r->arguments};
    // Registered as ora_tf_ followed by the routine name, so TABLE(routine(...)) can be rewritten
    // as a call to that table.
    sqlite3_create_module_v2(db, ("ora_tf_" + routine).c_str(), &kModule, aux,
                             [](void* p) { delete static_cast<TfAux*>(p); });
}

}  // namespace oracle
