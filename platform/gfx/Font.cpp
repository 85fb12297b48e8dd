/*
 * Measures text from fixed advance tables, with no font rasteriser. Extent walks the UTF-8 text by
 * code point, adds up advances in thousandths of an em and scales the sum by the character height.
 * Metrics builds on the same rule, so its line height matches what Extent returns.
 */
#include "platform/gfx/Font.h"

#include <cstdint>
#include <string_view>

namespace platform {

namespace {

// Advance widths of Liberation Sans (thousandths of an em), for U+0020..U+007E
// followed by U+00A0..U+00FF.
constexpr int16_t kRegular[] = {
    278, 278, 355, 556, 556, 889, 667, 191,  333, 333, 389, 584, 278, 333, 278,  278, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 556,  278, 278, 584, 584, 584, 556, 1015, 667, 667, 722,
    722, 667, 611, 778, 722, 278, 500, 667,  556, 833, 722, 778, 667, 778, 722,  667, 611, 722,
    667, 944, 667, 667, 611, 278, 278, 278,  469, 556, 333, 556, 556, 500, 556,  556, 278, 556,
    556, 222, 222, 500, 222, 833, 556, 556,  556, 556, 333, 500, 278, 556, 500,  722, 500, 500,
    500, 334, 260, 334, 584, 278, 333, 556,  556, 556, 556, 260, 556, 333, 737,  370, 556, 584,
    333, 737, 552, 400, 549, 333, 333, 333,  576, 537, 333, 333, 333, 365, 556,  834, 834, 834,
    611, 667, 667, 667, 667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278, 722,
    722, 778, 778, 778, 778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556, 556,
    556, 556, 556, 889, 500, 556, 556, 556,  556, 278, 278, 278, 278, 556, 556,  556, 556, 556,
    556, 556, 549, 611, 556, 556, 556, 556,  500, 556, 500,
};
// Must keep the order of kRegular, since AdvanceOf uses one index for both tables.
constexpr int16_t kBold[] = {
    278, 333, 474, 556, 556, 889, 722, 238,  333, 333, 389, 584, 278, 333, 278, 278, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 556,  333, 333, 584, 584, 584, 611, 975, 722, 722, 722,
    722, 667, 611, 778, 722, 278, 556, 722,  611, 833, 722, 778, 667, 778, 722, 667, 611, 722,
    667, 944, 667, 667, 611, 333, 278, 333,  584, 556, 333, 556, 611, 556, 611, 556, 333, 611,
    611, 278, 278, 556, 278, 889, 611, 611,  611, 611, 389, 556, 333, 611, 556, 778, 556, 556,
    500, 389, 280, 389, 584, 278, 333, 556,  556, 556, 556, 280, 556, 333, 737, 370, 556, 584,
    333, 737, 552, 400, 549, 333, 333, 333,  576, 556, 333, 333, 333, 365, 556, 834, 834, 834,
    611, 722, 722, 722, 722, 722, 722, 1000, 722, 667, 667, 667, 667, 278, 278, 278, 278, 722,
    722, 778, 778, 778, 778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611, 556, 556, 556,
    556, 556, 556, 889, 556, 556, 556, 556,  556, 278, 278, 278, 278, 611, 611, 611, 611, 611,
    611, 611, 549, 611, 611, 611, 611, 611,  556, 611, 556,
};
// 95 entries cover U+0020 to U+007E and 96 cover U+00A0 to U+00FF; the index arithmetic in
// AdvanceOf relies on both counts.
static_assert(sizeof kRegular == sizeof kBold && sizeof kRegular / sizeof kRegular[0] == 95 + 96);

// Punctuation beyond Latin-1 that the program's texts use: regular, bold.
struct Extra {
    char32_t ch;
    int16_t regular;
    int16_t bold;
};
constexpr Extra kExtras[] = {
    {0x2013, 556, 556}, {0x2014, 1000, 1000}, {0x2018, 222, 278}, {0x2019, 222, 278},
    {0x201C, 333, 500}, {0x201D, 333, 500},   {0x2022, 350, 350}, {0x2026, 1000, 1000},
    {0x20AC, 556, 556}, {0x2122, 1000, 1000}, {0x2212, 584, 584},
};

constexpr int kOtherAdvance = 600;
constexpr int kFixedAdvance = 600;

// The code points between the two ranges have no table slots, so the second range starts at index
// 95: U+00E9 is at 95 + 73 = 168. Control characters and anything else not listed get
// kOtherAdvance.
int AdvanceOf(char32_t ch, bool bold) {
    const int16_t* table = bold ? kBold : kRegular;
    if (ch >= 0x20 && ch < 0x7F) {
        return table[ch - 0x20];
    }
    if (ch >= 0xA0 && ch <= 0xFF) {
        return table[95 + (ch - 0xA0)];
    }
    for (const Extra& e : kExtras) {
        if (e.ch == ch) {
            return bold ? e.bold : e.regular;
        }
    }
    return kOtherAdvance;
}

// Code points of UTF-8 text; a stray byte counts as one character.
template <typename F>
void ForEachCodePoint(std::string_view text, F&& f) {
    size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, and then the comparisons with lead bytes below would fail.
        const auto b = static_cast<uint8_t>(text[i]);
        size_t len = 1;
        char32_t cp = b;
        // The length checks keep reads inside the text; a lead byte at the very end counts as one
        // character with its own value.
        if (b >= 0xF0 && i + 3 < text.size()) {
            len = 4;
            cp = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) |
                 ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
        } else if (b >= 0xE0 && i + 2 < text.size()) {
            len = 3;
            cp = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
        } else if (b >= 0xC0 && i + 1 < text.size()) {
            len = 2;
            // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
        }
        f(cp);
        i += len;
    }
}

}  // namespace

// Looks for the names anywhere in the face and is case-sensitive.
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
    const bool bold = weight >= 600;
    // 64 bits keep the product with the height from overflowing on long text.
    int64_t units = 0;
    ForEachCodePoint(text,
                     [&](char32_t cp) { units += fixed ? kFixedAdvance : AdvanceOf(cp, bold); });
    // Adding 500 rounds to the nearest pixel, once for the whole text: at height 11 a regular "x"
    // is 6 wide, but "xx" is 11, not 12. Empty text has width 0 and still a full line's height.
    return {static_cast<int>((units * h + 500) / 1000), h + (h + 2) / 5};
}

}  // namespace platform
