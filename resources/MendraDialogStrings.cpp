#include "resources/MendraDialogStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> MendraDialogStrings() {
    static const StringEntry kStrings[] = {
        {266, "CO2 Differential Error\nCO2 Differential must be between %d and %d."},
        {267, "H2O Differential Error\nH2O Differential must be between %d and %d."},
        {268,
         "High CO2 Error\nHigh CO2 must be between %d and %d.\n[Must also be greater than Low CO2 "
         "by 100 ppm.]"},
        {269,
         "High H2O Error\nHigh H2O must be between %d and %d.\n[Must also be greater than Low H2O "
         "by 10 mb.]"},
        {270,
         "Low CO2 Error\nLow CO2 must be between %d and %d.\n[Must also be less than High CO2 by "
         "100 ppm.]"},
        {271,
         "Low H2O Error\nLow H2O must be between %d and %d.\n[Must also be less than High H2O by "
         "10 mb.]"},
        {286, "\"Select Directory...\""},
        {287, "JUNKNOTHINGJUNK"},
        // Of the shared file-dialog block, which the shared table does not
        // hold yet; the same text wins either way.
        {31501, "%s - %s %s"},
    };
    return kStrings;
}

const StringTable& MendraDialogStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        t.AddBlock(MendraDialogStrings());
        return t;
    }();
    return table;
}

}  // namespace res
