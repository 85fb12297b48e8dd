#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The recording control's strings for its face and its options, timed
// options, comment, header and information dialogs (range warnings,
// summaries, the data-file dialog).
std::span<const StringEntry> RecordingDialogStrings();

// The shared blocks, the recording control's own strings, the ones above,
// the response editor's and the batch and treatment editors' (built once,
// never changed).
const StringTable& RecordingDialogStringTable();

}  // namespace res
