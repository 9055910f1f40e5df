// The statements a session runs itself rather than through the translator: transaction control,
// savepoints, DDL (which commits first, as in Oracle), users and roles, SET ROLE, ALTER SESSION.
#include <sqlite3.h>

#include "ConnectionImpl.h"
#include "DatabaseImpl.h"
#include "Errors.h"
#include "Lexer.h"

namespace oracle {

// Runs the statements a session handles itself, chosen by kind. COMMIT and ROLLBACK end the
// transaction. SAVEPOINT opens a transaction when none is open and names a point in it. ROLLBACK
// TO goes back to a point and writes the taken sequence values again. SET ROLE checks each role
// and ALTER SESSION changes the NLS settings, none of them committing. Any other kind commits the
// open transaction first, then runs in a transaction of its own that takes the write lock at its
// start, is committed on success and rolled back on any throw; the catalog is synced after the
// commit.
Result ConnectionImpl::RunSession(const Statement& st, const std::string& sql)
{
    Result r;
    switch (st.kind) {
        case StmtKind::Commit:
            Commit();
            return r;
        case StmtKind::Rollback:
            Rollback();
            return r;
        case StmtKind::Savepoint:
            BeginIfNeeded();
            // The name is upper-cased and quoted, so SAVEPOINT a and a later ROLLBACK TO A name
            // the same point.
            Exec("SAVEPOINT " + Quote(UpperName(st.savepoint)));
            return r;
        case StmtKind::RollbackTo: {
            std::string name = UpperName(st.savepoint);
            // With no transaction open, or a name SQLite does not know as a savepoint, the answer
            // is ORA-1086 rather than SQLite's own error.
            if (!inTransaction_ ||
                sqlite3_exec(handle_, ("ROLLBACK TO " + Quote(name)).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                ThrowOra(1086, "savepoint '" + name + "' never established in this session or is invalid");
            }
            // Going back to the savepoint also undid the writes of the sequence values taken since
            // then; writing them again keeps those values taken.
            WriteTakenValues();
            return r;
        }
        case StmtKind::SetRole:
            for (const std::string& role : st.roles) {
                // ALL and NONE are not checked, but they are still kept in roles_ as given.
                if (role == "ALL" || role == "NONE") {
                    continue;
                }
                // CheckRole answers with the ORA code to raise, or 0 when the role may be set; a
                // password is passed only when the statement gave one.
                int code = db_.CheckRole(role, user_, st.hasPassword ? &st.password : nullptr);
                if (code == 1919) {
                    ThrowOra(1919, "role '" + role + "' does not exist");
                }
                if (code == 1924) {
                    ThrowOra(1924, "role '" + role + "' not granted or does not exist");
                }
                if (code == 1979) {
                    ThrowOra(1979, "missing or invalid password for role '" + role + "'");
                }
            }
            roles_ = st.roles;
            return r;
        case StmtKind::AlterSession: {
            const std::string& v = st.settingValue;
            if (st.setting == "NLS_DATE_FORMAT") {
                nls_.dateFormat = v;
            } else if (st.setting == "NLS_NUMERIC_CHARACTERS" && v.size() == 2) {
                nls_.decimalSeparator = v[0];
                nls_.groupSeparator = v[1];
            } else if (st.setting == "NLS_CURRENCY") {
                nls_.currency = v;
            } else {
                ThrowOra(2248, "invalid option for ALTER SESSION");
            }
            return r;
        }
        default:
            break;
    }
    // DDL and the dictionary: an implicit commit before, the change in a transaction of its own.
    Commit();
    // BeginImmediate takes the write lock at once, waiting for it up to the handle's busy
    // time-out, so the change cannot find the file taken halfway through.
    Run(Control::BeginImmediate);
    try {
        switch (st.kind) {
            case StmtKind::CreateUser:
                db_.AddUser(handle_, st.target[0].text, st.password, true);
                break;
            case StmtKind::AlterUser:
                db_.SetUserPassword(handle_, st.target[0].text, st.password);
                break;
            case StmtKind::CreateRole:
                db_.AddRole(handle_, st.target[0].text, st.password, st.hasPassword);
                break;
            case StmtKind::Grant:
                for (const std::string& role : st.roles) {
                    db_.AddGrant(handle_, role, st.grantee);
                }
                break;
            case StmtKind::Drop:
                if (st.objectKind == "USER" || st.objectKind == "ROLE") {
                    db_.DropUserOrRole(handle_, st.objectKind, st.target[0].text);
                    break;
                }
                db_.ApplyDdl(st, sql, user_, handle_);
                break;
            default: {
                std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
                db_.ApplyDdl(st, sql, user_, handle_);
                break;
            }
        }
        Run(Control::Commit);
    } catch (...) {
        // TryRun is used so that a failing rollback cannot replace the statement's own error,
        // which is rethrown.
        TryRun(Control::Rollback);
        throw;
    }
    // Runs only after a successful commit.
    SyncCatalog();
    return r;
}

}  // namespace oracle
