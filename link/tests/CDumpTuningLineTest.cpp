#include <gtest/gtest.h>

#include <string>

#include "link/CDumpLine.h"
#include "link/CTuningLine.h"

namespace {

TEST(CDumpLineTest, ClassifiesBodiesAndReadsTheCount) {
    const std::string record(64, '1');
    struct Case {
        std::string body;
        CDumpLine::Kind kind;
        int count;
    };
    const Case cases[] = {
        {"", CDumpLine::kEmpty, -1},
        {",2", CDumpLine::kCount, 2},
        {",17.9", CDumpLine::kCount, 17},
        // No number after the comma: the count is unknown.
        {",", CDumpLine::kCount, -1},
        {",abc", CDumpLine::kCount, -1},
        // Out of range: unknown rather than undefined.
        {",1e30", CDumpLine::kCount, -1},
        {"*", CDumpLine::kEnd, -1},
        {"*garbage", CDumpLine::kEnd, -1},
        {"12,5", CDumpLine::kMalformed, -1},
        {"12*5", CDumpLine::kMalformed, -1},
        {record, CDumpLine::kRecord, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("body \"" + c.body + "\"");
        EXPECT_EQ(CDumpLine::Classify(c.body), c.kind);
        EXPECT_EQ(CDumpLine::Count(c.body), c.count);
    }
}

TEST(CTuningLineTest, ReadsStepsAndResults) {
    struct Case {
        std::string body;
        int count;
        double first;
        double last;  // the value at count - 1
    };
    const Case cases[] = {
        {"1,120.5,850,1,125,126,253,7", 8, 1.0, 7.0},
        // The analyser may open the body with a comma.
        {",1,120.5,850,1,125,126,253,0", 8, 1.0, 0.0},
        {"255,1200,3400,980", 4, 255.0, 980.0},
        {" 256 , 1200 , 3400 , 980", 4, 256.0, 980.0},
        // Nothing after the comma, or nothing at all.
        {",", 0, 0.0, 0.0},
        {"", 0, 0.0, 0.0},
        // A count that is neither a step nor a result is for the caller to refuse.
        {"1,2,3", 3, 1.0, 3.0},
        // Only the first eight values are read.
        {"1,2,3,4,5,6,7,8,9", 8, 1.0, 8.0},
        // A field that is no number makes the line malformed.
        {"255,abc,3400,980", -1, 0.0, 0.0},
        {"255,,3400,980", -1, 0.0, 0.0},
        {"255,1200,3400,", -1, 0.0, 0.0},
        {"nan,1,2,3", -1, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("body \"" + c.body + "\"");
        CTuningLine::Values v{};
        ASSERT_EQ(CTuningLine::Parse(c.body, v), c.count);
        if (c.count > 0) {
            EXPECT_DOUBLE_EQ(v[0], c.first);
            EXPECT_DOUBLE_EQ(v[c.count - 1], c.last);
        }
    }
}

TEST(CTuningLineTest, TruncationStaysDefined) {
    EXPECT_EQ(CTuningLine::Truncate(255.9), 255);
    EXPECT_EQ(CTuningLine::Truncate(-3.7), -3);
    EXPECT_EQ(CTuningLine::Truncate(1e30), 2147483647);
    EXPECT_EQ(CTuningLine::Truncate(-1e30), -2147483647 - 1);
}

}  // namespace
