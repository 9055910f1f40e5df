// File and folder helpers. The private temporary folder is the user's own (mode 0700, checked),
// and writes into it are atomic and never follow a link.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Export.h"

RTL_API bool FileExists(const std::string& path);  // a regular file
// What a name is when it is no regular file, followed through links: "a folder", "a FIFO", "a
// device" or "a socket" (the last three a reader could wait on forever); "" for a regular file and
// for a name that cannot be reached, which opening it explains.
RTL_API std::string NotARegularFile(const std::string& path);
RTL_API bool DirectoryExists(const std::string& path);
RTL_API bool ForceDirectories(const std::string& path);
RTL_API bool DeleteFile(const std::string& path);
RTL_API std::string ExtractFilePath(const std::string& path);  // with the trailing "/"
RTL_API std::string ExtractFileDir(const std::string& path);   // without it
RTL_API std::string ExtractFileName(const std::string& path);
RTL_API std::string ExtractFileExt(const std::string& path);  // with the dot
RTL_API std::string ChangeFileExt(const std::string& path, const std::string& ext);
RTL_API std::string IncludeTrailingPathDelimiter(const std::string& path);

// The folder of the running executable (the host's, when the plug-in asks), with a trailing "/".
// Tests and the host can point it elsewhere.
RTL_API std::string HostExeFolder();
RTL_API void SetHostExeFolder(const std::string& folder);  // "" goes back to the real one

// A folder private to this user (created 0700; refused with EInOutError when another user owns it
// or it is a link). Tests can point it elsewhere.
RTL_API std::string PrivateTempFolder();
RTL_API void SetPrivateTempFolder(const std::string& folder);

// A file written beside its target and put in its place only by Publish: until then nothing shows
// there, and given up (destroyed unpublished, or the process killed) it leaves nothing behind.
// EInOutError for a target that is a link or no file, or that cannot be written.
class RTL_API TStagedFile {
public:
    TStagedFile(std::string path, const std::string& bytes);
    TStagedFile(TStagedFile&& other) noexcept;
    TStagedFile(const TStagedFile&) = delete;
    TStagedFile& operator=(const TStagedFile&) = delete;
    TStagedFile& operator=(TStagedFile&&) = delete;
    ~TStagedFile();

    [[nodiscard]] const std::string& Path() const { return path_; }
    // Takes the target's place, replacing a file there; once only. Over a file already there it
    // passes by a name of its own beside it: `through` when given (a file an earlier attempt left
    // under that name is replaced), else a new random one.
    void Publish(const std::string& through = "");

private:
    void Discard() noexcept;

    std::string path_;
    std::string temp_;  // the name it is written under when the file system has no unnamed files
    int fd_ = -1;
};

// A staged file published at once; refuses a target that is a link.
RTL_API void AtomicWriteFile(const std::string& path, const std::string& bytes);
// Files (path, bytes) that belong together: all are staged before the first is published, so a
// file that cannot be written leaves none of them.
RTL_API void WriteFilesTogether(const std::vector<std::pair<std::string, std::string>>& files);
RTL_API std::string ReadFileBytes(const std::string& path);  // EInOutError when it cannot be read
