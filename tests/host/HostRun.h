// Runs of the host program for the host's tests: to its end, or as a process the test reads line
// by line, stops and kills; the files and stamps a print leaves.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace hosttest {

// A path of the test's own in the temporary folder.
[[nodiscard]] std::string TempPath(const std::string& name);

struct HostRun {
    int status = 0;
    std::string output;
};

// `environment` goes before the command ("env -u NAME" takes a setting away); `password` is the
// setting KAVRO_PASSWORD (empty: not set); `program` the host program run; `input` its standard
// input.
FILE* StartHost(const std::string& arguments, const std::string& environment = "",
                const std::string& password = "senha-teste", const std::string& program = KAVRO_HOST_FILE,
                const std::string& input = "/dev/null");
HostRun FinishHost(FILE* pipe);
HostRun RunHost(const std::string& arguments, const std::string& environment = "",
                const std::string& password = "senha-teste", const std::string& program = KAVRO_HOST_FILE,
                const std::string& input = "/dev/null");

[[nodiscard]] std::string Bytes(const std::string& path);

// The lots stamped with document `documento` in the database at `path`.
[[nodiscard]] int Carimbados(const std::string& path, int documento);

// The names in `pasta` and below it, sorted.
[[nodiscard]] std::vector<std::string> Conteudo(const std::filesystem::path& pasta);

// A host run whose standard output is read line by line as it comes, stopped and killed when the
// test says; `input` is its standard input.
class HostProcess {
public:
    explicit HostProcess(const std::string& arguments, const std::string& input = "/dev/null");
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // Reads up to the line that begins with `start`; false at the end of the output.
    bool ReadUpTo(const std::string& start);
    void Stop();
    void Kill();
    int Wait();
    [[nodiscard]] const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    int status_ = -1;
    std::string output_;
};

}  // namespace hosttest
