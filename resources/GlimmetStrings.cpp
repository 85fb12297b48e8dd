#include "resources/GlimmetStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> GlimmetStrings() {
    static const StringEntry kStrings[] = {
        {201, "LED Gain must be between %d and %d"},
    };
    return kStrings;
}

const StringTable& GlimmetStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        t.AddBlock(GlimmetStrings());
        return t;
    }();
    return table;
}

}  // namespace res
