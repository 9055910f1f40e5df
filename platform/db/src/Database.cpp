// The database component: attaching to a host's session, logging in by itself, and which session
// a handle belongs to.
#include "db/Database.h"

#include <map>

#include "DbEngine.h"
#include "db/Session.h"
#include "rtl/SysUtils.h"

namespace {

// Sessions that databases of this process opened, with the TSession they belong to. A session
// nobody here opened is the host's, of the default session.
std::map<const oracle::Connection*, const TSession*>& handleOwners()
{
    static auto* owners = new std::map<const oracle::Connection*, const TSession*>();
    return *owners;
}

}  // namespace

TDatabase::TDatabase(TComponent* owner) : TCustomConnection(owner)
{
    // A new database starts in the process's default session and is listed there.
    session_ = &::Session();
    session_->add(this);
}

TDatabase::~TDatabase()
{
    // Shutdown runs while the database is still listed in its session.
    Shutdown();
    if (session_ != nullptr) {
        session_->remove(this);
    }
}

void TDatabase::SetDatabaseName(const std::string& name)
{
    // The name can only change while the database is not connected.
    if (Connected()) {
        DatabaseError("Cannot perform this operation on an open database", this);
    }
    databaseName_ = name;
}

void TDatabase::SetSessionName(const std::string& name)
{
    if (Connected()) {
        DatabaseError("Cannot perform this operation on an open database", this);
    }
    TSession* s = FindSession(name);
    if (s == nullptr) {
        DatabaseError("Session name missing: " + name, this);
    }
    // Membership moves from the old session to the one found by name.
    if (session_ != nullptr) {
        session_->remove(this);
    }
    session_ = s;
    session_->add(this);
    sessionName_ = name;
}

TSession& TDatabase::Session() const
{
    // With no session set, the default session is used.
    return session_ != nullptr ? *session_ : ::Session();
}

void TDatabase::SetHandle(HDBIDB handle)
{
    if (handle == Handle()) {
        return;
    }
    if (handle != nullptr) {
        auto it = handleOwners().find(handle);
        // A handle that no database here opened counts as the default session's; for example, a
        // handle opened by a database in another session, passed to a database in the default
        // session, is rejected.
        const TSession* owner = it != handleOwners().end() ? it->second : &::Session();
        if (owner != &Session()) {
            DatabaseError("Database handle owned by a different session", this);
        }
    }
    if (handle == nullptr) {
        Close();
        return;
    }
    Attach(handle);
}

std::unique_ptr<oracle::Connection> TDatabase::DoConnect()
{
    TDatabase* other = Session().FindDatabase(databaseName_);
    // Another connected database with the same name in the same session is refused.
    if (other != nullptr && other != this && other->Connected()) {
        DatabaseError("Duplicate database name '" + databaseName_ + "'", this);
    }
    TStringList login;
    login.SetValues("USER NAME", params_.Values("USER NAME"));
    login.SetValues("PASSWORD", params_.Values("PASSWORD"));
    // The login starts from the params' user and password, and OnLogin may change them only when
    // LoginPrompt() is on.
    if (LoginPrompt() && OnLogin) {
        OnLogin(this, login);
    }
    std::string path = params_.Values("SERVER NAME");
    if (path.empty()) {
        DatabaseError("Server name missing for database " + databaseName_, this);
    }
    std::unique_ptr<oracle::Connection> c =
        DbEngine::Login(*this, path, login.Values("USER NAME"), login.Values("PASSWORD"));
    // The new connection is recorded as this session's so SetHandle can check later attachments.
    handleOwners()[c.get()] = &Session();
    return c;
}

void TDatabase::HandleClosing(HDBIDB handle)
{
    // The closed handle is forgotten, so a later connection at the same address is not taken as
    // this session's.
    handleOwners().erase(handle);
}
