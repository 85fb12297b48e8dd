/*
 * Reads comma-separated numbers into an array of eight, and converts a single value to int without
 * overflow.
 */
#include "link/CTuningLine.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Text.h"

namespace {

std::string_view TrimSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

int CTuningLine::Parse(std::string_view body, Values& values) {
    // Fields that are not read stay 0. After a -1, the values before the bad field are already
    // stored.
    values.fill(0.0);
    body = TrimSpaces(body);
    if (!body.empty() && body[0] == ',') {
        body.remove_prefix(1);
    }
    if (TrimSpaces(body).empty()) {
        return 0;
    }
    int count = 0;
    // Text after the eighth value is not looked at. An empty field is an error, so "1,,3" gives
    // -1, as does "1,2," with its trailing comma.
    while (count < kStepValues) {
        const size_t comma = body.find(',');
        const std::string field(TrimSpaces(body.substr(0, comma)));
        char* end = nullptr;
        const double value = platform::CStrToD(field.c_str(), &end);
        if (field.empty() || end != field.c_str() + field.size() || !std::isfinite(value)) {
            return -1;
        }
        values[count++] = value;
        if (comma == std::string_view::npos) {
            break;
        }
        body.remove_prefix(comma + 1);
    }
    return count;
}

int CTuningLine::Truncate(double value) {
    // Written as a negated comparison so that NaN, too, ends here and not in the cast.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}
