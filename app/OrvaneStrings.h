/*
 * Names the numbers under which the program's own texts are looked up and declares the functions
 * that supply them. Each id here has its row in OrvaneStringBlock, so a new id needs a row there
 * too.
 */
#pragma once

#include <cstdint>
#include <span>

#include "resources/StringTable.h"

namespace res {

// The program's own strings.
inline constexpr uint32_t IDS_ABOUT_ORVANE = 101;
inline constexpr uint32_t IDS_INITIALISE_WARNING = 102;
inline constexpr uint32_t IDS_NO_DUMP_CLOSED_SYSTEM = 103;
inline constexpr uint32_t IDS_STOP_RECORDING_QUESTION = 104;
inline constexpr uint32_t IDS_QUIT_UTILITY = 105;
inline constexpr uint32_t IDS_OFFER_CONNECT = 106;
inline constexpr uint32_t IDS_LOGOUT_CURRENT_USER = 107;
inline constexpr uint32_t IDS_CONNECT_ADDON = 108;
inline constexpr uint32_t IDS_ABOUT_ADDON = 109;
// This text contains a %s for the name, unlike the plain variant under 109; ids 111 and 113 need a
// name as well.
inline constexpr uint32_t IDS_ABOUT_ADDON_NAMED = 110;
inline constexpr uint32_t IDS_ADDON_CONNECT_NAMED = 111;
inline constexpr uint32_t IDS_ADDON_MODULES = 112;
inline constexpr uint32_t IDS_ADDON_MODULES_NAMED = 113;
inline constexpr uint32_t IDS_ADDON_NONE = 31831;
inline constexpr uint32_t IDS_ADDON_KFL = 31832;
inline constexpr uint32_t IDS_ADDON_KELVANE = 31833;
inline constexpr uint32_t IDS_APP_TITLE = 57344;

// The span refers to static storage and stays valid for the program's run.
std::span<const StringEntry> OrvaneStringBlock();
// The program's string table: the shared blocks and its own.
StringTable OrvaneStringTable();

}  // namespace res
