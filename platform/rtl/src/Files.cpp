// File and folder helpers. The private temporary folder is checked on every use (a directory of
// ours, no link, no access for others). A staged file is written beside its target without a name
// (O_TMPFILE; where the file system has none, an O_EXCL temporary file) and takes its place by a
// link or a rename, so a reader sees the old bytes or the new ones and a killed process leaves none.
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

// Both folder overrides share this one lock. Each reader copies the value while holding it and
// does any file-system work only after releasing it.
std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

// When empty, HostExeFolder falls back to the running executable's location. When set by
// SetHostExeFolder, it always ends in '/'.
std::string& hostFolderOverride()
{
    static std::string s;
    return s;
}

// When empty, PrivateTempFolder builds a per-user folder path under TMPDIR, or under /tmp when
// TMPDIR is unset or not absolute.
std::string& tempFolderOverride()
{
    static std::string s;
    return s;
}

std::string errnoText()
{
    return std::strerror(errno);
}

// Builds ten characters drawn from 36 letters and digits, used for hidden names beside a target
// file. The generator is shared by every caller, so its own lock serialises them.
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
    // stat follows links, so a link to a regular file counts as existing. An empty path is false
    // without any system call.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns a phrase for error messages when the path exists but is not a regular file. Returns an
// empty string when the path is missing, cannot be read or is regular. Anything that is not a
// folder, FIFO or socket is reported as a device.
std::string NotARegularFile(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        return "";
    }
    if (S_ISDIR(st.st_mode)) {
        return "a folder";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "a FIFO";
    }
    return S_ISSOCK(st.st_mode) ? "a socket" : "a device";
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Strips trailing slashes, creates missing parents first by recursing on ExtractFileDir, then
// makes the folder itself. For "/a/b/" it checks "/a", stops at "/", which exists, and then makes
// "/a/b". A relative path stops recursing when the parent comes back empty.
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
    // EEXIST followed by a folder check covers another process creating the same folder in
    // between.
    return ::mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(dir));
}

bool DeleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

// Keeps the trailing slash: "/a/b.txt" gives "/a/", and a bare name gives "".
std::string ExtractFilePath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// Drops the slash except at the root: "/a/b.txt" gives "/a", and "/b" gives "/".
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

// A dot before the last slash belongs to a folder name, so "/a.d/file" has no extension.
// "x.tar.gz" gives only ".gz".
std::string ExtractFileExt(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return path.substr(dot);
}

// "a.txt" with ".ini" gives "a.ini". A path with no extension simply gets the new one appended.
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
    // readlink adds no terminator, so the string is built from the returned length.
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

// Creates the folder with 0700 if needed, then checks it with lstat so that a link placed at that
// path is refused rather than followed. It must be a folder owned by the calling user, and is
// returned with a trailing '/'.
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
    // EEXIST is accepted here because the checks below decide whether an existing entry may be
    // used.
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
    // A folder open to group or others is tightened to 0700 rather than rejected.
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

// Writes every byte and syncs it to disk before returning, so Publish only has to give the data
// its name. Throws EInOutError, leaving nothing behind, when the target is a link or a non-file,
// or when creating or writing fails.
TStagedFile::TStagedFile(std::string path, const std::string& bytes) : path_(std::move(path))
{
    struct stat st {};
    mode_t mode = 0666;  // a new file gets the usual mode less the umask, applied by open()
    bool keepMode = false;
    if (::lstat(path_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            throw EInOutError("Cannot write \"" + path_ + "\": it is a link");
        }
        if (!S_ISREG(st.st_mode)) {
            throw EInOutError("Cannot write \"" + path_ + "\": it is not a file");
        }
        // An existing file keeps its permission bits: the staged copy is created 0600 and gets the
        // old bits back by fchmod once the writing is done.
        mode = st.st_mode & 07777;
        keepMode = true;
    }
    const std::string dir = ExtractFilePath(path_);
    // A file without a name, where the file system has them: nothing to see, nothing left behind.
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, keepMode ? 0600 : mode);
    // These errors mean the file system refuses O_TMPFILE. Each fallback attempt picks a fresh
    // random name, and O_EXCL with O_NOFOLLOW refuses any existing entry or link. Any error other
    // than EEXIST ends the retries.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 20 && fd_ < 0; ++attempt) {
            temp_ = dir + "." + ExtractFileName(path_) + "." + randomSuffix() + ".tmp";
            fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, keepMode ? 0600 : mode);
            if (fd_ < 0 && errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) {
            temp_.clear();
        }
    }
    if (fd_ < 0) {
        throw EInOutError("Cannot create file \"" + path_ + "\": " + errnoText());
    }
    auto fail = [&] {
        // The error text is taken before Discard, because its close and unlink may overwrite
        // errno.
        const std::string reason = errnoText();
        Discard();
        throw EInOutError("Cannot write \"" + path_ + "\": " + reason);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may store fewer bytes than asked. The loop resumes at the new offset, and EINTR
        // repeats the same call.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail();
        }
        done += static_cast<std::size_t>(n);
    }
    if ((keepMode && ::fchmod(fd_, mode) != 0) || ::fsync(fd_) != 0) {
        fail();
    }
}

