#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lib/records/CRecordFile.h"
#include "lib/records/tests/RecordTestFiles.h"

namespace {

using namespace recordtest;

const std::string kSession = Line(";[SESSIONTIME]=1\t2\t2024\t3\t4");

// Head checks and session start on small files, each written by hand.
TEST(CRecordFileHead, ChecksAndSessionStartOnFixtureFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int checkHead;  // CheckHead(1, 2, 1, 0, no platform check)
        int checkHeadOnly;
        int openTabrix;     // without the create flag
        std::string added;  // what OpenTabrix appended
    } cases[] = {
        {"empty", "", 8, 7, 1, Line(Head(1, 2, 1, 0)) + Line(";[SESSIONTIME]=5\t6\t2024\t7\t8")},
        {"head only", Line(Head(1, 2, 1, 0)), 1, 40, 1, Line(";[SESSIONTIME]=5\t6\t2024\t7\t8")},
        {"head and session", Line(Head(1, 2, 1, 0)) + kSession, 1, 1, 1,
         Line(";[NEWSESSION]=5\t6\t2024\t7\t8")},
        {"head incomplete", Head(1, 2, 1, 0), 8, 10, 8, ""},
        {"later major", Line(Head(2, 2, 1, 0)) + kSession, 2, 1, 2, ""},
        {"other minor", Line(Head(1, 3, 1, 0)) + kSession, 3, 1, 3, ""},
        {"other reserved", Line(Head(1, 2, 1, 5)) + kSession, 5, 1, 5, ""},
        {"other platform, not checked", Line(Head(1, 2, 9, 0)), 1, 40, 1,
         Line(";[SESSIONTIME]=5\t6\t2024\t7\t8")},
        {"text before the key", Line("x" + Head(1, 2, 1, 0)), 9, 9, 9, ""},
        {"not a data file", Line("hello") + Line("world"), 9, 9, 9, ""},
        {"two numbers", Line(";[FILEHEAD]=1\t2") + kSession, 20, 1, 20, ""},
        {"five numbers", Line(Head(1, 2, 1, 0) + "\t7") + kSession, 1, 1, 1,
         Line(";[NEWSESSION]=5\t6\t2024\t7\t8")},
        {"decimals truncated", Line(";[FILEHEAD]=1.9\t2.2\t1\t0"), 1, 40, 1,
         Line(";[SESSIONTIME]=5\t6\t2024\t7\t8")},
        {"number field not a number", Line(";[FILEHEAD]=1\tx\t1\t0"), 3, 40, 3, ""},
        {"empty first line", Line("") + Line(Head(1, 2, 1, 0)), 8, 9, 8, ""},
        // What a power cut leaves: the last line without its line end. No
        // session line is glued onto it.
        {"last line cut", Line(Head(1, 2, 1, 0)) + kSession + "3\t14\t9", 1, 1, 41, ""},
        {"last line with its CR only", Line(Head(1, 2, 1, 0)) + kSession + "3\r", 1, 1, 41, ""},
        {"last line with its LF only", Line(Head(1, 2, 1, 0)) + kSession + "3\n", 1, 1, 41, ""},
        // The first line is looked for within a few KiB only: bytes that go
        // on past them without a line end are refused by what they begin
        // with; a short file without a line end is as before.
        {"zeros past the reach", std::string(CRecordFile::kFirstLineReach + 1, '\0') + "\r\n", 9, 9,
         9, ""},
        {"a head key past the reach",
         Head(1, 2, 1, 0) + std::string(CRecordFile::kFirstLineReach, '\t') + "\r\n", 8, 10, 8, ""},
        {"zeros within the reach", std::string(100, '\0'), 8, 10, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.Write("case.dat", c.bytes);
        platform::ManualClock clock;
        SetLocalTime(clock, 2024, 5, 6, 7, 8);
        {
            CRecordFile file(clock);
            ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
            EXPECT_EQ(file.CheckHead(1, 2, 1, 0, 0), c.checkHead);
            EXPECT_EQ(file.CheckHeadOnly(), c.checkHeadOnly);
        }
        CRecordFile file(clock);
        EXPECT_EQ(file.OpenTabrix(path, 0), c.openTabrix);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(SameBytes(c.bytes + c.added, ReadBytes(path)));
    }
}

TEST(CRecordFileHead, PlatformIsComparedOnlyWhenAskedAndHeadValuesAreKept) {
    ScratchFolder folder;
    const std::string path = folder.Write("platform.dat", Line(";[FILEHEAD]=1.9\t2\t9\t0\t44"));
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.CheckHead(1, 2, 1, 0, 0), 1);
    EXPECT_EQ(file.CheckHead(1, 2, 1, 0, 1), 4);
    EXPECT_EQ(file.CheckHead(1, 2, 9, 0, 1), 1);
    EXPECT_EQ(file.GetHeadValue(0), 1);
    EXPECT_EQ(file.GetHeadValue(2), 9);
    // A head check leaves the reading where it was.
    EXPECT_EQ(file.GetLineCount(), 0);
    EXPECT_EQ(file.ReadLine(), ";[FILEHEAD]=1.9\t2\t9\t0\t44");
}

