/*
 * Loads the graph marks and inspects the recorded drawing instead of pixels: a white fill first,
 * the mark over it, and nothing drawn for an unknown id.
 */
#include "resources/TabrixBitmaps.h"

#include <gtest/gtest.h>

namespace res {
namespace {

TEST(TabrixBitmaps, TheThreeGraphMarksAreDrawnOnWhite) {
    for (uint32_t id : {tabrix::kBitmapYAxis, tabrix::kBitmapXAxis, tabrix::kBitmapCurrentTrace}) {
        SCOPED_TRACE(id);
        platform::OffscreenSurface surface;
        ASSERT_TRUE(LoadTabrixBitmap(id, surface));
        EXPECT_EQ(surface.GetSize(), (platform::Size{16, 16}));
        const auto& drawn = surface.Primitives();
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_TRUE(drawn.front().IsFill());
        EXPECT_EQ(drawn.front().brush.color, platform::Rgb(255, 255, 255));
        // The mark has to leave the top left corner uncovered, so the fill found there is still
        // the background.
        const platform::Primitive* white = surface.FillAt({0, 0});
        ASSERT_NE(white, nullptr);
        EXPECT_EQ(white->brush.color, platform::Rgb(255, 255, 255)) << "a white corner";
    }
    platform::OffscreenSurface circle;
    LoadTabrixBitmap(tabrix::kBitmapCurrentTrace, circle);
    // The last primitive lies on top, so this is the black circle over the white fill.
    EXPECT_EQ(circle.Primitives().back().kind, platform::Primitive::Kind::Ellipse);
    EXPECT_EQ(circle.Primitives().back().brush.color, 0u);

    platform::OffscreenSurface none;
    EXPECT_FALSE(LoadTabrixBitmap(1006, none));
    EXPECT_TRUE(none.Primitives().empty());
}

}  // namespace
}  // namespace res
