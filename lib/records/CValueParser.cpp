/*
 * Checks and converts number texts typed or read from files. ScanInt and ScanFloat do the reading
 * and report both a value and whether the whole text was a number; the Check methods add a range
 * and, on failure, go through Warn, which may ask the user. The Get methods give 0 for a bad text.
 * The field parsers cut a line at a separator and run each field through the float check and
 * conversion without any message.
 */
#include "lib/records/CValueParser.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "lib/records/FormatCheck.h"
#include "platform/core/Text.h"

namespace {

constexpr float kFieldLimit = 1e7f;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value may be set although complete is false: "12x" gives 12 and false. CheckInt passes such
// a value on through pValue, so callers must look at the result as well.
struct IntScan {
    int32_t value = 0;
    bool complete = false;
};

// As the runtime's base-10 conversion: leading white space and a sign, then
// digits. The text is good only when the number ends it; a number beyond
// the 32-bit range is no good either (it would be cut to the limit).
IntScan ScanInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsStart = i;
    int64_t magnitude = 0;
    bool overflow = false;
    while (i < text.size() && IsDigit(text[i])) {
        // Once past 2^32 the number is out of range whatever follows, so further digits are
        // stepped over but not added. The magnitude stays below 10 * 2^32 + 10, which keeps a long
        // digit string from overflowing 64 bits.
        if (magnitude <= int64_t{1} << 32) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
        ++i;
    }
    IntScan scan;
    if (i == digitsStart) {
        // No conversion: nothing is consumed, so only an empty text is good.
        scan.complete = text.empty();
        return scan;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) {
        value = std::numeric_limits<int32_t>::max();
        overflow = true;
    } else if (value < std::numeric_limits<int32_t>::min()) {
        value = std::numeric_limits<int32_t>::min();
        overflow = true;
    }
    scan.value = static_cast<int32_t>(value);
    scan.complete = i == text.size() && !overflow;
    return scan;
}

struct FloatScan {
    float value = 0.0f;
    bool complete = false;
};

// A decimal number: white space, sign, digits with a decimal point,
// optional exponent. Hexadecimal, "inf" and "nan" are no decimal text.
FloatScan ScanFloat(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Digits on both sides of the point count together, so "5." and ".5" are numbers and a lone
    // "." is not.
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    FloatScan scan;
    if (digits == 0) {
        scan.complete = text.empty();
        return scan;
    }
    // An exponent is taken only with at least one digit. For "2e" the scan stays at the "e", so
    // the value is 2 and the text is not complete.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    const std::string number = text.substr(start, i - start);
    const double value = platform::CStrToD(number.c_str(), nullptr);
    // Tested before the cast, since converting a double beyond the float range is undefined.
    // "1e39" therefore gives 0 and not complete.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        // Too large for the value's type: no number.
        return scan;
    }
    scan.value = static_cast<float>(value);
    scan.complete = i == text.size();
    return scan;
}

}  // namespace

// Host and string table are kept as pointers, so both must outlive the parser.
CValueParser::CValueParser(platform::Host& host, const res::StringTable& strings,
                           std::string caption)
    : m_host(&host), m_strings(&strings), m_caption(std::move(caption)) {}

// The maximum comes before the minimum in the arguments. An empty text scans as a complete 0 and
// passes when the range includes 0; CheckRequiredInt is for fields that must be filled in.
int CValueParser::CheckInt(const std::string& text, int32_t maximum, int32_t minimum,
                           uint32_t warningId, int bWarn, int32_t* pValue) {
    const IntScan scan = ScanInt(text);
    if (pValue != nullptr) {
        *pValue = scan.value;
    }
    if (scan.complete && minimum <= scan.value && scan.value <= maximum) {
        return kGood;
    }
    return Warn(warningId, bWarn, false, minimum, maximum);
}

int CValueParser::CheckRequiredInt(const std::string& text, int32_t maximum, int32_t minimum,
                                   uint32_t warningId, int bWarn, int32_t* pValue) {
    // Catches the empty text, which CheckInt would take as 0, along with blanks or a lone sign.
    if (std::none_of(text.begin(), text.end(), IsDigit)) {
        if (pValue != nullptr) {
            *pValue = 0;
        }
        return Warn(warningId, bWarn, false, minimum, maximum);
    }
    return CheckInt(text, maximum, minimum, warningId, bWarn, pValue);
}

