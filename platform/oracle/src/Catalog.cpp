// The in-memory catalog; the database keeps each object's DDL and rebuilds this on open.
#include "Catalog.h"

#include <algorithm>

#include "Lexer.h"

namespace oracle {

// Doubles every embedded double quote and wraps the whole in double quotes, so a"b becomes "a""b";
// an empty identifier gives "".
std::string Quote(const std::string& identifier)
{
    std::string out = "\"";
    for (char c : identifier) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// Number maps to NUMERIC, Date to REAL (dates are bound and read as day numbers with a fraction),
// Blob to BLOB, and every other kind, RowId included, to TEXT.
const char* SqliteType(DataType type)
{
    switch (type) {
        case DataType::Number:
            return "NUMERIC";
        case DataType::Date:
            return "REAL";
        case DataType::Blob:
            return "BLOB";
        default:
            return "TEXT";
    }
}

// A linear scan that compares names exactly, so the caller must pass the name in the case it was
// stored in; the first match wins.
int CatTable::FindColumn(const std::string& column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Joins schema and name with two underscores, with no quoting or case change; Quote and SqliteRef
// add the quoting.
std::string CatTable::SqliteName() const
{
    return schema + "__" + name;
}

// Temporary tables are created in each session's temp schema, so references to them must name that
// schema.
std::string CatTable::SqliteRef() const
{
    return (temporary ? "temp." : "") + Quote(SqliteName());
}

// The pointers in temporary_ are rebuilt from this copy's own map nodes; copying other's list
// would leave them pointing into other's map.
Catalog::Catalog(const Catalog& other)
    : tables_(other.tables_), sequences_(other.sequences_), indexes_(other.indexes_), version_(other.version_)
{
    for (const auto& [key, table] : tables_) {
        if (table.temporary) {
            temporary_.push_back(&table);
        }
    }
}

// A copy with its own pointer list is moved in, and a move keeps the map nodes, so the rebuilt
// pointers stay valid.
Catalog& Catalog::operator=(const Catalog& other)
{
    if (this != &other) {
        Catalog copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Both parts pass through UpperName before joining, so ("hr", "emp") and ("HR", "EMP") give the
// same key "HR.EMP".
std::string Catalog::Key(const std::string& schema, const std::string& name)
{
    return UpperName(schema) + "." + UpperName(name);
}

const CatTable* Catalog::FindTable(const std::string& schema, const std::string& name) const
{
    auto it = tables_.find(Key(schema, name));
    return it == tables_.end() ? nullptr : &it->second;
}

const CatSequence* Catalog::FindSequence(const std::string& schema, const std::string& name) const
{
    auto it = sequences_.find(Key(schema, name));
    return it == sequences_.end() ? nullptr : &it->second;
}

const CatIndex* Catalog::FindIndex(const std::string& schema, const std::string& name) const
{
    auto it = indexes_.find(Key(schema, name));
    return it == indexes_.end() ? nullptr : &it->second;
}

// Scans every table and compares upper-cased SQLite names, so its cost grows with the catalog.
const CatTable* Catalog::FindBySqliteName(const std::string& sqliteName) const
{
    std::string upper = UpperName(sqliteName);
    for (const auto& [key, table] : tables_) {
        if (UpperName(table.SqliteName()) == upper) {
            return &table;
        }
    }
    return nullptr;
}

// Assigning to an existing key keeps the map node and its address, so the erase drops the old list
// entry before it is re-added. A replaced table is therefore listed once, and one that is no
// longer temporary drops out.
void Catalog::PutTable(CatTable table)
{
    std::string key = Key(table.schema, table.name);
    const bool temporary = table.temporary;
    CatTable& put = tables_[key] = std::move(table);
    std::erase(temporary_, &put);
    if (temporary) {
        temporary_.push_back(&put);
    }
    ++version_;
}

void Catalog::PutSequence(CatSequence sequence)
{
    std::string key = Key(sequence.schema, sequence.name);
    sequences_[key] = std::move(sequence);
    ++version_;
}

void Catalog::PutIndex(CatIndex index)
{
    std::string key = Key(index.schema, index.name);
    indexes_[key] = std::move(index);
    ++version_;
}

// Any kind other than SEQUENCE or INDEX is taken as a table or view. The table's pointer leaves
// temporary_ before its node is freed, and its indexes go with it. The version rises even when
// nothing was found.
void Catalog::Remove(const std::string& kind, const std::string& schema, const std::string& name)
{
    std::string key = Key(schema, name);
    if (kind == "SEQUENCE") {
        sequences_.erase(key);
    } else if (kind == "INDEX") {
        indexes_.erase(key);
    } else {
        if (auto it = tables_.find(key); it != tables_.end()) {
            std::erase(temporary_, &it->second);
            tables_.erase(it);
        }
        for (auto it = indexes_.begin(); it != indexes_.end();) {
            it = it->second.tableKey == key ? indexes_.erase(it) : std::next(it);
        }
    }
    ++version_;
}

std::vector<const CatIndex*> Catalog::IndexesOf(const std::string& tableKey) const
{
    std::vector<const CatIndex*> out;
    for (const auto& [key, index] : indexes_) {
        if (index.tableKey == tableKey) {
            out.push_back(&index);
        }
    }
    return out;
}

}  // namespace oracle
