/*
 * Tests a reader of line-based record files from opening to walking. Bytes come from fixtures or
 * from scratch files built by editing a fixture, and a scripted host stands in for message boxes.
 * Open checks the head line, Load reads the sessions into memory, and a walk then goes through the
 * file again line by line. A walk needs a fixed order of calls: SetMode, then Rewind or
 * SeekToLine, then ProcessNextLine until it returns no positive line type, then EndMode before
 * another mode may start. The defect tests rely on the status code, line type and line count that
 * stay readable after a failure.
 */
#include "analysis/model/CRecordFileReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "analysis/model/CRecalLine.h"
#include "analysis/model/DataLineType.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Messages.h"

namespace {

// Returns the bytes with their CR LF intact, which the tests need because they compute offsets and
// cut files at exact places. ORVANE_FIXTURES has to be a string literal set by the build.
std::string ReadFixture(const std::string& name) {
    return testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/" + name);
}

// A scratch file of this process, removed at the end of the test.
class ScratchFile {
public:
    // The process id in the path keeps test processes that run side by side apart. Within one
    // process the name alone tells files apart, so two live objects with the same name would write
    // to, and remove, the same file.
    explicit ScratchFile(const std::string& name, const std::string& bytes)
        : m_path(testing::TempDir() + "reader-" + std::to_string(getpid()) + "-" + name) {
        Write(bytes);
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    void Write(const std::string& bytes) const {
        // Binary mode keeps CR LF from being translated, and trunc drops the former content when a
        // test rewrites the file. The stream is a temporary, so it is flushed and closed at the
        // end of this statement, before a reader gets to the file.
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Splits at CR LF only; a lone CR stays part of its line. A CR LF at the very end adds no empty
// line, while an empty line in the middle is kept. An empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over the two bytes of CR LF. For "ab\r\ncd" start goes 0, 4, 8: the last piece has
        // no line end, so end is 6 and start passes the size, which ends the loop.
        start = end + 2;
    }
    return lines;
}

// Ends the last line with CR LF too, so a file built here has no partial last line. It undoes
// SplitLines for a text that ends in CR LF.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    return text;
}

// The data lines of a file, in order.
std::vector<std::string> DataLines(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& l : SplitLines(text)) {
        // Whatever is neither empty nor begins with ';' counts as a record; no field is looked at.
        // The tests use this as their own measure of what a load or a walk should find.
        if (!l.empty() && l[0] != ';') {
            out.push_back(l);
        }
    }
    return out;
}

// Enough free memory: the points are never thinned.
CSessionGraphPoints::PhysicalMemoryStatus Plenty() {
    return {1ull << 34, 1ull << 33};
}

// The host is declared before the reader because members are initialised in that order and the
// reader is constructed with the host. Nothing is loaded yet in spite of the name: a test still
// calls Open and Load.
struct Loaded {
    platform::ScriptedHost host;
    CRecordFileReader reader{host};
    // A fixed memory answer makes the point counts independent of the machine the tests run on.
    Loaded() { reader.SetMemoryProbe(&Plenty); }
};

