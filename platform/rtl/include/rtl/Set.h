// A set of enumeration values, as the original's `[a, b]` sets: fonts, shift state, locate options.
// Values must be below 64.
#pragma once

#include <cstdint>
#include <initializer_list>

// Each enumerator gets one bit of a 64-bit word, with the enumerator's value as the shift count: a
// value of 3 sets the bit 8 (1 << 3).
template <class E>
class Set {
public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> values)
    {
        for (E v : values) {
            bits_ |= bit(v);
        }
    }

    [[nodiscard]] constexpr bool Contains(E v) const { return (bits_ & bit(v)) != 0; }
    [[nodiscard]] constexpr bool Empty() const { return bits_ == 0; }
    constexpr Set& Include(E v)
    {
        bits_ |= bit(v);
        return *this;
    }
    constexpr Set& Exclude(E v)
    {
        bits_ &= ~bit(v);
        return *this;
    }

    // Union, difference and intersection work on the whole words, so {a, b} - {b} leaves {a} and
    // {a, b} * {b, c} leaves {b}.
    constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }
    constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const Set&) const = default;

    [[nodiscard]] constexpr std::uint64_t Bits() const { return bits_; }
    static constexpr Set FromBits(std::uint64_t b)
    {
        Set s;
        s.bits_ = b;
        return s;
    }

private:
    // Shifting a 64-bit value by 64 or more is undefined in C++, which is why the values must stay
    // below 64.
    static constexpr std::uint64_t bit(E v) { return std::uint64_t{1} << static_cast<unsigned>(v); }
    std::uint64_t bits_ = 0;
};
