/*
 * Checks the text helpers and the random generator against fixed expected values, and the number
 * parser also against the C library's own. The tests share no objects and can run in any order.
 * The process locale is the one global state touched, and the test that changes it sets it back to
 * "C" at its end. Round trips, cut points and odd input get tables of cases, while the parser also
 * gets a long run of generated texts.
 */
#include "platform/core/Text.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/core/RuntimeRandom.h"

namespace platform {
namespace {

TEST(Format, IsLocaleIndependent) {
    struct Case {
        const char* fmt;
        double d;
        int i;
        const char* expected;
    };
    // 2.5 has an exact binary form, so "%.0f" meets a true tie and rounds to the even digit: 2,
    // not 3.
    const Case cases[] = {
        {"%.2f", 3.14159, 0, "3.14"},
        {"%.0f", 2.5, 0, "2"},
        {"%.0f", 1234567.0, 0, "1234567"},
    };
    // Where the machine has a comma-decimal locale, run under it too.
    const char* locales[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};
    for (const char* name : locales) {
        // A null return means the machine lacks this locale and the current one stays in force, so
        // the round would only repeat the one before.
        if (setlocale(LC_ALL, name) == nullptr) {
            continue;
        }
        SCOPED_TRACE(name);
        for (const Case& c : cases) {
            EXPECT_EQ(Format(c.fmt, c.d), c.expected);
        }
        EXPECT_EQ(Format("%03d", 7), "007");
        EXPECT_EQ(Format("%-4d|", 12), "12  |");
        char* end = nullptr;
        // Under a comma-decimal locale plain strtod would stop at the point and give 1, with the
        // end at '.' instead of 'x'.
        EXPECT_DOUBLE_EQ(CStrToD("1.5x", &end), 1.5);
        EXPECT_EQ(*end, 'x');
    }
    setlocale(LC_ALL, "C");
    EXPECT_EQ(Format("%s", std::string(300, 'a').c_str()).size(), 300u);
}

// The quick path for plain decimals must give strtod's value and end for
// every text, the odd ones of data files included.
TEST(CStrToD, AgreesWithStrtodOnValueAndEnd) {
    // The reference parser gets a "C" locale of its own, so its answers don't depend on the
    // process locale.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    auto same = [&](const std::string& text) {
        char* fastEnd = nullptr;
        char* slowEnd = nullptr;
        const double fast = CStrToD(text.c_str(), &fastEnd);
        const double slow = strtod_l(text.c_str(), &slowEnd, c);
        SCOPED_TRACE(text);
        EXPECT_EQ(fastEnd - text.c_str(), slowEnd - text.c_str());
        // A field cut out of a line: what follows it is not read.
        const std::string line = text + "\t9e9";
        // The view ends before the tab. With an empty text, a parser that ran on would skip the
        // tab and return 9e9 where 0 is due.
        const double field = CStrToD(std::string_view(line).substr(0, text.size()));
        if (std::isnan(slow)) {
            EXPECT_TRUE(std::isnan(fast));
            EXPECT_TRUE(std::isnan(field));
        } else {
            // Comparing bytes tells -0 from 0, which == would not; NaN is handled apart because
            // its bits may differ.
            EXPECT_EQ(std::memcmp(&fast, &slow, sizeof fast), 0) << fast << " vs " << slow;
            EXPECT_EQ(std::memcmp(&field, &slow, sizeof field), 0) << field << " vs " << slow;
        }
    };
    const char* cases[] = {
        "25.10",
        "-12.40",
        "0",
        "-0",
        "1013",
        " 4.2",
        "\t7",
        "+3.5",
        "1e3",
        "1E-2",
        "1e",
        "1e+",
        "2.5e",
        ".5",
        "-.5",
        ".",
        "-",
        "-.",
        "1.",
        "0x1A",
        "0X1p3",
        "-0x10",
        "inf",
        "-INF",
        "nan",
        "NaN(12)",
        "infinity",
        "1e400",
        "-1e400",
        "1e-400",
        "4.9e-324",
        "2.2250738585072011e-308",
        "12abc",
        "3,5",
        "",
        "00012.50",
        "9007199254740993",
        "123456789012345678901234567890",
        "0.1000000000000000055511151231257827",
        " 1234567890123456789012345678901234567890123456789012345678901234567890"};
    for (const char* text : cases) {
        same(text);
    }
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced. Lengths
    // run from 0 to 11.
    std::mt19937 random(29);
    const std::string alphabet = "0123456789.-+eExXnaif \t";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 12, ' ');
        for (char& ch : text) {
            ch = alphabet[random() % alphabet.size()];
        }
        same(text);
    }
    freelocale(c);
}

TEST(Utf16Field, RoundTripsAndCutsAtWholeCharacters) {
    struct Case {
        std::string text;
        // Counted in 16-bit units, terminator included: "a" plus the clef needs 1 + 2 + 1 = 4.
        size_t field;
        std::string readBack;
    };
    const std::string euro = "\xE2\x82\xAC";      // U+20AC, one unit
    const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair
    const Case cases[] = {
        {"Anna", 40, "Anna"},
        {"abcd", 5, "abcd"},   // exactly fits with terminator
        {"abcde", 5, "abcd"},  // cut so the terminator fits
        {"ab" + euro, 4, "ab" + euro},
        {"ab" + clef, 4, "ab"},  // pair would leave no room: dropped whole
        {"a" + clef, 4, "a" + clef},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string bytes = MakeUtf16Field(c.text, c.field);
        // Fatal on mismatch, because the read below may go through the whole field and would
        // overrun a shorter buffer.
        ASSERT_EQ(bytes.size(), 2 * c.field);
        EXPECT_EQ(ReadUtf16Field(reinterpret_cast<const uint8_t*>(bytes.data()), c.field),
                  c.readBack);
    }
    const std::string bytes = MakeUtf16Field("Hi", 4);
    // The length 8 is given because the literal holds zero bytes: low byte first, then zeros up to
    // four units.
    EXPECT_EQ(bytes, std::string("H\0i\0\0\0\0\0", 8));
}

TEST(Utf16Field, ReadsAWholeFieldWithoutTerminator) {
    const uint8_t raw[] = {'a', 0, 'b', 0};
    EXPECT_EQ(ReadUtf16Field(raw, 2), "ab");
}

TEST(DisplayText, TakesInvalidUtf8AsWindows1252) {
    EXPECT_EQ(ToDisplayText("caf\xC3\xA9"), "caf\xC3\xA9");
    // A lone E9 opens a three-byte sequence that never follows, so the text is invalid UTF-8 and
    // the byte is read as U+00E9.
    EXPECT_EQ(ToDisplayText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(ToDisplayText("\x80"), "\xE2\x82\xAC");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong
}

TEST(CompareNoCase, IgnoresAsciiCase) {
    EXPECT_EQ(CompareNoCase("Data.DAT", "data.dat"), 0);
    // Case must be folded before ordering: by raw bytes 'a' (97) sorts after 'A' (65) and the sign
    // would flip.
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
    EXPECT_EQ(Trim("  x y \r\n"), "x y");
}

TEST(RuntimeRandom, GivesTheRuntimeSequence) {
    RuntimeRandom r(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected) {
        EXPECT_EQ(r.Next(), e);
    }
    RuntimeRandom ids(12345);
    // 100000 draws are over three times the 32767 allowed values, giving a stray 0 ample chance to
    // show.
    for (int k = 0; k < 100000; ++k) {
        const int id = ids.NextId();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 32767);
    }
}

}  // namespace
}  // namespace platform
