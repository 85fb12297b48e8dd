#pragma once

// Finding bytes of a record line several at a time: the data-file walks look
// at every byte of every line, and a search per byte or per field costs more
// than the bytes.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bytebits {

static_assert(std::endian::native == std::endian::little, "byte i of a word is bits 8i to 8i+7");

inline constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr uint64_t kHighBits = 0x8080808080808080ULL;
inline constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// Eight bytes as one word, byte i in bits 8i to 8i+7.
inline uint64_t Word(const char* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The top bit of each byte of word that is zero, and no other bit.
inline uint64_t ZeroBytes(uint64_t word) {
    return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

// The top bit of each byte of word that is `byte`, and no other bit.
inline uint64_t MatchingBytes(uint64_t word, char byte) {
    return ZeroBytes(word ^ (kEveryByte * static_cast<unsigned char>(byte)));
}

// The top bits of ZeroBytes or MatchingBytes as one bit a byte: bit i for
// byte i.
inline uint64_t GatherTopBits(uint64_t topBits) {
    return ((topBits >> 7) * 0x0102040810204080ULL) >> 56;
}

// The bytes of text[0, size) (size at most 64) that are `byte`, as bits: bit
// i for byte i.
inline uint64_t MatchBits(const char* text, size_t size, char byte) {
    uint64_t bits = 0;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte);
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        bits |= static_cast<uint64_t>(
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
                << i;
    }
#endif
    for (; i + 8 <= size; i += 8) {
        bits |= GatherTopBits(MatchingBytes(Word(text + i), byte)) << i;
    }
    for (; i < size; ++i) {
        bits |= static_cast<uint64_t>(text[i] == byte ? 1 : 0) << i;
    }
    return bits;
}

// The bytes of text[0, 64) that are `first` and those that are `second`, as
// MatchBits gives them, each 16 bytes loaded once for both.
inline void MatchBits64(const char* text, char first, char second, uint64_t& firstBits,
                        uint64_t& secondBits) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(first);
    const __m128i b = _mm_set1_epi8(second);
    firstBits = 0;
    secondBits = 0;
    for (size_t i = 0; i < 64; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        firstBits |= static_cast<uint64_t>(
                         static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, a))))
                     << i;
        secondBits |= static_cast<uint64_t>(
                          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, b))))
                      << i;
    }
#else
    firstBits = MatchBits(text, 64, first);
    secondBits = MatchBits(text, 64, second);
#endif
}

// The bytes of text[0, size) (size at most 64) that are `first` and those
// that are `second`, as MatchBits gives them, each 16 bytes loaded once for
// both. The bytes from `readable` up to text + size may be read: fewer than
// 16 at the end are found in the 16 that end where they end, rather than
// one by one.
inline void MatchBitsPair(const char* readable, const char* text, size_t size, char first,
                          char second, uint64_t& firstBits, uint64_t& secondBits) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8(first);
    const __m128i b = _mm_set1_epi8(second);
    const auto bitsOf = [](__m128i bytes, __m128i wanted) {
        return static_cast<uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))));
    };
    firstBits = 0;
    secondBits = 0;
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        firstBits |= bitsOf(bytes, a) << i;
        secondBits |= bitsOf(bytes, b) << i;
    }
    if (i == size) {
        return;
    }
    if (static_cast<size_t>(text + size - readable) >= 16) {
        const size_t before = 16 - (size - i);  // bytes of the 16 already looked at
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
        firstBits |= (bitsOf(bytes, a) >> before) << i;
        secondBits |= (bitsOf(bytes, b) >> before) << i;
        return;
    }
    for (; i < size; ++i) {
        firstBits |= static_cast<uint64_t>(text[i] == first ? 1 : 0) << i;
        secondBits |= static_cast<uint64_t>(text[i] == second ? 1 : 0) << i;
    }
#else
    (void)readable;
    firstBits = MatchBits(text, size, first);
    secondBits = MatchBits(text, size, second);
#endif
}

// The bits set in x, counted in place: without an instruction for it the
// library's count is a call.
inline size_t CountBits(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<size_t>((x * kEveryByte) >> 56);
}

