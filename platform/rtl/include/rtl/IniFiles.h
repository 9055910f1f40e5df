// Ini files: sections of "name=value" lines. TMemIniFile writes only on UpdateFile;
// TIniFile writes through at once. Section and key names compare without case.
#pragma once

#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Export.h"

// Keeps the whole file in memory as an ordered list of sections, each an ordered list of name and
// value pairs; the two subclasses differ only in their destructor and in what changed() does.
class RTL_API TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(std::string fileName);
    ~TCustomIniFile() override;

    [[nodiscard]] const std::string& FileName() const { return fileName_; }
    [[nodiscard]] std::string ReadString(const std::string& section, const std::string& ident,
                                         const std::string& def) const;
    [[nodiscard]] int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    [[nodiscard]] bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    void ReadSection(const std::string& section, TStringList& idents) const;
    void ReadSections(TStringList& sections) const;
    void ReadSectionValues(const std::string& section, TStringList& lines) const;
    [[nodiscard]] bool SectionExists(const std::string& section) const;
    [[nodiscard]] bool ValueExists(const std::string& section, const std::string& ident) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);
    virtual void UpdateFile();  // writes atomically

protected:
    // Hook run when the content changes; it does nothing here, so changes stay in memory until
    // UpdateFile is called.
    virtual void changed() {}

private:
    // Entries are kept in a vector rather than a map, so names stay in the order they were added.
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // Both overloads look a section up by name; the const one serves the read methods.
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    void load();

    std::string fileName_;
    std::vector<Section> sections_;
};

// Adds nothing to the base, so its changes reach the file only when UpdateFile is called.
class RTL_API TMemIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    ~TMemIniFile() override;
};

class RTL_API TIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    ~TIniFile() override;

protected:
    // Every change saves the whole file at once through UpdateFile, which writes atomically.
    void changed() override { UpdateFile(); }
};
