/*
 * Checks the slider that picks a sample: SetItemCount turns a sample count into range, page, ticks
 * and enabled state, and AlignToRect places it under a graph. The slider has to be created before
 * either has an effect to check.
 */
#include "controls/fluorescence/results/CFluorSlider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Ui.h"

namespace {

struct SliderRig {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window parent{ui, "parent"};
    CFluorSlider slider;
};

TEST(CFluorSlider, ItemCountSetsRangePageTicksAndEnabling) {
    SliderRig rig;
    rig.slider.SetItemCount(5, 1);
    EXPECT_FALSE(rig.slider.IsWindow()) << "nothing before it is a window";
    ASSERT_TRUE(rig.slider.Create(rig.parent, 20002, {0, 0, 200, 20}));

    struct Case {
        int n;
        int reset;
        int posBefore;
        bool enabled;
        int max;
        int page;
        int pos;
        std::vector<int> tics;
    };
    const Case cases[] = {
        {0, 1, 0, false, 0, 1, 0, {0, 0}},  // a tick at n lies in the range 0..0
        {1, 1, 0, false, 0, 1, 0, {0, 0}},
        {5, 1, 3, true, 4, 1, 0, {0, 0, 1, 2, 3, 4}},
        {11, 0, 3, true, 10, 1, 3, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {25, 0, 7, true, 24, 10, 7, {0, 9, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Wide enough for posBefore whatever the previous case left: after the case of one item
        // the range is 0..0, where position 3 does not fit.
        rig.slider.SetRange(0, 100);
        rig.slider.SetPos(c.posBefore);
        rig.slider.SetItemCount(c.n, c.reset);
        EXPECT_EQ(rig.slider.IsWindowEnabled(), c.enabled);
        EXPECT_EQ(rig.slider.GetRangeMin(), 0);
        EXPECT_EQ(rig.slider.GetRangeMax(), c.max);
        // Up to 11 items a page is one item with a tick at each; 25 items get a page of 10 and
        // ticks at 9 and 19, the 10th and 20th item.
        EXPECT_EQ(rig.slider.GetPageSize(), c.page);
        EXPECT_EQ(rig.slider.GetPos(), c.pos);
        EXPECT_EQ(rig.slider.GetTics(), c.tics);
    }
}

TEST(CFluorSlider, AlignedSoThatTheThumbCentreRunsFromLeftToRight) {
    SliderRig rig;
    ASSERT_TRUE(rig.slider.Create(rig.parent, 20002, {0, 0, 20, 20},
                                  platform::WS_CHILD | platform::WS_TABSTOP));
    rig.slider.SetItemCount(40, 1);
    // A nonzero first argument makes the call do nothing: the slider keeps its place and stays
    // hidden, having been created without WS_VISIBLE.
    rig.slider.AlignToRect(1, 60, 300, 400, 320);
    EXPECT_EQ(rig.slider.GetWindowRect(), (platform::Rect{0, 0, 20, 20})) << "skipped";
    EXPECT_FALSE(rig.slider.IsWindowVisible());

    rig.slider.AlignToRect(0, 60, 300, 400, 320);
    EXPECT_TRUE(rig.slider.IsWindowVisible());
    const platform::Rect placed = rig.slider.GetWindowRect();
    EXPECT_EQ(placed.top, 300);
    EXPECT_EQ(placed.Height(), 20);
    const int half = platform::Slider::kThumbWidth / 2;
    // The thumb's rectangle is relative to the slider, so the slider's left edge is added. The
    // ends 60 and 400 must meet the centre of the thumb and not the slider's edges, which keeps
    // the thumb below the selected sample.
    auto centre = [&] { return placed.left + rig.slider.GetThumbRect().left + half; };
    rig.slider.SetPos(0);
    EXPECT_EQ(centre(), 60);
    rig.slider.SetPos(39);
    EXPECT_EQ(centre(), 400);
}

}  // namespace