// The bits set in each of two words (a line's TABs), counted in place: a
// line whose TABs moved is counted on every cut, and a call per word costs
// as much as the count. Both words are counted at once in the byte lanes of
// 16.
__attribute__((always_inline)) inline std::array<unsigned, 2> CountPair(
    const std::array<uint64_t, 2>& words) {
#if defined(__SSE2__)
    const auto lanes = [](uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); };
    __m128i x = _mm_set_epi64x(static_cast<int64_t>(words[1]), static_cast<int64_t>(words[0]));
    x = _mm_sub_epi8(x, _mm_and_si128(_mm_srli_epi64(x, 1), lanes(0x55)));
    x = _mm_add_epi8(_mm_and_si128(x, lanes(0x33)),
                     _mm_and_si128(_mm_srli_epi64(x, 2), lanes(0x33)));
    x = _mm_and_si128(_mm_add_epi8(x, _mm_srli_epi64(x, 4)), lanes(0x0F));
    // Each word's bytes summed into its own half.
    const __m128i sums = _mm_sad_epu8(x, _mm_setzero_si128());
    return {static_cast<unsigned>(_mm_cvtsi128_si32(sums)),
            static_cast<unsigned>(_mm_extract_epi16(sums, 4))};
#else
    std::array<unsigned, 2> counts{};
    for (size_t i = 0; i < 2; ++i) {
        uint64_t x = words[i];
        x -= (x >> 1) & 0x5555555555555555ULL;
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        counts[i] = static_cast<unsigned>((x * kEveryByte) >> 56);
    }
    return counts;
#endif
}

// The TABs of text[0, size) (size at most 64) as MatchBits gives them, how
// many, and whether a NUL is among the bytes: each 16 bytes loaded once,
// counted in byte lanes and looked at for NULs all together. The bytes from
// `readable` up to text + size may be read, as MatchBitsPair reads them.
__attribute__((always_inline)) inline void TabBits(const char* readable, const char* text,
                                                   size_t size, uint64_t& tabs, unsigned& count,
                                                   bool& nul) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i zero = _mm_setzero_si128();
    __m128i lanes = zero;  // each lane one lower for each TAB in it
    __m128i nuls = zero;
    tabs = 0;
    unsigned extra = 0;
    bool extraNul = false;
    size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i isTab = _mm_cmpeq_epi8(bytes, tab);
        tabs |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isTab))) << i;
        lanes = _mm_add_epi8(lanes, isTab);
        nuls = _mm_or_si128(nuls, _mm_cmpeq_epi8(bytes, zero));
    }
    if (i < size && static_cast<size_t>(text + size - readable) >= 16) {
        // The last bytes as the end of the 16 that end where they end, the
        // bytes before them (already looked at) left out.
        alignas(16) static constexpr unsigned char kLast[32] = {
            0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
            0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
            0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        const size_t left = size - i;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + size - 16));
        const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLast + left));
        const __m128i isTab = _mm_and_si128(_mm_cmpeq_epi8(bytes, tab), kept);
        tabs |=
            (static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isTab))) >> (16 - left))
            << i;
        lanes = _mm_add_epi8(lanes, isTab);
        nuls = _mm_or_si128(nuls, _mm_and_si128(_mm_cmpeq_epi8(bytes, zero), kept));
        i = size;
    }
    for (; i < size; ++i) {
        if (text[i] == '\t') {
            tabs |= uint64_t{1} << i;
            ++extra;
        }
        extraNul = extraNul || text[i] == '\0';
    }
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, lanes), zero);
    count = static_cast<unsigned>(_mm_cvtsi128_si32(sums)) +
            static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8))) + extra;
    nul = extraNul || _mm_movemask_epi8(nuls) != 0;
#else
    (void)readable;
    tabs = MatchBits(text, size, '\t');
    count = static_cast<unsigned>(CountBits(tabs));
    nul = MatchBits(text, size, '\0') != 0;
#endif
}

// Whether a[0, n) and b[0, n) hold the same bytes, n at most 16 and 16
// bytes readable at each: one look instead of a call.
inline bool SameHead(const char* a, const char* b, size_t n) {
#if defined(__SSE2__)
    const auto differ = static_cast<unsigned>(
        ~_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)))));
    return (differ & ((1u << n) - 1)) == 0;
#else
    return std::memcmp(a, b, n) == 0;
#endif
}

