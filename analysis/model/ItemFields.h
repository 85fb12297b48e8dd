#pragma once

#include <cstdint>
#include <string>

// Field conversions shared by the line items: what the data-file model
// makes of one text field.
namespace itemfields {

// The field as an integer; 0 when it is not wholly a number.
int32_t ToInt(const std::string& field);
// The field as a number; 0 when it is not wholly a number.
float ToFloat(const std::string& field);
// A recorded value cut to a 16-bit integer as the record keeps it; a value
// that no integer can hold gives 0 instead of undefined behaviour.
int16_t TruncToInt16(float value);
int32_t TruncToInt32(float value);

}  // namespace itemfields
