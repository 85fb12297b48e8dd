// Data lines taken as runs (TakeDataRun, the lines cut and checked apart
// with CheckRunLine) leave the reader, the sessions and every record's date
// as taking them one by one with ProcessNextLine does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analysis/model/CLineErrorReport.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "platform/core/OrderedWork.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Messages.h"

namespace {

using Mode = int;

std::string Record(int month, int day, int n, const std::string& pt = "4") {
    return std::to_string(month) + "\t" + std::to_string(day) + "\t9\t" +
           std::to_string(n / 60 % 60) + "\t" + std::to_string(n % 60) + "\t" + pt +
           "\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t180.50"
           "\t1\t26.40\t9.80\t250.10\t1013\t0\r\n";
}

// A session with a treatment block of two treatments; records follow.
std::string Session(const std::string& key, const std::string& time) {
    return key + time +
           "\r\n;[HEADER]\r\n;General=0\t21\t1234\t1.80\t2\tAnna\ta@b\r\n"
           ";ProbeInfoGeneral=1\t4\tLeaf\tBroad leaf\t0\t0\t1.00\t2.00\t3.00\r\n"
           ";ProbeInfoVars=1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n"
           ";Recording=3\t1.00\t0.00\t0\t0.00\r\n"
           ";ResponseDetails=1\t0\t0\t1\t0\t1\t2.50\t30.00\t10.00\t3\tCurve\tA\r\n"
           ";[TRTBLOCK]=3\tPlots\tNorth field\r\n;[TRTBLOCKINFO]=3\t1\tPlot 1\tfirst\r\n"
           ";[TRTBLOCKINFO]=3\t2\tPlot 2\tsecond\r\n;[CURRENTDATA]\r\n"
           ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
           "\tTL\tPN\tCI\tATMP\tSC\r\n;ResponseLevel=0\t400\t10.5\t25\t1000\t0\r\n"
           ";Treatment=3\t1\t0\r\n";
}

const char* kHead = ";[FILEHEAD]=1\t2\t1\t0\r\n";

// Two sessions: New Year inside a run and across two runs, a comment and a
// treatment line between records, a record that is no leaf cuvette's, a
// date that is no date, a month written as a number that is no plain digit
// run, and a last line without its CR LF.
std::string Sessions() {
    std::string text = kHead + Session(";[SESSIONTIME]=", "11\t28\t2003\t9\t30");
    int n = 0;
    auto add = [&](int month, int day, const std::string& pt = "4") {
        text += Record(month, day, ++n, pt);
    };
    for (int i = 0; i < 6; ++i) {
        add(11, 30, "2");
    }
    add(12, 31);
    add(1, 2);
    add(1, 3);
    text += ";Comment=between records\r\n";
    add(1, 3);
    add(12, 31);
    text += ";Treatment=3\t2\t0\r\n";
    add(1, 1);
    add(2, 30);
    add(1, 5);
    text += "3.0" + Record(1, 5, ++n).substr(1);
    add(2, 1);
    // Only records taken in a run make this session recalculable.
    text += Session(";[NEWSESSION]=", "5\t4\t1999\t10\t0");
    add(5, 4, "2");
    for (int i = 0; i < 4; ++i) {
        add(5, 4);
    }
    add(5, 5, "2");
    text.resize(text.size() - 2);
    return text;
}

// A record that cannot be taken in the middle of a run of the month.
std::string WithBadLine(const std::string& bad, int month = 12) {
    std::string text = kHead + Session(";[SESSIONTIME]=", "11\t28\t2003\t9\t30");
    for (int n = 0; n < 8; ++n) {
        text += Record(month, 1, n);
    }
    text += bad;
    for (int n = 0; n < 4; ++n) {
        text += Record(month, 2, n);
    }
    return text;
}

// Records from 56 to 206 bytes long, so that their ends fall on every byte
// of the 64 the walk looks at together, several in one or none; the month
// changes now and then.
std::string EveryLength() {
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; n < 600; ++n) {
        text += std::to_string(1 + n / 97 % 12) + "\t" + std::to_string(1 + n % 28) + "\t9\t" +
                std::to_string(n / 60 % 60) + "\t" + std::to_string(n % 60) + "\t4\t" +
                std::string(static_cast<size_t>(n % 151), '0') +
                "365\t-12\t1200\t18\t4\t25\t5\t300\t2\t180\t1\t26\t9\t250\t1013\t0\r\n";
    }
    return text;
}