TStagedFile::TStagedFile(TStagedFile&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::move(other.temp_)), fd_(other.fd_)
{
    // The source gives up the descriptor and the temporary name, so its destructor neither closes
    // nor deletes what this object now owns.
    other.fd_ = -1;
    other.temp_.clear();
}

TStagedFile::~TStagedFile()
{
    Discard();
}

// Each step resets its member, so a second call does nothing. The failure paths of the constructor
// and Publish, as well as the destructor, rely on this.
void TStagedFile::Discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

// Throws if the file was already published or discarded. An unnamed file is first linked straight
// to the target. When the target already exists, the file is linked to `through` or to a random
// hidden name and then renamed over the target. Named fallback files go directly to close and
// rename.
void TStagedFile::Publish(const std::string& through)
{
    if (fd_ < 0) {
        throw EInOutError("Cannot write \"" + path_ + "\": it was given up");
    }
    auto fail = [&](const std::string& reason) {
        Discard();
        throw EInOutError("Cannot write \"" + path_ + "\": " + reason);
    };
    if (temp_.empty()) {
        // The unnamed file gets its name; over a file already there it goes through a name of its
        // own and a rename, so a reader sees the old bytes or the new ones.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // Linking the descriptor's /proc entry with AT_SYMLINK_FOLLOW gives the unnamed file a
        // name. This succeeds only when the target does not exist yet.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            Discard();
            return;
        }
        if (errno != EEXIST) {
            fail(errnoText());
        }
        const std::string dir = ExtractFilePath(path_);
        if (!through.empty()) {
            // A caller-chosen intermediate name is removed first, because linkat will not replace
            // an entry. ENOENT only means there was nothing to remove.
            if ((::unlink(through.c_str()) != 0 && errno != ENOENT) ||
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, through.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                fail(errnoText());
            }
            temp_ = through;
        }
        // Without a caller-chosen name, up to 20 random hidden names are tried. Only a collision
        // (EEXIST) leads to another try.
        for (int attempt = 0; attempt < 20 && temp_.empty(); ++attempt) {
            const std::string name = dir + "." + ExtractFileName(path_) + "." + randomSuffix() + ".tmp";
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temp_ = name;
            } else if (errno != EEXIST) {
                fail(errnoText());
            }
        }
        if (temp_.empty()) {
            fail("no free name beside it");
        }
    }
    // fd_ is reset before fail, so Discard does not close the descriptor a second time but still
    // unlinks the temporary name.
    if (::close(fd_) != 0) {
        fd_ = -1;
        fail(errnoText());
    }
    fd_ = -1;
    // rename swaps the target in one step. temp_ is cleared afterwards, so the destructor leaves
    // that name alone.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        fail(errnoText());
    }
    temp_.clear();
}

void AtomicWriteFile(const std::string& path, const std::string& bytes)
{
    TStagedFile(path, bytes).Publish();
}

// Every file is written and synced before the first rename. A failure while staging therefore
// leaves every target unchanged, and the files staged so far are discarded by their destructors as
// the exception unwinds. The renames then run in list order.
void WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<TStagedFile> staged;
    // The reserve keeps the vector from relocating staged objects while it is being filled.
    staged.reserve(files.size());
    for (const auto& [path, bytes] : files) {
        staged.emplace_back(path, bytes);
    }
    for (TStagedFile& file : staged) {
        file.Publish();
    }
}

// Reads the whole file as raw bytes, so an empty file gives an empty string. Failing to open or to
// read throws EInOutError.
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
