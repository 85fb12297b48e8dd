#pragma once

#include <span>
#include <vector>

#include "resources/StringTable.h"

namespace res {

// The string blocks that every deliverable shares: formats and folder names,
// chamber and probe types, graph variables, mode names, control settings,
// light sources, zero modes and instrument types, response defaults, error
// and status texts, data-file keys and formats. Kept once, here; a
// deliverable adds them to its table before its own blocks.
std::vector<std::span<const StringEntry>> SharedStringBlocks();

// The shared blocks alone, as one table (built once, never changed).
const StringTable& SharedStringTable();

}  // namespace res