// Too few fields.
std::string BadLine() {
    return WithBadLine("12\t1\t9\t30\t5\t4\t365.20\r\n");
}

// A ';' inside: no line of any type.
std::string InvalidLine() {
    return WithBadLine("12\t1\t9\t30;5" + Record(12, 1, 9).substr(6));
}

// More than the read buffer holds, the months going round twice.
std::string Long() {
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; n < 13000; ++n) {
        text += Record(1 + n / 500 % 12, 1 + n % 28, n);
        if (n % 3001 == 3000) {
            text += ";Treatment=3\t" + std::to_string(1 + n / 3001 % 2) + "\t0\r\n";
        }
    }
    return text;
}

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ORVANE_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Describe(const FluorSystemTime& t) {
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) +
           " " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
           std::to_string(t.wSecond) + " w" + std::to_string(t.wDayOfWeek);
}

// What a walk saw: one entry a line, then the reader and its sessions.
struct Seen {
    std::vector<std::string> lines;
    std::string end;
    int runLines = 0;
    // Loaded line by line to its end: the sessions.
    std::string sessions;
    // For each line read: 'p' through ProcessNextLine, 'r' in a run.
    std::string how;
    // Stretches the load found that the walk took whole.
    size_t marked = 0;
};

std::string DescribeSession(const CDataSession& s) {
    std::string text = "records " + std::to_string(s.GetRecordCount()) + " pass " +
                       std::to_string(s.GetPassRecordCount()) + " recalculable " +
                       std::to_string(s.IsRecalculable()) + " started " +
                       std::to_string(s.IsDataStarted());
    CTrtBlockArray blocks;
    s.GetTreatmentBlocks(blocks);
    for (int b = 0; b < blocks.GetSize(); ++b) {
        for (const CTrtBlockInfoItem& t : blocks[b].GetTreatments()) {
            text += " t" + std::to_string(t.GetRecordCount()) + "/" +
                    std::to_string(t.GetKeyPressCount()) + "/" +
                    std::to_string(t.GetFlaggedCount());
        }
    }
    CResponseBlockArray responses;
    s.GetResponseBlocks(responses);
    for (int b = 0; b < responses.GetSize(); ++b) {
        std::vector<CResponseLevelItem> levels;
        responses[b].GetLevels(levels);
        for (const CResponseLevelItem& l : levels) {
            text += " r" + std::to_string(l.GetRecordCount()) + "/" +
                    std::to_string(l.GetKeyPressCount()) + "/" +
                    std::to_string(l.GetFlaggedCount());
        }
    }
    for (int level = 0; level < 3; ++level) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            s.GetBatchLevelTrtBlocks(blocks, level, repeat);
            for (int b = 0; b < blocks.GetSize(); ++b) {
                for (const CTrtBlockInfoItem& t : blocks[b].GetTreatments()) {
                    text += " b" + std::to_string(t.GetRecordCount()) + "/" +
                            std::to_string(t.GetFlaggedCount());
                }
            }
        }
    }
    return text;
}

std::string DescribeEnd(CRecordFileReader& reader) {
    std::string text = "status " + std::to_string(reader.GetStatusCode()) + " type " +
                       std::to_string(reader.GetLineType()) + " line " +
                       std::to_string(reader.GetLineCount()) + " previous " +
                       std::to_string(reader.GetPreviousLineType()) + " last [" +
                       reader.GetLastLine() + "]\n";
    text += CLineErrorReport::FormatMessage(reader.GetStatus(), "f", reader.GetLastLine(),
                                            static_cast<unsigned>(reader.GetLineCount()));
    for (int i = 0; i < reader.GetSessionCount(); ++i) {
        const CDataSession* current = reader.PeekCurrentSession();
        text += "\nsession " + std::to_string(i) + ": ";
        if (reader.GetCurrentSessionIndex() == i && current != nullptr) {
            text += DescribeSession(*current);
        } else {
            text += std::to_string(reader.GetSessionRecordCount(i));
        }
    }
    return text;
}

std::string DescribePoints(const CDataSession& s) {
    std::string text;
    for (const GraphPoint& p : s.GetMeasuredPoints()) {
        text += "\n  " + Describe(p.time) + " " + std::to_string(p.co2Reference) + " " +
                std::to_string(p.netPhotosynthesis) + " " + std::to_string(p.internalCo2);
    }
    return text;
}