TEST(CRecordFileHead, CreatingStartsAnEmptyFileWithHeadAndSessionOnly) {
    ScratchFolder folder;
    const std::string path = folder.Write("old.dat", Line(Head(1, 2, 1, 0)) + kSession + "data");
    platform::ManualClock clock;
    SetLocalTime(clock, 2024, 11, 9, 0, 1);
    CRecordFile file(clock);
    EXPECT_EQ(file.OpenTabrix(path, 1), 1);
    EXPECT_EQ(ReadBytes(path), Line(Head(1, 2, 1, 0)) + Line(";[SESSIONTIME]=11\t9\t2024\t0\t1"));
    // Without the create flag a missing file is not made.
    EXPECT_EQ(file.OpenTabrix(folder.File("missing.dat"), 0), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing.dat")));
}

TEST(CRecordFileHead, CheckOrWriteHeadCannotWriteIntoAFileOpenForReading) {
    ScratchFolder folder;
    const std::string path = folder.Write("empty.dat", "");
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.CheckOrWriteHead(1, 2, 1, 0, 0), 0);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(CRecordFileRead, LinesEndOnlyAtCrLf) {
    ScratchFolder folder;
    const std::string path =
        folder.Write("lines.dat", Line("one") + Line("two\rstill two") + Line("") + "tail");
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    struct Step {
        std::string line;
        uint32_t start;
        int count;
        int endOfFile;
    } steps[] = {{"one", 0, 1, 0}, {"two\rstill two", 5, 2, 0}, {"", 20, 3, 0}, {"", 20, 3, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        uint32_t start = 999;
        EXPECT_EQ(file.ReadLine(&start), s.line);
        EXPECT_EQ(file.GetLineCount(), s.count);
        EXPECT_EQ(file.IsEndOfFile(), s.endOfFile);
        if (s.endOfFile == 0) {
            EXPECT_EQ(start, s.start);
        } else {
            EXPECT_EQ(start, 999u) << "no line, no start";
        }
        EXPECT_EQ(file.GetCurrentLineStart(), s.start);
    }
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.IsEndOfFile(), 1);
}

// Bytes after the last CR LF are no line (a writer stopped in the middle of
// it): the reads end before them and tell where they are.
TEST(CRecordFileRead, BytesAfterTheLastLineEndAreNoLine) {
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"none", ""},
        {"part of a line", "two"},
        {"a line and its CR", "two\r"},
        {"a lone LF", "\n"},
        // Longer than any line: read through, not held.
        {"zeros longer than any line", std::string(CRecordFile::kLongestLine + 300000, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const std::string path = folder.Write("tail.dat", Line("one") + c.tail);
        CRecordFile file;
        ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
        EXPECT_EQ(file.ReadLine(), "one");
        EXPECT_EQ(file.GetPartialLineStart(), -1);
        std::string line = "x";
        EXPECT_FALSE(file.ReadLine(line, nullptr));
        EXPECT_EQ(line, "");
        EXPECT_EQ(file.IsEndOfFile(), 1);
        EXPECT_EQ(file.GetReadError(), 0);
        EXPECT_EQ(file.GetLineCount(), 1);
        EXPECT_EQ(file.GetPartialLineStart(), c.tail.empty() ? -1 : 5);
        EXPECT_EQ(file.GetPartialLineSize(), static_cast<int64_t>(c.tail.size()));
        // Read again from the start, the same.
        ASSERT_EQ(file.Rewind(), 1);
        EXPECT_EQ(file.ReadLine(), "one");
        EXPECT_EQ(file.ReadLine(), "");
        EXPECT_EQ(file.GetPartialLineSize(), static_cast<int64_t>(c.tail.size()));
    }
    // A line longer than any the family holds, with its line end, is no
    // line either: the read fails as for memory it cannot have.
    ScratchFolder folder;
    const std::string path = folder.Write(
        "long.dat",
        Line("one") + Line(std::string(CRecordFile::kLongestLine + 300000, 'x')) + Line("three"));
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.ReadLine(), "one");
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.GetReadError(), 17);
    EXPECT_EQ(file.GetPartialLineStart(), -1);
}

