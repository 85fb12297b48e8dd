/*
 * Supplies the texts that show a connected unit's settings and state, together with a few
 * comma-separated lines made from the same values. Short summary lines, full block listings and
 * these lines sit in one static list, returned as a span. The caller chooses an id and fills in
 * the placeholders in the order of the text.
 */
#include "resources/MendraInfoStrings.h"

namespace res {

// Entries 41, 50, 51 and 52 end without a line break, whereas 46 and 53 put one after each
// inserted string. Adding a break to the former would leave a blank line if they are inserted
// there.
std::span<const StringEntry> MendraInfoStrings() {
    // Entries 263 and 272 list their values in the same order and with the same formats as Blocks
    // 3 and 5 in 206 and 208, so reordering one side breaks the match. They end in a carriage
    // return alone, unlike the display texts. In 50 the doubled percent sign prints one, so 60
    // gives "60 % [Top]". The units in 41 are written as UTF-8 bytes in hex escapes; such an
    // escape swallows any hex digit after it, so split the literal if one must follow.
    static const StringEntry kStrings[] = {
        {1, "Mendra Control"},
        {25,
         "PELNO System\r\nCheck Sum\t= %d\r\nRecPtr\t\t= %d\r\nFreeRecords\t= %d\t(%s)\r\n"
         "EpromVer\t\t= %2.2f\r\nSerialNo\t\t= %d\r\nPELNOType \t= %d\t[%s]\r\n"
         "DataFrequency\t= %d\r\n"},
        {35, "Serial Number %03d\tFirm Ware V%2.2f\r\n"},
        {36, "Hardware Information\r\n\t%s\r\n\t%s\t%s\r\n"},
        {38, "System Settings\r\n\tProbe Type\t\t= %s\r\n\tInternal Pump\t\t= %s\r\n"},
        {39, "On"},
        {40, "Off"},
        {41,
         "\tCO2 Control\t\t= %d ppm\r\n\tH2O Control\t\t= %d %s\r\n\tTemperature Control\t= "
         "%s\r\n\tPAR Control\t\t= %d \xc2\xb5mol m\xc2\xb2 s-\xc2\xb9"},
        {46,
         "Analyser Control\r\n%s\r\n\tCO2 Control Type\t\t= %s\r\n\tH2O Control Type\t\t= "
         "%s\r\n"},
        {50,
         "\tTrans Factor\t\t= %.2f\r\n\tBoundary Layer\t\t= %.2f\r\n\tStomatal Ratio\t\t= %.0f "
         "%% [Top]"},
        {51, "\tPAR Type\t\t= %d [Entered]"},
        {52, "\tPAR Type\t\t= Use Sensor"},
        {53, "Cuvette Control\r\n\tLight Type\t\t= %s\r\n%s\r\n%s\r\n\tTemp. Control\t\t= %s\r\n"},
        {55, "Version %d.%02d"},
        {56, "Eprom Version %.2f"},
        {57, "%s , SN %03d"},
        {81, "\tProbe NOT Present"},
        {82, "\t Probe Present"},
        {84, "Full record of Parameters received from PELNO\r\n"},
        {201, "Memory OK. Free Records = %d [%d in Memory]"},
        {202, "Memory Corrupt."},
        // The full record, one block each.
        {205,
         "Block 2 - System Setup\r\nProbeType\t= %d\t[%s]\r\nLTCal\t\t= %d\t[%s]\r\n"
         "Trans\t\t= %.2f\r\nRB\t\t= %.2f\r\nParType\t\t= %d\t[%s]\r\nLightType\t= %d\t[%s]\r\n"
         "RSFract\t\t= %.2f\r\n"},
        {206,
         "Block 3 - Cuvette Constants\r\nDeltaCool\t= %.2f\r\nMaxCool\t\t= %.2f\r\n"
         "MaxPAR\t\t= %d\r\nRadFactor\t= %.2f\r\nFlowZero\t= %.2f\r\nFlowFactor\t= %.2f\r\n"
         "PARFactor\t= %.2f\r\n"},
        {207,
         "Block 4 - Cuvette Environment\r\nLAR\t\t= %.2f\r\nFlow\t\t= %.2f\r\n"
         "CO2 Control\t= %d ppm\r\nH2O Control\t= %d %s\r\nTemp Control\t= %d\t[%s]\r\n"
         "PAR Control\t= %d\r\nCType\t\t= %d\t[%s]\r\nHType\t\t= %d\t[%s]\r\n"},
        {208,
         "Block 5 - Analog Outputs\r\nLow CO2\t\t= %d\r\nLow H2O\t\t= %d\r\nHigh CO2\t= %d\r\n"
         "High H2O\t= %d\r\nCO2 Diff\t= %d\r\nH2O Diff\t= %d\r\nCal CO2\t\t= %d\r\n"
         "Cal H2O\t\t= %.2f\r\n"},
        {209,
         "Block 7 - Calibration Constants\r\nRef CO2\t\t= %.4f\r\nRef H2O\t\t= %.4f\r\n"
         "An CO2\t\t= %.4f\r\nAn H2O\t\t= %.4f\r\nDefault Ref CO2\t= %.4f\r\n"
         "Default Ref H2O\t= %.4f\r\nDefault An CO2\t= %.4f\r\nDefault An H2O\t= %.4f\r\n"},
        {213,
         "Block 1 - Analyser Settings\r\nZeroType\t= %d\t[%s]\r\nAvLimit\t\t= %d\r\n"
         "SampleFlow\t= %d\r\nPumpMode\t= %d\t[%s]\r\nRecTimeStore\t= %d\t[%s]\r\n"},
        {254, "6,%02d,%02d,%02d,%02d,%02d\r"},
        {263, "3,%.2f,%.2f,%d,%.2f,%.2f,%.2f,%.2f\r"},
        {272, "5,%d,%d,%d,%d,%d,%d,%d,%.2f\r"},
        {288, "PELNO Not Connected"},
    };
    return kStrings;
}

}  // namespace res
