// The run hands the records it accepts without a pause to worker threads in
// batches; what it writes and the graph it shows must not depend on that.

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/dialogs/tests/RecalFixture.h"

using namespace recalfiles;

namespace {

constexpr int kLar = CRecalLine::kLar;
constexpr int kRb = CRecalLine::kRb;

// One session of 40 records (every fifth of probe type 2, not
// recalculated), a comment after the fifteenth, block settings that change
// after the twenty-fifth and a new leaf area from the thirty-fifth; then a
// second session of 12 records whose last line has no line end: a record
// a power cut stopped, which is no record.
std::string ManyRecords() {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    s += SessionHead(";[SESSIONTIME]=", 30);
    s += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    s += ";Treatment=3\t1\t0\r\n";
    for (int sec = 0; sec < 40; ++sec) {
        if (sec == 15) {
            s += ";Comment=half way\r\n";
        }
        if (sec == 25) {
            s += ";ControlB2=4\t1\t0\t0.80\t0.30\t1\t2\t0.40\r\n";
        }
        s += Record(30, sec, sec % 5 == 4 ? 2 : 4, sec >= 35 ? "6.00" : "5.00");
    }
    s += SessionHead(";[NEWSESSION]=", 45);
    s += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    for (int sec = 0; sec < 12; ++sec) {
        s += Record(45, sec, 5);
    }
    s.resize(s.size() - 2);
    return s;
}

// The view of the tests, keeping the last session's graph as the end shows
// it.
class GraphView : public TestRecalView {
public:
    explicit GraphView(const CRecordFileReader& reader) : m_reader(reader) {}
    void ShowInformation() override {
        TestRecalView::ShowInformation();
        const CDataSession* session = m_reader.PeekCurrentSession();
        ASSERT_NE(session, nullptr);
        const auto points = session->GetRecalculatedPoints();
        graph.assign(points.begin(), points.end());
    }
    std::vector<GraphPoint> graph;

private:
    const CRecordFileReader& m_reader;
};

struct Outcome {
    std::string written;
    std::vector<int> pauses;  // minute * 100 + second
    std::vector<GraphPoint> graph;
    std::vector<std::string> events;
    // Stretches of records the load found that the run took whole.
    size_t marked = 0;
    // Batches and blocks handed to other threads.
    size_t handOffs = 0;
};

// The file recalculated with the leaf area and RB overridden, pausing on
// changes; at the comment RB goes from 0.30 to 0.35.
// touched: the file's times change after its load, as a change would make
// them.
Outcome Recalculate(unsigned workers, size_t batchLines, size_t runBytes, bool touched = false,
                    const std::string& text = ManyRecords()) {
    platform::ScriptedHost host;
    testfiles::ScratchFolder folder;
    const std::string input = folder.Write("in.dat", text);
    const std::string output = folder.File("out.mod");
    CRecordFileReader reader(host);
    reader.SetForRecalculation(true);
    EXPECT_EQ(reader.Open(input, 8000), 1);
    EXPECT_EQ(reader.Load(nullptr, 0), 1) << reader.GetStatusCode();
    if (touched) {
        EXPECT_TRUE(testfiles::SetOtherTimes(input));
    }
    GraphView view(reader);
    CRecalRun run(host, reader, view, res::TabrixStringTable());
    run.SetWorkers(workers);
    run.SetBatchLines(batchLines);
    run.SetRunBytes(runBytes);
    run.SetOverrideFlags(kLar | kRb);
    run.SetProcessingOptions(CRecalRun::kPauseOnChange);
    EXPECT_EQ(run.Start(input, output), 1);
    Outcome outcome;
    while (run.IsRunning() == 1 && run.IsPaused() == 1) {
        const CRecalLine& line = run.GetRecalLine();
        const int at = static_cast<int>(line.GetFieldValue(CRecalLine::kColMin, 1)) * 100 +
                       static_cast<int>(line.GetFieldValue(CRecalLine::kColSec, 1));
        outcome.pauses.push_back(at);
        if (at == 3000) {
            view.edits[kLar] = "2.50";
        }
        if (at == 3015) {
            view.edits[kRb] = "0.35";
            run.PreviewRecalculation();
        }
        run.OnOk();
    }
    outcome.handOffs = run.GetHandOffs();
    outcome.written = testfiles::ReadBytes(output);
    outcome.graph = view.graph;
    outcome.events = view.events;
    outcome.marked = reader.GetMarkedRunsTaken();
    return outcome;
}

TEST(RecalBatches, WorkersWriteAndShowWhatTheCallersThreadDoes) {
    const Outcome alone = Recalculate(0, 1, 0);
    // The file exercises what it is meant to: pauses at the first record of
    // each session, after the comment and at the new leaf area; a
    // ";RecalVars=" line for the first RB, the changed one and the second
    // session's; every line copied or worked out but the cut-off last one.
    EXPECT_EQ(alone.pauses, (std::vector<int>{3000, 3015, 3035, 4500}));
    const auto in = Lines(ManyRecords());
    const auto out = Lines(alone.written);
    ASSERT_EQ(out.size(), in.size() - 1 + 3);
    EXPECT_EQ(std::count(out.begin(), out.end(), ";RecalVars=0.90\t0.35\t0.50"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), ";RecalVars=0.90\t0.30\t0.50"), 2);
    EXPECT_EQ(out.back().substr(0, 13), "3\t14\t9\t45\t10\t");
    EXPECT_EQ(alone.written.substr(alone.written.size() - 2), "\r\n");
    EXPECT_EQ(alone.graph.size(), 11u);
    ASSERT_EQ(alone.events.size(), 2u);

