/*
 * Holds the response editor's captions, menu texts and input checks in one static list and returns
 * a view of it. The recording control's dialog table takes this list in as one of its blocks.
 */
#include "resources/ResponseEditorStrings.h"

namespace res {

// Several checks come in pairs chosen by how a value is entered: 250 is for H2O in percent and 259
// for mB, 251 for PAR from a sensor and 258 for typed values.
std::span<const StringEntry> ResponseEditorStrings() {
    // A selection of several levels uses 219 and a single level 230: "PAR" with 2 and 5 gives
    // "Level 2 to 5" after the tab. Entry 318 names two permitted values and not the ends of a
    // range. Entries 210 and 211 end in a space that becomes part of the shown number.
    static const StringEntry kStrings[] = {
        {19, "Open Response File..."},
        {20, "rsp"},
        {21, "Create New Response File..."},
        {22, "Save Response File as..."},
        {31, "Cannot copy to the same file name.\nDo you wish to overwrite the file?"},
        {32, "Selection can only be between %d and %d"},
        {206, "H2O"},
        {207, "Temp."},
        {208, "PAR"},
        {209, "Enable"},
        {210, "%d "},
        {211, "%.0f "},
        {215, "Reset all values to default?"},
        {216, "YES"},
        {217, "NO"},
        {218, "All"},
        {219, "%s\tLevel %d to %d"},
        {230, "%s\tLevel %d"},
        {231, "Integer Value between %d and %d expected for CO2"},
        {234, "All %s selected"},
        {245, "Current Level is NOT Enabled"},
        {250, "Integer Value between %d and %d expected for H2O when entering percentages"},
        {251, "Integer Value between %d and %d expected for PAR when using a sensor"},
        {252, "Integer Value between %d and %d expected for Temperature"},
        {255,
         "Changing Humidity Control  from\nmb to % or % to mb\nmay result in H2O control values "
         "going out of range or lead to unexpected results.\nPress Cancel to keep Current Control "
         "Value."},
        {258, "Integer Value between %d and %d expected for PAR when using a entered values"},
        {259, "Integer Value between %d and %d expected for H2O when entering mB values"},
        {260, "Enter Value"},
        {261, "Enter CO2 Value"},
        {262, "Enter H2O Value"},
        {263, "Enter PAR Value"},
        {264, "Enter Temperature Value"},
        {278, "Save Changes to Response?"},
        {282, "Response Level must be between %d and %d"},
        {297, "Response Editor"},
        {299, "CO2 &Value"},
        {300, "Settle Time Error\nSettle Time must be between %.2f and %.2f"},
        {301, "Repeats per Level Error\nRepeats must be between %d and %d"},
        {302, "Record Interval Error\nRecord Interval must be between %.2f and %.2f."},
        {303, "UnNamed File"},
        {304, "Current Response File is not full.\r\n\r\nCreate new Response File?"},
        {305, "H2O &Value"},
        {306, "PAR &Value"},
        {307, "Temp. &Value"},
        {308, "&Value"},
        {318, "Enabled Error\r\nValue Must be %d or %d"},
        {329, "Settle"},
        {330, "Integer value between %d and %d expected for Level Settle. "},
        {331, "Level Settle &Value"},
        // Of the shared file-dialog block, which the shared table does not
        // hold yet; the same text wins either way.
        {31501, "%s - %s %s"},
        {31502, "[Modified]"},
    };
    // Only a view is returned, so the entries stay in the static array and callers cannot alter
    // them through it.
    return kStrings;
}

}  // namespace res
