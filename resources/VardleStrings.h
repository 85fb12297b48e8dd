#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The status display control's own strings (ids below 1000 and the title).
std::span<const StringEntry> VardleStrings();

}  // namespace res
