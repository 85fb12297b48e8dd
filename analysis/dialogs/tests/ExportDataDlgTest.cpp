#include "analysis/dialogs/CExportDataDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "analysis/dialogs/CExportOptionsDlgs.h"
#include "analysis/dialogs/CFileActionDlg.h"
#include "analysis/dialogs/CSessionCountDlg.h"
#include "analysis/dialogs/TabrixExports.h"
#include "analysis/dialogs/tests/DataFiles.h"
#include "analysis/dialogs/tests/InformationFixture.h"
#include "analysis/model/CProcessingOptions.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/FakeLauncher.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/Ui.h"

namespace {

using namespace exportflags;
using infotest::operator+;
using platform::Dialog;
using Dlg = CExportDataDlg;
using Script = platform::ScriptedHost::DialogScript;

// The person, who also notes whether the wait cursor was on whenever a
// window was shown at once while the program kept the thread.
class WatchingHost : public platform::ScriptedHost {
public:
    void RedrawNow() override { redrawsWaiting.push_back(WaitDepth() > 0); }
    std::vector<bool> redrawsWaiting;
};

class ExportDataDlgTest : public ::testing::Test {
protected:
    ExportDataDlgTest() { host.Attach(loop); }

    std::string Fixture(const std::string& name) {
        return folder.Write(name, testfiles::ReadBytes(infotest::Fixture(name)));
    }
    static std::string Golden(const std::string& name) {
        return testfiles::ReadBytes(std::string(ORVANE_FIXTURES) + "/export/" + name);
    }
    std::string Program() {
        const std::string path = folder.Write("calc", "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // The dialog to run (Go); script acts on it once it is shown, after the
    // first Open dialog.
    void Run(const std::string& options, int fileType, const std::string& initial,
             std::function<void(Script&)> script) {
        m_options = options;
        m_fileType = fileType;
        m_initial = initial;
        host.ExpectDialog(Dlg::IDD, std::move(script));
        host.ExpectFileDialog(m_firstOpen);
        if (m_firstFilter) {
            host.PickFilter(*m_firstFilter);
        }
        m_queued = true;
    }
    void Go() { dlg.Run(folder.Path(), m_options, "tabrix.hlp", m_fileType, m_initial); }
    // The Open dialog answered with path: the first one, or the next; filter:
    // the one the person picks, else the one shown first stays.
    void OpenWith(const std::optional<std::string>& path, std::optional<int> filter = {}) {
        if (!m_queued) {
            m_firstOpen = path;
            m_firstFilter = filter;
            return;
        }
        host.ExpectFileDialog(path);
        if (filter) {
            host.PickFilter(*filter);
        }
    }
    std::optional<std::string> m_firstOpen;
    std::optional<int> m_firstFilter;
    std::string m_options;
    std::string m_initial;
    int m_fileType = 8000;
    bool m_queued = false;
    static Dlg& D(Dialog& d) { return static_cast<Dlg&>(d); }

    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    WatchingHost host;
    platform::Ui ui{loop, host};
    testfiles::ScratchFolder folder;
    platform::FakeLauncher launcher;
    Dlg dlg{ui};

    void SetUp() override { dlg.SetLauncher(&launcher); }
};

// The entry point: an unknown file type is a data file, a missing initial
// file is no file, and a missing options file that the user does not want
// back comes back as none.
TEST_F(ExportDataDlgTest, EntryPointWithNothingToOpen) {
    TabrixDll_UseUi(&ui);
    const std::string missing = folder.File("Options.opt");
    host.ExpectMessageBox("Options file\r\n'" + missing + "'\r\nNot found.\r\nRecreate it?",
                          platform::IDNO);
    host.ExpectDialog(Dlg::IDD, [](Script& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Export Data [Data File]");
             EXPECT_FALSE(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(Dlg::kIdInfo)->IsWindowEnabled());
         }).Click(Dlg::kIdDone);
    });
    host.ExpectFileDialog(std::nullopt, [&](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Open Data File...");
        EXPECT_EQ(r.initialFolder, folder.Path() + "/Tabrixs");
        EXPECT_EQ(r.fileName, "");
        EXPECT_EQ(r.defaultExt, "dat");
    });
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    std::string options = missing;
    TabrixDll_DoExport(folder.Path().c_str(), &options, "tabrix.hlp", 12000,
                       folder.File("gone.dat").c_str());
    TabrixDll_UseUi(nullptr);
    host.Verify();
    EXPECT_EQ(options, "");
}

// Open, export as data only, the output reaches the named program; a second
// export is a Repeat, and a cancelled Save dialog keeps the file ready.
TEST_F(ExportDataDlgTest, ExportsAndRepeats) {
    const std::string data = Fixture("every-line.dat");
    const std::string before = testfiles::ReadBytes(data);
    const std::string out = folder.File("every-line.tab");
    // An older file of that name stays until the run ends.
    testfiles::WriteBytes(out, "old");
    dlg.m_bUseNamedProgram = 1;
    dlg.m_szProgramPath = Program();
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_TRUE(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "\t'every-line.dat'\r\nSession 1\tRecords = 3\r\nSession 2\tRecords = "
                      "3\r\n\tPress Export to continue...");
        });
        s.Click(Dlg::kIdDataOnly).Click(Dlg::kIdExport);
        s.Do([&](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "Export to\r\n'every-line.tab'\r\n\t6 of 6 Records\r\n\tCompleted.");
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdExport), "&Repeat");
            EXPECT_TRUE(
                testfiles::SameBytes(Golden("all-dmy-data-only.tab"), testfiles::ReadBytes(out)));
        });
        s.Click(Dlg::kIdExport).Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdExport), "&Repeat");
            EXPECT_EQ(D(d).IsFileReady(), 1);
            EXPECT_EQ(D(d).GetExportCount(), 1);
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectFileDialog(out, [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Export Data to...");
        EXPECT_EQ(r.filter, "Tab Delimited Export Files (*.tab)|*.tab||");
        EXPECT_EQ(r.fileName, "every-line.tab");
        EXPECT_EQ(r.initialFolder + "/", folder.Path() + "/");
    });
    host.ExpectFileDialog(std::nullopt);
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    Go();
    host.Verify();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{dlg.m_szProgramPath, out}));
    EXPECT_EQ(testfiles::ReadBytes(data), before);
}

