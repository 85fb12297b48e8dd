#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The users control's own strings for login, new users, preferences and the
// connection confirmation (ids below 1000).
std::span<const StringEntry> MendraLoginStrings();

}  // namespace res
