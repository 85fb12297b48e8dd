#pragma once

// Finding bytes of a record line several at a time: the data-file walks look
// at every byte of every line, and a search per byte or per field costs more
// than the bytes.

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

}  // namespace bytebits
