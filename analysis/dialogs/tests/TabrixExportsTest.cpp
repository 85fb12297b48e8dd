// The library's entry points as the main program calls them.

#include "analysis/dialogs/TabrixExports.h"

#include <filesystem>
#include <functional>
#include <string>
#include "analysis/dialogs/CExportDataDlg.h"
#include "analysis/dialogs/CExportRun.h"
#include "analysis/dialogs/CInfoGraphsPage.h"
#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/dialogs/CRecalProgressWnd.h"
#include "analysis/dialogs/CRecalculationDlg.h"
#include "analysis/dialogs/tests/RecalFixture.h"

#include "analysis/dialogs/tests/QuickCheckFixture.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"

namespace {

using datafiles::File;
using datafiles::Full;

// The library shows its dialogs in the test's user interface for one test.
class TabrixExports : public QuickCheckFixture {
protected:
    TabrixExports() { TabrixDll_UseUi(&ui); }
    ~TabrixExports() override { TabrixDll_UseUi(nullptr); }

    struct Answer {
        std::string name;
        int result = 0;
        int changed = 1000;
    };
    // As the main program calls it: result 0 and changed 1000 preset.
    static Answer QuickCheck(const std::string& path, int type, int asker, int specific = 101) {
        Answer a{path};
        std::string exportName = "/home/anna/Options.opt";
        TabrixDll_DoQuickCheck(&exportName, "/app/Help/Recording.hlp", type, &a.name, &a.result,
                               &a.changed, asker, specific);
        EXPECT_EQ(exportName, "/home/anna/Options.opt") << "not read, not written";
        return a;
    }

    // The recalculation of input into output with "Export when done", OK at
    // each pause, up to the Information dialog after the run.
    void ExpectRunWithExportWhenDone(const std::string& input, const std::string& output) {
        host.ExpectDialog(CRecalculationDlg::IDD, [](auto& s) {
            s.Click(1058).Menu(32772);
            for (int i = 0; i < 8; ++i) {
                s.Click(1010);
            }
            s.Menu(32771);
        });
        host.ExpectFileDialog(input);
        host.ExpectFileDialog(output);
        host.ExpectDialog(CInformationDlg::IDD, [](auto& s) { s.Click(CInformationDlg::kIdOk); });
    }
};

TEST_F(TabrixExports, AQuickCheckOfAFileInOrderAsksNothing) {
    const std::string path = folder.Write("leaf.dat", File(Full(9)));
    Runs();
    const Answer a = QuickCheck(path, 8000, 4);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

TEST_F(TabrixExports, AQuickCheckOfADumpIsRefused) {
    const std::string path = folder.Write("dump.dmp", File(Full(2)));
    host.ExpectMessageBox("Unable to Process file.", platform::IDOK);
    const Answer a = QuickCheck(path, 9000, 4);
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

TEST_F(TabrixExports, WithoutAUserInterfaceThePresetsStay) {
    TabrixDll_UseUi(nullptr);
    const std::string path = folder.Write("leaf.dat", File(Full(12)));
    const Answer a = QuickCheck(path, 8000, 4);
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.changed, 1000);
    EXPECT_EQ(a.name, path);
}

// The check is modal over the window that asked: nothing else can be done
// there meanwhile, and a second check is refused until the first ends.
TEST_F(TabrixExports, TheCheckIsModalOverTheAskingWindow) {
    const std::string path = folder.Write("leaf.dat", File({2, 0, 2}));
    const std::string other = folder.Write("other.dat", File(Full(12)));
    static const platform::DialogTemplate tmpl{
        102,
        "Pelno QVT",
        {0, 0, 200, 100},
        platform::WS_POPUP,
        {platform::dlg::DefPushButton("OK", 1, {10, 10, 60, 24})},
        {}};
    platform::Dialog main(tmpl, ui);
    main.SetMenu(platform::Menu::FromItems({{0, "&File", 0, {{32821, "&Export Data...", 0, {}}}}}));
    int commands = 0;
    main.OnCommand(32821, 0, [&] { ++commands; });
    Answer first;
    host.ExpectDialog(102, [&](auto& s) {
        s.Do([&](platform::Dialog&) { first = QuickCheck(path, 8000, 4); }).Click(platform::IDOK);
    });
    Runs();
    host.ExpectDialog(CFileActionDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetOwner()->GetWindowText(), "Checking Session Count..");
             EXPECT_FALSE(main.IsWindowEnabled());
             EXPECT_FALSE(platform::UserInput::ChooseMenu(main, 32821));
             const Answer second = QuickCheck(other, 8000, 4);
             EXPECT_EQ(second.result, 0);
             EXPECT_EQ(second.name, other);
         }).Click(kOk);
    });
    CleanedUp(path, 1);
    EXPECT_EQ(main.DoModal(), platform::IDOK);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(first.result, 1);
    EXPECT_EQ(Read("leaf.dat"), datafiles::Rewritten({2, 0, 2}, 1, 3));
}

