// A model built from a file's lines as they are written, against the load
// of the file: the same, or given up where it cannot be.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/tests/DataFileText.h"
#include "analysis/model/tests/ModelDescription.h"
#include "platform/core/File.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"

namespace {

using datafiletext::SessionHead;

std::string ReadFixture(const std::string& name) {
    return testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/" + name);
}

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    return lines;
}

bool IsRecord(std::string_view line) {
    return !line.empty() && line[0] != ';';
}

// Feeds the lines after the head to a model, the records that follow a
// record counted as runs when asked; 1 while the model follows.
int Feed(CRecordFileReader& model, const std::vector<std::string_view>& lines, bool runs) {
    size_t i = 1;
    while (i < lines.size()) {
        if (runs && IsRecord(lines[i]) && IsRecord(lines[i - 1])) {
            uint32_t count = 0;
            size_t bytes = 0;
            for (; i < lines.size() && IsRecord(lines[i]); ++i) {
                ++count;
                bytes += lines[i].size() + 2;
            }
            if (model.BuildRecords(count, bytes, false) != 1) {
                return 0;
            }
            continue;
        }
        if (model.BuildLine(lines[i]) != 1) {
            return 0;
        }
        ++i;
    }
    return 1;
}

// The add-on flag a reader takes from the heads of these files (1.2).
int AddOnOf(int fileType) {
    return fileType == 8000 || fileType == 10000 ? 1 : 0;
}

class BuiltModel : public ::testing::Test {
protected:
    ~BuiltModel() override { std::remove(m_path.c_str()); }

    // The file written, its model built from its lines: whether the model
    // followed to the end.
    bool Build(const std::string& text, int fileType, bool runs) {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << text;
        const std::vector<std::string_view> lines = LinesOf(text);
        return built.BeginBuild(fileType, AddOnOf(fileType), lines.at(0)) == 1 &&
               Feed(built, lines, runs) == 1 &&
               built.EndBuild(platform::File::GetIdentity(m_path)) == 1;
    }

    std::string m_path = testing::TempDir() + "built-model-" + std::to_string(getpid()) + ".file";
    platform::ScriptedHost host;
    CRecordFileReader built{host};
};

std::string Records(int count, int firstSecond) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        s += "3\t14\t9\t30\t" + std::to_string(firstSecond + i) +
             "\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50\t1\t26.40"
             "\t9.80\t250.10\t1013\t0\r\n";
    }
    return s;
}

// Two sessions: records, a comment and treatments between them.
std::string CountedFile() {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n" + SessionHead(";[SESSIONTIME]=", 30);
    s += ";Treatment=3\t1\t0\r\n" + Records(5, 1) + ";Comment=half way\r\n" + Records(4, 10);
    s += ";Treatment=3\t2\t0\r\n" + Records(3, 20);
    s += SessionHead(";[NEWSESSION]=", 45) + Records(6, 30);
    return s;
}

}  // namespace

// Every file of the family, its lines one by one or its records counted in
// runs: the model taken is the loaded one.
TEST_F(BuiltModel, FollowsEveryKindOfFileAsALoadReadsIt) {
    struct Case {
        const char* name;
        std::string text;
        int fileType;
        bool runs;
    };
    const Case cases[] = {
        {"counted file, lines", CountedFile(), 10000, false},
        {"counted file, runs", CountedFile(), 10000, true},
        {"counted file as a data file", CountedFile(), 8000, true},
        {"every line", ReadFixture("every-line.dat"), 8000, false},
        {"every line, runs", ReadFixture("every-line.dat"), 8000, true},
        {"recalculated", ReadFixture("recalculated.dat"), 10000, true},
        {"dump", ReadFixture("dump.dmp"), 9000, false},
        {"closed system", ReadFixture("closed-system.csc"), 11000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(c.text, c.fileType, c.runs));
        CRecordFileReader loaded(host);
        ASSERT_EQ(loaded.Open(m_path, c.fileType), 1);
        ASSERT_EQ(loaded.Load(nullptr, 0), 1);
        CRecordFileReader taken(host);
        taken.Open(m_path, c.fileType);
        ASSERT_EQ(taken.LoadBuilt(built), 1);
        EXPECT_EQ(modeltest::Describe(taken), modeltest::Describe(loaded));
    }
}

// Where the model cannot be the load's, it is given up and the file is
// loaded.
TEST_F(BuiltModel, GivesUpWhereItCannotFollow) {
    struct Case {
        const char* name;
        std::string text;
        int fileType;
        bool runs;
        // Changes the file after the model was built.
        std::function<void(const std::string& path)> after;
    };
    std::string foreign = CountedFile();
    foreign.insert(foreign.find(";Comment="), ";Bogus=1\r\n");
    std::string headOnly = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    const std::string dump = ReadFixture("dump.dmp");
    // A fluorescence session whose results come before its first record,
    // after a session of counted records: the date a load gives them is
    // that of whichever record of those it read last on its own.
    std::string results = CountedFile();
    {
        const std::string everyLine = ReadFixture("every-line.dat");
        const std::vector<std::string_view> kfl = LinesOf(everyLine);
        results += ";[NEWSESSION]=" + std::string(kfl[1].substr(kfl[1].find('=') + 1)) + "\r\n";
        for (size_t i : {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                         16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 29, 30, 35}) {
            results += std::string(kfl[i]) + "\r\n";
        }
    }
    const Case cases[] = {
        // A line a load refuses.
        {"a foreign line", foreign, 10000, false, nullptr},
        // A dump's model is whole with its ";Received=" line only.
        {"a dump without its end", dump.substr(0, dump.find(";Received=")), 9000, false, nullptr},
        {"fluorescence results dated by a counted record", results, 8000, false, nullptr},
        {"a line more on disk than was built", CountedFile(), 10000, false,
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << Records(1, 50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << c.text;
        if (c.text.find(";KFLCalcResults=") != std::string::npos) {
            CRecordFileReader loaded(host);
            loaded.Open(m_path, c.fileType);
            ASSERT_EQ(loaded.Load(nullptr, 0), 1)
                << "a file a load takes: " << loaded.GetStatusCode() << "/" << loaded.GetLineType()
                << " " << loaded.GetLastLine();
        }
        const std::vector<std::string_view> lines = LinesOf(c.text);
        built.BeginBuild(c.fileType, AddOnOf(c.fileType), lines.at(0));
        Feed(built, lines, c.runs);
        if (c.after) {
            c.after(m_path);
        }
        EXPECT_EQ(built.EndBuild(platform::File::GetIdentity(m_path)), 0);
        EXPECT_FALSE(built.IsBuilt());
        CRecordFileReader reader(host);
        reader.Open(m_path, c.fileType);
        EXPECT_EQ(reader.LoadBuilt(built), 0);
    }
    // Records counted where a load takes none as a run: right after a
    // keyed line.
    const std::string text = CountedFile();
    const std::vector<std::string_view> lines = LinesOf(text);
    ASSERT_EQ(built.BeginBuild(10000, 1, lines.at(0)), 1);
    EXPECT_EQ(built.BuildLine(lines.at(1)), 1);
    EXPECT_EQ(built.BuildRecords(2, 200, false), 0);
    EXPECT_EQ(built.BuildLine(lines.at(2)), 0) << "given up for good";
}