// A file opened for reading alone is read mapped, a window at a time: the
// lines, where they start, the part line at the end and the reads after a
// rewind are those of the copying reads, whatever lines cross from one
// window into the next.
TEST(CRecordFileRead, MappedReadsGiveWhatCopiedReadsGive) {
    const struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"whole lines", ""},
        {"a part line at the end", "part"},
        // Longer than a window: the window grows to hold it.
        {"a line longer than a window",
         Line(std::string(CRecordFile::kMapWindow + 5000, 'y')) + Line("last")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (uint32_t n = 0; text.size() < 2 * CRecordFile::kMapWindow + 12345; ++n) {
            // Lengths that do not repeat with the windows.
            text += Line(std::to_string(n) + std::string(n * 7919 % 613, 'a' + char(n % 26)));
        }
        text += c.tail;
        ScratchFolder folder;
        const std::string path = folder.Write("mapped.dat", text);
        const auto readAll = [&](bool mapped) {
            CRecordFile file;
            file.AllowMapping(mapped);
            EXPECT_EQ(file.Open(path, platform::File::modeRead), 1);
            std::vector<std::string> lines;
            std::string line;
            uint32_t start = 0;
            while (file.ReadLine(line, &start)) {
                lines.push_back(std::to_string(start) + ":" + line);
            }
            lines.push_back("end " + std::to_string(file.GetReadError()) + " " +
                            std::to_string(file.GetPartialLineStart()) + " " +
                            std::to_string(file.GetPartialLineSize()) + " " +
                            std::to_string(file.GetLineCount()));
            EXPECT_EQ(file.Rewind(), 1);
            for (int i = 0; i < 3 && file.ReadLine(line, &start); ++i) {
                lines.push_back("again " + std::to_string(start) + ":" + line);
            }
            EXPECT_EQ(file.WasReadMapped(), mapped);
            // The windows after the first were asked for while the one
            // before was read.
            EXPECT_EQ(file.GetWindowsMappedAhead() > 0, mapped);
            EXPECT_FALSE(file.ReadWasCut());
            return lines;
        };
        const std::vector<std::string> copied = readAll(false);
        const std::vector<std::string> mapped = readAll(true);
        ASSERT_EQ(mapped.size(), copied.size());
        for (size_t i = 0; i < copied.size(); ++i) {
            ASSERT_EQ(mapped[i], copied[i]) << i;
        }
    }
}

