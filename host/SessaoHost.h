// The host's session as the plug-in is handed it. The library commits each of its statements as
// the BDE's autocommit does; while a print is held, those commits and its rollbacks of a failed
// statement (which the stand-in has already undone) wait, so that the lots a layout stamps are
// committed only with the document, or not at all.
#pragma once

#include <memory>
#include <string>

#include "oracle/Oracle.h"

namespace host {

class TSessaoHost final : public oracle::Connection {
public:
    explicit TSessaoHost(std::unique_ptr<oracle::Connection> sessao);

    using oracle::Connection::Execute;
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds) override;
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink& sink) override;
    void Commit() override;
    void Rollback() override;
    [[nodiscard]] bool InTransaction() const override { return sessao_->InTransaction(); }
    [[nodiscard]] const std::string& User() const override { return sessao_->User(); }
    [[nodiscard]] int Uid() const override { return sessao_->Uid(); }
    [[nodiscard]] oracle::Nls& NlsSettings() override { return sessao_->NlsSettings(); }
    [[nodiscard]] Variant GetState(const std::string& key) const override { return sessao_->GetState(key); }
    void SetState(const std::string& key, Variant value) override { sessao_->SetState(key, std::move(value)); }
    [[nodiscard]] oracle::Database& Owner() override { return sessao_->Owner(); }

    // From here on what the session writes waits for Confirma or Desfaz.
    void Retem() { retida_ = true; }
    // Commits what waited, and the session commits as it asks again.
    void Confirma();
    // Rolls back what waited, and the session commits as it asks again.
    void Desfaz();

private:
    std::unique_ptr<oracle::Connection> sessao_;
    bool retida_ = false;
};

}  // namespace host
