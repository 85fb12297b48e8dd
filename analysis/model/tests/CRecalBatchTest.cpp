#include "analysis/model/CRecalBatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/File.h"
#include "platform/core/OrderedWork.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

constexpr int kDataFile = 8000;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 34, 1ull << 33};
}

// The line with one TAB-separated field replaced.
std::string WithField(const std::string& line, int index, const std::string& value) {
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = line.find('\t', start) + 1;
    }
    const size_t end = line.find('\t', start);
    return line.substr(0, start) + value + line.substr(end);
}

// Every record of the two-session fixture repeated with other values: some
// not of a leaf cuvette (passed through), some with no air pressure (left
// as recorded), so that a walk spans many batches of each kind of line.
std::string ManyRecords(int copies) {
    std::istringstream in(ReadFile(std::string(ORVANE_FIXTURES) + "/every-line.dat"));
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') {
            out += line + "\n";
            continue;
        }
        line.pop_back();  // the CR
        for (int i = 0; i < copies; ++i) {
            std::string copy =
                WithField(line, CRecalLine::kColCo2r, std::to_string(300 + i) + ".25");
            if (i % 5 == 3) {
                copy = WithField(copy, CRecalLine::kColPt, "3");
            }
            if (i % 7 == 2) {
                copy = WithField(copy, CRecalLine::kColAtmp, "0");
            }
            out += copy + "\r\n";
        }
    }
    return out;
}

struct Walked {
    int result = 0;
    std::string bytes;
    int records = 0;
    std::vector<int> counters;
    std::vector<GraphPoint> lastPoints;
    // The reader's word on a line that failed.
    int status = 1;
    int lineCount = 0;
    std::string lastLine;
};

class RecalculateAllRecordsTest : public testing::Test {
protected:
    void SetUp() override {
        m_input = testing::TempDir() + "recal-batch-" + std::to_string(getpid()) + ".dat";
        m_output = m_input + ".out";
        std::ofstream(m_input, std::ios::binary) << ManyRecords(40);
        m_settings.SetValues(0, CRecalLine::kLar, 2.5f, 0, 0.3f, 0.17f, 0.5f, 0);
    }
    void TearDown() override {
        std::remove(m_input.c_str());
        std::remove(m_output.c_str());
    }

    // The walk with the given workers, batch size and run size (0: every
    // line read on its own); the file may be changed after the load. With
    // a limit, each batch is written at once and writes beyond the limit
    // fail as on a full disk.
    Walked Walk(unsigned workers, size_t batchLines, size_t runBytes,
                const std::string& changed = {}, size_t limit = 0) {
        std::ofstream(m_input, std::ios::binary) << ManyRecords(40);
        platform::ScriptedHost host;
        CRecordFileReader reader(host);
        reader.SetMemoryProbe(&Plenty);
        EXPECT_EQ(reader.Open(m_input, kDataFile), 1);
        EXPECT_EQ(reader.Load(nullptr, 0), 1);
        if (!changed.empty()) {
            std::ofstream(m_input, std::ios::binary | std::ios::in) << changed;
        }
        CRecordFile out;
        EXPECT_EQ(out.Open(m_output, platform::File::modeCreate | platform::File::modeReadWrite),
                  1);
        out.SetBufferedWrites(limit == 0 ? 1 : 0);
        platform::OrderedWork work(workers, 3);
        Walked w;
        {
            std::optional<testfiles::FileSizeLimit> full;
            if (limit > 0) {
                full.emplace(limit);
            }
            w.result = RecalculateAllRecords(reader, out, m_settings, kDataFile, work, batchLines,
                                             w.records, runBytes);
        }
        EXPECT_EQ(out.Close(), 1);
        w.bytes = ReadFile(m_output);
        w.status = reader.GetStatusCode();
        w.lineCount = reader.GetLineCount();
        w.lastLine = reader.GetLastLine();
        for (int i = 0; i < reader.GetSessionCount(); ++i) {
            w.counters.push_back(reader.GetSession(i, 0, 0).GetRecalculatedPointCounter());
        }
        return w;
    }

    // The same walk a line at a time on this thread, as written before the
    // records went to other threads.
    std::string LineByLine() {
        platform::ScriptedHost host;
        CRecordFileReader reader(host);
        reader.SetMemoryProbe(&Plenty);
        EXPECT_EQ(reader.Open(m_input, kDataFile), 1);
        EXPECT_EQ(reader.Load(nullptr, 0), 1);
        EXPECT_EQ(reader.SetMode(ReaderMode::kRecalculationWalk, 0), 1);
        EXPECT_EQ(reader.Rewind(), 1);
        CRecalLine recal = m_settings;
        std::string bytes;
        std::string full;
        std::string body;
        FluorSystemTime when{};
        int type = 0;
        while ((type = reader.ProcessNextLine(ReaderMode::kRecalculationWalk, &full, &body, nullptr,
                                              &when)) > 0) {
            if (type == DataLineType::kDataLine && recal.Parse(body, type, nullptr) == 1 &&
                recal.Recalculate() == 1) {
                const std::string& row = recal.GetResultText();
                bytes += row.ends_with("\r\n") ? row : row + "\r\n";
            } else {
                bytes += full + "\r\n";
            }
        }
        EXPECT_EQ(type, CRecordFileReader::kEndOfFile);
        return bytes;
    }

