/*
 * Supplies the status lines and questions shown while a recording or response curve runs, as a
 * span over a static list.
 */
#include "resources/RecordingStrings.h"

namespace res {

std::span<const StringEntry> RecordingStrings() {
    // The wording of 291 assigns a meaning to Yes, No and Cancel, so the prompt must offer those
    // three answers with those effects. Entry 294 takes the level as an integer and four
    // floating-point values rounded to whole numbers, so 25.4 shows as 25. Entry 13 reads "Level
    // 2, Record 3 of 5" for 2, 3 and 5. The automatic response caption needs one integer in 332
    // but three in 336.
    static const StringEntry kStrings[] = {
        {3, "Batch Response Completed."},
        {12, "Settling for Level %d"},
        {13, "Level %d, Record %d of %d"},
        {14, "Applying Level %d"},
        {15, "Please Wait"},
        {16, "Setting Up Level [%d] %d"},
        {33, "Recording"},
        {232, "Key Press Recording"},
        {241, "Timed Recording"},
        {247, "Automatic Response"},
        {248, "Manual Response"},
        {249, "Settling"},
        {253, "Overwrite\n\"%s\" ?"},
        {283, "Press HQV Record Button or \"Single\""},
        {285, "Batch Response"},
        {286, "%s [%d]"},
        {287, "Recording at %.2f sec"},
        {289, "Press \"Start\" when steady"},
        {291,
         "Selected Response Level is not Enabled.\nFind Next Enabled\t[Yes]\nShow "
         "Selector\t[No]\nor Cancel to Retain Current Level"},
        {292, "Unable to find any more Enabled Levels before end.\nShow Selector?"},
        {293, "Unable to find any more Enabled Levels before start.\nShow Selector?"},
        {294,
         "Apply Response Level %d?\nCO2\t\t= %.0f\nH2O\t\t= %.0f\nTemperature\t= %.0f\nPAR\t\t= "
         "%.0f"},
        {295, "Set Light Unit to %.0f \xc2\xb5mol/m\xc2\xb2/s"},
        {310, "Append data to\n\"%s\" ?"},
        {311, "Create\n\"%s\" ?"},
        {312, "\"Multi\" or \"Single\" to Record"},
        {314, "Steady Pn at %.2f sec"},
        {316, "Response Level %d"},
        {319, "Response Completed"},
        {320, "Response Curve Completed.\r\nRestart?"},
        {322, "Record %d of %d"},
        {328, "Auto. Recording Paused"},
        {332, "Automatic Response [BL %d]"},
        {336, "Automatic Response [BL %d] [%d of %d]"},
    };
    return kStrings;
}

}  // namespace res
