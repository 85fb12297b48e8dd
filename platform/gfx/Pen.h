#pragma once

#include "platform/gfx/Color.h"

namespace platform {

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// A pen: a solid line of 0 (drawn as 1), 1, 3 or 5 pixels and so on, a
// dashed or dotted line (always 1 pixel), or no line at all.
struct Pen {
    int style = PS_SOLID;
    int width = 1;
    Color color = 0;

    bool operator==(const Pen&) const = default;

    bool IsNull() const { return style == PS_NULL; }
    // Width 0 means "one pixel, whatever the scale"; dashes are always thin.
    int EffectiveWidth() const { return (style != PS_SOLID || width < 1) ? 1 : width; }

    static Pen Solid(int width, Color color) { return {PS_SOLID, width, color}; }
    static Pen Dashed(Color color) { return {PS_DASH, 1, color}; }
    static Pen Null() { return {PS_NULL, 0, 0}; }
};

}  // namespace platform