TEST(CRecordFileReaderTest, LoadsEachKindOfFile) {
    struct Case {
        const char* fixture;
        int fileType;
        int sessions;
        std::vector<int> records;
        std::vector<std::string> listTexts;
        int recalculable;
    };
    // The number in brackets in a list text is the session's record count, so it has to agree with
    // the records column of the same row.
    const Case cases[] = {
        {"every-line.dat",
         8000,
         2,
         {3, 3},
         {"03/14/2024 09:30:00 [   3 Recs.]", "03/14/2024 09:45:00 [   3 Recs.]"},
         1},
        {"dump.dmp", 9000, 1, {2}, {"03/14/2024 09:30:00 [   2 Recs.]"}, 0},
        {"recalculated.dat", 10000, 1, {3}, {"03/14/2024 09:30:00 [   3 Recs.]"}, 1},
        {"closed-system.csc", 11000, 1, {2}, {"03/14/2024 09:30:00 [   2 Recs.]"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Loaded l;
        ASSERT_EQ(l.reader.Open(std::string(ORVANE_FIXTURES) + "/" + c.fixture, c.fileType), 1);
        ASSERT_EQ(l.reader.Load(nullptr, 0), 1)
            << l.reader.GetStatusCode() << " type " << l.reader.GetLineType() << " at "
            << l.reader.GetLineCount();
        EXPECT_EQ(l.reader.GetMode(), ReaderMode::kLoaded);
        // ASSERT rather than EXPECT: a wrong count ends the test here, before the loop below asks
        // for sessions by index.
        ASSERT_EQ(l.reader.GetSessionCount(), c.sessions);
        int total = 0;
        for (int i = 0; i < c.sessions; ++i) {
            EXPECT_EQ(l.reader.GetSession(i, 0, 0).GetRecordCount(), c.records[i]);
            EXPECT_EQ(l.reader.GetSessionListText(i), c.listTexts[i]);
            total += c.records[i];
        }
        // The index is one past the last session. An index out of range gives the text "Error" and
        // no failure status to check.
        EXPECT_EQ(l.reader.GetSessionListText(c.sessions), "Error");
        EXPECT_EQ(l.reader.GetTotalRecordCount(), total);
        EXPECT_EQ(l.reader.HasRecords(), 1);
        EXPECT_EQ(l.reader.HasRecalculableSession(), c.recalculable);
        EXPECT_EQ(l.reader.IsEndOfFile(), 0);  // left at the start for a walk
        l.host.Verify();
    }
}

TEST(CRecordFileReaderTest, StoresWhatEachLineCarries) {
    Loaded l;
    ASSERT_EQ(l.reader.Open(std::string(ORVANE_FIXTURES) + "/every-line.dat", 8000), 1);
    // Asked before Load on purpose: the flag is already known once Open has read the head line.
    EXPECT_EQ(l.reader.GetAddOnFlag(), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);

    const CDataSession first = l.reader.GetSession(0, 0, 0);
    const CSessionHeader& h = first.Header();
    EXPECT_EQ(h.GetGeneral().GetUserName(), "Anna");
    EXPECT_EQ(h.GetRecording().GetRecordingType(), 3);
    EXPECT_EQ(h.GetComment().GetText(0), "header comment");
    EXPECT_EQ(h.GetControlB2().IsPresent(), 1);
    EXPECT_EQ(h.FormatKflInfo(), "\"KFL : Version=2.05.b (2024-03-01)\"");
    // A head line such as ";[FILEHEAD]=1\t2\t1\t0" has 12 + 7 = 19 bytes, and its CR LF makes 21.
    // Offsets are bytes from the start of the file, counted from 0.
    EXPECT_EQ(first.GetFileOffset(), 21);  // just after the head line
    EXPECT_EQ(first.GetResponseBlockCount(), 1);
    EXPECT_EQ(first.GetCurrentResponseBlock().GetLevelCount(), 1);
    EXPECT_EQ(first.GetTrtBlockCount(), 1);
    CTrtBlockArray blocks;
    first.GetTreatmentBlocks(blocks);
    ASSERT_EQ(blocks.GetSize(), 1);
    std::vector<CTrtBlockInfoItem> entries;
    blocks[0].GetInfoItems(entries);
    // The size is asserted before entries[0] and entries[1] are read. The two entries hold one
    // record each, although the session has three measured points, so the entries of this block do
    // not add up to the session's total.
    ASSERT_EQ(entries.size(), 2u);
    // The record after ";KeyPress=" counts as taken by key press.
    EXPECT_EQ(entries[0].GetRecordCount(), 1);
    EXPECT_EQ(entries[0].GetKeyPressCount(), 1);
    EXPECT_EQ(entries[1].GetRecordCount(), 1);
    EXPECT_EQ(first.GetMeasuredPointCount(), 3);
    EXPECT_EQ(first.GetMeasurementPairs().GetSize(), 3);
    EXPECT_EQ(first.GetKflResultCount(), 1);
    EXPECT_EQ(first.IsRecalculable(), 1);

    const CDataSession second = l.reader.GetSession(1, 0, 0);
    EXPECT_EQ(second.GetRecordingType(), 10);
    // A recording of type 10 keeps its repeats per level in the batch response. Here level 0 has
    // two repeats and level 1 has one, and the checks below reach the second repeat of level 0
    // with index 1.
    const CBatchResponseBlock& batch = second.GetBatchResponse();
    ASSERT_EQ(batch.GetLevelCount(), 2);
    EXPECT_EQ(batch.GetLevel(0).GetRepeatCount(), 2);
    EXPECT_EQ(batch.GetLevel(1).GetRepeatCount(), 1);
    // The second repeat started from the first one's details and treatments.
    EXPECT_EQ(batch.GetLevel(0).GetResponseBlock(1).GetDetails().IsPresent(), 1);
    EXPECT_EQ(batch.GetLevelTrtBlock(0, 1).GetName(), "Beds");
    EXPECT_EQ(batch.GetLevelTrtBlock(0, 1).GetTreatmentCount(), 1);
    EXPECT_EQ(batch.GetLevel(0).GetResponseBlock(1).GetLevelCount(), 1);
    // The treatments of the batch session are reached through its levels, as above; the session's
    // own block list stays empty. Code that wants the treatments has to look at the recording type
    // first.
    CTrtBlockArray untouched;
    second.GetTreatmentBlocks(untouched);
    EXPECT_EQ(untouched.GetSize(), 0);
    l.host.Verify();
}

TEST(CRecordFileReaderTest, ReportsProgressEveryTenLines) {
    // Counts the requests to show the window and collects the progress texts. The number 0x8001
    // has no meaning of its own here: it must be the one handed to Load below. The text arrives as
    // a pointer in lParam, so it is copied into a string while the message is being handled.
    struct Window : platform::MessageTarget {
        std::vector<std::string> texts;
        int shown = 0;
        intptr_t OnMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
            if (msg == platform::WM_SHOWWINDOW && wParam == 1) {
                ++shown;
            } else if (msg == 0x8001) {
                texts.emplace_back(reinterpret_cast<const char*>(lParam));
            }
            return 0;
        }
    } window;
    platform::ManualClock clock;
    platform::EventLoop loop(clock);
    platform::ScriptedHost host;
    CRecordFileReader reader(host, &loop);
    // 25 lines: the head, then the recalculated file's 10 lines, then 14 more records.
    std::vector<std::string> lines = SplitLines(ReadFixture("recalculated.dat"));
    while (lines.size() < 25) {
        lines.push_back(lines.back());
    }
    ScratchFile file("progress.dat", JoinLines(lines));
    ASSERT_EQ(reader.Open(file.Path(), 10000), 1);
    ASSERT_EQ(reader.Load(&window, 0x8001), 1);
    EXPECT_EQ(window.shown, 0);  // posted, not yet handled
    // Load only posts its messages to the loop given to the reader. The window sees them when the
    // loop runs, so the checks on shown and texts have to come on either side of this call.
    loop.RunUntilIdle();
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(window.texts, (std::vector<std::string>{"Line 10", "Line 20"}));
}

// What a power cut leaves of the last record: the line without its line
// end, cut anywhere. It is no record on any path (load, walk, the session's
// graph); the records before it are read as in the whole file, and the
// reader tells where the bytes start.
TEST(CRecordFileReaderTest, ALastLineWithoutLineEndIsNoRecord) {
    const std::string whole = ReadFixture("recalculated.dat");
    const std::vector<std::string> records = DataLines(whole);
    ASSERT_EQ(records.size(), 3u);
    // Searches from the end, so that an earlier record with the same text could not be found
    // instead. The offset is where the cut line starts and is also what GetPartialLineStart has to
    // return.
    const size_t lastStart = whole.rfind(records.back());
    const std::string before = whole.substr(0, lastStart);
    const struct {
        const char* what;
        std::string cut;
    } cases[] = {
        {"without its CR LF", records.back()},
        {"with its CR", records.back() + "\r"},
        {"cut after a few fields", records.back().substr(0, 20)},
        {"cut after one byte", records.back().substr(0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is declared before the reader in this scope, so the reader is destroyed first
        // and the path is removed after that.
        ScratchFile file("no-crlf.dat", before + c.cut);
        Loaded l;
        ASSERT_EQ(l.reader.Open(file.Path(), 10000), 1);
        ASSERT_EQ(l.reader.Load(nullptr, 0), 1);
        EXPECT_EQ(l.reader.GetTotalRecordCount(), 2);
        EXPECT_EQ(l.reader.GetPartialLineStart(), static_cast<int64_t>(lastStart));
        // The size counts the bytes that are there, a stray CR included: the second case is one
        // byte longer than the first, and the last case has size 1.
        EXPECT_EQ(l.reader.GetPartialLineSize(), static_cast<int64_t>(c.cut.size()));
        EXPECT_EQ(l.reader.GetSession(0, 1, 1).GetMeasuredPointCount(), 2);

        ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 0), 1);
        ASSERT_EQ(l.reader.Rewind(), 1);
        std::vector<std::string> walked;
        FluorSystemTime when{};
        std::string line;
        int type = 0;
        // Both the end of the file and a failed line give a value that is not positive. The check
        // after the loop tells them apart, since a failure would otherwise look like a short walk.
        while ((type = l.reader.ProcessNextLine(ReaderMode::kExportWalk, &line, nullptr, nullptr,
                                                &when)) > 0) {
            if (type == DataLineType::kDataLine) {
                walked.push_back(line);
            }
        }
        EXPECT_EQ(type, CRecordFileReader::kEndOfFile);
        EXPECT_EQ(walked, std::vector<std::string>(records.begin(), records.end() - 1));
    }
    // A whole file has none.
    ScratchFile file("crlf.dat", whole);
    Loaded l;
    ASSERT_EQ(l.reader.Open(file.Path(), 10000), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);
    EXPECT_EQ(l.reader.GetTotalRecordCount(), 3);
    EXPECT_EQ(l.reader.GetPartialLineStart(), -1);
}

// Walks every session, or from a session's start to the next one, and
// gives back the records in the order read.
std::vector<std::string> Walk(CRecordFileReader& reader, int mode, int stopAtSession = 0) {
    std::vector<std::string> records;
    FluorSystemTime when{};
    std::string line;
    for (bool first = true;; first = false) {
        const int type = reader.ProcessNextLine(mode, &line, nullptr, nullptr, &when);
        if (type == CRecordFileReader::kEndOfFile ||
            (stopAtSession != 0 && !first && type == DataLineType::kNewSession)) {
            break;
        }
        if (type < 0) {
            ADD_FAILURE() << "status " << reader.GetStatusCode() << " type " << reader.GetLineType()
                          << " at " << reader.GetLineCount();
            break;
        }
        if (type == DataLineType::kDataLine) {
            records.push_back(line);
            if (mode == ReaderMode::kRecalculationWalk) {
                CRecalLine recal;
                // In a recalculation walk the caller does the parsing and hands the point back to
                // the reader, together with the time that ProcessNextLine filled in for this line.
                // A line that does not parse adds no point but stays in the returned records.
                if (recal.Parse(line, -100, nullptr) == 1) {
                    reader.AddRecalculatedPoint(&recal, 8000, 1, when);
                }
            }
        }
    }
    return records;
}

TEST(CRecordFileReaderTest, WalksGiveTheRecordsInOrder) {
    const std::vector<std::string> all = DataLines(ReadFixture("every-line.dat"));
    Loaded l;
    ASSERT_EQ(l.reader.Open(std::string(ORVANE_FIXTURES) + "/every-line.dat", 8000), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);

    // Export of all sessions.
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 0), 1);
    ASSERT_EQ(l.reader.Rewind(), 1);
    EXPECT_EQ(Walk(l.reader, ReaderMode::kExportWalk), all);
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kExportWalk), 1);

    // Export of the second session alone, from its own start.
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 1), 1);
    const CDataSession second = l.reader.GetSession(1, 1, 1);
    ASSERT_EQ(l.reader.SeekToLine(static_cast<uint32_t>(second.GetFileOffset())), 1);
    // The first session holds three records, so the second one's start at index 3 of the whole
    // list. No third session follows, so this walk ends at the end of the file.
    EXPECT_EQ(Walk(l.reader, ReaderMode::kExportWalk, 1),
              std::vector<std::string>(all.begin() + 3, all.end()));
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kExportWalk), 1);

    // Recalculation: records in order, counted again, points for the graph.
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kRecalculationWalk, 0), 1);
    ASSERT_EQ(l.reader.Rewind(), 1);
    EXPECT_EQ(Walk(l.reader, ReaderMode::kRecalculationWalk), all);
    const CDataSession walked = l.reader.GetCurrentSession();
    EXPECT_EQ(walked.GetIndex(), 1);
    // The pass count belongs to the current session: three for the second session, not six for the
    // whole walk.
    EXPECT_EQ(walked.GetPassRecordCount(), 3);
    EXPECT_EQ(walked.GetRecalculatedPointCount(), 3);
    // The session the walk left keeps its count but not its points, so that
    // a walk's memory does not grow with the number of sessions.
    EXPECT_EQ(l.reader.GetSession(0, 0, 0).GetRecalculatedPointCount(), 0);
    EXPECT_EQ(l.reader.GetSession(0, 0, 0).GetRecalculatedPointCounter(), 3);
    CTrtBlockArray blocks;
    l.reader.GetSession(0, 0, 0).GetTreatmentBlocks(blocks);
    std::vector<CTrtBlockInfoItem> entries;
    blocks[0].GetInfoItems(entries);
    EXPECT_EQ(entries[0].GetFlaggedCount(), 2);  // the walk's own count
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kRecalculationWalk), 1);
    // EndMode drops the points of the last session as well, while the counter still tells how many
    // there were. Points have to be fetched before the mode ends.
    EXPECT_EQ(l.reader.GetSession(1, 0, 0).GetRecalculatedPointCount(), 0);
    EXPECT_EQ(l.reader.GetSession(1, 0, 0).GetRecalculatedPointCounter(), 3);
    l.host.Verify();
}

