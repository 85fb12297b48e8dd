#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"

namespace platform {

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct TextMetrics {
    int height = 0;  // ascent + descent: the height of one line
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A font: face, character height in pixels, weight. There is no font
// rasteriser behind it; text is measured with one fixed metric model so that
// layouts come out the same on every machine and in every test, and as the
// page draws them: the model is Liberation Sans (metric-compatible with Arial
// and Helvetica), the font that the page is served with.
//
// - The character height h (pixels) is the em. A line is h + d pixels high,
//   with descent d = (h + 2) / 5; the ascent is h and the internal leading d.
//   (An 8-point dialog font, h = 11, gives lines of 13 pixels.)
// - Each character advances by its Liberation Sans width in thousandths of an
//   em (regular, or bold for weight 600 and up), for printable ASCII, Latin-1
//   and a few punctuation marks; every other character by 600 (counted per
//   code point). Faces whose name holds "Courier", "Mono", "Fixed" or
//   "Terminal" are fixed-pitch: 600 each (Liberation Mono). Any other face is
//   measured as Liberation Sans.
// - A text's width is (sum of the advances * h + 500) / 1000, measured over
//   the whole text at once so that it never depends on how it is split (the
//   browser, without kerning, places glyphs at these fractional advances).
struct Font {
    std::string face = "Sans Serif";
    int height = 11;  // character height in pixels
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;

    // Screen points at 96 pixels per inch, rounded like the framework does.
    static int PointsToPixels(int points) { return (points * 96 + 36) / 72; }
    static Font FromPoints(std::string face, int points, int weight = FW_NORMAL) {
        return {std::move(face), PointsToPixels(points), weight, false, false};
    }

    // A font asked for by its cell height (a positive height to the
    // framework's CreateFont: the line, ascent and descent together): the
    // largest character height whose line is no taller. A cell of 16 gives
    // h = 13, as the framework's Arial of height 16 is drawn at 13 to 14.
    static Font FromCellHeight(std::string face, int cell, int weight = FW_NORMAL) {
        int h = 1;
        while ((h + 1) + (h + 3) / 5 <= cell) {
            ++h;
        }
        return {std::move(face), h, weight, false, false};
    }

    // The font a new device context holds until another is selected (the
    // framework's System font): bold, a cell of 16 pixels.
    static Font System() { return FromCellHeight("System", 16, FW_BOLD); }

    bool IsFixedPitch() const;
    TextMetrics Metrics() const;
    // Width and height of one line of text (UTF-8).
    Size Extent(std::string_view text) const;
    int Width(std::string_view text) const { return Extent(text).cx; }
};

}  // namespace platform
