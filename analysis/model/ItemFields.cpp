/*
 * Converts text fields and recorded floats to numbers, with 0 for text or floats that do not
 * convert.
 */
#include "analysis/model/ItemFields.h"

#include <cmath>

#include "lib/records/CValueParser.h"

namespace itemfields {

int32_t ToInt(const std::string& field) {
    return CValueParser().GetInt(field);
}

float ToFloat(const std::string& field) {
    return CValueParser().GetFloat(field);
}

int32_t TruncToInt32(float value) {
    if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

int16_t TruncToInt16(float value) {
    // Values beyond 16 bits keep only their low bits: 40000 becomes -25536.
    return static_cast<int16_t>(TruncToInt32(value));
}

}  // namespace itemfields
