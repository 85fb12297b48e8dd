// A loaded file keeps counts, not graph points: a session's points are read
// from its lines when it is asked for, and given up when another is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "platform/testing/ScriptedHost.h"

namespace {

// Fixed figures, 2^34 and 2^33, keep the outcome independent of the memory of the machine that
// runs the tests.
CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 34, 1ull << 33};
}

// Builds a session's lines up to its first record. The key brings its own '=', and addOn must be
// empty or end in CR LF, since the next section line follows it directly.
std::string Header(const std::string& key, const std::string& time, const std::string& addOn) {
    return key + time +
           "\r\n;[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
           ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
           ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
           ";Recording=0\t0.00\t0.00\t0\t0.00\r\n" +
           addOn +
           ";[CURRENTDATA]\r\n"
           ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
           "\tTL\tPN\tCI\tATMP\tSC\r\n";
}

// A record whose values differ from one call to the next.
std::string Record(int month, int day, int second, int n) {
    // The columns follow the header line's order. n goes into CO2R, PAR and PN: n = 3 gives 363.5,
    // 1003 and 3.8. There is no year among them, so a reader has to take it from the session's
    // time line, and the caller adds the CR LF.
    return std::to_string(month) + "\t" + std::to_string(day) + "\t23\t59\t" +
           std::to_string(second) + "\t4\t" + std::to_string(360 + n) + ".5\t-12.4\t" +
           std::to_string(1000 + n) + "\t18.3\t4.2\t25.1\t5.0\t300.0\t2.1\t180.5\t1\t26.4\t" +
           std::to_string(n) + ".8\t250.1\t1013\t0";
}

// The phase also goes into resultC, 1603 or 1604, so the two blocks differ in more than their
// phase number.
FluorParamBlock Phase(int16_t phase) {
    FluorParamBlock b;
    b.type = 5;
    b.phase = phase;
    b.resultsPresent = 1;
    b.resultC = static_cast<int16_t>(1600 + phase);
    return b;
}

// The two phases of a fluorescence measurement with their data traces, and
// their recalculated results: these are taken only when both phases reached
// the record's pair.
std::string FluorescenceLines() {
    std::string text;
    for (int16_t phase : {3, 4}) {
        CFluorTraceSet set;
        set.m_params = Phase(phase);
        std::vector<int16_t> data;
        for (int i = 0; i < 31; ++i) {
            // 31 samples rising by one: 1003 to 1033 for phase 3, 1004 to 1034 for phase 4.
            data.push_back(static_cast<int16_t>(1000 + i + phase));
        }
        set.SetTrace(CFluorTraceSet::kData, data);
        text += set.FormatRecordText(0x02);
    }
    // The field after the phase, 300 and then 250, is what the pairs test reads back as value 1 of
    // the recalculated results.
    return text + ";KFLRecalcResults=5\t3\t300\t1200\t0\t0.7\t0.9\t0.4\t0\t0\t250\t4.5\t0x00\r\n" +
           ";KFLRecalcResults=5\t4\t250\t0\t950\t0.79\t0\t0\t0\t0\t250\t4.5\t0x00\r\n";
}

// Both lists must have the same length, as Expected pairs them by index. Weekdays count from
// Sunday as 0: 14 March 2024, a Thursday, is 4.
struct SessionCase {
    std::vector<std::string> records;
    // The year and weekday of each record.
    std::vector<std::pair<int, int>> dates;
};

// Three sessions: fluorescence records with traces, records across New Year,
// and a short one.
const SessionCase kSessions[] = {
    {{Record(3, 14, 1, 1), Record(3, 14, 2, 2)}, {{2024, 4}, {2024, 4}}},
    {{Record(12, 31, 3, 3), Record(12, 31, 4, 4), Record(1, 1, 5, 5), Record(1, 1, 6, 6)},
     {{2024, 2}, {2024, 2}, {2025, 3}, {2025, 3}}},
    {{Record(5, 4, 7, 7)}, {{2024, 6}}},
};

