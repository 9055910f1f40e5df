// The statements a session receives, for tests that check exactly what a screen sent: a session
// wrapped so that every statement and block reaches the database unchanged while its text and its
// bound values, as received, are kept in order. The secret after IDENTIFIED BY is never kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "oracle/ForwardingConnection.h"

namespace oracle::test {

struct TracedStatement {
    std::string sql;          // as received, with any IDENTIFIED BY secret masked
    std::vector<Bind> binds;  // as received, before the statement ran
    // The text's lines (the dataset layer joins a query's lines with a line feed).
    [[nodiscard]] std::vector<std::string> Lines() const;
    // The value bound to that name (without the colon, without case); Null when there is none.
    [[nodiscard]] Variant Value(const std::string& name) const;
};

class TracedConnection : public ForwardingConnection {
public:
    explicit TracedConnection(std::unique_ptr<Connection> session);
    ~TracedConnection() override;

    [[nodiscard]] const std::vector<TracedStatement>& Statements() const { return statements_; }
    // The statements whose text contains `fragment`, in order.
    [[nodiscard]] std::vector<TracedStatement> Containing(const std::string& fragment) const;
    void Clear() { statements_.clear(); }

    using ForwardingConnection::Execute;
    Result Execute(const std::string& sql, Binds& binds) override;
    Result Execute(const std::string& sql, Binds& binds, RowSink& sink) override;

private:
    std::vector<TracedStatement> statements_;
};

// The text with the word after every IDENTIFIED BY replaced by "***".
[[nodiscard]] std::string MaskSecrets(const std::string& sql);

}  // namespace oracle::test
