#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/Text.h"

// A fixed-width UTF-16LE text field of a settings record, kept as its raw
// bytes so that a record read from a file is written back unchanged.
template <size_t Chars>
struct WideText {
    static constexpr size_t kChars = Chars;
    static constexpr size_t kBytes = 2 * Chars;

    std::array<uint8_t, kBytes> raw{};

    // Up to the first zero, or the whole field when it has none.
    std::string Get() const { return platform::ReadUtf16Field(raw.data(), Chars); }
    // Cut at a whole character so that the terminator fits; the rest is zero.
    void Set(std::string_view utf8) { platform::WriteUtf16Field(utf8, Chars, raw.data()); }

    bool IsEmpty() const { return raw[0] == 0 && raw[1] == 0; }
    // True when a zero code unit ends the text inside the field.
    bool IsTerminated() const {
        for (size_t k = 0; k < Chars; ++k) {
            if (raw[2 * k] == 0 && raw[2 * k + 1] == 0) {
                return true;
            }
        }
        return false;
    }

    void Read(const uint8_t* from) { std::memcpy(raw.data(), from, kBytes); }
    void Write(uint8_t* to) const { std::memcpy(to, raw.data(), kBytes); }

    bool operator==(const WideText&) const = default;
};
