/*
 * Draws charts and text views with CExtDiagWnd from tab-separated rows and checks what lands on
 * the window's in-memory surface. Small builders make the rows, a Chart holds the window and
 * searches its drawn primitives, and many of the plot calls also fill a list of results that the
 * tests compare row by row. Selected pictures are rendered to SVG and compared byte for byte with
 * stored golden files. Some tests draw several plots on one Chart, so a check has to follow the
 * call it is about, before the next plot replaces the picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/diagnostics/CExtDiagWnd.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/testing/TestFiles.h"

namespace {

using Strings = std::vector<std::string>;
using platform::Primitive;

// The chart window at the size the dialog gives it.
struct Chart {
    CExtDiagWnd wnd;
    // The size has to be set before anything is drawn. It is also the canvas size in Svg() below,
    // so the two must change together, and changing either alters the golden pictures.
    Chart() { wnd.MoveWindow(0, 0, 555, 330); }
    // Dereferences the window's bitmap without a check, so the window must already have its
    // surface. The reference is into the window and must not outlive the Chart.
    const platform::OffscreenSurface& Bitmap() const { return *wnd.GetBitmap(); }
    Strings Texts() const { return Bitmap().Texts(); }
    bool Shows(const std::string& text) const { return Bitmap().FindText(text) != nullptr; }
    // Runs the predicate over the primitives now on the surface, so the number describes the
    // picture at the moment of the call.
    int Count(std::function<bool(const Primitive&)> what) const {
        const auto& p = Bitmap().Primitives();
        return static_cast<int>(std::count_if(p.begin(), p.end(), what));
    }
    // Counts by pen style alone. The HQV tests use this as the number of event marks, one dashed
    // polyline for each event found.
    int DashedLines() const {
        return Count([](const Primitive& p) {
            return p.kind == Primitive::Kind::Polyline && p.pen.style == platform::PS_DASH;
        });
    }
    // Tells a data curve from other polylines by its pen width of exactly 3. A change of curve
    // width in the window would make this return 0.
    int Curves() const {
        return Count([](const Primitive& p) {
            return p.kind == Primitive::Kind::Polyline && p.pen.width == 3;
        });
    }
    std::string Svg() const {
        return platform::SvgRenderer::Render(Bitmap().Primitives(), {555, 330});
    }
};

// Compares the picture with its golden file; ORVANE_UPDATE_GOLDENS=1 writes
// the golden file anew.
void ExpectGolden(const std::string& svg, const std::string& name) {
    // The golden file is found under the fixtures directory, while the copy written next uses the
    // bare name and so lands in the current working directory.
    const std::string path = std::string(ORVANE_FIXTURES) + "/" + name;
    testfiles::WriteBytes(name, svg);  // beside the test binary, for a person to look at
    // Only the presence of the variable is looked at, so even a value of 0 turns updating on. The
    // file is written before it is read back below, so a run in this mode compares the picture
    // with itself and proves nothing about a change.
    if (std::getenv("ORVANE_UPDATE_GOLDENS") != nullptr) {
        testfiles::WriteBytes(path, svg);
    }
    // The comparison is by bytes, so any difference in the SVG text fails, even one that would
    // look the same on screen. The name tells which picture failed.
    EXPECT_TRUE(testfiles::SameBytes(testfiles::ReadBytes(path), svg)) << name;
}

// Builds one analyser row of 13 tab-separated fields. The second counts from 09:00:00 and is split
// into minutes and seconds, so 66 gives 09:01:06. The last five fields are constant because no
// test here varies them.
std::string D1(int id, int second, int mode, int rzh, int azh, int rzc, int azc) {
    return platform::Format(
        "D1\t%d\t03/03/2010 09:%02d:%02d\t%d\t%d\t%d\t%d\t%d\t350\t348\t550"
        "\t1013\t2",
        id, second / 60, second % 60, mode, rzh, azh, rzc, azc);
}

// n sample rows with a minute row after every 38, values rising slowly.
Strings FlowRows(int n) {
    Strings rows;
    for (int i = 0; i < n; ++i) {
        // The remainders make small saw-tooth curves: the first value runs from 150 to 154 and
        // starts again, another from 440 to 446. The row starts with "D3", a tab and "0", four
        // characters that the minute row below relies on.
        const std::string row = platform::Format(
            "D3\t0\t03/03/2010 09:%02d:%02d\t%d\t%d\t120\t%d\t%d\t450\t450\t180\t90\t45", i / 60,
            i % 60, 150 + i % 5, 148, 440 + i % 7, 225);
        rows.push_back(row);
        if ((i + 1) % 38 == 0) {
            // Cutting four characters drops "D3", the tab and the "0", so the minute row repeats
            // the last sample with 100 in the second field. FlowRows(114) therefore returns 117
            // rows, while FlowRows(20) has no minute row at all.
            rows.push_back("D3\t100" + row.substr(4));
        }
    }
    return rows;
}

// Makes one row per state, in the order given, one second apart. The four temperatures are in
// tenths, so 231 is shown as 23.1. The row number is also the seconds field, which limits a
// sensible list to 60 states.
Strings HqvRows(std::initializer_list<int> states) {
    Strings rows;
    int i = 0;
    for (int state : states) {
        rows.push_back(platform::Format(
            "D2\t0\t03/03/2010 09:00:%02d\t231\t245\t238\t240\t%d\t%d\t5", i, 1200 + i, state));
        ++i;
    }
    return rows;
}

}  // namespace

TEST(ExtDiagWnd, AxisRangesFitToWholeSteps) {
    // The first three numbers are the input, with the maximum before the minimum. The last two are
    // the ends expected of the axis.
    struct Case {
        double maximum, minimum, step, top, bottom;
    };
    // An ordinary range goes outwards to whole steps: 43210 to 48760 in steps of 100 becomes 43200
    // to 48800. A constant 50000 has no height of its own and gets half a step on each side, yet a
    // constant 0 runs from 0 up to one step. Ranges narrower than a tenth of the step are widened
    // further, as 50010 to 50015 becomes 49950 to 50150.
    const Case cases[] = {
        {48760, 43210, 100, 48800, 43200},
        {50000, 50000, 100, 50050, 49950},
        {0, 0, 100, 100, 0},
        {20.5, 20.3, 10, 36, 14},
        {20.05, 20.01, 1, 22, 19},
        {50015, 50010, 100, 50150, 49950},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Format("%g..%g step %g", c.minimum, c.maximum, c.step));
        const CExtDiagWnd::Axis axis = CExtDiagWnd::FitAxisRange(c.maximum, c.minimum, c.step, 200);
        EXPECT_DOUBLE_EQ(axis.top, c.top);
        EXPECT_DOUBLE_EQ(axis.bottom, c.bottom);
        // The scale is pixels per unit over a plot 200 pixels high. For the first case that is 200
        // / 5600, about 0.036. It would be a division by zero if both ends were equal, which is
        // why flat data must be widened.
        EXPECT_DOUBLE_EQ(axis.scale, 200 / (c.top - c.bottom));
    }
}

// An axis of one volt between whole volts must not read "12" at both
// ends: each end shows the decimals it has, and the two never read alike.
TEST(ExtDiagWnd, TheEndsOfAnAxisNeverReadTheSame) {
    struct Case {
        double maximum, minimum, step;
        const char* top;
        const char* bottom;
    };
    // A constant value goes to its nearest whole step and then half a step each way. So 12.4
    // becomes 12 and the axis 11.5 to 12.5, while 12.5 rounds up to 13 and gives 12.5 to 13.5.
    // Ends that are whole numbers are written without decimals.
    const Case cases[] = {
        {12.4, 12.4, 1, "12.5", "11.5"},  // a constant voltage
        {12.5, 12.5, 1, "13.5", "12.5"},
        {25.0, 25.0, 1, "25.5", "24.5"},  // a constant temperature
        {12.6, 12.3, 1, "13", "12"},
        {12.35, 12.30, 1, "14", "11"},  // narrower than a tenth of the step
        {23.5, 23.5, 10, "25", "15"},
        {50000, 50000, 100, "50050", "49950"},
        {48760, 43210, 100, "48800", "43200"},
        {0, 0, 100, "100", "0"},
        {0.4, -0.3, 1, "1", "0"},  // never "-0"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Format("%g..%g step %g", c.minimum, c.maximum, c.step));
        const auto [top, bottom] = CExtDiagWnd::FormatAxisEnds(
            CExtDiagWnd::FitAxisRange(c.maximum, c.minimum, c.step, 200));
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_NE(top, bottom);
    }
    // Ends closer than a tenth: as many decimals as tell them apart.
    EXPECT_EQ(CExtDiagWnd::FormatAxisEnds({0.25, 0.2, 1}),
              (std::pair<std::string, std::string>{"0.25", "0.20"}));
    EXPECT_EQ(CExtDiagWnd::FormatAxisEnds({1.0 / 3, 0.3, 1}).first, "0.33");

    // The voltages chart: the cuvette's constant 12.4 V reads 12.5 and 11.5.
    Chart chart;
    Strings results;
    // The readings are in tenths of a volt, and the third field after the time, 126, is not the
    // one tested: the constant 12.4 is the 124 before it. Two equal rows keep every curve flat.
    chart.wnd.PlotVoltages("PELNO Voltages",
                           {"D5\t0\t03/03/2010 09:00:01\t125\t124\t126\t125\t1",
                            "D5\t0\t03/03/2010 09:00:02\t125\t124\t126\t125\t1"},
                           results);
    Strings cuvette;
    for (const Primitive& p : chart.Bitmap().Primitives()) {
        // The colour picks out one curve's texts, and the limit of 60 pixels keeps only those in
        // the left margin, where the axis ends stand. The list keeps drawing order, so the upper
        // end is expected first.
        if (p.kind == Primitive::Kind::Text && p.textColor == platform::Rgb(0, 255, 0) &&
            p.rect.right < 60) {
            cuvette.push_back(p.text);
        }
    }
    EXPECT_EQ(cuvette, (Strings{"12.5", "11.5"}));
}

// No text of a chart lies on another: above all the legend keeps off the
// title's row (and the HQV test's events), with and without step labels.
TEST(ExtDiagWnd, NoTextOfAChartLiesOnAnother) {
    const Strings steps = {"450mls/min", "150mls/min", "300mls/min"};
    Strings zeros;
    for (int i = 0; i < 7; ++i) {
        zeros.push_back(platform::Format("D1\t%d\t%d/3 %d:00:00\t%d\t40900\t48100\t48050", i + 1,
                                         2 + i / 3, 3 * i, 41000 + i * 20));
    }
    Strings d4;
    for (int i = 0; i < 114; ++i) {
        // Here the 38th reading of each minute itself carries the 100, with no extra row as in
        // FlowRows, so 114 readings stay 114 rows.
        d4.push_back(platform::Format("D4\t%d\t03/03/2010 09:%02d:%02d\t%d\t25%d\t0\t0\t100\t255",
                                      (i + 1) % 38 == 0 ? 100 : 0, i / 60, i % 60, 1000 + i,
                                      i % 10));
    }
    Strings d1;
    for (int i = 0; i < 40; ++i) {
        d1.push_back(D1(i == 37 ? 100 : 0, i, 3, 41000 + i, 40900, 48100, 48050 - i));
    }
    const struct {
        const char* name;
        // The plot calls take different arguments, so each case wraps its own call in one common
        // signature. The lambdas capture the row lists by reference, which works because they run
        // inside this test.
        std::function<void(CExtDiagWnd&, Strings&)> draw;
        const char* title;   // the title's text, or the HQV test's first event
        const char* legend;  // the first legend's start
    } cases[] = {
        {"analyser phase",
         [&](CExtDiagWnd& w, Strings&) {
             w.PlotAnalyserPhase("Analyser - Zero Mode [Warmup]", d1);
         },
         "Analyser - Zero Mode [Warmup]", "RH ("},
        {"flows",
         [](CExtDiagWnd& w, Strings& r) { w.PlotFlows("Flows - 450mls/min", FlowRows(40), r, {}); },
         "Flows - 450mls/min", "AF ("},
        {"step labels past the right edge",
         [&](CExtDiagWnd& w, Strings& r) {
             // Blocks of two readings, as a file by hand may have them: the
             // minute lines fall past the plot.
             Strings rows;
             for (const std::string& row : FlowRows(6)) {
                 rows.push_back(row);
                 // Counts the minute rows too. After two readings the size is 2 and a minute row
                 // makes it 3; after two more it is 5 and becomes 6. Six readings thus give nine
                 // rows in three blocks, one for each step label.
                 if (rows.size() % 3 == 2) {
                     rows.push_back("D3\t100" + row.substr(4));
                 }
             }
             w.PlotFlows("Flows", rows, r, steps);
         },
         "Flows", "AF ("},
        {"flows with step labels",
         [&](CExtDiagWnd& w, Strings& r) { w.PlotFlows("Flows", FlowRows(114), r, steps); },
         "Flows", "AF ("},
        {"light unit",
         [&](CExtDiagWnd& w, Strings& r) {
             w.PlotLightUnit("Light Unit", d4, r, {"0,0", "255,0", "0,255"});
         },
         "Light Unit", "PAR ("},
        {"temperature control",
         [&](CExtDiagWnd& w, Strings& r) {
             w.PlotTemperatureControl("Temperature Control - Heating", d4, r, {}, 235);
         },
         "Temperature Control - Heating", "Temp ("},
        {"hqv test",
         [](CExtDiagWnd& w, Strings& r) {
             w.PlotHqvTest("HQV Test - Temperatures", HqvRows({0, 1, 2, 2}), r, {});
         },
         "Open=OK", "Ta ("},
        {"voltages",
         [](CExtDiagWnd& w, Strings& r) {
             w.PlotVoltages("PELNO Voltages",
                            {"D5\t0\tt\t125\t124\t126\t125\t1", "D5\t0\tt\t121\t118\t124\t125\t3"},
                            r);
         },
         "PELNO Voltages", "BrdV ("},
        {"stored zeros",
         [&](CExtDiagWnd& w, Strings& r) {
             w.PlotStoredZeros("Analyser [Stored Zeros]", zeros, r);
         },
         "Analyser [Stored Zeros]", "RH ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case keeps the texts of one plot out of the comparison for the
        // next.
        Chart chart;
        Strings results;
        c.draw(chart.wnd, results);
        const Primitive* title = chart.Bitmap().FindText(c.title);
        const Primitive* legend = nullptr;
        for (const Primitive& p : chart.Bitmap().Primitives()) {
            // Only the start is compared, since the rest of the legend follows the opening
            // bracket. With no break, the last match in drawing order is kept.
            if (p.kind == Primitive::Kind::Text && p.text.starts_with(c.legend)) {
                legend = &p;
            }
        }
        // These two stop the whole test, not just the case, because the rectangles are read
        // through the pointers right after them.
        ASSERT_NE(title, nullptr);
        ASSERT_NE(legend, nullptr) << ::testing::PrintToString(chart.Texts());
        EXPECT_LE(title->rect.bottom, legend->rect.top) << "the legend lies below the title's row";
        std::vector<const Primitive*> texts;
        for (const Primitive& p : chart.Bitmap().Primitives()) {
            // Empty texts cover nothing a reader could see, so they are left out of the pairs.
            if (p.kind == Primitive::Kind::Text && !p.text.empty()) {
                texts.push_back(&p);
            }
        }
        // Each pair is compared once, as the inner index starts after the outer one.
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const platform::Rect& a = texts[i]->rect;
                const platform::Rect& b = texts[j]->rect;
                // The comparisons are strict, so rectangles that merely share an edge do not count
                // as overlapping: a text ending at 20 and one starting at 20 pass.
                const bool overlap =
                    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(overlap)
                    << "\"" << texts[i]->text << "\" on \"" << texts[j]->text << "\"";
            }
        }
    }
}

TEST(ExtDiagWnd, CaptionsCountRecordsOrMinutes) {
    // The first argument is the number of full minutes and the second the number of readings. With
    // no full minute the caption counts readings instead; 114 readings at 38 a minute make 3.
    EXPECT_EQ(CExtDiagWnd::FormatTimeCaption(0, 20), "20 record(s) (38 records/min) (20 total)");
    EXPECT_EQ(CExtDiagWnd::FormatTimeCaption(3, 114), "3 minute(s) (38 records/min) (114 total)");
    Chart chart;
    Strings results;
    chart.wnd.PlotFlows("Flows", FlowRows(20), results, {});
    EXPECT_TRUE(chart.Shows("20 record(s) (38 records/min) (20 total)"));
    // Uses the same results list as the plot before. The 114 rows expected below show that the
    // earlier 20 are replaced, not added to, and that the three minute rows yield no result of
    // their own.
    chart.wnd.PlotFlows("Flows", FlowRows(114), results,
                        {"450mls/min", "150mls/min", "300mls/min"});
    for (const char* text :
         {"3 minute(s) (38 records/min) (114 total)", "450mls/min", "150mls/min", "300mls/min"}) {
        EXPECT_TRUE(chart.Shows(text)) << text;
    }
    EXPECT_EQ(results.size(), 114u);
    EXPECT_EQ(results[0], "09:00:00\t150\t148\t120\t440\t225\t450\t450\t180\t90\t45");
    ExpectGolden(chart.Svg(), "chart-flows.svg");
}

TEST(ExtDiagWnd, TheHqvTestMarksEachEventOnceInItsOrder) {
    struct Case {
        std::initializer_list<int> states;
        Strings marks;
        Strings stateTexts;
        int dashed;
    };
    // Events count only in the order 0, 1, 2, and each only once. In 1, 0, 2, 1 the first 1 comes
    // before any opening and stays a bare number, 0 opens, 2 comes too early and stays bare, and
    // the last 1 closes: two marks, with Record left at "?". In 0, 0, 5 the repeated 0 stays bare
    // and 5 reads Error.
    const Case cases[] = {
        {{0, 1, 2}, {"Open=OK", "Closed=OK", "Record=OK"}, {"Open", "Closed", "Record"}, 3},
        {{1, 0, 2, 1}, {"Open=OK", "Closed=OK", "Record=?"}, {"1", "Open", "2", "Closed"}, 2},
        {{0, 0, 5}, {"Open=OK", "Closed=?", "Record=?"}, {"Open", "0", "Error"}, 1},
    };
    for (const Case& c : cases) {
        Chart chart;
        Strings results;
        chart.wnd.PlotHqvTest("HQV Test - Temperatures", HqvRows(c.states), results, {});
        Strings states;
        for (const std::string& row : results) {
            // The state is the last field but one. Cutting off the final field first leaves the
            // state at the end, where the next line takes it.
            const std::string withoutProbe = row.substr(0, row.rfind('\t'));
            states.push_back(withoutProbe.substr(withoutProbe.rfind('\t') + 1));
        }
        EXPECT_EQ(states, c.stateTexts);
        for (const std::string& mark : c.marks) {
            EXPECT_TRUE(chart.Shows(mark)) << mark;
        }
        EXPECT_EQ(chart.DashedLines(), c.dashed);
    }
    Chart chart;
    Strings results;
    chart.wnd.PlotHqvTest("", HqvRows({0, 0, 1, 1, 2, 2}), results, {});
    EXPECT_EQ(results[0], "09:00:00\t23.1\t24.5\t23.8\t24.0\t1200\tOpen\t5");
    ExpectGolden(chart.Svg(), "chart-hqv.svg");
}

TEST(ExtDiagWnd, VoltagesNameThePowerSource) {
    Chart chart;
    Strings rows;
    // The source number doubles as the seconds of the time, so each result shows which row it came
    // from. 1 and 3 have names, while 4 has none here and must appear as the plain number.
    for (int source : {1, 3, 4}) {
        rows.push_back(platform::Format("D5\t0\t03/03/2010 09:00:0%d\t121\t118\t124\t125\t%d",
                                        source, source));
    }
    Strings results;
    chart.wnd.PlotVoltages("PELNO Voltages", rows, results);
    EXPECT_EQ(results, (Strings{"09:00:01\t12.1\t11.8\t12.4\t12.5\tLeft",
                                "09:00:03\t12.1\t11.8\t12.4\t12.5\tEXT",
                                "09:00:04\t12.1\t11.8\t12.4\t12.5\t4"}));
    ExpectGolden(chart.Svg(), "chart-voltages.svg");
}

// Rows from disk may be short, or too few to space: nothing is read past a
// row's end and nothing is divided by zero.
TEST(ExtDiagWnd, ShortRowsAndSingleRowsAreDrawnSafely) {
    Chart chart;
    Strings results;
    chart.wnd.PlotFlows("Flows", {"D3\t0\t03/03/2010 09:00:00\t150"}, results, {"450mls/min"});
    // A result always has its 11 columns: the time and 150 are there, and the nine missing values
    // leave empty fields, so later columns do not shift.
    EXPECT_EQ(results, (Strings{"09:00:00\t150\t\t\t\t\t\t\t\t\t"}));
    // One reading gives a single point, and a curve needs at least two.
    EXPECT_EQ(chart.Curves(), 0);
    EXPECT_TRUE(chart.Shows("1 record(s) (38 records/min) (1 total)"));
    // One reading of 48000 on an axis from 0 to the default maximum.
    chart.wnd.PlotAnalyserPhase("Analyser", {D1(0, 0, 3, 48000, 48000, 48000, 48000)});
    EXPECT_TRUE(chart.Shows("55100"));
    // No expectation follows these calls. They pass by returning, for rows with no values, with no
    // time and with no text at all.
    chart.wnd.PlotAnalyserPhase("Analyser", {"D1", "D1\t100", ""});
    // Values far off any axis.
    chart.wnd.PlotAnalyserPhase("Analyser", {D1(0, 0, 3, 1, 2, 3, 4), "D1\t0\tt\t3\t4e30\t-4e30"});
    chart.wnd.PlotAnalyserOverview({"D1\t100\tt\t3\t4e30\t-4e30\t1e300\t0\t0\t0\t0\t0\t0\tZ"}, 0);
    // The list still holds the row from the flows plot, so an empty result here shows that a plot
    // without rows clears it.
    chart.wnd.PlotVoltages("PELNO Voltages", {}, results);
    EXPECT_TRUE(results.empty());
    // The row ends before its state field. A missing state must not be taken for 0, which would
    // mark an opening.
    chart.wnd.PlotHqvTest("", {"D2\t0\tt"}, results, {});
    EXPECT_EQ(chart.DashedLines(), 0);
    chart.wnd.PlotAnalyserOverview({"D1\t100\tt", D1(100, 0, 3, 1, 2, 3, 4) + "\tZ"}, 1);
}

TEST(ExtDiagWnd, StoredZerosAreLevelStepsWithClockHours) {
    Strings rows;
    // The hours cover both sides of midnight and noon, where a 12-hour clock is easiest to get
    // wrong. Three rows share each day, so the dates run 2/3, 3/3 and 4/3.
    const int hours[] = {0, 6, 12, 13, 18, 23, 9};
    for (int i = 0; i < 7; ++i) {
        rows.push_back(platform::Format("D1\t%d\t%d/3 %d:00:00\t%d\t%d\t%d\t%d", i + 1, 2 + i / 3,
                                        hours[i], 41000 + i * 20, 40900 + i * 20, 48100 + i * 30,
                                        48050 + i * 30));
    }
    Chart chart;
    Strings results;
    chart.wnd.PlotStoredZeros("Analyser [Stored Zeros]", rows, results);
    for (const char* label :
         {"2/3 12am", "2/3 6am", "2/3 12pm", "3/3 1pm", "3/3 11pm", "4/3 9am"}) {
        EXPECT_TRUE(chart.Shows(label)) << label;
    }
    EXPECT_EQ(results.size(), 7u);
    // The fourth row has index 3: 41000 + 60, 40900 + 60, 48100 + 90 and 48050 + 90. The result
    // keeps the 24-hour time without seconds, unlike the label on the chart, which says 1pm.
    EXPECT_EQ(results[3], "4\t3/3 13:00\t41060\t40960\t48190\t48140");
    ExpectGolden(chart.Svg(), "chart-stored-zeros.svg");
    // Fewer than seven are never read beyond their end.
    rows.resize(5);
    chart.wnd.PlotStoredZeros("Analyser [Stored Zeros]", rows, results);
    EXPECT_EQ(results.size(), 5u);
    EXPECT_EQ(CExtDiagWnd::HourLabel(0), "12am");
    EXPECT_EQ(CExtDiagWnd::HourLabel(12), "12pm");
    EXPECT_EQ(CExtDiagWnd::HourLabel(11), "11am");
    EXPECT_EQ(CExtDiagWnd::HourLabel(23), "11pm");
}

TEST(ExtDiagWnd, TheOverviewNamesItsColumnsFromTheRight) {
    // 9 rows fill the columns exactly, 11 need more, and 5 leave some without data.
    for (int n : {9, 11, 5}) {
        Strings rows;
        for (int i = 0; i < n; ++i) {
            // The description is appended as a 14th field, after the 13 that D1 writes.
            rows.push_back(D1(100, 66 * i, 3, 41000 + 50 * i, 40500, 48000 + 100 * i, 47500) +
                           "\tZero Mode [No EXT Zero]");
        }
        Chart chart;
        chart.wnd.PlotAnalyserOverview(rows, n - 1);
        Strings names;
        for (const std::string& t : chart.Texts()) {
            if (t == "Z" || t == "ZR" || t == "DR" || t == "MR" || t == "MA" || t == "M") {
                names.push_back(t);
            }
        }
        // There are at least nine columns, however few the rows, and the names appear four times
        // across the picture. For 5 rows that is 36 names, for 11 rows 44.
        const int columns = std::max(n, 9);
        ASSERT_EQ(names.size(), static_cast<size_t>(4 * columns)) << n;
        Strings first(names.begin(), names.begin() + columns);
        // The five named columns stay at the right and the rest are Z: four of them for 5 or 9
        // rows, six for 11.
        Strings expected(static_cast<size_t>(columns - 5), "Z");
        for (const char* name : {"ZR", "DR", "MR", "MA", "M"}) {
            expected.push_back(name);
        }
        EXPECT_EQ(first, expected) << n;
        if (n == 9) {
            ExpectGolden(chart.Svg(), "chart-overview.svg");
        }
    }
}

TEST(ExtDiagWnd, TheSummaryShowsTheRunAndTheTypedComment) {
    Chart chart;
    // The comment row holds escapes as typed characters. Backslash and n become a line break, a
    // double backslash becomes one backslash whose following n stays a letter, and backslash and t
    // become four spaces. Replacing the line-break escape first, apart from the others, would
    // break the line in the wrong place.
    chart.wnd.ShowSummary(
        "DV\t100\t03/03/2010 09:00:00\t1.07.00", "DV\t100\t03/03/2010 09:00:00\t007\t02\t1.72",
        "DV\t100\t03/03/2010 09:00:00\tLeaf A\\nsecond line \\\\n typed\\tTab end",
        "/data/user/2007_03032010_.dia");
    EXPECT_TRUE(chart.Shows("Diagnostics performed on 03/03/2010 09:00:00"));
    EXPECT_TRUE(chart.Shows("PELNO SN 007 with Firmware Version 1.72"));
    EXPECT_TRUE(chart.Shows("'2007_03032010_.dia'"));
    EXPECT_TRUE(chart.Shows("(Located :'/data/user/')"));
    EXPECT_TRUE(chart.Shows("Comments:-"));
    EXPECT_TRUE(chart.Shows("second line \\n typed    Tab end"));
    ExpectGolden(chart.Svg(), "chart-summary.svg");
}

TEST(ExtDiagWnd, TheMessageViewCentresTextUnderAPicture) {
    Chart chart;
    chart.wnd.SetText("");
    // An empty text must draw no text at all, not even an empty one, since the whole list is
    // compared.
    EXPECT_EQ(chart.Texts(), Strings{});
    chart.wnd.SetText("External Zero to REF IN please....button to continue");
    // The picture is set after the text, and the check below makes sure that the text is still
    // shown with it.
    chart.wnd.SetPicture(214);
    EXPECT_EQ(chart.wnd.GetPictureId(), 214);
    EXPECT_TRUE(chart.Shows("External Zero to REF IN please....button to continue"));
    ExpectGolden(chart.Svg(), "chart-prompt.svg");
}
