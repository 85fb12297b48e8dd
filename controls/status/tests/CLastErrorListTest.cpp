#include "controls/status/CLastErrorList.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/core/Text.h"

namespace {

class CLastErrorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    platform::ManualClock clock{0, 1709647629};  // 2024-03-05 14:07:09 UTC
};

// The header line of entry n at the test's time.
std::string Header(int n) {
    return platform::Format("\r\n\xC2\xA4 [03\\05 14:07:09] [%d]\r\n\t", n);
}

TEST_F(CLastErrorListTest, FirstSecondAndRepeatedEntries) {
    CLastErrorList list(clock);
    EXPECT_EQ(list.GetListText(), "No Errors");
    EXPECT_EQ(list.GetTitle(), "Last Errors");

    list.Add("Zero too Low [92]");
    EXPECT_EQ(list.GetListText(), "Last Error(s)" + Header(1) + "Zero too Low [92]");
    EXPECT_EQ(list.GetTitle(), "Last Error");

    list.Add("Zero");  // begins like the first, but is another text
    EXPECT_EQ(list.GetTitle(), "Last 2 Errors");
    list.Add("Zero too Low [92]");  // the same again: one more header above it
    const std::string firstHeaderLine = Header(1).substr(0, Header(1).size() - 3);
    EXPECT_EQ(list.GetListText(), "Last Error(s)" + firstHeaderLine + Header(3) +
                                      "Zero too Low [92]" + Header(2) + "Zero");
    EXPECT_EQ(list.GetEntryCount(), 3);
    EXPECT_EQ(list.GetTitle(), "Last 3 Errors");
    EXPECT_EQ(list.GetCounter(), 4);
}

TEST_F(CLastErrorListTest, TheLimitDropsTheHeadingAndTheOldestEntry) {
    struct Case {
        int kind;
        int limit;
        const char* title;
    };
    const Case cases[] = {{0, 30, "Last 30 Errors"}, {1, 20, "Last 20 Warnings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CLastErrorList list(clock);
        list.SetKind(c.kind);
        for (int i = 1; i <= c.limit + 1; ++i) {
            list.Add("text " + std::to_string(i));
        }
        EXPECT_EQ(list.GetEntryCount(), c.limit);
        EXPECT_EQ(list.GetTitle(), c.title);
        const std::string& text = list.GetListText();
        EXPECT_EQ(text.rfind("\xC2\xA4 [03\\05 14:07:09] [2]\r\n\ttext 2", 0), 0u) << text;
        EXPECT_EQ(text.find("text 1\r\n"), std::string::npos);
        EXPECT_NE(text.find("text " + std::to_string(c.limit + 1)), std::string::npos);
    }
}

TEST_F(CLastErrorListTest, KindsAndResets) {
    CLastErrorList list(clock);
    list.SetKind(7);  // anything else is errors
    EXPECT_EQ(list.GetKind(), 0);
    list.SetKind(1);
    EXPECT_EQ(list.GetListText(), "No Warnings");
    EXPECT_EQ(list.GetLimit(), 20);
    list.Add("w");
    EXPECT_EQ(list.GetTitle(), "Last Warning");
    list.SetCurrent("w and advice");
    list.Reset(false);
    EXPECT_EQ(list.GetListText(), "");
    EXPECT_EQ(list.GetCurrent(), "");
    EXPECT_EQ(list.GetCounter(), 1);
}

}  // namespace