// Every session with its points, as shown.
std::string DescribeSessions(CRecordFileReader& reader) {
    std::string text;
    for (int i = 0; i < reader.GetSessionCount(); ++i) {
        const CDataSession session = reader.GetSession(i, 0, 0);
        text += "\n" + DescribeSession(session) + DescribePoints(session);
    }
    return text;
}

// The TABs a stop test is given are the line's own, counted one by one:
// all of them, and which of its first 64 bytes they are.
void ExpectTabsOf(std::string_view line, const bytebits::LineTabs& tabs) {
    uint64_t head = 0;
    for (size_t i = 0; i < std::min<size_t>(line.size(), 64); ++i) {
        head |= static_cast<uint64_t>(line[i] == '\t' ? 1 : 0) << i;
    }
    EXPECT_EQ(tabs.Count(), static_cast<uint32_t>(std::count(line.begin(), line.end(), '\t')))
        << line;
    EXPECT_EQ(tabs.Head(), head) << line;
}

// Reads the whole file in a mode: loading line by line as Load does, or a
// walk after a load. maxBytes 0: line by line only.
// message: the message box the reader shows, if any; stopBefore: where
// runs end before a line; marked: which stretches the load found a walk
// with stopBefore takes whole; touched: the file's times change after the
// load.
Seen Walk(const std::string& path, int fileType, Mode mode, size_t maxBytes,
          const char* message = nullptr, const CRecordFileReader::RunStop& stopBefore = nullptr,
          const CRecordFileReader::MarkedRun& marked = nullptr, bool touched = false) {
    Seen seen;
    platform::ScriptedHost host;
    if (message != nullptr) {
        host.ExpectMessageBox(message, platform::IDOK, platform::ScriptedHost::Match::Contains);
    }
    CRecordFileReader reader(host);
    reader.SetForRecalculation(mode == ReaderMode::kRecalculationWalk);
    EXPECT_EQ(reader.Open(path, fileType), 1);
    if (mode == ReaderMode::kLoaded) {
        EXPECT_EQ(reader.SetMode(mode, 0), 1);
    } else {
        EXPECT_EQ(reader.Load(nullptr, 0), 1) << reader.GetStatusCode();
        EXPECT_EQ(reader.SetMode(mode, 0), 1);
        if (touched) {
            EXPECT_TRUE(testfiles::SetOtherTimes(path));
        }
    }
    EXPECT_EQ(reader.Rewind(), 1);
    auto entry = [&](uint32_t number, int type, int previous, const FluorSystemTime* time) {
        seen.lines.push_back(std::to_string(number) + " " + std::to_string(type) + " " +
                             std::to_string(previous) +
                             (time != nullptr ? " " + Describe(*time) : std::string()));
    };
    bool failed = false;
    while (!failed) {
        CRecordFileReader::LineView view;
        FluorSystemTime time{};
        const int type = reader.ProcessNextLine(mode, view, &time);
        if (type == CRecordFileReader::kEndOfFile) {
            break;
        }
        entry(static_cast<uint32_t>(reader.GetLineCount()), type, reader.GetPreviousLineType(),
              type == DataLineType::kDataLine ? &time : nullptr);
        seen.how += 'p';
        if (type == CRecordFileReader::kLineFailed) {
            break;
        }
        if (type != DataLineType::kDataLine || maxBytes == 0) {
            continue;
        }
        CRecordFileReader::DataRun run;
        while (!failed && reader.TakeDataRun(mode, run, maxBytes, stopBefore, marked) > 0) {
            seen.how.append(run.lines, 'r');
            EXPECT_LE(run.bytes.size(), maxBytes);
            seen.runLines += static_cast<int>(run.lines);
            CDataLine tokenizer;
            tokenizer.SetYearState(run.year, run.lastMonth);
            std::string_view rest = run.bytes;
            int previous = run.previousLineType;
            for (uint32_t i = 0; i < run.lines; ++i) {
                const std::string_view line = CRecordFileReader::NextRunLine(rest);
                FluorSystemTime lineTime{};
                const int checked = reader.CheckRunLine(tokenizer, line, lineTime);
                if (checked != 1) {
                    reader.FailRunLine(checked, line, run.firstLine + i);
                    entry(run.firstLine + i, CRecordFileReader::kLineFailed, previous, nullptr);
                    failed = true;
                    break;
                }
                if (tokenizer.IsCuvetteLine() == 1) {
                    reader.MarkRecalculable();
                }
                entry(run.firstLine + i, DataLineType::kDataLine, previous, &lineTime);
                previous = DataLineType::kDataLine;
            }
            EXPECT_TRUE(failed || rest.empty());
        }
    }
    seen.end = DescribeEnd(reader);
    seen.marked = reader.GetMarkedRunsTaken();
    if (mode == ReaderMode::kLoaded && !failed && reader.GetStatusCode() == 1) {
        seen.sessions = DescribeSessions(reader);
    }
    if (failed) {
        // Nothing after the failed line is taken.
        CRecordFileReader::LineView view;
        CRecordFileReader::DataRun run;
        EXPECT_EQ(reader.ProcessNextLine(mode, view, nullptr), CRecordFileReader::kLineFailed);
        EXPECT_EQ(reader.TakeDataRun(mode, run, maxBytes), CRecordFileReader::kLineFailed);
        EXPECT_EQ(DescribeEnd(reader), seen.end);
    }
    return seen;
}

