// Every writer of a file that may already hold a person's work, made to fail
// at each step of its writing: the first, a middle and the last write, the
// open, the flush, the close and the rename, with a full disk, a failing
// disk and a refused access. After each, the older file keeps its bytes, no
// temporary file is left beside it, and what the person is told names the
// file and the cause.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/dialogs/CExportDataDlg.h"
#include "analysis/dialogs/CRecalRun.h"
#include "analysis/dialogs/tests/RecalFixture.h"
#include "analysis/model/CProcessingOptions.h"
#include "analysis/model/CRecordFileReader.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "lib/records/CRecordFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/FileFaults.h"
#include "platform/testing/FakeLauncher.h"
#include "platform/testing/FaultTable.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"
#include "resources/TabrixStrings.h"

namespace {

using platform::FileOp;

// The person: answers every message box (Yes to a question, else OK) and
// keeps what it said; dialogs and file dialogs as scripted.
class TellingHost : public platform::ScriptedHost {
public:
    // Stands in for the scripted message boxes, so a writer may show as many as it likes without
    // the test expecting each one. The text is kept because the test later searches it for the
    // file's path and the cause.
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
        (void)caption;
        told += text + "\n";
        // The low four bits of type hold the button set and the higher ones the icon and other
        // flags, so they are masked off before the comparison. With the usual Windows values, a
        // question of 0x24 comes down to 4, which is Yes and No.
        const unsigned buttons = type & 0x0F;
        return buttons == platform::MB_YESNO || buttons == platform::MB_YESNOCANCEL
                   ? platform::IDYES
                   : platform::IDOK;
    }
    // Grows over the whole life of the host, one message a line. Messages shown while the inputs
    // are prepared would land here too, which is one reason each run has its own Rig.
    std::string told;
};

// Everything one run needs, built anew for each so that no message, file or loop state passes from
// one fault to the next. The order of the members matters: the loop takes the clock, and ui takes
// the loop and the host, so each must be declared after what it refers to.
struct Rig {
    Rig() { host.Attach(loop); }
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    TellingHost host;
    platform::Ui ui{loop, host};
    testfiles::ScratchFolder folder;
};

// One row of the table the test walks through. The file name has a second use: it also selects
// which file's operations are counted and made to fail, so it must be the name the writer is
// really given.
struct Writer {
    const char* name;
    // The output's name in the folder.
    const char* file;
    // Makes the inputs and the older output.
    std::function<void(Rig&, const std::string& out)> prepare;
    // Writes the output; true when the writer says it was written. What it
    // tells the person goes to the host, or is handed back in told.
    std::function<bool(Rig&, const std::string& out, std::string& told)> write;
};

// A diagnostics file with many rows of the first screen, so that its export
// is written in many steps.
std::string DiagnosticsFile() {
    std::string text = ";Extended Diagnostics\r\n;Analyser Diagnostics\r\n";
    text += ";D1\tAnalyser\tStored Zeros\r\n;D1\tID\tPELNO Time\tRZH\tAZH\tRZC\tAZC\r\n";
    for (int i = 1; i <= 7; ++i) {
        text += "D1\t" + std::to_string(i) + "\t5/3 14:00:00\t1\t2\t3\t4\r\n";
    }
    text += ";D1\tAnalyser\tZero Mode [Warmup]\r\n";
    // The seconds run from 10 to 49, so each time keeps two digits and stays a valid one. With
    // more than 50 rows they would pass 59.
    for (int i = 0; i < 40; ++i) {
        text += "D1\t0\t03/05/2024 14:07:" + std::to_string(10 + i) +
                "\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\r\n";
    }
    return text;
}

