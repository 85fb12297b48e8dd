#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The calibration control's own strings: its title, the status and quit
// texts of its functions, the block lines it formats, the texts of its
// display and of its calibration dialogs.
std::span<const StringEntry> ZerovaStrings();

// The shared blocks and the control's own, as one table (built once).
const StringTable& ZerovaStringTable();

}  // namespace res
