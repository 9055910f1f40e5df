// The holds on the database files.
#include "FileUse.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "Errors.h"
#include "oracle/Oracle.h"

namespace oracle {

class FileUseRegistry {
public:
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileUse>>& Files()
    {
        static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FileUse>> files;
        return files;
    }
    // The process's hold on that file, if it has one; called with the mutex held.
    static std::shared_ptr<FileUse> Find(dev_t device, ino_t inode)
    {
        auto it = Files().find({device, inode});
        return it == Files().end() ? nullptr : it->second.lock();
    }
};

namespace {

[[noreturn]] void Unavailable(const std::string& why)
{
    ThrowOra(1034, "ORACLE not available (" + why + ")");
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at `path`, followed through links: ORA-01034 unless it is a regular file.
struct stat RegularFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Unavailable(errno == ENOENT ? "no database file"
                                    : "cannot reach the database file: " + std::string(std::strerror(errno)));
    }
    if (S_ISDIR(st.st_mode)) {
        Unavailable("the database file is a folder");
    }
    if (!S_ISREG(st.st_mode)) {
        Unavailable("the database file is not a file");
    }
    return st;
}

}  // namespace

std::shared_ptr<FileUse> FileUse::Open(const std::string& path)
{
    // A replacement under way holds the file for the few moments it takes: it is waited for that long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const struct stat named = RegularFile(path);
        {
            const std::lock_guard<std::mutex> lock(FileUseRegistry::Mutex());
            if (std::shared_ptr<FileUse> held = FileUseRegistry::Find(named.st_dev, named.st_ino)) {
                return held;
            }
        }
        // Opened without waiting, in case the name became a FIFO in the meantime.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            Unavailable("cannot open the database file: " + std::string(std::strerror(errno)));
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            Unavailable("the database file is not a file");
        }
        const std::lock_guard<std::mutex> lock(FileUseRegistry::Mutex());
        if (std::shared_ptr<FileUse> held = FileUseRegistry::Find(opened.st_dev, opened.st_ino)) {
            // Closing this descriptor would drop the locks SQLite holds on the file: it goes with the hold.
            held->fds_.push_back(fd);
            return held;
        }
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            struct stat now {};
            if (::stat(path.c_str(), &now) == 0 && SameFile(now, opened)) {
                auto use = std::make_shared<FileUse>(fd, opened.st_dev, opened.st_ino);
                FileUseRegistry::Files()[{opened.st_dev, opened.st_ino}] = use;
                return use;
            }
            // Replaced between the open and the lock: the new file is the one to open.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            Unavailable("cannot lock the database file: " + std::string(std::strerror(error)));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Unavailable("the database file is being replaced");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

FileUse::~FileUse()
{
    const std::lock_guard<std::mutex> lock(FileUseRegistry::Mutex());
    auto it = FileUseRegistry::Files().find({device_, inode_});
    if (it != FileUseRegistry::Files().end() && it->second.expired()) {
        FileUseRegistry::Files().erase(it);
    }
    for (int fd : fds_) {
        ::close(fd);
    }
}

namespace {

[[noreturn]] void InSession(const std::string& path)
{
    throw EInOutError("The database \"" + path + "\" is open in a session: it is not replaced while one has it open");
}

}  // namespace

ReplacementHold::ReplacementHold(const std::string& path)
{
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return;  // nothing there to replace
    }
    if (!S_ISREG(named.st_mode)) {
        throw EInOutError("Cannot replace \"" + path + "\": it is not a file");
    }
    {
        const std::lock_guard<std::mutex> lock(FileUseRegistry::Mutex());
        if (FileUseRegistry::Find(named.st_dev, named.st_ino) != nullptr) {
            InSession(path);
        }
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        throw EInOutError("Cannot replace \"" + path + "\": " + std::strerror(errno));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK) {
            InSession(path);
        }
        throw EInOutError("Cannot replace \"" + path + "\": " + std::strerror(error));
    }
}

ReplacementHold::~ReplacementHold()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace oracle
