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

// Objects appended in pooled blocks: their addresses never change until Clear destroys them all.
template <class T>
class TPooledList {
public:
    static_assert(sizeof(T) <= TBlockPool::kSize);
    TPooledList() = default;
    TPooledList(const TPooledList&) = delete;
    TPooledList& operator=(const TPooledList&) = delete;
    ~TPooledList() { Clear(); }

    T& Add()
    {
        if (used_ == kPerBlock || blocks_.empty()) {
            blocks_.emplace_back(TBlockPool::kSize);
            used_ = 0;
        }
        T* item = new (blocks_.back().Data() + used_ * sizeof(T)) T();
        ++used_;
        return *item;
    }

    void Clear() noexcept
    {
        for (std::size_t b = 0; b < blocks_.size(); ++b) {
            std::size_t n = b + 1 == blocks_.size() ? used_ : kPerBlock;
            T* items = reinterpret_cast<T*>(blocks_[b].Data());
            for (std::size_t i = 0; i < n; ++i) {
                items[i].~T();
            }
        }
        blocks_.clear();
        used_ = 0;
    }

private:
    static constexpr std::size_t kPerBlock = TBlockPool::kSize / sizeof(T);
    std::vector<TBlock> blocks_;
    std::size_t used_ = 0;
};

class TRecordStore {
public:
    using Row = std::vector<Variant>;

    TRecordStore() = default;
    TRecordStore(const TRecordStore&) = delete;
    TRecordStore& operator=(const TRecordStore&) = delete;

    // Forgets every row; rows from now on have `width` cells.
    void Reset(int width)
    {
        width_ = static_cast<std::size_t>(std::max(width, 0));
        // Rows per block: a power of two, so finding a row's block is a shift.
        shift_ = 0;
        while ((std::size_t{2} << shift_) * std::max<std::size_t>(width_, 1) * sizeof(Cell) <= TBlockPool::kSize) {
            ++shift_;
        }
        if (std::max<std::size_t>(width_, 1) * sizeof(Cell) > TBlockPool::kSize / 2) {
            shift_ = 0;
        }
        rows_ = 0;
        cellBlocks_.clear();
        textBlocks_.clear();
        free_ = nullptr;
        left_ = 0;
        side_.clear();
    }

    // A new row of Null cells; its number.
    [[nodiscard]] std::uint32_t Add()
    {
        const std::size_t perBlock = std::size_t{1} << shift_;
        if ((rows_ & (perBlock - 1)) == 0) {
            cellBlocks_.emplace_back(perBlock * std::max<std::size_t>(width_, 1) * sizeof(Cell));
        }
        Cell* c = row(static_cast<std::uint32_t>(rows_));
        for (std::size_t i = 0; i < width_; ++i) {
            new (c + i) Cell();
        }
        return static_cast<std::uint32_t>(rows_++);
    }

    void Put(std::uint32_t r, std::size_t slot, const Variant& v) { put(row(r)[slot], v); }

    void Get(std::uint32_t r, std::size_t slot, Variant& out) const { get(row(r)[slot], out); }

    // The values of a row; missing ones are Null.
    void PutRow(std::uint32_t r, const Row& values)
    {
        std::size_t n = std::min(values.size(), width_);
        Cell* c = row(r);
        for (std::size_t i = 0; i < n; ++i) {
            put(c[i], values[i]);
        }
        for (std::size_t i = n; i < width_; ++i) {
            c[i] = Cell();
        }
    }

    void GetRow(std::uint32_t r, Row& out) const
    {
        out.resize(width_);
        const Cell* c = row(r);
        for (std::size_t i = 0; i < width_; ++i) {
            get(c[i], out[i]);
        }
    }

private:
    // Which member of the payload holds the value.
    enum class Kind : std::uint8_t { Null, Empty, Integer, Float, Date, Text, Side };

    struct Cell {
        union {
            std::int64_t i;
            double d;
            const char* p;
            std::size_t side;
        };
        std::uint32_t size;  // bytes of text
        TVarType type;       // the integer kind
        Kind kind;
        Cell() : i(0), size(0), type(varNull), kind(Kind::Null) {}
    };
    static_assert(sizeof(Cell) == 16);

    [[nodiscard, gnu::always_inline]] Cell* row(std::uint32_t r) const
    {
        const std::size_t perBlock = std::size_t{1} << shift_;
        return reinterpret_cast<Cell*>(cellBlocks_[r >> shift_].Data()) + (r & (perBlock - 1)) * width_;
    }

    static bool isInteger(TVarType t)
    {
        return t == varInt64 || t == varInteger || t == varSmallint || t == varShortInt || t == varByte ||
               t == varWord || t == varLongWord || t == varBoolean;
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
        c.size = 0;
        c.type = t;
        if (t == varNull) {
            c.kind = Kind::Null;
        } else if (t == varEmpty) {
            c.kind = Kind::Empty;
        } else if (isInteger(t)) {
            c.kind = Kind::Integer;
            c.i = t == varBoolean ? (v.AsBoolean() ? 1 : 0) : v.AsInt64();
        } else if (t == varDouble) {
            c.kind = Kind::Float;
            c.d = v.AsFloat();
        } else if (t == varDate) {
            c.kind = Kind::Date;
            c.d = v.AsDateTime();
        } else {
            c.kind = Kind::Side;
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
            c.kind = Kind::Side;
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

    // Inlined: it is what every field read of a browsing dataset comes down to.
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
    unsigned shift_ = 0;
    std::size_t rows_ = 0;
    std::vector<TBlock> cellBlocks_;
    std::vector<TBlock> textBlocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Variant> side_;
};
