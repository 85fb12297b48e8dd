/*
 * Builds a table from two blocks: 20500 is in both and the later text wins, while 99 is in
 * neither, so Get gives an empty text and Caption gives "!".
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace res {
namespace {

TEST(StringTable, LaterBlocksOverrideAndMissingIdsAreEmptyOrBang) {
    static constexpr StringEntry shared[] = {{19000, "%s\\%s"}, {20500, "Idle"}};
    static constexpr StringEntry own[] = {{20500, "Idle mode"}, {100, "Orvane"}};
    StringTable table{shared, own};
    EXPECT_EQ(table.Get(19000), "%s\\%s");
    EXPECT_EQ(table.Get(20500), "Idle mode");
    EXPECT_EQ(table.Get(99), "");
    EXPECT_EQ(table.Caption(99), "!");
    EXPECT_EQ(table.Caption(100), "Orvane");
}

}  // namespace
}  // namespace res
