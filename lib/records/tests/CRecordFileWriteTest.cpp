/*
 * Tests the writing side of CRecordFile by running it on real files in a scratch folder and
 * comparing the resulting bytes with literals or with what was fed in. The tests cover four routes
 * to disk: lines appended directly, dump records batched in memory, streamed lines sent in blocks,
 * and whole files written aside and then committed. A manual clock fixes the times in session
 * lines, and injected faults or a size limit make chosen file operations fail. Most calls answer 1
 * for success and 0 for failure, with 7 for a file that is not open, so the return values are
 * checked as closely as the bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "lib/records/CRecordFile.h"
#include "lib/records/tests/RecordTestFiles.h"
#include "platform/core/FileFaults.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

using namespace recordtest;

// Spelled out here rather than taken from CRecordFile, so a changed name, order or line end fails
// a test. The 22 names match the 22 values that RecordLine formats; the ten add-on fields after
// them have no name.
const char kColumns[] =
    ";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC\tTL\tPN"
    "\tCI\tATMP\tSC\r\n";
// Starts with RECORD and stops at CI, so a dump line has neither ATMP nor SC.
const char kDumpColumns[] =
    ";RECORD\tMTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tCO2D\tPAR\tMBR\tMBD\tTC\tLAR\tFLOW\tEVAP\tGS\tLTC"
    "\tTL\tPN\tCI\r\n";

std::string Shared(uint32_t id) {
    return res::SharedStringTable().Get(id);
}

// A record line as the live data control formats it: 22 values, then the
// ten empty add-on fields.
std::string RecordLine(int second, double pn) {
    // The arguments go to the format by position, so their order and their int or double type must
    // stay in step with the shared string. 1.234 is given with three decimals on purpose: it has
    // to come out as 1.23.
    return platform::Format(Shared(30821).c_str(), 3, 5, 14, 7, second, 1, 380.5, -12.25, 1200,
                            10.1, 1.05, 25.5, 2.5, 200.0, 1.234, 150.0, 0, 24.9, pn, 250.0, 101,
                            0) +
           Shared(30823);
}

// Plays a recording through as several short-lived writers, each opening the file, adding its
// lines and closing it again. The order of the calls is the order of the lines in the expected
// text below.
TEST(CRecordFileWrite, ScriptedRecordingGivesTheGoldenDataFile) {
    ScratchFolder folder;
    const std::string path = folder.File("golden.dat");
    platform::ManualClock clock;
    SetLocalTime(clock, 2024, 3, 5, 14, 7);

    CRecordFile starter(clock);
    // With 1 this starts the file: the FILEHEAD line and a SESSIONTIME line stamped from the
    // clock.
    ASSERT_EQ(starter.OpenTabrix(path, 1), 1);
    {
        CRecordFile file(clock);
        ASSERT_EQ(file.OpenForAppend(path), 1);
        EXPECT_TRUE(file.WriteHeaderSection());
        // The second argument of WriteLine says whether it must add the line end: 0 is for text
        // that already finishes with CR LF, as these shared formats do, and 1 appends it.
        EXPECT_EQ(file.WriteLine(platform::Format(Shared(30805).c_str(), 0, 20, 123, 1.05, 1,
                                                  "Anna", "anna@example.org"),
                                 0),
                  1);
        EXPECT_EQ(file.WriteLine(CRecordFile::GetSectionLine(201), 0), 1);
        EXPECT_EQ(file.WriteLine(CRecordFile::GetColumnLine(201), 0), 1);
        EXPECT_EQ(file.Close(), 1);
    }
    {
        CRecordFile file(clock);
        ASSERT_EQ(file.OpenForAppend(path), 1);
        EXPECT_EQ(file.WriteLine(RecordLine(30, 12.5), 0), 1);
        EXPECT_EQ(file.Close(), 1);
    }
    {
        CRecordFile file(clock);
        ASSERT_EQ(file.OpenForAppend(path), 1);
        // One call may carry several lines; the text goes out unchanged, so the key press line
        // lands just before its record.
        EXPECT_EQ(file.WriteLine(";KeyPress=0\r\n" + RecordLine(45, 12.25), 0), 1);
        EXPECT_EQ(file.WriteLine(platform::Format(Shared(30852).c_str(), 12.3), 0), 1);
        EXPECT_EQ(file.Close(), 1);
    }
    SetLocalTime(clock, 2024, 3, 6, 9, 5);
    // With 0 an existing file is continued: no second head is written, just a NEWSESSION line with
    // the clock's new date, in the order month, day, year, hour, minute.
    ASSERT_EQ(starter.OpenTabrix(path, 0), 1);

    const std::string record30 =
        "3\t5\t14\t7\t30\t1\t380.50\t-12.25\t1200\t10.10\t1.05\t25.50\t2.50\t200.00\t1.23\t150.00"
        "\t0\t24.90\t12.50\t250.00\t101\t0\t\t\t\t\t\t\t\t\t\t\r\n";
    const std::string expected =
        Line(";[FILEHEAD]=1\t2\t1\t0") + Line(";[SESSIONTIME]=3\t5\t2024\t14\t7") +
        Line(";[HEADER]") + Line(";General=0\t20\t123\t1.05\t1\tAnna\tanna@example.org") +
        Line(";[CURRENTDATA]") + kColumns + record30 + Line(";KeyPress=0") +
        "3\t5\t14\t7\t45\t1\t380.50\t-12.25\t1200\t10.10\t1.05\t25.50\t2.50\t200.00\t1.23\t150.00"
        "\t0\t24.90\t12.25\t250.00\t101\t0\t\t\t\t\t\t\t\t\t\t\r\n" +
        Line(";SteadyPN=12.30") + Line(";[NEWSESSION]=3\t6\t2024\t9\t5");
    EXPECT_TRUE(SameBytes(expected, ReadBytes(path)));
    // Guards the literal itself: 31 tabs separate 32 fields, the 22 values and the ten empty
    // add-on fields.
    EXPECT_EQ(std::count(record30.begin(), record30.end(), '\t') + 1, 32);
}

TEST(CRecordFileWrite, DumpGetsItsHeadAndBatchesRecordsUntilTheEnd) {
    ScratchFolder folder;
    const std::string path = folder.File("golden.dmp");
    platform::ManualClock clock;
    SetLocalTime(clock, 2024, 3, 5, 14, 7);
    // The leading number fills the RECORD column. These lines stop after eight of the 21 columns,
    // which does no harm here because AddBufferedLine passes text on without checking its fields.
    const std::string rec1 = Line("1\t3\t5\t14\t7\t30\t1\t380.50");
    const std::string rec2 = Line("2\t3\t5\t14\t7\t40\t1\t381.00");

    CRecordFile dump(clock);
    ASSERT_EQ(dump.OpenTabrix(path, 1), 1);
    // The same object first lays down the head and session lines and is then opened for the dump,
    // so the dump's own lines follow them.
    ASSERT_EQ(dump.OpenForDump(path), 1);
    // The three arguments show up in the SystemSettings line: 7 padded to 007, code 15 as UNKNOWN
    // because it has no name, and 1.23 as the Eprom version.
    EXPECT_EQ(dump.WriteDumpHeader(7, 15, 1.23f), CRecordFile::kDumpReady);
    EXPECT_EQ(dump.WriteExpected(2), 1);
    EXPECT_EQ(dump.AddBufferedLine(rec1), 1);
    EXPECT_EQ(dump.AddBufferedLine(rec2), 1);
    // The section and column lines appear twice, before and after the Expected line, so a reader
    // of dumps must accept the repetition.
    const std::string head = Line(";[FILEHEAD]=1\t2\t1\t0") +
                             Line(";[SESSIONTIME]=3\t5\t2024\t14\t7") + Line(";[HEADER]") +
                             Line(";SystemSettings=SN::007\tType::UNKNOWN\tEprom Ver::1.23") +
                             Line(";[DATADUMP]") + kDumpColumns + Line(";Expected=2") +
                             Line(";[DATADUMP]") + kDumpColumns;
    EXPECT_TRUE(SameBytes(head, ReadBytes(path))) << "records are held back";

    // Ends the dump in one call: the records still held go out first, then the count line, and the
    // file is closed.
    EXPECT_EQ(dump.WriteReceived(2, 2), 1);
    EXPECT_FALSE(dump.IsOpen());
    EXPECT_TRUE(SameBytes(head + rec1 + rec2 + Line(";Received=2 of 2"), ReadBytes(path)));
}

TEST(CRecordFileWrite, DumpRecordsAreWrittenInBatchesJustUnderTwoThousandCharacters) {
    ScratchFolder folder;
    const std::string path = folder.Write("batch.dmp", Line(Head(1, 2, 1, 0)));
    const std::string record = std::string(98, 'r') + "\r\n";  // 100 characters
    CRecordFile dump;
    ASSERT_EQ(dump.OpenForDump(path), 1);
    // Measured after opening, so that the sizes below count just what the batches add.
    const auto base = std::filesystem::file_size(path);
    for (int i = 1; i <= 19; ++i) {
        ASSERT_EQ(dump.AddBufferedLine(record), 1);
    }
    EXPECT_EQ(std::filesystem::file_size(path), base);
    // Nineteen records make 1,900 characters. The twentieth would bring the batch to 2,000, which
    // is not below the limit, so the nineteen are written and the twentieth starts the next batch.
    ASSERT_EQ(dump.AddBufferedLine(record), 1);  // 2,000 would not be shorter
    EXPECT_EQ(std::filesystem::file_size(path), base + 19 * record.size());
    EXPECT_EQ(dump.GetPendingText(), record);
}

// Six codes have names; a gap such as 15, or 0, gives UNKNOWN instead of an error or an empty
// name.
TEST(CRecordFileWrite, InstrumentTypeNamesOfTheDumpHead) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {{10, "PELNO-1"},    {11, "PELNO-1 DC"}, {12, "PELNO-1 SC"}, {20, "PELNO-2"},
                 {21, "PELNO-2 DC"}, {22, "PELNO-2 SC"}, {15, "UNKNOWN"},    {0, "UNKNOWN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CRecordFile::GetInstrumentTypeName(c.code), c.name);
    }
}

// A CR LF pair becomes backslash and n, and a tab becomes backslash and t, while a lone CR or LF
// passes through. A typed backslash is doubled just where it stands before n or t and would be
// mistaken for an escape: C:\new\table changes, but C:\data\file does not.
TEST(CRecordFileWrite, EscapingMakesFreeTextOneFieldAndKeepsTypedBackslashes) {
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a\r\nb\tc", "a\\nb\\tc"},
        {"lone\rCR and lone\nLF", "lone\rCR and lone\nLF"},
        {"typed \\n and \\t", "typed \\\\n and \\\\t"},
        {"C:\\data\\file", "C:\\data\\file"},
        {"C:\\new\\table", "C:\\\\new\\\\table"},
        {"two\r\n\r\nbreaks", "two\\n\\nbreaks"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CRecordFile::EscapeText(c.text), c.escaped);
    }
}

// The data-file reader's undoing of the escapes: "\n" not preceded by a
// backslash is a line feed, a preceding backslash is dropped instead; the
// same for "\t".
std::string Unescape(std::string text) {
    // Two passes over the text, first for n and then for t, the second working on the result of
    // the first.
    for (const auto& [letter, replacement] : {std::pair{'n', '\n'}, std::pair{'t', '\t'}}) {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            // The bounds test lets a backslash at the very end through as an ordinary character.
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == letter) {
                if (i > 0 && text[i - 1] == '\\') {
                    // The preceding backslash was copied to out one step earlier, so this leaves
                    // it in place and adding the letter drops the second one. For two backslashes
                    // and n, the result is one backslash and n.
                    out.back() = '\\';
                    out += letter;
                } else {
                    out += replacement;
                }
                // Steps over the letter, which has been dealt with together with its backslash.
                ++i;
            } else {
                out += text[i];
            }
        }
        text = out;
    }
    return text;
}

TEST(CRecordFileWrite, TypedEscapesReadBackAsTyped) {
    for (const char* typed : {"C:\\new\\table", "say \\n", "\\t at start", "plain"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(Unescape(CRecordFile::EscapeText(typed)), typed);
    }
    // A real tab must come back as a tab, not as the two typed characters of the cases above.
    EXPECT_EQ(Unescape(CRecordFile::EscapeText("a\tb")), "a\tb");
}

// Whichever comes first, a tab or a CR LF pair, ends the line. A lone CR or LF does not count as a
// break, text without a break is returned whole, and a leading tab gives an empty line.
TEST(CRecordFileWrite, FirstLineEndsAtTheFirstBreakOrTab) {
    struct Case {
        const char* text;
        const char* first;
    } cases[] = {{"ab\tc\r\nd", "ab"},
                 {"ab\r\nc\td", "ab"},
                 {"abc", "abc"},
                 {"a\rb\nc", "a\rb\nc"},
                 {"", ""},
                 {"\tx", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CRecordFile::GetFirstLine(c.text), c.first);
    }
}

TEST(CRecordFileWrite, OnlyCurrentDataAndDumpHaveSectionAndColumnLines) {
    struct Case {
        int kind;
        std::string section;
        std::string columns;
    } cases[] = {
        {201, Line(";[CURRENTDATA]"), kColumns},
        {202, Line(";[DATADUMP]"), kDumpColumns},
        {200, "", ""},
        {203, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CRecordFile::GetSectionLine(c.kind), c.section);
        EXPECT_EQ(CRecordFile::GetColumnLine(c.kind), c.columns);
        // The three functions must agree: a kind counts as recording data exactly when it has a
        // section line. Callers can then rely on either test.
        EXPECT_EQ(CRecordFile::IsRecordingDataKind(c.kind), !c.section.empty());
    }
    // The closed-system lines have functions of their own and no kind number, and their column set
    // differs from both lists above.
    EXPECT_EQ(CRecordFile::GetClosedSystemSectionLine(), Line(";[CLOSEDSYSTEMMEASUREMENT]"));
    EXPECT_EQ(CRecordFile::GetClosedSystemColumnLine(),
              Line(";MTH\tDAY\tHR\tMIN\tSEC\tPT\tCO2R\tDCO2\tPAR\tMBR\tDMB\tTC\tSR\tEVAP\tETIME"
                   "\tATMP\tSC"));
}

TEST(CRecordFileWrite, RefusedKindStopsTheWriterAndWritesNothing) {
    ScratchFolder folder;
    const std::string content = Line(Head(1, 2, 1, 0)) + Line(";[SESSIONTIME]=1\t2\t2024\t3\t4");
    const std::string path = folder.Write("kind.dat", content);
    CRecordFile file;
    ASSERT_EQ(file.OpenForAppend(path), 1);
    // GetSectionLine gives an empty string for kind 200, and WriteLine refuses empty text that
    // brings no line end. The 0 is how a caller learns that the kind was wrong.
    EXPECT_EQ(file.WriteLine(CRecordFile::GetSectionLine(200), 0), 0);
    EXPECT_EQ(file.WriteLine(CRecordFile::GetColumnLine(200), 0), 0);
    EXPECT_EQ(file.WriteLine("", 1), 1);  // an empty line is still a line
    file.Close();
    EXPECT_TRUE(SameBytes(content + "\r\n", ReadBytes(path)));
}

TEST(CRecordFileWrite, WritesLandAtTheEndWhateverWasRead) {
    ScratchFolder folder;
    const std::string path = folder.Write("end.dat", Line("one") + Line("two"));
    CRecordFile file;
    ASSERT_EQ(file.OpenForAppend(path), 1);
    EXPECT_EQ(file.ReadLine(), "one");
    // After reading "one" the position is at the start of "two"; a write there would overwrite it.
    // WriteLine goes to the end first and leaves the position there, so the next read finds
    // nothing and "two" is skipped.
    EXPECT_EQ(file.WriteLine("three", 1), 1);
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.IsEndOfFile(), 1);
    file.Close();
    EXPECT_EQ(ReadBytes(path), Line("one") + Line("two") + Line("three"));
}

TEST(CRecordFileWrite, WriteFailuresAreReturnedAndLeaveTheFileAsItWas) {
    ScratchFolder folder;
    const std::string content = Line(Head(1, 2, 1, 0));
    const std::string path = folder.Write("readonly.dat", content);
    CRecordFile file;
    // Opened for reading only, so the writes fail without any injected fault, and Close still
    // succeeds because nothing was left to write.
    ASSERT_EQ(file.Open(path, platform::File::modeRead), 1);
    EXPECT_EQ(file.WriteLine("lost?", 1), 0);
    EXPECT_EQ(file.WriteSessionTime(), 0);
    EXPECT_FALSE(file.WriteHeaderSection());
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(ReadBytes(path), content);

    // A full disk: every write fails.
    const std::string empty = folder.Write("full.dat", "");
    platform::FileFaults faults;
    faults.Fail(platform::FileOp::write, 1, ENOSPC, "full.dat", true);
    CRecordFile full;
    ASSERT_EQ(full.OpenForAppend(empty), 1);
    EXPECT_EQ(full.WriteLine("no space", 1), 0);
    // The file is empty, so the head would have to be written rather than compared, and that write
    // fails too.
    EXPECT_EQ(full.CheckOrWriteHead(1, 2, 1, 0, 0), 0);
    EXPECT_EQ(full.GetLastError().m_cause, platform::FileException::diskFull);
    full.Close();
    EXPECT_EQ(ReadBytes(empty), "");
    CRecordFile tabrix;
    // The faults object is still alive, so starting a session in the empty file fails as well and
    // must leave no partial head behind.
    EXPECT_EQ(tabrix.OpenTabrix(empty, 0), 0);
    EXPECT_EQ(ReadBytes(empty), "");
}

TEST(CRecordFileWrite, DumpBatchThatCannotBeWrittenIsKeptNotDropped) {
    ScratchFolder folder;
    const std::string path = folder.Write("full.dmp", "");
    platform::FileFaults faults;
    faults.Fail(platform::FileOp::write, 1, ENOSPC, "full.dmp", true);
    // Each record is 1,000 characters, so the second would make 2,000 and forces the first out.
    // That write fails, the call answers 0, and both records stay pending in their order.
    const std::string record = std::string(998, 'r') + "\r\n";
    CRecordFile dump;
    ASSERT_EQ(dump.OpenForDump(path), 1);
    EXPECT_EQ(dump.AddBufferedLine(record), 1);
    EXPECT_EQ(dump.AddBufferedLine(record), 0);
    EXPECT_EQ(dump.GetPendingText(), record + record);
    EXPECT_EQ(dump.WriteReceived(2, 2), 0);
}

// A file whose last line has no line end (a power cut stopped its writer)
// takes nothing more: what came next would be glued onto that line.
TEST(CRecordFileWrite, NothingIsAppendedAfterAHalfWrittenLine) {
    ScratchFolder folder;
    // Three ways to lack a proper end: no line end, a CR without its LF, and an LF that follows a
    // complete line without its own CR. A check for a final LF alone would let the last one
    // through.
    for (const std::string& tail :
         {std::string("3\t14\t9"), std::string("3\r"), std::string("\n")}) {
        SCOPED_TRACE(tail);
        const std::string bytes =
            Line(Head(1, 2, 1, 0)) + Line(";[SESSIONTIME]=1\t2\t2024\t3\t4") + tail;
        const std::string path = folder.Write("cut.dat", bytes);
        CRecordFile append;
        EXPECT_EQ(append.OpenForAppend(path), 0);
        EXPECT_FALSE(append.IsOpen());
        CRecordFile tabrix;
        // OpenTabrix has its own code for this case, so its caller can tell a cut-off line from an
        // ordinary failure; OpenForAppend just answers 0.
        EXPECT_EQ(tabrix.OpenTabrix(path, 0), CRecordFile::kLastLineIncomplete);
        EXPECT_FALSE(tabrix.IsOpen());
        EXPECT_EQ(ReadBytes(path), bytes);
    }
    // An empty file, or one whose lines are whole, takes lines.
    for (const std::string& bytes : {std::string(), Line(Head(1, 2, 1, 0))}) {
        const std::string path = folder.Write("whole.dat", bytes);
        CRecordFile append;
        ASSERT_EQ(append.OpenForAppend(path), 1);
        EXPECT_EQ(append.CheckLastLineEnd(), 1);
        EXPECT_EQ(append.WriteLine("x", 1), 1);
        EXPECT_EQ(append.Close(), 1);
        EXPECT_EQ(ReadBytes(path), bytes + "x\r\n");
    }
}

// Calls that write or check answer 7 here, while Close, Rewind and StepBack answer 0 and ReadLine
// gives an empty string. Callers that compare with 1 treat both numbers as failure.
TEST(CRecordFileWrite, OperationsOnAClosedFileAnswerNotOpen) {
    CRecordFile file;
    EXPECT_EQ(file.WriteLine("x", 1), 7);
    EXPECT_EQ(file.WriteSessionTime(), 7);
    EXPECT_EQ(file.WriteNewSession(), 7);
    EXPECT_EQ(file.WriteHeaderLine(), 7);
    EXPECT_EQ(file.CheckHead(1, 2, 1, 0, 0), 7);
    EXPECT_EQ(file.CheckHeadOnly(), 7);
    EXPECT_EQ(file.CheckOrWriteHead(1, 2, 1, 0, 0), 7);
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Rewind(), 0);
    EXPECT_EQ(file.StepBack(), 0);
}

TEST(CRecordFileWrite, SessionLineNeedsAHeadFirstAndHeaderLineEndsItsLine) {
    ScratchFolder folder;
    platform::ManualClock clock;
    SetLocalTime(clock, 2023, 12, 31, 23, 59);
    const std::string path = folder.Write("empty.dat", "");
    CRecordFile file(clock);
    ASSERT_EQ(file.OpenForAppend(path), 1);
    // The file is open, yet the answer is 7 because it has no head. Code that gets 7 from here
    // cannot conclude that the file is closed.
    EXPECT_EQ(file.WriteSessionTime(), 7);
    EXPECT_EQ(file.WriteLine(Line(Head(1, 2, 1, 0)), 0), 1);
    EXPECT_EQ(file.WriteSessionTime(), 1);
    EXPECT_EQ(file.WriteHeaderLine(), 1);
    file.Close();
    EXPECT_EQ(ReadBytes(path), Line(Head(1, 2, 1, 0)) +
                                   Line(";[SESSIONTIME]=12\t31\t2023\t23\t59") + Line(";[HEADER]"));
}

// A streaming writer's lines go out in blocks; the file must come out the
// same as line by line, and reads and head checks must see every line.
TEST(CRecordFileWrite, BufferedWritesGiveTheSameBytesAndAreSeenByReads) {
    ScratchFolder folder;
    const std::string head = Line(Head(1, 2, 1, 0));
    const std::string plainPath = folder.Write("plain.dat", head);
    const std::string bufferedPath = folder.Write("buffered.dat", head);
    CRecordFile plain;
    CRecordFile buffered;
    ASSERT_EQ(plain.OpenForAppend(plainPath), 1);
    ASSERT_EQ(buffered.OpenForAppend(bufferedPath), 1);
    buffered.SetBufferedWrites(1);
    // Enough to cross the block size several times, lines with and without
    // their own line end.
    for (int i = 0; i < 15000; ++i) {
        const std::string text = RecordLine(i % 60, i * 0.25);
        const int end = i % 3 == 0 ? 1 : 0;
        // Every third line loses its CR LF and has WriteLine add it back, so both settings of the
        // second argument pass through the buffer and the bytes stay the same. At about 112 bytes
        // a line, the loop writes roughly 1.7 MB.
        const std::string line = end == 1 ? text.substr(0, text.size() - 2) : text;
        ASSERT_EQ(plain.WriteLine(line, end), 1);
        ASSERT_EQ(buffered.WriteLine(line, end), 1);
    }
    // Reads the start of the file while lines may still be buffered. The "last" line written next
    // must nevertheless land at the end.
    EXPECT_EQ(buffered.CheckHead(1, 2, 1, 0, 0), 1);
    EXPECT_EQ(buffered.WriteLine("last", 1), 1);
    EXPECT_EQ(plain.WriteLine("last", 1), 1);
    EXPECT_EQ(buffered.Rewind(), 1);
    EXPECT_EQ(buffered.ReadLine(), head.substr(0, head.size() - 2));
    EXPECT_EQ(plain.Close(), 1);
    EXPECT_EQ(buffered.Close(), 1);
    EXPECT_TRUE(SameBytes(ReadBytes(plainPath), ReadBytes(bufferedPath)));
}

// A walk hands its writer blocks of many lines: a large one goes out as it
// stands, in turn with the lines buffered before and after it, and one that
// does not fit is taken back whole, the blocks before it kept.
TEST(CRecordFileWrite, LargeBlocksGoOutAsTheyStandInTurn) {
    ScratchFolder folder;
    const std::string head = Line(Head(1, 2, 1, 0));
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) {
        std::string block;
        // Blocks of a few lines, and of just under, at and over 64 KiB.
        const size_t size =
            i % 4 == 0 ? 100 : (size_t{64} << 10) - 2 + static_cast<size_t>(i % 3) * 2;
        while (block.size() + 2 < size) {
            // The letter changes with i, so blocks written in the wrong order make the comparison
            // fail.
            block += static_cast<char>('a' + i % 26);
        }
        texts.push_back(block + "\r\n");
    }
    // The bytes the file may hold (0: any).
    for (const size_t limit : {size_t{0}, (size_t{1} << 20) + (size_t{100} << 10)}) {
        SCOPED_TRACE(limit);
        const std::string path = folder.Write("blocks.dat", head);
        CRecordFile file;
        ASSERT_EQ(file.OpenForAppend(path), 1);
        file.SetBufferedWrites(1);
        std::string expected = head;
        {
            // Held in an optional so that the run without a limit creates none. The inner scope
            // keeps the limit in force through Close and lifts it before the file is read back.
            std::optional<testfiles::FileSizeLimit> full;
            if (limit > 0) {
                full.emplace(limit);
            }
            for (const std::string& text : texts) {
                if (file.WriteLine(text, 0) != 1) {
                    break;
                }
                expected += text;
            }
            // Close must answer 0 after a failed write, even though the caller already saw the
            // failure from WriteLine.
            EXPECT_EQ(file.Close(), limit == 0 ? 1 : 0);
        }
        const std::string written = ReadBytes(path);
        if (limit == 0) {
            EXPECT_TRUE(SameBytes(expected, written));
            continue;
        }
        // What is on disk is whole blocks, in order, up to the one that
        // failed; the lines buffered after the last block sent are lost with
        // the failure.
        ASSERT_LE(written.size(), limit);
        EXPECT_GT(written.size(), size_t{1} << 20);
        // A prefix test, because accepted lines may have been in the buffer when the failure came
        // and so be missing from the disk.
        EXPECT_EQ(expected.compare(0, written.size(), written), 0);
        EXPECT_TRUE(written.ends_with("\r\n"));
    }
}

TEST(CRecordFileWrite, BufferedWriteFailureIsReportedAndTakenBack) {
    ScratchFolder folder;
    const std::string path = folder.Write("full.dat", "");
    platform::FileFaults faults;
    faults.Fail(platform::FileOp::write, 1, ENOSPC, "full.dat", true);
    CRecordFile full;
    ASSERT_EQ(full.OpenForAppend(path), 1);
    full.SetBufferedWrites(1);
    // Held in the buffer: the failure shows when the block goes out.
    EXPECT_EQ(full.WriteLine("no space", 1), 1);
    EXPECT_EQ(full.FlushWrites(), 0);
    EXPECT_EQ(full.WriteLine("nor here", 1), 1);
    EXPECT_EQ(full.Close(), 0);

    // A block that fills up is sent by the write that fills it.
    CRecordFile large;
    ASSERT_EQ(large.OpenForAppend(path), 1);
    large.SetBufferedWrites(1);
    int result = 1;
    // Up to 2,000 lines of 1,002 bytes, about 2 MB, far more than the buffer holds; the bound ends
    // the loop should no failure be reported.
    for (int i = 0; i < 2000 && result == 1; ++i) {
        result = large.WriteLine(std::string(1000, 'x'), 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(large.Close(), 0);
    EXPECT_EQ(ReadBytes(path), "");
}

}  // namespace

namespace {

// A whole file written aside: the old file (or its absence) stays until the
// commit, and whatever fails on the way leaves it so, with no file beside it.
TEST(CRecordFileWrite, AFileWrittenAsideReplacesTheOldOneOnlyWhole) {
    ScratchFolder folder;
    const std::string path = folder.File("out.tab");
    const std::string old = Line("old") + "half";
    // Counts the folder's entries, which shows whether a temporary file was left beside the
    // target.
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(folder.Path()),
                             std::filesystem::directory_iterator());
    };
    // A row names the operation that fails, which call of it (0 for none), the system error, and
    // the cause that CRecordFile should report for it.
    struct Case {
        const char* name;
        platform::FileOp op;
        int nth;
        int error;
        int cause;
    } cases[] = {
        {"none", platform::FileOp::write, 0, 0, platform::FileException::none},
        {"open", platform::FileOp::openForWriting, 1, EACCES,
         platform::FileException::accessDenied},
        {"first write", platform::FileOp::write, 1, ENOSPC, platform::FileException::diskFull},
        {"last write", platform::FileOp::write, 2, EIO, platform::FileException::hardIO},
        {"close", platform::FileOp::close, 1, ENOSPC, platform::FileException::diskFull},
        {"rename", platform::FileOp::rename, 1, EACCES, platform::FileException::accessDenied},
    };
    for (const bool existed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (existed ? " over a file" : " new"));
            // Starts each case from a known state, since the case before may have left a file.
            std::filesystem::remove(path);
            if (existed) {
                folder.Write("out.tab", old);
            }
            platform::FileFaults faults;
            if (c.nth > 0) {
                faults.Fail(c.op, c.nth, c.error, "out.tab");
            }
            CRecordFile out;
            const int opened = out.OpenAside(path);
            EXPECT_EQ(opened, c.op == platform::FileOp::openForWriting ? 0 : 1);
            if (opened == 1) {
                // A writer that goes on after a failed line.
                out.WriteLine("first", 1);
                out.WriteLine("second", 1);
                EXPECT_EQ(out.IsAside(), true);
                // Until the commit, a reader of the path still sees the old content, half line
                // included.
                EXPECT_EQ(existed ? ReadBytes(path) : "-", existed ? old : std::string("-"));
                EXPECT_EQ(out.CommitAside(), c.nth == 0 ? 1 : 0);
            }
            EXPECT_EQ(out.GetLastError().m_cause, c.cause);
            if (c.nth > 0) {
                // The error names the path the caller asked for, so messages do not show a
                // temporary name.
                EXPECT_EQ(out.GetLastError().m_strFileName, path);
            }
            const std::string expected = c.nth == 0 ? Line("first") + Line("second")
                                         : existed  ? old
                                                    : std::string("-");
            EXPECT_EQ(std::filesystem::exists(path) ? ReadBytes(path) : "-", expected);
            // One entry if the target exists and none otherwise: a failed attempt must remove its
            // own temporary file.
            EXPECT_EQ(entries(), std::filesystem::exists(path) ? 1 : 0);
        }
    }
    // Closed without a commit: nothing changes.
    folder.Write("out.tab", old);
    {
        CRecordFile dropped;
        ASSERT_EQ(dropped.OpenAside(path), 1);
        dropped.WriteLine("new", 1);
        // Answers 0 although no operation failed, because closing without a commit discards the
        // new content.
        EXPECT_EQ(dropped.Close(), 0);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(entries(), 1);
}

// A large file written aside is made durable on the way, on another thread;
// a sync there that fails is a failed commit, even though the system tells
// the error to one sync only and the last one would find nothing wrong.
TEST(CRecordFileWrite, ALargeFileWrittenAsideIsSyncedOnTheWayAndItsFailuresCount) {
    ScratchFolder folder;
    const std::string path = folder.File("out.tab");
    const std::string old = Line("old");
    // 1 MB blocks that go out as they stand: 20 of them.
    const std::string block = std::string((size_t{1} << 20) - 2, 'x') + "\r\n";
    for (const int failedSync : {0, 1}) {
        SCOPED_TRACE(failedSync);
        folder.Write("out.tab", old);
        platform::FileFaults faults;
        if (failedSync > 0) {
            // Fails the first sync alone; later ones succeed. The commit must therefore remember
            // the earlier error instead of trusting its own last sync.
            faults.Fail(platform::FileOp::flush, failedSync, EIO, "out.tab");
        }
        CRecordFile out;
        ASSERT_EQ(out.OpenAside(path), 1);
        for (int i = 0; i < 20; ++i) {
            // Must succeed in the failing run too: the background sync error surfaces at the
            // commit, not in the writes.
            ASSERT_EQ(out.WriteLine(block, 0), 1);
        }
        EXPECT_EQ(out.CommitAside(), failedSync == 0 ? 1 : 0);
        if (failedSync == 0) {
            // Some on the way, and the last one before the rename.
            EXPECT_GE(faults.Count(platform::FileOp::flush, "out.tab"), 2);
            EXPECT_EQ(std::filesystem::file_size(path), 20 * block.size());
        } else {
            EXPECT_EQ(out.GetLastError().m_cause, platform::FileException::hardIO);
            EXPECT_EQ(out.GetLastError().m_strFileName, path);
            EXPECT_EQ(ReadBytes(path), old);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
