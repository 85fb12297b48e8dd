#pragma once

#include <span>

#include "resources/StringTable.h"

namespace res {

// The users control's strings for its settings editor and graph preferences.
std::span<const StringEntry> MendraEditorStrings();

}  // namespace res
