#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/Host.h"
#include "resources/StringTable.h"

// Number parsing of edit fields and received lines, with a range check that
// can warn the user. Holds no state between calls.
class CValueParser {
public:
    // Answers of a check.
    static constexpr int kGood = 1;
    static constexpr int kBad = 2;
    static constexpr int kWarnedOk = 6;      // go on with the value
    static constexpr int kWarnedCancel = 7;  // go back and correct it

    // Parsing only: a check asked to warn answers as without warning.
    CValueParser() = default;
    // Warnings are formatted from `strings` and shown through `host`.
    CValueParser(platform::Host& host, const res::StringTable& strings,
                 std::string caption = "Warning");
    virtual ~CValueParser() = default;

    // 1 when the whole text is a base-10 integer within minimum..maximum;
    // else 2, or with bWarn 1 the warning (formatted with minimum, maximum)
    // and 6 for OK, 7 for Cancel. pValue receives the number in every case.
    int CheckInt(const std::string& text, int32_t maximum, int32_t minimum, uint32_t warningId,
                 int bWarn, int32_t* pValue = nullptr);
    // As CheckInt for a field that must be filled in: a text without a digit
    // (empty or blank among them) is no number, where CheckInt reads an
    // empty text as 0.
    int CheckRequiredInt(const std::string& text, int32_t maximum, int32_t minimum,
                         uint32_t warningId, int bWarn, int32_t* pValue = nullptr);
    // The integer of the text, 0 when anything follows the number.
    int32_t GetInt(const std::string& text);
    // As CheckInt for a decimal number; the warning gets the limits as reals.
    int CheckFloat(const std::string& text, float maximum, float minimum, uint32_t warningId,
                   int bWarn);
    // As CheckFloat for a field that must be filled in: a text without a
    // digit is no number, where CheckFloat reads an empty text as 0.
    int CheckRequiredFloat(const std::string& text, float maximum, float minimum,
                           uint32_t warningId, int bWarn);
    // The number of the text, 0 when anything follows the number.
    float GetFloat(const std::string& text);

    // Split the text and store at most maxCount values (never more than
    // values holds); a field that is no number within -1e7..1e7 is stored
    // as 0. Returns how many were stored.
    int ParseTabFields(const std::string& text, int maxCount, std::span<float> values);
    int ParseCommaFields(const std::string& text, int maxCount, std::span<float> values);
    int ParseFloatFields(const std::string& text, int maxCount, std::span<float> values,
                         char separator);
    // -1 without a comma, else the number of commas plus one.
    int CountFields(const std::string& text);

private:
    int Warn(uint32_t warningId, int bWarn, bool asReals, double minimum, double maximum);

    platform::Host* m_host = nullptr;
    const res::StringTable* m_strings = nullptr;
    std::string m_caption;
};