// The last record cut off by a power cut (no line end): the file opens with
// the sessions and records before it and exports as the whole file without
// it would; the Information dialog shows them. The file is not changed.
TEST_F(ExportDataDlgTest, APowerCutsHalfRecordIsNotExported) {
    const std::string whole = testfiles::ReadBytes(infotest::Fixture("every-line.dat"));
    const std::string bytes = whole + "3\t14\t9\t31\t13\t4\t365.2";
    const std::string data = folder.Write("every-line.dat", bytes);
    const std::string out = folder.File("every-line.tab");
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "\t'every-line.dat'\r\nSession 1\tRecords = 3\r\nSession 2\tRecords = "
                      "3\r\n\tPress Export to continue...");
        });
        s.Click(Dlg::kIdInfo);
        s.Click(Dlg::kIdDataOnly).Click(Dlg::kIdExport);
        s.Do([&](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "Export to\r\n'every-line.tab'\r\n\t6 of 6 Records\r\n\tCompleted.");
            EXPECT_TRUE(
                testfiles::SameBytes(Golden("all-dmy-data-only.tab"), testfiles::ReadBytes(out)));
        });
        s.Click(Dlg::kIdDone);
    });
    // The Information dialog on the last session: its records and their
    // graph points are the three whole ones.
    host.ExpectDialog(CInformationDlg::IDD, [](Script& s) {
        s.Select(CInformationDlg::kIdSessions, 1)
            .Do([](Dialog& d) {
                const CDataSession& shown = infotest::Info(d).GetShownSession();
                EXPECT_EQ(shown.GetIndex(), 1);
                EXPECT_EQ(shown.GetRecordCount(), 3);
                EXPECT_EQ(shown.GetMeasuredPointCount(), 3);
            })
            .Click(CInformationDlg::kIdOk);
    });
    host.ExpectFileDialog(out);
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    Go();
    host.Verify();
    EXPECT_EQ(testfiles::ReadBytes(data), bytes);
}

