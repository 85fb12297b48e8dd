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
// Short blocks with none waiting are written at once even in background;
// long ones go to the writer's thread, and short ones after them wait their
// turn.
TEST(COrderedWriter, BlocksAreWrittenInOrderAndNothingAfterAFailedOne) {
    struct Case {
        bool inBackground;
        bool full;
        std::vector<size_t> sizes;
        std::vector<int> results;
    };
    const std::vector<size_t> shortOnes = {1000, 1000, 1000, 0, 1000, 1000};
    const std::vector<size_t> mixed = {70000, 1000, 90000, 0, 70000, 1000, 1000};
    const Case cases[] = {
        {false, false, shortOnes, {1, 1, 1, 1, 1, 1}}, {true, false, shortOnes, {1, 1, 1, 1, 1, 1}},
        {false, true, shortOnes, {1, 1, 1, 1, 0, 0}},  {true, true, shortOnes, {1, 1, 1, 1, 0, 0}},
        {true, false, mixed, {1, 1, 1, 1, 1, 1, 1}},   {false, true, mixed, {1, 1, 1, 1, 0, 0, 0}},
        {true, true, mixed, {1, 1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.inBackground ? "in background" : "at once") << ", "
                     << (c.full ? "disk full at the fifth block" : "room for all") << ", "
                     << c.sizes.size() << " blocks");
        testfiles::ScratchFolder folder;
        const std::string path = folder.File("out.txt");
        CRecordFile out;
        ASSERT_EQ(out.Open(path, platform::File::modeCreate | platform::File::modeReadWrite), 1);
        // Blocks of letters, one empty (nothing to write, still in turn).
        std::vector<std::string> blocks;
        size_t limit = 0;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const size_t size = c.sizes[i];
            blocks.push_back(size == 0
                                 ? std::string()
                                 : std::string(size - 2, static_cast<char>('a' + i)) + "\r\n");
            if (i < 4) {
                limit += size;
            } else if (i == 4) {
                limit += size / 2;
            }
        }
        std::vector<int> results;
        {
            std::optional<testfiles::FileSizeLimit> full;
            if (c.full) {
                full.emplace(limit);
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

// A short block with no block waiting is written before Write returns, its
// follow-up run: a walk that pauses at nearly every record hands nothing
// to the writer's thread.
TEST(COrderedWriter, AShortBlockWithNoneWaitingIsWrittenAtOnce) {
    testfiles::ScratchFolder folder;
    const std::string path = folder.File("out.txt");
    CRecordFile out;
    ASSERT_EQ(out.Open(path, platform::File::modeCreate | platform::File::modeReadWrite), 1);
    COrderedWriter writer(out, true);
    const std::string line = "3\t14\t9\t30\t1\t4\r\n";
    int done = 0;
    for (int i = 0; i < 100; ++i) {
        writer.Write(line, [&done](int result) { done += result; });
        EXPECT_EQ(done, i + 1);
    }
    writer.Drain();
    EXPECT_EQ(out.Close(), 1);
    EXPECT_EQ(testfiles::ReadBytes(path).size(), 100 * line.size());
}

}  // namespace
