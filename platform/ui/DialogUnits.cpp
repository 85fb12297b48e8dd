/*
 * Turns a font's measurements into dialog base units and scales dialog-unit rectangles to pixels
 * with them.
 */
#include "platform/ui/DialogUnits.h"

#include <cstdint>

namespace platform {

DialogBaseUnits GetDialogBaseUnits(const Font& font) {
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it: 325 pixels give 12, then 13 / 2 = 6.
    const int letters = font.Width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / 26 + 1) / 2, font.Metrics().height};
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    // The product is widened to 64 bits before multiplying, so large coordinates cannot overflow.
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor
                                         : -((-product + half) / divisor));
}

Rect MapDialogRect(const Rect& dialogUnits, const Font& font) {
    const DialogBaseUnits base = GetDialogBaseUnits(font);
    return {MulDiv(dialogUnits.left, base.x, 4), MulDiv(dialogUnits.top, base.y, 8),
            MulDiv(dialogUnits.right, base.x, 4), MulDiv(dialogUnits.bottom, base.y, 8)};
}

}  // namespace platform