// Rows whose writer replaces the output without loading it start from plain text. The settings,
// user and treatment rows load the older file first, so their prepare step makes a valid one with
// the class itself.
std::vector<Writer> Writers() {
    // The lambdas that use this text outlive the function, so they capture it by value with [=]; a
    // capture by reference would dangle once the table is returned.
    const std::string older = "an older file\r\nthat must stay as it is\r\n";
    return {
        {"export", "out.tab",
         [=](Rig& r, const std::string& out) {
             r.folder.Write("in.dat", recalfiles::TwoSessions());
             testfiles::WriteBytes(out, older);
         },
         [](Rig& r, const std::string& out, std::string&) {
             platform::FakeLauncher launcher;
             CExportDataDlg dlg(r.ui);
             dlg.SetLauncher(&launcher);
             int exported = 0;
             r.host.ExpectDialog(CExportDataDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
                 // The count is read from the dialog while it is still open, between the click on
                 // export and the one on done.
                 s.Click(CExportDataDlg::kIdExport).Do([&](platform::Dialog& d) {
                     exported = static_cast<CExportDataDlg&>(d).GetExportCount();
                 });
                 s.Click(CExportDataDlg::kIdDone);
             });
             // The two file dialogs are scripted in the order they are answered: the input first,
             // then the output.
             r.host.ExpectFileDialog(r.folder.File("in.dat"));
             r.host.ExpectFileDialog(out);
             dlg.Run(r.folder.Path(), "", "tabrix.hlp", 8000, r.folder.File("in.dat"));
             r.host.Verify();
             return exported == 1;
         }},
        {"recalculation", "out.mod",
         [=](Rig& r, const std::string& out) {
             r.folder.Write("in.dat", recalfiles::TwoSessions());
             testfiles::WriteBytes(out, older);
         },
         [](Rig& r, const std::string& out, std::string&) {
             CRecordFileReader reader(r.host);
             TestRecalView view;
             CRecalRun run(r.host, reader, view, res::TabrixStringTable());
             run.SetWorkers(0);
             run.SetProcessingOptions(0);
             reader.SetForRecalculation(true);
             // EXPECT and not ASSERT, since this lambda returns a bool and a failing ASSERT
             // returns without a value.
             EXPECT_EQ(reader.Open(r.folder.File("in.dat"), 8000), 1);
             EXPECT_EQ(reader.Load(nullptr, 0), 1);
             run.Start(r.folder.File("in.dat"), out);
             // A run that stops to ask is paused but still running, so OK is pressed until it
             // either goes on by itself or ends.
             while (run.IsRunning() == 1 && run.IsPaused() == 1) {
                 run.OnOk();
             }
             // The run returns no result here, so success is read from the last event the view
             // received, which must name this very output. The check for an empty list comes first
             // because back() needs an element.
             return !view.events.empty() && view.events.back() == "finished " + out;
         }},
        {"diagnostics export", "run_D1.tab",
         [=](Rig& r, const std::string& out) {
             r.folder.Write("run.dia", DiagnosticsFile());
             testfiles::WriteBytes(out, older);
         },
         [](Rig& r, const std::string& out, std::string& told) {
             std::string why;
             const int written =
                 CExtDiagDlg::ExportSection(out, "D1", r.folder.File("run.dia"), &why);
             // The export hands back only the cause, so the path is put in front here to give the
             // text the same form as the other rows.
             told = "'" + out + "'\n" + why;
             return written == 1;
         }},
        {"settings file", "user.set",
         [](Rig& r, const std::string& out) {
             CSetFile set(r.host, r.clock);
             ASSERT_EQ(set.CreateDefaultFile(out), 1);
         },
         [](Rig& r, const std::string& out, std::string&) {
             CSetFile set(r.host, r.clock);
             if (set.GetDetails(out, 0, 0, 1, 0) != 1) {
                 return false;
             }
             // The new value is relative to the one loaded, so the saved bytes differ from the
             // older file whatever the default is. The run without faults requires that
             // difference.
             set.m_Set.SettleTime += 5;
             return set.DoSave() == 1;
         }},
        {"user file", "anna.usr",
         [](Rig& r, const std::string& out) {
             CUserFile user(r.host, r.clock);
             ASSERT_EQ(user.SetNewUserDefaults(out), 1);
             ASSERT_EQ(user.DoSave(out), 1);
         },
         [](Rig& r, const std::string& out, std::string&) {
             CUserFile user(r.host, r.clock);
             if (user.Load(out, 0) != 1) {
                 return false;
             }
             // Changes one stored value, so that a successful save can be told from a file left
             // alone.
             user.SetExportFile("/somewhere/else.opt");
             return user.DoSave(out) == 1;
         }},
        {"treatment file", "plots.trt",
         [](Rig& r, const std::string& out) {
             CTreatmentFile treatments(r.host, r.clock);
             treatments.path = out;
             ASSERT_EQ(treatments.CreateNewFile(out), 1);
         },
         [](Rig& r, const std::string& out, std::string&) {
             CTreatmentFile treatments(r.host, r.clock);
             treatments.path = out;
             if (treatments.Load(0, 0, 1, 0) != 1) {
                 return false;
             }
             treatments.current.Name.Set("North field");
             return treatments.DoSave(0) == 1;
         }},
        {"options file", "Options.opt",
         [](Rig&, const std::string& out) {
             CProcessingOptions options;
             ASSERT_EQ(options.CreateDefaultFile(out), 1);
         },
         [](Rig&, const std::string& out, std::string& told) {
             CProcessingOptions options;
             options.m_dateLayout = 2;
             const int saved = options.SaveToFile(out);
             // Both the name and the cause come from the options object's own last error, so this
             // row also checks that the error records the right path.
             told = "'" + options.GetLastError().m_strFileName + "'\n" +
                    CFileHelper::GetWriteFailureText(options.GetLastError());
             return saved == 1;
         }},
        {"new options file", "New.opt",
         [=](Rig&, const std::string& out) { testfiles::WriteBytes(out, older); },
         [](Rig&, const std::string& out, std::string& told) {
             CProcessingOptions options;
             const int created = options.CreateDefaultFile(out);
             told = "'" + options.GetLastError().m_strFileName + "'\n" +
                    CFileHelper::GetWriteFailureText(options.GetLastError());
             return created == 1;
         }},
        {"data file started anew", "leaf.dat",
         [=](Rig&, const std::string& out) { testfiles::WriteBytes(out, older); },
         [](Rig& r, const std::string& out, std::string& told) {
             CRecordFile file(r.clock);
             const int started = file.OpenTabrix(out, 1);
             // The failure texts are asked for while the record file object still exists; it goes
             // away when the lambda returns.
             told = "'" + out + "'\n" + file.DescribeFailure() + "\n" + file.DescribeCause();
             return started == 1;
         }},
    };
}

