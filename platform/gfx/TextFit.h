#pragma once

#include <string>

#include "platform/gfx/Font.h"

namespace platform {

// A path shown in width pixels of font, as the framework's PathCompactPath
// shortens it: when the whole path is too wide, the folders before the file
// name give way to "..." from the right ("/tmp/.../leaf7.txt"), as many as
// needed; the file name always stays whole.
std::string CompactPath(const std::string& path, const Font& font, int width);

}  // namespace platform
