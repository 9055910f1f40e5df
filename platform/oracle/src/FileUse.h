// Who has a database file open, across processes. Every database object holds a shared lock
// (flock) on its file for as long as it lives; a replacement takes the exclusive one, so that it
// never happens under a session and no session opens the file while it does. flock is apart from
// the record locks SQLite takes, but closing any descriptor of the file drops the process's record
// locks on it: each file therefore has one descriptor in the process, closed only once no database
// object of the process has the file open.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace oracle {

class FileUse {
public:
    // The shared hold on the regular file at `path`, the one of this process when it has one:
    // ORA-01034 for no file, one that is no regular file, one that cannot be opened, and one that
    // is being replaced.
    static std::shared_ptr<FileUse> Open(const std::string& path);
    FileUse(int fd, dev_t device, ino_t inode) : fds_{fd}, device_(device), inode_(inode) {}
    ~FileUse();
    FileUse(const FileUse&) = delete;
    FileUse& operator=(const FileUse&) = delete;

    [[nodiscard]] int Fd() const { return fds_.front(); }

private:
    friend class FileUseRegistry;
    std::vector<int> fds_;  // the first one holds the lock; others met the same file in a race
    dev_t device_;
    ino_t inode_;
};

}  // namespace oracle