// Works in two passes for each writer. A run without faults counts the file operations, and the
// points to fail are chosen from those counts; then each point is tried with each error in a fresh
// folder. A writer that gains or loses a write therefore needs no change here.
TEST(OutputFaults, EveryWriterFailsAtEveryStepAndKeepsTheOlderFile) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        // Once as it should go: how many operations of each kind it makes,
        // and that it does write a new file.
        std::map<FileOp, int> counts;
        {
            Rig r;
            const std::string out = r.folder.File(writer.file);
            writer.prepare(r, out);
            const std::string before = testfiles::ReadBytes(out);
            std::string told;
            // Created after the preparation, so the operations that made the older file are not
            // counted as the writer's.
            platform::FileFaults faults;
            ASSERT_TRUE(writer.write(r, out, told)) << r.host.told << told;
            // Without this a writer that did nothing would pass the later checks that the older
            // bytes are kept.
            EXPECT_NE(testfiles::ReadBytes(out), before) << "the writer changes the file";
            counts = faulttable::Counts(faults, writer.file);
        }
        for (const faulttable::Point& point : faulttable::Points(counts)) {
            for (const faulttable::Error& error : faulttable::kErrors) {
                SCOPED_TRACE(point.Trace(error.number));
                Rig r;
                const std::string out = r.folder.File(writer.file);
                writer.prepare(r, out);
                const bool existed = std::filesystem::exists(out);
                const std::string before = existed ? testfiles::ReadBytes(out) : "";
                // Taken after the preparation, so the input files belong to the expected listing
                // and only what the writer adds or removes shows as a difference.
                const std::set<std::string> entries = faulttable::Entries(r.folder.Path());
                std::string told;
                platform::FileFaults faults;
                // Set after the preparation for the same reason as in the counting run: the nth
                // operation must mean the same one in both.
                faults.Fail(point.step->op, point.nth, error.number, writer.file);
                EXPECT_FALSE(writer.write(r, out, told)) << "a failure reported as success";
                // Proves that the planned step was reached and failed once. With 0 the run would
                // have tested nothing.
                EXPECT_EQ(faults.Injected(), 1);
                EXPECT_EQ(std::filesystem::exists(out), existed);
                EXPECT_TRUE(testfiles::SameBytes(before, testfiles::ReadBytes(out)));
                EXPECT_EQ(faulttable::Entries(r.folder.Path()), entries) << "a file left beside it";
                // A writer may tell the person through a message box or through told, so both are
                // searched together. Lower case on both sides keeps the search for the path from
                // depending on capitals.
                const std::string said = faulttable::Lower(r.host.told + told);
                EXPECT_NE(said.find(faulttable::Lower(out)), std::string::npos) << said;
                // The words are compared with text already in lower case, so the table of errors
                // must hold them in lower case too.
                EXPECT_NE(said.find(error.words), std::string::npos) << said;
            }
        }
    }
}

}  // namespace
