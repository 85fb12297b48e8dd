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
    const Case cases[] = {
        {dialog, "", {0, 13}},
        {dialog, "U", {7, 13}},            // 667 * 11 / 1000 = 7.3
        {dialog, "UUUUUUUUUU", {73, 13}},  // measured whole, not per letter
        {dialog, "U[UU.UU]", {47, 13}},    // 5 * 667 + 2 * 333 + 250 = 4251
        {dialog, "il", {6, 13}},           // 500 * 11 / 1000 = 5.5 rounds up
        {dialog,
         "\xc2\xb0"
         "C",
         {14, 13}},  // the degree sign counts as one character
        {bold, "U", {8, 13}},
        {fixed, "iW", {12, 12}},
        {Font{"Sans Serif", 16, FW_NORMAL}, "Mw", {28, 19}},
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

}  // namespace
}  // namespace platform
