#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text as characters (code points), for positions in edits: the caret and
// selection count characters, not bytes. Invalid bytes become U+FFFD.
std::u32string ToChars(std::string_view utf8);
std::string FromChars(std::u32string_view chars);
std::string CharToUtf8(char32_t c);

}  // namespace platform
