/*
 * Keeps the messages for the parameter dialogs, the clock, the cuvette settings and the parameter
 * log, and offers them alone or joined with the shared blocks. The list is a static array seen
 * through a span; the table is assembled from the shared blocks and that list on the first request
 * and reused from then on. Most of the texts are formats, so the caller picks an id and supplies
 * the arguments its placeholders call for. No call has to come before another.
 */
#include "resources/MendraDialogStrings.h"

#include "resources/SharedStrings.h"

namespace res {

// Entries are grouped by topic and not sorted by id, so compare a new id with the whole list and
// not just with its neighbours. Id 60 also stands in the settings editor's list with the same
// text; change both together.
std::span<const StringEntry> MendraDialogStrings() {
    // The warnings for high and low CO2 and H2O take only the two bounds as arguments. The
    // required gaps of 100 ppm and 10 mb are written into the text, so a changed gap in the
    // checking code must be changed here in all four entries. For H2O control the choice of id
    // depends on the unit: 234 is for percentages, 236 for mb. In the log texts a column shown as
    // "%d [%s]" consumes two arguments, a number and its name. Entry 297 therefore has five
    // columns but seven arguments, and 298 has seven columns but eleven.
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
        // Cuvette constants and custom cuvettes.
        {42, "Chamber Parameters [%s]"},
        {43, "PAR Factor Error\r\nPar Factor must be between %.2f and %.2f."},
        {44, "Trans Factor Error\r\nTrans Factor must be between %.2f and %.2f."},
        {45, "Maximum PAR Error\r\nMaximum PAR must be between %d and %d."},
        {47, "Delta Cooling Error\r\nDelta Cooling must be between %.2f and %.2f."},
        {48, "Flow Factor Error\r\nFlow Factor must be between %.2f and %.2f."},
        {49, "Flow Zero Error\r\nFlow Zero must be between %.2f and %.2f."},
        {58, "Closed System Area Error\r\nArea must be between %.2f and %.2f"},
        {59, "Closed System Volume Error\r\nVolume must be between %.2f and %.2f"},
        {85, "Predefined Chamber Type"},
        {86, "Custom Chamber Type"},
        {93, "Maximum Cooling Error\r\nMaximum Cooling must be between %.2f and %.2f."},
        {94, "Radiation Factor Error\r\nRadiation factor must be between %.2f and %.2f."},
        {95,
         "Serial Number Error\r\nSerial Number Must be between %d and %d.\r\n(A value greater than "
         "0 activates the options.)"},
        {98, "Save changes to Chamber Constants?"},
        {101, "Cannot use '%s' as a description for a Custom Cuvette"},
        {102, "No Description supplied for Custom Cuvette"},
        {103, "Cannot use '%s' as a name for a Custom Cuvette"},
        {104, "No Name supplied for Custom Cuvette"},
        {226, "Boundary Layer Error\nRB must be between %.2f and %.2f"},
        {245, "Leaf Area Error\nLeaf area must be between %.2f and %.2f"},
        // System setup.
        {71, "Par to Energy factor Error\nFactor must be between %.2f and %.2f"},
        {227, "PAR Type Error\nPAR Must be an integer between %d and %d"},
        {246, "Chamber Flow Error\nFlow must be between %.2f and %.2f"},
        // Cuvette environment.
        {232, "Temperature Control Error\nEntered Temperature values must be between %d and %d"},
        {233, "CO2 Control Error\nCO2 Control values must be between %d and %d"},
        {234,
         "H2O Control Error\nH2O Control values must be between %d and %d if H2O Control Type is "
         "a percentage."},
        {235, "PAR Control Error\nPAR Control values must be between %d and %d"},
        {236,
         "H2O Control Error\nH2O Control values must be between %d and %d if H2O Control Type is "
         "mb"},
        // The analyser's clock.
        {248, "%02d"},
        {249, "Month Error\nValues for Month must be between %d and %d"},
        {250, "Minute Error\nMinute must be between %d and %d"},
        {251,
         "Year Error\nYear is entered in a 2 digit format, ie 01 == 2001\nYear  must be between %d "
         "and %d"},
        {252, "Hour Error\nHour must be between %d and %d"},
        {253, "Day Error\nDay must be between %d and %d"},
        // Parameters editor: field checks, questions, caption and log text.
        {60, "Save Changes to Settings File?"},
        {66, "Save Parameters File As..."},
        {68, "Save Changes to Parameters?"},
        {88, "Settings"},
        {210, "Analysis Flow Error.\nFlow must be between %d and %d"},
        {211, "Internal Recording Interval Error\nInterval must be between %d and %d"},
        {212, "Averaging Limit Error\nLimit is between %d and %d"},
        {295, "Stomatal Ratio Error\nStomatal Ratio must be between %.2f and %.2f ."},
        {296,
         "Parameter Settings\r\n\r\nUser Name\tUser Email\r\n%s\t%s\r\n\r\nFile\tName\t"
         "Description\tIndex\tID\r\n%s\t%s\t%s\t%d\t%d\r\n\r\n"},
        {297,
         "B1\r\nZeroType\tAv. Limit\tSampleFlow\tPumpMode\tRecTimeStore\r\n%d [%s]\t%d\t%d\t%d "
         "[%s]\t%d\r\n\r\n"},
        {298,
         "B2\r\nPELNO ProbeType\tLTCal\tTrans\tRB\tParType\tLightType\tRSFract\r\n%d [%s]\t%d "
         "[%s]\t%.2f\t%.2f\t%d [%s]\t%d [%s]\t%.2f [Top]\r\n\r\n"},
        {299,
         "B4\r\nLAR\tFlow\tCO2 Control\tH2O Control\tTemp Control\tPAR Control\tCType\tHType\r\n"
         "%.2f\t%.2f\t%d\t%d\t%d [%s]\t%d\t%d [%s]\t%d [%s]\r\n\r\n"},
        {300,
         "B5\r\nLow C\tLow H\tHigh C\tHigh H\tC Diff\tH Diff\tCal CO2\tCal "
         "H2O\r\n%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.2f\r\n\r\n"},
        {301,
         "B3\r\nDeltaCool\tMaxCool\tMax PAR\tRad Factor\tFlow Zero\tFlow "
         "Factor\r\n%.2f\t%.2f\t%d\t%.2f\t%.2f\t%.2f\r\n\r\n"},
        {302,
         "ProbeType\tPTName\tPTDescription\tHQVType\tHQVName\tHQVDescription\tBaseType\tBTName\t"
         "BTDescription\tSN\tRB\tPrompt For Light\t\r\n%d "
         "\t%s\t%s\t%d\t%s\t%s\t%d\t%s\t%s\t%d\t%.2f\t%d [%s]\t\r\n\r\n"},
        {303, "Sys Vol\tDelay Time\r\n%.2f\t%.2f\r\n\r\n"},
        {304,
         "Light Type\tPARX\tTRANSX\r\n%d "
         "[%s]\t%.2f\t%.2f\r\nPARX_AMB\tPARX_LED\tPARX_TUNGSTEN\r\n%.2f\t%.2f\t%.2f\r\nTRANS_"
         "AMB\tTRANS_LED\tTRANS_TUNGSTEN\r\n%.2f\t%.2f\t%.2f\r\n\r\n"},
        {305, "Closed Sys Vol\tClosed Sys Area\r\n%.2f\t%.2f\r\n\r\n"},
        {31502, "[Modified]"},
        {31503, "Unnamed File"},
        {286, "\"Select Directory...\""},
        {287, "JUNKNOTHINGJUNK"},
        // Of the shared file-dialog block, which the shared table does not
        // hold yet; the same text wins either way.
        {31501, "%s - %s %s"},
    };
    // The log ids do not follow the block numbers: B1 to B5 are 297, 298, 301, 299 and 300, so an
    // id cannot be computed from a block number. Nor do these formats match the information list's
    // in their arguments: RecTimeStore is a bare number in 297, but a number and a name in that
    // list's entry 213.
    return kStrings;
}

// Callers share one object by reference, so they need not keep copies, and the reference stays
// valid until static objects are destroyed at program exit.
const StringTable& MendraDialogStringTable() {
    // Filling a local table inside a lambda keeps the half-built state out of reach: the static
    // becomes visible to callers only after every block is in. If building throws, the static
    // stays uninitialised and the next call tries again.
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // The list goes in after the shared blocks. The entries that may one day also appear there
        // carry identical text, which keeps the result independent of which copy is found; keep
        // that equality when editing either one.
        t.AddBlock(MendraDialogStrings());
        return t;
    }();
    return table;
}

}  // namespace res
