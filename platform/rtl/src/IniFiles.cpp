// Ini files held in memory: read once when opened, written whole and atomically on UpdateFile.
// Names and values are trimmed; comment lines (";") are not kept.
#include "rtl/IniFiles.h"

#include "rtl/Files.h"
#include "rtl/SysUtils.h"

// The contents are read once, here in the constructor. A missing file gives an empty set of
// sections.
TCustomIniFile::TCustomIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    load();
}

TCustomIniFile::~TCustomIniFile() = default;
TMemIniFile::~TMemIniFile() = default;
TIniFile::~TIniFile() = default;

// Section headers are matched case-insensitively, and a repeated header merges its entries into
// the first section of that name. Lines before the first header are dropped, and a line without
// '=' becomes a key with an empty value. "[ Main ]" names "Main", and " key = a=b " gives key
// "key" with value "a=b".
void TCustomIniFile::load()
{
    sections_.clear();
    if (!FileExists(fileName_)) {
        return;
    }
    TStringList lines;
    lines.LoadFromFile(fileName_);
    Section* current = nullptr;
    for (const std::string& raw : lines) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = Trim(line.substr(1, line.size() - 2));
            current = find(name);
            if (current == nullptr) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        const std::size_t eq = line.find('=');
        const std::string ident = Trim(eq == std::string::npos ? line : line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string{} : Trim(line.substr(eq + 1));
        current->entries.emplace_back(ident, value);
    }
}

// A linear search using AnsiSameText, so "main" finds a section stored as "Main". The returned
// pointer points into sections_.
TCustomIniFile::Section* TCustomIniFile::find(const std::string& section)
{
    for (Section& s : sections_) {
        if (AnsiSameText(s.name, section)) {
            return &s;
        }
    }
    return nullptr;
}

const TCustomIniFile::Section* TCustomIniFile::find(const std::string& section) const
{
    for (const Section& s : sections_) {
        if (AnsiSameText(s.name, section)) {
            return &s;
        }
    }
    return nullptr;
}

// When the file held the same key twice, the first entry is the one returned.
std::string TCustomIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& def) const
{
    if (const Section* s = find(section)) {
        for (const auto& [name, value] : s->entries) {
            if (AnsiSameText(name, ident)) {
                return value;
            }
        }
    }
    return def;
}

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const
{
    std::string text = ReadString(section, ident, "");
    // "0x1F" becomes "$1F" before StrToIntDef. Text of two characters or fewer is passed through
    // unchanged.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string hex(1, '$');
        hex.append(text, 2, std::string::npos);
        text.swap(hex);
    }
    return StrToIntDef(text, def);
}

bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const
{
    // Any nonzero number reads as true. The default goes in as 1 or 0, so a missing key gives back
    // def.
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

// A missing section is added at the end. The first matching key is overwritten, otherwise a new
// key is appended. changed() runs after every write, even when the value is the same.
void TCustomIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    Section* s = find(section);
    if (s == nullptr) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    bool found = false;
    for (auto& [name, v] : s->entries) {
        if (AnsiSameText(name, ident)) {
            v = value;
            found = true;
            break;
        }
    }
    if (!found) {
        s->entries.emplace_back(ident, value);
    }
    changed();
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    // Stored as "1" or "0", which ReadBool reads back through ReadInteger.
    WriteString(section, ident, value ? "1" : "0");
}

void TCustomIniFile::ReadSection(const std::string& section, TStringList& idents) const
{
    // The list is cleared first, so it ends up holding only this section's key names. The changes
    // are bracketed by BeginUpdate and EndUpdate.
    idents.BeginUpdate();
    idents.Clear();
    if (const Section* s = find(section)) {
        for (const auto& entry : s->entries) {
            idents.Add(entry.first);
        }
    }
    idents.EndUpdate();
}

void TCustomIniFile::ReadSections(TStringList& sections) const
{
    sections.BeginUpdate();
    sections.Clear();
    for (const Section& s : sections_) {
        sections.Add(s.name);
    }
    sections.EndUpdate();
}

void TCustomIniFile::ReadSectionValues(const std::string& section, TStringList& lines) const
{
    lines.BeginUpdate();
    lines.Clear();
    if (const Section* s = find(section)) {
        for (const auto& [name, value] : s->entries) {
            lines.Add(name + "=" + value);
        }
    }
    lines.EndUpdate();
}

bool TCustomIniFile::SectionExists(const std::string& section) const
{
    return find(section) != nullptr;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    if (const Section* s = find(section)) {
        for (const auto& entry : s->entries) {
            if (AnsiSameText(entry.first, ident)) {
                return true;
            }
        }
    }
    return false;
}

// Removes only the first section whose name matches. changed() runs only when something was
// actually removed.
void TCustomIniFile::EraseSection(const std::string& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (AnsiSameText(it->name, section)) {
            sections_.erase(it);
            changed();
            return;
        }
    }
}

// Removes the first matching key in the first matching section. Nothing happens, and changed() is
// not called, when either is missing.
void TCustomIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    if (Section* s = find(section)) {
        for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
            if (AnsiSameText(it->first, ident)) {
                s->entries.erase(it);
                changed();
                return;
            }
        }
    }
}

// Writes each section as "[name]" followed by "name=value" lines, all with CRLF endings, and a
// blank line after each section. Comments read earlier are not written back. AtomicWriteFile means
// a reader sees either the whole old file or the whole new one.
void TCustomIniFile::UpdateFile()
{
    std::string text;
    for (const Section& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const auto& [name, value] : s.entries) {
            text += name + "=" + value + "\r\n";
        }
        text += "\r\n";
    }
    AtomicWriteFile(fileName_, text);
}
