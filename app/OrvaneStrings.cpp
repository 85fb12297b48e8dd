#include "app/OrvaneStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> OrvaneStringBlock() {
    static const StringEntry kBlock[] = {
        {IDS_OFFER_CONNECT, "Facility is not available offline.\r\nConnect?"},
        {IDS_LOGOUT_CURRENT_USER, "This action will logout the current user.\r\nContinue?"},
    };
    return kBlock;
}

StringTable OrvaneStringTable() {
    StringTable table;
    for (std::span<const StringEntry> block : SharedStringBlocks()) {
        table.AddBlock(block);
    }
    table.AddBlock(OrvaneStringBlock());
    return table;
}

}  // namespace res
