// Registry of stored-code stand-ins. While recording, a call is recorded before its body runs, so a
// failing call still shows in Calls().
#include "StoredCodeImpl.h"

#include "Errors.h"
#include "Lexer.h"

namespace oracle {

StoredCode::~StoredCode() = default;

// A routine accepts any count from its number of non-optional arguments up to its full list: with
// three arguments of which one is optional, 2 and 3 pass while 1 and 4 fail.
bool AcceptsArguments(const Routine& routine, std::size_t count)
{
    std::size_t required = 0;
    for (const Argument& a : routine.arguments) {
        if (!a.optional) {
            ++required;
        }
    }
    return count >= required && count <= routine.arguments.size();
}

std::string WrongArguments(const std::string& routine)
{
    return "PLS-00306: wrong number or types of arguments in call to '" + routine + "'";
}

std::string ShortName(const std::string& dotted)
{
    // With no dot, rfind gives npos and npos + 1 wraps to 0, so the whole name is returned:
    // "SO_NUMERO" stays "SO_NUMERO".
    return dotted.substr(dotted.rfind('.') + 1);
}

void StoredCodeImpl::Register(Routine routine)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The key is upper-cased so that Find, Calls and the recorded names match whatever case
    // callers use; an existing entry is assigned in place, so a pointer Find gave earlier then
    // sees the new routine.
    std::string key = UpperName(routine.name);
    routine.name = key;
    routines_[key] = std::move(routine);
    // Version rises on each registration, including a replacement.
    ++version_;
}

const Routine* StoredCodeImpl::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = routines_.find(UpperName(name));
    return it == routines_.end() ? nullptr : &it->second;
}

void StoredCodeImpl::RecordCalls(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    recording_ = on;
}

std::vector<RecordedCall> StoredCodeImpl::Calls(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (name.empty()) {
        // An empty name returns every recorded call; otherwise the name is upper-cased to match
        // the names Register stored.
        return calls_;
    }
    std::vector<RecordedCall> out;
    std::string key = UpperName(name);
    for (const RecordedCall& c : calls_) {
        if (c.name == key) {
            out.push_back(c);
        }
    }
    return out;
}

void StoredCodeImpl::ClearCalls()
{
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

long long StoredCodeImpl::Version() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return version_;
}

const Routine& StoredCodeImpl::Declared(const std::string& name) const
{
    const Routine* routine = Find(name);
    if (routine == nullptr) {
        ThrowOra(6550, "line 1, column 7:\nPLS-00201: identifier '" + UpperName(name) + "' must be declared");
    }
    return *routine;
}

void StoredCodeImpl::Prepare(const Routine& routine, Connection& connection, std::vector<Variant>& args)
{
    // The count is checked before recording, so a call with the wrong number of arguments throws
    // and is not recorded.
    if (!AcceptsArguments(routine, args.size())) {
        ThrowOra(6550, "line 1, column 7:\n" + WrongArguments(ShortName(routine.name)));
    }
    // Omitted trailing optional arguments are padded with NULL, so the body, and the recorded
    // call, always see the full argument list.
    while (args.size() < routine.arguments.size()) {
        args.push_back(Variant::Null());
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (recording_) {
        calls_.push_back(RecordedCall{routine.name, args, connection.User()});
    }
}

Variant StoredCodeImpl::Invoke(const std::string& name, Connection& connection, std::vector<Variant>& args)
{
    return Invoke(Declared(name), connection, args);
}

Variant StoredCodeImpl::Invoke(const Routine& routine, Connection& connection, std::vector<Variant>& args)
{
    Prepare(routine, connection, args);
    // A routine without a body still has its call checked and recorded, and yields NULL.
    if (!routine.body) {
        return Variant::Null();
    }
    Call call{connection, args};
    return routine.body(call);
}

std::vector<Row> StoredCodeImpl::InvokeTable(const std::string& name, Connection& connection,
                                             std::vector<Variant>& args)
{
    const Routine& routine = Declared(name);
    Prepare(routine, connection, args);
    // Without a table body the call is still recorded and yields no rows.
    if (!routine.tableBody) {
        return {};
    }
    Call call{connection, args};
    return routine.tableBody(call);
}

}  // namespace oracle
