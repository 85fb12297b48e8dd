/*
 * Supplies the range warnings for recalculation values and merges them, after the shared blocks,
 * into a table built on first use.
 */
#include "resources/TabrixStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> TabrixStrings() {
    // PAR (28) takes two integers, the others two doubles. The doubled sign in 32 prints as one:
    // 50%% becomes 50%.
    static const StringEntry kStrings[] = {
        {27, "Leaf Area Error\r\nLAR must be between %.2f and %.2f."},
        {28, "PAR Error\r\nPAR must be between %d and %d."},
        {30, "Boundary Layer Edit Error\r\nRB must be between %.2f and %.2f."},
        {31, "Transmission Coefficient Error\r\nTRANS must be between %.2f and %.2f."},
        {32,
         "Stomatal Ratio Error\r\nRSFRACT must be between %.2f and %.2f\r\n\t[Expected is the "
         "Stomatal Ratio expressed in terms of the Upper Leaf surface. i.e. 50%% is 0.5]"},
        {33, "Flow Error\r\nFlow must be between %.2f and %.2f."},
    };
    return kStrings;
}

const StringTable& TabrixStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // Own texts come last so that they replace shared ones with the same id.
        t.AddBlock(TabrixStrings());
        return t;
    }();
    return table;
}

}  // namespace res
