/*
 * Converts between UTF-8 bytes and code points, one sequence at a time. Decoding resumes at the
 * next byte after a broken sequence, so one bad byte does not swallow the text behind it.
 */
#include "platform/ui/TextChars.h"

namespace platform {

std::u32string ToChars(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text yields U+FFFD for this byte alone, and the
            // bytes left are then read one by one.
            if (i + len > s.size()) {
                len = 1;
            } else {
                // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07
                // for four. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
                c = b & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) {
                    const auto cb = static_cast<unsigned char>(s[i + k]);
                    if ((cb & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        // Only the lead byte is consumed, so the byte that broke the sequence is
                        // decoded afresh.
                        len = 1;
                        break;
                    }
                    c = (c << 6) | (cb & 0x3F);
                }
            }
        }
        out.push_back(c);
        i += len;
    }
    return out;
}

std::string CharToUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string FromChars(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) {
        out += CharToUtf8(c);
    }
    return out;
}

}  // namespace platform
