// File and folder helpers. The private temporary folder is checked on every use (a directory of
// ours, no link, no access for others), and AtomicWriteFile goes through an O_EXCL temporary file
// in the target's folder and a rename, so a reader sees the old bytes or the new ones.
#include "rtl/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "rtl/Exceptions.h"

namespace {

std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

std::string& hostFolderOverride()
{
    static std::string s;
    return s;
}

std::string& tempFolderOverride()
{
    static std::string s;
    return s;
}

std::string errnoText()
{
    return std::strerror(errno);
}

std::string randomSuffix()
{
    static std::mutex m;
    static std::mt19937_64 gen{std::random_device{}()};
    const std::lock_guard<std::mutex> lock(m);
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 10; ++i) {
        out += kChars[gen() % (sizeof kChars - 1)];
    }
    return out;
}

}  // namespace

bool FileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    if (DirectoryExists(dir)) {
        return true;
    }
    const std::string parent = ExtractFileDir(dir);
    if (!parent.empty() && parent != dir && !ForceDirectories(parent)) {
        return false;
    }
    return ::mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

bool DeleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

std::string ExtractFilePath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

std::string ExtractFileDir(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    const std::string current = ExtractFileExt(path);
    return path.substr(0, path.size() - current.size()) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& path)
{
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

std::string HostExeFolder()
{
    {
        const std::lock_guard<std::mutex> lock(folderMutex());
        if (!hostFolderOverride().empty()) {
            return hostFolderOverride();
        }
    }
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return "./";
    }
    return ExtractFilePath(std::string(buf, static_cast<std::size_t>(n)));
}

void SetHostExeFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(folderMutex());
    hostFolderOverride() = folder.empty() ? std::string{} : IncludeTrailingPathDelimiter(folder);
}

std::string PrivateTempFolder()
{
    std::string dir;
    {
        const std::lock_guard<std::mutex> lock(folderMutex());
        dir = tempFolderOverride();
    }
    if (dir.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string root = base != nullptr && base[0] == '/' ? base : "/tmp";
        dir = IncludeTrailingPathDelimiter(root) + "kavro-" + std::to_string(::getuid());
    }
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        throw EInOutError("Cannot create folder \"" + dir + "\": " + errnoText());
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        throw EInOutError("Cannot open folder \"" + dir + "\": " + errnoText());
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        throw EInOutError("The temporary folder \"" + dir + "\" is not a plain folder");
    }
    if (st.st_uid != ::getuid()) {
        throw EInOutError("The temporary folder \"" + dir + "\" belongs to another user");
    }
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
        throw EInOutError("Cannot protect the temporary folder \"" + dir + "\": " + errnoText());
    }
    return dir + "/";
}

void SetPrivateTempFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(folderMutex());
    tempFolderOverride() = folder;
}

void AtomicWriteFile(const std::string& path, const std::string& bytes)
{
    struct stat st {};
    mode_t mode = 0666;  // a new file gets the usual mode less the umask, applied by open()
    bool keepMode = false;
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            throw EInOutError("Cannot write \"" + path + "\": it is a link");
        }
        if (!S_ISREG(st.st_mode)) {
            throw EInOutError("Cannot write \"" + path + "\": it is not a file");
        }
        mode = st.st_mode & 07777;
        keepMode = true;
    }
    const std::string dir = ExtractFilePath(path);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
        temp = dir + "." + ExtractFileName(path) + "." + randomSuffix() + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keepMode ? 0600 : mode);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        throw EInOutError("Cannot create file \"" + path + "\": " + errnoText());
    }
    auto fail = [&](const std::string& what) {
        const std::string reason = errnoText();
        ::close(fd);
        ::unlink(temp.c_str());
        throw EInOutError(what + " \"" + path + "\": " + reason);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    if ((keepMode && ::fchmod(fd, mode) != 0) || ::fsync(fd) != 0) {
        fail("Cannot write");
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw EInOutError("Cannot write \"" + path + "\": " + errnoText());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = errnoText();
        ::unlink(temp.c_str());
        throw EInOutError("Cannot write \"" + path + "\": " + reason);
    }
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw EInOutError("Cannot open file \"" + path + "\"");
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) {
        throw EInOutError("Cannot read file \"" + path + "\"");
    }
    return out.str();
}
