/*
 * Checks how a session's graph points are filled, stored, thinned and shared between copies. A
 * scripted memory probe, whose state a test changes between calls, decides when memory counts as
 * short. Tokenized records go in as measured points and recalculated ones into a second list; both
 * lists share one step N, which doubles at a thinning. The tests write a record's index into its
 * point's time, so that the times left in a list tell which records survived. The last test covers
 * the list of measurement pairs on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CSessionGraphPoints.h"

namespace {

using Memory = CSessionGraphPoints::PhysicalMemoryStatus;

constexpr uint64_t kTotal = uint64_t{1} << 32;

// Memory in use, other than the points, that the probe reports.
struct ProbeState {
    uint64_t otherInUse = uint64_t{1} << 30;  // plenty: no thinning
    // While set, the bytes held by this object's two lists are added to the memory in use, so
    // otherInUse stays the part that thinning is judged by. Null reports otherInUse alone.
    const CSessionGraphPoints* points = nullptr;
    int calls = 0;
};

// The probe keeps a reference to the state, so the state must outlive the points object and is
// declared before it. A change to otherInUse takes effect at the next call.
CSessionGraphPoints::MemoryProbe ProbeOf(ProbeState& state) {
    return [&state] {
        ++state.calls;
        uint64_t held = 0;
        if (state.points != nullptr) {
            held = state.points->GetMeasuredStorageBytes() +
                   state.points->GetRecalculatedStorageBytes();
        }
        // Total and available bytes, so the memory in use comes out as otherInUse + held. With
        // 2^30 bytes in other use and 300 held, 2^32 - 2^30 - 300 are available.
        return Memory{kTotal, kTotal - state.otherInUse - held};
    };
}

// The limit itself still thins: ThinGraphPoints acts with exactly this much other memory in use
// and declines with one byte more.
constexpr uint64_t kShort = CSessionGraphPoints::kThinBelowBytes;

// A record of 22 TAB-separated fields in the column order of a data file, without a line end.
// Counted from 0, the second is field 4, the leaf area 5.00 field 12 and the net photosynthesis
// 9.80 field 18.
std::string DataLine(int second) {
    return "3\t14\t9\t30\t" + std::to_string(second) +
           "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50\t1\t26.40"
           "\t9.80\t250.10\t1013\t0";
}

// The date and time of DataLine's record; the third value is the day of the week. Seconds above 59
// are passed on as they are, because some tests use them as plain labels.
FluorSystemTime TimeOf(int second) {
    return {2024, 3, 4, 14, 9, 30, static_cast<uint16_t>(second), 0};
}

// Offers n records of a data file; the n-th has second n - 1.
void Offer(CSessionGraphPoints& points, int n, int from = 0) {
    CDataLine line;
    for (int i = from; i < from + n; ++i) {
        // A fatal assertion leaves Offer but not the test that called it, so after a failure here
        // the caller goes on with fewer points.
        ASSERT_EQ(line.Tokenize(DataLine(i), 8000), 1);
        points.AddMeasuredPoint(&line, 8000, TimeOf(i));
    }
}

std::vector<int> Seconds(std::span<const GraphPoint> list) {
    std::vector<int> out;
    for (const GraphPoint& p : list) {
        out.push_back(p.time.wSecond);
    }
    return out;
}

TEST(CSessionGraphPointsTest, PointsTakeTheColumnsOfTheirFileType) {
    struct Case {
        const char* name;
        std::string line;
        int fileType;
        GraphPoint expected;
    };
    const FluorSystemTime t = TimeOf(5);
    const Case cases[] = {
        {"data file",
         DataLine(5),
         8000,
         {t, 365.2f, -12.4f, 18.3f, 4.2f, 1200, 25.1f, 2.1f, 180.5f, 26.4f, 9.8f, 250.1f}},
        {"recalculated file",
         DataLine(5),
         10000,
         {t, 365.2f, -12.4f, 18.3f, 4.2f, 1200, 25.1f, 2.1f, 180.5f, 26.4f, 9.8f, 250.1f}},
        {"dump: one column further right",
         "17\t" + DataLine(5).substr(0, DataLine(5).rfind('\t', DataLine(5).rfind('\t') - 1)),
         9000,
         {t, 365.2f, -12.4f, 18.3f, 4.2f, 1200, 25.1f, 2.1f, 180.5f, 26.4f, 9.8f, 250.1f}},
        {"closed system: SR and ETIME",
         "3\t14\t9\t30\t5\t6\t400.00\t12.50\t0\t15.00\t1.20\t20.00\t0.85\t0.12\t120\t1010\t0",
         11000,
         {t, 400, 12.5f, 15, 1.2f, 0, 20, 0.12f, 0, 0, 0.85f, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataLine line;
        ASSERT_EQ(line.Tokenize(c.line, c.fileType), 1);
        GraphPoint p;
        // A leftover value shows whether filling overwrites the whole point; the closed system
        // case expects 0 here, not 99.
        p.par = 99;
        CSessionGraphPoints::FillGraphPoint(p, line, c.fileType, t);
        EXPECT_EQ(p, c.expected);
    }
    CDataLine line;
    ASSERT_EQ(line.Tokenize(DataLine(5), 8000), 1);
    GraphPoint p;
    p.par = 99;
    // A file type with no columns of its own clears the point down to its time.
    CSessionGraphPoints::FillGraphPoint(p, line, 7000, t);
    EXPECT_EQ(p, GraphPoint{t});
}

TEST(CSessionGraphPointsTest, EveryRecordGivesAPointWhileMemoryLasts) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    Offer(points, 5);
    EXPECT_EQ(points.GetMeasuredCount(), 5);
    EXPECT_EQ(points.GetRecordCount(), 5);
    EXPECT_EQ(points.GetStep(), 1);
    EXPECT_EQ(Seconds(points.GetMeasuredPoints()), (std::vector<int>{0, 1, 2, 3, 4}));
    // Without a line nothing is stored, and the record count below stays at 5, so a failed record
    // does not shift which later ones are taken.
    EXPECT_EQ(points.AddMeasuredPoint(nullptr, 8000, {}), 0);
    EXPECT_EQ(points.GetRecordCount(), 5);
}

TEST(CSessionGraphPointsTest, StorageGrowsGeometrically) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    CDataLine line;
    ASSERT_EQ(line.Tokenize(DataLine(1), 8000), 1);
    int moves = 0;
    const GraphPoint* block = nullptr;
    for (int i = 0; i < 10000; ++i) {
        points.AddMeasuredPoint(&line, 8000, {});
        // A changed address means that the list moved to a new block; growth in place is not
        // counted.
        if (points.GetMeasuredPoints().data() != block) {
            block = points.GetMeasuredPoints().data();
            ++moves;
        }
    }
    EXPECT_EQ(points.GetMeasuredCount(), 10000);
    // Doubling from one entry passes 10000 after 14 steps, and growth by half after some two
    // dozen. Growing by a fixed small amount would move the list far more often than 40 times.
    EXPECT_LT(moves, 40);
}

// Lists of a long file grow into blocks of the system's own, moved as they
// grow: every point stays, and a copy taken on the way keeps what it saw.
TEST(CSessionGraphPointsTest, LongListsKeepEveryPointAndCopiesKeepTheirs) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    CDataLine line;
    ASSERT_EQ(line.Tokenize(DataLine(1), 8000), 1);
    // One 16-bit field cannot hold indexes up to 119999, so the day takes the low 16 bits and the
    // hour the rest: 70000 becomes day 4464 and hour 1. The lambda numbers below puts them
    // together again.
    auto numbered = [](int i) {
        FluorSystemTime t{};
        t.wDay = static_cast<uint16_t>(i & 0xFFFF);
        t.wHour = static_cast<uint16_t>(i >> 16);
        return t;
    };
    auto numbers = [](std::span<const GraphPoint> list) {
        std::vector<int> out;
        for (const GraphPoint& p : list) {
            out.push_back(p.time.wDay | (p.time.wHour << 16));
        }
        return out;
    };
    auto upTo = [](int n) {
        std::vector<int> out(static_cast<size_t>(n));
        std::iota(out.begin(), out.end(), 0);
        return out;
    };
    constexpr int kHalf = 60000;  // 3.6 MB of points, past the first mapped block
    for (int i = 0; i < kHalf; ++i) {
        points.AddMeasuredPoint(&line, 8000, numbered(i));
    }
    // Taken halfway, so that the original has to grow on while the copy still refers to the first
    // 60000 points.
    const CSessionGraphPoints copy = points;
    for (int i = kHalf; i < 2 * kHalf; ++i) {
        points.AddMeasuredPoint(&line, 8000, numbered(i));
    }
    EXPECT_EQ(numbers(points.GetMeasuredPoints()), upTo(2 * kHalf));
    EXPECT_EQ(numbers(copy.GetMeasuredPoints()), upTo(kHalf));
    // A lower bound, because a growing list may hold spare room beyond its points.
    EXPECT_GE(points.GetMeasuredStorageBytes(), 2 * kHalf * sizeof(GraphPoint));
}

TEST(CSessionGraphPointsTest, ThinningHalvesThePointsAndTheirPairs) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    state.points = &points;
    CDataLine line;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(line.Tokenize(DataLine(i), 8000), 1);
        ASSERT_EQ(points.AddMeasuredPoint(&line, 8000, TimeOf(i)), 1);
        CKflMeasurementPair pair;
        pair.m_first.m_time = TimeOf(i);
        // AddPair returns the new entry's index. Pair i belongs to point i here, which lets the
        // test see that thinning drops the same entries from both lists.
        ASSERT_EQ(points.AddPair(pair), i);
    }
    // Memory in use beyond the points just above the limit: nothing changes.
    state.otherInUse = kShort + 1;
    // The argument 1 thins the measured list alone; 0 thins the recalculated one as well.
    EXPECT_EQ(points.ThinGraphPoints(1), 0);
    EXPECT_EQ(points.GetMeasuredCount(), 5);
    state.otherInUse = kShort;
    EXPECT_EQ(points.ThinGraphPoints(1), 1);
    EXPECT_EQ(points.GetStep(), 2);
    // Entries at even indexes stay, so the first point survives a thinning: 0 1 2 3 4 becomes 0 2
    // 4, and an odd count rounds up to 3.
    EXPECT_EQ(Seconds(points.GetMeasuredPoints()), (std::vector<int>{0, 2, 4}));
    ASSERT_EQ(points.GetPairCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points.GetPairs().GetAt(i)->m_first.m_time.wSecond, 2 * i);
    }
    // the spare storage is given back
    EXPECT_EQ(points.GetMeasuredStorageBytes(), 3 * sizeof(GraphPoint));

    // With N = 2 only every second record is offered a point.
    state.otherInUse = uint64_t{1} << 30;
    Offer(points, 4, 5);  // records 6 to 9
    // Records 6 and 8, with seconds 5 and 7, are taken and records 7 and 9 passed over. The points
    // kept by the thinning were records 1, 3 and 5, so the spacing is uneven where the two parts
    // meet.
    EXPECT_EQ(Seconds(points.GetMeasuredPoints()), (std::vector<int>{0, 2, 4, 5, 7}));
    EXPECT_EQ(points.GetRecordCount(), 9);

    // The pairs number three although there are five points by now, since Offer adds no pairs;
    // index 3 is one past the end.
    EXPECT_EQ(points.SetPairAt(3, CKflMeasurementPair()), 0);  // no such entry
    EXPECT_EQ(points.SetPairAt(2, CKflMeasurementPair()), 1);
}

TEST(CSessionGraphPointsTest, BeyondAStepOf256TheMeasuredListIsDropped) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    state.points = &points;
    Offer(points, 3);
    points.AddPair(CKflMeasurementPair());
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(DataLine(1), 1000, nullptr), 1);
    // The third argument 0 takes the values as recorded, so the line needs no Recalculate first.
    ASSERT_EQ(points.AddRecalculatedPoint(&recal, 8000, 0, TimeOf(1)), 1);
    // No other memory in use lies below the limit, which makes the thinnings that follow succeed.
    state.otherInUse = 0;
    // Eight thinnings take the step from 1 to 256. The three points become two at step 2 and one
    // at step 4, and that one stays through the remaining halvings.
    for (int step = 2; step <= 256; step *= 2) {
        ASSERT_EQ(points.ThinGraphPoints(1), 1);
        EXPECT_EQ(points.GetStep(), step);
        EXPECT_EQ(points.GetMeasuredCount(), step == 2 ? 2 : 1);
    }
    ASSERT_EQ(points.ThinGraphPoints(1), 1);
    EXPECT_EQ(points.GetStep(), 512);
    EXPECT_EQ(points.GetMeasuredCount(), 0);
    EXPECT_EQ(points.GetPairCount(), 0);
    EXPECT_EQ(points.GetRecalculatedCount(), 1);  // untouched
    EXPECT_EQ(points.ThinGraphPoints(1), 0);      // nothing left to thin

    // The next record is taken again: the list is empty.
    state.otherInUse = uint64_t{1} << 30;
    // This is record 4 at step 512, which would be passed over if the list still had a point.
    Offer(points, 1, 40);
    EXPECT_EQ(Seconds(points.GetMeasuredPoints()), (std::vector<int>{40}));
}

TEST(CSessionGraphPointsTest, RecalculatedPoints) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    state.points = &points;
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(DataLine(1), 1000, nullptr), 1);
    // A leaf area of 2.5 in place of the recorded 5.00 changes the worked net photosynthesis, so
    // the two kinds of point filled below cannot be mistaken for each other.
    recal.SetValues(0, CRecalLine::kLar, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    ASSERT_EQ(recal.Recalculate(), 1);

    GraphPoint recorded;
    CSessionGraphPoints::FillRecalculatedPoint(recorded, recal, 8000, 0, TimeOf(1));
    GraphPoint worked;
    CSessionGraphPoints::FillRecalculatedPoint(worked, recal, 8000, 1, TimeOf(1));
    EXPECT_FLOAT_EQ(recorded.netPhotosynthesis, 9.8f);
    // Field 18 is PN, counted from 0 in the record's columns.
    EXPECT_FLOAT_EQ(worked.netPhotosynthesis, recal.GetFieldValue(18, 0));
    EXPECT_NE(worked.netPhotosynthesis, recorded.netPhotosynthesis);
    EXPECT_FLOAT_EQ(worked.co2Reference, 365.2f);
    EXPECT_EQ(worked.time, TimeOf(1));

    // With N = 2 the recalculation takes its records 1, 3, 5, ...
    Offer(points, 2);
    state.otherInUse = 0;
    // Thinning the measured list sets the step for both lists, though the recalculated one is
    // still empty.
    ASSERT_EQ(points.ThinGraphPoints(1), 1);
    state.otherInUse = uint64_t{1} << 30;
    std::vector<int> taken;
    for (int i = 0; i < 6; ++i) {
        if (points.AddRecalculatedPoint(&recal, 8000, 1, TimeOf(i)) == 1) {
            taken.push_back(i);
        }
    }
    EXPECT_EQ(taken, (std::vector<int>{0, 2, 4}));
    // The counter includes records passed over by the step: six offered, three stored.
    EXPECT_EQ(points.GetRecalculatedCounter(), 6);
    EXPECT_EQ(points.AddRecalculatedPoint(nullptr, 8000, 1, {}), 0);

    // A thinning of both lists halves the recalculated one too.
    state.otherInUse = 0;
    ASSERT_EQ(points.ThinGraphPoints(0), 1);
    // The list 0 2 4 keeps its even entries 0 and 4. The step is 4 now, so the points kept are
    // again a step apart.
    EXPECT_EQ(Seconds(points.GetRecalculatedPoints()), (std::vector<int>{0, 4}));
    EXPECT_EQ(Seconds(points.GetMeasuredPoints()), (std::vector<int>{0}));

    points.FreeRecalculatedPoints();
    EXPECT_EQ(points.GetRecalculatedCount(), 0);
    EXPECT_EQ(points.GetMeasuredCount(), 1);
    // Unlike FreeRecalculatedPoints, which leaves the measured points alone, Reset also returns
    // the step and the record count to their starting values.
    points.Reset();
    EXPECT_EQ(points.GetMeasuredCount(), 0);
    EXPECT_EQ(points.GetStep(), 1);
    EXPECT_EQ(points.GetRecordCount(), 0);
}

// A data file's recalculated point takes each value from its column of the
// working values, whatever the point held, for both data file types.
TEST(CSessionGraphPointsTest, RecalculatedPointsOfADataFileTakeTheirColumns) {
    CRecalLine recal;
    std::array<float, CRecalLine::kValueCount> values{};
    // Each value names its column: 106 can only come from field 6, so a mixed-up column shows in
    // the failure message.
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = 100.0f + static_cast<float>(i);
    }
    recal.SetWorkingValues(values);
    // MTH DAY HR MIN SEC PT CO2R CO2D PAR MBR MBD TC LAR FLOW EVAP GS LTC TL PN CI
    const GraphPoint expected{TimeOf(7), 106.0f, 107.0f, 109.0f, 110.0f, 108.0f,
                              111.0f,    114.0f, 115.0f, 117.0f, 118.0f, 119.0f};
    for (const int fileType : {8000, 10000}) {
        SCOPED_TRACE(fileType);
        // Filled with other numbers beforehand, so that a value left unset does not pass for a
        // right one.
        GraphPoint point{TimeOf(3), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        CSessionGraphPoints::FillRecalculatedPoint(point, recal, fileType, 1, TimeOf(7));
        EXPECT_EQ(point, expected);
    }
}

// A walk going on to the next session hands it the storage of the points
// it gives up, unless a copy still shows them.
TEST(CSessionGraphPointsTest, TheNextSessionTakesTheRecalculatedStorage) {
    ProbeState state;
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(DataLine(1), 1000, nullptr), 1);
    ASSERT_EQ(recal.Recalculate(), 1);
    const auto offer = [&](CSessionGraphPoints& points, int count) {
        for (int i = 0; i < count; ++i) {
            points.AddRecalculatedPoint(&recal, 8000, 1, TimeOf(i));
        }
    };
    CSessionGraphPoints left(ProbeOf(state));
    CSessionGraphPoints next(ProbeOf(state));
    offer(left, 100);
    const uint64_t storage = left.GetRecalculatedStorageBytes();
    ASSERT_GT(storage, 0u);
    // Moves the block and not the points: the receiver starts empty with the room of 100 points,
    // and the giver is left without storage.
    left.PassRecalculatedStorage(next);
    EXPECT_EQ(left.GetRecalculatedCount(), 0);
    EXPECT_EQ(left.GetRecalculatedStorageBytes(), 0u);
    EXPECT_EQ(left.GetRecalculatedCounter(), 100) << "the count stays";
    EXPECT_EQ(next.GetRecalculatedCount(), 0);
    EXPECT_EQ(next.GetRecalculatedStorageBytes(), storage);
    offer(next, 3);
    EXPECT_EQ(Seconds(next.GetRecalculatedPoints()), (std::vector<int>{0, 1, 2}));
    // Three points fit into the block handed over, so the size stays and nothing new is allocated.
    EXPECT_EQ(next.GetRecalculatedStorageBytes(), storage);

    // A copy keeps its points: the storage is not handed on.
    const CSessionGraphPoints shown = next;
    CSessionGraphPoints third(ProbeOf(state));
    // The giver drops its points here too, although the receiver gets nothing; the two points
    // offered to it further down therefore start a new list.
    next.PassRecalculatedStorage(third);
    EXPECT_EQ(third.GetRecalculatedStorageBytes(), 0u);
    EXPECT_EQ(Seconds(shown.GetRecalculatedPoints()), (std::vector<int>{0, 1, 2}));
    offer(third, 1);
    EXPECT_EQ(Seconds(shown.GetRecalculatedPoints()), (std::vector<int>{0, 1, 2}));
    // Nor to a list that has points of its own.
    offer(next, 2);
    third.PassRecalculatedStorage(next);
    // The receiver's own two points win over the storage offered, and the giver is emptied all the
    // same.
    EXPECT_EQ(Seconds(next.GetRecalculatedPoints()), (std::vector<int>{0, 1}));
    EXPECT_EQ(third.GetRecalculatedCount(), 0);
}

// A recalculation's list is given its storage once, at step 1, however its
// first points came; a full list is halved within it, and a copy that shares
// it keeps its points.
TEST(CSessionGraphPointsTest, RecalculatedStorageIsSizedOnceAndKeptWhenFull) {
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(DataLine(1), 1000, nullptr), 1);
    ASSERT_EQ(recal.Recalculate(), 1);
    // The index is written as milliseconds since midnight, which indexOf turns back: 65432 becomes
    // minute 1, second 5 and 432 ms.
    const auto timeOf = [](int i) {
        return FluorSystemTime{2024,
                               3,
                               4,
                               14,
                               static_cast<uint16_t>(i / 3600000),
                               static_cast<uint16_t>(i / 60000 % 60),
                               static_cast<uint16_t>(i / 1000 % 60),
                               static_cast<uint16_t>(i % 1000)};
    };
    const auto indexOf = [](const GraphPoint& p) {
        return p.time.wHour * 3600000 + p.time.wMinute * 60000 + p.time.wSecond * 1000 +
               p.time.wMilliseconds;
    };
    // The smallest number of points whose bytes reach kMaxListBytes, hence the rounding up.
    constexpr int kFull = static_cast<int>(
        (CSessionGraphPoints::kMaxListBytes + sizeof(GraphPoint) - 1) / sizeof(GraphPoint));
    struct Case {
        const char* name;
        int count;
        int oneByOne;  // points offered singly before the first chunk
        int chunk;
        int copyAfter;  // a copy taken after this many points (0: none)
        int step;       // the step at the end
    };
    // Why the third case ends at step 4: the list is full after kFull records and halved to step
    // 2, full again after about 2 * kFull and halved to step 4. It would next fill near 4 * kFull,
    // beyond the 3 * kFull + 11 offered.
    const Case cases[] = {
        {"in chunks from the first point", 5000, 0, 700, 0, 1},
        {"the first points one by one", 5000, 3, 700, 0, 1},
        {"the list fills up twice", 3 * kFull + 11, 1, 50000, 0, 4},
        {"a copy shares the full list", kFull + 7, 0, 50000, kFull, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeState state;
        CSessionGraphPoints points(ProbeOf(state));
        CSessionGraphPoints copy;
        std::vector<GraphPoint> chunk;
        uint64_t storage = 0;
        for (int i = 0; i < c.count; ++i) {
            if (i < c.oneByOne) {
                points.AddRecalculatedPoint(&recal, 8000, 1, timeOf(i));
                continue;
            }
            GraphPoint point;
            CSessionGraphPoints::FillRecalculatedPoint(point, recal, 8000, 1, timeOf(i));
            chunk.push_back(point);
            // A chunk is also handed over early at the last record and at the copy point;
            // otherwise the copy would miss points still waiting in the chunk.
            if (static_cast<int>(chunk.size()) == c.chunk || i + 1 == c.count ||
                i + 1 == c.copyAfter) {
                // The second argument is the number of records expected in all. It lets the first
                // chunk reserve the whole list, capped at a full one.
                points.AddRecalculatedPoints(chunk, c.count);
                chunk.clear();
                if (storage == 0) {
                    storage = points.GetRecalculatedStorageBytes();
                    EXPECT_GE(storage,
                              static_cast<uint64_t>(std::min(c.count, kFull)) * sizeof(GraphPoint));
                }
            }
            if (i + 1 == c.copyAfter) {
                copy = points;
            }
        }
        // With a copy sharing the list, halving within the block would change what the copy shows,
        // so the storage is compared just for the cases without one.
        if (c.copyAfter == 0) {
            EXPECT_EQ(points.GetRecalculatedStorageBytes(), storage);
        }
        ASSERT_EQ(points.GetStep(), c.step);
        const auto list = points.GetRecalculatedPoints();
        // Rounded up because the first record is among those kept: 7 records at step 2 leave 4
        // points, 0 2 4 6.
        ASSERT_EQ(static_cast<int>(list.size()), (c.count + c.step - 1) / c.step);
        for (size_t k = 0; k < list.size(); ++k) {
            ASSERT_EQ(indexOf(list[k]), static_cast<int>(k) * c.step);
        }
        // Where no copy was asked for, the list is empty and the expected size is 0.
        const auto shown = copy.GetRecalculatedPoints();
        ASSERT_EQ(static_cast<int>(shown.size()), c.copyAfter);
        for (size_t k = 0; k < shown.size(); ++k) {
            ASSERT_EQ(indexOf(shown[k]), static_cast<int>(k));
        }
    }
}

TEST(CSessionGraphPointsTest, ProbeIsAskedOnlyBeforeAPointIsTaken) {
    ProbeState state;
    CSessionGraphPoints points(ProbeOf(state));
    state.points = &points;
    Offer(points, 1);
    // The first point goes in without a look at memory; after that the probe is called once for
    // each record taken, which gives 2 for the next two.
    EXPECT_EQ(state.calls, 0);  // nothing to thin yet
    Offer(points, 2, 1);
    EXPECT_EQ(state.calls, 2);
    // A probe that reports less in use than the points hold says nothing.
    CSessionGraphPoints odd([] { return Memory{100, 90}; });
    Offer(odd, 3);
    EXPECT_EQ(odd.ThinGraphPoints(0), 0);
    EXPECT_EQ(odd.GetMeasuredCount(), 3);
    // The system's own probe answers without failing.
    CSessionGraphPoints system;
    Offer(system, 3);
    // The real memory of the machine decides whether the three points are thinned, so no exact
    // count can be expected.
    EXPECT_GE(system.GetMeasuredCount(), 1);
}

}  // namespace

namespace {

// Points handed over in bulk, as a walk working on other threads hands them,
// are stored as if offered one by one: the same points, counter and step,
// also where the list fills up and is thinned, where measured points make
// the step larger, and where a copy shares the list.
TEST(CSessionGraphPointsTest, PointsInBulkAreStoredAsOneByOne) {
    CRecalLine recal;
    ASSERT_EQ(recal.Parse(DataLine(1), 1000, nullptr), 1);
    ASSERT_EQ(recal.Recalculate(), 1);
    // Every point its own time.
    const auto timeOf = [](int i) {
        FluorSystemTime time = TimeOf(i / 1000 % 60);
        time.wMinute = static_cast<uint16_t>(i / 60000 % 60);
        time.wHour = static_cast<uint16_t>(i / 3600000);
        time.wMilliseconds = static_cast<uint16_t>(i % 1000);
        return time;
    };
    // In the last case the copy is taken three points before the list fills, so the first halving
    // happens while the copy still shares it.
    constexpr int kFull =
        static_cast<int>(CSessionGraphPoints::kMaxListBytes / sizeof(GraphPoint)) + 1;
    struct Case {
        const char* name;
        int count;
        int chunk;
        bool measuredStep;  // measured points thinned to step 2 first
        int copyAfter;      // a copy taken after this many points (0: none)
    };
    const Case cases[] = {
        {"a few chunks", 1000, 7, false, 0},
        {"one chunk", 1000, 1000, false, 0},
        {"measured at step 2", 1000, 9, true, 0},
        {"a copy shares the list", 1000, 64, false, 300},
        {"the list fills up", 2 * kFull + 5000, 40000, false, kFull - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeState oneState;
        ProbeState bulkState;
        CSessionGraphPoints one(ProbeOf(oneState));
        CSessionGraphPoints bulk(ProbeOf(bulkState));
        if (c.measuredStep) {
            // Both objects go through the same preparation: two measured points thinned to one,
            // which leaves step 2 before the first recalculated point arrives.
            for (auto [points, state] :
                 {std::pair{&one, &oneState}, std::pair{&bulk, &bulkState}}) {
                state->points = points;
                Offer(*points, 2);
                state->otherInUse = 0;
                ASSERT_EQ(points->ThinGraphPoints(1), 1);
                state->otherInUse = uint64_t{1} << 30;
            }
        }
        CSessionGraphPoints oneCopy;
        CSessionGraphPoints bulkCopy;
        std::vector<GraphPoint> chunk;
        int oneAdded = 0;
        int bulkAdded = 0;
        for (int i = 0; i < c.count; ++i) {
            oneAdded += one.AddRecalculatedPoint(&recal, 8000, 1, timeOf(i));
            GraphPoint point;
            CSessionGraphPoints::FillRecalculatedPoint(point, recal, 8000, 1, timeOf(i));
            chunk.push_back(point);
            if (static_cast<int>(chunk.size()) == c.chunk || i + 1 == c.count ||
                i + 1 == c.copyAfter) {
                // Returns how many points of the chunk were stored, as the single call returns 1
                // or 0, so the two sums can be compared.
                bulkAdded += bulk.AddRecalculatedPoints(chunk, c.count);
                chunk.clear();
            }
            if (i + 1 == c.copyAfter) {
                oneCopy = one;
                bulkCopy = bulk;
            }
        }
        EXPECT_EQ(bulkAdded, oneAdded);
        EXPECT_EQ(bulk.GetRecalculatedCounter(), one.GetRecalculatedCounter());
        EXPECT_EQ(bulk.GetStep(), one.GetStep());
        ASSERT_EQ(bulk.GetRecalculatedCount(), one.GetRecalculatedCount());
        EXPECT_TRUE(std::ranges::equal(bulk.GetRecalculatedPoints(), one.GetRecalculatedPoints()));
        // The copies must agree as well: they show whether a later halving reached into a list
        // that was shared. Without a copy point both are empty.
        EXPECT_TRUE(
            std::ranges::equal(bulkCopy.GetRecalculatedPoints(), oneCopy.GetRecalculatedPoints()));
    }
}

TEST(CKflMeasurementPairListTest, CopiesAreDeepAndIndexesChecked) {
    auto pairAt = [](int second) {
        CKflMeasurementPair pair;
        pair.m_first.m_time.wSecond = static_cast<uint16_t>(second);
        return pair;
    };
    CKflMeasurementPairList list;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.Add(pairAt(i)), i);
    }
    CKflMeasurementPairList copy(list);
    EXPECT_EQ(list.SetAt(1, pairAt(41)), 1);
    // Index 5 is one past the end and -1 lies before the start; both are refused with 0 and the
    // list does not grow.
    EXPECT_EQ(list.SetAt(5, pairAt(50)), 0);
    EXPECT_EQ(list.SetAt(-1, pairAt(50)), 0);
    EXPECT_EQ(list.GetAt(1)->m_first.m_time.wSecond, 41);
    EXPECT_EQ(copy.GetAt(1)->m_first.m_time.wSecond, 1);
    EXPECT_EQ(copy.GetAt(5), nullptr);
    copy.KeepEvenEntries();
    ASSERT_EQ(copy.GetSize(), 3);
    // Entries 0, 2 and 4 remain and close up, so the former entry 4 is now at index 2.
    EXPECT_EQ(copy.GetAt(2)->m_first.m_time.wSecond, 4);
    // Assignment replaces the three entries left rather than adding to them, and the copy is
    // independent again: emptying it below leaves the list at five.
    copy = list;
    EXPECT_EQ(copy.GetSize(), 5);
    copy.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(list.GetSize(), 5);
}

}  // namespace