// A walk gives each line whole and without its key; an old spelling of a
// key comes back corrected in the whole line only.
TEST(CRecordFileReaderTest, WalksGiveLinesWholeAndWithoutTheirKey) {
    std::string dump = ReadFixture("dump.dmp");
    // Both spellings are 10 bytes long, so the replacement moves no other byte and the file keeps
    // its size and offsets.
    dump.replace(dump.find(";Received="), 10, ";Recieved=");
    const ScratchFile file("old-spelling.dmp", dump);
    Loaded l;
    ASSERT_EQ(l.reader.Open(file.Path(), 9000), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 0), 1);
    ASSERT_EQ(l.reader.Rewind(), 1);
    std::vector<std::string> lines = SplitLines(dump);
    lines.back() = ";Received=2 of 2";
    std::vector<std::string> full;
    std::vector<std::string> bodies;
    std::string line;
    std::string body;
    while (l.reader.ProcessNextLine(ReaderMode::kExportWalk, &line, &body, nullptr, nullptr) > 0) {
        full.push_back(line);
        bodies.push_back(body);
    }
    EXPECT_EQ(full, lines);
    const std::vector<std::string> expectedBodies = {
        "1\t0\t1\t0", "3\t14\t2024\t9\t30",
        "",           "SN::007\tType::PELNO-2\tEprom Ver::1.80",
        "",           lines[5],
        lines[6],     lines[7],
        "2 of 2"};
    EXPECT_EQ(bodies, expectedBodies);
    EXPECT_EQ(l.reader.GetLastLine(), "");

    // The view form gives the same lines, and where each starts.
    ASSERT_EQ(l.reader.EndMode(ReaderMode::kExportWalk), 1);
    // A second walk needs the first one ended, the mode set anew and the position put back;
    // setting the mode again while a walk is on is refused.
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 0), 1);
    ASSERT_EQ(l.reader.Rewind(), 1);
    std::vector<std::string> viewedFull;
    std::vector<std::string> viewedBodies;
    std::vector<uint32_t> offsets;
    CRecordFileReader::LineView view;
    while (l.reader.ProcessNextLine(ReaderMode::kExportWalk, view, nullptr) > 0) {
        // Copied into strings at once, because the next call fills the same view object again.
        viewedFull.emplace_back(view.full);
        viewedBodies.emplace_back(view.body);
        offsets.push_back(view.offset);
    }
    EXPECT_EQ(viewedFull, lines);
    EXPECT_EQ(viewedBodies, expectedBodies);
    const std::vector<std::string> asWritten = SplitLines(dump);
    ASSERT_EQ(offsets.size(), asWritten.size());
    for (size_t i = 0; i < asWritten.size(); ++i) {
        // Compared with the lines as written, not as returned: an offset points at the file's own
        // bytes, where the old spelling still stands, while view.full holds the corrected one.
        EXPECT_EQ(dump.substr(offsets[i], asWritten[i].size()), asWritten[i]) << "line " << i;
    }
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kExportWalk), 1);
}

