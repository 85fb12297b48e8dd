/*
 * Checks how a batch response block gathers levels, their repeats and the treatment blocks under
 * them, and how its array storage grows. Small helpers parse TAB-separated text into items, which
 * the tests then feed to a fresh batch in file order: a level first, then its details and blocks,
 * then further repeats. What the first repeat holds when a later one is added decides what that
 * later one starts with, so the order of the calls matters. Results are read back by zero-based
 * level and repeat.
 */
#include "analysis/model/CBatchResponseBlock.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/model/CModelArray.h"

namespace {

// The index is the zero-based repeat. EXPECT is used because a fatal ASSERT returns without a
// value and so can't stand in a helper that returns one; a failed parse is reported and the test
// goes on.
CBatchResponseLevelItem Level(int number, int repeats, int index) {
    CBatchResponseLevelItem item;
    EXPECT_EQ(item.Parse(std::to_string(number) + "\t" + std::to_string(repeats) + "\t" +
                             std::to_string(index),
                         2210, nullptr),
              1);
    return item;
}

CResponseDetailsItem Details() {
    CResponseDetailsItem item;
    EXPECT_EQ(item.Parse("1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tA", 8, nullptr), 1);
    return item;
}

CTrtBlockItem Block() {
    CTrtBlockItem block;
    EXPECT_EQ(block.Parse("3\tPlots\tNorth", 2100, nullptr), 1);
    return block;
}

// Its text starts with the same 3 as that of Block(), and the selection in the first test uses 3
// too.
CTrtBlockInfoItem Info(int treatment) {
    CTrtBlockInfoItem info;
    EXPECT_EQ(info.Parse("3\t" + std::to_string(treatment) + "\tPlot\tdesc", 2101, nullptr), 1);
    return info;
}

TEST(CBatchResponseBlockTest, LaterRepeatsStartFromTheFirst) {
    CBatchResponseBlock batch;
    ASSERT_EQ(batch.AddLevel(Level(1, 3, 0)), 1);
    ASSERT_EQ(batch.SetResponseDetails(Details(), 4), 1);
    ASSERT_EQ(batch.SetTrtBlock(Block(), 2), 1);
    ASSERT_EQ(batch.AddTrtBlockInfo(Info(1), 2), 1);
    CTreatmentItem t;
    t.Set(3, 0, 0);
    ASSERT_EQ(batch.SelectTreatment(t), 1);
    // Gives the first repeat a count of 1, so that the zeros expected in the copies show a reset
    // rather than a count never made.
    batch.CountRecord(1000, 0);
    EXPECT_EQ(batch.SetTrtBlock(Block(), 2), 0);  // a repeat keeps its first block

    ASSERT_EQ(batch.AddLevel(Level(1, 3, 1)), 1);
    ASSERT_EQ(batch.AddLevel(Level(1, 3, 2)), 1);
    ASSERT_EQ(batch.AddLevel(Level(2, 1, 0)), 1);
    ASSERT_EQ(batch.GetLevelCount(), 2);
    EXPECT_EQ(batch.GetLevel(0).GetRepeatCount(), 3);
    EXPECT_EQ(batch.GetLevel(1).GetRepeatCount(), 1);
    for (int r = 1; r < 3; ++r) {
        SCOPED_TRACE(r);
        const CTrtBlockItem copy = batch.GetLevelTrtBlock(0, r);
        EXPECT_EQ(copy.GetName(), "Plots");
        EXPECT_EQ(copy.GetOwnerNumber(), 2);
        EXPECT_EQ(copy.GetCurrentInfo().GetRecordCount(), 0);  // counts cleared
        EXPECT_EQ(batch.GetLevel(0).GetResponseBlock(r).GetOwnerNumber(), 4);
        EXPECT_EQ(batch.GetLevel(0).GetResponseBlock(r).GetDetails().IsPresent(), 1);
    }
    EXPECT_EQ(batch.GetLevelTrtBlock(0, 0).GetCurrentInfo().GetRecordCount(), 1);
    // Out of range: empty objects.
    EXPECT_EQ(batch.GetLevelTrtBlock(7, 0).IsPresent(), 0);
    EXPECT_EQ(batch.GetLevel(0).GetResponseBlock(9).GetDetails().IsPresent(), 0);
    EXPECT_EQ(batch.GetLevel(5).GetRepeatCount(), 0);
}

TEST(CBatchResponseBlockTest, RefusedLevels) {
    struct Case {
        const char* name;
        std::vector<CBatchResponseLevelItem> before;
        CBatchResponseLevelItem item;
        int result;
        int levels;
        int repeatsOfFirst;
    };
    // The result and the level count are checked apart, as the last case is accepted. In the
    // second, the first level declares 3 repeats but reports 1, since only added repeats count.
    const Case cases[] = {
        {"first item not the first repeat", {}, Level(1, 3, 1), 0, 0, 0},
        {"repeat count below 1", {Level(1, 3, 0)}, Level(1, 0, 1), 0, 1, 1},
        {"level number that jumps", {Level(1, 1, 0)}, Level(5, 1, 0), 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBatchResponseBlock batch;
        for (const auto& item : c.before) {
            ASSERT_EQ(batch.AddLevel(item), 1);
        }
        EXPECT_EQ(batch.AddLevel(c.item), c.result);
        EXPECT_EQ(batch.GetLevelCount(), c.levels);
        EXPECT_EQ(batch.GetLevel(0).GetRepeatCount(), c.repeatsOfFirst);
    }
    CBatchResponseBlock jumped;
    jumped.AddLevel(Level(1, 1, 0));
    jumped.AddLevel(Level(5, 1, 0));
    // The added level is reached by its position: 5 was stored second, so 2 selects it and 5
    // doesn't.
    EXPECT_EQ(jumped.SelectLevel(Level(5, 1, 0)), 0);
    EXPECT_EQ(jumped.SelectLevel(Level(2, 1, 0)), 1);
    CBatchResponseDetailsItem details;
    ASSERT_EQ(details.Parse("Run\tTwo", 2200, nullptr), 1);
    EXPECT_EQ(jumped.SetDetails(details), 1);
    EXPECT_EQ(jumped.GetLevelCount(), 0);  // a second details line starts afresh
}

TEST(CBatchResponseBlockTest, ArrayGrowth) {
    CModelArray<int> a;
    a.SetSize(100);
    EXPECT_EQ(a.GetCapacity(), 100);
    // Growth past the capacity adds an eighth of the size: 100 + 100 / 8 = 112.
    a.SetSize(101);
    EXPECT_EQ(a.GetCapacity(), 112);
    a.SetSize(50);
    EXPECT_EQ(a.GetCapacity(), 112);  // shrinking keeps the storage
    a.SetSize(0);
    EXPECT_EQ(a.GetCapacity(), 0);
    CModelArray<int> small;
    small.SetAtGrow(0, 7);
    small.SetAtGrow(1, 8);
    EXPECT_EQ(small.GetCapacity(), 5);  // at least 4 more
    EXPECT_EQ(small.GetAt(1), 8);
    // Index 2 is past the size of 2 though within the capacity of 5, and reads as zero.
    EXPECT_EQ(small.GetAt(2), 0);
}

}  // namespace
