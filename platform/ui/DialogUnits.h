#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

namespace platform {

// The base units of a dialog's font: the average width of its letters
// ("A".."Z", "a".."z", rounded as the framework rounds it) and its line
// height, both in pixels.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits GetDialogBaseUnits(const Font& font);

// number * numerator / denominator, rounded to the nearest integer (halves
// away from zero); -1 when denominator is 0.
int MulDiv(int number, int numerator, int denominator);

// Dialog units to pixels, as the framework maps a dialog template: a
// horizontal unit is a quarter of the font's average letter width, a vertical
// unit an eighth of its line height, each coordinate rounded on its own.
Rect MapDialogRect(const Rect& dialogUnits, const Font& font);

}  // namespace platform
