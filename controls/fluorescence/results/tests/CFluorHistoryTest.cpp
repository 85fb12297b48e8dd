/*
 * Checks how a completed pair gets its recalculated ratios and how measurements enter the history.
 * Phase and Pair build parameter blocks with known results. One group of tests calls
 * FormatRecalcLines on a measurement directly; the other puts a block into m_incoming and calls
 * Add, which stores it and hands back the text of a completed pair. The reference Fm reaches the
 * ratios through m_reference, so the Fv/Fm phase has to be added with keep set before the pair.
 */
#include "controls/fluorescence/results/CFluorHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The stored qP and qN differ from the values the usual pair recalculates to (qN 0.2 against
// 0.4571), so a test can tell a phase's own results from the recalculated ones.
FluorParamBlock Phase(int16_t type, int16_t phase, int16_t a, int16_t b) {
    FluorParamBlock p;
    p.type = type;
    p.phase = phase;
    p.resultsPresent = 1;
    p.resultA = a;
    p.resultB = b;
    p.par = 250;
    p.pn = 4.5f;
    p.qP = 0.1f;
    p.qN = 0.2f;
    p.npq = 0.3f;
    p.etr = 40.0f;
    return p;
}

// A completed pair: phase 3 with Fs and Fm', phase 4 with Fo'.
CFluorMeasurement Pair(int16_t fs, int16_t fmPrime, int16_t foPrime) {
    CFluorMeasurement m;
    m.m_sets[0].m_params = Phase(5, 3, fs, fmPrime);
    m.m_sets[1].m_params = Phase(5, 4, foPrime, 0);
    // Matches the usual arguments: 1200 - 250 = 950, and 950 / 1200 is about 0.79. Both are fixed,
    // so they do not follow other arguments.
    m.m_sets[1].m_params.resultC = 950;
    m.m_sets[1].m_params.resultD = 0.79f;
    return m;
}

// Fields count from 1 after the first '=', so 7 is qP and 8 is qN of the phase 3 line. Keep n
// within the 13 fields of a line: when no tab is left, npos + 1 wraps to 0 and the search starts
// over at the key.
std::string Field(const std::string& line, int n) {
    size_t start = line.find('=') + 1;
    for (int i = 1; i < n; ++i) {
        start = line.find('\t', start) + 1;
    }
    return line.substr(start, line.find_first_of("\t\r", start) - start);
}

TEST(CFluorMeasurementTest, RecalcLinesGolden) {
    CFluorMeasurement m = Pair(300, 1200, 250);
    std::string text = "untouched";
    ASSERT_EQ(m.FormatRecalcLines(text, 2000), 1);
    // qP = (1200 - 300) / (1200 - 250) = 0.9474 and qN = (2000 - 1200) / (2000 - 250) = 0.4571.
    // The phase 4 line holds plain zeros in those places.
    EXPECT_EQ(text,
              ";KFLRecalcResults=5\t3\t300\t1200\t0\t0.0000\t0.9474\t0.4571\t0.3000\t40.0000"
              "\t250\t4.5000\t0x00\r\n"
              ";KFLRecalcResults=5\t4\t250\t0\t950\t0.7900\t0\t0\t0\t0\t250\t4.5000\t0x00\r\n");
    // Worked out once: a later Fm does not change the stored ratios.
    ASSERT_EQ(m.FormatRecalcLines(text, 5000), 1);
    // Worked out again with 5000, qN would be 3800 / 4750 = 0.8000.
    EXPECT_EQ(Field(text, 8), "0.4571");
    EXPECT_EQ(m.m_sets[0].m_params.qN, 0.2f);  // the phase's own results stay
}