// File > Open, the .mod named, OK at every pause with the counters moving,
// the session graph at the end, File > Close; Escape does nothing. The
// progress panel's buttons show a session only while there is a file.
TEST_F(TabrixExports, RecalculationWalksAFileToItsModFile) {
    testfiles::ScratchFolder folder;
    const std::string input = folder.Write("leaf.dat", recalfiles::TwoSessions());
    const std::string output = folder.File("leaf.mod");
    std::vector<std::string> counters;
    std::string loading;
    auto panelButtons = [](platform::Dialog& d) {
        CRecalProgressWnd& progress = static_cast<CRecalculationDlg&>(d).GetProgress();
        std::string enabled;
        for (int n = 0; n < 3; ++n) {
            enabled += progress.Button(n).IsWindowEnabled() ? '1' : '0';
        }
        return enabled;
    };
    host.ExpectDialog(CRecalculationDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) { EXPECT_EQ(panelButtons(d), "000") << "no file yet"; });
        s.Key(platform::VK_ESCAPE).Menu(32772);
        s.Do([&](platform::Dialog& d) {
            loading = static_cast<CRecalculationDlg&>(d).GetLoadingText();
            EXPECT_EQ(panelButtons(d), "111") << "while running";
        });
        for (int i = 0; i < 8; ++i) {
            s.Do([&](platform::Dialog& d) {
                 counters.push_back(
                     static_cast<CRecalculationDlg&>(d).GetProgress().GetCountersText());
             }).Click(1010);
        }
        s.Do([&](platform::Dialog& d) { EXPECT_EQ(panelButtons(d), "000") << "after the run"; });
        s.Menu(32771);
    });
    host.ExpectFileDialog(input, [](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Open Data File...");
    });
    host.ExpectFileDialog(output, [&](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Recalculated Data to...");
        EXPECT_EQ(r.fileName, "leaf.mod");
    });
    host.ExpectDialog(CInformationDlg::IDD, [](auto& s) { s.Click(CInformationDlg::kIdOk); });
    std::string options;
    TabrixDll_DoRecalculation(folder.Path().c_str(), &options, "/app/Help/Recording.hlp");
    // 38 lines: the popup showed every tenth while Open loaded the file.
    EXPECT_EQ(loading, "Line 30");
    ASSERT_EQ(counters.size(), 8u);
    EXPECT_EQ(counters[0], "Session 1 of 2\r\nRecord 1 of 6\r\n");
    EXPECT_EQ(counters[4], "Session 1 of 2\r\nRecord 6 of 6\r\n");
    EXPECT_EQ(counters[5], "Session 2 of 2\r\nRecord 1 of 4\r\n");
    const std::string mod = testfiles::ReadBytes(output);
    EXPECT_EQ(recalfiles::Lines(mod).size(), recalfiles::Lines(recalfiles::TwoSessions()).size());
    EXPECT_EQ(options, "");
}

