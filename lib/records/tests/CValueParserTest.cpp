/*
 * Checks how typed text becomes numbers, is held against limits and is cut into number fields.
 * Plain reads give 0 for malformed text. The checking calls give 1 for a good value and 2 for a
 * bad one, or 6 and 7 for the user's OK and Cancel when a warning is shown. Message boxes go to a
 * scripted host, so the expected box and its answer must be queued before the call that opens it.
 */
#include "lib/records/CValueParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/ScriptedHost.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::MB_ICONWARNING;
using platform::MB_OKCANCEL;

// A leading blank is accepted but a trailing one is not, and "3.5" is no integer at all, so it
// reads as 0 rather than 3. As 0 also stands for malformed or out-of-range text, the result alone
// cannot tell "0" from "abc".
TEST(CValueParser, GetIntAndGetFloatAcceptOnlyAWholeNumber) {
    struct Case {
        const char* text;
        int32_t asInt;
        float asFloat;
    } cases[] = {
        {"-4", -4, -4.0f},
        {" 7", 7, 7.0f},
        {"7 ", 0, 0.0f},
        {"+5", 5, 5.0f},
        {"12abc", 0, 0.0f},
        {"", 0, 0.0f},
        {" ", 0, 0.0f},
        {"-", 0, 0.0f},
        {"3.5", 0, 3.5f},
        {"3.5a", 0, 0.0f},
        {".5", 0, 0.5f},
        {"1e3", 0, 1000.0f},
        {"1e", 0, 0.0f},
        {"-2.25", 0, -2.25f},
        {"0x10", 0, 0.0f},
        {"inf", 0, 0.0f},
        {"nan", 0, 0.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"99999999999", 0, 99999999999.0f},
        {"1e39", 0, 0.0f},
    };
    CValueParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parser.GetInt(c.text), c.asInt);
        EXPECT_FLOAT_EQ(parser.GetFloat(c.text), c.asFloat);
    }
    // The explicit length of 3 keeps the NUL and the "x" in the string; built from the bare
    // literal it would end after the "5" and read as a good number.
    EXPECT_EQ(parser.GetInt(std::string("5\0x", 3)), 0) << "a NUL is something after the number";
}

// Both limits are inclusive, and the maximum comes before the minimum in the arguments. Empty text
// counts as 0, so it passes for 0 to 10 but fails for 1 to 10.
TEST(CValueParser, ChecksWithoutWarningGiveOneOrTwo) {
    struct IntCase {
        const char* text;
        int32_t maximum;
        int32_t minimum;
        int result;
        // The number read is handed back even when the check fails: "7 " gives result 2 because of
        // the trailing blank, yet the value is 7.
        int32_t value;
    } intCases[] = {
        {"12", 10, 0, 2, 12}, {"10", 10, 0, 1, 10}, {"0", 10, 0, 1, 0},
        {"-1", 10, 0, 2, -1}, {"7 ", 10, 0, 2, 7},  {" 7", 10, 0, 1, 7},
        {"", 10, 0, 1, 0},    {"", 10, 1, 2, 0},    {"x", 10, 0, 2, 0},
    };
    CValueParser parser;
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.text);
        // A start value that no row expects shows that the output is written in failing cases too.
        int32_t value = -12345;
        EXPECT_EQ(parser.CheckInt(c.text, c.maximum, c.minimum, 0, 0, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
    struct FloatCase {
        const char* text;
        float maximum;
        float minimum;
        int result;
    } floatCases[] = {
        {"", 5, -5, 1},      {"5.0", 5, -5, 1}, {"5.01", 5, -5, 2}, {"-5", 5, -5, 1},
        {"0.1", 0.1f, 0, 1}, {"1 ", 5, -5, 2},  {"abc", 5, -5, 2},
    };
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parser.CheckFloat(c.text, c.maximum, c.minimum, 0, 0), c.result);
    }
}

// The parser is given the host and the string table, so both are declared before it: members are
// built in declaration order and destroyed in reverse.
class CValueParserWarning : public ::testing::Test {
protected:
    static constexpr res::StringEntry kStrings[] = {
        {214, "CO2 Control must be between %d and %d"},
        {219, "Leaf Area must be between %.2f and %.2f"},
        {300, "Name %s is wrong"},
    };
    res::StringTable strings_{kStrings};
    platform::ScriptedHost host_;
    CValueParser parser_{host_, strings_};
};

// The message names the minimum first although the call takes the maximum first. For "12 ppm" the
// leading 12 lies within 0 to 2000, but the text after it still makes the value bad.
TEST_F(CValueParserWarning, BadValueWarnsWithMinimumThenMaximumAndReportsTheChoice) {
    host_.ExpectMessageBox("CO2 Control must be between 0 and 2000", MB_OKCANCEL | MB_ICONWARNING,
                           IDOK);
    int32_t value = 0;
    EXPECT_EQ(parser_.CheckInt("2500", 2000, 0, 214, 1, &value), 6);
    EXPECT_EQ(value, 2500);
    host_.ExpectMessageBox("CO2 Control must be between 0 and 2000", MB_OKCANCEL | MB_ICONWARNING,
                           IDCANCEL);
    EXPECT_EQ(parser_.CheckInt("12 ppm", 2000, 0, 214, 1), 7);

    host_.ExpectMessageBox("Leaf Area must be between 0.10 and 99.90", MB_OKCANCEL | MB_ICONWARNING,
                           IDOK);
    EXPECT_EQ(parser_.CheckFloat("100", 99.9f, 0.1f, 219, 1), 6);
    host_.ExpectMessageBox("Leaf Area must be between 0.10 and 99.90", MB_OKCANCEL | MB_ICONWARNING,
                           IDCANCEL);
    EXPECT_EQ(parser_.CheckFloat("not a number", 99.9f, 0.1f, 219, 1), 7);
    host_.Verify();
}

