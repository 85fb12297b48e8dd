#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "resources/StringTable.h"

namespace res {

// Strings of the parameters, response, treatment, batch-response and module
// definition files (default names, index-error texts).
std::span<const StringEntry> IndexedFileStrings();
// Text of one of them; empty when the id is not in the block.
const std::string& IndexedFileString(uint32_t id);

}  // namespace res
