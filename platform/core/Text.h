#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting, always in the "C" locale (decimal point, no
// grouping), whatever locale the process or the user has.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// strtod / strtol in the "C" locale.
double CStrToD(const char* text, char** end);
// The value strtod reads from the start of text as if text ended there (a
// field cut out of a line in place, without a terminator of its own).
double CStrToD(std::string_view text);
long CStrToL(const char* text, char** end, int base = 10);

// UTF-16 text as code units; conversions replace invalid sequences with U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// A fixed-width UTF-16LE field of fieldChars code units (2 * fieldChars
// bytes): the text is cut at a whole character so that a zero terminator
// always fits, and the rest of the field is zero.
void WriteUtf16Field(std::string_view utf8, size_t fieldChars, uint8_t* out);
std::string MakeUtf16Field(std::string_view utf8, size_t fieldChars);
// Reads up to the first zero code unit, or the whole field.
std::string ReadUtf16Field(const uint8_t* field, size_t fieldChars);
// How many UTF-16 code units the text needs.
size_t Utf16Length(std::string_view utf8);

bool IsValidUtf8(std::string_view bytes);
std::string Windows1252ToUtf8(std::string_view bytes);
// Text read from a file for showing: UTF-8 as it is, anything else taken as
// Windows-1252 (files written by the Windows program).
std::string ToDisplayText(std::string_view bytes);

// ASCII case-insensitive compare: <0, 0, >0 like _stricmp.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
std::string_view TrimView(std::string_view s);
std::string Trim(std::string_view s);

}  // namespace platform
