#include "platform/core/Text.h"

#include <gtest/gtest.h>
#include <locale.h>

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
    const Case cases[] = {
        {"%.2f", 3.14159, 0, "3.14"},
        {"%.0f", 2.5, 0, "2"},
        {"%.0f", 1234567.0, 0, "1234567"},
    };
    // Where the machine has a comma-decimal locale, run under it too.
    const char* locales[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};
    for (const char* name : locales) {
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
        EXPECT_DOUBLE_EQ(CStrToD("1.5x", &end), 1.5);
        EXPECT_EQ(*end, 'x');
    }
    setlocale(LC_ALL, "C");
    EXPECT_EQ(Format("%s", std::string(300, 'a').c_str()).size(), 300u);
}

TEST(Utf16Field, RoundTripsAndCutsAtWholeCharacters) {
    struct Case {
        std::string text;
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
        ASSERT_EQ(bytes.size(), 2 * c.field);
        EXPECT_EQ(ReadUtf16Field(reinterpret_cast<const uint8_t*>(bytes.data()), c.field),
                  c.readBack);
    }
    const std::string bytes = MakeUtf16Field("Hi", 4);
    EXPECT_EQ(bytes, std::string("H\0i\0\0\0\0\0", 8));
}

TEST(Utf16Field, ReadsAWholeFieldWithoutTerminator) {
    const uint8_t raw[] = {'a', 0, 'b', 0};
    EXPECT_EQ(ReadUtf16Field(raw, 2), "ab");
}

TEST(DisplayText, TakesInvalidUtf8AsWindows1252) {
    EXPECT_EQ(ToDisplayText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(ToDisplayText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(ToDisplayText("\x80"), "\xE2\x82\xAC");
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));  // overlong
}

TEST(CompareNoCase, IgnoresAsciiCase) {
    EXPECT_EQ(CompareNoCase("Data.DAT", "data.dat"), 0);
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
    for (int k = 0; k < 100000; ++k) {
        const int id = ids.NextId();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 32767);
    }
}

}  // namespace
}  // namespace platform