TEST(CFluorMeasurementTest, QuenchingWithoutMeaningIsWrittenAbsent) {
    struct Case {
        const char* name;
        int16_t fs, fmPrime, foPrime;
        int fm;
        const char* qP;
        const char* qN;
    };
    // A zero denominator makes a ratio absent. A reference of 0 needs a check of its own, because
    // (0 - 1200) / (0 - 250) would give a finite 4.8.
    const Case cases[] = {
        {"normal", 300, 1200, 250, 2000, "0.9474", "0.4571"},
        {"Fm' equals Fo'", 300, 250, 250, 2000, "-9999.0000", "1.0000"},
        {"Fm equals Fo'", 300, 1200, 250, 250, "0.9474", "-9999.0000"},
        {"no reference Fm", 300, 1200, 250, 0, "0.9474", "-9999.0000"},
        {"absent reference Fm", 300, 1200, 250, -9999, "0.9474", "-9999.0000"},
        {"all zero", 0, 0, 0, 0, "-9999.0000", "-9999.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFluorMeasurement m = Pair(c.fs, c.fmPrime, c.foPrime);
        std::string text;
        ASSERT_EQ(m.FormatRecalcLines(text, c.fm), 1);
        EXPECT_EQ(Field(text, 7), c.qP);
        EXPECT_EQ(Field(text, 8), c.qN);
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        EXPECT_TRUE(std::isfinite(m.m_sets[0].m_recalc.qP));
        EXPECT_TRUE(std::isfinite(m.m_sets[0].m_recalc.qN));
    }
}

TEST(CFluorMeasurementTest, RecalcOnlyForACompletePair) {
    struct Case {
        const char* name;
        FluorParamBlock first;
        FluorParamBlock second;
    };
    FluorParamBlock noResults = Phase(5, 4, 250, 0);
    noResults.resultsPresent = 0;
    // Each case breaks one condition: both phases of type 5, phase 3 before phase 4, results
    // present in both.
    const Case cases[] = {
        {"second phase missing", Phase(5, 3, 300, 1200), Phase(100, 100, 0, 0)},
        {"second of another type", Phase(5, 3, 300, 1200), Phase(2, 100, 250, 0)},
        {"phases swapped", Phase(5, 4, 250, 0), Phase(5, 3, 300, 1200)},
        {"second without results", Phase(5, 3, 300, 1200), noResults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFluorMeasurement m;
        m.m_sets[0].m_params = c.first;
        m.m_sets[1].m_params = c.second;
        std::string text = "untouched";
        EXPECT_EQ(m.FormatRecalcLines(text, 2000), 0);
        EXPECT_EQ(text, "untouched");
    }
}

void AddIncoming(CFluorHistory& h, FluorParamBlock params, std::string& text, int& paired,
                 int keep = 0) {
    h.m_incoming.m_params = params;
    h.Add(text, paired, keep);
}

TEST(CFluorHistoryTest, FiftyFirstMeasurementDropsTheOldest) {
    CFluorHistory h;
    std::string text;
    int paired = 0;
    // Measurements 0 to 50 are added; number 0 falls out, so 1 becomes the first entry and 50 the
    // last.
    for (int i = 0; i < 51; ++i) {
        AddIncoming(h, Phase(0, 100, static_cast<int16_t>(i), 0), text, paired);
    }
    EXPECT_EQ(h.GetCount(), 50);
    EXPECT_EQ(h.GetAt(0).m_sets[0].m_params.resultA, 1);
    EXPECT_EQ(h.GetAt(49).m_sets[0].m_params.resultA, 50);
    EXPECT_EQ(paired, 0);
    EXPECT_EQ(h.m_incoming.m_params.type, kFluorTypeNone);
}

TEST(CFluorHistoryTest, PairWaitsForItsSecondPhaseAndUsesTheReferenceFm) {
    CFluorHistory h;
    std::string text;
    int paired = 0;
    // With keep set, the measurement becomes the reference as well as an entry, so the count is
    // already 1 before the pair.
    AddIncoming(h, Phase(2, 100, 250, 2000), text, paired, 1);  // ends a dark adaptation
    EXPECT_EQ(h.GetCount(), 1);
    EXPECT_EQ(h.m_reference.m_params.resultB, 2000);

    AddIncoming(h, Phase(5, 3, 300, 1200), text, paired);
    EXPECT_EQ(h.GetCount(), 1);  // waits
    EXPECT_EQ(paired, 0);
    EXPECT_TRUE(text.empty());

    AddIncoming(h, Phase(5, 4, 250, 0), text, paired);
    EXPECT_EQ(h.GetCount(), 2);
    EXPECT_EQ(paired, 1);
    EXPECT_EQ(Field(text, 8), "0.4571");
    EXPECT_EQ(h.GetAt(1).m_sets[1].m_recalc.phase, 4);
}

TEST(CFluorHistoryTest, OtherTypeAfterUnfinishedPairCompletesTheEntryWithoutLines) {
    CFluorHistory h;
    std::string text = "untouched";
    int paired = 0;
    AddIncoming(h, Phase(5, 3, 300, 1200), text, paired);
    // The phase of type 1 takes the second place of the waiting entry, so paired is 1 although
    // nothing is recalculated.
    AddIncoming(h, Phase(1, 100, 310, 0), text, paired);
    EXPECT_EQ(h.GetCount(), 1);
    EXPECT_EQ(paired, 1);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(h.GetAt(0).m_sets[1].m_params.type, 1);
}

TEST(CFluorHistoryTest, ClearEmptiesEverything) {
    CFluorHistory h;
    std::string text;
    int paired = 0;
    AddIncoming(h, Phase(2, 100, 250, 2000), text, paired, 1);
    h.m_incoming.m_params = Phase(0, 100, 1, 0);
    h.Clear();
    EXPECT_EQ(h.GetCount(), 0);
    // GetAt(0) is still callable with a count of 0 and shows a cleared entry.
    EXPECT_EQ(h.GetAt(0).m_sets[0].m_params.type, kFluorTypeNone);
    EXPECT_EQ(h.m_reference.m_params.type, kFluorTypeNone);
    EXPECT_EQ(h.m_incoming.m_params.type, kFluorTypeNone);
}

}  // namespace