// "12x" gives 0 here, not 12, and the result alone does not tell a bad text from "0".
int32_t CValueParser::GetInt(const std::string& text) {
    const IntScan scan = ScanInt(text);
    return scan.complete ? scan.value : 0;
}

int CValueParser::CheckFloat(const std::string& text, float maximum, float minimum,
                             uint32_t warningId, int bWarn) {
    const FloatScan scan = ScanFloat(text);
    if (scan.complete && minimum <= scan.value && scan.value <= maximum) {
        return kGood;
    }
    return Warn(warningId, bWarn, true, minimum, maximum);
}

int CValueParser::CheckRequiredFloat(const std::string& text, float maximum, float minimum,
                                     uint32_t warningId, int bWarn) {
    // As for whole numbers, an empty text would pass CheckFloat as 0, so a digit is demanded
    // first.
    if (std::none_of(text.begin(), text.end(), IsDigit)) {
        return Warn(warningId, bWarn, true, minimum, maximum);
    }
    return CheckFloat(text, maximum, minimum, warningId, bWarn);
}

float CValueParser::GetFloat(const std::string& text) {
    const FloatScan scan = ScanFloat(text);
    return scan.complete ? scan.value : 0.0f;
}

int CValueParser::ParseTabFields(const std::string& text, int maxCount, std::span<float> values) {
    return ParseFloatFields(text, maxCount, values, '\t');
}

int CValueParser::ParseCommaFields(const std::string& text, int maxCount, std::span<float> values) {
    return ParseFloatFields(text, maxCount, values, ',');
}

// A bad, empty or out-of-range field becomes 0 but still counts, so later values keep their
// places: "1,,x,2" with room for 3 stores 1, 0, 0 and returns 3. Elements from the returned count
// on are left untouched, and an empty text counts as one field when there is room.
int CValueParser::ParseFloatFields(const std::string& text, int maxCount, std::span<float> values,
                                   char separator) {
    // A negative maxCount is raised to 0 before the cast, which would otherwise make it huge; the
    // span's size then bounds the writes.
    const int limit = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(maxCount, 0)), values.size()));
    int count = 0;
    size_t start = 0;
    for (;;) {
        if (count >= limit) {
            return count;
        }
        const size_t sep = text.find(separator, start);
        const std::string field =
            text.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        values[static_cast<size_t>(count)] =
            CheckFloat(field, kFieldLimit, -kFieldLimit, 0, 0) == kGood ? GetFloat(field) : 0.0f;
        ++count;
        if (sep == std::string::npos) {
            return count;
        }
        start = sep + 1;
    }
}

// A text without a comma gives -1, even if it holds one value, for which ParseCommaFields would
// return 1; "1,2,3" gives 3.
int CValueParser::CountFields(const std::string& text) {
    const auto commas = std::count(text.begin(), text.end(), ',');
    return commas == 0 ? -1 : static_cast<int>(commas) + 1;
}

// Only bWarn 1 shows a message; otherwise the answer is kBad at once. The bounds come as doubles
// for both number kinds, which hold every 32-bit integer exactly, so the casts back lose nothing.
int CValueParser::Warn(uint32_t warningId, int bWarn, bool asReals, double minimum,
                       double maximum) {
    if (bWarn != 1 || m_host == nullptr) {
        return kBad;
    }
    const std::string& format = m_strings->Get(warningId);
    std::string text = format;
    // The format comes from the string table, so its placeholders are checked against the
    // arguments first; a text that does not fit them is shown as it stands, without the bounds.
    if (asReals && FormatTakes(format, "ff")) {
        text = platform::Format(format.c_str(), minimum, maximum);
    } else if (!asReals && FormatTakes(format, "dd")) {
        text =
            platform::Format(format.c_str(), static_cast<int>(minimum), static_cast<int>(maximum));
    }
    const int answer =
        m_host->MessageBox(text, m_caption, platform::MB_OKCANCEL | platform::MB_ICONWARNING);
    // The answer lets the caller tell a bad value the user confirmed from one the user cancelled.
    return answer == platform::IDOK ? kWarnedOk : kWarnedCancel;
}
