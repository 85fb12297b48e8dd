#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A colour as the framework stores it: 0x00BBGGRR.
using Color = uint32_t;

constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}
constexpr uint8_t RedOf(Color c) {
    return c & 0xFF;
}
constexpr uint8_t GreenOf(Color c) {
    return (c >> 8) & 0xFF;
}
constexpr uint8_t BlueOf(Color c) {
    return (c >> 16) & 0xFF;
}

// "#rrggbb", as SVG and the page write colours.
std::string HexColor(Color c);

// System colour indexes with the framework's numbers, because the Parts name
// them. One fixed scheme, so pictures are the same on every machine.
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHILIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;

// The colour of a system colour index; black for an unknown index.
Color GetSysColor(int index);

}  // namespace platform
