#pragma once

#include <cstdint>

#include "platform/gfx/OffscreenSurface.h"

namespace res {

// The analysis library's bitmaps, 16 x 16 pixels, black on white: drawn
// rather than stored, so that they are the same pictures at every size the
// page shows them.
namespace tabrix {
inline constexpr uint32_t kBitmapYAxis = 1007;         // an upward arrow on a horizontal stroke
inline constexpr uint32_t kBitmapXAxis = 1008;         // a right arrow on a vertical stroke
inline constexpr uint32_t kBitmapCurrentTrace = 1009;  // a black filled circle
inline constexpr int kBitmapSize = 16;
}  // namespace tabrix

// Draws bitmap id onto a surface of its size (as loading it into a memory
// bitmap would); false, and nothing drawn, for an id that has none.
bool LoadTabrixBitmap(uint32_t id, platform::OffscreenSurface& surface);

}  // namespace res
