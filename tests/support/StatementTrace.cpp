// The traced session.
#include "support/StatementTrace.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "rtl/SysUtils.h"

namespace oracle::test {

// Splits on every line feed, so "a\nb" gives {"a", "b"}, a trailing line feed adds a final empty
// line, and an empty text gives one empty line.
std::vector<std::string> TracedStatement::Lines() const
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = sql.find('\n', start);
        lines.push_back(sql.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

Variant TracedStatement::Value(const std::string& name) const
{
    // The first bind whose name matches without regard to case wins.
    for (const auto& b : binds) {
        if (SameText(b.name, name)) {
            return b.value;
        }
    }
    return Variant::Null();
}

std::string MaskSecrets(const std::string& sql)
{
    // Every traced statement passes here and the pattern is slow under the sanitizers: it runs only
    // on the few statements that name a password.
    static const std::string identified = "IDENTIFIED";
    // Compares each character of sql, uppercased, with the already-uppercase needle, making the
    // search case-insensitive.
    auto upper = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    if (std::search(sql.begin(), sql.end(), identified.begin(), identified.end(), upper) == sql.end()) {
        return sql;
    }
    // The secret is either a double-quoted string or a run of characters up to a blank, ';' or
    // quote. For example, "alter user x identified by abc;" becomes "alter user x identified by
    // ***;".
    static const std::regex secret(R"((\bIDENTIFIED\s+BY\s+)("[^"]*"|[^\s;'"]+))", std::regex::icase);
    return std::regex_replace(sql, secret, "$1***");
}

TracedConnection::TracedConnection(std::unique_ptr<Connection> session) : ForwardingConnection(std::move(session)) {}

TracedConnection::~TracedConnection() = default;

std::vector<TracedStatement> TracedConnection::Containing(const std::string& fragment) const
{
    std::vector<TracedStatement> found;
    for (const auto& s : statements_) {
        // The match is case-sensitive and looks at the masked text.
        if (s.sql.find(fragment) != std::string::npos) {
            found.push_back(s);
        }
    }
    return found;
}

Result TracedConnection::Execute(const std::string& sql, Binds& binds)
{
    // The statement is recorded before it is forwarded, so one that throws is still in the trace,
    // and its binds are copied as they were before the call.
    statements_.push_back({MaskSecrets(sql), binds.Items()});
    return Inner().Execute(sql, binds);
}

Result TracedConnection::Execute(const std::string& sql, Binds& binds, RowSink& sink)
{
    statements_.push_back({MaskSecrets(sql), binds.Items()});
    return Inner().Execute(sql, binds, sink);
}

}  // namespace oracle::test