    std::string m_input;
    std::string m_output;
    CRecalLine m_settings;
};

TEST_F(RecalculateAllRecordsTest, WorkersWriteTheBytesOfALineByLineWalk) {
    const std::string expected = LineByLine();
    ASSERT_GT(expected.size(), 20000u);
    EXPECT_NE(expected.find("\t2.50\t"), std::string::npos) << "the leaf area given";

    struct Case {
        unsigned workers;
        size_t batchLines;
        size_t runBytes;
    };
    // Runs of a record or two, of a batch's worth and more, and none.
    const Case cases[] = {
        {0, 7, 0},           {3, 7, 0},   {3, 1, 0},   {2, 64, 0},    {3, 100000, 0},
        {0, 7, 300},         {3, 7, 300}, {3, 1, 150}, {2, 64, 4000}, {0, 100000, 1 << 16},
        {3, 100000, 1 << 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.batchLines
                                        << " lines, runs of " << c.runBytes << " bytes");
        const Walked w = Walk(c.workers, c.batchLines, c.runBytes);
        EXPECT_EQ(w.result, 1);
        EXPECT_EQ(w.bytes, expected);
        // The fixture's six records, 40 times each.
        EXPECT_EQ(w.records, 6 * 40);
        EXPECT_EQ(w.counters, (std::vector<int>{120, 120})) << "each session counts its own points";
    }
}

// A record the reader refuses, in the middle of a run (the file changed
// after the load): the walk fails there as a walk line by line does, with
// the reader's line and number, and every line before it written.
TEST_F(RecalculateAllRecordsTest, ARefusedRecordInARunEndsTheWalkThere) {
    std::string text = ReadFile(m_input);
    size_t at = 0;
    for (int i = 0; i < 150; ++i) {
        at = text.find("\r\n", at) + 2;
    }
    ASSERT_NE(text[at], ';') << "a record, many records into the file";
    const size_t end = text.find("\r\n", at);
    // As long as the record it stands for, so that the file keeps its size.
    std::string bad = "3\t14\t9\t30\t22\t4\tx";
    bad.resize(end - at, 'x');
    text.replace(at, bad.size(), bad);

    const Walked alone = Walk(0, 7, 0, text);
    EXPECT_EQ(alone.result, 0);
    EXPECT_NE(alone.status, 1);
    EXPECT_EQ(alone.lastLine, bad);
    EXPECT_EQ(alone.lineCount, 151);
    ASSERT_GT(alone.bytes.size(), 5000u);
    EXPECT_EQ(std::count(alone.bytes.begin(), alone.bytes.end(), '\n'), 150);

    struct Case {
        unsigned workers;
        size_t batchLines;
        size_t runBytes;
    };
    for (const Case& c : {Case{3, 7, 0}, Case{0, 7, 300}, Case{3, 7, 300}, Case{3, 64, 4000},
                          Case{3, 100000, 1 << 16}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.batchLines
                                        << " lines, runs of " << c.runBytes << " bytes");
        const Walked w = Walk(c.workers, c.batchLines, c.runBytes, text);
        EXPECT_EQ(w.result, 0);
        EXPECT_TRUE(w.bytes == alone.bytes);
        EXPECT_EQ(w.records, alone.records);
        EXPECT_EQ(w.status, alone.status);
        EXPECT_EQ(w.lineCount, alone.lineCount);
        EXPECT_EQ(w.lastLine, alone.lastLine);
        EXPECT_EQ(w.counters, alone.counters);
    }
}

// The disk fills half way through the output: the walk fails there, with
// every batch before the one that failed in the file and nothing after it,
// whichever threads worked the batches out and wrote them.
TEST_F(RecalculateAllRecordsTest, AWriteThatFailsEndsTheWalkWithTheBatchesBefore) {
    const std::string whole = Walk(0, 7, 0).bytes;
    const size_t limit = whole.size() / 2;
    // Runs of none, a few records and a batch's worth: a batch is seven
    // lines and the run that makes it full.
    for (size_t runBytes : {size_t{0}, size_t{300}, size_t{4000}}) {
        SCOPED_TRACE(testing::Message() << "runs of " << runBytes << " bytes");
        const Walked alone = Walk(0, 7, runBytes, {}, limit);
        EXPECT_EQ(alone.result, 0);
        ASSERT_LE(alone.bytes.size(), limit);
        EXPECT_GT(alone.bytes.size() + 7 * 200 + runBytes, limit) << "a batch at most is missing";
        EXPECT_EQ(whole.compare(0, alone.bytes.size(), alone.bytes), 0);
        EXPECT_TRUE(alone.bytes.ends_with("\r\n"));
        for (unsigned workers : {2U, 3U}) {
            const Walked w = Walk(workers, 7, runBytes, {}, limit);
            EXPECT_EQ(w.result, 0) << workers << " workers";
            EXPECT_TRUE(w.bytes == alone.bytes) << workers << " workers";
        }
    }
}

}  // namespace