// The file is cut shorter by someone else while it is read mapped: the read
// fails (a read error, as for a read the system refused) once the reads come
// to the bytes that are gone, and nothing brings the program down.
TEST(CRecordFileRead, AFileCutShorterWhileReadMappedFailsTheRead) {
    std::string text;
    for (int n = 0; text.size() < 2 * CRecordFile::kMapWindow; ++n) {
        text += Line("line " + std::to_string(n));
    }
    ScratchFolder folder;
    const std::string path = folder.Write("cut.dat", text);
    CRecordFile file;
    file.AllowMapping(true);
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.ReadLine(), "line 0");
    ASSERT_TRUE(file.WasReadMapped());
    ASSERT_EQ(truncate(path.c_str(), 1 << 16), 0);
    std::string line;
    int lines = 1;
    while (file.ReadLine(line, nullptr)) {
        ++lines;
    }
    EXPECT_EQ(file.GetReadError(), CRecordFile::kReadFailed);
    EXPECT_TRUE(file.ReadWasCut());
    EXPECT_GT(lines, 1000);
    // Opened again, the file is what is left of it.
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_FALSE(file.ReadWasCut());
    EXPECT_EQ(file.ReadLine(), "line 0");
}

namespace {
// Whether the process has any of the file at path mapped.
bool Mapped(const std::string& path) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() >= path.size() &&
            line.compare(line.size() - path.size(), path.size(), path) == 0) {
            return true;
        }
    }
    return false;
}

struct HoldingFile : CRecordFile {
    using CRecordFile::HoldReadAhead;
};
}  // namespace

// The windows mapped ahead and let go are unmapped on another thread: once
// the file is closed and no one holds its bytes, none of it is mapped, the
// window asked for last included.
TEST(CRecordFileRead, NothingOfAClosedFileStaysMapped) {
    std::string text;
    for (int n = 0; text.size() < 3 * CRecordFile::kMapWindow; ++n) {
        text += Line("line " + std::to_string(n));
    }
    ScratchFolder folder;
    const std::string path = folder.Write("windows.dat", text);
    for (const int lines : {1, 500000}) {
        SCOPED_TRACE(lines);
        HoldingFile file;
        file.AllowMapping(true);
        ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
        std::string line;
        for (int i = 0; i < lines; ++i) {
            ASSERT_TRUE(file.ReadLine(line, nullptr));
        }
        ASSERT_EQ(line, "line " + std::to_string(lines - 1));
        EXPECT_EQ(file.GetWindowsMappedAhead() > 0, lines > 1);
        CRecordFile::ReadHold hold = file.HoldReadAhead();
        ASSERT_TRUE(hold);
        EXPECT_EQ(file.Close(), 1);
        // The bytes held stay as they are.
        EXPECT_TRUE(Mapped(path));
        hold.reset();
        EXPECT_FALSE(Mapped(path));
    }
}

TEST(CRecordFileRead, RewindAndStepBackReturnToEarlierLines) {
    ScratchFolder folder;
    const std::string path = folder.Write("steps.dat", Line("one") + Line("two") + Line("three"));
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.ReadLine(), "one");
    EXPECT_EQ(file.ReadLine(), "two");
    EXPECT_EQ(file.StepBack(), 1);
    EXPECT_EQ(file.GetLineCount(), 1);
    EXPECT_EQ(file.ReadLine(), "two");
    EXPECT_EQ(file.ReadLine(), "three");
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.IsEndOfFile(), 1);
    EXPECT_EQ(file.Rewind(), 1);
    EXPECT_EQ(file.GetLineCount(), 0);
    EXPECT_EQ(file.IsEndOfFile(), 0);
    EXPECT_EQ(file.GetCurrentLineStart(), 0u);
    EXPECT_EQ(file.ReadLine(), "one");
    EXPECT_EQ(file.GetLineCount(), 1);
}

