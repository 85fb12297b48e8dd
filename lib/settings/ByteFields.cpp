/*
 * Moves single values between memory and the little-endian bytes of a record. Integers are built
 * and split by shifts, floats travel as their bit pattern through the integer pair, and UTF-16
 * text is left to the platform helpers. No function but PutAnsiText checks for room, so the caller
 * must pass a pointer to a whole field.
 */
#include "lib/settings/ByteFields.h"

#include <bit>
#include <cstring>

#include "platform/core/Text.h"

namespace le {

int32_t GetI32(const uint8_t* p) {
    // Widening before the shift keeps a top byte of 0x80 or more from overflowing a signed int.
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void PutI32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

int16_t GetI16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutI16(uint8_t* p, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

float GetF32(const uint8_t* p) {
    return std::bit_cast<float>(static_cast<uint32_t>(GetI32(p)));
}

void PutF32(uint8_t* p, float value) {
    PutI32(p, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

std::string GetText(const uint8_t* p, size_t chars) {
    return platform::ReadUtf16Field(p, chars);
}

void PutText(uint8_t* p, std::string_view text, size_t chars) {
    platform::WriteUtf16Field(text, chars, p);
}

std::string FitText(std::string_view text, size_t chars) {
    const std::string field = platform::MakeUtf16Field(text, chars);
    return platform::ReadUtf16Field(reinterpret_cast<const uint8_t*>(field.data()), chars);
}

std::string GetAnsiText(const uint8_t* p, size_t bytes) {
    size_t n = 0;
    // A field filled to its end has no zero, so the width also stops the scan.
    while (n < bytes && p[n] != 0) {
        ++n;
    }
    return platform::ToDisplayText(std::string_view(reinterpret_cast<const char*>(p), n));
}

void PutAnsiText(uint8_t* p, std::string_view text, size_t bytes) {
    if (bytes == 0) {
        return;
    }
    std::memset(p, 0, bytes);
    // One byte stays free for the closing zero: a field of 8 holds at most 7 text bytes.
    size_t n = text.size() < bytes - 1 ? text.size() : bytes - 1;
    // Never cut a UTF-8 sequence in two.
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(p, text.data(), n);
}

}  // namespace le