// A run's next line in text[0, size), as a record mostly is: size at least
// 128, its CR among the first 128 bytes, no ';' or NUL before it. True for
// such a line, with where its CR is and its TABs (bit i of word i / 64 for
// byte i). False for any other, end the bytes found to hold none of the
// three: 128 of a longer line, their TABs in tabs, or 0.
// A record is mostly digits, '.', '-' and TABs: a 16 of only those holds no
// CR, ';' or NUL, from one look at which of its bytes lie from '-' to '9';
// only the other 16s are looked at for each. Each 16 is looked at in its
// own place, so that its TABs go into their word without a loop.
__attribute__((always_inline)) inline bool ShortRunLine(const char* text, size_t size,
                                                        std::array<uint64_t, 2>& tabs,
                                                        size_t& end) {
#if defined(__SSE2__)
    end = 0;
    tabs = {};
    if (size < 128) {
        return false;
    }
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80 - '-'));
    const __m128i beyond = _mm_set1_epi8(static_cast<char>(-128 + ('9' - '-' + 1)));
    const auto bitsOf = [](__m128i bytes, char wanted) __attribute__((always_inline)) {
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted))));
    };
    uint64_t low = 0;
    uint64_t high = 0;
    bool odd = false;
    // True at the CR, or at a ';' or NUL (odd).
    const auto sixteen = [&]<size_t k>() __attribute__((always_inline)) {
        constexpr unsigned kShift = 16 * (k % 4);
        uint64_t& word = k < 4 ? low : high;
        const char* const at = text + 16 * k;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const unsigned tabBits = bitsOf(bytes, '\t');
        const unsigned plain = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(bytes, bias), beyond)));
        if ((plain | tabBits) == 0xFFFFu) [[likely]] {
            word |= static_cast<uint64_t>(tabBits) << kShift;
            return false;
        }
        // Mostly the line's CR is the first byte that is neither plain nor
        // a TAB: the bytes before it hold no ';' or NUL.
        const auto first = static_cast<unsigned>(std::countr_zero(~(plain | tabBits)));
        if (at[first] == '\r') [[likely]] {
            word |= static_cast<uint64_t>(tabBits & ((1u << first) - 1)) << kShift;
            end = 16 * k + first;
            return true;
        }
        const unsigned crs = bitsOf(bytes, '\r');
        const unsigned before = crs != 0 ? (1u << std::countr_zero(crs)) - 1 : 0xFFFFu;
        if (((bitsOf(bytes, ';') | bitsOf(bytes, '\0')) & before) != 0) {
            end = 0;
            odd = true;
            return true;
        }
        word |= static_cast<uint64_t>(tabBits & before) << kShift;
        end = 16 * k + static_cast<size_t>(std::countr_zero(crs));
        return crs != 0;
    };
    if (!(sixteen.template operator()<0>() || sixteen.template operator()<1>() ||
          sixteen.template operator()<2>() || sixteen.template operator()<3>() ||
          sixteen.template operator()<4>() || sixteen.template operator()<5>() ||
          sixteen.template operator()<6>() || sixteen.template operator()<7>())) {
        tabs = {low, high};
        end = 128;
        return false;
    }
    tabs = {low, high};
    return !odd;
#else
    (void)text;
    (void)size;
    tabs = {};
    end = 0;
    return false;
#endif
}

// The TABs of one line, found with its line end 64 bytes at a time: how
// many, and which of the line's first 64 bytes are TABs (a record's first
// fields, which the walks look at for every line, lie there).
class LineTabs {
public:
    static constexpr size_t kHeadBytes = 64;

    void Clear() {
        m_count = 0;
        m_head = 0;
    }
    // The TABs of the line's next 64 bytes or fewer: bit i for its byte
    // start + i, no bit before the line's start or from its end on. start
    // is counted from the line's start and wraps below it (unsigned).
    void Add(uint64_t bits, size_t start) {
        m_count += static_cast<uint32_t>(CountBits(bits));
        const size_t before = size_t{0} - start;  // bytes of the word before the line
        m_head |= before < kHeadBytes ? bits >> before : start < kHeadBytes ? bits << start : 0;
    }
    uint32_t Count() const { return m_count; }
    // Bit i for byte i of the line, up to its 64th byte.
    uint64_t Head() const { return m_head; }

private:
    uint32_t m_count = 0;
    uint64_t m_head = 0;
};

}  // namespace bytebits
