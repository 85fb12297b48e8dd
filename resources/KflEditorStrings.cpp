/*
 * Builds one table of range warnings for the definition editors on the first call and returns the
 * same object afterwards, without the shared blocks.
 */
#include "resources/KflEditorStrings.h"

namespace res {

const StringTable& KflEditorStringTable() {
    // The ids come from the header's constants, so callers and list cannot drift apart. The
    // phiPSII and adaptation texts need floating-point bounds and the others integers; a bound of
    // 0.5 prints as "0.5" in the former.
    static const StringEntry kStrings[] = {
        {IDS_KFL_FL_MAX, "Max Fl Error\r\nMax Fl must be between %d and %d."},
        {IDS_KFL_FL_MIN, "Min Fl Error\r\nMin Fl must be between %d and %d."},
        {IDS_KFL_PN_MAX, "Max Pn Error\r\nMax Pn must be between %d and %d."},
        {IDS_KFL_PN_MIN, "Min Pn Error\r\nMin Pn must be between %d and %d."},
        {IDS_KFL_PHIPSII_MAX, "Max phiPSII Error\r\nMax phiPSII must be between %.1f and %.1f."},
        {IDS_KFL_PHIPSII_MIN, "Min phiPSII Error\r\nMin phiPSII must be between %.1f and %.1f."},
        {IDS_KFL_ETR_MAX, "Max ETR Error\r\nMax ETR must be between %d and %d."},
        {IDS_KFL_ETR_MIN, "Min ETR Error\r\nMin ETR must be between %d and %d."},
        {IDS_KFL_ADAPTATION_PERIOD,
         "Dark Adaptation Period Error\r\nDark Adaptation must be between %0.1f and %0.1f "
         "minutes."},
        {IDS_KFL_RECOVERY_PERIOD,
         "Recovery Period Error\r\nRecovery Period must be between %d and %d seconds."},
    };
    // The array is static too and is initialised before the table is built from a span over it.
    static const StringTable table{std::span<const StringEntry>(kStrings)};
    return table;
}

}  // namespace res
