#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "controls/calibration/tests/ZerovaTestRig.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/testing/TestFiles.h"

namespace zerovatest {
namespace {

using platform::Primitive;

int Polylines(const platform::RecordingCanvas& c) {
    int n = 0;
    for (const Primitive& p : c.Primitives()) {
        n += p.kind == Primitive::Kind::Polyline && p.pen.width >= 3 ? 1 : 0;
    }
    return n;
}

// The last trace segment drawn in the colour.
const Primitive* LastSegment(const platform::RecordingCanvas& c, platform::Color colour) {
    const Primitive* last = nullptr;
    for (const Primitive& p : c.Primitives()) {
        if (p.kind == Primitive::Kind::Polyline && p.pen.width >= 3 && p.pen.color == colour) {
            last = &p;
        }
    }
    return last;
}

std::string Render(CZerovaCtrl& ctrl) {
    platform::RecordingCanvas screen;
    ctrl.OnDraw(screen);
    const platform::Rect r = ctrl.GetWindowRect();
    return platform::SvgRenderer::Render(screen.Primitives(), {r.Width(), r.Height()});
}

// Compares the picture with its golden file; ORVANE_UPDATE_GOLDENS=1 writes
// the file instead (look at it before committing it).
void ExpectGolden(const std::string& svg, const std::string& name) {
    const std::string path = std::string(ORVANE_FIXTURES) + "/" + name;
    testfiles::WriteBytes(name, svg);  // beside the test binary, for a person to look at
    if (std::getenv("ORVANE_UPDATE_GOLDENS") != nullptr) {
        testfiles::WriteBytes(path, svg);
    }
    EXPECT_TRUE(testfiles::SameBytes(testfiles::ReadBytes(path), svg)) << name;
}

// Each function's display after a zero, a differential balance and the
// gases coming in: one golden picture a function.
TEST(ZerovaDisplay, EachFunctionMatchesItsGoldenPicture) {
    struct Case {
        const char* file;
        std::function<void(Rig&)> start;
        std::function<void(Rig&, float)> line;  // f from 0 to 1 over the run
    };
    const auto calibration = [](Rig& r, float f) {
        r.ctrl->PelnoMode(10);
        r.ctrl->CalibGases(1500, 380 + 1118 * f, 372 + 1131 * f, 20, 12.5f + 7.45f * f,
                           12.2f + 7.88f * f);
    };
    const Case cases[] = {
        {"zerova-co2-calibration.svg", [](Rig& r) { r.StartCO2(); }, calibration},
        {"zerova-h2o-calibration.svg", [](Rig& r) { r.StartH2O(); }, calibration},
        {"zerova-calibration-check.svg", [](Rig& r) { r.StartCheck(); },
         [](Rig& r, float f) {
             r.ctrl->PelnoMode(27);
             r.ctrl->CalibCheckGases(1500, 380 + 1116 * f, 372 + 1134 * f, 99.9f, 12.5f, 12.2f);
         }},
        {"zerova-calibration-reset.svg", [](Rig& r) { r.StartReset(); },
         [](Rig& r, float f) {
             r.ctrl->PelnoMode(10);
             r.ctrl->CalibGases(0, 380 + 20 * f, 372 + 30 * f, 0, 12.5f, 12.2f - f);
         }},
        {"zerova-stored-diffbal.svg", [](Rig& r) { r.StartStoredDiffBal(); },
         [](Rig& r, float f) {
             r.ctrl->PelnoMode(50);
             r.ctrl->SDBGases(380 * f, 0.5f + f, 4.8f * f, 0.02f);
         }},
        {"zerova-midpoint.svg", [](Rig& r) { r.StartMidpoint(); }, calibration},
        {"zerova-maxc.svg", [](Rig& r) { r.StartMaxC(); },
         [](Rig& r, float f) {
             r.ctrl->PelnoMode(105);
             r.ctrl->DebugData(2350 - 1100 * f, 1.2f, 2340 - 1095 * f, 2335, 2.4f, 1.05f, 0.35f,
                               1013, 385, 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Rig rig(640, 360);
        c.start(rig);
        rig.ctrl->PelnoMode(5);
        rig.ctrl->ZeroDiffBal(0, 1);
        rig.ctrl->PelnoMode(6);
        rig.ctrl->ZeroDiffBal(1, 1);
        for (int i = 0; i <= 40; ++i) {
            c.line(rig, i / 40.0f);
        }
        ExpectGolden(Render(*rig.ctrl), c.file);
    }
}

// An update draws one segment a trace: two in one chart, four in two.
TEST(ZerovaDisplay, EachUpdateDrawsOneSegmentPerTrace) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> start;
        int traces;
    };
    const Case cases[] = {
        {"CO2 calibration", [](Rig& r) { r.StartCO2(); }, 2},
        {"H2O calibration", [](Rig& r) { r.StartH2O(); }, 2},
        {"reset", [](Rig& r) { r.StartReset(); }, 4},
        {"check", [](Rig& r) { r.StartCheck(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.start(rig);
        rig.ctrl->CalibGases(1500, 1000, 1010, 20, 15, 16);
        const int before = Polylines(*rig.ctrl->GetPicture());
        const int index = rig.ctrl->GetPointIndex();
        rig.ctrl->CalibGases(1500, 1001, 1011, 20, 15.1f, 16.1f);
        EXPECT_EQ(Polylines(*rig.ctrl->GetPicture()) - before, c.traces);
        EXPECT_EQ(rig.ctrl->GetPointIndex(), index + 1);
    }
}

// The calibration check keeps a band for its four status texts below the
// header; the other functions start their charts right under it.
TEST(ZerovaDisplay, OnlyTheCheckHasAStatusBand) {
    Rig check;
    check.StartCheck();
    Rig reset;
    reset.StartReset();
    const auto& a = check.ctrl->GetLayout();
    const auto& b = reset.ctrl->GetLayout();
    EXPECT_EQ(a.co2Panel.top, 2 * a.h + 33);
    EXPECT_EQ(b.co2Panel.top, CZerovaCtrl::kHeaderHeight);
    EXPECT_EQ(a.band, (platform::Rect{2, 27, 598, 27 + 2 * a.h + 6}));
    EXPECT_TRUE(b.band.IsEmpty());
}

// Values beyond an axis are drawn on its edge.
TEST(ZerovaDisplay, ValuesBeyondAnAxisSitOnItsEdge) {
    Rig rig;
    rig.StartCO2();
    rig.ctrl->CalibGases(1500, 5000, -300, 20, 15, 16);
    const platform::Rect plot = rig.ctrl->GetLayout().co2Plot;
    const Primitive* ref = LastSegment(*rig.ctrl->GetPicture(), 0xFF0000);
    const Primitive* an = LastSegment(*rig.ctrl->GetPicture(), 0x0000FF);
    ASSERT_TRUE(ref && an);
    EXPECT_EQ(ref->points.back().y, plot.top);
    EXPECT_EQ(an->points.back().y, plot.bottom);
    EXPECT_EQ(ref->points.back().x, plot.left);
}

// When 377 points have been drawn, the next moves the right half of the
// traces to the left, lands in the middle (index 189) and the time axis
// moves on by half a screen.
TEST(ZerovaDisplay, AFullScreenScrollsByHalf) {
    Rig rig;
    rig.StartCO2();
    const platform::Rect plot = rig.ctrl->GetLayout().co2Plot;
    for (int i = 0; i <= 376; ++i) {
        // High over the right half, so that it can be found after the move.
        const float co2 = i >= 300 ? 2500.0f : 500.0f;
        rig.ctrl->CalibGases(1500, co2, co2, 20, 15, 16);
    }
    EXPECT_EQ(rig.ctrl->GetPointIndex(), 377);
    EXPECT_EQ(rig.ctrl->GetXAxisStart(), 0);
    rig.ctrl->CalibGases(1500, 1000, 1000, 20, 15, 16);
    EXPECT_EQ(rig.ctrl->GetPointIndex(), 190);
    EXPECT_EQ(rig.ctrl->GetXAxisStart(), 5);

    const platform::OffscreenSurface& picture = *rig.ctrl->GetPicture();
    const Primitive* ref = LastSegment(picture, 0xFF0000);
    ASSERT_TRUE(ref);
    const int x189 = plot.left + static_cast<int>(std::lround(189 * plot.Width() / 375.0));
    EXPECT_EQ(ref->points.back().x, x189);
    EXPECT_EQ(ref->points.front().x, plot.left + plot.Width() / 2);
    // The high part of the old right half now lies in the left half.
    const int yHigh = plot.bottom - static_cast<int>(std::lround(2500 * plot.Height() / 3000.0));
    bool moved = false;
    for (const Primitive& p : picture.Primitives()) {
        if (p.kind == Primitive::Kind::Polyline && p.pen.color == 0xFF0000 && p.clip &&
            p.points.back().y == yHigh && p.points.back().x < plot.left + plot.Width() / 2) {
            moved = true;
        }
    }
    EXPECT_TRUE(moved);
    std::vector<std::string> timeLabels;
    for (const Primitive& p : picture.Primitives()) {
        if (p.kind == Primitive::Kind::Text && p.rect.top > plot.bottom) {
            timeLabels.push_back(p.text);
        }
    }
    const std::vector<std::string> expected = {"5",  "6",  "7",  "8",  "9", "10",
                                               "11", "12", "13", "14", "15"};
    EXPECT_EQ(timeLabels, expected);
}

// A control too small for its charts keeps its last layout (and draws with
// it) until it is large enough again.
TEST(ZerovaDisplay, ATooSmallControlKeepsItsLastLayout) {
    Rig rig;
    rig.StartCO2();
    const CZerovaCtrl::Layout before = rig.ctrl->GetLayout();
    rig.ctrl->MoveWindow(0, 0, 120, 40);
    rig.ctrl->CalibGases(1500, 1000, 1010, 20, 15, 16);
    EXPECT_EQ(rig.ctrl->GetLayout().co2Plot, before.co2Plot);
    EXPECT_EQ(rig.ctrl->GetLayout().client, before.client);
    ASSERT_NE(rig.ctrl->GetPicture(), nullptr);
    EXPECT_GT(Polylines(*rig.ctrl->GetPicture()), 0);
    rig.ctrl->MoveWindow(0, 0, 800, 500);
    rig.ctrl->CalibGases(1500, 1000, 1010, 20, 15, 16);
    EXPECT_EQ(rig.ctrl->GetLayout().client, (platform::Rect{0, 0, 800, 500}));
    // A resize starts the traces again: its own update and this line.
    EXPECT_EQ(rig.ctrl->GetPointIndex(), 2);
}

}  // namespace
}  // namespace zerovatest
