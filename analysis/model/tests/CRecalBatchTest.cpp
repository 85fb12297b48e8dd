#include "analysis/model/CRecalBatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/File.h"
#include "platform/core/OrderedWork.h"
#include "platform/testing/ScriptedHost.h"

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
    std::string bytes;
    int records = 0;
    std::vector<int> counters;
    std::vector<GraphPoint> lastPoints;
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

    // The walk with the given workers and batch size.
    Walked Walk(unsigned workers, size_t batchLines) {
        platform::ScriptedHost host;
        CRecordFileReader reader(host);
        reader.SetMemoryProbe(&Plenty);
        EXPECT_EQ(reader.Open(m_input, kDataFile), 1);
        EXPECT_EQ(reader.Load(nullptr, 0), 1);
        CRecordFile out;
        EXPECT_EQ(out.Open(m_output, platform::File::modeCreate | platform::File::modeReadWrite),
                  1);
        out.SetBufferedWrites(1);
        platform::OrderedWork work(workers, 3);
        Walked w;
        EXPECT_EQ(
            RecalculateAllRecords(reader, out, m_settings, kDataFile, work, batchLines, w.records),
            1);
        EXPECT_EQ(out.Close(), 1);
        w.bytes = ReadFile(m_output);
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
    };
    const Case cases[] = {{0, 7}, {3, 7}, {3, 1}, {2, 64}, {3, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.batchLines << " lines");
        const Walked w = Walk(c.workers, c.batchLines);
        EXPECT_EQ(w.bytes, expected);
        // The fixture's six records, 40 times each.
        EXPECT_EQ(w.records, 6 * 40);
        EXPECT_EQ(w.counters, (std::vector<int>{120, 120})) << "each session counts its own points";
    }
}

}  // namespace
