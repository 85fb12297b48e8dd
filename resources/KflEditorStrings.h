#pragma once

#include <cstdint>

#include "resources/StringTable.h"

namespace res {

// The range warnings of the fluorescence control's definition editors.
inline constexpr uint32_t IDS_KFL_FL_MAX = 31901;
inline constexpr uint32_t IDS_KFL_FL_MIN = 31902;
inline constexpr uint32_t IDS_KFL_PN_MAX = 31903;
inline constexpr uint32_t IDS_KFL_PN_MIN = 31904;
inline constexpr uint32_t IDS_KFL_PHIPSII_MAX = 31905;
inline constexpr uint32_t IDS_KFL_PHIPSII_MIN = 31906;
inline constexpr uint32_t IDS_KFL_ETR_MAX = 31907;
inline constexpr uint32_t IDS_KFL_ETR_MIN = 31908;
inline constexpr uint32_t IDS_KFL_ADAPTATION_PERIOD = 31909;
inline constexpr uint32_t IDS_KFL_RECOVERY_PERIOD = 31910;

// The editors' strings, as one table (built once).
const StringTable& KflEditorStringTable();

}  // namespace res
