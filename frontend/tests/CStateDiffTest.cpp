/*
 * Checks that the operations made from two JSON values turn the first into the second, and that
 * they stay small. The cases come from StateDiffCases.h: one test replays all of them, while two
 * others pick cases by name and bound the size of the dumped operations. The remaining tests fix
 * the unit of string offsets and the operations that Apply has to refuse. Diff and Apply are
 * static, and each test works on its own values.
 */
#include "frontend/CStateDiff.h"

#include <gtest/gtest.h>

#include "frontend/tests/StateDiffCases.h"

using nlohmann::json;

namespace {

TEST(CStateDiff, EveryChangeRebuildsTheNewState) {
    for (const auto& c : state_diff_cases::All()) {
        SCOPED_TRACE(c.name);
        const json ops = CStateDiff::Diff(c.before, c.after);
        json doc = c.before;
        // Apply edits doc in place, so doc starts as a copy of the old value. A failed ASSERT ends
        // the whole test and leaves the later cases unrun.
        ASSERT_TRUE(CStateDiff::Apply(doc, ops)) << ops.dump();
        EXPECT_EQ(doc, c.after) << ops.dump();
        EXPECT_EQ(CStateDiff::Diff(c.after, c.after), json::array()) << "no change, no operation";
    }
}

// What a page receives for the changes it sees most: the parts that
// changed, a small fraction of the value.
TEST(CStateDiff, SendsOnlyThePartsThatChanged) {
    const struct {
        const char* name;
        size_t atMost;  // bytes of the operations
        const char* says;
    } expected[] = {
        {"a value in a picture", 110, "412.7"},
        {"a trace grows", 4 * 70 + 110, "23.5,41.5"},
        {"a value and new segments", 4 * 70 + 220, "x"},
        {"a text beyond ASCII changes after others", 110, "\xC3\xA9"},
        {"rows scroll by three", 6 * 70 + 220, "\"i\":72"},
        {"a row changes in place", 80, "true"},
        {"an element goes", 80, "splice"},
    };
    const auto cases = state_diff_cases::Named();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [&](const auto& x) { return x.name == e.name; });
        // A name that matches no case has to stop the test here, because c is dereferenced next.
        ASSERT_NE(c, cases.end());
        const std::string ops = CStateDiff::Diff(c->before, c->after).dump();
        // The bound covers the dumped text with its keys and paths: 4 * 70 + 110 allows 390 bytes
        // for the growing trace.
        EXPECT_LE(ops.size(), e.atMost) << ops;
        EXPECT_NE(ops.find(e.says), std::string::npos) << ops;
    }
}

TEST(CStateDiff, SaysNoMoreThanTheNewValueWhenEverythingChanged) {
    const auto cases = state_diff_cases::Named();
    for (const char* name : {"a picture drawn anew", "the whole document", "a type changes"}) {
        SCOPED_TRACE(name);
        const auto c =
            std::find_if(cases.begin(), cases.end(), [&](const auto& x) { return x.name == name; });
        ASSERT_NE(c, cases.end());
        const json ops = CStateDiff::Diff(c->before, c->after);
        EXPECT_EQ(ops.size(), 1u) << ops.dump();
        // The 64 bytes leave room for the keys and the path around the new value.
        EXPECT_LE(ops.dump().size(), c->after.dump().size() + 64) << ops.dump();
    }
}

// Offsets count UTF-16 code units, as the page's strings do: a character
// beyond the basic plane is two of them.
TEST(CStateDiff, CountsStringOffsetsAsThePageDoes) {
    const std::string head = "\xF0\x9F\x98\x80\xC2\xB0" + std::string(60, 'a');
    const json ops = CStateDiff::Diff({{"t", head + "b"}}, {{"t", head + "c"}});
    ASSERT_EQ(ops.size(), 1u) << ops.dump();
    EXPECT_EQ(ops[0]["op"], "splice");
    // The emoji takes 4 bytes but 2 units, the degree sign 2 bytes but 1 unit. The offset is
    // therefore 63, where bytes would give 66 and code points 62.
    EXPECT_EQ(ops[0]["at"], 2 + 1 + 60);
    EXPECT_EQ(ops[0]["del"], 1);
    EXPECT_EQ(ops[0]["value"], "c");
}

TEST(CStateDiff, RefusesOperationsThatDoNotFit) {
    const json doc = {{"t", "short text"}, {"a", {1, 2}}};
    for (const json& ops : {
             json::array(
                 {{{"op", "splice"}, {"path", "/t"}, {"at", 8}, {"del", 5}, {"value", ""}}}),
             json::array(
                 {{{"op", "splice"}, {"path", "/a"}, {"at", 3}, {"del", 0}, {"value", {}}}}),
             json::array({{{"op", "replace"}, {"path", "/missing"}, {"value", 1}}}),
             json::array({{{"op", "remove"}, {"path", "/a/0"}}}),
             json::array({{{"op", "add"}, {"path", "/no/such"}, {"value", 1}}}),
         }) {
        // In the first list, 8 + 5 reaches 13 in a text of 10 characters; in the second, 3 lies
        // past the end of 2 elements. "/a/0" exists, yet "remove" on an array element is refused.
        // A fresh copy keeps one list from affecting the next.
        json copy = doc;
        EXPECT_FALSE(CStateDiff::Apply(copy, ops)) << ops.dump();
    }
}

}  // namespace
