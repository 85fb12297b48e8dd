#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/soil/tests/BrevikTestSupport.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"

namespace {

using brevik_test::BrevikRig;
using brevik_test::Sample;
using brevik_test::SoilSet;
using platform::Primitive;

// The texts drawn right-aligned against a right edge, in drawing order.
std::vector<std::string> TextsEndingAt(const platform::RecordingCanvas& picture, int right) {
    std::vector<std::string> out;
    for (const Primitive& p : picture.Primitives()) {
        if (p.kind == Primitive::Kind::Text && p.rect.right == right) {
            out.push_back(p.text);
        }
    }
    return out;
}

// The x-axis labels: the texts under the plot.
std::vector<std::string> XLabels(const CBrevikCtrl& c) {
    std::vector<std::string> out;
    for (const Primitive& p : c.GetPicture()->Primitives()) {
        if (p.kind == Primitive::Kind::Text && p.rect.top > c.GetPlotRect().bottom) {
            out.push_back(p.text);
        }
    }
    return out;
}

// The last line drawn in a colour.
const Primitive* LastLine(const CBrevikCtrl& c, platform::Color colour) {
    const Primitive* found = nullptr;
    for (const Primitive& p : c.GetPicture()->Primitives()) {
        if (p.kind == Primitive::Kind::Polyline && p.pen.color == colour) {
            found = &p;
        }
    }
    return found;
}

constexpr platform::Color kRed = platform::Rgb(255, 0, 0);

std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> out;
    for (int k = from; k <= to; ++k) {
        out.push_back(std::to_string(k));
    }
    return out;
}

TEST(BrevikDisplay, TheChartScrollsByHalfOnceItIsFull) {
    BrevikRig rig;
    rig.Activate();
    CBrevikCtrl& c = *rig.ctrl;
    // The first frame after a resize: labels 0 to 10, the start moves on to 5.
    EXPECT_EQ(XLabels(c), Numbers(0, 10));
    EXPECT_EQ(c.GetXAxisStart(), 5);
    const platform::Rect plot = c.GetPlotRect();
    const float xScale = static_cast<float>(plot.Width()) / 375;

    // Points 0 to 376 fill the chart (data mode drew the first); one at 300
    // stands out.
    for (int k = c.GetPointIndex(); k < 377; ++k) {
        rig.Send(Sample{k == 300 ? 1500.0f : 400.0f, 20});
    }
    EXPECT_EQ(c.GetPointIndex(), 377);
    EXPECT_EQ(XLabels(c), Numbers(0, 10));

    rig.Send(Sample{});  // the 378th scrolls
    EXPECT_EQ(XLabels(c), Numbers(5, 15));
    EXPECT_EQ(c.GetXAxisStart(), 10);
    EXPECT_EQ(c.GetPointIndex(), 189);
    const Primitive* last = LastLine(c, kRed);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->points.back().x, plot.left + static_cast<int>(188 * xScale));

    // The old right half is the new left half: the spike moved left by half the plot.
    const int spikeY = plot.bottom - static_cast<int>((1500.0f * plot.Height()) / 2000);
    int spikeX = -1;
    for (const Primitive& p : c.GetPicture()->Primitives()) {
        if (p.kind == Primitive::Kind::Polyline && p.pen.color == kRed &&
            p.points.back().y <= spikeY + 1) {
            spikeX = p.points.back().x;
        }
    }
    const int shifted = plot.left + static_cast<int>(300 * xScale) - plot.Width() / 2;
    EXPECT_NEAR(spikeX, shifted, 1);

    // Hours later the picture holds what one screen shows, not the history.
    const size_t oneScreen = c.GetPicture()->Primitives().size();
    rig.Send(600);
    EXPECT_LT(c.GetPicture()->Primitives().size(), oneScreen * 2);
}

TEST(BrevikDisplay, ADeltaCO2RangeOfMinus100To100IsLabelledInTwenties) {
    BrevikRig rig;
    rig.Activate();
    rig.UseSoilSet(SoilSet{});  // dC -100..100
    rig.ctrl->SetPlotVariable(CBrevikCtrl::kDc);
    const std::vector<std::string> labels =
        TextsEndingAt(*rig.ctrl->GetPicture(), rig.ctrl->GetPlotRect().left - 4);
    EXPECT_EQ(labels, (std::vector<std::string>{"100", "80", "60", "40", "20", "0", "-20", "-40",
                                                "-60", "-80", "-100"}));
    // A tenth below 1: one decimal between the ends.
    SoilSet narrow;
    narrow.ranges = {2000, 100, 5, 0, -100, 0};
    rig.UseSoilSet(narrow);
    rig.ctrl->SetPlotVariable(CBrevikCtrl::kSr);
    const std::vector<std::string> sr =
        TextsEndingAt(*rig.ctrl->GetPicture(), rig.ctrl->GetPlotRect().left - 4);
    ASSERT_EQ(sr.size(), 11u);
    EXPECT_EQ(sr[0], "5");
    EXPECT_EQ(sr[1], "4.5");
    EXPECT_EQ(sr[10], "0");
}

TEST(BrevikDisplay, ValuesBeyondAnAxisAreDrawnOnePixelOutsideIt) {
    struct Case {
        float co2;
        int y;  // relative to the plot: -1 above its top, +1 below its bottom
    };
    for (const Case c : {Case{5000, -1}, Case{-50, +1}}) {
        SCOPED_TRACE(c.co2);
        BrevikRig rig;
        rig.Activate();
        rig.Send(Sample{c.co2, 20});
        const platform::Rect plot = rig.ctrl->GetPlotRect();
        const Primitive* line = LastLine(*rig.ctrl, kRed);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->points.back().y, c.y < 0 ? plot.top - 1 : plot.bottom + 1);
    }
}

TEST(BrevikDisplay, ThePanelShowsTheValuesTheClockAndTheChamber) {
    BrevikRig rig;
    rig.Activate();
    rig.ctrl->GetTime(5, 3, 14, 7, 9);
    rig.Send(Sample{412.34f, 18.5f, 1200, 24.25f, 987});
    const std::vector<std::string> texts = rig.ctrl->GetPicture()->Texts();
    for (const char* text : {"03/05 14:07:09", "412.3", "18.50", "1200", "24.25", "987", "60.0",
                             "1171.0 cm\xc2\xb3", "78.5 cm\xc2\xb2",
                             "Remove from soil. Press "
                             "\"Start\" to begin."}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    }
    // dC, dH, E and Sr stay blank until sampling has three fit points.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "0.00"), texts.end());

    // The page's picture: painting copies the off-screen picture.
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    const std::string svg = platform::SvgRenderer::Render(screen.Primitives(), {800, 480});
    EXPECT_NE(svg.find("412.3"), std::string::npos);
}

}  // namespace