// Three sessions, each with its own leaf area, so that their records
// recalculate to values of their own: records of types 4, 2 and 5; 4 and 4;
// 4, 5 and 4.
std::string ThreeSessions() {
    using recalfiles::Record;
    const std::string controlB2 = ";ControlB2=4\t1\t0\t0.90\t0.30\t1\t2\t0.50\r\n";
    std::string s = ";[FILEHEAD]=1\t2\t1\t0\r\n";
    s += recalfiles::SessionHead(";[SESSIONTIME]=", 30) + controlB2;
    s += Record(30, 1, 4, "5.00") + Record(30, 2, 2, "5.00") + Record(30, 3, 5, "5.00");
    s += recalfiles::SessionHead(";[NEWSESSION]=", 40) + controlB2;
    s += Record(40, 1, 4, "4.00") + Record(40, 2, 4, "4.00");
    s += recalfiles::SessionHead(";[NEWSESSION]=", 50) + controlB2;
    s += Record(50, 1, 4, "2.50") + Record(50, 2, 5, "2.50") + Record(50, 3, 4, "2.50");
    return s;
}

// What the Information dialog shows of a session: its recalculated values
// (Pn and E of each point) and whether the value list has its Recal. rows.
struct ShownRecalculation {
    std::vector<float> pn;
    std::vector<float> evap;
    int measured = 0;
    bool recalRows = false;
};

ShownRecalculation Shown(platform::Dialog& d) {
    CInformationDlg& info = static_cast<CInformationDlg&>(d);
    ShownRecalculation shown;
    for (const GraphPoint& p : info.GetShownSession().GetRecalculatedPoints()) {
        shown.pn.push_back(p.netPhotosynthesis);
        shown.evap.push_back(p.transpiration);
    }
    shown.measured = info.GetShownSession().GetMeasuredPointCount();
    if (CInfoGraphsPage* graphs = info.GetGraphsPage()) {
        EXPECT_EQ(graphs->Graph().GetRecalculatedPointCount(), static_cast<int>(shown.pn.size()));
        platform::ListView& values = graphs->Values();
        for (int row = 0; row < values.GetItemCount(); ++row) {
            shown.recalRows = shown.recalRows || values.GetItemText(row, 1) == "Recal.";
        }
    }
    return shown;
}

// The recalculated records of each session of a .mod: Pn and E as written.
std::vector<ShownRecalculation> Written(const std::string& mod) {
    std::vector<ShownRecalculation> sessions;
    for (const std::string& line : recalfiles::Lines(mod)) {
        if (line.starts_with(";[SESSIONTIME]=") || line.starts_with(";[NEWSESSION]=")) {
            sessions.emplace_back();
        } else if (!line.empty() && line[0] != ';') {
            const std::vector<std::string> f = recalfiles::Fields(line);
            ++sessions.back().measured;
            if (f[5] == "4" || f[5] == "5") {
                sessions.back().pn.push_back(std::stof(f[18]));
                sessions.back().evap.push_back(std::stof(f[14]));
            }
        }
    }
    return sessions;
}

