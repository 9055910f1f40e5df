// The values of a dataset's records: rows of fixed-size cells, text kept in an arena, the rarer
// kinds (currency, blobs, ...) as Variants beside. All of it, and the records themselves, lives in
// blocks of one size taken from a pool that closed datasets give theirs back to: opening a query of
// many rows allocates per block, not per record or per text, and the next query to open reuses the
// pages the last one touched instead of faulting in fresh ones. Reading a cell into a Variant that
// held text before allocates nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Variant.h"

// Memory in blocks of kSize bytes and in larger powers of two, aligned for any value; what is
// given back is kept, to a bound, for the next request of its class.
class TBlockPool {
public:
    static constexpr std::size_t kSize = 64 * 1024;
    static void* Take(std::size_t bytes);
    static void Give(void* memory, std::size_t bytes) noexcept;
};

// Memory from the pool, given back when the block goes.
class TBlock {
public:
    TBlock() = default;
    explicit TBlock(std::size_t bytes) : data_(TBlockPool::Take(bytes)), bytes_(bytes) {}
    TBlock(TBlock&& o) noexcept : data_(std::exchange(o.data_, nullptr)), bytes_(o.bytes_) {}
    TBlock& operator=(TBlock&& o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(bytes_, o.bytes_);
        return *this;
    }
    TBlock(const TBlock&) = delete;
    TBlock& operator=(const TBlock&) = delete;
    ~TBlock() { TBlockPool::Give(data_, bytes_); }
    [[nodiscard]] char* Data() const { return static_cast<char*>(data_); }

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// One value of a record: which member of the payload holds it, and the payload.
struct TRecordCell {
    enum class Kind : std::uint8_t { Null, Empty, Integer, Float, Date, Text, Side };
    union {
        std::int64_t i;
        double d;
        const char* p;
        std::size_t side;
    };
    std::uint32_t size;  // bytes of text
    TVarType type;       // the integer kind
    Kind kind;
    TRecordCell() : i(0), size(0), type(varNull), kind(Kind::Null) {}
    [[nodiscard]] bool IsNull() const { return kind == Kind::Null; }
    // The kinds the stand-in stores, read as they are.
    [[nodiscard]] bool IsInt64() const { return kind == Kind::Integer && type == varInt64; }
    [[nodiscard]] bool IsReal() const { return kind == Kind::Float || kind == Kind::Date; }
    [[nodiscard]] bool IsText() const { return kind == Kind::Text; }
    [[nodiscard]] std::string_view Text() const { return {p, size}; }
};
static_assert(sizeof(TRecordCell) == 16);

// The records of a dataset, each a header (the record's own state) followed by its row of
// fixed-size cells, appended in pooled blocks: a record and its values share cache lines, its
// address never changes until Reset destroys them all, and it is one allocation per block, not per
// record or per text.
template <class Header>
class TRecordStore {
public:
    using Row = std::vector<Variant>;

    TRecordStore() = default;
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;
    ~TRecordStore() { clear(); }

    // Forgets every record; records from now on have `width` cells.
    void Reset(int width)
    {
        clear();
        width_ = static_cast<std::size_t>(std::max(width, 0));
        stride_ = kHeaderBytes + width_ * sizeof(Cell);
        perBlock_ = std::max<std::size_t>(TBlockPool::kSize / stride_, 1);
    }

    // A new record, its cells Null.
    [[nodiscard]] Header& Add()
    {
        if (used_ == perBlock_ || blocks_.empty()) {
            blocks_.emplace_back(perBlock_ * stride_);
            used_ = 0;
        }
        char* at = blocks_.back().Data() + used_ * stride_;
        Header* h = new (at) Header();
        ++used_;
        Cell* c = cells(*h);
        for (std::size_t i = 0; i < width_; ++i) {
            new (c + i) Cell();
        }
        return *h;
    }

    void Put(const Header& h, std::size_t slot, const Variant& v) { put(cells(h)[slot], v); }

    [[gnu::always_inline]] void Get(const Header& h, std::size_t slot, Variant& out) const { get(cells(h)[slot], out); }
    [[nodiscard]] const TRecordCell& At(const Header& h, std::size_t slot) const { return cells(h)[slot]; }

    // Typed puts, for values read straight from a statement.
    void PutNull(const Header& h, std::size_t slot) { cells(h)[slot] = Cell(); }
    void PutInt64(const Header& h, std::size_t slot, std::int64_t v)
    {
        set(cells(h)[slot], Kind::Integer, varInt64, v);
    }
    void PutFloat(const Header& h, std::size_t slot, double v) { setReal(cells(h)[slot], Kind::Float, varDouble, v); }
    void PutDate(const Header& h, std::size_t slot, double v) { setReal(cells(h)[slot], Kind::Date, varDate, v); }
    void PutText(const Header& h, std::size_t slot, std::string_view text) { putText(cells(h)[slot], text); }

    // The values of a record; missing ones are Null.
    void PutRow(const Header& h, const Row& values)
    {
        std::size_t n = std::min(values.size(), width_);
        Cell* c = cells(h);
        for (std::size_t i = 0; i < n; ++i) {
            put(c[i], values[i]);
        }
        for (std::size_t i = n; i < width_; ++i) {
            c[i] = Cell();
        }
    }

