#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The diagnostics control's own strings: its title, the pages' status,
// captions and range warnings, the quick report's progress and sections.
std::span<const StringEntry> DiagnosticsStrings();

// The shared blocks and the diagnostics control's own (built once, never
// changed).
const StringTable& DiagnosticsStringTable();

}  // namespace res
