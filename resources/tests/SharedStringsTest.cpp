/*
 * Checks the shared string data itself: ids lie in the agreed ranges, occur once over all blocks
 * and have a text, and the data file formats end with a line break.
 */
#include "resources/SharedStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace res {
namespace {

bool InSharedRange(uint32_t id) {
    // Both ends belong to a range: 20085 is shared, 20086 is not.
    static const std::pair<uint32_t, uint32_t> ranges[] = {
        {19000, 19009}, {20000, 20085}, {20300, 20345}, {20500, 20530}, {20900, 20928},
        {30100, 30113}, {30300, 30356}, {30400, 30408}, {30500, 30699}, {30800, 31108},
    };
    for (auto [lo, hi] : ranges) {
        if (id >= lo && id <= hi) {
            return true;
        }
    }
    return false;
}

TEST(SharedStrings, EveryIdLiesInASharedRangeAndIsKeptOnce) {
    std::set<uint32_t> seen;
    for (auto block : SharedStringBlocks()) {
        for (const StringEntry& e : block) {
            SCOPED_TRACE(e.id);
            EXPECT_TRUE(InSharedRange(e.id));
            EXPECT_TRUE(seen.insert(e.id).second) << "id listed twice";
            EXPECT_NE(std::string(e.text), "");
        }
    }
    // A different size would mean that ids were lost or added between the blocks and the table.
    EXPECT_EQ(SharedStringTable().Size(), seen.size());
}

TEST(SharedStrings, DataFileFormatsEndTheirLine) {
    // Only the record line's first part is completed by another string.
    const StringTable& t = SharedStringTable();
    for (uint32_t id = 30801; id <= 30885; ++id) {
        if (!t.Has(id) || id == 30821) {
            continue;
        }
        SCOPED_TRACE(id);
        const std::string& text = t.Get(id);
        // Stops the test before the substr below, whose start would wrap round for a shorter text.
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
    EXPECT_EQ(t.Get(30821).find('\r'), std::string::npos);
}

}  // namespace
}  // namespace res
