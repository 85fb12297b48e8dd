/*
 * Tells the kinds of dump line apart by where a comma or star stands, and reads the number of a
 * count line. Both methods look at the text alone and keep no state.
 */
#include "link/CDumpLine.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Text.h"

CDumpLine::Kind CDumpLine::Classify(std::string_view body) {
    if (body.empty()) {
        return kEmpty;
    }
    const size_t comma = body.find(',');
    if (comma == 0) {
        return kCount;
    }
    if (comma != std::string_view::npos) {
        return kMalformed;
    }
    const size_t star = body.find('*');
    if (star == 0) {
        return kEnd;
    }
    if (star != std::string_view::npos) {
        return kMalformed;
    }
    return kRecord;
}

int CDumpLine::Count(std::string_view body) {
    if (body.empty() || body[0] != ',') {
        return -1;
    }
    const std::string text(body.substr(1));
    char* end = nullptr;
    const double value = platform::CStrToD(text.c_str(), &end);
    // Both int limits are refused along with all beyond them, so the cast below is defined;
    // ",12.7" gives 12.
    if (end == text.c_str() || !std::isfinite(value) ||
        value <= static_cast<double>(std::numeric_limits<int>::min()) ||
        value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return -1;
    }
    return static_cast<int>(value);
}
