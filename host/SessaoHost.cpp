// The host's session with its commits held while a print runs.
#include "SessaoHost.h"

namespace host {

TSessaoHost::TSessaoHost(std::unique_ptr<oracle::Connection> sessao) : sessao_(std::move(sessao)) {}

oracle::Result TSessaoHost::Execute(const std::string& sql, oracle::Binds& binds)
{
    return sessao_->Execute(sql, binds);
}

oracle::Result TSessaoHost::Execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink& sink)
{
    return sessao_->Execute(sql, binds, sink);
}

void TSessaoHost::Commit()
{
    if (!retida_) {
        sessao_->Commit();
    }
}

void TSessaoHost::Rollback()
{
    if (!retida_) {
        sessao_->Rollback();
    }
}

void TSessaoHost::Confirma()
{
    retida_ = false;
    sessao_->Commit();
}

void TSessaoHost::Desfaz()
{
    retida_ = false;
    sessao_->Rollback();
}

}  // namespace host