// A large file that is no data file is refused by its first bytes: it is
// not read whole (a sparse file, so that the test costs nothing).
TEST_F(ExportDataDlgTest, AFileThatIsNoDataFileIsRefusedByItsFirstBytes) {
    const std::string zeros = folder.File("zeros.dat");
    {
        platform::File file(zeros, platform::File::modeCreate | platform::File::modeWrite);
        file.SetLength(int64_t{1} << 30);
    }
    const std::string text = "Unable to open\r\n'zeros.dat'\r\nFile Head Error [Not Found]";
    OpenWith(zeros);
    Run("", 8000, "", [&](Script& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus), text);
             EXPECT_EQ(D(d).IsFileReady(), 0);
         }).Click(Dlg::kIdDone);
    });
    host.ExpectMessageBox(text, platform::IDOK, platform::ScriptedHost::Match::Exact);
    Go();
    host.Verify();
}

// Two data files one after the other load as neither: the export offers the
// quick check's split at the second head, then its Open dialog on the first
// part; the other part opens as well.
TEST_F(ExportDataDlgTest, TwoFilesInOneAreOfferedASplit) {
    const std::string one = testfiles::ReadBytes(infotest::Fixture("every-line.dat"));
    const std::string data = folder.Write("two.dat", one + one);
    OpenWith(data);
    Run("", 8000, "", [&](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(D(d).IsFileReady(), 1);
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "\t'two_Split2.dat'\r\nSession 1\tRecords = 3\r\nSession 2\tRecords = "
                      "3\r\n\tPress Export to continue...");
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectMessageBox("The file\r\n'" + data +
                              "'\r\nholds a second file head at line 59: it is two data files "
                              "one after the other.\r\nSplit the file into its data files?",
                          platform::IDYES);
    host.ExpectDialog(CSessionCountDlg::IDD, [](Script& s) { s.WaitUntilClosed(); });
    host.ExpectDialog(CFileActionDlg::IDD, [](Script& s) { s.Click(CFileActionDlg::kIdOk); });
    host.ExpectMessageBox(
        "'" + data + "'\r\nhas been split into 2 file(s):\r\n'" + folder.File("two_Split1.dat") +
            "'\r\n'" + folder.File("two_Split2.dat") + "'\r\nThe file itself has not been changed.",
        platform::IDOK);
    host.ExpectFileDialog(folder.File("two_Split2.dat"), [&](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.fileName, "two_Split1.dat");
        EXPECT_EQ(r.initialFolder + "/", folder.Path() + "/");
    });
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    Go();
    host.Verify();
    EXPECT_EQ(testfiles::ReadBytes(data), one + one);
}

