/*
 * Writes packed colours as hex text and gives system colour indexes their fixed colours.
 */
#include "platform/gfx/Color.h"

#include "platform/core/Text.h"

namespace platform {

// Red sits in the lowest byte, so the channels are unpacked first: 0x0000FF becomes "#ff0000".
std::string HexColor(Color c) {
    return Format("#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
}

// COLOR_3DFACE, COLOR_3DSHADOW and COLOR_3DHILIGHT equal their BTN counterparts and share those
// cases; a second case with the same number would not compile.
Color GetSysColor(int index) {
    switch (index) {
        case COLOR_INACTIVECAPTION:
            return Rgb(191, 205, 219);
        case COLOR_WINDOW:
            return Rgb(255, 255, 255);
        case COLOR_WINDOWTEXT:
        case COLOR_BTNTEXT:
            return Rgb(0, 0, 0);
        case COLOR_HIGHLIGHT:
            return Rgb(0, 120, 215);
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return Rgb(255, 255, 255);
        case COLOR_BTNFACE:
            return Rgb(240, 240, 240);
        case COLOR_BTNSHADOW:
            return Rgb(160, 160, 160);
        case COLOR_GRAYTEXT:
            return Rgb(109, 109, 109);
        case COLOR_3DDKSHADOW:
            return Rgb(105, 105, 105);
        case COLOR_3DLIGHT:
            return Rgb(227, 227, 227);
        default:
            return Rgb(0, 0, 0);
    }
}

}  // namespace platform