TEST_F(CValueParserWarning, NoBoxForGoodValuesOrWithoutTheWarnFlag) {
    EXPECT_EQ(parser_.CheckInt("20", 2000, 0, 214, 1), 1);
    EXPECT_EQ(parser_.CheckInt("2500", 2000, 0, 214, 0), 2);
    // A warn argument of 2 opens no box either, so the flag is not simply tested for being
    // non-zero.
    EXPECT_EQ(parser_.CheckFloat("100", 99.9f, 0.1f, 219, 2), 2);
    EXPECT_TRUE(host_.Log().empty());
}

// The limits are numbers, and a %s would make printf-style formatting read one as a pointer. The
// text is therefore shown with its %s left in place, and the answer is still reported.
TEST_F(CValueParserWarning, AFormatThatDoesNotTakeTheLimitsIsShownAsItStands) {
    host_.ExpectMessageBox("Name %s is wrong", IDOK);
    EXPECT_EQ(parser_.CheckInt("x", 1, 0, 300, 1), 6);
    host_.Verify();
}

// A field that must be filled in: empty or without a digit it gets the
// warning of a bad value; a number is checked as CheckInt checks it.
TEST_F(CValueParserWarning, ARequiredFieldWithoutADigitWarnsAsABadValue) {
    struct Case {
        const char* text;
        int result;
        int32_t value;
    };
    const Case cases[] = {
        {"", 7, 0}, {"  ", 7, 0}, {"-", 7, 0}, {"0", 1, 0}, {" 7", 1, 7}, {"7x", 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // A box is scripted for the bad rows alone. Its answer is Cancel, which is why those rows
        // expect 7.
        if (c.result != 1) {
            host_.ExpectMessageBox("CO2 Control must be between 0 and 2000",
                                   MB_OKCANCEL | MB_ICONWARNING, IDCANCEL);
        }
        int32_t value = -1;
        EXPECT_EQ(parser_.CheckRequiredInt(c.text, 2000, 0, 214, 1, &value), c.result);
        EXPECT_EQ(value, c.value);
        host_.Verify();
    }
    EXPECT_EQ(parser_.CheckRequiredInt("", 2000, 0, 214, 0), 2) << "no warning asked";

    // The same for a decimal field, where CheckFloat reads an empty text as 0.
    EXPECT_EQ(parser_.CheckFloat("", 99.9f, 0.0f, 219, 0), 1);
    struct FloatCase {
        const char* text;
        int result;
    };
    for (const FloatCase& c :
         {FloatCase{"", 7}, FloatCase{" ", 7}, FloatCase{".", 7}, FloatCase{"-", 7},
          FloatCase{"0", 1}, FloatCase{" 2.5", 1}, FloatCase{"2.5x", 7}, FloatCase{"100", 7}}) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        if (c.result != 1) {
            host_.ExpectMessageBox("Leaf Area must be between 0.00 and 99.90",
                                   MB_OKCANCEL | MB_ICONWARNING, IDCANCEL);
        }
        EXPECT_EQ(parser_.CheckRequiredFloat(c.text, 99.9f, 0.0f, 219, 1), c.result);
        host_.Verify();
    }
    EXPECT_EQ(parser_.CheckRequiredFloat("", 99.9f, 0.0f, 219, 0), 2) << "no warning asked";
}

// A bad field still takes a place and counts: "1\ta\t2.5" stores 1, 0, 2.5 and returns 3. A number
// can also be too large to keep: 1e7 is stored, while 2e8 becomes 0.
TEST(CValueParser, SplittingStoresAtMostTheMaximumAndZeroForBadFields) {
    struct Case {
        const char* text;
        char separator;
        int maximum;
        std::vector<float> stored;
    } cases[] = {
        {"1\ta\t2.5", '\t', 4, {1, 0, 2.5f}},
        {"1\ta\t2.5", '\t', 2, {1, 0}},
        {"2e8\t-1e7\t1e7", '\t', 4, {0, -1e7f, 1e7f}},
        {"1\t2\t", '\t', 4, {1, 2, 0}},
        {"", '\t', 4, {0}},
        {"5", '\t', 0, {}},
        {"1,2, 3", ',', 8, {1, 2, 3}},
        {"1\t2", ',', 8, {0}},
    };
    CValueParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The 9s mark untouched elements. A row may store at most seven values, since the element
        // after the last stored one is read below.
        float values[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        const int count = c.separator == '\t' ? parser.ParseTabFields(c.text, c.maximum, values)
                                              : parser.ParseCommaFields(c.text, c.maximum, values);
        ASSERT_EQ(count, static_cast<int>(c.stored.size()));
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_FLOAT_EQ(values[i], c.stored[i]) << "field " << i;
        }
        EXPECT_FLOAT_EQ(values[c.stored.size()], 9.0f) << "nothing stored beyond the count";
    }
    // The maximum of 4 is larger than the array, whose own size of 2 then sets the limit.
    float two[2] = {0, 0};
    EXPECT_EQ(parser.ParseTabFields("1\t2\t3\t4", 4, two), 2) << "never beyond the array";
}

// The count is the number of commas plus one, so "1,2," has three fields. Text without a comma
// gives -1, not 1.
TEST(CValueParser, CountFieldsCountsCommaSeparatedFields) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {{"12", -1}, {"", -1}, {"1,2", 2}, {"1,2,", 3}, {",", 2}};
    CValueParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parser.CountFields(c.text), c.count);
    }
}

}  // namespace
