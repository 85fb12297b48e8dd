#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "controls/graph/tests/PlotwickTestRig.h"
#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"

using gr1test::Rig;
using platform::Primitive;

namespace {

using Kind = Primitive::Kind;

// Writes the picture beside the test binary for a person to look at.
void SaveSvg(const platform::RecordingCanvas& canvas, platform::Size size, const char* name) {
    platform::SvgRenderer::Save(name, canvas.Primitives(), size);
}

std::vector<const Primitive*> FillsOf(const platform::RecordingCanvas& c, platform::Color colour) {
    std::vector<const Primitive*> found;
    for (const Primitive& p : c.Primitives()) {
        if (p.IsFill() && p.brush.color == colour) {
            found.push_back(&p);
        }
    }
    return found;
}

bool HasPolyline(const platform::RecordingCanvas& c, const std::vector<platform::Point>& points,
                 platform::Color colour) {
    return std::any_of(c.Primitives().begin(), c.Primitives().end(), [&](const Primitive& p) {
        return p.kind == Kind::Polyline && p.points == points && p.pen.color == colour;
    });
}

struct Plotted {
    Rig rig{480, 320};

    int X(int sample) const {
        const auto& l = rig.ctrl->GetLayout();
        return l.plot.left + static_cast<int>(sample * l.pixelsPerSample);
    }
    int Y(int var, float value) const {
        const auto& l = rig.ctrl->GetLayout();
        const int min = rig.ctrl->GetPrefs().TimePlotMin[static_cast<size_t>(var)];
        const int y = l.plot.bottom -
                      static_cast<int>((value - min) * l.pixelsPerUnit[static_cast<size_t>(var)]);
        return std::clamp(y, l.plot.top, l.plot.bottom);
    }
};

// CO2 reference rising from 400, a zero (mode 5) for three samples, a
// record of each kind and the ends of two record blocks.
TEST(GraphRender, TimePlotWithRecordMarkersAndBlockBars) {
    Plotted t;
    Rig& rig = t.rig;
    for (int i = 0; i < 40; ++i) {
        if (i == 18) {
            rig.ctrl->DrawRecordBlockEnd(128);
        }
        if (i == 30) {
            rig.ctrl->DrawRecordBlockEnd(32);
        }
        if (i == 25) {
            rig.ctrl->RecordTaken(2);  // the recording's own record: a cross
        }
        const int16_t mode = (i >= 10 && i < 13) ? 5 : 40;
        rig.Line(400.0f + 20 * i, -30.0f + i, 0, mode);
        if (i == 15) {
            rig.ctrl->RecordTaken(0);
        }
        if (i == 20) {
            rig.ctrl->RecordTaken(4);
        }
    }
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    SaveSvg(screen, {480, 320}, "plotwick-time-plot.svg");

    const auto& l = rig.ctrl->GetLayout();
    // Block bars: once, for the first variable drawn, nested at the sample's x.
    struct Bar {
        platform::Color colour;
        int width;
        int count;
    };
    const Bar bars[] = {{0xDDFF51, 9, 1}, {0x39BF8F, 7, 1}, {0x4CFFBF, 4, 2}};
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.width);
        const auto fills = FillsOf(screen, bar.colour);
        ASSERT_EQ(static_cast<int>(fills.size()), bar.count);
        const int left = t.X(18) - bar.width / 2 + 1;
        EXPECT_EQ(fills[0]->rect,
                  (platform::Rect{left, l.plot.top + 1, left + bar.width - 2, l.plot.bottom - 1}));
    }

    // Markers in the colour of each variable: a diamond with its stem for a
    // key-press record, a square for an add-on record, a cross otherwise.
    const int x15 = t.X(15);
    const int y15 = t.Y(0, 400 + 20 * 15);
    EXPECT_TRUE(HasPolyline(
        screen, {{x15, y15 - 3}, {x15 + 3, y15}, {x15, y15 + 3}, {x15 - 3, y15}, {x15, y15 - 3}},
        0x000000));
    EXPECT_TRUE(HasPolyline(screen, {{x15, y15 - 5}, {x15, y15 + 5}}, 0x000000));
    const int x20 = t.X(20);
    const int y20 = t.Y(1, -30 + 20);
    EXPECT_TRUE(HasPolyline(screen,
                            {{x20 - 3, y20 - 3},
                             {x20 + 3, y20 - 3},
                             {x20 + 3, y20 + 3},
                             {x20 - 3, y20 + 3},
                             {x20 - 3, y20 - 3}},
                            0x0000FF));
    const int x25 = t.X(25);
    const int y25 = t.Y(0, 400 + 20 * 25);
    EXPECT_TRUE(HasPolyline(screen, {{x25 - 5, y25 - 5}, {x25 + 5, y25 + 5}}, 0x000000));

    // The zero is drawn with the wide pen and labelled on the current variable.
    const bool widePen = std::any_of(screen.Primitives().begin(), screen.Primitives().end(),
                                     [&](const Primitive& p) {
                                         return p.kind == Kind::Polyline && p.pen.width == 5 &&
                                                p.points.size() == 2 && p.points[1].x == t.X(11);
                                     });
    EXPECT_TRUE(widePen);
    const Primitive* zero = screen.FindText("Z");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->textColor, 0xFFFFFFu);
    const auto texts = screen.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Z"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "W"), 0);

    // Axis labels of CO2 reference and the 10-minute window.
    for (const char* text : {"2000", "0", "0:00", "0:10", "&D"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(screen.FindText(text == std::string("&D") ? "D" : text), nullptr);
    }
    EXPECT_EQ(screen.FillAt({l.swatch.left + 1, l.swatch.bottom - 2})->brush.color, 0x000000u);
}

