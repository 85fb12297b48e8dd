/*
 * Checks cutting text at a delimiter and putting it back together. Split returns the number of
 * parts, or -1 when the text or the delimiter is empty, and the parts stay in the object until the
 * next call replaces them.
 */
#include "lib/records/CStringSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CStringSplitterTest, SplitTable) {
    struct Case {
        const char* name;
        std::string text;
        std::string delimiter;
        int result;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"trailing TAB gives an empty last part", "1\t2\t3\t", "\t", 4, {"1", "2", "3", ""}},
        {"two TABs in a row", "1\t\t3", "\t", 3, {"1", "", "3"}},
        {"no delimiter", "abc", "\t", 1, {"abc"}},
        {"only a delimiter", "\t", "\t", 2, {"", ""}},
        {"long delimiter removed whole", "250 of 256", " of ", 2, {"250", "256"}},
        {"nothing trimmed", " a \t b ", "\t", 2, {" a ", " b "}},
        {"empty text", "", "\t", -1, {}},
        {"empty delimiter", "1\t2", "", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStringSplitter splitter;
        EXPECT_EQ(splitter.Split(c.text, c.delimiter), c.result);
        EXPECT_EQ(splitter.GetParts(), c.parts);
    }
}

TEST(CStringSplitterTest, EachSplitStartsAfresh) {
    CStringSplitter splitter;
    ASSERT_EQ(splitter.Split("a\tb\tc", "\t"), 3);
    // A refused split must also drop the three parts of the call before it, so the size falls to
    // 0.
    EXPECT_EQ(splitter.Split("", "\t"), -1);
    EXPECT_EQ(splitter.GetSize(), 0);
    ASSERT_EQ(splitter.Split("x", "\t"), 1);
    EXPECT_EQ(splitter.GetAt(0), "x");
    // An index past the end or below zero gives an empty string, which looks the same as a part
    // that is really empty.
    EXPECT_EQ(splitter.GetAt(1), "");
    EXPECT_EQ(splitter.GetAt(-1), "");
}

TEST(CStringSplitterTest, JoinPutsTheDelimiterBetweenParts) {
    CStringSplitter joined;
    joined.SetParts({"a", "b"});
    EXPECT_EQ(joined.Join(","), "a,b");
    joined.Split("x\t\ty", "\t");
    EXPECT_EQ(joined.Join("\t"), "x\t\ty");
    joined.SetParts({});
    EXPECT_EQ(joined.Join(","), "");
}

}  // namespace