// A file of more sessions than a load takes: after the quick check the
// dialog says what it did and what to do next. Split: the parts are named,
// and the Open dialog comes at once on the first of them, in their folder;
// the person opens it, or another part, or cancels and finds the parts named
// in the status. Cleaned up (its empty sessions removed): the Open dialog
// comes on the file itself. Nothing written: the status says so.
TEST_F(ExportDataDlgTest, AfterTheQuickCheckTheNextFileIsOffered) {
    // Twelve sessions of one record each; the empty ones hold none.
    const auto file = [](std::set<int> empty) {
        infotest::Lines lines;
        for (int n = 1; n <= 12; ++n) {
            lines = lines +
                    infotest::Session(n == 1 ? ";[SESSIONTIME]=" : ";[NEWSESSION]=", 2, {},
                                      empty.contains(n) ? infotest::Lines{} : infotest::Lines{"R"});
        }
        return infotest::DataFile(lines);
    };
    const std::string split =
        "'many.dat'\r\nhas been split into 2 file(s):\r\n\t'many_Split1.dat'\r\n\t"
        "'many_Split2.dat'\r\nOpen one of them to export it.";
    const std::string cleaned =
        "'many.dat'\r\nhas been cleaned up: its empty sessions were removed.\r\nOpen it to export "
        "it.";
    const std::string notSplit =
        "'many.dat'\r\ncontains too many sessions and has not been "
        "split.\r\nOpen another file to export.";
    struct Case {
        const char* what;
        std::set<int> empty;
        bool split;           // Yes to "Split the file into sections?"
        bool ok;              // OK in the quick check's question
        std::string offered;  // the Open dialog's name, none when not offered
        bool open;            // the offered Open dialog is answered
        std::string status;
        int sessions;  // of the file then loaded; 0 none
    };
    const Case cases[] = {
        {"split, the first part opened", {}, true, true, "many_Split1.dat", true, "", 10},
        {"split, the Open dialog cancelled", {}, true, true, "many_Split1.dat", false, split, 0},
        {"cleaned up, opened", {2, 5, 7}, true, true, "many.dat", true, "", 9},
        {"the split refused", {}, false, false, "", false, notSplit, 0},
        {"the check cancelled", {}, true, false, "", false, notSplit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testfiles::ScratchFolder here;
        const std::string data = here.Write("many.dat", file(c.empty));
        Dlg d2{ui};
        host.ExpectDialog(Dlg::IDD, [&](Script& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(D(d).IsFileReady(), c.sessions > 0 ? 1 : 0);
                 EXPECT_EQ(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled(), c.sessions > 0);
                 if (c.sessions > 0) {
                     EXPECT_EQ(D(d).GetReader().GetSessionCount(), c.sessions);
                     EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus).rfind("\t'" + c.offered + "'", 0),
                               0u)
                         << d.GetDlgItemText(Dlg::kIdStatus);
                 } else {
                     EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus), c.status);
                 }
             }).Click(Dlg::kIdDone);
        });
        host.ExpectFileDialog(data);
        host.ExpectMessageBox(
            "The file\r\n'" + data +
                "'\r\ncontains too many sessions.\r\nSplit the file into sections?",
            c.split ? platform::IDYES : platform::IDNO);
        if (c.split) {
            host.ExpectDialog(CSessionCountDlg::IDD, [](Script& s) { s.WaitUntilClosed(); });
            host.ExpectDialog(CFileActionDlg::IDD, [&](Script& s) {
                s.Click(c.ok ? CFileActionDlg::kIdOk : CFileActionDlg::kIdCancel);
            });
            if (c.ok) {
                host.ExpectMessageBox(
                    c.empty.empty() ? "has been split into 2 file(s)" : "has been cleaned up",
                    platform::IDOK, platform::ScriptedHost::Match::Contains);
            }
        }
        if (!c.offered.empty()) {
            const std::string offered = here.File(c.offered);
            host.ExpectFileDialog(c.open ? std::optional<std::string>(offered) : std::nullopt,
                                  [&](const platform::FileDialogRequest& r) {
                                      EXPECT_EQ(r.title, "Open Data File...");
                                      EXPECT_EQ(r.fileName, c.offered);
                                      EXPECT_EQ(r.initialFolder + "/", here.Path() + "/");
                                  });
        }
        if (c.sessions > 0) {
            host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
        }
        d2.Run(here.Path(), "", "tabrix.hlp", 8000, "");
        host.Verify();
        if (c.split && c.ok && c.empty.empty()) {
            EXPECT_EQ(testfiles::ReadBytes(data), file({})) << "a split leaves the file";
        }
    }
}

// Loading a file shows the wait cursor, and the lines read as the load goes.
TEST_F(ExportDataDlgTest, ALoadShowsTheWaitCursorAndItsProgress) {
    const std::string data = Fixture("every-line.dat");
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) { s.Click(Dlg::kIdDone); });
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    Go();
    host.Verify();
    // "Line 10" to "Line 50", each shown at once under the wait cursor.
    EXPECT_GE(std::count(host.redrawsWaiting.begin(), host.redrawsWaiting.end(), true), 5);
    EXPECT_EQ(host.WaitDepth(), 0);
}

TEST_F(ExportDataDlgTest, FilesWithNothingToExport) {
    const std::string headOnly = folder.Write("head.dat", datafiles::Head());
    const std::string empty = folder.Write(
        "empty.dat", infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, {}) +
                                        infotest::Session(";[NEWSESSION]=", 2, {}, {})));
    OpenWith(headOnly);
    Run("", 8000, "", [&](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "'head.dat'\r\nContains no data.\r\nStopping");
            EXPECT_EQ(D(d).IsFileReady(), 0);
        });
        s.Menu(Dlg::kCmdOpen).Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "'empty.dat'\r\nContains no data suitable for export.\r\nStopping");
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled());
        });
        s.Click(Dlg::kIdDone);
    });
    // The quick check runs on a file of only its head.
    host.ExpectDialog(CSessionCountDlg::IDD, [](auto& s) { s.WaitUntilClosed(); });
    host.ExpectDialog(CFileActionDlg::IDD, [](auto& s) { s.Click(2053); });
    OpenWith(empty);
    Go();
    host.Verify();
}

