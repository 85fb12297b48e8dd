// The main window's calls into the analysis library: what it passes, what it
// keeps of the answers, and the quick check run for real.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/tests/MainDlgFixture.h"
#include "platform/core/Text.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace {

namespace menus = res::menus;

// The expected call strings below contain this path, so it has to equal the help file the window
// passes to the library.
constexpr const char* kHelpFile = "/home/orvane/Help/Recording.hlp";

// Records each call as the library would receive it, and answers as told.
struct TabrixRecorder {
    std::vector<std::string> calls;
    std::string newName;  // written into the string object when not empty
    int result = 0;
    int changed = 1000;

    // The lambdas capture this recorder's address, so it has to stay in place while a dialog holds
    // the returned calls. Each one formats its arguments before answering, so the log shows what
    // came in, not what went back.
    TabrixCalls Calls() {
        TabrixCalls c;
        c.DoRecalculation = [this](const char* dir, std::string* name, const char* help) {
            calls.push_back(platform::Format("Recalculation(%s,%s,%s)", dir, name->c_str(), help));
            Answer(*name);
        };
        c.DoExport = [this](const char* dir, std::string* name, const char* help, int type,
                            const char* initial) {
            // The quotes around the last argument make an empty string visible in the log as ''.
            calls.push_back(platform::Format("Export(%s,%s,%s,%d,'%s')", dir, name->c_str(), help,
                                             type, initial));
            Answer(*name);
        };
        c.DoQuickCheck = [this](std::string* exportName, const char* help, int type,
                                std::string* file, int* r, int* ch, int asker, int specific) {
            calls.push_back(platform::Format("QuickCheck(%s,%s,%d,%s,%d,%d,%d,%d)",
                                             exportName->c_str(), help, type, file->c_str(), *r,
                                             *ch, asker, specific));
            // What the library would do with the first argument is not kept.
            *exportName = "/elsewhere/Options.opt";
            // Here newName replaces the data file's name; in the other two calls it replaces the
            // options file's name.
            Answer(*file);
            *r = result;
            *ch = changed;
        };
        // A null pointer is logged as "UseUi(none)", which lets the tests see that the Ui is
        // withdrawn again after a call.
        c.UseUi = [this](platform::Ui* ui) { calls.push_back(ui ? "UseUi(ui)" : "UseUi(none)"); };
        return c;
    }
    // An empty newName leaves the caller's string untouched, which is how a test plays a library
    // that changed nothing.
    void Answer(std::string& name) const {
        if (!newName.empty()) {
            name = newName;
        }
    }
};

class CMainDlgAnalysisTest : public MainDlgFixture {
protected:
    // Puts the recorder in place of the library and fixes the user folder and options file that
    // the expected calls are built from.
    CMainDlg& Window() {
        MakeDialog();
        EXPECT_TRUE(dlg->Create());
        mendra->AnswerText("GetSzUserDir", "/home/orvane/Users/Anna/");
        mendra->AnswerText("GetSzExportFile", "/home/orvane/Users/Anna/Options.opt");
        dlg->tabrix = tabrix.Calls();
        return *dlg;
    }
    std::vector<std::string> ExportFileSets() const { return JournalOf("Mendra.SetSzExportFile"); }

    TabrixRecorder tabrix;
};

