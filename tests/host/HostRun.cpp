// Runs of the host program for the host's tests.
#include "HostRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string_view>

#include "DemoDatabase.h"
#include "oracle/Oracle.h"

namespace hosttest {

// Each name is prefixed with this process's id, so test processes running at once never share a
// file; the folder is made on every call, as it may have been removed.
std::string TempPath(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / "kavro-host-tests";
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(getpid()) + "-" + name)).string();
}

FILE* StartHost(const std::string& arguments, const std::string& environment, const std::string& password,
                const std::string& program, const std::string& input)
{
    // An empty password runs `env -u`, so a KAVRO_PASSWORD inherited from the test's own
    // environment does not reach the host.
    const std::string setting = password.empty() ? " env -u KAVRO_PASSWORD " : " KAVRO_PASSWORD=" + password + " ";
    // `environment` comes first, so a prefix such as "strace ... env" wraps the password setting
    // and the program. Standard error is merged into the output.
    const std::string command =
        environment + setting + program + " --plugin " + KAVRO_PLUGIN_FILE + " " + arguments + " 2>&1 <" + input;
    return popen(command.c_str(), "r");
}

HostRun FinishHost(FILE* pipe)
{
    HostRun run;
    // A failed popen gives status -1 and no output.
    if (pipe == nullptr) {
        run.status = -1;
        return run;
    }
    std::array<char, 256> buffer{};
    // A line longer than 255 bytes arrives over several reads, joined as it was.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    // pclose gives a wait status, read with WIFEXITED/WEXITSTATUS: exit code 1 is 256 here.
    run.status = pclose(pipe);
    return run;
}

HostRun RunHost(const std::string& arguments, const std::string& environment, const std::string& password,
                const std::string& program, const std::string& input)
{
    return FinishHost(StartHost(arguments, environment, password, program, input));
}

std::string Bytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Carimbados(const std::string& path, int documento)
{
    auto db = host::OpenDemoDatabase(path);
    auto session = db->ConnectAs("KAVRO");
    oracle::Binds b{{"DOCUMENTO", Variant(documento)}};
    return static_cast<int>(
        session->Execute("SELECT COUNT(*) FROM KAVRO_PCP.LOTE_ENTRADA WHERE NUMERO_DOCUMENTO = :DOCUMENTO", b)
            .rows.at(0)
            .at(0)
            .AsInteger());
}

std::vector<std::string> Conteudo(const std::filesystem::path& pasta)
{
    std::vector<std::string> nomes;
    // Names are relative to `pasta` and sorted, so two listings compare equal whatever order the
    // iterator gives.
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta)) {
        nomes.push_back(std::filesystem::relative(e.path(), pasta).string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

HostProcess::HostProcess(const std::string& arguments, const std::string& input)
{
    int fds[2];
    // On failure pid_ stays -1 and out_ null: ReadUpTo returns false and the destructor does
    // nothing.
    if (::pipe(fds) != 0) {
        return;
    }
    pid_ = ::fork();
    // `exec` makes the shell's pid the host's own, so Stop and Kill reach the host. stdbuf -oL
    // sends each line as it is printed.
    if (pid_ == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        const std::string command = std::string("KAVRO_PASSWORD=senha-teste exec stdbuf -oL ") + KAVRO_HOST_FILE +
                                    " --plugin " + KAVRO_PLUGIN_FILE + " " + arguments + " <" + input;
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
}

HostProcess::~HostProcess()
{
    // A process not yet reaped is killed and reaped, leaving no zombie.
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        (void)Wait();
    }
    if (out_ != nullptr) {
        std::fclose(out_);
    }
}

bool HostProcess::ReadUpTo(const std::string& start)
{
    std::array<char, 512> line{};
    while (out_ != nullptr && std::fgets(line.data(), line.size(), out_) != nullptr) {
        output_ += line.data();
        // The match is checked per fgets chunk, so a line longer than 511 bytes is tested in
        // pieces.
        if (std::string_view(line.data()).starts_with(start)) {
            return true;
        }
    }
    return false;
}

void HostProcess::Stop()
{
    ::kill(pid_, SIGSTOP);
}

void HostProcess::Kill()
{
    ::kill(pid_, SIGKILL);
}

int HostProcess::Wait()
{
    // The output is drained into output_ before waitpid, so a child blocked on a full pipe can
    // end. The status is then cached, and later calls skip waitpid.
    if (status_ < 0) {
        (void)ReadUpTo("\x01");
        ::waitpid(pid_, &status_, 0);
    }
    return status_;
}

}  // namespace hosttest
