#include "platform/gfx/Font.h"

#include <cstdint>
#include <string_view>

namespace platform {

namespace {

int AdvanceOf(char32_t ch) {
    static const std::string_view narrow = "ijl.,:;'!|";
    static const std::string_view thin = " ftr()[]{}-\"/\\`";
    static const std::string_view wide = "mwMW@%";
    if (ch < 0x80) {
        const char c = static_cast<char>(ch);
        if (narrow.find(c) != std::string_view::npos) {
            return 250;
        }
        if (thin.find(c) != std::string_view::npos) {
            return 333;
        }
        if (wide.find(c) != std::string_view::npos) {
            return 889;
        }
        if (c >= 'A' && c <= 'Z') {
            return 667;
        }
        if (c >= '0' && c <= '9') {
            return 556;
        }
        if (c >= 'a' && c <= 'z') {
            return 500;
        }
        if (c > ' ' && c < 0x7F) {
            return 584;
        }
    }
    return 600;
}

// Code points of UTF-8 text; a stray byte counts as one character.
template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        size_t len = 1;
        char32_t cp = b;
        if (b >= 0xF0 && i + 3 < text.size()) {
            len = 4;
            cp = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) |
                 ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
        } else if (b >= 0xE0 && i + 2 < text.size()) {
            len = 3;
            cp = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
        } else if (b >= 0xC0 && i + 1 < text.size()) {
            len = 2;
            cp = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
        }
        f(cp);
        i += len;
    }
}

}  // namespace

bool Font::IsFixedPitch() const {
    for (const char* name : {"Courier", "Mono", "Fixed", "Terminal"}) {
        if (face.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TextMetrics Font::Metrics() const {
    const int h = height < 1 ? 1 : height;
    TextMetrics m;
    m.descent = (h + 2) / 5;
    m.ascent = h;
    m.height = m.ascent + m.descent;
    m.internalLeading = m.descent;
    m.aveCharWidth = Width("x");
    m.maxCharWidth = Width("W");
    return m;
}

Size Font::Extent(std::string_view text) const {
    const int h = height < 1 ? 1 : height;
    const bool fixed = IsFixedPitch();
    const int bold = weight >= 600 ? 30 : 0;
    int64_t units = 0;
    ForEachCodePoint(text, [&](char32_t cp) { units += (fixed ? 600 : AdvanceOf(cp)) + bold; });
    return {static_cast<int>((units * h + 500) / 1000), h + (h + 2) / 5};
}

}  // namespace platform
