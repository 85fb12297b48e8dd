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
// layouts come out the same on every machine and in every test:
//
// - The character height h (pixels) is the em. A line is h + d pixels high,
//   with descent d = (h + 2) / 5; the ascent is h and the internal leading d.
//   (An 8-point dialog font, h = 11, gives lines of 13 pixels.)
// - Each character advances by a width in thousandths of an em, by class:
//     250  i j l . , : ; ' ! |
//     333  space f t r ( ) [ ] { } - " / \ `
//     889  m w M W @ %
//     667  other capitals A..Z
//     556  digits 0..9
//     500  other small letters a..z
//     584  other printable ASCII
//     600  every other character (counted per code point)
//   Bold (weight 600 and up) adds 30 to each. Faces whose name holds
//   "Courier", "Mono", "Fixed" or "Terminal" are fixed-pitch: 600 each.
// - A text's width is (sum of the advances * h + 500) / 1000, measured over
//   the whole text at once so that it never depends on how it is split.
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

    bool IsFixedPitch() const;
    TextMetrics Metrics() const;
    // Width and height of one line of text (UTF-8).
    Size Extent(std::string_view text) const;
    int Width(std::string_view text) const { return Extent(text).cx; }
};

}  // namespace platform
