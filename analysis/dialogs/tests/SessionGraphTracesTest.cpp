// The session graph's traces and ranges: which exist for a file type, what
// they are called and drawn in, the values shown, and the axis ranges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/dialogs/tests/SessionGraphFixture.h"

namespace {

using graphtest::Point;
using Wnd = CDataSessionGraphWnd;

// Each map string is indexed by trace, so its digit compares with the int the call returns. Types
// 8000 to 10000 lack the difference traces 1 and 3, type 11000 lacks 7 and 8. The overlay offers a
// subset: for 8000 it drops 0, 2 and 5.
TEST(SessionGraphTraces, AvailabilityByFileTypeAndOverlay) {
    struct Case {
        int fileType;
        const char* traces;   // one character a trace: 1 available
        const char* overlay;  // with the recalculated overlay
    };
    const Case cases[] = {
        {8000, "10101111111", "00001011111"},  {9000, "10101111111", "00001011111"},
        {10000, "10101111111", "00001011111"}, {11000, "11111110011", "01011010011"},
        {12000, "00000000000", "00000000000"}, {0, "00000000000", "00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileType);
        for (int trace = 0; trace < Wnd::kTraceCount; ++trace) {
            SCOPED_TRACE(trace);
            EXPECT_EQ(Wnd::IsTraceAvailable(c.fileType, trace, 0), c.traces[trace] - '0');
            EXPECT_EQ(Wnd::IsTraceAvailable(c.fileType, trace, 1), c.overlay[trace] - '0');
        }
        EXPECT_EQ(Wnd::IsTraceAvailable(c.fileType, -1, 0), 0);
        EXPECT_EQ(Wnd::IsTraceAvailable(c.fileType, 11, 0), 0);
    }
}

// Traces 0, 2, 9 and 10 are named differently in type 11000; the others keep their names. Index
// 11, one past the last trace, gives "?" and black.
TEST(SessionGraphTraces, LabelsColoursAndModeTexts) {
    std::vector<std::string> open;
    std::vector<std::string> closed;
    for (int trace = 0; trace < Wnd::kTraceCount; ++trace) {
        open.push_back(Wnd::GetTraceLabel(8000, trace));
        closed.push_back(Wnd::GetTraceLabel(11000, trace));
    }
    EXPECT_EQ(open, (std::vector<std::string>{"Ca", "DC", "Ha", "DH", "PAR", "Tc", "E", "GS", "Tl",
                                              "Pn", "Ci"}));
    EXPECT_EQ(closed, (std::vector<std::string>{"Cr", "DC", "Hr", "DH", "PAR", "Tc", "E", "GS",
                                                "Tl", "Sr", "ET"}));
    EXPECT_EQ(Wnd::GetTraceLabel(9000, 9), "Pn");
    EXPECT_EQ(Wnd::GetTraceLabel(8000, 11), "?");
    EXPECT_EQ(Wnd::GetTraceLabel(8000, -1), "?");

    EXPECT_EQ(Wnd::GetTraceColour(0), platform::Rgb(255, 0, 0));
    EXPECT_EQ(Wnd::GetTraceColour(8), platform::Rgb(137, 255, 47));
    EXPECT_EQ(Wnd::GetTraceColour(10), platform::Rgb(0, 139, 139));
    EXPECT_EQ(Wnd::GetTraceColour(11), platform::Rgb(0, 0, 0));

    // The second argument exchanges the two texts: (0, 0) and (1, 1) give &Data, (1, 0) and (0, 1)
    // give &Plot.
    EXPECT_EQ(Wnd::GetModeButtonText(0, 0), "&Data");
    EXPECT_EQ(Wnd::GetModeButtonText(1, 0), "&Plot");
    EXPECT_EQ(Wnd::GetModeButtonText(0, 1), "&Plot");
    EXPECT_EQ(Wnd::GetModeButtonText(1, 1), "&Data");
    EXPECT_EQ(Wnd::GetModeButtonText(2, 0), "????");
    int x = 0;
    int y = 0;
    Wnd::GetDefaultAxes(11000, x, y);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);
}

// Ca and Ha are the analysis air's values, with the sign convention of the
// file type: a dump records the difference as reference minus analysis.
TEST(SessionGraphTraces, CaAndHaAreTheAnalysisAirAsTheExportHasThem) {
    // Point fills the values left out with 0. Types 8000 and 10000 add the difference: 380 + -12.5
    // = 367.5 and 18 + 4.25 = 22.25. Type 9000 subtracts it: 380 - -12.5 = 392.5 and 18 - 4.25 =
    // 13.75. Type 11000 shows the stored reference unchanged.
    const GraphPoint p = Point({380.0f, -12.5f, 18.0f, 4.25f, 1200.0f});
    struct Case {
        int fileType;
        float ca;
        float ha;
    };
    const Case cases[] = {
        {8000, 367.5f, 22.25f},
        {10000, 367.5f, 22.25f},
        {9000, 392.5f, 13.75f},
        {11000, 380.0f, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileType);
        EXPECT_FLOAT_EQ(Wnd::GetTraceValue(p, c.fileType, 0), c.ca);
        EXPECT_FLOAT_EQ(Wnd::GetTraceValue(p, c.fileType, 2), c.ha);
        EXPECT_FLOAT_EQ(Wnd::GetTraceValue(p, c.fileType, 1), -12.5f);
        EXPECT_FLOAT_EQ(Wnd::GetTraceValue(p, c.fileType, 4), 1200.0f);
    }
}

// Puts the values under test into one trace and 1 into the others. The table is preset with
// enabled 1 and spare 7, so the caller can see that ComputeRanges keeps the switch and clears the
// spare field.
Wnd::RangeTable RangesOf(const std::vector<float>& values, int trace = 4) {
    std::vector<GraphPoint> points;
    for (float v : values) {
        std::vector<float> row(11, 1.0f);
        row[static_cast<size_t>(trace)] = v;
        points.push_back(Point(row));
    }
    Wnd::RangeTable table{};
    for (ViewLimitRow& row : table) {
        row.enabled = 1;
        row.spare = 7;
    }
    Wnd::ComputeRanges(points, 8000, table);
    return table;
}

TEST(SessionGraphTraces, RangesRoundOutwardToTheirStep) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> values;
        int32_t minimum;
        int32_t maximum;
    };
    // The step grows with the span of the values: 4.7 gives 2, 30 gives 5, 70.5 gives 10. A bound
    // that already is a multiple still moves out a whole step, so 10 to 40 becomes 5 to 45. NaN
    // and infinity are passed over, while finite values too large for an int stop at INT_MIN or
    // INT_MAX.
    const Case cases[] = {
        {"step 2", {3.2f, 7.9f}, 2, 10},
        {"step 10", {350.0f, 420.5f}, 340, 430},
        {"around zero", {-3.5f, 1.2f}, -4, 4},
        {"all equal", {5.0f, 5.0f, 5.0f}, 4, 8},
        {"step 5", {10.0f, 40.0f}, 5, 45},
        {"step 50", {0.0f, 700.0f}, -50, 750},
        {"step 100", {0.0f, 2000.0f}, -100, 2100},
        {"step 500", {0.0f, 9000.0f}, -500, 9500},
        {"a value that is no number", {3.2f, kNaN, 7.9f, kInf}, 2, 10},
        {"beyond the int range", {1.0f, 1e30f}, -500, INT_MAX},
        {"far below", {-1e30f, 1.0f}, INT_MIN, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wnd::RangeTable table = RangesOf(c.values);
        EXPECT_EQ(table[4].minimum, c.minimum);
        EXPECT_EQ(table[4].maximum, c.maximum);
        EXPECT_EQ(table[4].enabled, 1) << "the switches stay";
        EXPECT_EQ(table[4].spare, 0);
    }
    // A trace with no value that is a number keeps an empty range.
    const Wnd::RangeTable none = RangesOf({kNaN, kNaN});
    // A maximum below the minimum is what marks a range as empty.
    EXPECT_EQ(none[4].maximum, INT_MIN);
    EXPECT_EQ(none[4].minimum, INT_MAX);

    // Without points nothing changes.
    Wnd::RangeTable untouched{};
    // The order is maximum, minimum, enabled, spare. 17 and 3 are no multiples of a step, so
    // rounding would change them.
    untouched[3] = {17, 3, 1, 0};
    Wnd::ComputeRanges({}, 8000, untouched);
    EXPECT_EQ(untouched[3], (ViewLimitRow{17, 3, 1, 0}));
}

