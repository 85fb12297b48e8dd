// The results panel of one phase and the names it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/fluorescence/results/CFluorNamePainter.h"
#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace {

using platform::Primitive;
using platform::Rect;

constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);
constexpr platform::Color kRed = platform::Rgb(255, 0, 0);

// n may be 0, which gives an empty trace, but not negative: the cast would turn it into a huge
// size.
std::vector<int16_t> Samples(int n, int16_t value) {
    return std::vector<int16_t>(static_cast<size_t>(n), value);
}

struct Panel : ::testing::Test {
    platform::ManualClock clock{0};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window window{ui, "results"};
    CFluorNamePainter painter;
    const Rect client{0, 0, 640, 480};

    // An Fv/Fm phase with a pre, data and post trace.
    static CFluorTraceSet FvFm(int pre, int data, int post, int16_t peak) {
        CFluorTraceSet set;
        set.m_params.type = kFluorTypeFvFm;
        set.m_params.phase = kFluorTypeNone;
        // The results agree with each other: 1864 - 398 = 1466, and 1466 / 1864 = 0.7865.
        set.m_params.resultA = 398;
        set.m_params.resultB = 1864;
        set.m_params.resultC = 1466;
        set.m_params.resultD = 0.7865f;
        set.m_params.par = 500;
        set.m_params.pn = 3.5f;
        set.m_params.gain = 50;
        set.m_params.modulationLevel = 3;
        set.m_params.modulatingLed = 1;
        // Duration and pulse width are in tenths of a second, so 32 is drawn as 3.2s and 7 as
        // 0.7s.
        set.m_params.duration = 32;
        set.m_params.pulseIntensity = 5100;
        set.m_params.pulseWidth = 7;
        // The third value is the weekday and the fourth the day of the month, as in the Windows
        // layout; 14, 7, 9 is the clock time.
        set.m_params.time = {2024, 3, 2, 5, 14, 7, 9, 0};
        set.SetTrace(CFluorTraceSet::kPre, Samples(pre, 400));
        std::vector<int16_t> d = Samples(data, 420);
        if (!d.empty()) {
            // Only the last data sample takes the peak; the rest lie flat at 400, 420 and 410.
            // Without data samples the peak is not used, hence the check for an empty vector.
            d.back() = peak;
        }
        set.SetTrace(CFluorTraceSet::kData, d);
        set.SetTrace(CFluorTraceSet::kPost, Samples(post, 410));
        return set;
    }
    // Compares whole texts, so "3" does not count "3.50" or "300ms>".
    static int Count(const platform::OffscreenSurface& s, const std::string& text) {
        const std::vector<std::string> texts = s.Texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
};

TEST_F(Panel, TheTopValueIsTheLargestSampleRoundedUp) {
    const struct {
        int16_t largest;
        int top;
    } cases[] = {{1234, 1500}, {300, 300}, {301, 400}, {500, 500}, {501, 1000}, {0, 0}, {42, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        CFluorTraceSet set;
        set.SetTrace(CFluorTraceSet::kPre, Samples(3, 0));
        // The largest value stands in the post trace while the pre trace is all zero, so the scale
        // has to look beyond the first trace. Values up to 500 go up to the next 100 and larger
        // ones to the next 500: 301 gives 400, 501 gives 1000 and 1234 gives 1500. A value already
        // on a step stays, and 0 stays 0.
        set.SetTrace(CFluorTraceSet::kPost, std::vector<int16_t>{c.largest, 0});
        int pre = 0, data = 0, post = 0, top = 0;
        // Returns the samples of all traces together, here 3 + 0 + 2.
        EXPECT_EQ(set.GetTraceScale(pre, data, post, top), 5);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(std::vector<int>({pre, data, post}), std::vector<int>({3, 0, 2}));
    }
}

TEST_F(Panel, AnEmptySetShowsNoDataOrNoTraceData) {
    Rect graph;
    CFluorTraceSet none;
    ASSERT_EQ(none.DrawPanel(&window, client, graph, painter, nullptr, nullptr), 1);
    EXPECT_EQ(Count(none.PanelImage(), "No Data"), 1);
    EXPECT_EQ(Count(none.PanelImage(), "MODLed"), 0) << "no settings for type 100";

    CFluorTraceSet fo;
    // Setting the type is enough to bring in the results table and the settings; only the graph
    // depends on the traces.
    fo.m_params.type = kFluorTypeFo;
    fo.m_params.resultA = 412;
    ASSERT_EQ(fo.DrawPanel(&window, client, graph, painter, nullptr, nullptr), 1);
    EXPECT_EQ(Count(fo.PanelImage(), "No Trace Data"), 1);
    EXPECT_EQ(Count(fo.PanelImage(), "412"), 1) << "the results table beside it";
    EXPECT_EQ(Count(fo.PanelImage(), "MODLed"), 1);
    // Without a window nothing is drawn.
    EXPECT_EQ(fo.DrawPanel(nullptr, client, graph, painter, nullptr, nullptr), 0);
}

TEST_F(Panel, TheResultsTableListsTheQuantitiesOfTheType) {
    // The peak equals resultB on purpose of the count below: the axis shows the rounded 2000, so
    // "1864" comes from the results table alone.
    CFluorTraceSet set = FvFm(30, 32, 31, 1864);
    Rect graph, slider, arrow;
    ASSERT_EQ(set.DrawPanel(&window, client, graph, painter, &slider, &arrow), 1);
    const platform::OffscreenSurface& s = set.PanelImage();
    // "Fl[1] = 400" is the selected sample, numbered from 1 although the cursor counts from 0; 400
    // is the first value of the pre trace.
    for (const char* text : {"398",         "1864",        "1466",
                             "0.7865",      "PAR",         "500",
                             "Pn",          "3.50",        "Error",
                             "None",        "Fl[1] = 400", "@ 14:07:09",
                             "MODLed",      "On",          "50%",
                             "MODLevel",    "3",           "Duration",
                             "3.2s",        "Intensity",   "5100 \xC2\xB5mol/m\xC2\xB2/s",
                             "Pulse Width", "0.7s"}) {
        EXPECT_EQ(Count(s, text), 1) << text;
    }
    // Fv/Fm's name: F with the subscripts v and m.
    EXPECT_GE(Count(s, "v"), 2);
    // Subscripts are drawn as texts of their own, so the single letters can be counted.
    EXPECT_GE(Count(s, "m"), 2);
    // The separators after the pre and the data samples: 300 ms and 620 ms.
    EXPECT_EQ(Count(s, "300ms>"), 1);
    // A sample stands for 10 ms: the 30 pre samples end at 300 ms, and 30 + 32 samples at 620 ms.
    EXPECT_EQ(Count(s, "<620ms"), 1);
    // The slider under the graph; the cursor starts at the first sample.
    EXPECT_EQ(set.GetCursor(), 0);
    EXPECT_EQ(slider.left, graph.left);
    EXPECT_GT(slider.top, graph.bottom);
    EXPECT_FALSE(arrow.IsEmpty());
    // Without a slider the cursor goes.
    set.DrawPanel(&window, client, graph, painter, nullptr, nullptr);
    // The cursor belongs to the set and outlives a drawing, so the second call has to reset it to
    // -1 for the sample's text to go.
    EXPECT_EQ(set.GetCursor(), -1);
    EXPECT_EQ(Count(set.PanelImage(), "Fl[1] = 400"), 0);
    // Leaves the picture in the test's temporary directory to be looked at; no check depends on
    // it.
    platform::SvgRenderer::Save(::testing::TempDir() + "fluor-results-panel.svg",
                                set.PanelImage().Primitives(), set.PanelImage().GetSize());
}

TEST_F(Panel, AStatusByteListsEachErrorOnALineOfItsOwn) {
    CFluorTraceSet set = FvFm(5, 10, 5, 900);
    // 0x05 has bits 0 and 2 set, so two errors are expected.
    set.m_params.status = 0x05;
    Rect graph;
    set.DrawPanel(&window, client, graph, painter, nullptr, nullptr);
    // The pointers that find returns lead into this list, so the set must not be drawn again while
    // they are in use.
    const std::vector<Primitive>& all = set.PanelImage().Primitives();
    auto find = [&](const std::string& text) -> const Primitive* {
        for (const Primitive& p : all) {
            if (p.kind == Primitive::Kind::Text && p.text == text) {
                return &p;
            }
        }
        return nullptr;
    };
    const Primitive* error = find("Error");
    // An error's text is drawn in pieces and find compares whole pieces, so the spaces belong to
    // the search text.
    const Primitive* low = find(" low");
    const Primitive* notAbove = find(" <= ");
    ASSERT_NE(error, nullptr);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(notAbove, nullptr);
    EXPECT_EQ(error->textColor, kRed);
    EXPECT_EQ(low->textColor, kBlue);
    EXPECT_EQ(notAbove->textColor, kBlue);
    EXPECT_GT(low->rect.top, error->rect.top);
    EXPECT_GT(notAbove->rect.top, low->rect.top);
    EXPECT_EQ(find("None"), nullptr);
}

TEST_F(Panel, LongTracesGetAGridLineEverySecond) {
    const struct {
        int samples;
        const char* label;
        int lines;
    } cases[] = {{1002, "[1000 ms]", 10}, {1001, "[100 ms]", 99}, {31, "[100 ms]", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        // At 10 ms a sample, 1002 samples span 10010 ms and get lines at 1000 to 10000 ms, which
        // is 10. 1001 samples span exactly 10000 ms and still use the 100 ms grid: lines at 100 to
        // 9900 ms, 99 in all, with none on the right edge. 31 samples span 300 ms and get 2.
        CFluorTraceSet set = FvFm(0, c.samples, 0, 1000);
        Rect graph;
        set.DrawPanel(&window, client, graph, painter, nullptr, nullptr);
        EXPECT_EQ(Count(set.PanelImage(), c.label), 1);
        int vertical = 0;
        for (const Primitive& p : set.PanelImage().Primitives()) {
            // A grid line is a light grey line of two points with the same x. The test leaves out
            // pre and post samples, so the data trace alone sets the time span.
            if (p.kind == Primitive::Kind::Polyline &&
                p.pen.color == platform::Rgb(192, 192, 192) && p.points.size() == 2 &&
                p.points[0].x == p.points[1].x) {
                ++vertical;
            }
        }
        EXPECT_EQ(vertical, c.lines);
    }
}

TEST_F(Panel, OneSampleAndAllZeroSamplesStillDraw) {
    CFluorTraceSet zeros = FvFm(0, 0, 0, 0);
    // Replaces the empty traces with 3 + 4 zero samples, which the panel draws as one line of 7
    // points.
    zeros.SetTrace(CFluorTraceSet::kPre, Samples(3, 0));
    zeros.SetTrace(CFluorTraceSet::kData, Samples(4, 0));
    const struct {
        const char* name;
        CFluorTraceSet set;
        size_t points;  // of the trace's line
    } cases[] = {{"one sample", FvFm(0, 1, 0, 500), 2}, {"all zero", zeros, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFluorTraceSet set;
        // The cases are const and DrawPanel changes the set it draws, so each case is drawn from a
        // copy.
        set.CopyFrom(c.set);
        Rect graph, slider, arrow;
        ASSERT_EQ(set.DrawPanel(&window, client, graph, painter, &slider, &arrow), 1);
        EXPECT_FALSE(graph.IsEmpty());
        const Primitive* line = nullptr;
        for (const Primitive& p : set.PanelImage().Primitives()) {
            // The trace is recognised by its black pen, its number of points and its start at the
            // graph's left edge; of several matches the last one drawn is kept.
            if (p.kind == Primitive::Kind::Polyline && p.pen.color == 0 &&
                p.points.size() == c.points && p.points.front().x == graph.left) {
                line = &p;
            }
        }
        ASSERT_NE(line, nullptr);
        const bool single = c.points == 2;
        for (const platform::Point& point : line->points) {
            if (single) {
                // A single sample has no step to the next one, so the line's two points share the
                // same x.
                EXPECT_EQ(point.x, graph.left) << "a single sample stands at the left";
            } else {
                EXPECT_EQ(point.y, graph.bottom) << "a top value of 0 lays the trace at the bottom";
            }
        }
    }
}

TEST_F(Panel, APanelSmallerThanTheMinimumIsDrawnAtTheMinimum) {
    const int t = painter.GetFont().Metrics().height;
    const int w = painter.GetFont().Width("ModLed [Off]  Dur[5.6]");
    // The expected size is built from the font's own measures, so it follows a change of font; a
    // change of the panel's margins or of its widest settings text has to be repeated here.
    const int least = 2 * w + painter.GetFont().Width("1000") + 6;
    CFluorTraceSet fo = FvFm(3, 4, 3, 800);
    fo.m_params.type = kFluorTypeFo;
    Rect graph;
    fo.DrawPanel(&window, {0, 0, 20, 10}, graph, painter, nullptr, nullptr);
    EXPECT_EQ(fo.PanelImage().GetSize().cy, 13 * t + 48);
    EXPECT_EQ(fo.PanelImage().GetSize().cx, least);
    // Fv/Fm's settings take more: its pulse's intensity beside its label.
    CFluorTraceSet fvfm = FvFm(3, 4, 3, 800);
    fvfm.DrawPanel(&window, {0, 0, 20, 10}, graph, painter, nullptr, nullptr);
    // The height is the same for both types; only the width grows with the settings.
    EXPECT_EQ(fvfm.PanelImage().GetSize().cy, 13 * t + 48);
    EXPECT_GT(fvfm.PanelImage().GetSize().cx, least);
}

TEST_F(Panel, ARecalculatedPairShowsItsOwnColumn) {
    CFluorTraceSet set = FvFm(3, 4, 3, 800);
    set.m_params.type = kFluorTypePaired;
    set.m_params.phase = kFluorTypePsii;
    set.m_params.qP = 0.5f;
    set.m_params.qN = 0.25f;
    // Copies type and phase along with the results, then changes only qP and qN, so a value of the
    // second column cannot pass for one of the first. The four numbers are exact as floats and
    // print without rounding.
    set.m_recalc = set.m_params;
    set.m_recalc.resultsPresent = 1;
    set.m_recalc.qP = 0.625f;
    set.m_recalc.qN = 0.125f;
    Rect graph;
    set.DrawPanel(&window, client, graph, painter, nullptr, nullptr);
    const platform::OffscreenSurface& s = set.PanelImage();
    for (const char* text : {"'Org'", "Recal", "0.5000", "0.6250", "0.2500", "0.1250", "PSR@"}) {
        EXPECT_EQ(Count(s, text), 1) << text;
    }
    // The phiPSII heading: the capital phi in the symbol font.
    bool phi = false;
    for (const Primitive& p : s.Primitives()) {
        phi = phi || (p.text == "\xCE\xA6" && p.font.face == "Symbol");
    }
    EXPECT_TRUE(phi);
}

// The results window of "KFL Calculation Results" as the dialog opens: right
// of the OK button to the client's right edge, down to 10 pixels above its
// bottom.
Rect ResultsWindowOfTheDialog() {
    // Starts from the dialog's template and not from a fixed size, so a change to the dialog's
    // layout changes what the panel has to fit into. The template is in dialog units, which
    // MapDialogRect turns into pixels by the dialog's font.
    const platform::DialogTemplate& t = res::dialogs::CalcResults();
    const Rect client = platform::MapDialogRect(t.rect, t.font);
    for (const platform::ControlTemplate& c : t.controls) {
        if (c.id == platform::IDOK) {
            const Rect ok = platform::MapDialogRect(c.rect, t.font);
            // Only the size matters, so the rectangle starts at 0, 0. With a client of 800 by 500
            // and an OK button ending at x 90 and starting at y 10, it would be 700 wide and 480
            // high.
            return {0, 0, client.right - (ok.right + 10), client.Height() - 10 - ok.top};
        }
    }
    // Without an OK button the result is empty, and the caller stops on that.
    return {};
}

// Every text of the panel has a cell of its own inside the panel, whatever
// the table holds: the time stays under the last row, the selected sample
// above the settings, the axes' labels and the separators' boxes apart. The
// panel fits the results dialog's window as it opens, the longest table
// too; a window smaller than that gets a larger panel, which it clips.
TEST_F(Panel, NoTextIsDrawnOverAnother) {
    const auto phase = [](int16_t type, int16_t phase, uint8_t status) {
        // Starts from the Fv/Fm set for its traces and settings, then overrides the results with
        // long values such as 123.4567 and -12.75, which need the most room in their cells.
        CFluorTraceSet set = FvFm(30, 60, 31, 1864);
        set.m_params.type = type;
        set.m_params.phase = phase;
        set.m_params.status = status;
        set.m_params.resultD = 0.6523f;
        set.m_params.qP = 0.8125f;
        set.m_params.qN = 0.3750f;
        set.m_params.npq = 1.2500f;
        set.m_params.etr = 123.4567f;
        set.m_params.pn = -12.75f;
        set.m_params.time = {2024, 3, 2, 5, 19, 38, 46, 0};
        return set;
    };
    CFluorTraceSet pair = phase(kFluorTypePaired, kFluorTypePsii, 0);
    // resultsPresent in the recalculated block brings in the second value column, the widest form
    // of the table.
    pair.m_recalc = pair.m_params;
    pair.m_recalc.resultsPresent = 1;
    const Rect dialog = ResultsWindowOfTheDialog();
    ASSERT_FALSE(dialog.IsEmpty());
    const Rect tiny{0, 0, 20, 10};
    const struct {
        const char* name;
        CFluorTraceSet set;
        Rect client;
        bool fits;  // the panel is no larger than the window
    } cases[] = {
        {"phiPSII with the selected sample", phase(kFluorTypePsii, kFluorTypeNone, 0), dialog,
         true},
        {"[LA] phiPSII", phase(kFluorTypeLaPsii, kFluorTypeNone, 0), dialog, true},
        {"a recalculated pair", pair, dialog, true},
        {"Fv/Fm with two errors", phase(kFluorTypeFvFm, kFluorTypeNone, 0x05), dialog, true},
        {"Fo'", phase(kFluorTypeFoPrime, kFluorTypeNone, 0), dialog, true},
        {"phiPSII with every error", phase(kFluorTypePsii, kFluorTypeNone, 0x47), dialog, true},
        {"phiPSII at the smallest", phase(kFluorTypePsii, kFluorTypeNone, 0x47), tiny, false},
        {"Fv/Fm at the smallest", phase(kFluorTypeFvFm, kFluorTypeNone, 0), tiny, false},
    };
    // 0x47 has bits 0, 1, 2 and 6 set, so its case lists four errors and makes the longest table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFluorTraceSet set;
        set.CopyFrom(c.set);
        Rect graph, slider, arrow;
        ASSERT_EQ(set.DrawPanel(&window, c.client, graph, painter, &slider, &arrow), 1);
        const platform::Size size = set.PanelImage().GetSize();
        // With the tiny window the panel is larger than its client, so only the overlap checks
        // below apply there.
        if (c.fits) {
            EXPECT_LE(size.cy, c.client.Height()) << "the panel fits the dialog's window";
            EXPECT_LE(size.cx, c.client.Width()) << "the panel fits the dialog's window";
        }
        std::vector<std::pair<Rect, std::string>> cells;
        for (const Primitive& p : set.PanelImage().Primitives()) {
            if (p.kind != Primitive::Kind::Text) {
                continue;
            }
            // What counts is the part of a text that shows: a rectangle may reach into its
            // neighbour's as long as its clip cuts it off first.
            const Rect cell = p.clip ? p.rect.Intersect(*p.clip) : p.rect;
            EXPECT_FALSE(cell.IsEmpty()) << p.text << " shows nothing";
            // The intersection equals the cell only if the cell lies wholly inside the panel.
            EXPECT_EQ(cell.Intersect({0, 0, size.cx, size.cy}), cell) << p.text << " outside";
            // Each text is compared with those drawn before it, so every pair is checked once.
            for (const auto& [other, text] : cells) {
                EXPECT_TRUE(cell.Intersect(other).IsEmpty())
                    << '"' << p.text << "\" over \"" << text << '"';
            }
            cells.emplace_back(cell, p.text);
        }
        // Keeps the test from passing on a nearly empty panel, where there would be little to
        // overlap.
        EXPECT_GT(cells.size(), 20u);
    }
}

TEST(NamePainter, PlotLabelsAndNames) {
    CFluorNamePainter painter;
    painter.SetFontSize(2);
    EXPECT_EQ(painter.GetFont().height, 22);
    EXPECT_EQ(painter.GetSymbolFont().height, 24);
    // A size that is not known falls back to size 0, the font 16 high, which the rest of this test
    // then uses.
    painter.SetFontSize(7);
    EXPECT_EQ(painter.GetFontSize(), 0);
    EXPECT_EQ(painter.GetFont().height, 16);

    const struct {
        int type;
        std::vector<std::string> texts;
        bool sized;
    } cases[] = {
        {2, {"HQV=", "F", "v", "/", "F", "m"}, true},
        {30, {"HQV=", "\xCE\xA6", "PSII"}, true},
        {40, {"HQV=", "F", "o'"}, true},
        {5, {"HQV="}, false},
        {100, {"HQV="}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        platform::OffscreenSurface dc({200, 40});
        dc.SelectFont(painter.GetFont());
        const platform::Size size = painter.DrawPlotLabel(dc, c.type, 0, 0);
        EXPECT_EQ(dc.Texts(), c.texts);
        // The returned size covers the name and not the prefix: for types 5 and 100 "HQV=" is
        // still drawn, but the width is 0.
        EXPECT_EQ(size.cx > 0, c.sized);
    }
    // A subscript sits at the bottom of the line, in a font half as high.
    platform::OffscreenSurface dc({200, 40});
    dc.SelectFont(painter.GetFont());
    painter.DrawName(dc, CFluorNamePainter::kNameFs, 10, 5);
    // The name is drawn in order, first the letter and then its subscript, so the first two
    // primitives are F and s.
    const Primitive& f = dc.Primitives()[0];
    const Primitive& s = dc.Primitives()[1];
    EXPECT_EQ(s.text, "s");
    EXPECT_EQ(s.font.height, 11);
    EXPECT_EQ(s.rect.left, 10 + painter.GetFont().Width("F"));
    // Bottom edges are compared, not tops: the smaller s, 11 high beside the 16 of the F, starts
    // lower but ends on the same line.
    EXPECT_EQ(s.rect.top + s.font.Metrics().height, f.rect.top + f.font.Metrics().height);
}

}  // namespace