// Other lines stand between the records of the first two sessions, so reading points has to pick
// the records out from among them. Only the first session has the KFL add-on lines that go with
// its fluorescence data.
std::string ThreeSessionFile() {
    const std::string kfl =
        ";AddOn=1\tKFL\tKelvane module\r\n;KFLInfo=1\t2\t5\tb12\t2024-03-01\r\n"
        ";KFLSettings=60\t4\t1\t0\t1\t0\t3\t2\t1\t2\r\n";
    std::string text =
        ";[FILEHEAD]=1\t2\t1\t0\r\n" + Header(";[SESSIONTIME]=", "3\t14\t2024\t9\t30", kfl);
    for (const std::string& r : kSessions[0].records) {
        text += r + "\r\n" + FluorescenceLines();
    }
    // The time line says 2024, yet the last two records are from January: their year has to move
    // on to 2025 when the month falls from 12 to 1.
    text += Header(";[NEWSESSION]=", "12\t31\t2024\t23\t0", "");
    for (const std::string& r : kSessions[1].records) {
        text += r + "\r\n;Comment=between records\r\n";
    }
    text += Header(";[NEWSESSION]=", "5\t4\t2024\t10\t0", "");
    return text + kSessions[2].records[0] + "\r\n";
}

// The points a session's records give, each in its year.
std::vector<GraphPoint> Expected(const SessionCase& c) {
    std::vector<GraphPoint> points;
    for (size_t i = 0; i < c.records.size(); ++i) {
        CDataLine line;
        EXPECT_EQ(line.Tokenize(c.records[i], 8000), 1);
        FluorSystemTime time = line.GetDateTime();
        // The record's text has no year, so the expected year and weekday are put in before the
        // point is filled. They come from the table, not from the reader under test.
        time.wYear = static_cast<uint16_t>(c.dates[i].first);
        time.wDayOfWeek = static_cast<uint16_t>(c.dates[i].second);
        GraphPoint p;
        CSessionGraphPoints::FillGraphPoint(p, line, 8000, time);
        points.push_back(p);
    }
    return points;
}

// Copies the points into a vector of their own, so the result outlasts the session. Walk relies on
// this, as it passes a temporary one.
std::vector<GraphPoint> Points(const CDataSession& s) {
    const auto view = s.GetMeasuredPoints();
    return {view.begin(), view.end()};
}

// The process id in the path keeps test processes running side by side off each other's file. host
// is declared before reader because the reader is constructed with it and must be destroyed first.
struct Loaded {
    std::string path = testing::TempDir() + "points-on-demand-" + std::to_string(getpid()) + ".dat";
    platform::ScriptedHost host;
    CRecordFileReader reader{host};

    Loaded() {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before Open. Binary mode keeps each CR LF as written.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << ThreeSessionFile();
        reader.SetMemoryProbe(&Plenty);
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(reader.Open(path, 8000), 1);
        EXPECT_EQ(reader.Load(nullptr, 0), 1)
            << reader.GetStatusCode() << " type " << reader.GetLineType();
    }
    ~Loaded() {
        reader.Close();
        std::remove(path.c_str());
    }
};