    // Runs of records between the pauses (the new leaf area, overridden,
    // inside a stretch of records: the run ends before it), of one record's
    // bytes, a few records and as many as come.
    for (unsigned workers : {0U, 3U, 7U}) {
        for (size_t batchLines : {size_t{1}, size_t{3}, size_t{7}, size_t{4096}}) {
            for (size_t runBytes : {size_t{0}, size_t{1}, size_t{300}, kRecalRunBytes}) {
                SCOPED_TRACE(testing::Message() << workers << " workers, " << batchLines
                                                << " lines, runs of " << runBytes << " bytes");
                const Outcome batched = Recalculate(workers, batchLines, runBytes);
                EXPECT_TRUE(testfiles::SameBytes(alone.written, batched.written));
                EXPECT_EQ(batched.pauses, alone.pauses);
                EXPECT_EQ(batched.graph, alone.graph);
                EXPECT_EQ(batched.events.front(), "information");
            }
        }
    }
}

// The stretches of records the load found are taken whole where the run
// would take each of their records; where it would not (records of another
// probe, a new leaf area while it is overridden) it reads them one by one.
// Either way it writes, pauses and shows what it does when the file changed
// after its load and every record is looked at again.
TEST(RecalBatches, StretchesTheLoadFoundAreTakenWhole) {
    // Records over more than one read of the file: a comment, a record of
    // another probe and a new leaf area for a hundred records in the first
    // session, as in the fixture above the second.
    std::string text = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    text += SessionHead(";[SESSIONTIME]=", 30);
    text += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    for (int n = 0; n < 1500; ++n) {
        if (n == 400) {
            text += ";Comment=a third of the way\r\n";
        }
        text +=
            Record(30 + n / 60, n % 60, n == 700 ? 2 : 4, n >= 1000 && n < 1100 ? "6.00" : "5.00");
    }
    const std::string many = ManyRecords();
    text += many.substr(many.find(";[NEWSESSION]="));
    for (unsigned workers : {0U, 3U}) {
        for (size_t runBytes : {size_t{300}, kRecalRunBytes}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, runs of " << runBytes);
            const Outcome read = Recalculate(workers, 4096, runBytes, true, text);
            const Outcome taken = Recalculate(workers, 4096, runBytes, false, text);
            EXPECT_EQ(read.pauses, (std::vector<int>{3000, 3640, 4640, 4820, 4500}));
            EXPECT_EQ(read.marked, 0u);
            EXPECT_EQ(taken.marked > 0, runBytes == kRecalRunBytes) << taken.marked;
            EXPECT_TRUE(testfiles::SameBytes(read.written, taken.written));
            EXPECT_EQ(taken.pauses, read.pauses);
            EXPECT_EQ(taken.graph, read.graph);
        }
    }
}

// A walk that pauses at nearly every record (each with a leaf area of its
// own, the leaf area overridden) takes every pause on its own thread: the
// records worked out and the lines written between two pauses are too few
// to pay for a hand-off. Where records come without a pause, the workers
// take them; either way the output is the same.
TEST(RecalBatches, PausesAtNearlyEveryRecordHandNothingToOtherThreads) {
    const auto file = [](bool ownLeafAreas) {
        std::string text = ";[FILEHEAD]=1\t2\t1\t0\r\n";
        text += SessionHead(";[SESSIONTIME]=", 30);
        text += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
        for (int n = 0; n < 300; ++n) {
            const std::string lar = platform::Format("%.2f", ownLeafAreas ? 3.0 + n % 7 : 5.0);
            text += Record(30 + n / 60, n % 60, n % 9 == 8 ? 2 : 4, lar.c_str());
        }
        return text;
    };
    for (const bool ownLeafAreas : {true, false}) {
        SCOPED_TRACE(ownLeafAreas ? "a leaf area each" : "one leaf area");
        const std::string text = file(ownLeafAreas);
        const Outcome alone = Recalculate(0, 16, kRecalRunBytes, false, text);
        for (const size_t batchLines : {size_t{16}, size_t{4096}}) {
            SCOPED_TRACE(testing::Message() << "batches of " << batchLines);
            const Outcome threads = Recalculate(3, batchLines, kRecalRunBytes, false, text);
            EXPECT_TRUE(testfiles::SameBytes(alone.written, threads.written));
            EXPECT_EQ(threads.pauses, alone.pauses);
            EXPECT_EQ(threads.graph, alone.graph);
            if (ownLeafAreas) {
                EXPECT_GT(threads.pauses.size(), 200u);
                EXPECT_EQ(threads.handOffs, 0u);
            } else {
                EXPECT_EQ(threads.pauses.size(), 1u);
                EXPECT_EQ(threads.handOffs > 0, batchLines == 16) << threads.handOffs;
            }
        }
    }
}

