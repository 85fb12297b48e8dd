/*
 * Walks the format once, reduces each conversion to a kind letter and requires it to equal the
 * next entry of kinds; the first mismatch ends the walk.
 */
#include "lib/records/FormatCheck.h"

#include <cstring>

bool FormatTakes(std::string_view format, std::string_view kinds) {
    size_t used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() && std::strchr("-+ #0", format[i]) != nullptr) {
            ++i;
        }
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            ++i;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                ++i;
            }
        }
        // A format that ends inside a conversion, such as "50%", is refused.
        if (i >= format.size()) {
            return false;
        }
        char kind = 0;
        const char c = format[i];
        if (std::strchr("diouxXc", c) != nullptr) {
            kind = 'd';
        } else if (std::strchr("fFeEgGaA", c) != nullptr) {
            kind = 'f';
        } else if (c == 's') {
            kind = 's';
        } else {
            // Length modifiers, '*' and the rest are never part of our formats.
            return false;
        }
        // For "%5.1f mm %s" with kinds "fs", f matches entry 0 and s entry 1; a third conversion
        // would find no entry left.
        if (used >= kinds.size() || kinds[used] != kind) {
            return false;
        }
        ++used;
    }
    // Kinds left over are accepted, since printf ignores surplus arguments.
    return true;
}
