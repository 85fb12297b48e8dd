#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The users control's own strings for its parameter dialogs and small
// helpers (range warnings, the folder picker).
std::span<const StringEntry> MendraDialogStrings();

// The shared blocks with the strings above (built once, never changed).
const StringTable& MendraDialogStringTable();

}  // namespace res