    void GetRow(const Header& h, Row& out) const
    {
        out.resize(width_);
        const Cell* c = cells(h);
        for (std::size_t i = 0; i < width_; ++i) {
            get(c[i], out[i]);
        }
    }

    [[nodiscard]] std::size_t Width() const { return width_; }

private:
    using Kind = TRecordCell::Kind;
    using Cell = TRecordCell;
    static constexpr std::size_t kHeaderBytes = (sizeof(Header) + alignof(Cell) - 1) / alignof(Cell) * alignof(Cell);
    static_assert(alignof(Header) <= alignof(Cell));

    [[nodiscard, gnu::always_inline]] static Cell* cells(const Header& h)
    {
        return reinterpret_cast<Cell*>(reinterpret_cast<char*>(const_cast<Header*>(&h)) + kHeaderBytes);
    }

    void clear() noexcept
    {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            const std::size_t n = b + 1 == blocks_.size() ? used_ : perBlock_;
            char* data = blocks_[b].Data();
            for (std::size_t i = 0; i < n; ++i) {
                std::launder(reinterpret_cast<Header*>(data + i * stride_))->~Header();
            }
        }
        blocks_.clear();
        used_ = 0;
        textBlocks_.clear();
        free_ = nullptr;
        left_ = 0;
        side_.clear();
    }

    static bool isInteger(TVarType t)
    {
        return t == varInt64 || t == varInteger || t == varSmallint || t == varShortInt || t == varByte ||
               t == varWord || t == varLongWord || t == varBoolean;
    }

    static void set(Cell& c, Kind kind, TVarType type, std::int64_t v)
    {
        c.i = v;
        c.size = 0;
        c.type = type;
        c.kind = kind;
    }

    static void setReal(Cell& c, Kind kind, TVarType type, double v)
    {
        c.d = v;
        c.size = 0;
        c.type = type;
        c.kind = kind;
    }

    void put(Cell& c, const Variant& v)
    {
        const TVarType t = v.Type();
        if (t == varString) {
            putText(c, v.Bytes());
            return;
        }
        if (c.kind == Kind::Side && t != varNull && t != varEmpty) {
            side_[c.side] = v;
            return;
        }
        if (t == varNull) {
            set(c, Kind::Null, t, 0);
        } else if (t == varEmpty) {
            set(c, Kind::Empty, t, 0);
        } else if (isInteger(t)) {
            set(c, Kind::Integer, t, t == varBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsInt64());
        } else if (t == varDouble) {
            setReal(c, Kind::Float, t, v.AsFloat());
        } else if (t == varDate) {
            setReal(c, Kind::Date, t, v.AsDateTime());
        } else {
            set(c, Kind::Side, t, 0);
            c.side = side_.size();
            side_.push_back(v);
        }
    }

    void putText(Cell& c, std::string_view text)
    {
        if (text.size() > UINT32_MAX) {
            // Beyond what a cell measures: kept whole beside.
            Variant whole;
            whole.SetText(text);
            set(c, Kind::Side, varString, 0);
            c.side = side_.size();
            side_.push_back(std::move(whole));
            return;
        }
        // Only this cell points at its bytes: a text no longer than them takes their place.
        if (!(c.kind == Kind::Text && text.size() <= c.size)) {
            c.p = take(text.size());
        }
        if (!text.empty()) {
            std::memcpy(const_cast<char*>(c.p), text.data(), text.size());
        }
        c.size = static_cast<std::uint32_t>(text.size());
        c.type = varString;
        c.kind = Kind::Text;
    }

    char* take(std::size_t n)
    {
        if (n == 0) {
            return nullptr;
        }
        if (n > TBlockPool::kSize / 4) {
            textBlocks_.emplace_back(n);
            return textBlocks_.back().Data();
        }
        if (n > left_) {
            textBlocks_.emplace_back(TBlockPool::kSize);
            free_ = textBlocks_.back().Data();
            left_ = TBlockPool::kSize;
        }
        char* p = free_;
        free_ += n;
        left_ -= n;
        return p;
    }

    [[gnu::always_inline]] void get(const Cell& c, Variant& out) const
    {
        switch (c.kind) {
            case Kind::Null:
                out.SetNull();
                return;
            case Kind::Empty:
                out = Variant();
                return;
            case Kind::Integer:
                if (c.type == varInt64) {
                    out.SetInt64(c.i);
                } else {
                    out = Variant::OfType(c.type, c.i);
                }
                return;
            case Kind::Float:
                out.SetFloat(c.d);
                return;
            case Kind::Date:
                out.SetDateTime(c.d);
                return;
            case Kind::Text:
                out.SetText(std::string_view(c.p, c.size));
                return;
            case Kind::Side:
                out = side_[c.side];
                return;
        }
    }

    std::size_t width_ = 0;
    std::size_t stride_ = kHeaderBytes;
    std::size_t perBlock_ = 1;
    std::vector<TBlock> blocks_;
    std::size_t used_ = 0;
    std::vector<TBlock> textBlocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Variant> side_;
};