// What Load leaves: its result, the reader's status, the progress texts it
// sent and every session with its points.
std::string DescribeLoad(const std::string& path, int fileType, platform::OrderedWork& work,
                         const char* message) {
    struct Window : platform::MessageTarget {
        std::string texts;
        intptr_t OnMessage(uint32_t msg, uintptr_t, intptr_t lParam) override {
            if (msg == 0x8001) {
                texts += reinterpret_cast<const char*>(lParam);
                texts += ",";
            }
            return 0;
        }
    } window;
    platform::ScriptedHost host;
    if (message != nullptr) {
        host.ExpectMessageBox(message, platform::IDOK, platform::ScriptedHost::Match::Contains);
    }
    CRecordFileReader reader(host);
    reader.SetMemoryProbe([] {
        return CSessionGraphPoints::PhysicalMemoryStatus{1ull << 34, 1ull << 33};
    });
    EXPECT_EQ(reader.Open(path, fileType), 1);
    const int loaded = reader.Load(&window, 0x8001, &work);
    std::string text = "loaded " + std::to_string(loaded) + " " + DescribeEnd(reader) +
                       "\nrecalculable " + std::to_string(reader.HasRecalculableSession()) +
                       "\ntexts " + window.texts;
    return text + "\nsessions" + DescribeSessions(reader);
}

struct Case {
    const char* name;
    std::function<std::string()> text;
    int fileType;
    // Lines runs must take with the largest run size in a walk that goes
    // through, so that the comparison is not between two line-by-line walks.
    int minRunLines;
    // A file that does not load is only read as loading reads it.
    bool loads = true;
    // The message box the reader shows for the file, if any.
    const char* message = nullptr;
};