// Mode changes close in time: the LED tuning at once at the start (its
// label pushed to the plot's left edge), then a zero and a differential
// balance one sample apart, a record at the last of them. Each label shows
// once, none on another, each still ending at its change.
TEST(GraphRender, ModeLabelsCloseInTimeLieApart) {
    Plotted t;
    Rig& rig = t.rig;
    const int16_t modes[] = {101, 102, 40, 40, 40, 40, 40, 40, 40, 40, 5, 6, 40, 40};
    for (int i = 0; i < 14; ++i) {
        rig.Line(400.0f, 0, 0, modes[i]);
        if (i == 11) {
            rig.ctrl->RecordTaken(0);  // draws the differential balance again
        }
    }
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    SaveSvg(screen, {480, 320}, "plotwick-mode-labels.svg");
    const auto& l = rig.ctrl->GetLayout();
    struct Label {
        const char* text;
        int sample;
    };
    const Label labels[] = {{"LT", 0}, {"CT", 1}, {"Z", 10}, {"DB", 11}};
    std::vector<platform::Rect> boxes;
    for (const Label& label : labels) {
        SCOPED_TRACE(label.text);
        std::vector<platform::Rect> drawn;
        for (const Primitive& p : screen.Primitives()) {
            if (p.kind == Kind::Text && p.text == label.text) {
                drawn.push_back(p.clip ? p.rect.Intersect(*p.clip) : p.rect);
            }
        }
        ASSERT_FALSE(drawn.empty());
        // Drawn again after the record: at the same place.
        for (const platform::Rect& r : drawn) {
            EXPECT_EQ(r, drawn.front());
        }
        // Its box: the fill in the trace's colour that holds it.
        const auto fills = FillsOf(screen, 0x000000);
        const auto box = std::find_if(fills.begin(), fills.end(), [&](const Primitive* f) {
            return f->rect.Intersect(drawn.front()) == drawn.front();
        });
        ASSERT_NE(box, fills.end());
        const platform::Rect r = (*box)->rect;
        EXPECT_EQ(r.right, std::max(t.X(label.sample), l.plot.left + r.Width()));
        EXPECT_TRUE(r.top >= l.plot.top && r.bottom <= l.plot.bottom);
        for (const platform::Rect& other : boxes) {
            EXPECT_TRUE(r.Intersect(other).IsEmpty()) << "on another label";
        }
        boxes.push_back(r);
    }
}

