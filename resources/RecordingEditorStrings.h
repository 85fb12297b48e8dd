#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The recording control's strings for the batch response editor, its level
// options and test dialogs, and the treatment editor. Part of the recording
// control's dialog table.
std::span<const StringEntry> RecordingEditorStrings();

}  // namespace res