// At every pause the records before it are in the session's graph, and a
// cancel there keeps every line before the paused record, whichever threads
// worked them out and wrote them: the walk hands lines to the writer
// without waiting for it except at a pause and at the end.
TEST(RecalBatches, CancelAtAPauseKeepsEveryLineBeforeIt) {
    const auto pausesOf = [](unsigned workers, size_t batchLines, size_t runBytes, size_t cancelAt,
                             std::vector<size_t>& points) {
        platform::ScriptedHost host;
        CaseRun r(host, ManyRecords());
        r.run.SetWorkers(workers);
        r.run.SetBatchLines(batchLines);
        r.run.SetRunBytes(runBytes);
        r.run.SetOverrideFlags(kLar);
        r.run.SetProcessingOptions(CRecalRun::kPauseOnChange);
        r.run.Start(r.input, r.output);
        while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
            const CDataSession* session = r.reader.PeekCurrentSession();
            EXPECT_NE(session, nullptr);
            points.push_back(session != nullptr ? session->GetRecalculatedPoints().size() : 0);
            if (points.size() == cancelAt + 1) {
                host.ExpectMessageBox("Halt processing of Data File?", platform::IDYES);
                host.ExpectMessageBox("Delete output file?", platform::IDNO,
                                      platform::ScriptedHost::Match::Contains);
                r.run.OnCancel();
                break;
            }
            r.run.OnOk();
        }
        EXPECT_EQ(r.run.IsRunning(), 0);
        return testfiles::ReadBytes(r.output);
    };
    std::vector<size_t> alonePoints;
    const std::string whole = pausesOf(0, 1, 0, 99, alonePoints);
    // The first record of each session, after the comment, the new leaf area.
    ASSERT_EQ(alonePoints, (std::vector<size_t>{0, 12, 28, 0}));
    const auto out = Lines(whole);
    const auto in = Lines(ManyRecords());
    for (size_t cancelAt = 0; cancelAt < alonePoints.size(); ++cancelAt) {
        for (unsigned workers : {0U, 3U}) {
            for (size_t batchLines : {size_t{3}, size_t{4096}}) {
                for (size_t runBytes : {size_t{0}, kRecalRunBytes}) {
                    SCOPED_TRACE(testing::Message()
                                 << "cancel at pause " << cancelAt << ", " << workers
                                 << " workers, " << batchLines << " lines, runs of " << runBytes);
                    std::vector<size_t> points;
                    const auto kept =
                        Lines(pausesOf(workers, batchLines, runBytes, cancelAt, points));
                    EXPECT_EQ(points, std::vector<size_t>(alonePoints.begin(),
                                                          alonePoints.begin() + cancelAt + 1));
                    // The lines before the paused record as the whole run wrote
                    // them, and no more: without the ";RecalVars=" lines, a
                    // line for every input line up to the paused record (a
                    // record with its date and probe type).
                    ASSERT_LT(kept.size(), out.size());
                    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), out.begin()));
                    std::vector<std::string> copied;
                    std::copy_if(
                        kept.begin(), kept.end(), std::back_inserter(copied),
                        [](const std::string& line) { return !line.starts_with(";RecalVars="); });
                    ASSERT_LT(copied.size(), in.size());
                    const auto head = [](const std::string& line) {
                        return line.starts_with(";") ? line : line.substr(0, line.find("\t365"));
                    };
                    for (size_t i = 0; i < copied.size(); ++i) {
                        EXPECT_EQ(head(copied[i]), head(in[i])) << i;
                    }
                    const std::vector<int> pausedAt = {3000, 3015, 3035, 4500};
                    const auto paused = Fields(in[copied.size()]);
                    ASSERT_EQ(paused.size(), 22u) << in[copied.size()];
                    EXPECT_EQ(std::stoi(paused[3]) * 100 + std::stoi(paused[4]),
                              pausedAt[cancelAt]);
                }
            }
        }
    }
}

