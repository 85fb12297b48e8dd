#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The recording control's strings for the response editor and its level
// table, the response selection, the response-curve control settings and
// the small recording dialogs (key-press options, manual PAR, add-on
// function). Part of the recording control's dialog table.
std::span<const StringEntry> ResponseEditorStrings();

}  // namespace res
