// File and folder helpers. The private temporary folder is the user's own (mode 0700, checked),
// and writes into it are atomic and never follow a link.
#pragma once

#include <string>

#include "rtl/Exceptions.h"
#include "rtl/Export.h"

RTL_API bool FileExists(const std::string& path);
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

// Writes through a temporary file in the same folder and a rename; refuses a target that is a link.
RTL_API void AtomicWriteFile(const std::string& path, const std::string& bytes);
RTL_API std::string ReadFileBytes(const std::string& path);  // EInOutError when it cannot be read
