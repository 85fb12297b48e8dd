#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The users control's own strings for its block lines, quick information and
// About dialogs (ids below 1000).
std::span<const StringEntry> MendraInfoStrings();

}  // namespace res