TEST(GraphRender, DataPlotOfCiAgainstPn) {
    Plotted t;
    Rig& rig = t.rig;
    const struct {
        float pn, ci;
    } points[] = {{-5, 100}, {10, 800}, {10, 800}, {25, 1500}, {60, 2500}};
    for (const auto& p : points) {
        rig.ctrl->CalculatedVariables(p.pn, p.ci, 0, 0, 0, 0);
        rig.ctrl->PelnoMode(40);
        rig.ctrl->MeasuredVariables(400, 0, 0, 0, 0);
    }
    rig.ctrl->RecordTaken(0);
    rig.ctrl->ToggleGraphMode();
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    SaveSvg(screen, {480, 320}, "plotwick-data-plot.svg");

    const auto& l = rig.ctrl->GetLayout();
    auto px = [&](float pn) {
        return std::clamp(l.plot.left + static_cast<int>((pn + 10) * l.xPixelsPerUnit), l.plot.left,
                          l.plot.right);
    };
    auto py = [&](float ci) {
        return std::clamp(l.plot.bottom - static_cast<int>(ci * l.yPixelsPerUnit), l.plot.top,
                          l.plot.bottom);
    };
    // Each point is a cross; the repeated one is drawn once; the record is a
    // diamond; a value beyond the axes stays on the plot's edge.
    std::vector<std::vector<platform::Point>> crosses;
    for (const auto& p : points) {
        const int x = px(p.pn);
        const int y = py(p.ci);
        crosses.push_back({{x - 5, y - 5}, {x + 5, y + 5}});
    }
    crosses.erase(std::unique(crosses.begin(), crosses.end()), crosses.end());
    ASSERT_EQ(crosses.size(), 4u);
    const auto drawn = std::count_if(
        screen.Primitives().begin(), screen.Primitives().end(), [&](const Primitive& prim) {
            return prim.kind == Kind::Polyline &&
                   std::find(crosses.begin(), crosses.end(), prim.points) != crosses.end();
        });
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(px(60), l.plot.right);
    EXPECT_EQ(py(2500), l.plot.top);
    const int xr = px(60);
    const int yr = py(2500);
    EXPECT_TRUE(HasPolyline(
        screen, {{xr, yr - 3}, {xr + 3, yr}, {xr, yr + 3}, {xr - 3, yr}, {xr, yr - 3}}, 0x000000));

    for (const char* text : {"Ci", "Pn", "2000", "-10", "50", "T"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(screen.FindText(text), nullptr);
    }
    EXPECT_FALSE(screen.FindText("Cr"));  // the variable button is hidden
}

// A range that the checks could not make positive (an add-on variable whose
// definition has equal defaults) is drawn flat on the bottom line.
TEST(GraphRender, ZeroRangeDrawsOnTheBottomLine) {
    Plotted t;
    Rig& rig = t.rig;
    rig.events.addOn = [](int16_t asked, gr1test::RecordingEvents::AddOnAnswer& a) {
        a = {asked, 0, 0, 0, 0, "Z", "Zero", ""};
        return true;
    };
    CSetFile set;
    set.SetDefaultGraphs();
    // Written straight into the control's preferences path: a file is needed.
    const std::string path =
        testing::TempDir() + "plotwick-zero-range-" + std::to_string(::getpid()) + ".set";
    set.m_Path = path;
    set.SetDefaultSet(0);
    set.m_Graph.TimePlotVar[0] = 13;
    set.m_Graph.TimePlotMax[0] = 0;
    set.m_Graph.TimePlotMin[0] = 0;
    ASSERT_EQ(set.DoSave(), 1);
    ASSERT_EQ(rig.ctrl->LoadSetGraphPref(path, 0, 0, 1), 1);
    std::remove(path.c_str());
    ASSERT_EQ(rig.ctrl->GetPrefs().TimePlotMax[0], rig.ctrl->GetPrefs().TimePlotMin[0]);

    for (int i = 0; i < 5; ++i) {
        rig.ctrl->CalculatedVariables(0, 0, 0, 0, 0, 0);
        rig.ctrl->PluginVariables(1, 1e30f, 0);
        rig.ctrl->MeasuredVariables(0, 0, 0, 0, 0);
    }
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    const auto& l = rig.ctrl->GetLayout();
    EXPECT_EQ(l.pixelsPerUnit[0], 0.0);
    EXPECT_TRUE(HasPolyline(screen, {{t.X(3), l.plot.bottom}, {t.X(4), l.plot.bottom}}, 0x000000));
}

}  // namespace