TEST(SessionPointsOnDemand, LoadCountsAndEachSessionReadsItsPointsWhenAskedFor) {
    Loaded l;
    ASSERT_EQ(l.reader.GetSessionCount(), 3);
    EXPECT_EQ(l.reader.GetShownSessionIndex(), -1) << "no points kept by the load";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.reader.GetSessionRecordCount(i), static_cast<int>(kSessions[i].records.size()));
    }
    EXPECT_EQ(l.reader.GetTotalRecordCount(), 7);
    // The time is the one on the session's own line, 23:00, not that of its first record at
    // 23:59:03. The count is padded to four places.
    EXPECT_EQ(l.reader.GetSessionListText(1), "12/31/2024 23:00:00 [   4 Recs.]");
    // Out of order, and each again after another.
    for (int i : {1, 0, 2, 1}) {
        SCOPED_TRACE(i);
        const CDataSession shown = l.reader.GetSession(i, 0, 0);
        EXPECT_EQ(Points(shown), Expected(kSessions[i]));
        EXPECT_EQ(shown.GetPointStep(), 1);
        EXPECT_EQ(shown.GetRecordCount(), static_cast<int>(kSessions[i].records.size()));
        EXPECT_EQ(l.reader.GetShownSessionIndex(), i);
    }
    // The current session comes with its points too.
    EXPECT_EQ(Points(l.reader.GetCurrentSession()), Expected(kSessions[0]));
    // Session 1 was shown last, so the current session stayed the first one through all the
    // requests above.
    EXPECT_EQ(l.reader.GetShownSessionIndex(), 0);
    EXPECT_EQ(l.reader.IsEndOfFile(), 0) << "still at the start for a walk";
}

TEST(SessionPointsOnDemand, FluorescencePairsComeWithThePoints) {
    Loaded l;
    const CDataSession first = l.reader.GetSession(0, 1, 0);
    // Each of the two records is followed by both phases, which gives two points and two pairs.
    ASSERT_EQ(first.GetMeasuredPointCount(), 2);
    const CKflMeasurementPairList& pairs = first.GetMeasurementPairs();
    ASSERT_EQ(pairs.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CKflMeasurementPair* pair = pairs.GetAt(i);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->m_first.m_results.GetPhase(), 3);
        EXPECT_EQ(pair->m_second.m_results.GetPhase(), 4);
        EXPECT_EQ(pair->m_first.m_recalcResults.GetValue(1), 300.0f);
        EXPECT_EQ(pair->m_second.m_recalcResults.GetValue(1), 250.0f);
    }
    EXPECT_EQ(first.GetKflResultCount(), 4);
}

TEST(SessionPointsOnDemand, AnotherSessionOrAWalkGivesThePointsUp) {
    Loaded l;
    const CDataSession kept = l.reader.GetSession(1, 1, 1);
    ASSERT_EQ(kept.GetMeasuredPointCount(), 4);
    ASSERT_EQ(l.reader.GetShownSessionIndex(), 1);
    // Called only for its effect: session 2 becomes the one shown, in place of session 1.
    l.reader.GetSession(2, 1, 1);
    EXPECT_EQ(l.reader.GetShownSessionIndex(), 2);
    EXPECT_EQ(Points(kept), Expected(kSessions[1])) << "a copy keeps what it was given";
    const CDataSession again = l.reader.GetSession(1, 0, 0);
    EXPECT_EQ(Points(again), Points(kept));
    // kept still holds its array, so that memory cannot have been reused, and a different address
    // proves a second reading.
    EXPECT_NE(again.GetMeasuredPoints().data(), kept.GetMeasuredPoints().data())
        << "read again, the first reading given up";

    ASSERT_EQ(l.reader.SetMode(ReaderMode::kRecalculationWalk, 0), 1);
    EXPECT_EQ(l.reader.GetShownSessionIndex(), -1) << "the walk holds no session's points";
    // Outside a walk this call would read the points; during one it returns the session without
    // them.
    EXPECT_EQ(l.reader.GetCurrentSession().GetMeasuredPointCount(), 0);
    ASSERT_EQ(l.reader.EndMode(ReaderMode::kRecalculationWalk), 1);
}

