/*
 * Supplies the calibration control's labels, prompts, status lines and formatted records, and
 * joins them to the shared texts. The own block is a fixed array handed out as a view; the table
 * function copies the shared blocks and then this one into a map on its first call. Texts are
 * looked up by number, so wording can change freely, but ids and placeholders have to keep
 * matching the code that uses them.
 */
#include "resources/ZerovaStrings.h"

#include "resources/SharedStrings.h"

namespace res {

// Printf rules apply to the texts used as formats: 242 doubles its per cent sign, so 12.5 gives
// "12.50 %", while 293 ends in a single one and suits only display as it stands. The plus-minus
// sign is written as two UTF-8 bytes; a hex escape runs on through any hex digits after it, and
// here the % that follows ends it.
std::span<const StringEntry> ZerovaStrings() {
    // Placeholders fix the number, order and type of the arguments: 228 takes two doubles, an
    // integer, three doubles and two integers after the leading 4, and 235 takes six doubles, an
    // integer and a double after the 5. Both end in a carriage return. Ids 279 to 283 and 284 to
    // 288 run through the same five functions, first for Zero, then for Diff Bal; 279 and 284 take
    // a set number before the value the others take. The midpoint pair is the other way round, 310
    // Diff Bal and 311 Zero.
    static const StringEntry kStrings[] = {
        {1, "Zerova Control"},
        {2, "Zerova Property Page"},
        {202, "Maximum CO2 Error\r\nValue Must be between %d and %d"},
        {203, "Minimum CO2 Error\r\nValue Must be between %d and %d"},
        {204, "Maximum H2O Error\r\nValue Must be between %.2f and %.2f"},
        {205, "Minimum H2O Error\r\nValue Must be between %.2f and %.2f"},
        {209, "CO2 Calibration Value Error\r\nValue must be between %d and %d"},
        {210, "Callibration H2O Value Error\r\nValue must be between %.2f and %.2f"},
        {211,
         "A Dravik Water Vapour Calibrator may be Connected\\Disconnected at any "
         "time.\r\nInitially, only make the electrical connection."},
        {212, "After completion of Zero, Pelno calibration may be reset to factory default."},
        {213, "Please Wait..."},
        {214, "Set To:"},
        {215, "Expected:"},
        {216, "CO2"},
        {217, "H2O"},
        {218, "Cr"},
        {219, "Ca"},
        {220, "Cr Status:"},
        {221, "Ca Status:"},
        {222, "Hr"},
        {223, "Ha"},
        {224, "Hr Status:"},
        {225, "Ha Status:"},
        {226, "[Diff Bal Set %d of 6] %02d\\%02d %02d:%02d:%02d"},
        {227, "XXXXX"},
        {228, "4,%.2f,%.2f,%d,%.2f,%.2f,%.2f,%d,%d\r"},
        {229,
         "Unable to Calculate Stored Diff Bal.\r\n\tDid Pelno settle properly between "
         "points?\r\n\tIs CO2 cartrige full?\r\n\tIs a Y-Piece/cuvette connected acrsoss ref and "
         "air supply?\r\n\tAre the chemicals fresh?"},
        {230, "Unable to Calculate Diff Bal"},
        {231, "Calibration Completed."},
        {232, "Calculating Factors %d"},
        {233, "Starting Calibration Check"},
        {234, "No H2O Calibrator"},
        {235, "5,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%d,%.2f\r"},
        {236, "Starting CO2 Calibration"},
        {237, "Starting H2O Calibration"},
        {238, "Starting Stored Diff Bal"},
        {239, "Save Stored Diff Bal values to current Parameters File?"},
        {240, "%.0f ppm"},
        {241, "%.2f mB"},
        {242, "%.2f %%"},
        {243, "Reset PELNO Calibration to Factory Default?"},
        {244, "&Steady"},
        {245, "&Reset"},
        {246, "&?"},
        {247, "&Quit"},
        {248, "Internal CO2 Calibration"},
        {249, "H2O FeSO4 Calibration"},
        {250, "CO2 Calibration [%d ppm]"},
        {251, "H2O Calibration [%.2f mB]"},
        {252, "Calibration Checking"},
        {253, "Calibration Reset"},
        {254, "Out by \xc2\xb1%.0f ppm"},
        {255, "[OK] \xc2\xb1%.0f ppm"},
        {256, "Out by \xc2\xb1%.2f mB"},
        {257, "[OK] %.2f mB"},
        {258, "CO2 Calibration OK"},
        {259, "H2O Calibration OK"},
        {260, "Calibration Failed"},
        {261, "Starting Calibration Reset"},
        {262, "&Close"},
        {263, "Stored Calibration Factors"},
        {264, "Unknown Calibration Status"},
        {265, "Calibration Values"},
        {266, "%.4f"},
        {267, "CO2 Ref"},
        {268, "CO2 An"},
        {269, "H2O Ref"},
        {270, "H2O An"},
        {271, "New Values"},
        {272, "Current Values"},
        {273, "Factory Defaults"},
        {275, "CO2 Diff"},
        {276, "H2O Diff"},
        {277, "CO2 Offset"},
        {278, "H2O Offset"},
        {279, "[Diff Bal Set %d of 6] Zero [%d]"},
        {280, "[CO2 Calibration] Zero [%d]"},
        {281, "[H2O Calibration] Zero [%d]"},
        {282, "[Calibration Check] Zero [%d]"},
        {283, "[Calibration Reset] Zero [%d]"},
        {284, "[Diff Bal Set %d of 6] Diff Bal [%d]"},
        {285, "[CO2 Calibration] Diff Bal [%d]"},
        {286, "[H2O Calibration] Diff Bal [%d]"},
        {287, "[Calibration Check] Diff Bal [%d]"},
        {288, "[Calibration Reset] Diff Bal [%d]"},
        {289, "Current Diff Bal Set %d of 6"},
        {290, "Diff Bal Set"},
        {291, "CO2 Set Point"},
        {292, "CO2 Ref"},
        {293, "H2O Set %"},
        {294, "mB Ref"},
        {295, "Stored Diff Bal Confirmation"},
        {296, "Stored Diff Bal Information"},
        {297, "Sending Steady for Stored Diff Bal %d"},
        {298, "Setting Stored DiffBal %d"},
        {299, "Not Set"},
        {300, "Cannot enter Stored Diff Bal Mode"},
        {301, "Cannot do a Stored Diff Bal until Pelno has warmed up for 20 minutes."},
        {302, "Quit Stored Diff Bal Setup?"},
        {303, "Quit CO2 Calibration?"},
        {304, "Quit H2O Calibration?"},
        {305, "Quit Calibration Checking?"},
        {306, "Quit Calibration Reset?"},
        {307,
         "Quit Unknown Calibration\\Stored DiffBal Setup?\r\nPlease Report this error to Dravik."},
        {308, "H2O Calibration"},
        {309, "Quit CO2 Midpoint Functions?"},
        {310, "[CO2 Midpoint] Diff Bal [%d]"},
        {311, "[CO2 Midpoint] Zero [%d]"},
        {312, "CO2 Midpoint"},
        {313, "Starting CO2 Midpoint function"},
        {314, "Timeout on Differential Balance."},
        {315, "Quit MaxC determination?"},
        {57344, "Callibration"},
    };
    return kStrings;
}

const StringTable& ZerovaStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // Last, so that these texts win over shared ones. Ids 1 and 2 also occur in the repair
        // library's block with other texts, so putting both blocks in one table would lose some.
        t.AddBlock(ZerovaStrings());
        return t;
    }();
    return table;
}

}  // namespace res
