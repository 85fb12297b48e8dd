#pragma once

#include "platform/gfx/Color.h"

namespace platform {

// A solid brush, or the hollow brush that fills nothing.
struct Brush {
    Color color = 0xFFFFFF;
    bool hollow = false;

    bool operator==(const Brush&) const = default;

    static Brush Solid(Color color) { return {color, false}; }
    static Brush SysColor(int index) { return {GetSysColor(index), false}; }
    static Brush Hollow() { return {0, true}; }
};

}  // namespace platform