TEST(DataRuns, RunsSeeWhatLineByLineSees) {
    const Case cases[] = {
        {"sessions", Sessions, 8000, 15},
        {"bad line in a run", BadLine, 8000, 7, false},
        {"no line at all in a run", InvalidLine, 8000, 7, false, "Line = '12\t1\t9\t30;5"},
        {"longer than the read buffer", Long, 8000, 12000},
        {"line ends on every byte of a block", EveryLength, 8000, 599},
        // Lines that start as a record of the month does, or nearly.
        {"two-digit month alone", [] { return WithBadLine("12\t\r\n"); }, 8000, 9, false},
        {"one-digit month alone", [] { return WithBadLine("1\t\r\n", 1); }, 8000, 9, false},
        {"month without its TAB", [] { return WithBadLine("12\r\n"); }, 8000, 7, false},
        {"one byte", [] { return WithBadLine("1\r\n", 1); }, 8000, 7, false},
        {"empty line", [] { return WithBadLine("\r\n"); }, 8000, 7, false, "Line = ''"},
        {"CR without its LF", [] { return WithBadLine("12\t1\r9\t30\r\n"); }, 8000, 7, false},
        {"fluorescence and batch", [] { return Fixture("every-line.dat"); }, 8000, 0},
        {"dump", [] { return Fixture("dump.dmp"); }, 9000, 1},
        {"closed system", [] { return Fixture("closed-system.csc"); }, 11000, 0},
        {"recalculated", [] { return Fixture("recalculated.dat"); }, 10000, 2},
    };
    const std::string path = testing::TempDir() + "data-runs-" + std::to_string(getpid());
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text();
        for (const Mode mode :
             {ReaderMode::kLoaded, ReaderMode::kExportWalk, ReaderMode::kRecalculationWalk}) {
            if (!c.loads && mode != ReaderMode::kLoaded) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            const Seen byLine = Walk(path, c.fileType, mode, 0, c.message);
            ASSERT_FALSE(byLine.lines.empty());
            const bool through =
                byLine.lines.back().find(" " + std::to_string(CRecordFileReader::kLineFailed) +
                                         " ") == std::string::npos;
            for (const size_t maxBytes : {size_t{1} << 20, size_t{4096}, size_t{300}, size_t{1}}) {
                SCOPED_TRACE("runs of " + std::to_string(maxBytes) + " bytes");
                const Seen byRun = Walk(path, c.fileType, mode, maxBytes, c.message);
                EXPECT_EQ(byRun.lines, byLine.lines);
                EXPECT_EQ(byRun.end, byLine.end);
                if (maxBytes == size_t{1} << 20 && (through || !c.loads)) {
                    EXPECT_GE(byRun.runLines, c.minRunLines);
                }
                if (maxBytes == 1) {
                    EXPECT_EQ(byRun.runLines, 0);
                }
            }
            // Runs that end before every seventh line offered, those lines
            // then read one by one, see the same.
            int offered = 0;
            const Seen stopped =
                Walk(path, c.fileType, mode, size_t{1} << 20, c.message,
                     [&offered](std::string_view line, const bytebits::LineTabs& tabs) {
                         ExpectTabsOf(line, tabs);
                         return ++offered % 7 == 0;
                     });
            EXPECT_EQ(stopped.lines, byLine.lines);
            EXPECT_EQ(stopped.end, byLine.end);
            if (c.minRunLines >= 7 && (through || !c.loads)) {
                EXPECT_GE(offered, 7);
            }
        }
    }
    std::remove(path.c_str());
}

// A stop test is given each line's TABs as found with the line ends, 64
// bytes at a time: wherever the TABs fall across those blocks, however long
// the line, and at the end of what a run may take, they are the line's own.
TEST(DataRuns, StopTestsGetTheTabsOfEachLine) {
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; n < 400; ++n) {
        // The reference CO2 written wider and wider moves every TAB after it.
        std::string record = Record(1, 1 + n % 28, n);
        record.insert(record.find("365.20"), std::string(static_cast<size_t>(n % 150), '0'));
        text += record;
    }
    const std::string path = testing::TempDir() + "data-runs-tabs-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const Seen byLine = Walk(path, 8000, ReaderMode::kRecalculationWalk, 0);
    for (const size_t maxBytes : {size_t{1} << 20, size_t{4096}, size_t{300}, size_t{150}}) {
        SCOPED_TRACE("runs of " + std::to_string(maxBytes) + " bytes");
        int offered = 0;
        const Seen byRun = Walk(path, 8000, ReaderMode::kRecalculationWalk, maxBytes, nullptr,
                                [&offered](std::string_view line, const bytebits::LineTabs& tabs) {
                                    ExpectTabsOf(line, tabs);
                                    return ++offered % 5 == 0;
                                });
        EXPECT_EQ(byRun.lines, byLine.lines);
        EXPECT_GE(offered, 100);
    }
    std::remove(path.c_str());
}

