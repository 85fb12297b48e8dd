/*
 * Returns the static list of messages, captions and axis labels used for graph preferences and the
 * settings editor, as a view without building a table.
 */
#include "resources/MendraEditorStrings.h"

namespace res {

std::span<const StringEntry> MendraEditorStrings() {
    // Labels 79, 80 and 100 take two strings, the second shown in brackets, and differ only in the
    // axis suffix. Entry 31504 has the same id and text in the recording editors' list, so edit
    // both together.
    static const StringEntry kStrings[] = {
        {16, "Only %d  Variables allowed.\r\nPlease deselect a variable."},
        {17, "At least %d variable must be selected for Time Plots."},
        {18, "Maximum Y Error.\r\nValue must be between %d and %d"},
        {21, "Not Set"},
        {23, "Save changes to Graphing Preferences?"},
        {29, "Minimum Y Error.\r\nValue must be between %d and %d"},
        {60, "Save Changes to Settings File?"},
        {70, "%d mins"},
        {75, "Data Plot Details"},
        {76, "Time Plot Details"},
        {77, "Select Variable to Edit"},
        {78, "Shown Variable on Y Axis"},
        {79, "%s [%s] ( Y Axis )"},
        {80, "%s [%s] ( X Axis )"},
        {100, "%s [%s]"},
        {204, "Two variables must be selected for Data Plots."},
        {290, "Settings Editor"},
        {31504, "File exists. Overwrite?"},
    };
    return kStrings;
}

}  // namespace res
