#include "lib/records/COrderedWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/records/CRecordFile.h"
#include "platform/core/File.h"
#include "platform/testing/TestFiles.h"

namespace {

// Blocks written in order, on the writer's thread or at once; the disk fills
// at the fifth block (its end beyond the limit): it and every later block
// stay out of the file, and the follow-ups still run in order and say so.
TEST(COrderedWriter, BlocksAreWrittenInOrderAndNothingAfterAFailedOne) {
    struct Case {
        bool inBackground;
        size_t limit;  // 0: none
        std::vector<int> results;
    };
    const Case cases[] = {
        {false, 0, {1, 1, 1, 1, 1, 1}},
        {true, 0, {1, 1, 1, 1, 1, 1}},
        {false, 3500, {1, 1, 1, 1, 0, 0}},
        {true, 3500, {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.inBackground ? "in background" : "at once") << ", limit " << c.limit);
        testfiles::ScratchFolder folder;
        const std::string path = folder.File("out.txt");
        CRecordFile out;
        ASSERT_EQ(out.Open(path, platform::File::modeCreate | platform::File::modeReadWrite), 1);
        // Blocks of 1000 bytes, one empty (nothing to write, still in turn).
        std::vector<std::string> blocks;
        for (char letter : std::string("abc") + '\0' + "de") {
            blocks.push_back(letter == '\0' ? std::string() : std::string(998, letter) + "\r\n");
        }
        std::vector<int> results;
        {
            std::optional<testfiles::FileSizeLimit> full;
            if (c.limit > 0) {
                full.emplace(c.limit);
            }
            COrderedWriter writer(out, c.inBackground);
            for (const std::string& block : blocks) {
                writer.Write(block, [&results](int result) { results.push_back(result); });
            }
            writer.Drain();
            EXPECT_EQ(writer.GetResult(), c.results.back());
        }
        EXPECT_EQ(out.Close(), 1);
        EXPECT_EQ(results, c.results);
        std::string expected;
        for (size_t i = 0; i < blocks.size() && c.results[i] == 1; ++i) {
            expected += blocks[i];
        }
        EXPECT_TRUE(testfiles::SameBytes(expected, testfiles::ReadBytes(path)));
    }
}

}  // namespace
