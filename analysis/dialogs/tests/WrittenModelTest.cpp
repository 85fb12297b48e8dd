// The model of a recalculated file built while the run writes it, handed to
// the reader that opens the file next, against the model a load of the file
// gives: the same in every part a reader shows, and the same exports.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <sstream>

#include "analysis/dialogs/CExportRun.h"
#include "analysis/dialogs/tests/RecalFixture.h"
#include "analysis/model/tests/ModelDescription.h"
#include "platform/core/FileFaults.h"

using modeltest::Describe;
using namespace recalfiles;

namespace {

constexpr int kRecalculated = 10000;

// The exports the dialog can make of a loaded file, one after the other.
std::string ExportAll(CRecordFileReader& reader, const std::string& folder) {
    using namespace exportflags;
    const ExportChoices choices[] = {
        {kRecalculated, kAllFields, kBodyInfo | kTreatments, kDateDmy, kTabDot},
        {kRecalculated, kAllFields,
         kSessionInfo | kUserInfo | kSystemInfo | kProbe | kSessionTime | kBodyInfo | kComments |
             kTreatments | kGroupByTreatment,
         kDateMdy, kCsvDot},
        {kRecalculated, kDateTime | kPn | kCi, kDataOnly, kDateNone, kTabComma},
    };
    std::string all;
    int n = 0;
    for (const ExportChoices& c : choices) {
        const std::string path = folder + "/export" + std::to_string(n++) + ".tab";
        CExportOutputFile output(path);
        EXPECT_EQ(output.Create(), 1);
        CExportRun run(reader, output.Writer(), c);
        const int done = run.Run();
        EXPECT_EQ(output.Finish(), 1);
        all += "run " + std::to_string(done) + " " + std::to_string(run.GetRecordsWritten()) +
               " of " + std::to_string(run.GetTotalRecords()) + " error " +
               std::to_string(run.GetErrorCode()) + "\n" + testfiles::ReadBytes(path);
        reader.EndMode(ReaderMode::kExportWalk);
    }
    return all;
}

// A file of a few thousand records in three sessions: probe types 4, 5 and
// 2 in turn, a comment and a treatment every so often, the leaf area of the
// file changing once.
std::string ManyRecords() {
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    const char* const keys[] = {";[SESSIONTIME]=", ";[NEWSESSION]=", ";[NEWSESSION]="};
    for (int session = 0; session < 3; ++session) {
        s += SessionHead(keys[session], 10 + session);
        s += ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
        s += ";Treatment=3\t1\t0\r\n";
        for (int r = 0; r < 1500; ++r) {
            if (r % 97 == 50) {
                s += platform::Format(";Comment=note %d\r\n", r);
            }
            if (r % 211 == 100) {
                s += platform::Format(";Treatment=3\t%d\t0\r\n", 1 + (r / 211) % 2);
            }
            const int pt = r % 3 == 2 ? 2 : 4 + r % 2;
            s += Record(r / 60 % 60, r % 60, pt, r < 700 ? "5.00" : "6.00");
        }
    }
    return s;
}

std::string Fixture(const char* name) {
    return testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/" + name);
}

}  // namespace

