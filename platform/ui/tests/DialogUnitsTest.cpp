#include "platform/ui/DialogUnits.h"

#include <gtest/gtest.h>

#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Ui.h"

namespace platform {
namespace {

const Font kDialogFont = Font::FromPoints("MS Sans Serif", 8);

// The 8-point dialog font has the base units of the framework's: the letters
// measure 334 pixels, (334 / 26 + 1) / 2 = 6 wide, and a line is 13 high.
TEST(DialogUnits, BaseUnitsOfTheDialogFont) {
    struct Case {
        int points;
        DialogBaseUnits units;
    };
    const Case cases[] = {
        {8, {6, 13}},    // 11 pixels
        {10, {8, 16}},   // 13 pixels: 394 / 26 = 15, (15 + 1) / 2 = 8
        {12, {9, 19}},   // 16 pixels: 485 / 26 = 18, (18 + 1) / 2 = 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const DialogBaseUnits u = GetDialogBaseUnits(Font::FromPoints("MS Sans Serif", c.points));
        EXPECT_EQ(u.x, c.units.x);
        EXPECT_EQ(u.y, c.units.y);
    }
}

// Each coordinate on its own, rounded to the nearest pixel with halves away
// from zero (x: units * 6 / 4, y: units * 13 / 8).
TEST(DialogUnits, RectanglesMapAsTheFrameworkRoundsThem) {
    struct Case {
        const char* what;
        Rect units;
        Rect pixels;
    };
    const Case cases[] = {
        {"a 50 x 14 button", {7, 97, 57, 111}, {11, 158, 86, 180}},
        {"its size alone", {0, 0, 50, 14}, {0, 0, 75, 23}},
        {"the Preferences dialog", {0, 0, 226, 118}, {0, 0, 339, 192}},
        {"halves round up", {1, 4, 3, 12}, {2, 7, 5, 20}},
        {"and away from zero below it", {-1, -4, 0, 0}, {-2, -7, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MapDialogRect(c.units, kDialogFont), c.pixels);
    }
}

TEST(DialogUnits, MulDivRoundsToTheNearest) {
    EXPECT_EQ(MulDiv(5, 3, 2), 8);                    // 7.5
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);                  // -7.5
    EXPECT_EQ(MulDiv(5, 3, -2), -8);                  // -7.5
    EXPECT_EQ(MulDiv(7, 13, 8), 11);                  // 11.375
    EXPECT_EQ(MulDiv(1, 1, 0), -1);                   // no denominator
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);  // no overflow on the way
}

// A dialog places itself and its controls in pixels, from its template's
// dialog units; its own MapDialogRect maps with the same font.
TEST(DialogUnits, ADialogMapsItsTemplateOnce) {
    ManualClock clock;
    EventLoop loop{clock};
    ScriptedHost host;
    Ui ui{loop, host};
    const DialogTemplate tmpl{300,
                              "Preferences",
                              {0, 0, 226, 118},
                              WS_POPUP,
                              {dlg::LText("E-mail:", dlg::kStatic, {7, 55, 80, 65}),
                               dlg::DefPushButton("OK", IDOK, {7, 97, 57, 111})},
                              {}};
    Dialog dlg(tmpl, ui);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowRect().Width(), 339);
    EXPECT_EQ(dlg.GetWindowRect().Height(), 192);
    ASSERT_NE(dlg.GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindowRect(), (Rect{11, 158, 86, 180}));
    EXPECT_EQ(dlg.MapDialogRect({7, 55, 80, 65}), (Rect{11, 89, 120, 106}));
    dlg.DestroyWindow();
}

}  // namespace
}  // namespace platform
