// Calls a stored routine by name for the dataset layer's stored-procedure component. Parameters
// match the routine's arguments by name; a function's value goes to the parameter "Result". The
// call is one statement, as a block calling it would be.
#include <strings.h>

#include "BlockTransaction.h"
#include "Errors.h"
#include "StoredCodeImpl.h"
#include "oracle/Oracle.h"

namespace oracle {

// Checks the binds against the routine's argument list before anything runs, then invokes the
// routine inside a block transaction that is undone on any exception. Afterwards it writes each
// OUT and IN OUT argument back into params, adding a bind for any argument that was absent.
void CallProcedure(Connection& connection, const std::string& name, Binds& params)
{
    const Routine* routine = connection.Owner().Code().Find(name);
    // A routine with table columns is refused with the same message as an undeclared name.
    if (routine == nullptr || !routine->tableColumns.empty()) {
        plsql::RaiseCompile(1, 7, "PLS-00201: identifier '" + name + "' must be declared");
    }
    // OUT slots stay null, since only the routine fills them; Invoke writes results into args,
    // which the write-back loop below reads.
    std::vector<Variant> args(routine->arguments.size(), Variant::Null());
    for (std::size_t i = 0; i < routine->arguments.size(); ++i) {
        const Argument& a = routine->arguments[i];
        const Bind* p = params.Find(a.name);
        if (p == nullptr) {
            // A missing argument is accepted only if it is optional or OUT.
            if (!a.optional && a.mode != ParamMode::Out) {
                plsql::RaiseCompile(1, 7, WrongArguments(name));
            }
            continue;
        }
        if (a.mode != ParamMode::Out) {
            args[i] = p->value;
        }
    }
    for (const Bind& p : params.Items()) {
        // "Result" is a legal name only for a function, and matching ignores case, so a bind named
        // "result" passed to a procedure raises the wrong-arguments error.
        bool known = routine->isFunction && strcasecmp(p.name.c_str(), "Result") == 0;
        for (const Argument& a : routine->arguments) {
            known = known || strcasecmp(p.name.c_str(), a.name.c_str()) == 0;
        }
        if (!known) {
            plsql::RaiseCompile(1, 7, WrongArguments(name));
        }
    }
    plsql::BlockTransaction transaction(connection);
    Variant result;
    try {
        result = connection.Owner().Code().Invoke(name, connection, args);
    } catch (...) {
        // The routine's changes are undone before the error reaches the caller, so a failed call
        // leaves nothing behind.
        transaction.Undo();
        throw;
    }
    for (std::size_t i = 0; i < routine->arguments.size(); ++i) {
        const Argument& a = routine->arguments[i];
        if (a.mode == ParamMode::In) {
            continue;
        }
        if (Bind* p = params.Find(a.name)) {
            p->value = args[i];
        } else {
            params.Set(a.name, args[i], a.mode);
        }
    }
    if (routine->isFunction) {
        if (Bind* p = params.Find("Result")) {
            p->value = result;
        } else {
            params.Set("Result", result, ParamMode::Out);
        }
    }
}

}  // namespace oracle