TEST(CRecordFileReaderTest, ModeChanges) {
    Loaded l;
    // Load without an earlier Open is refused with status 7 and leaves the reader fit for the Open
    // that follows.
    EXPECT_EQ(l.reader.Load(nullptr, 0), 0);
    EXPECT_EQ(l.reader.GetStatusCode(), 7);
    ASSERT_EQ(l.reader.Open(std::string(ORVANE_FIXTURES) + "/recalculated.dat", 10000), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);
    // A loaded reader gives no lines until SetMode has started a walk; asking for one fails with
    // status 27. The null arguments show that a caller may leave out the results it does not want.
    EXPECT_EQ(l.reader.ProcessNextLine(ReaderMode::kExportWalk, nullptr, nullptr, nullptr, nullptr),
              CRecordFileReader::kLineFailed);
    EXPECT_EQ(l.reader.GetStatusCode(), 27);
    EXPECT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 1), 1);
    // One walk at a time: a second mode is refused with the same status 27, and the walk that is
    // on goes on. EndMode must name the mode that is running, otherwise it returns 0 and changes
    // nothing.
    EXPECT_EQ(l.reader.SetMode(ReaderMode::kRecalculationWalk, 0), 0);
    EXPECT_EQ(l.reader.GetStatusCode(), 27);
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kRecalculationWalk), 0);
    EXPECT_EQ(l.reader.EndMode(ReaderMode::kExportWalk), 1);
    EXPECT_EQ(l.reader.GetMode(), ReaderMode::kLoaded);
    // An index out of range gives a session with no records and does not move the current session.
    EXPECT_EQ(l.reader.GetSession(12, 1, 1).GetRecordCount(), 0);
    EXPECT_EQ(l.reader.GetCurrentSessionIndex(), 0);
    l.reader.Close();
    EXPECT_EQ(l.reader.GetMode(), ReaderMode::kIdle);
    EXPECT_EQ(l.reader.GetSessionCount(), 0);
}