TEST(CRecordFileRead, HeadOnlyCheckKeepsTheReadPosition) {
    ScratchFolder folder;
    const std::string path = folder.Write("pos.dat", Line(Head(1, 2, 1, 0)) + kSession + Line("x"));
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.ReadLine(), Head(1, 2, 1, 0));
    EXPECT_EQ(file.ReadLine(), ";[SESSIONTIME]=1\t2\t2024\t3\t4");
    EXPECT_EQ(file.CheckHeadOnly(), 1);
    EXPECT_EQ(file.ReadLine(), "x");
    EXPECT_EQ(file.GetLineCount(), 3);
}

TEST(CRecordFileRead, LongLinesAndLineEndsAcrossReadChunks) {
    // Lines around the 1 MiB read-ahead: a CR as the last byte of a chunk,
    // a line longer than a chunk, a lone CR at a chunk's end.
    const size_t chunk = 1024 * 1024;
    const std::string first(chunk - 1, 'a');  // its CR is the chunk's last byte
    const std::string longLine(3 * chunk + 17, 'b');
    const std::string loneCr = std::string(chunk - 5, 'c') + "\rc";
    ScratchFolder folder;
    const std::string path =
        folder.Write("big.dat", Line(first) + Line(longLine) + Line(loneCr) + Line("end"));
    CRecordFile file;
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.ReadLine(), first);
    EXPECT_EQ(file.ReadLine(), longLine);
    EXPECT_EQ(file.ReadLine(), loneCr);
    uint32_t start = 0;
    EXPECT_EQ(file.ReadLine(&start), "end");
    EXPECT_EQ(start, first.size() + longLine.size() + loneCr.size() + 6);
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.IsEndOfFile(), 1);
}

TEST(CRecordFileRead, ReadAheadFollowsRewindsAndAFileThatGrows) {
    // Numbered lines over several read blocks, and two more appended while
    // the file is read.
    std::vector<std::string> lines;
    std::string text;
    for (int n = 0; n < 6000; ++n) {
        lines.push_back("line " + std::to_string(n) + std::string(90, 'x'));
        text += Line(lines.back());
    }
    const std::vector<std::string> more = {"appended 1", "appended 2"};
    const struct {
        const char* name;
        // After that many lines read (-1: never).
        int rewindAfter;
        int appendAfter;
    } cases[] = {
        {"straight through", -1, -1},       {"rewound after a few lines", 3, -1},
        {"rewound near the end", 5500, -1}, {"grown after the first line", -1, 1},
        {"grown at the end", -1, 6000},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("ahead.dat", text);
        CRecordFile file;
        ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
        std::vector<std::string> expected = lines;
        std::vector<std::string> seen;
        int rewindAfter = c.rewindAfter;
        std::string line;
        for (int n = 0;; ++n) {
            if (n == c.appendAfter) {
                std::ofstream(path, std::ios::binary | std::ios::app)
                    << Line(more[0]) << Line(more[1]);
                expected.insert(expected.end(), more.begin(), more.end());
            }
            if (!file.ReadLine(line, nullptr)) {
                break;
            }
            seen.push_back(line);
            if (n + 1 == rewindAfter) {
                ASSERT_EQ(file.Rewind(), 1);
                seen.clear();
                rewindAfter = -1;
            }
        }
        EXPECT_EQ(file.GetReadError(), 0);
        EXPECT_TRUE(seen == expected) << seen.size() << " lines of " << expected.size();
    }
}

TEST(CRecordFileRead, ParseValuesSplitsAtTabs) {
    CRecordFile file;
    float values[4] = {9, 9, 9, 9};
    EXPECT_EQ(file.ParseValues("1\tx\t2.5", 4, values), 3);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[1], 0.0f);
    EXPECT_FLOAT_EQ(values[2], 2.5f);
    EXPECT_FLOAT_EQ(values[3], 9.0f);
}

}  // namespace
