#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Font, MetricModelGivesTheSameExtentsEverywhere) {
    struct Case {
        Font font;
        const char* text;
        Size extent;
    };
    const Font dialog{"Sans Serif", 11, FW_NORMAL};
    const Font bold{"Sans Serif", 11, FW_BOLD};
    const Font fixed{"Courier New", 10, FW_NORMAL};
    // Liberation Sans advances: U 722, [ ] . 278, c 500, b 556 (bold 611),
    // M 833, w 722, the degree sign 400, C 722, the micro sign 576, the
    // ellipsis 1000; a character beyond the tables 600.
    const Case cases[] = {
        {dialog, "", {0, 13}},
        {dialog, "U", {8, 13}},            // 722 * 11 / 1000 = 7.9
        {dialog, "UUUUUUUUUU", {79, 13}},  // measured whole (79.4), not per letter (80)
        {dialog, "U[UU.UU]", {49, 13}},    // 5 * 722 + 3 * 278 = 4444
        {dialog, "c", {6, 13}},            // 5.5 rounds up
        {dialog,
         "\xc2\xb0"
         "C",
         {12, 13}},                          // the degree sign counts as one character
        {dialog, "\xc2\xb5mol", {24, 13}},   // 576 + 833 + 556 + 222 = 2187
        {dialog, "\xe2\x80\xa6", {11, 13}},  // the ellipsis
        {dialog, "\xe4\xb8\xad", {7, 13}},   // 600 * 11 / 1000 = 6.6
        {Font{"Sans Serif", 11, FW_NORMAL}, "bbb", {18, 13}},  // 3 * 556 = 1668
        {bold, "bbb", {20, 13}},                               // 3 * 611 = 1833
        {fixed, "iW", {12, 12}},
        {Font{"Sans Serif", 16, FW_NORMAL}, "Mw", {25, 19}},  // 1555 * 16 / 1000 = 24.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.font.Extent(c.text), c.extent);
    }
}

TEST(Font, PointsAndMetrics) {
    EXPECT_EQ(Font::PointsToPixels(8), 11);
    EXPECT_EQ(Font::PointsToPixels(10), 13);
    EXPECT_EQ(Font::PointsToPixels(12), 16);
    const TextMetrics m = Font{"Sans Serif", 11}.Metrics();
    EXPECT_EQ(m.ascent, 11);
    EXPECT_EQ(m.descent, 2);
    EXPECT_EQ(m.height, 13);
    EXPECT_TRUE((Font{"DejaVu Sans Mono", 10}.IsFixedPitch()));
    EXPECT_FALSE((Font{"Sans Serif", 10}.IsFixedPitch()));
}

// A font asked for by its cell is no taller than the cell, and no smaller
// than it need be: the recording control's bold Arial sizes.
TEST(Font, FromCellHeightFillsTheCell) {
    const struct {
        int cell;
        int height;
    } cases[] = {{16, 13}, {18, 15}, {22, 18}, {26, 22}, {13, 11}};
    for (const auto& c : cases) {
        const Font font = Font::FromCellHeight("Arial", c.cell, FW_BOLD);
        EXPECT_EQ(font.height, c.height) << c.cell;
        EXPECT_EQ(font.weight, FW_BOLD);
        EXPECT_EQ(font.Metrics().height, c.cell) << c.cell;
    }
}

}  // namespace
}  // namespace platform