TEST(DataRuns, LoadGivesTheSameOnWorkersAsInItsOwnThread) {
    const Case cases[] = {
        {"sessions", Sessions, 8000, 0},
        {"bad line in a run", BadLine, 8000, 0},
        {"no line at all in a run", InvalidLine, 8000, 0, false, "Line = '12\t1\t9\t30;5"},
        {"longer than the read buffer", Long, 8000, 0},
        {"fluorescence and batch", [] { return Fixture("every-line.dat"); }, 8000, 0},
        {"dump", [] { return Fixture("dump.dmp"); }, 9000, 0},
        {"closed system", [] { return Fixture("closed-system.csc"); }, 11000, 0},
    };
    const std::string path = testing::TempDir() + "data-runs-load-" + std::to_string(getpid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        platform::OrderedWork inOwnThread(0);
        const std::string expected = DescribeLoad(path, c.fileType, inOwnThread, c.message);
        for (const unsigned workers : {1U, 3U}) {
            platform::OrderedWork work(workers, 2);
            EXPECT_EQ(DescribeLoad(path, c.fileType, work, c.message), expected) << workers;
        }
        // The progress texts name every tenth line read up to the end or
        // the failed line.
        int lines = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2)) {
            ++lines;
        }
        lines += text.size() >= 2 && text.substr(text.size() - 2) != "\r\n" ? 1 : 0;
        const bool loads = expected.rfind("loaded 1", 0) == 0;
        if (loads) {
            // The sessions and points of a load line by line.
            const std::string sessions = Walk(path, c.fileType, ReaderMode::kLoaded, 0).sessions;
            EXPECT_EQ(expected.substr(expected.find("\nsessions") + 9), sessions);
        }
        int last = lines;
        if (!loads) {
            const size_t at = expected.find(" line ");
            ASSERT_NE(at, std::string::npos);
            last = std::stoi(expected.substr(at + 6)) - 1;
        }
        std::string texts = "texts ";
        for (int line = 10; line <= last; line += 10) {
            texts += "Line " + std::to_string(line) + ",";
        }
        EXPECT_NE((expected + "\n").find(texts + "\n"), std::string::npos) << texts;
    }
    std::remove(path.c_str());
}

// Records whose leaf area changes inside a stretch, written two ways for
// one value; probe types that are no leaf's and the other leaf's; the
// months going round.
std::string LeafAreas() {
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; n < 3000; ++n) {
        const char* probe = n % 997 == 500 ? "2" : n >= 2100 && n < 2200 ? "5" : "4";
        std::string record = Record(1 + n / 300 % 12, 1 + n % 28, n, probe);
        if (n >= 1200 && n < 1800) {
            record.replace(record.find("5.00"), 4, n % 2 == 0 ? "6.00" : "6.0");
        }
        text += record;
        if (n % 700 == 699) {
            text += ";Comment=" + std::to_string(n) + "\r\n";
        }
    }
    return text;
}

// A walk of the file just loaded takes the stretches of records the load
// found whole, where a recalculation's stop test would take every record of
// them, and sees line for line what a walk that reads them (the file
// changed since its load) sees: every line, where runs end, the reader.
TEST(DataRuns, WalksTakeTheStretchesTheLoadFound) {
    const struct {
        const char* name;
        std::function<std::string()> text;
    } cases[] = {
        {"sessions", Sessions},
        {"longer than the read buffer", Long},
        {"leaf areas", LeafAreas},
    };
    const float fiveLeaf = 5.0f;
    const float sixLeaf = 6.0f;
    const struct {
        const char* name;
        Mode mode;
        bool stop;
        const float* lar;
    } walks[] = {
        {"export", ReaderMode::kExportWalk, false, nullptr},
        {"recalculation", ReaderMode::kRecalculationWalk, true, nullptr},
        {"recalculation, leaf area 5", ReaderMode::kRecalculationWalk, true, &fiveLeaf},
        {"recalculation, leaf area 6", ReaderMode::kRecalculationWalk, true, &sixLeaf},
    };
    const std::string path = testing::TempDir() + "data-runs-marks-" + std::to_string(getpid());
    for (const auto& c : cases) {
        for (const auto& w : walks) {
            for (const size_t maxBytes : {size_t{1} << 20, size_t{65536}, size_t{300}}) {
                SCOPED_TRACE(std::string(c.name) + ", " + w.name + ", runs of " +
                             std::to_string(maxBytes) + " bytes");
                CRecalLine recal;
                const CRecordFileReader::RunStop stop = [&](std::string_view line,
                                                            const bytebits::LineTabs& tabs) {
                    return !recal.IsRunRecord(line, tabs, w.lar);
                };
                const CRecordFileReader::MarkedRun marked = [&](const CRunMarks::Facts& facts) {
                    return facts.AllRunRecords(w.lar);
                };
                std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text();
                const Seen taken = Walk(path, 8000, w.mode, maxBytes, nullptr,
                                        w.stop ? stop : nullptr, w.stop ? marked : nullptr);
                const Seen read = Walk(path, 8000, w.mode, maxBytes, nullptr,
                                       w.stop ? stop : nullptr, w.stop ? marked : nullptr, true);
                EXPECT_EQ(read.marked, 0u);
                EXPECT_EQ(taken.lines, read.lines);
                EXPECT_EQ(taken.how, read.how);
                EXPECT_EQ(taken.end, read.end);
                if (maxBytes >= 65536 && (w.lar == nullptr || *w.lar == 5.0f)) {
                    EXPECT_GT(taken.marked, 0u);
                }
            }
        }
    }
    std::remove(path.c_str());
}

