/*
 * Checks how escaped text from a data file is turned back, how a label and a value become one
 * quoted info line, and how an item keeps its status while it parses. A small subclass runs the
 * parse path: reset, take the values after the key, set the line type, mark as parsed. The status
 * object is tested alone for copying and resetting. The last test sends typed text through the
 * writer's escape and back, so those two functions have to change together.
 */
#include "analysis/model/CFileLineItem.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/records/CRecordFile.h"

namespace {

TEST(CFileLineItemTest, UnescapeText) {
    // A pair of backslashes shrinks to one just before n or t; elsewhere backslashes stay. Three
    // backslashes and n therefore read back as two and n: the first is kept, the next two become
    // one, and n remains a letter.
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"line feed and TAB", "a\\nb\\t", "a\nb\t"},
        {"escape at the start", "\\nx", "\nx"},
        {"doubled backslash keeps n", "\\\\n", "\\n"},
        {"doubled backslash keeps t", "\\\\t", "\\t"},
        // What a person typed as backslash, backslash, n: the writer doubles
        // the backslash before n.
        {"typed backslashes before n", "\\\\\\n", "\\\\n"},
        {"typed escape next to a line break", "\\\\n\\n", "\\n\n"},
        {"lone backslash", "a\\b\\", "a\\b\\"},
        {"backslash at the end", "x\\", "x\\"},
        {"CR LF written as one escape", "one\\ntwo", "one\ntwo"},
        {"nothing to do", "plain text", "plain text"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CFileLineItem::UnescapeText(c.text), c.expected);
    }
}

TEST(CFileLineItemTest, FormatInfoLine) {
    // An empty label becomes Info and an empty value becomes Missing. Trailing line feeds are
    // dropped after unescaping, so a value that is just an escaped line feed is Missing too. A TAB
    // becomes six spaces, and inner quotes are doubled because the whole line stands in quotes.
    struct Case {
        std::string label;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"Comment", "say \"hi\"", "\"Comment : say \"\"hi\"\"\""},
        {"", "", "\"Info : Missing\""},
        {"Comment", "a\\tb", "\"Comment : a      b\""},
        {"Comment", "two\\nlines\\n\\n", "\"Comment : two\nlines\""},
        {"Name", "\\n", "\"Name : Missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CFileLineItem::FormatInfoLine(c.label, c.value), c.expected);
    }
}

// The smallest item: one integer after ";Test=".
class TestItem : public CFileLineItem {
public:
    int Parse(std::string_view line, int lineType, const int* pLineNumber) override {
        ResetItem();
        std::string values;
        // A line without the key leaves here, before the item is marked as parsed, so an earlier
        // success does not show through.
        if (!TakeValues(line, lineType, pLineNumber, 77, ";Test=", KeyRule::SetStatus, values)) {
            return 0;
        }
        SetLineType(77);
        MarkParsed();
        value = values;
        return 1;
    }
    std::string value;
};

TEST(CFileLineItemTest, StatusAndPresentFlagFollowTheParse) {
    TestItem item;
    EXPECT_EQ(item.IsPresent(), 0);
    EXPECT_EQ(item.GetStatusCode(), 1);
    EXPECT_EQ(item.GetLineType(), -100);

    const int lineNumber = 12;
    ASSERT_EQ(item.Parse(";Test=5;Test=6", -100, &lineNumber), 1);
    EXPECT_EQ(item.IsPresent(), 1);
    EXPECT_EQ(item.GetLineNumber(), 12);
    EXPECT_EQ(item.GetLineType(), 77);
    EXPECT_EQ(item.value, "5;Test=6");  // only the leading key is the key

    // With type 77 passed in, the line counts as the bare values and needs no key; the line number
    // may be null.
    EXPECT_EQ(item.Parse("5", 77, nullptr), 1);  // already without its key
    EXPECT_EQ(item.value, "5");

    EXPECT_EQ(item.Parse("x;Test=5", -100, nullptr), 0);
    EXPECT_EQ(item.GetStatusCode(), 8);
    EXPECT_EQ(item.IsPresent(), 0);

    item.ResetItem();
    EXPECT_EQ(item.GetStatusCode(), 1);
    EXPECT_EQ(item.GetLineNumber(), 0);
}

TEST(CDataStatusTest, CopiesCarryBothNumbers) {
    CDataStatus a;
    a.SetStatusAndType(20, 3500);
    CDataStatus b;
    EXPECT_EQ(b.CopyStatusFrom(a), 20);
    EXPECT_EQ(b.GetLineType(), 3500);
    // SetStatus replaces the status code alone; the line type stays 3500 until Reset puts back 1
    // and -100.
    EXPECT_EQ(b.SetStatus(19), 19);
    EXPECT_EQ(b.GetLineType(), 3500);
    const CDataStatus c = b.GetStatus();
    EXPECT_EQ(c.GetStatusCode(), 19);
    EXPECT_EQ(c.GetLineType(), 3500);
    b.Reset();
    EXPECT_EQ(b.GetStatusCode(), 1);
    EXPECT_EQ(b.GetLineType(), -100);
}

}  // namespace

namespace {

// What the data-file writer stores comes back as the person typed it; a
// line break comes back as a line feed.
TEST(CFileLineItemTest, UnescapeUndoesTheWriter) {
    struct Case {
        std::string typed;
        std::string readBack;
    };
    const Case cases[] = {
        {"two\r\nlines", "two\nlines"},
        {"a\tb", "a\tb"},
        {"C:\\new\\table", "C:\\new\\table"},
        {"typed \\n and \\t", "typed \\n and \\t"},
        {"\\\\n", "\\\\n"},
        {"end\\", "end\\"},
        {"lone\rCR and lone\nLF", "lone\rCR and lone\nLF"},
        {"\\n\r\n\\t\t", "\\n\n\\t\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CFileLineItem::UnescapeText(CRecordFile::EscapeText(c.typed)), c.readBack);
    }
}

}  // namespace