// A dump whose closing line counts fewer records than were sent is exported
// only when the user says so.
TEST_F(ExportDataDlgTest, AnIncompleteDumpIsExportedOnlyWhenAsked) {
    std::string bytes = testfiles::ReadBytes(infotest::Fixture("dump.dmp"));
    const size_t at = bytes.find(";Received=2 of 2");
    ASSERT_NE(at, std::string::npos);
    const std::string dump = folder.Write("short.dmp", bytes.replace(at, 16, ";Received=2 of 3"));
    const std::string question =
        "Data Dump file not complete\r\nOnly 2 of 3 records present\r\nProcess anyway?";
    OpenWith(dump);
    Run("", 9000, "", [&](Script& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(D(d).IsFileReady(), 0);
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled());
        });
        s.Menu(Dlg::kCmdOpen).Do([](Dialog& d) {
            EXPECT_EQ(D(d).IsFileReady(), 1);
            EXPECT_TRUE(d.GetDlgItem(Dlg::kIdExport)->IsWindowEnabled());
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus),
                      "\t'short.dmp'\r\nSession 1\tRecords = 2\r\n\tPress Export to continue...");
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectMessageBox(question, platform::IDNO);
    OpenWith(dump);
    host.ExpectMessageBox(question, platform::IDYES);
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    Go();
    host.Verify();
}

TEST_F(ExportDataDlgTest, CloseAsksUntilTheFileWasExported) {
    const std::string data = Fixture("every-line.dat");
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Menu(Dlg::kCmdClose).Do([](Dialog& d) { EXPECT_FALSE(d.HasEnded()); });
        s.Menu(Dlg::kCmdClose).WaitUntilClosed();
    });
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDNO);
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    Go();
    host.Verify();
}

// A line the reader cannot read fails the run with the reader's message;
// the partial output is offered for deletion, the data file is untouched.
TEST_F(ExportDataDlgTest, AnUnreadableLineFailsTheRun) {
    std::string bytes =
        infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, {"R", "R", "R"}));
    const std::string data = folder.Write("bad.dat", bytes);
    const std::string out = folder.File("bad.tab");
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Do([&](Dialog&) {
            // Changed after loading: a record that no longer reads.
            std::string changed = bytes;
            // The last record cut short, as by a writer that stopped.
            changed.replace(changed.rfind("\t26.40"), std::string::npos, "\r\n");
            testfiles::WriteBytes(data, changed);
            bytes = changed;
        });
        s.Click(Dlg::kIdExport).Do([&](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus), "Export to\r\n'bad.tab'\r\n\tFailed.");
            EXPECT_EQ(D(d).IsFileReady(), 0);
            EXPECT_NE(D(d).GetErrorCode(), 0);
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectFileDialog(out);
    host.ExpectMessageBox("Errors encountered processing", 0,
                          platform::ScriptedHost::Match::Contains);
    host.ExpectMessageBox("Export Failed\r\nDelete output file?\r\n'" + out +
                              "'\r\n[File will be permanantly deleted]",
                          platform::IDYES);
    Go();
    host.Verify();
    EXPECT_EQ(CFileHelper::FileExists(out, 0), 0);
    EXPECT_EQ(testfiles::ReadBytes(data), bytes);
}