// Runs kept while the reader reads on: their bytes stay the file's, also
// after the reader is closed, however many of them are held at once.
TEST(DataRuns, RunsKeepTheirBytesWhileTheReaderReadsOn) {
    // Several read chunks of records; a treatment line now and then ends
    // a run, so that lines cross from a held chunk into the next.
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; n < 50000; ++n) {
        text += Record(1 + n / 500 % 12, 1 + n % 28, n);
        if (n % 4001 == 4000) {
            text += ";Treatment=3\t" + std::to_string(1 + n / 4001 % 2) + "\t0\r\n";
        }
    }
    const size_t lineCount = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::string path = testing::TempDir() + "data-runs-kept-" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ASSERT_GT(text.size(), CRecordFile::kMapWindow);
    const size_t windows = (text.size() + CRecordFile::kMapWindow - 1) / CRecordFile::kMapWindow;
    const struct {
        const char* name;
        // Every nth run is kept; 0: none.
        size_t keepEvery;
        // Read into chunks (else mapped, a window at a time).
        bool copied;
        size_t minChunks;
        size_t maxChunks;
    } cases[] = {
        {"every run kept", 1, true, 5, 100},
        {"one run in three kept", 3, true, 2, 100},
        // The chunk read, those read ahead and the one the last run came
        // from.
        {"none kept", 0, true, 1, CRecordFile::kReadAheadBlocks + 2},
        // Windows overlap by the line that crosses from one into the next.
        {"mapped, every run kept", 1, false, windows, windows + 1},
        {"mapped, none kept", 0, false, windows, windows + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CRecordFileReader::DataRun> kept;
        std::set<const void*> chunks;
        size_t lines = 0;
        size_t runs = 0;
        {
            platform::ScriptedHost host;
            CRecordFileReader reader(host);
            reader.AllowMapping(!c.copied);
            ASSERT_EQ(reader.Open(path, 8000), 1);
            ASSERT_EQ(reader.SetMode(ReaderMode::kLoaded, 0), 1);
            ASSERT_EQ(reader.Rewind(), 1);
            for (;;) {
                CRecordFileReader::LineView view;
                const int type = reader.ProcessNextLine(ReaderMode::kLoaded, view, nullptr);
                if (type == CRecordFileReader::kEndOfFile) {
                    break;
                }
                ASSERT_GT(type, 0) << reader.GetLineCount();
                ++lines;
                ASSERT_TRUE(view.full ==
                            std::string_view(text).substr(view.offset, view.full.size()))
                    << reader.GetLineCount();
                CRecordFileReader::DataRun run;
                while (type == DataLineType::kDataLine &&
                       reader.TakeDataRun(ReaderMode::kLoaded, run, size_t{1} << 20) > 0) {
                    ASSERT_TRUE(run.bytes ==
                                std::string_view(text).substr(run.offset, run.bytes.size()))
                        << run.firstLine;
                    chunks.insert(run.chunk.get());
                    lines += run.lines;
                    if (c.keepEvery != 0 && ++runs % c.keepEvery == 0) {
                        kept.push_back(run);
                    }
                }
            }
            EXPECT_EQ(lines, lineCount);
            EXPECT_EQ(reader.WasReadMapped(), !c.copied);
            EXPECT_FALSE(reader.ReadWasCut());
        }
        for (const CRecordFileReader::DataRun& run : kept) {
            ASSERT_TRUE(run.bytes == std::string_view(text).substr(run.offset, run.bytes.size()))
                << run.firstLine;
        }
        EXPECT_GE(chunks.size(), c.minChunks);
        EXPECT_LE(chunks.size(), c.maxChunks);
    }
    std::remove(path.c_str());
}

