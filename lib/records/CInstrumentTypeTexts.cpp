/*
 * Looks up the name for an instrument type code: 10 to 12 and 20 to 22 map to consecutive string
 * ids, so 21 gives 30354, and other codes are formatted into string 30356.
 */
#include "lib/records/CInstrumentTypeTexts.h"

#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

std::string CInstrumentTypeTexts::GetTypeName(int typeCode) const {
    const res::StringTable& strings = res::SharedStringTable();
    if (typeCode >= 10 && typeCode <= 12) {
        return strings.Get(30350 + static_cast<uint32_t>(typeCode - 10));
    }
    if (typeCode >= 20 && typeCode <= 22) {
        return strings.Get(30353 + static_cast<uint32_t>(typeCode - 20));
    }
    return platform::Format(strings.Get(30356).c_str(), typeCode);
}
