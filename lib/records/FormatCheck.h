#pragma once

#include <string_view>

// Whether a printf format reads no more than the given arguments, in order:
// 'd' an int, 'f' a double, 's' a text. Checked before a format named by a
// string id is filled, so that a wrong id shows its text instead of reading
// arguments that were never passed.
bool FormatTakes(std::string_view format, std::string_view kinds);