TEST(CRecordFileReaderTest, HeadChecks) {
    struct Case {
        const char* name;
        std::string bytes;
        int fileType;
        int open;
        int openStatus;
        int load;  // -1: not tried
        int loadStatus;
    };
    const std::string dump = ReadFixture("dump.dmp");
    // Swaps the first line for a data file's head and keeps the rest from its CR LF on, so the
    // head alone decides the outcome.
    const std::string dumpAsData = ";[FILEHEAD]=1\t2\t1\t0" + dump.substr(dump.find("\r\n"));
    // Cuts at the start of the closing line. The text before it still ends in CR LF, so the file
    // lacks its end line but has no partial line.
    std::string dumpNoEnd = dump.substr(0, dump.rfind(";Received="));
    // A head that does not fit the file type is caught by Open, so those rows have no load. A
    // missing end line or a file with nothing after the head passes Open and is found by Load.
    // Status 1 is what a success leaves.
    const Case cases[] = {
        {"data head as a dump", dumpAsData, 9000, 0, 3, -1, 0},
        {"dump head", dump, 9000, 1, 1, 1, 1},
        {"dump without its end", dumpNoEnd, 9000, 1, 1, 0, 21},
        {"head only", ";[FILEHEAD]=1\t2\t1\t0\r\n", 8000, 1, 1, 0, 40},
        {"no head", ";[HEADER]\r\n", 8000, 0, 9, -1, 0},
        {"wrong type", dump, 7000, 0, 23, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("head.dat", c.bytes);
        Loaded l;
        EXPECT_EQ(l.reader.Open(file.Path(), c.fileType), c.open);
        EXPECT_EQ(l.reader.GetStatusCode(), c.openStatus);
        if (c.load >= 0) {
            EXPECT_EQ(l.reader.Load(nullptr, 0), c.load);
            EXPECT_EQ(l.reader.GetStatusCode(), c.loadStatus);
        }
        l.host.Verify();
    }
}

// One defect each: the status, line type and line number the load stops at.
TEST(CRecordFileReaderTest, OneDefectVariants) {
    const std::vector<std::string> base = SplitLines(ReadFixture("every-line.dat"));
    // Replaces the first line that begins with from; rfind with position 0 is a plain prefix test.
    // If no line matches, the copy comes back unchanged and loads, so the case fails and does not
    // pass unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::vector<std::string> lines = base;
        for (std::string& l : lines) {
            if (l.rfind(from, 0) == 0) {
                l = to;
                break;
            }
        }
        return lines;
    };
    auto twice = [&](const std::string& from1, const std::string& to1, const std::string& from2,
                     const std::string& to2) {
        std::vector<std::string> lines = base;
        for (std::string& l : lines) {
            if (l.rfind(from1, 0) == 0) {
                l = to1;
            } else if (l.rfind(from2, 0) == 0) {
                l = to2;
            }
        }
        return lines;
    };
    auto swapped = [&](size_t a, size_t b) {
        std::vector<std::string> lines = base;
        std::swap(lines[a], lines[b]);
        return lines;
    };
    std::vector<std::string> eleven = {";[FILEHEAD]=1\t2\t1\t0"};
    for (int s = 0; s < 11; ++s) {
        const std::vector<std::string> rec = SplitLines(ReadFixture("recalculated.dat"));
        std::vector<std::string> session(rec.begin() + 1, rec.end());
        session.erase(session.begin() + 8);  // no ";RecalVars=" in a data file
        if (s > 0) {
            // The first session keeps its own opening line from the fixture; the later ones open
            // with the key for a further session and keep the values after the '='.
            session[0] = ";[NEWSESSION]=" + session[0].substr(session[0].find('=') + 1);
        }
        eleven.insert(eleven.end(), session.begin(), session.end());
    }
    int eleventh = 0;  // the line that opens the eleventh session
    for (size_t i = 0, seen = 0; i < eleven.size(); ++i) {
        // The count goes up only for lines that pass both tests before it, because && stops at the
        // first one that fails. It equals 11 once, and adding 1 turns the index into a line
        // number.
        if (eleven[i].rfind(";[", 0) == 0 && eleven[i].find("SESSION") != std::string::npos &&
            ++seen == 11) {
            eleventh = static_cast<int>(i) + 1;
        }
    }
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int status;
        int lineType;
        int lineNumber;
        const char* box;  // a report shown at once
    };
    const Case cases[] = {
        {"general before the header line", swapped(2, 3), 21, 5, 3, nullptr},
        {"probe vars with two values", replaced(";ProbeInfoVars=", ";ProbeInfoVars=1\t2"), 20, 71,
         6, nullptr},
        {"unknown key", replaced(";SteadyPN=", ";Bogus=1"), 8, -1, 28, "Line = ';Bogus=1'"},
        {"treatment before the columns", replaced(";KFLAdapt=", ";Treatment=3\t1\t0"), 21, 50, 12,
         nullptr},
        {"response in a timed recording",
         replaced(";Recording=3", ";Recording=2\t1.00\t0.00\t0\t0.00"), 26, 8, 13, nullptr},
        {"level in a timed recording",
         twice(";Recording=3", ";Recording=2\t1.00\t0.00\t0\t0.00",
               ";ResponseDetails=", ";KeyPress=0"),
         34, 10, 23, nullptr},
        {"eleven sessions", eleven, 29, 3, eleventh, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file("defect.dat", JoinLines(c.lines));
        Loaded l;
        if (c.box != nullptr) {
            // Has to be set up before Load, which shows the box while it runs. Contains compares a
            // part of the text, so the rest of the message may change freely.
            l.host.ExpectMessageBox(c.box, platform::IDOK, platform::ScriptedHost::Match::Contains);
        }
        // The head is intact in these files, so Open succeeds and the defect shows up in Load.
        ASSERT_EQ(l.reader.Open(file.Path(), 8000), 1);
        EXPECT_EQ(l.reader.Load(nullptr, 0), 0);
        EXPECT_EQ(l.reader.GetStatusCode(), c.status);
        EXPECT_EQ(l.reader.GetLineType(), c.lineType);
        EXPECT_EQ(l.reader.GetLineCount(), c.lineNumber);
        EXPECT_EQ(l.reader.GetSessionCount(), 0);  // nothing half-loaded is kept
        EXPECT_EQ(l.reader.GetMode(), ReaderMode::kIdle);
        l.host.Verify();
    }
}