TEST_F(ExportDataDlgTest, AFileChangedAfterLoadingFailsWithStatus30) {
    const auto file = [](const std::string& user) {
        std::string text = infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, {"R"}) +
                                              infotest::Session(";[NEWSESSION]=", 2, {}, {"R"}));
        text.replace(text.rfind("Anna"), 4, user);
        return text;
    };
    const std::string data = folder.Write("two.dat", file("Anna"));
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Do([&](Dialog&) { testfiles::WriteBytes(data, file("Bert")); });
        s.Click(Dlg::kIdDataOnly).Click(Dlg::kIdExport).Do([](Dialog& d) {
            EXPECT_EQ(D(d).GetErrorCode(), 30);
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectFileDialog(folder.File("two.tab"));
    host.ExpectMessageBox("Errors encountered processing", 0,
                          platform::ScriptedHost::Match::Contains);
    host.ExpectMessageBox("Export Failed", platform::IDNO, platform::ScriptedHost::Match::Contains);
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    Go();
    host.Verify();
}

TEST_F(ExportDataDlgTest, VersionsOfTheFileHead) {
    struct Case {
        int major;
        int minor;
        std::string reason;  // empty: opened
    };
    const Case cases[] = {
        {0, 2, "File created with an older version of the software."},
        {2, 2, "File created with a newer version of the software."},
        {1, 3, "File created with a newer version of the software."},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        std::string bytes = infotest::DataFile(infotest::Session(";[SESSIONTIME]=", 2, {}, {"R"}));
        bytes.replace(0, datafiles::Head().size(), datafiles::Head(c.major, c.minor));
        const std::string data = folder.Write("v.dat", bytes);
        Dlg d2(ui);
        host.ExpectDialog(Dlg::IDD, [&](Script& s) {
            s.Do([&](Dialog& d) { EXPECT_EQ(D(d).IsFileReady(), c.reason.empty() ? 1 : 0); });
            s.Menu(Dlg::kCmdClose);
        });
        host.ExpectFileDialog(data);
        if (!c.reason.empty()) {
            host.ExpectMessageBox("Unable to open\r\n'v.dat'\r\n" + c.reason,
                                  platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
        } else {
            host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
        }
        d2.Run(folder.Path(), "", "", 8000, data);
        host.Verify();
    }
}

TEST_F(ExportDataDlgTest, DefinedOptionsPerFileType) {
    struct Case {
        std::string entry;
        int fileType;
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {"Pn/Ci only", 8000, kAllFields | kTc, kPn | kCi},
        {"Pn/Ci only", 9000, kTc, kPn | kCi},
        {"Pn/Ci only", 11000, kTc, kTc},
        {"Ca and Ha", 10000, kCr, kCr | kCa | kHa},
        {"All CO2 and H2O", 11000, kCa | kHa | kPn, kPn | kCr | kCd | kHr | kHd},
        {"Calculated", 8000, 0, 0xC5000},
        {"Calculated", 11000, 0, 0x45000},
        {"Environment", 9000, 0, 0x22C40},
        {"Environment", 11000, 0, 0x2440},
        {"Drop Flag Fields", 8000, 0x3FFFFE, 0x3FFFFE & ~0x210004},
        {"Drop Flag Fields", 9000, 0x3FFFFE, 0x3FFFFE & ~0x18004},
        {"Drop Flag Fields", 11000, 0x3FFFFE, 0x3FFFFE & ~0x300004},
        {"User Defined", 8000, kTc, kTc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + " " + std::to_string(c.fileType));
        EXPECT_EQ(Dlg::ApplyDefined(c.entry, c.fileType, c.before), c.after);
    }
}

TEST_F(ExportDataDlgTest, ChecksBeforeExport) {
    struct Case {
        int32_t fields;
        int32_t info;
        std::string refusal;
    };
    const Case cases[] = {
        {0, kDataOnly, "No data selected for export.\r\nPlease select at least one option."},
        {kDateTime, kDataOnly,
         "Only the Date/Time selected for export.\r\nPlease select at least one other option."},
        {kDateTime | kPn, kDataOnly | kSessionInfo, ""},
        {kPn, kSessionInfo | kUserInfo, "Please check Header Export Options"},
        {kPn, kSessionInfo | kSessionTime, ""},
        {kPn, kBodyInfo, "Please select at least one Export Option"},
        {kPn, kBodyInfo | kComments, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(Dlg::CheckChoices(c.fields, c.info), c.refusal);
    }
    struct Header {
        int32_t flags;
        std::string refusal;
    };
    const Header headers[] = {
        {kUserInfo, "Please Select at least one User Information Option"},
        {kSystemInfo | kSessionTime, "Please Select at least one System Information Option"},
        {0, "Please Select options(s)"},
        {kSessionTime, ""},
        {kUserInfo | kHeaderComment | kSystemInfo | kProbe, ""},
    };
    for (const Header& h : headers) {
        EXPECT_EQ(CHeaderExportOptionsDlg::CheckFlags(h.flags), h.refusal);
    }
}

// The boxes a file type shows and their labels; switching to a closed-system
// file and back restores the data file's choices.
TEST_F(ExportDataDlgTest, BoxesFollowTheFileType) {
    const std::string data = Fixture("every-line.dat");
    const std::string closed = Fixture("closed-system.csc");
    const std::string dump = Fixture("dump.dmp");
    OpenWith(data);
    Run("", 8000, data, [&](Script& s) {
        s.Click(1012).Click(1020).Click(1016).Click(1012).Do([](Dialog& d) {
            // All Fields greys the others, their checks still show.
            EXPECT_EQ(d.IsDlgButtonChecked(1020), 1);
            EXPECT_FALSE(d.GetDlgItem(1020)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdDefined)->IsWindowEnabled());
            EXPECT_FALSE(d.GetDlgItem(1034)->IsWindowVisible());
        });
        s.Click(1012).Do([](Dialog& d) {
            // Ca greys Cr and Cd without clearing them.
            EXPECT_FALSE(d.GetDlgItem(1014)->IsWindowEnabled());
            EXPECT_TRUE(d.GetDlgItem(1020)->IsWindowEnabled());
        });
        s.Menu(Dlg::kCmdOpen).Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Export Data [Closed System File]");
            EXPECT_EQ(d.GetDlgItemText(1014), "CR");
            EXPECT_EQ(d.GetDlgItemText(1025), "Sr");
            EXPECT_FALSE(d.GetDlgItem(1016)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(1086)->IsWindowVisible());
            EXPECT_EQ(d.IsDlgButtonChecked(1012), 1);
            EXPECT_EQ(static_cast<platform::ComboBox*>(d.GetDlgItem(Dlg::kIdDefined))->GetCount(),
                      5);
        });
        s.Menu(Dlg::kCmdOpen).Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Export Data [Dump File]");
            EXPECT_TRUE(d.GetDlgItem(1034)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(1023)->IsWindowVisible());
            EXPECT_FALSE(d.GetDlgItem(Dlg::kIdBodyInfo)->IsWindowVisible());
        });
        s.Menu(Dlg::kCmdOpen).Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Export Data [Data File]");
            EXPECT_EQ(d.GetDlgItemText(1014), "Cr");
            EXPECT_EQ(D(d).GetChoices().fieldFlags, kPar | kCa);
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    OpenWith(closed, 3);
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    OpenWith(dump, 2);
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    OpenWith(data, 0);
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    Go();
    host.Verify();
}

