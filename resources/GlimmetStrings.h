#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The fluorescence control's own strings: the warnings of its dialogs.
std::span<const StringEntry> GlimmetStrings();

// The shared blocks and the control's own, as one table (built once).
const StringTable& GlimmetStringTable();

}  // namespace res
