/*
 * Returns the static list of captions, file dialog titles and questions for the treatment and
 * batch response editors.
 */
#include "resources/RecordingEditorStrings.h"

namespace res {

std::span<const StringEntry> RecordingEditorStrings() {
    // Entries 23 and 34 are bare file extensions without a dot. The two editor captions take the
    // same pair of strings, the first in brackets. The repeat warning takes two integers.
    static const StringEntry kStrings[] = {
        // Treatment editor.
        {23, "trt"},
        {24, "Create New Treatment File..."},
        {25, "Save Treatment File as..."},
        {26, "Open Treatment File..."},
        {201, "Treatment Editor [%s] %s"},
        {271, "Save changes to Current Treatment?"},
        {31504, "File exists. Overwrite?"},
        // Batch response editor and its dialogs.
        {34, "rsb"},
        {35, "Open Response Batch File..."},
        {36, "Create New Response Batch File..."},
        {37, "Save Response Batch File as..."},
        {333, "Batch Response Editor [%s] %s"},
        {334, "Save changes to Batch Response?"},
        {335, "Batch Response Repeat Error.\r\nRepeat must be between %d and %d."},
    };
    return kStrings;
}

}  // namespace res
