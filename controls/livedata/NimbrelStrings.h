#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The live data control's own strings; the control adds them after the
// shared blocks.
std::span<const StringEntry> NimbrelStrings();

// The shared blocks and the control's own, as one table (built once).
const StringTable& NimbrelStringTable();

}  // namespace res