TEST(CRecordFileReaderTest, FileChangedBetweenLoadAndWalk) {
    const std::string original = ReadFixture("every-line.dat");
    ScratchFile file("changed.dat", original);
    Loaded l;
    ASSERT_EQ(l.reader.Open(file.Path(), 8000), 1);
    ASSERT_EQ(l.reader.Load(nullptr, 0), 1);
    std::string edited = original;
    // The new name has the same length, so no line moves and the file size stays equal. The walk
    // can tell the files apart only by comparing the content of the line with what was loaded, and
    // it stops at that line, the fourth.
    edited.replace(edited.find("Anna"), 4, "Olga");
    file.Write(edited);
    ASSERT_EQ(l.reader.SetMode(ReaderMode::kExportWalk, 0), 1);
    ASSERT_EQ(l.reader.Rewind(), 1);
    int type = 0;
    while ((type = l.reader.ProcessNextLine(ReaderMode::kExportWalk, nullptr, nullptr, nullptr,
                                            nullptr)) > 0) {
    }
    EXPECT_EQ(type, CRecordFileReader::kLineFailed);
    EXPECT_EQ(l.reader.GetStatusCode(), 30);
    EXPECT_EQ(l.reader.GetLineType(), 5);
    EXPECT_EQ(l.reader.GetLineCount(), 4);
}

TEST(CRecordFileReaderTest, LinesBeforeAnySessionAreRefused) {
    struct Case {
        const char* line;
        int status;
        int lineType;
    };
    // A line that needs a session is refused whatever its kind. Key lines give status 21 and a
    // record gives 25, so a caller can tell the two apart.
    const Case cases[] = {
        {";Comment=early", 21, 6},
        {";ControlB4=350\t10\t25\t1000\t1\t0", 21, 154},
        {";[CURRENTDATA]", 21, 100},
        {"3\t14\t9\t31\t1\t4\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1", 25, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScratchFile file("early.dat", JoinLines({";[FILEHEAD]=1\t2\t1\t0", c.line}));
        Loaded l;
        ASSERT_EQ(l.reader.Open(file.Path(), 8000), 1);
        EXPECT_EQ(l.reader.Load(nullptr, 0), 0);
        EXPECT_EQ(l.reader.GetStatusCode(), c.status);
        EXPECT_EQ(l.reader.GetLineType(), c.lineType);
    }
}

}  // namespace
