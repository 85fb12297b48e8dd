#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The recording control's own strings: its line texts, questions and the
// data-file questions of a recording's start.
std::span<const StringEntry> RecordingStrings();

}  // namespace res
