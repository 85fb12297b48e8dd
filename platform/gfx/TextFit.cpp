#include "platform/gfx/TextFit.h"

namespace platform {

std::string CompactPath(const std::string& path, const Font& font, int width) {
    if (font.Width(path) <= width) {
        return path;
    }
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        return path;
    }
    const std::string name = path.substr(slash);  // "/leaf7.txt"
    // Whole characters of the folder part, from its start, while the rest fits.
    std::string head = path.substr(0, slash);
    while (!head.empty()) {
        // One whole character less (never half of a UTF-8 one).
        size_t cut = head.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        head.resize(cut);
        const std::string shown = head + "..." + name;
        if (font.Width(shown) <= width) {
            return shown;
        }
    }
    return "..." + name;
}

}  // namespace platform
