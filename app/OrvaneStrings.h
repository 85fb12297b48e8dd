#pragma once

#include <cstdint>
#include <span>

#include "resources/StringTable.h"

namespace res {

// The program's own strings.
inline constexpr uint32_t IDS_OFFER_CONNECT = 106;
inline constexpr uint32_t IDS_LOGOUT_CURRENT_USER = 107;

std::span<const StringEntry> OrvaneStringBlock();
// The program's string table: the shared blocks and its own.
StringTable OrvaneStringTable();

}  // namespace res
