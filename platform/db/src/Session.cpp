// Sessions and the databases they hold.
#include "db/Session.h"

#include <algorithm>

#include "db/Database.h"
#include "rtl/SysUtils.h"

namespace {

std::vector<TSession*>& sessions()
{
    static auto* list = new std::vector<TSession*>();
    return *list;
}

}  // namespace

TSession::TSession(TComponent* owner, const std::string& sessionName) : TComponent(owner), sessionName_(sessionName)
{
    sessions().push_back(this);
}

TSession::~TSession()
{
    // Databases still listed are detached by clearing their back pointer, so none keeps pointing
    // at this session once it is gone; a copy of the list is walked.
    for (TDatabase* db : std::vector<TDatabase*>(databases_)) {
        db->session_ = nullptr;
    }
    auto& list = sessions();
    // Takes this session out of the registry, so FindSession no longer returns it.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TSession::SetSessionName(const std::string& name)
{
    sessionName_ = name;
}

TDatabase* TSession::FindDatabase(const std::string& databaseName) const
{
    for (TDatabase* db : databases_) {
        // Names match without regard to case, and the first database listed under a matching name
        // is the one returned.
        if (SameText(db->DatabaseName(), databaseName)) {
            return db;
        }
    }
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const std::string& databaseName)
{
    TDatabase* db = FindDatabase(databaseName);
    if (db == nullptr) {
        // Only databases already held by this session can be opened; an unknown name is never
        // created on the fly.
        DatabaseError("Unknown database: " + databaseName);
    }
    db->Open();
    return db;
}

void TSession::GetDatabaseNames(TStringList& list) const
{
    list.Clear();
    for (TDatabase* db : databases_) {
        list.Add(db->DatabaseName());
    }
}

void TSession::Close()
{
    // A copy of the list is walked, so the loop is unaffected if closing a database changes
    // databases_.
    for (TDatabase* db : std::vector<TDatabase*>(databases_)) {
        db->Close();
    }
}

void TSession::add(TDatabase* db)
{
    // Adding a database already held does nothing, so each database appears at most once.
    if (std::find(databases_.begin(), databases_.end(), db) == databases_.end()) {
        databases_.push_back(db);
    }
}

void TSession::remove(TDatabase* db)
{
    databases_.erase(std::remove(databases_.begin(), databases_.end(), db), databases_.end());
}

TSession& Session()
{
    // Created on first call and never freed, so the default session can be used at any point after
    // that, during shutdown included.
    static TSession* defaultSession = new TSession(nullptr, "Default");
    return *defaultSession;
}

TSession* FindSession(const std::string& sessionName)
{
    // An empty name, or "Default" in any case, always gives the default session, even if another
    // session was given that name.
    if (sessionName.empty() || SameText(sessionName, "Default")) {
        return &Session();
    }
    for (TSession* s : sessions()) {
        if (SameText(s->SessionName(), sessionName)) {
            return s;
        }
    }
    return nullptr;
}
