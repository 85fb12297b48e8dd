#pragma once

#include <cstdint>
#include <span>

#include "resources/StringTable.h"

namespace res {

// Ids of the analysis library's own strings.
namespace tabrix {
inline constexpr uint32_t kLarRange = 27;
inline constexpr uint32_t kParRange = 28;
inline constexpr uint32_t kRbRange = 30;
inline constexpr uint32_t kTransRange = 31;
inline constexpr uint32_t kRsFractRange = 32;
inline constexpr uint32_t kFlowRange = 33;
}  // namespace tabrix

// The analysis library's own strings: the range warnings of the
// recalculation values.
std::span<const StringEntry> TabrixStrings();

// The shared blocks and the analysis library's own strings (built once,
// never changed).
const StringTable& TabrixStringTable();

}  // namespace res