// A record that cannot be read, many batches into the file (it changed
// after the load): the walk stops there with the error report, and every
// line before it is written, whichever thread worked them out.
TEST(RecalBatches, UnreadableRecordKeepsEveryLineBeforeIt) {
    const std::string bad = Record(30, 22, 4);
    // Too few fields, and one too many, in the middle of a stretch of
    // records taken as runs: the run ends before it; a ';' inside a record
    // is found on a worker, the reader's message given for it in turn.
    struct Case {
        const char* line;
        // The reader's own report comes first where it makes one.
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {"3\t14\t9\t30\t22\t4\tx\r\n", {"Errors encountered processing"}},
        {"3\t14\t9\t30\t22\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t"
         "180.50\t1\t26.40\t9.80\t250.10\t1013\t0\t0\r\n",
         {"Errors encountered processing"}},
        {"3\t14\t9\t30\t22\t4\t365.20\t-12.40\t1200\t18.30\t4.20\t25.10\t5.00\t300.00\t2.10\t"
         "180.50\t1\t26.40\t9.80\t250.10;\t1013\t0\r\n",
         {"At line 38", "Errors encountered processing"}},
    };
    for (const Case& c : cases) {
        const char* badLine = c.line;
        std::string text = ManyRecords();
        const size_t at = text.find(bad);
        ASSERT_NE(at, std::string::npos);
        const std::string before = text.substr(0, at);
        text.replace(at, bad.size(), badLine);
        for (unsigned workers : {0U, 3U}) {
            for (size_t runBytes : {size_t{0}, size_t{300}, kRecalRunBytes}) {
                SCOPED_TRACE(testing::Message()
                             << badLine << workers << " workers, runs of " << runBytes);
                platform::ScriptedHost host;
                CaseRun r(host, ManyRecords());
                testfiles::WriteBytes(r.input, text);
                r.run.SetWorkers(workers);
                r.run.SetBatchLines(3);
                r.run.SetRunBytes(runBytes);
                r.run.SetProcessingOptions(0);
                for (const char* message : c.messages) {
                    host.ExpectMessageBox(message, platform::IDOK,
                                          platform::ScriptedHost::Match::Contains);
                }
                r.run.Start(r.input, r.output);
                while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
                    r.run.OnOk();
                }
                EXPECT_EQ(r.run.IsRunning(), 0);
                const auto in = Lines(before);
                const auto out = Lines(testfiles::ReadBytes(r.output));
                ASSERT_EQ(out.size(), in.size());
                EXPECT_EQ(Fields(out.back())[4], "21");
                EXPECT_TRUE(r.view.events.empty());
            }
        }
    }
}

// The disk fills while a file of many blocks is written: the run stops with
// the write error, whichever threads worked the records out and wrote them,
// the message names the output and the cause, and an older output of that
// name keeps its bytes; nothing is left beside it.
TEST(RecalBatches, AWriteThatFailsStopsTheRunAndKeepsTheOlderOutput) {
    std::string text = ";[FILEHEAD]=1\t2\t1\t0\r\n" + SessionHead(";[SESSIONTIME]=", 30) +
                       ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    for (int i = 0; i < 30000; ++i) {
        text += Record(i / 60 % 60, i % 60, i % 5 == 4 ? 2 : 4);
    }
    const std::string older = ";[FILEHEAD]=1\t2\t1\t0\r\nan older output";
    for (unsigned workers : {0U, 3U}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        platform::ScriptedHost host;
        CaseRun r(host, text);
        testfiles::WriteBytes(r.output, older);
        r.run.SetWorkers(workers);
        r.run.SetProcessingOptions(0);
        host.ExpectMessageBox("Unable to write to output file\r\n'" + r.output +
                                  "'\r\nFile Error [Disk is Full]\r\n[The existing file was not "
                                  "changed]\r\n\r\nStopping.",
                              platform::IDOK);
        {
            // Written a mebibyte at a time: the second block does not fit.
            const testfiles::FileSizeLimit full(size_t{3} << 19);
            r.run.Start(r.input, r.output);
            while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
                r.run.OnOk();
            }
        }
        EXPECT_EQ(r.run.IsRunning(), 0);
        EXPECT_EQ(r.run.GetRunStatus().GetStatusCode(), 22);
        EXPECT_TRUE(r.view.events.empty());
        host.Verify();
        EXPECT_EQ(testfiles::ReadBytes(r.output), older);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.folder.Path()),
                                std::filesystem::directory_iterator()),
                  2)
            << "the input and the older output alone";
    }
}

}  // namespace
