// The host's session as the plug-in is handed it. The library commits each of its statements as
// the BDE's autocommit does; while a print is held, those commits and its rollbacks of a failed
// statement (which the stand-in has already undone) wait, so that the lots a layout stamps are
// committed only with the document, or not at all.
#pragma once

#include <memory>
#include <string>

#include "oracle/ForwardingConnection.h"

namespace host {

class TSessaoHost final : public oracle::ForwardingConnection {
public:
    explicit TSessaoHost(std::unique_ptr<oracle::Connection> sessao);

    void Commit() override;
    void Rollback() override;

    // From here on what the session writes waits for Confirma or Desfaz.
    void Retem() { retida_ = true; }
    // Commits what waited, and the session commits as it asks again.
    void Confirma();
    // Rolls back what waited, and the session commits as it asks again.
    void Desfaz();

private:
    bool retida_ = false;
};

}  // namespace host
