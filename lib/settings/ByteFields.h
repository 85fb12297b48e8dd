#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Little-endian fields of the settings files. Records are byte arrays with
// their offsets as named constants beside the reader and writer; these read
// and write one field at a given place, whatever the host's byte order.
namespace le {

int32_t GetI32(const uint8_t* p);
void PutI32(uint8_t* p, int32_t value);
int16_t GetI16(const uint8_t* p);
void PutI16(uint8_t* p, int16_t value);
// IEEE single precision, as the files store it.
float GetF32(const uint8_t* p);
void PutF32(uint8_t* p, float value);

// A fixed-width UTF-16LE text of `chars` code units, zero-terminated inside
// the field; a longer text is cut at a whole character.
std::string GetText(const uint8_t* p, size_t chars);
void PutText(uint8_t* p, std::string_view text, size_t chars);
// The text as it comes back after a round trip through such a field.
std::string FitText(std::string_view text, size_t chars);

// An 8-bit, zero-terminated text in a field of `bytes` bytes; read as UTF-8,
// or as Windows-1252 when it is not valid UTF-8.
std::string GetAnsiText(const uint8_t* p, size_t bytes);
void PutAnsiText(uint8_t* p, std::string_view text, size_t bytes);

}  // namespace le