// Runs that end with the file: the model handed over is the one a load of
// the file gives, and so are the exports of either.
TEST_F(RecalFixture, ModelBuiltWhileWritingIsTheLoadedOne) {
    struct Case {
        const char* name;
        std::string text;
        int options;
        unsigned workers;
        size_t batchLines;
        size_t runBytes;
        std::function<void(CRecalRun&, TestRecalView&, int)> atPause;
    };
    const auto lar = [](CRecalRun& r, TestRecalView& v, int) {
        v.edits[CRecalLine::kLar] = "2.50";
        r.PreviewRecalculation();
    };
    const auto blockValues = [](CRecalRun& r, TestRecalView& v, int) {
        r.SetOverrideFlags(CRecalLine::kLar | CRecalLine::kRb | CRecalLine::kTrans |
                           CRecalLine::kRsFract);
        v.edits[CRecalLine::kRb] = "0.30";
        v.edits[CRecalLine::kTrans] = "0.17";
        v.edits[CRecalLine::kRsFract] = "0.50";
        r.PreviewRecalculation();
    };
    const Case cases[] = {
        {"leaf area", TwoSessions(), 0, 2, 4096, kRecalRunBytes, lar},
        // One record skipped, RB changed: ";RecalVars=" lines.
        {"skip and RB", TwoSessions(), CRecalRun::kStepByStep, 2, 4096, kRecalRunBytes,
         [](CRecalRun& r, TestRecalView& v, int at) {
             if (at == 3004) {
                 r.OnSkip();
             } else if (at == 4501) {
                 r.SetOverrideFlags(CRecalLine::kLar | CRecalLine::kRb);
                 v.edits[CRecalLine::kRb] = "0.35";
                 r.PreviewRecalculation();
             }
         }},
        {"energy balance", TwoSessions(), 0, 0, 4096, kRecalRunBytes,
         [](CRecalRun& r, TestRecalView& v, int) {
             r.SetOverrideFlags(CRecalLine::kLar | CRecalLine::kPar |
                                CRecalLine::kLeafTempByBalance);
             v.edits[CRecalLine::kPar] = "1500";
             r.PreviewRecalculation();
         }},
        // Many batches and runs, on workers and on the walk's thread alone.
        {"many records", ManyRecords(), CRecalRun::kPauseOnChange, 3, 64, 2048, lar},
        {"many records, one thread", ManyRecords(), 0, 0, 7, 512, lar},
        {"many records, one by one", ManyRecords(), 0, 2, 4096, 0, lar},
        // Fluorescence records and results between them; a batch response
        // over the turn of a year. Neither file gives block settings.
        {"fluorescence", Fixture("kfl-traces.dat"), 0, 2, 4096, kRecalRunBytes, blockValues},
        {"batch response", Fixture("batch-two-levels.dat"), 0, 2, 4096, kRecalRunBytes,
         blockValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun r(host, c.text);
        r.run.SetWorkers(c.workers);
        r.run.SetBatchLines(c.batchLines);
        r.run.SetRunBytes(c.runBytes);
        r.run.SetProcessingOptions(c.options);
        std::shared_ptr<CRecordFileReader> built;
        r.view.onFinished = [&] { built = r.run.TakeWrittenModel(); };
        ASSERT_EQ(r.run.Start(r.input, r.output), 1);
        int guard = 0;
        while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1 && ++guard < 10000) {
            const CRecalLine& line = r.run.GetRecalLine();
            const int at = static_cast<int>(line.GetFieldValue(CRecalLine::kColMin, 1)) * 100 +
                           static_cast<int>(line.GetFieldValue(CRecalLine::kColSec, 1));
            c.atPause(r.run, r.view, at);
            if (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
                r.run.OnOk();
            }
        }
        ASSERT_EQ(r.run.IsRunning(), 0);
        ASSERT_EQ(r.view.events.back(), "finished " + r.output);
        ASSERT_TRUE(built) << "no model handed over";

        CRecordFileReader loaded(host);
        ASSERT_EQ(loaded.Open(r.output, kRecalculated), 1);
        ASSERT_EQ(loaded.Load(nullptr, 0), 1);
        CRecordFileReader taken(host);
        ASSERT_EQ(taken.Open(r.output, kRecalculated), 1);
        ASSERT_EQ(taken.LoadBuilt(*built), 1);
        EXPECT_FALSE(built->IsBuilt()) << "a model is taken once";

        const std::string model = Describe(loaded);
        EXPECT_EQ(Describe(taken), model);
        // The model's exports take the stretches of records the run wrote
        // whole; the loaded file's are made from every line read again
        // (its times changed since the load).
        const std::string exports = ExportAll(taken, folder.Path());
        if (std::string_view(c.name).starts_with("many records") && c.runBytes > 0) {
            EXPECT_GT(taken.GetMarkedRunsTaken(), 0u);
        }
        ASSERT_TRUE(testfiles::SetOtherTimes(r.output));
        EXPECT_EQ(ExportAll(loaded, folder.Path()), exports);
        EXPECT_EQ(loaded.GetMarkedRunsTaken(), 0u);
        EXPECT_NE(exports.find("run 1 "), std::string::npos);
    }
}

namespace {

// A run over the two-session file to its end, accepting every pause: the
// model it hands over.
std::shared_ptr<CRecordFileReader> RunToTheEnd(CaseRun& r) {
    std::shared_ptr<CRecordFileReader> built;
    r.view.onFinished = [&] { built = r.run.TakeWrittenModel(); };
    r.run.SetProcessingOptions(0);
    r.run.Start(r.input, r.output);
    while (r.run.IsRunning() == 1 && r.run.IsPaused() == 1) {
        r.run.OnOk();
    }
    return built;
}

}  // namespace

