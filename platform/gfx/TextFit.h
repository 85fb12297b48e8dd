#pragma once

#include <string>

#include "platform/gfx/Font.h"

namespace platform {

// A path shown in width pixels of font, as the framework's PathCompactPath
// shortens it: when the whole path is too wide, the folders before the file
// name give way to "..." from the right ("/tmp/.../leaf7.txt"), as many as
// needed; the file name always stays whole.
std::string CompactPath(const std::string& path, const Font& font, int width);

// The text with every word (a run without blanks) that is wider than width
// pixels broken over lines of its own ("\r\n"), after a "/" where one falls
// in the line (a path breaks between its folders), else after the last
// character that fits; nothing else changes. A static shows such a word
// whole only so: it wraps at blanks and cuts what runs past its edge.
std::string BreakLongWords(const std::string& text, const Font& font, int width);
// The height of the text in a static width pixels wide (wrapped at blanks,
// at each line end of its own).
int TextHeight(const std::string& text, const Font& font, int width);

}  // namespace platform