// The Information dialog after a recalculation of a file of three sessions,
// at its end and at a pause in the last session, shows every session that
// the run has passed with its recalculated values, as the .mod holds them:
// its recalculated traces and its Recal. rows, not those of the last session
// alone. Picking a session again shows the same.
TEST_F(TabrixExports, EverySessionTheRunPassedShowsItsRecalculatedValues) {
    struct Case {
        const char* when;
        // At the pause in the last session, else at the end.
        bool atPause;
    };
    for (const Case& c : {Case{"at the end", false}, Case{"at the last session's pause", true}}) {
        SCOPED_TRACE(c.when);
        testfiles::ScratchFolder folder;
        const std::string input = folder.Write("leaf.dat", ThreeSessions());
        const std::string output = folder.File("leaf.mod");
        std::vector<ShownRecalculation> shown(3);
        std::vector<ShownRecalculation> again(3);
        auto looks = [&](auto& s) {
            // Opened on the last session; then each in turn, and the first
            // once more.
            s.Do([&](platform::Dialog& d) { shown[2] = Shown(d); });
            for (int i : {0, 1}) {
                s.Select(CInformationDlg::kIdSessions, i).Do([&, i](platform::Dialog& d) {
                    EXPECT_EQ(static_cast<CInformationDlg&>(d).GetShownSession().GetIndex(), i);
                    shown[static_cast<size_t>(i)] = Shown(d);
                });
            }
            s.Select(CInformationDlg::kIdSessions, 0).Do([&](platform::Dialog& d) {
                again[0] = Shown(d);
            });
            s.Click(CInformationDlg::kIdOk);
        };
        host.ExpectDialog(CRecalculationDlg::IDD, [&](auto& s) {
            // A pause at the first record of each session only.
            s.Click(2051).Menu(32772).Click(1010).Click(1010);
            if (c.atPause) {
                s.Do([](platform::Dialog& d) {
                    static_cast<CRecalculationDlg&>(d).OnShowSessionView(
                        CInformationDlg::kViewOpenPage, CInformationDlg::kPageGraphs);
                });
            }
            s.Click(1010).Menu(32771);
        });
        host.ExpectFileDialog(input);
        host.ExpectFileDialog(output);
        host.ExpectDialog(CInformationDlg::IDD, looks);
        if (c.atPause) {
            // The run's own at its end.
            host.ExpectDialog(CInformationDlg::IDD,
                              [](auto& s) { s.Click(CInformationDlg::kIdOk); });
        }
        host.ExpectMessageBox("Save changes to Options?", platform::IDNO);
        std::string options;
        TabrixDll_DoRecalculation(folder.Path().c_str(), &options, "/app/Help/Recording.hlp");
        host.Verify();

        const std::vector<ShownRecalculation> written = Written(testfiles::ReadBytes(output));
        ASSERT_EQ(written.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("session " + std::to_string(i + 1));
            // The last session, at its first record, has none yet.
            const bool passed = !c.atPause || i < 2;
            const size_t expected = passed ? written[i].pn.size() : 0;
            ASSERT_EQ(shown[i].pn.size(), expected);
            EXPECT_EQ(shown[i].recalRows, expected > 0);
            EXPECT_EQ(shown[i].measured, written[i].measured);
            for (size_t k = 0; k < expected; ++k) {
                EXPECT_NEAR(shown[i].pn[k], written[i].pn[k], 0.006) << "record " << k;
                EXPECT_NEAR(shown[i].evap[k], written[i].evap[k], 0.006) << "record " << k;
            }
        }
        EXPECT_EQ(again[0].pn, shown[0].pn);
        // The sessions' own leaf areas: their values differ.
        EXPECT_NE(written[0].pn[0], written[1].pn[0]);
        EXPECT_NE(written[1].pn[0], written[2].pn[0]);
    }
}