// The model is taken only for the very file written, as it was written;
// otherwise the file is loaded as any other. A change made after the run
// is told by the file's size or times (here set apart from the run's).
TEST_F(RecalFixture, ModelIsRefusedForAnyOtherFileOrState) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        int fileType;
        // Changes the file (or opens another); the path to open.
        std::function<std::string(const std::string& output)> change;
    };
    const auto later = [](const std::string& path) {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3));
    };
    const Case cases[] = {
        {"as written", kRecalculated, [](const std::string& o) { return o; }},
        {"opened as a data file", 8000, [](const std::string& o) { return o; }},
        {"a line added", kRecalculated,
         [](const std::string& o) {
             testfiles::WriteBytes(o, testfiles::ReadBytes(o) + Record(45, 9, 4));
             return o;
         }},
        {"a byte changed in place", kRecalculated,
         [&](const std::string& o) {
             std::string bytes = testfiles::ReadBytes(o);
             bytes[bytes.find("half way")] = 'H';
             testfiles::WriteBytes(o, bytes);
             later(o);
             return o;
         }},
        {"the same bytes in another file put in its place", kRecalculated,
         [](const std::string& o) {
             testfiles::WriteBytes(o + ".copy", testfiles::ReadBytes(o));
             fs::rename(o + ".copy", o);
             return o;
         }},
        {"a copy elsewhere", kRecalculated,
         [](const std::string& o) {
             fs::copy_file(o, o + ".mod");
             return o + ".mod";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseRun r(host, TwoSessions());
        const std::shared_ptr<CRecordFileReader> built = RunToTheEnd(r);
        ASSERT_TRUE(built);
        const std::string path = c.change(r.output);
        CRecordFileReader reader2(host);
        reader2.Open(path, c.fileType);
        const bool same = std::string(c.name) == "as written";
        EXPECT_EQ(reader2.LoadBuilt(*built), same ? 1 : 0);
        EXPECT_EQ(built->IsBuilt(), !same) << "kept for the file it was built of";
        EXPECT_EQ(reader2.GetMode(), same ? ReaderMode::kLoaded : ReaderMode::kIdle);
        if (!same) {
            EXPECT_EQ(reader2.GetSessionCount(), 0);
            EXPECT_EQ(reader2.Load(nullptr, 0), 1) << "then loaded as any file";
        }
        // A reader that has loaded takes no model.
        EXPECT_EQ(reader2.LoadBuilt(*built), 0);
    }
}

// A run that does not end with the file hands no model over; one whose
// output could not be put in place neither.
TEST_F(RecalFixture, RunsEndedEarlyHandNoModelOver) {
    {
        SCOPED_TRACE("cancelled");
        CaseRun r(host, TwoSessions());
        r.run.SetProcessingOptions(0);
        r.run.Start(r.input, r.output);
        r.run.OnOk();
        host.ExpectMessageBox("Halt processing of Data File?", platform::IDYES);
        host.ExpectMessageBox("Recalcualtion Canceled.", platform::IDNO,
                              platform::ScriptedHost::Match::Contains);
        r.run.OnCancel();
        EXPECT_EQ(r.run.IsRunning(), 0);
        EXPECT_EQ(r.run.TakeWrittenModel(), nullptr);
    }
    {
        SCOPED_TRACE("stopped by a record changed after the load");
        CaseRun r(host, TwoSessions());
        std::string text = TwoSessions();
        const std::string record = Record(30, 4, 4);
        text.replace(text.find(record), record.size(), "3\t14\t9\t30\t4\t4\tx\r\n");
        testfiles::WriteBytes(r.input, text);
        host.ExpectMessageBox("Errors encountered processing", platform::IDOK,
                              platform::ScriptedHost::Match::Contains);
        EXPECT_EQ(RunToTheEnd(r), nullptr);
        EXPECT_EQ(r.run.TakeWrittenModel(), nullptr);
    }
    {
        SCOPED_TRACE("not renamed into place");
        CaseRun r(host, TwoSessions());
        platform::FileFaults faults;
        faults.Fail(platform::FileOp::rename, 1, EACCES, "out.mod");
        host.ExpectMessageBox("Unable to write to output file\r\n'" + r.output +
                                  "'\r\nFile Error [Access Denied]\r\n[No file was written]",
                              platform::IDOK);
        EXPECT_EQ(RunToTheEnd(r), nullptr);
        EXPECT_TRUE(r.view.events.empty()) << "nothing to show or export";
        EXPECT_FALSE(std::filesystem::exists(r.output));
    }
}