TEST_F(CMainDlgAnalysisTest, RecalculationAndExportPassTheUsersOptionsFile) {
    struct Case {
        const char* what;
        uint32_t command;
        int soilChamber;
        std::string newName;
        std::string call;
    };
    const std::string options = "/home/orvane/Users/Anna/Options.opt";
    // The type passed to the export follows soilChamberMode: 8000 for 0, 11000 for 1.
    // Recalculation gets no type.
    const Case cases[] = {
        {"recalculation", menus::ID_FILE_RECALCULATE, 0, "",
         "Recalculation(/home/orvane/Users/Anna/," + options + "," + kHelpFile + ")"},
        {"export", menus::ID_FILE_EXPORT, 0, "",
         "Export(/home/orvane/Users/Anna/," + options + "," + kHelpFile + ",8000,'')"},
        {"export in soil-chamber mode", menus::ID_FILE_EXPORT, 1, "/home/orvane/Other.opt",
         "Export(/home/orvane/Users/Anna/," + options + "," + kHelpFile + ",11000,'')"},
        {"recalculation, another options file", menus::ID_FILE_RECALCULATE, 0,
         "/home/orvane/Other.opt",
         "Recalculation(/home/orvane/Users/Anna/," + options + "," + kHelpFile + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ExportFileSets reads the whole journal. The last two cases both store Other.opt, so
        // without this the last would find two entries instead of one.
        journal.clear();
        // Assigning empties the log but keeps the object's address, which the lambdas rely on. It
        // also clears newName, so that is set afterwards.
        tabrix = TabrixRecorder{};
        tabrix.newName = c.newName;
        Window();
        dlg->soilChamberMode = c.soilChamber;
        dlg->OnMenuCommand(c.command);
        // The call shows the old options file even in cases with a newName, because it is logged
        // before the answer is written.
        EXPECT_EQ(tabrix.calls, (std::vector<std::string>{"UseUi(ui)", c.call, "UseUi(none)"}));
        // The options file is kept only when it changed.
        EXPECT_EQ(ExportFileSets(),
                  c.newName.empty()
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{"Mendra.SetSzExportFile(" + c.newName + ")"});
    }
}

TEST_F(CMainDlgAnalysisTest, RecalculationIsOfferedOnlyOffline) {
    Window();
    OpenPortOnSim();
    scripted.ExpectMessageBox("Recalculation only available 'Offline'.\r\nDisconnect from PELNO?",
                              platform::IDNO);
    // Answering No has to leave both sides alone: nothing reaches the library, not even UseUi, and
    // the port stays open.
    dlg->OnMenuCommand(menus::ID_FILE_RECALCULATE);
    EXPECT_TRUE(tabrix.calls.empty());
    EXPECT_TRUE(dlg->port->IsOpen());
}

// The recording control's and the soil chamber's requests reach the library
// as they came, with the control's presets; its answers go back to them.
TEST_F(CMainDlgAnalysisTest, QuickChecksAreRelayedForBothControls) {
    Window();
    tabrix.newName = "/data/leaf_Split3.dat";
    tabrix.result = 1;
    tabrix.changed = 1002;
    std::string name = "/data/leaf.dat";
    int32_t result = 0;
    int32_t changed = 1000;
    recording->sink.GetQuickCheck(8000, name, result, changed, 4, 101);
    EXPECT_EQ(name, "/data/leaf_Split3.dat");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(changed, 1002);

    tabrix.newName.clear();
    tabrix.result = 29;
    tabrix.changed = 1000;
    std::string soil = "/data/soil.csc";
    // result and changed still hold 1 and 1002 from the first request, yet the call expected below
    // shows 0 and 1000: the leftovers do not reach the library.
    brevik->sink.GetQuickCheck(11000, soil, result, changed, 5, 100);
    EXPECT_EQ(soil, "/data/soil.csc");
    EXPECT_EQ(result, 29);
    const std::string options = "/home/orvane/Users/Anna/Options.opt";
    // The log is not cleared between the two requests, so it holds both in order, each within its
    // own UseUi pair.
    EXPECT_EQ(tabrix.calls,
              (std::vector<std::string>{
                  "UseUi(ui)",
                  "QuickCheck(" + options + "," + kHelpFile + ",8000,/data/leaf.dat,0,1000,4,101)",
                  "UseUi(none)", "UseUi(ui)",
                  "QuickCheck(" + options + "," + kHelpFile + ",11000,/data/soil.csc,0,1000,5,100)",
                  "UseUi(none)"}));
    // The recorder overwrites the export name with /elsewhere/Options.opt on each quick check, so
    // an empty list here shows that the change was dropped.
    EXPECT_TRUE(ExportFileSets().empty()) << "the export name is not written back";
}

// With the library itself: the main window is the modal run the check
// sits on; meanwhile it takes no commands.
TEST_F(CMainDlgAnalysisTest, TheQuickCheckIsModalOverTheMainWindow) {
    testfiles::ScratchFolder folder;
    // The session stamped 9:2 is followed directly by the next session line and has no data, so it
    // is the empty one. The 9:3 session keeps its row "3 4".
    const std::string data = folder.Write(
        "leaf.dat",
        ";[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t1\r\n1\t2\r\n"
        ";[NEWSESSION]=3\t14\t2024\t9\t2\r\n;[NEWSESSION]=3\t14\t2024\t9\t3\r\n3\t4\r\n");
    RegisterLoggingInDoubles();
    // The dialog is built directly, not through Window(), so the recorder is not installed and the
    // real library runs.
    dlg = std::make_unique<CMainDlg>(loop, host, registry, strings);
    std::string name = data;
    int32_t result = 0;
    int32_t changed = 1000;
    scripted.ExpectDialog(IDD_MAIN_DIALOG, [&](platform::ScriptedHost::DialogScript& s) {
        // This call returns only when the check is over, so the dialogs scripted below run inside
        // it and WM_CLOSE is posted after it.
        s.Do([&](platform::Dialog&) {
             recording->sink.GetQuickCheck(8000, name, result, changed, 4, 101);
         })
            .Do([](platform::Dialog& d) { d.PostMessage(platform::WM_CLOSE); })
            .WaitUntilClosed();
    });
    scripted.ExpectDialog(1010,
                          [](platform::ScriptedHost::DialogScript& s) { s.WaitUntilClosed(); });
    scripted.ExpectDialog(1011, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog&) {
             // These checks sit in the script of a dialog that the check itself opens, so they run
             // while the main window is blocked.
             EXPECT_FALSE(dlg->IsWindowEnabled());
             for (uint32_t command :
                  {menus::ID_DISCONNECT, menus::ID_RECORDING_BEGIN, menus::ID_FILE_EXPORT}) {
                 EXPECT_FALSE(platform::UserInput::ChooseMenu(*dlg, command)) << command;
             }
         }).Click(2053);
    });
    scripted.ExpectMessageBox("'" + data + "'\r\nhas been cleaned up: 1 empty Session(s) removed.",
                              platform::IDOK);
    EXPECT_EQ(dlg->DoModal(), platform::IDOK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(changed, 1000);
    EXPECT_EQ(name, data);
    // The file is cleaned in place under its old name: just the 9:2 line is gone, and all other
    // bytes, tabs and line ends included, are as written.
    EXPECT_EQ(testfiles::ReadBytes(data),
              ";[FILEHEAD]=1\t2\t1\t0\r\n;[SESSIONTIME]=3\t14\t2024\t9\t1\r\n1\t2\r\n"
              ";[NEWSESSION]=3\t14\t2024\t9\t3\r\n3\t4\r\n");
}

}  // namespace
