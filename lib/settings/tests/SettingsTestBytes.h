#pragma once

// Byte builder for the tests of the settings files; the scratch folder and
// the file helpers are the shared ones.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/testing/TestFiles.h"

namespace s1test {

inline std::string le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    std::string b(4, '\0');
    for (int k = 0; k < 4; ++k) {
        b[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    }
    return b;
}
inline std::string le16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
inline std::string f32(float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return le32(static_cast<int32_t>(u));
}
// UTF-16 code units as a field of 'chars' units, zero-filled.
inline std::string units16(std::u16string_view text, size_t chars) {
    std::string b(2 * chars, '\0');
    for (size_t k = 0; k < text.size() && k < chars; ++k) {
        b[2 * k] = static_cast<char>(text[k] & 0xFF);
        b[2 * k + 1] = static_cast<char>(text[k] >> 8);
    }
    return b;
}
// ASCII text as a UTF-16LE field.
inline std::string utf16(std::string_view text, size_t chars) {
    return units16(std::u16string(text.begin(), text.end()), chars);
}
inline std::string zeros(size_t n) {
    return std::string(n, '\0');
}
inline std::string header(int32_t major, int32_t minor, int32_t platform = 1,
                          int32_t reserved = 0) {
    return le32(major) + le32(minor) + le32(platform) + le32(reserved);
}

using testfiles::FileSizeLimit;
using testfiles::FirstDifference;
using testfiles::ReadBytes;
using testfiles::ScratchFolder;
using testfiles::WriteBytes;

}  // namespace s1test