// Runs a walk hands to other threads are read there after the reader has
// moved on. The file cut shorter under them by then (what they read is
// zeros): the walk's end is a read that failed, not the end of the file.
TEST(DataRuns, RunsReadAfterTheFileWasCutFailTheWalksEnd) {
    std::string text = kHead + Session(";[SESSIONTIME]=", "1\t1\t2010\t9\t30");
    for (int n = 0; text.size() < 2 * CRecordFile::kMapAtLeast; ++n) {
        text += Record(1 + n / 500 % 12, 1 + n % 28, n);
    }
    ASSERT_LT(text.size(), CRecordFile::kMapWindow);
    const std::string path = testing::TempDir() + "data-runs-cut-" + std::to_string(getpid());
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "whole");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        platform::ScriptedHost host;
        CRecordFileReader reader(host);
        reader.AllowMapping(true);
        ASSERT_EQ(reader.Open(path, 8000), 1);
        ASSERT_EQ(reader.SetMode(ReaderMode::kLoaded, 0), 1);
        ASSERT_EQ(reader.Rewind(), 1);
        CRecordFileReader::LineView view;
        int type = 0;
        while ((type = reader.ProcessNextLine(ReaderMode::kLoaded, view, nullptr)) !=
               DataLineType::kDataLine) {
            ASSERT_GT(type, 0);
        }
        // Every record after the first, in runs held as a worker holds them.
        std::vector<CRecordFileReader::DataRun> held;
        CRecordFileReader::DataRun run;
        while (reader.TakeDataRun(ReaderMode::kLoaded, run, size_t{1} << 16) > 0) {
            held.push_back(run);
        }
        ASSERT_GT(held.size(), 10u);
        ASSERT_TRUE(reader.WasReadMapped());
        if (cut) {
            ASSERT_EQ(truncate(path.c_str(), 1 << 16), 0);
        }
        // The workers read what they hold.
        size_t ends = 0;
        size_t lines = 0;
        for (const CRecordFileReader::DataRun& taken : held) {
            ends += static_cast<size_t>(std::count(taken.bytes.begin(), taken.bytes.end(), '\n'));
            lines += taken.lines;
        }
        EXPECT_EQ(ends < lines, cut);
        type = reader.ProcessNextLine(ReaderMode::kLoaded, view, nullptr);
        if (cut) {
            EXPECT_EQ(type, CRecordFileReader::kLineFailed);
            EXPECT_EQ(reader.GetStatusCode(), CRecordFile::kReadFailed);
        } else {
            EXPECT_EQ(type, CRecordFileReader::kEndOfFile);
            EXPECT_EQ(reader.GetStatusCode(), 1);
        }
    }
    std::remove(path.c_str());
}

// The month of a line read without cutting it, as the cut line gives it:
// the month alone, whatever the rest of the date says.
TEST(DataRuns, PeekMonthReadsTheMonthAsTheCutLineDoes) {
    struct {
        std::string line;
        int fileType;
        int result;
        int month;
    } const cases[] = {
        {Record(12, 31, 5), 8000, 1, 12},
        {Record(2, 29, 5), 8000, 1, 2},
        {Record(2, 30, 5), 8000, 1, 2},
        {"02" + Record(2, 1, 5).substr(1), 8000, 1, 2},
        {Record(13, 1, 5), 8000, 0, 0},
        {Record(0, 1, 5), 8000, 0, 0},
        {"3.0" + Record(1, 5, 5).substr(1), 8000, -1, 0},
        {"12345678\t1\t9\t30\t5\t4\r\n", 8000, -1, 0},
        {"12", 8000, -1, 0},
        {"7\t3\t14\t9\t30\t5\t4\t365.2", 9000, 1, 3},
        {"3\t14\t9\t30\t5\t4\t365.2", 11000, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int month = 0;
        EXPECT_EQ(CDataLine::PeekMonth(c.line, c.fileType, month), c.result);
        EXPECT_EQ(month, c.month);
        // The cut line's month, where the line cuts whole.
        CDataLine cut;
        if (c.result == 1 && cut.TokenizeInPlace(c.line, c.fileType) == 1) {
            EXPECT_EQ(cut.GetMonth(), c.month);
        } else if (c.result == 0 && cut.TokenizeInPlace(c.line, c.fileType) == 1) {
            EXPECT_TRUE(cut.GetMonth() < 1 || cut.GetMonth() > 12);
        }
    }
}

}  // namespace
