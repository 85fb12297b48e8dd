/*
 * Holds a fixed list of numbered texts and printf-style formats for the diagnostics screens and
 * hands it out in two ways. One function returns the bare list as a span; the other joins the
 * shared blocks and this list into one table on its first call and returns that same table from
 * then on. The table function fetches the list itself, so a caller needs no setup call. An id has
 * meaning only within its own table: 201 is a waiting message here but an LED gain warning in the
 * fluorescence control's list.
 */
#include "resources/DiagnosticsStrings.h"

#include "resources/SharedStrings.h"

namespace res {

// The placeholders are a contract with the code that fills them: number, order and type of the
// arguments must fit the text. The range warnings take two integers, lower bound first, while 220,
// 254, 280 and 282 take one string.
std::span<const StringEntry> DiagnosticsStrings() {
    // Report sections pair a tabbed heading row with a value row, so a new column needs a heading,
    // a placeholder and an argument in the same position. Entry 258 has eight headings and eight
    // values, one %d followed by seven %.0f. Literals split in mid-placeholder, such as "%." and
    // "0f", are joined by the compiler. Progress texts pad differently: step 3 of 12 gives "[03 of
    // 12]" in 242 but "[ 3 of 12]" in 244. The totals 7 in 246 and 5 in 252 are part of the text
    // and do not follow a changed step count.
    static const StringEntry kStrings[] = {
        {1, "Diagnostics Control"},
        {2, "Diagnostics Property Page"},
        {201, "Waiting for values..."},
        {202, "Getting Stored Zeros"},
        {203, "Connected"},
        {204, "HQV Open"},
        {205, "HQV Closed"},
        {206, "Record Key"},
        {207, "No Cuvette"},
        {208, "Sample Flow Error\r\nFlow must be between %d and %d"},
        {212, "CO2 Flow Control Error\r\nCO2 Value must be between %d and %d"},
        {213, "Flow Error\r\nFlow must be between %d and %d"},
        {214, "Flow Setting Error\r\nFlow must be between %d and %d"},
        {215, "H2O Flow Error\r\nFlow must be between %d and %d"},
        {216, "Lamp1 Error\r\nLamp values must be between %d and %d"},
        {217, "Lamp2 Error\r\nLamp values must be between %d and %d"},
        {218, "Leaf Tmeperature Error\r\nTemperature value must be between %d and %d"},
        {219, "&Apply"},
        {220, "&Apply %s"},
        {221, "."},
        {222, "valves to Measure"},
        {223, "valves to DiffBal"},
        {224, "valves to Zero"},
        {225, "Error"},
        {226, "Analyser Flow Control"},
        {227, "Cuvette Flow Control"},
        {228, "Cuvette Flow"},
        {229, "CO2 Control"},
        {230, "H2O Control"},
        {231, "Cooling"},
        {232, "Heating"},
        {233, "Lamp 1 && LEDs"},
        {234, "Lamp 2"},
        {235, "Cuvette Temperature"},
        {236, "set to Heating"},
        {237, "set to Cooling"},
        {238, "Left Battery"},
        {239, "Right Battery"},
        {240, "External Power"},
        {241, "Unknown Power Source"},
        {242, "Zero Mode [%02d of %02d]"},
        {243, "Zero Completed"},
        {244, "Diff Bal Mode [%2d of %02d]"},
        {245, "Diff-Bal Completed"},
        {246, "Stored Zeros [%d of 7]"},
        {247, "Stored Zeros Received"},
        {250, "Completed Task %d of %d"},
        {251, "Diagnostics Report Generated %02d/%02d/%02d %02d:%02d:%02d\r\n"},
        {252, "Diagnostics [%d of 5]"},
        {253, "Report Generated"},
        {254, "Saved as %s"},
        {255, "Error saving Diagnostics Report"},
        {256, "Unable to save Diagnostics Report"},
        {257, "Save Diagnostics File..."},
        {258,
         "\r\nZero Mode Values\r\nMode\tRefCO2\tAnCO2\tRefH2O\tAnH2O\tTemp\tATMP\tPDiff\r\n%d\t%."
         "0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\r\n"},
        {259,
         "\r\nDiff Bal Mode Values\r\nMode\tRefCO2\tAnCO2\tRefH2O\tAnH2O\tTemp\tATMP\tPDiff\r\n%"
         "d\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\r\n"},
        {260,
         "\r\nTemperatures\r\nAmbient\tCuvette\tLeaf\tBlender\tSensor\tHQV State\tProbe "
         "Type\r\n%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%d\r\n"},
        {261,
         "\r\nFlows\r\nAnaysis\tRef.\tSam Drv\tFFlow\tCuvette\tFlow\tFlow "
         "Set\tFlowCN\tCO2\tH2O\r\n%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%."
         "2f\r\n"},
        {262,
         "\r\nAuto Cuvette\r\nPAR\tTemp\tLight 1\tLight 2\tControl\tTPol\r\n%.0f\t%.2f\t%.0f\t%."
         "0f\t%.0f\t%d\r\n"},
        {263, "\r\nVoltages\r\nBoard\tHQV\tLBat\tRBat\tGKQ Bat\r\n%.2f\t%.2f\t%.2f\t%.2f\t%d\r\n"},
        {264, "\r\nPelno Hardware\r\nSN\tType\tVersion\r\n%03d\t%d\t%.2f\r\n"},
        {265, "&Analyser A/D Reads"},
        {266, "&Temperature && HQV State"},
        {267, "&Flows"},
        {268, "Auto &Cuvette"},
        {269, "&Batteries && Voltages"},
        {270, "&Report"},
        {271, "%.2f\n"},
        {272, "%.0f\n"},
        {273, "00:00 00 o'clock"},
        {274, "%02d:%02d %02d o'clock"},
        {275, "Diagnostics Files (*.txt)|*.txt||"},
        {276, "Valve Error"},
        {277, "Measure"},
        {278, "Zero"},
        {279, "Diff/Bal"},
        {280, "Pelno Valves [In %s Mode]"},
        {281, "Pelno Valves"},
        {282, "Probe [Set to %s]"},
        {283,
         "Resetting Stored Zeros will exit Diagnostics.\r\nPlease return to Diagnostics after "
         "completion of Zero."},
        {284,
         "\r\nMeasure Mode Values\r\nMode\tRefCO2\tAnCO2\tRefH2O\tAnH2O\tTemp\tATMP\tPDiff\r\n%d"
         "\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\t%.0f\r\n"},
        {285, "Measure Mode [%02d of %02d]"},
        {286, "Measure Mode Completed"},
        {287,
         "Please start the required Report Mode.\r\n\t'Quick' Report takes about 7 "
         "minutes.\r\n\t'Extended Report' may take upwards of an hour.\r\n\t\t[Please ensure that "
         "you have all required items to hand]."},
        {288, "'Quick' Report Started.\r\n\tPlease wait..."},
        {289, "'Extended Reoprt' Started\r\n\tPlease Wait..."},
        {291, "Analyser Inst (Ext Zero Column), no connections. Warmed up."},
        {292,
         "Cuvette Stuff. Electrical connections (inc ext battery). NO gas connection. Cuvette "
         "open. If light unit, light unit is connected (if applicable, on)."},
        {293, "dia"},
        {57344, "PELNO-2 Diagnostics"},
    };
    // The array is static because the span only points at it; a plain local array would be gone
    // once the function returned.
    return kStrings;
}

const StringTable& DiagnosticsStringTable() {
    // The lambda runs once, on the first call, and lets the table be filled while it is still
    // modifiable before it is bound to a const object. Later calls skip it, even when several
    // threads arrive together.
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // If an id here also occurs in a shared block, the order of the AddBlock calls can matter,
        // so look for repeats before moving this line.
        t.AddBlock(DiagnosticsStrings());
        return t;
    }();
    return table;
}

}  // namespace res
