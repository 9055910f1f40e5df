// A session that hands every call on to another one, for wrappers that change a few of them (a
// host holding commits back, a test recording statements): derive, override what differs, and
// the rest, the columns a statement writes included, still reaches the session underneath.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "oracle/Oracle.h"

namespace oracle {

class ForwardingConnection : public Connection {
public:
    // Owns the session it forwards to.
    explicit ForwardingConnection(std::unique_ptr<Connection> session)
        : owned_(std::move(session)), inner_(*owned_)
    {
    }
    // Forwards to a session that outlives it.
    explicit ForwardingConnection(Connection& session) : inner_(session) {}

    using Connection::Execute;
    Result Execute(const std::string& sql, Binds& binds) override { return inner_.Execute(sql, binds); }
    Result Execute(const std::string& sql, Binds& binds, RowSink& sink) override
    {
        return inner_.Execute(sql, binds, sink);
    }
    void Commit() override { inner_.Commit(); }
    void Rollback() override { inner_.Rollback(); }
    [[nodiscard]] bool InTransaction() const override { return inner_.InTransaction(); }
    [[nodiscard]] const std::string& User() const override { return inner_.User(); }
    [[nodiscard]] int Uid() const override { return inner_.Uid(); }
    [[nodiscard]] Nls& NlsSettings() override { return inner_.NlsSettings(); }
    [[nodiscard]] Variant GetState(const std::string& key) const override { return inner_.GetState(key); }
    void SetState(const std::string& key, Variant value) override { inner_.SetState(key, std::move(value)); }
    [[nodiscard]] Database& Owner() override { return inner_.Owner(); }
    [[nodiscard]] std::vector<std::pair<std::string, Column>> WrittenColumns(const std::string& sql) override
    {
        return inner_.WrittenColumns(sql);
    }

protected:
    [[nodiscard]] Connection& Inner() { return inner_; }

private:
    std::unique_ptr<Connection> owned_;
    Connection& inner_;
};

}  // namespace oracle
