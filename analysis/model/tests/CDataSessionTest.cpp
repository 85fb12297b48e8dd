/*
 * Exercises a session object that collects measured and recalculated points, counts records per
 * pass and overall, and holds treatment blocks. Helpers parse tab-separated lines and feed them to
 * a session; the tests then copy it, go on writing, reset it or end a pass, and check which state
 * survives. A copy shares the point buffer of its source, yet what the source adds later does not
 * show in the copy.
 */
#include "analysis/model/CDataSession.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CRecalLine.h"

namespace {

CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    // The ull suffix is needed: int usually has 32 bits, so 1 << 34 would be undefined.
    return {1ull << 34, 1ull << 33};
}

CDataLine Line(int second) {
    CDataLine line;
    // EXPECT is used because the fatal ASSERT macros compile only in functions returning void. The
    // second goes into the fifth field and is read back later as time.wSecond.
    EXPECT_EQ(line.Tokenize("3\t14\t9\t30\t" + std::to_string(second) +
                                "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10"
                                "\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
                            8000),
              1);
    return line;
}

CDataSession SessionOf(int records) {
    CDataSession s(2);
    s.SetMemoryProbe(&Plenty);
    for (int i = 0; i < records; ++i) {
        // The modulo keeps seconds within 0 to 59: record 59 gets 59, record 60 starts again at 0.
        const CDataLine line = Line(i % 60);
        s.AddRecord(1231, 1000, &line, 8000, line.GetDateTime());
    }
    return s;
}

TEST(CDataSessionTest, NewSession) {
    const CDataSession s(4);
    EXPECT_EQ(s.GetIndex(), 4);
    EXPECT_EQ(s.GetPointStep(), 1);
    EXPECT_EQ(s.GetSectionKind(), 100);
    EXPECT_EQ(s.GetMeasuredPointCount(), 0);
    EXPECT_EQ(s.GetMeasurementPairs().GetSize(), 0);
    EXPECT_EQ(s.GetCurrentTrtBlockIndex(), 0);
    EXPECT_EQ(s.GetCurrentResponseBlockIndex(), 0);
    EXPECT_EQ(s.GetCurrentTrtBlock().IsPresent(), 0);
    EXPECT_EQ(s.GetCurrentResponseBlock().GetLevelCount(), 0);
}

TEST(CDataSessionTest, CopiesShareThePointsAndStayIndependent) {
    CDataSession original = SessionOf(1000);
    const CDataSession copy = original;
    // The copy did not copy the points.
    EXPECT_EQ(copy.GetMeasuredPoints().data(), original.GetMeasuredPoints().data());

    // The original goes on; the copy keeps what it saw.
    const CDataLine line = Line(5);
    original.AddRecord(1231, 1000, &line, 8000, line.GetDateTime());
    original.AddRecord(1233, 1000, nullptr, 8000, line.GetDateTime());
    CRecalLine recal;
    ASSERT_EQ(recal.Parse("3\t14\t9\t30\t5\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00"
                          "\t300.00\t2.10\t180.50\t1\t26.40\t9.80\t250.10\t1013\t0",
                          -100, nullptr),
              1);
    original.AddRecalculatedPoint(&recal, 8000, 1, line.GetDateTime());
    // Three calls followed the copy: the record count rises by one, to 1001, and the pass count by
    // two, to 1002.
    EXPECT_EQ(original.GetRecordCount(), 1001);
    EXPECT_EQ(original.GetPassRecordCount(), 1002);
    EXPECT_EQ(original.GetRecalculatedPointCount(), 1);
    EXPECT_EQ(copy.GetRecordCount(), 1000);
    EXPECT_EQ(copy.GetPassRecordCount(), 1000);
    EXPECT_EQ(copy.GetMeasuredPointCount(), 1000);
    EXPECT_EQ(copy.GetRecalculatedPointCount(), 0);
    // 999 % 60 is 39, so the copy's last point still comes from SessionOf, not from the later line
    // with second 5.
    EXPECT_EQ(copy.GetMeasuredPoints()[999].time.wSecond, 999 % 60);

    // Assign and a copy of an empty session.
    CDataSession other(7);
    other.Assign(copy);
    EXPECT_EQ(other.GetIndex(), 2);
    EXPECT_EQ(other.GetMeasuredPointCount(), 1000);
    // By now this session holds the copy's 1000 points; emptying it must leave the copy untouched.
    other.Reset();
    EXPECT_EQ(other.GetMeasuredPointCount(), 0);
    EXPECT_EQ(copy.GetMeasuredPointCount(), 1000);
}

TEST(CDataSessionTest, EndPassKeepsTheLoadedPoints) {
    CDataSession s = SessionOf(3);
    s.RestartPass(0);
    s.SetHeaderClosed(1);
    EXPECT_EQ(s.IsDataStarted(), 1);
    // Ending a pass clears the flags and the pass count, but the three points and the overall
    // record count stay.
    EXPECT_EQ(s.EndPass(), 1);
    EXPECT_EQ(s.IsDataStarted(), 0);
    EXPECT_EQ(s.IsHeaderClosed(), 0);
    EXPECT_EQ(s.GetSectionKind(), 100);
    EXPECT_EQ(s.GetPassRecordCount(), 0);
    EXPECT_EQ(s.GetMeasuredPointCount(), 3);
    EXPECT_EQ(s.GetRecordCount(), 3);
}

TEST(CDataSessionTest, TreatmentEntriesNeedTheirBlocksOwner) {
    CDataSession s;
    CTrtBlockItem a;
    ASSERT_EQ(a.Parse("3\tPlots\tNorth", 2100, nullptr), 1);
    CTrtBlockItem b;
    ASSERT_EQ(b.Parse("4\tBeds\tSouth", 2100, nullptr), 1);
    ASSERT_EQ(s.AddTrtBlock(a, 1), 1);
    ASSERT_EQ(s.AddTrtBlock(b, 2), 1);
    CTrtBlockInfoItem info;
    // The leading 3 ties the entry to a block; the owner passed with it must match the one that
    // block was added under.
    ASSERT_EQ(info.Parse("3\t1\tPlot 1\tdesc", 2101, nullptr), 1);
    EXPECT_EQ(s.AddTrtBlockInfo(info, 2), 0);  // block 3 belongs to owner 1
    EXPECT_EQ(s.AddTrtBlockInfo(info, 1), 1);
    EXPECT_EQ(s.GetCurrentTrtBlockIndex(), 1);
    CTrtBlockArray blocks;
    s.GetTreatmentBlocks(blocks);
    EXPECT_EQ(blocks.GetSize(), 2);
    // The refused call left no trace: two attempts, one treatment.
    EXPECT_EQ(blocks.GetAt(0).GetTreatmentCount(), 1);
}

}  // namespace