// The lines of a recalculation walk, asking for a session's points at the
// given line (-1: never).
std::vector<std::pair<int, std::string>> Walk(Loaded& l, int askAt, int session,
                                              std::vector<GraphPoint>* points) {
    std::vector<std::pair<int, std::string>> lines;
    EXPECT_EQ(l.reader.SetMode(ReaderMode::kRecalculationWalk, 0), 1);
    EXPECT_EQ(l.reader.Rewind(), 1);
    std::string full;
    FluorSystemTime when{};
    // A type of zero or less ends the loop, which alone does not tell the end of the file from a
    // failure. The status check after the loop does.
    for (int type = 0; (type = l.reader.ProcessNextLine(ReaderMode::kRecalculationWalk, &full,
                                                        nullptr, nullptr, &when)) > 0;) {
        lines.emplace_back(type, full);
        // The line just read is already counted, so askAt = 1 asks right after the first line.
        // With -1 this never holds, and points may be null.
        if (static_cast<int>(lines.size()) == askAt) {
            *points = Points(l.reader.GetSession(session, 0, 0));
        }
    }
    EXPECT_EQ(l.reader.GetStatusCode(), 1);
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kRecalculationWalk), 1);
    return lines;
}

TEST(SessionPointsOnDemand, PointsAskedForDuringAWalkLeaveItInPlace) {
    Loaded plain;
    // This undisturbed walk is the reference. It is finished before the loop below creates further
    // Loaded objects, which write and remove the same path.
    const auto expected = Walk(plain, -1, 0, nullptr);
    ASSERT_GT(expected.size(), 40u);
    struct Case {
        int askAt;
        int session;
    };
    // More than 40 lines are required above so that the third case is reached. The requests fall
    // on the first line, on two in between and on the last.
    const Case cases[] = {{1, 2}, {12, 0}, {40, 1}, {static_cast<int>(expected.size()), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askAt);
        Loaded l;
        std::vector<GraphPoint> points;
        // Type and text must match line for line, so a line skipped or repeated after the request
        // would show.
        EXPECT_EQ(Walk(l, c.askAt, c.session, &points), expected);
        EXPECT_EQ(points, Expected(kSessions[c.session]));
    }
}

// Memory to spare, yet a list stops growing at its budget: every second
// record is kept from then on.
TEST(SessionPointsOnDemand, AListIsThinnedAtItsBudget) {
    CSessionGraphPoints points(&Plenty);
    CDataLine line;
    ASSERT_EQ(line.Tokenize(kSessions[2].records[0], 8000), 1);
    // Points that fill the budget.
    const int budget = static_cast<int>(
        (CSessionGraphPoints::kMaxListBytes + sizeof(GraphPoint) - 1) / sizeof(GraphPoint));
    // The budget in points is rounded up: with 100 bytes and points of 24 it would be (100 + 23) /
    // 24 = 5, the first count to reach the limit. The same record serves throughout, as only the
    // counts matter.
    for (int i = 0; i < budget; ++i) {
        points.AddMeasuredPoint(&line, 8000, {});
    }
    EXPECT_EQ(points.GetStep(), 1);
    EXPECT_EQ(points.GetMeasuredCount(), budget);
    points.AddMeasuredPoint(&line, 8000, {});
    // Halved, then the record offered taken as every second one is.
    EXPECT_EQ(points.GetStep(), 2);
    // With a budget of 5, the points at 0, 2 and 4 stay and the new one joins them: 4.
    EXPECT_EQ(points.GetMeasuredCount(), (budget + 1) / 2 + 1);
    // Records offered are counted, whether or not their points were kept.
    EXPECT_EQ(points.GetRecordCount(), budget + 1);
}

// The record count comes from the load and survives the loss of the file; the points need the
// lines and come back empty. The destructor's second remove then finds nothing, and its result is
// ignored.
TEST(SessionPointsOnDemand, AFileGoneSinceTheLoadShowsNoPoints) {
    Loaded l;
    std::remove(l.path.c_str());
    const CDataSession shown = l.reader.GetSession(1, 0, 0);
    EXPECT_EQ(shown.GetMeasuredPointCount(), 0);
    EXPECT_EQ(shown.GetRecordCount(), 4);
}

}  // namespace
