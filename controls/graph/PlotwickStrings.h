#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The graph control's own strings.
std::span<const StringEntry> PlotwickStrings();

}  // namespace res
