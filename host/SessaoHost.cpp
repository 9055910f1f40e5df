// The host's session with its commits held while a print runs.
#include "SessaoHost.h"

namespace host {

TSessaoHost::TSessaoHost(std::unique_ptr<oracle::Connection> sessao) : ForwardingConnection(std::move(sessao)) {}

void TSessaoHost::Commit()
{
    if (!retida_) {
        Inner().Commit();
    }
}

void TSessaoHost::Rollback()
{
    if (!retida_) {
        Inner().Rollback();
    }
}

void TSessaoHost::Confirma()
{
    retida_ = false;
    Inner().Commit();
}

void TSessaoHost::Desfaz()
{
    retida_ = false;
    Inner().Rollback();
}

}  // namespace host
