// String lists and streams.
// TStringList keeps lines with an optional object each; `Text` ends every line with "\r\n" and
// splits on "\r\n", "\n" or "\r"; Names/Values read "name=value" lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/Export.h"
#include "rtl/Object.h"

enum class TDuplicates { dupIgnore, dupAccept, dupError };
inline constexpr TDuplicates dupIgnore = TDuplicates::dupIgnore;
inline constexpr TDuplicates dupAccept = TDuplicates::dupAccept;
inline constexpr TDuplicates dupError = TDuplicates::dupError;

// Strings and their objects are kept in two vectors aligned by index, so every insert, move or
// delete must touch both.
class RTL_API TStringList : public TObject {
public:
    TStringList() = default;
    // Whether the list owns its objects is fixed at construction; no setter changes it later.
    explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
    ~TStringList() override;

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int i) const;  // EListError "List index out of bounds (i)"
    // Goes through operator[], so a bad index raises the same EListError.
    [[nodiscard]] const std::string& Strings(int i) const { return (*this)[i]; }
    void SetStrings(int i, const std::string& s);
    TObject* Objects(int i) const;
    void SetObjects(int i, TObject* o);

    int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* o);
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();
    void Exchange(int a, int b);
    void Move(int from, int to);
    [[nodiscard]] int IndexOf(const std::string& s) const;  // case-insensitive unless CaseSensitive
    [[nodiscard]] int IndexOfName(const std::string& name) const;
    [[nodiscard]] int IndexOfObject(const TObject* o) const;
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);  // copies the object pointers too: never between two owning lists

    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);
    [[nodiscard]] std::string CommaText() const;
    void SetCommaText(const std::string& text);
    [[nodiscard]] std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);
    // Delimiter, QuoteChar and StrictDelimiter are plain fields, read by the delimited-text
    // members rather than set through them.
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;

    [[nodiscard]] std::string Names(int i) const;
    [[nodiscard]] std::string ValueFromIndex(int i) const;
    [[nodiscard]] std::string Values(const std::string& name) const;
    void SetValues(const std::string& name, const std::string& value);  // an empty value deletes the line

    [[nodiscard]] bool Sorted() const { return sorted_; }
    // Sorted reads the flag; changing it goes through SetSorted.
    void SetSorted(bool sorted);
    void Sort();
    // A new list starts with dupIgnore and case-insensitive comparison.
    TDuplicates Duplicates = dupIgnore;
    bool CaseSensitive = false;

    // BeginUpdate and EndUpdate share updateCount_, so nested pairs must balance.
    void BeginUpdate();
    void EndUpdate();
    std::function<void(TStringList&)> OnChange;

    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    // Iteration visits the strings only, not their objects, and gives const access so a range-for
    // cannot change them.
    [[nodiscard]] std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
    [[nodiscard]] std::vector<std::string>::const_iterator end() const { return items_.end(); }

private:
    void changed();
    int insertSorted(const std::string& s, TObject* o);

    std::vector<std::string> items_;
    std::vector<TObject*> objects_;
    bool ownsObjects_ = false;
    bool sorted_ = false;
    int updateCount_ = 0;
};

using TStrings = TStringList;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte stream. TMemoryStream keeps its bytes; blobs and pictures pass through it.
class RTL_API TStream : public TObject {
public:
    ~TStream() override;
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    [[nodiscard]] std::int64_t Size();
    // The position is read with a zero-offset seek from the current place, which is why it is not
    // const.
    [[nodiscard]] std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    // The result of the seek is discarded, so a failed move goes unreported.
    void SetPosition(std::int64_t p) { Seek(p, TSeekOrigin::soBeginning); }
    void CopyFrom(TStream& source, std::int64_t count);  // 0 copies all from the start
    [[nodiscard]] std::string ReadAll();                 // from the current position
};

class RTL_API TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    // The bytes are taken by value and moved in; reading starts at position 0.
    explicit TMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    ~TMemoryStream() override;
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    void Clear();
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    // Returns the whole buffer whatever the current position.
    [[nodiscard]] const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    // Offset of the next read or write in bytes_.
    std::int64_t pos_ = 0;
};