// The caller's options file after the dialog, whatever happened to it: the
// same file, another one loaded, none when a missing one is not made again,
// or the one made in its place.
TEST_F(TabrixExports, RecalculationHandsBackTheOptionsFileInUse) {
    testfiles::ScratchFolder folder;
    const std::string existing = folder.File("Options.opt");
    const std::string other = folder.File("Other.opt");
    const std::string missing = folder.File("Gone.opt");
    const std::string remade = folder.File("Remade.opt");
    for (const std::string& path : {existing, other}) {
        CProcessingOptions options(host);
        ASSERT_EQ(options.CreateDefaultFile(path), 1);
    }
    const std::string recreate = "Options file\r\n'" + missing + "'\r\nNot found.\r\nRecreate it?";
    struct Case {
        const char* name;
        std::string passed;
        std::function<void()> opening;  // asked before the dialog shows
        std::function<void()> closing;  // asked from Options > Load on
        bool load;
        std::string handedBack;
    };
    const Case cases[] = {
        {"same", existing, [] {}, [] {}, false, existing},
        {"other loaded", existing, [] {},
         [&] {
             host.ExpectFileDialog(other, [](const platform::FileDialogRequest& r) {
                 EXPECT_EQ(r.title, "Open Options File...");
             });
         },
         true, other},
        {"missing, not made again", missing,
         [&] { host.ExpectMessageBox(recreate, platform::IDNO); },
         [&] { host.ExpectMessageBox("Save changes to Options?", platform::IDNO); }, false, ""},
        {"missing, made under another name", missing,
         [&] {
             host.ExpectMessageBox(recreate, platform::IDYES);
             host.ExpectFileDialog(remade);
         },
         [] {}, false, remade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.opening();
        host.ExpectDialog(CRecalculationDlg::IDD, [&](auto& s) {
            if (c.load) {
                s.Menu(32780);
            }
            s.Menu(32771);
        });
        c.closing();
        std::string options = c.passed;
        TabrixDll_DoRecalculation(folder.Path().c_str(), &options, "/app/Help/Recording.hlp");
        host.Verify();
        EXPECT_EQ(options, c.handedBack);
    }
    EXPECT_TRUE(std::filesystem::exists(remade));
}

// "Export when done": once the .mod is written the export dialog opens on it,
// over the recalculation, with the .mod offered in its Open dialog.
TEST_F(TabrixExports, ExportWhenDoneOpensTheExportOnTheModFile) {
    testfiles::ScratchFolder folder;
    const std::string input = folder.Write("leaf.dat", recalfiles::TwoSessions());
    const std::string output = folder.File("leaf.mod");
    ExpectRunWithExportWhenDone(input, output);
    host.ExpectDialog(CExportDataDlg::IDD, [&](auto& s) {
        s.Do([&](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "Export Data [Recalculated Data File]");
             EXPECT_EQ(d.GetOwner()->GetWindowText(), "PELNO-2 Photosynthesis Recalculation");
             EXPECT_TRUE(d.GetDlgItem(CExportDataDlg::kIdExport)->IsWindowEnabled());
             EXPECT_NE(d.GetDlgItemText(CExportDataDlg::kIdStatus).find("'leaf.mod'"),
                       std::string::npos);
         }).Click(CExportDataDlg::kIdDone);
    });
    host.ExpectFileDialog(output, [&](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.fileName, "leaf.mod");
        EXPECT_EQ(r.defaultExt, "mod");
    });
    // Done before any export, then the recalculation closes with its box changed.
    host.ExpectMessageBox("Close File without Exporting data?", platform::IDYES);
    host.ExpectMessageBox("Save changes to Options?", platform::IDNO);
    std::string options;
    TabrixDll_DoRecalculation(folder.Path().c_str(), &options, "/app/Help/Recording.hlp");
    host.Verify();
    EXPECT_EQ(recalfiles::Lines(testfiles::ReadBytes(output)).size(),
              recalfiles::Lines(recalfiles::TwoSessions()).size());
}

// "Export when done" exports the .mod just written as an export of that
// file loaded afresh would.
TEST_F(TabrixExports, ExportWhenDoneWritesWhatAnExportOfTheLoadedModWrites) {
    testfiles::ScratchFolder folder;
    const std::string input = folder.Write("leaf.dat", recalfiles::TwoSessions());
    const std::string output = folder.File("leaf.mod");
    const std::string exported = folder.File("leaf.tab");
    ExpectRunWithExportWhenDone(input, output);
    host.ExpectDialog(CExportDataDlg::IDD, [&](auto& s) {
        s.Click(CExportDataDlg::kIdExport).Click(CExportDataDlg::kIdDone);
    });
    host.ExpectFileDialog(output);
    host.ExpectFileDialog(exported);
    host.ExpectMessageBox("Save changes to Options?", platform::IDNO);
    std::string options;
    TabrixDll_DoRecalculation(folder.Path().c_str(), &options, "/app/Help/Recording.hlp");
    host.Verify();

    CRecordFileReader reader(host);
    ASSERT_EQ(reader.Open(output, 10000), 1);
    ASSERT_EQ(reader.Load(nullptr, 0), 1);
    const std::string fresh = folder.File("fresh.tab");
    CExportOutputFile file(fresh);
    ASSERT_EQ(file.Create(), 1);
    CExportRun run(reader, file.Writer(), ExportChoices{10000});
    ASSERT_EQ(run.Run(), 1);
    ASSERT_EQ(file.Finish(), 1);
    EXPECT_TRUE(testfiles::SameBytes(testfiles::ReadBytes(fresh), testfiles::ReadBytes(exported)));
}

}  // namespace