TEST(SessionGraphTraces, RoundingWorksOnWholeRowsWithoutOverflow) {
    Wnd::RangeTable table{};
    // The span is 4294967294, more than an int32_t can hold, so a plain signed subtraction would
    // overflow.
    table[0] = {INT_MAX, INT_MIN + 1, 1, 0};      // the widest range there is
    table[1] = {INT_MIN, INT_MAX, 1, 0};          // empty: left as it is
    table[2] = {-999999, 999999, 0, 0};           // the options file's defaults
    table[3] = {INT_MAX - 1, INT_MAX - 8, 1, 0};  // near the top
    Wnd::RoundRanges(table);
    EXPECT_EQ(table[0].maximum, INT_MAX);
    EXPECT_EQ(table[0].minimum, INT_MIN);
    EXPECT_EQ(table[1], (ViewLimitRow{INT_MIN, INT_MAX, 1, 0}));
    EXPECT_EQ(table[2], (ViewLimitRow{-999999, 999999, 0, 0}));
    EXPECT_EQ(table[3].maximum, INT_MAX);
    // The minimum goes from 2147483639 down to the even 2147483636, while the maximum has no room
    // for a step and stops at INT_MAX.
    EXPECT_EQ(table[3].minimum, INT_MAX - 11);
}

}  // namespace
