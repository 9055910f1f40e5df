// The registry of the host's stored code: routines by upper-case dotted name; while recording, every
// call with its arguments and the session user.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "oracle/Oracle.h"

namespace oracle {

// Whether a routine takes that many arguments (those with a default may be left out).
[[nodiscard]] bool AcceptsArguments(const Routine& routine, std::size_t count);
// The PLS-00306 text of a call to `routine` with the wrong arguments.
[[nodiscard]] std::string WrongArguments(const std::string& routine);
// The last part of a dotted name: "KAVRO.SO_NUMERO" -> "SO_NUMERO".
[[nodiscard]] std::string ShortName(const std::string& dotted);

class StoredCodeImpl : public StoredCode {
public:
    void Register(Routine routine) override;
    [[nodiscard]] const Routine* Find(const std::string& name) const override;
    void RecordCalls(bool on) override;
    [[nodiscard]] std::vector<RecordedCall> Calls(const std::string& name = "") const override;
    void ClearCalls() override;
    Variant Invoke(const std::string& name, Connection& connection, std::vector<Variant>& args) override;
    // A routine that Find gave: registering again replaces it in place, and none is ever removed.
    Variant Invoke(const Routine& routine, Connection& connection, std::vector<Variant>& args);

    // Table functions: the rows for the arguments, the call recorded.
    std::vector<Row> InvokeTable(const std::string& name, Connection& connection, std::vector<Variant>& args);
    [[nodiscard]] long long Version() const;

private:
    // The routine of that name, or the error of an undeclared one.
    [[nodiscard]] const Routine& Declared(const std::string& name) const;
    // Checks the arguments, fills the optional ones and records the call.
    void Prepare(const Routine& routine, Connection& connection, std::vector<Variant>& args);

    mutable std::mutex mutex_;
    std::map<std::string, Routine> routines_;
    std::vector<RecordedCall> calls_;
    bool recording_ = false;
    long long version_ = 1;
};

}  // namespace oracle