// The Open dialog shows the filter of the current file type first; the
// filter the person picks says what the file is, whatever its name's
// extension, and the name gets that type's extension.
TEST_F(ExportDataDlgTest, TheFilterPickedSetsTheFileType) {
    struct Case {
        int startType;
        int shownFilter;
        int picked;
        std::string fixture;
        std::string chosen;  // what the person chose
        std::string opened;  // what the dialog opens
        int fileType;
        std::string title;
    };
    const Case cases[] = {
        {11000, 3, 0, "every-line.dat", "a.csc", "a.csc.dat", 8000, "Export Data [Data File]"},
        {8000, 0, 1, "recalculated.dat", "b.dat", "b.dat.mod", 10000,
         "Export Data [Recalculated Data File]"},
        {10000, 1, 2, "dump.dmp", "c.dat", "c.dat.dmp", 9000, "Export Data [Dump File]"},
        {9000, 2, 3, "closed-system.csc", "d.dmp", "d.dmp.csc", 11000,
         "Export Data [Closed System File]"},
        {8000, 0, 2, "dump.dmp", "e", "e.dmp", 9000, "Export Data [Dump File]"},
        // The filter shown first, left as it was, keeps the type.
        {11000, 3, 3, "closed-system.csc", "f.csc", "f.csc", 11000,
         "Export Data [Closed System File]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen + " with filter " + std::to_string(c.picked));
        folder.Write(c.opened, testfiles::ReadBytes(infotest::Fixture(c.fixture)));
        Dlg d2(ui);
        host.ExpectDialog(Dlg::IDD, [&](Script& s) {
            s.Do([&](Dialog& d) {
                EXPECT_EQ(D(d).GetFileType(), c.fileType);
                EXPECT_EQ(D(d).GetDataFile(), folder.File(c.opened));
                EXPECT_EQ(D(d).IsFileReady(), 1);
                EXPECT_EQ(d.GetWindowText(), c.title);
                EXPECT_EQ(d.GetDlgItemText(Dlg::kIdStatus).rfind("\t'" + c.opened + "'", 0), 0u);
            });
            s.Menu(Dlg::kCmdClose);
        });
        host.ExpectFileDialog(folder.File(c.chosen), [&](const platform::FileDialogRequest& r) {
            EXPECT_EQ(r.filterIndex, c.shownFilter);
        });
        if (c.picked != c.shownFilter) {
            host.PickFilter(c.picked);
        }
        host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
        d2.Run(folder.Path(), "", "", c.startType, "");
        host.Verify();
    }
}

// Save writes the choices into the options file, Load takes them back;
// Save As copies them into a new file that then is the one in use. A
// corrupt options file keeps the defaults.
TEST_F(ExportDataDlgTest, OptionsLoadSaveAndSaveAs) {
    const std::string corrupt = folder.Write("corrupt.opt", "garbage");
    const std::string copy = folder.File("copy.opt");
    host.ExpectMessageBox("Unable to load options file", platform::IDOK);
    OpenWith(std::nullopt);
    Run(corrupt, 8000, "", [&](Script& s) {
        s.Do([](Dialog& d) { EXPECT_EQ(D(d).GetChoices().fieldFlags, kAllFields); });
        s.Click(Dlg::kIdDataOnly).Menu(Dlg::kCmdSave);
        s.Do([&](Dialog& d) {
            // The corrupt file cannot be read: nothing is saved.
            EXPECT_EQ(D(d).GetOptionsChanged(), 1);
            EXPECT_EQ(testfiles::ReadBytes(corrupt), "garbage");
            D(d).m_szProgramPath = "/" + std::string(300, 'p');
        });
        s.Menu(Dlg::kCmdSaveAs).Do([&](Dialog& d) {
            EXPECT_EQ(D(d).GetOptionsChanged(), 1);
            D(d).m_szProgramPath = "/usr/bin/calc";
        });
        s.Menu(Dlg::kCmdSaveAs).Do([&](Dialog& d) {
            EXPECT_EQ(D(d).GetOptionsChanged(), 0);
            EXPECT_EQ(D(d).GetOptionsFile(), copy);
        });
        s.Click(Dlg::kIdDataOnly).Menu(Dlg::kCmdLoad).Do([&](Dialog& d) {
            EXPECT_EQ(D(d).GetChoices().infoFlags & kDataOnly, kDataOnly);
            EXPECT_EQ(D(d).IsDlgButtonChecked(Dlg::kIdDataOnly), 1);
            EXPECT_EQ(D(d).GetOptionsChanged(), 0);
        });
        s.Click(Dlg::kIdDone);
    });
    host.ExpectMessageBox("Unable to open\r\n'" + corrupt + "'", platform::IDOK);
    host.ExpectFileDialog(copy, [](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Save Options File as...");
    });
    host.ExpectMessageBox("is longer than 259 characters", platform::IDOK,
                          platform::ScriptedHost::Match::Contains);
    host.ExpectFileDialog(copy);
    host.ExpectMessageBox("Save changes to options?", platform::IDNO);
    host.ExpectFileDialog(copy);
    Go();
    host.Verify();
    CProcessingOptions stored;
    ASSERT_EQ(stored.LoadFromFile(copy, 1), 1);
    EXPECT_EQ(stored.m_contentFlags[0] & kDataOnly, kDataOnly);
    EXPECT_EQ(stored.m_outputProgram.programPath, "/usr/bin/calc");
}

}  // namespace
