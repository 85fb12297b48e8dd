#pragma once

// Numbers of a record's row written as printf's "%d" and "%.2f" write them.
// The walks write several numbers for every record; the general conversion
// (a division per digit, or a format string) costs more than the rest of
// the row.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rowdigits {

namespace detail {

// "00", "01", ... "99": two digits at a time.
struct Pairs {
    char text[200];
    constexpr Pairs() : text{} {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
inline constexpr Pairs kPairs;

inline char* PutPair(char* p, uint32_t pair) {
    std::memcpy(p, kPairs.text + 2 * pair, 2);
    return p + 2;
}

}  // namespace detail

// The room a number of PutUnsigned, PutInt or PutTwoDecimals may take.
inline constexpr size_t kMaxBytes = 48;

namespace detail {
// Kept apart, so that the common case is small where it is inlined.
[[gnu::noinline]] inline char* PutUnsignedLongWay(char* p, uint32_t value) {
    return std::to_chars(p, p + 10, value).ptr;
}
}  // namespace detail

// The digits of value, no leading zero.
inline char* PutUnsigned(char* p, uint32_t value) {
    if (value < 10) {
        *p = static_cast<char>('0' + value);
        return p + 1;
    }
    if (value < 100) {
        return detail::PutPair(p, value);
    }
    if (value < 10000) {
        const uint32_t high = value / 100;
        if (high < 10) {
            *p++ = static_cast<char>('0' + high);
        } else {
            p = detail::PutPair(p, high);
        }
        return detail::PutPair(p, value % 100);
    }
    return detail::PutUnsignedLongWay(p, value);
}

// "%04d" of a value below 10000.
inline char* PutFourDigits(char* p, uint32_t value) {
    return detail::PutPair(detail::PutPair(p, value / 100), value % 100);
}

// "%d" of value.
inline char* PutInt(char* p, int32_t value) {
    if (value < 0) {
        *p++ = '-';
        return PutUnsigned(p, static_cast<uint32_t>(-static_cast<int64_t>(value)));
    }
    return PutUnsigned(p, static_cast<uint32_t>(value));
}

namespace detail {
// Kept apart, so that the common case is small enough to be inlined.
[[gnu::noinline]] inline char* PutTwoDecimalsLongWay(char* p, double value) {
    return std::to_chars(p, p + kMaxBytes, value, std::chars_format::fixed, 2).ptr;
}
}  // namespace detail

// "%.2f" of a float; p has room for kMaxBytes. A float times 100 is exact in
// double (24 + 7 bits), so rounding that to a whole number, ties to even,
// gives printf's digits without its cost; values of more hundredths than 32
// bits hold and no-numbers go the long way. Always inlined: a row writes
// several, and a call costs as much as a number's digits.
__attribute__((always_inline)) inline char* PutTwoDecimals(char* p, float value) {
    const double magnitude = std::fabs(static_cast<double>(value) * 100.0);
    // Below this the hundredths round to at most 2^32 - 1.
    if (!(magnitude < 4294967295.5)) {
        return detail::PutTwoDecimalsLongWay(p, static_cast<double>(value));
    }
    // Added to 2^52 the magnitude keeps no fraction: the sum is rounded to
    // the nearest whole number, ties to even, as nearbyint rounds, without
    // the library call and its saving of the floating-point state. Below
    // 2^52, that number is the sum's mantissa bits.
    constexpr double kWholeOnly = 4503599627370496.0;
    const auto cents = static_cast<uint32_t>(std::bit_cast<uint64_t>(magnitude + kWholeOnly) &
                                             ((uint64_t{1} << 52) - 1));
    if (std::signbit(value)) {
        *p++ = '-';
    }
    p = PutUnsigned(p, cents / 100);
    *p++ = '.';
    return detail::PutPair(p, cents % 100);
}

}  // namespace rowdigits
