/*
 * Puts a CAnalysisDlg, built from a bare template, through its calls one by one: session views,
 * graph records, options files, the output viewer, the question about failed output and menu
 * states. The fixture hands it a fake launcher and a scratch folder. A test queues on the scripted
 * host the dialogs, file pickers and message boxes it expects, makes the call, then checks the
 * return code and what the dialog holds. The queue has to be filled first, because the call shows
 * its boxes while it runs. Where nothing is queued, the call is expected to stay silent.
 */
#include "analysis/dialogs/CAnalysisDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/dialogs/tests/InformationFixture.h"
#include "platform/testing/FakeLauncher.h"
#include "platform/testing/TestFiles.h"
#include "platform/testing/UiFixture.h"
#include "platform/ui/Menu.h"

namespace {

using platform::Dialog;
using platform::ScriptedHost;

// The template is a function-local static, so the returned reference stays valid for a dialog that
// keeps it.
const platform::DialogTemplate& TestTemplate() {
    using namespace platform::dlg;
    static const platform::DialogTemplate t{4242, "Analysis", {0, 0, 200, 100}, platform::WS_POPUP,
                                            {},   {}};
    return t;
}

// GoogleTest builds this fixture anew for each test, so the flags, paths and records one test sets
// in the dialog do not reach the next.
class AnalysisDlgTest : public platform::UiTest {
protected:
    AnalysisDlgTest() {
        dlg.SetLauncher(&launcher);
        dlg.m_szUserDir = folder.Path();
        // Modeless, so that its message boxes and dialogs have an owner.
        dlg.Create();
    }

    // A freshly written file normally lacks execute permission, so the mode is set to let the
    // script pass for an installed viewer.
    std::string Program(const std::string& name) {
        const std::string path = folder.Write(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The members are built in this order and destroyed in reverse: the dialog holds the
    // launcher's address, so it is declared last and goes first.
    testfiles::ScratchFolder folder;
    platform::FakeLauncher launcher;
    CAnalysisDlg dlg{TestTemplate(), ui};
};

// Which views open the Information dialog, and on which session.
TEST_F(AnalysisDlgTest, SessionViewsWithinTheirRangesOpenTheInformationDialog) {
    // This is the dialog's own reader, by reference: the file loaded here is the one that
    // OnShowSessionView works on.
    CRecordFileReader& reader = dlg.GetReader();
    ASSERT_EQ(reader.Open(infotest::Fixture("every-line.dat"), 8000), 1);
    ASSERT_EQ(reader.Load(nullptr, 0), 1);
    // Taken from the loaded file, so the cases for the last session and the one past it follow the
    // fixture file's contents.
    const int sessions = reader.GetSessionCount();
    struct Case {
        int code;
        int item;
        int handled;
        int page;
    };
    // The rows probe both sides of each limit: code 100 takes item 4 but not 5, code 102 takes 9
    // but not 10, code 103 takes 29 but not 30, and code 101 takes the last session but not the
    // next number. Codes 99 and 108 lie just outside the handled codes. Page -1 goes with a
    // refused view, where no page is compared.
    const Case cases[] = {
        {100, 4, 1, 4},         {100, 5, 0, -1},  {101, sessions - 1, 1, 0},
        {101, sessions, 0, -1}, {102, 9, 1, 3},   {102, 10, 0, -1},
        {103, 29, 1, 2},        {103, 30, 0, -1}, {106, 9, 1, 2},
        {107, 77, 1, 1},        {99, 0, 0, -1},   {108, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << " " << c.item);
        // A refused view queues nothing, so the call has to return without opening a dialog.
        if (c.handled == 1) {
            host.ExpectDialog(CInformationDlg::IDD, [&c](auto& s) {
                s.Do([&c](Dialog& d) {
                     EXPECT_EQ(static_cast<CInformationDlg&>(d).GetCurrentPage(), c.page);
                 }).Click(CInformationDlg::kIdOk);
            });
        }
        // The dialog opens, runs its scripted steps and closes inside this call, so the pointer to
        // it must be null again right afterwards.
        EXPECT_EQ(dlg.OnShowSessionView(c.code, c.item), c.handled);
        host.Verify();
        EXPECT_EQ(dlg.GetInformationDlg(), nullptr);
        // A session picked by number stays the current one.
        EXPECT_EQ(reader.GetCurrentSessionIndex(), c.code == 101 && c.handled ? c.item : 0);
        // Without this the session picked by a code 101 row would still be current in the
        // following row, which expects session 0.
        reader.SetCurrentSessionIndex(0);
    }
}

// Only the choices of the graph count as a change, not its ranges' limits.
TEST_F(AnalysisDlgTest, TakeGraphRecordKeepsChoicesNotLimits) {
    // A copy, so the edits below change the dialog only by way of TakeGraphRecord.
    const ViewLimitRecord before = dlg.GetWorkingGraphRecord();
    ViewLimitRecord limitsOnly = before;
    limitsOnly.rows[3].maximum += 100;
    limitsOnly.rows2[0].minimum -= 5;
    // The return value is 1 here and for the real change below; only the changed flag and the
    // working record tell the two apart.
    EXPECT_EQ(dlg.TakeGraphRecord(limitsOnly), 1);
    EXPECT_EQ(dlg.GetOptionsChanged(), 0);
    EXPECT_EQ(dlg.GetWorkingGraphRecord(), before);

    // Built on the record with the moved limits, so one flipped choice is what separates this call
    // from the last one.
    ViewLimitRecord oneMore = limitsOnly;
    // Flipped rather than set, so that it differs from the default whatever that is.
    oneMore.rows[2].enabled = oneMore.rows[2].enabled == 0 ? 1 : 0;
    EXPECT_EQ(dlg.TakeGraphRecord(oneMore), 1);
    EXPECT_EQ(dlg.GetOptionsChanged(), 1);
    EXPECT_EQ(dlg.GetWorkingGraphRecord(), oneMore);
    // The accepted record also goes into slot 0, the group of type 8000, while slot 1 keeps its
    // own.
    EXPECT_EQ(dlg.GetGraphRecords()[0], oneMore);
    EXPECT_NE(dlg.GetGraphRecords()[1], oneMore);

    // Switching to closed-system files and back keeps each group's record.
    dlg.SelectGraphRecord(11000, 8000, 1);
    // Type 11000 works on slot 1; going back to 8000 below brings slot 0 and the flipped choice
    // back.
    EXPECT_EQ(dlg.GetWorkingGraphRecord(), dlg.GetGraphRecords()[1]);
    dlg.SelectGraphRecord(8000, 11000, 1);
    EXPECT_EQ(dlg.GetWorkingGraphRecord(), oneMore);
    // An unknown type is skipped.
    dlg.SelectGraphRecord(1234, 8000, 1);
    EXPECT_EQ(dlg.GetWorkingGraphRecord(), oneMore);
}

// The last argument picks the job: 0 opens and 1 saves under a new name, both into the first
// string, 2 fills only the second string, and 4 asks for a file to create. The result is 1 when a
// file was taken, and 0 after a cancel, a refused name or an unknown kind.
TEST_F(AnalysisDlgTest, OptionsFileDialogKinds) {
    std::string path = folder.File("old.opt");
    std::string second;
    // An unknown kind shows nothing.
    EXPECT_EQ(dlg.OptionsFileDialog(path, &second, 3), 0);
    EXPECT_TRUE(host.Log().empty());

    host.ExpectFileDialog(folder.File("notes.txt"), [&](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Open Options File...");
        EXPECT_EQ(r.initialFolder, folder.Path());
        EXPECT_EQ(r.filter, "Options Files (*.opt)|*.opt||");
        EXPECT_EQ(r.defaultExt, "opt");
    });
    // The extension is checked after the picker has closed; a refused name leaves the caller's
    // path at old.opt.
    host.ExpectMessageBox("Can only open files with an 'opt' extension",
                          platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
    EXPECT_EQ(dlg.OptionsFileDialog(path, &second, 0), 0);
    EXPECT_EQ(path, folder.File("old.opt"));

    // The picked name has no extension and comes back as new.opt; the name proposed to the user is
    // that of the current file.
    host.ExpectFileDialog(folder.File("new"), [](const platform::FileDialogRequest& r) {
        EXPECT_FALSE(r.open);
        EXPECT_EQ(r.title, "Save Options File as...");
        EXPECT_EQ(r.fileName, "old.opt");
        EXPECT_NE(r.flags & platform::OFN_OVERWRITEPROMPT, 0u);
    });
    EXPECT_EQ(dlg.OptionsFileDialog(path, &second, 1), 1);
    EXPECT_EQ(path, folder.File("new.opt"));

    // Kind 2 proposes no name, and the first path must come through unchanged.
    host.ExpectFileDialog(folder.File("other.opt"),
                          [](const platform::FileDialogRequest& r) { EXPECT_EQ(r.fileName, ""); });
    EXPECT_EQ(dlg.OptionsFileDialog(path, &second, 2), 1);
    EXPECT_EQ(path, folder.File("new.opt"));
    EXPECT_EQ(second, folder.File("other.opt"));

    // An empty answer stands for a cancelled picker.
    host.ExpectFileDialog(std::nullopt, [](const platform::FileDialogRequest& r) {
        EXPECT_EQ(r.title, "Create Options File...");
    });
    EXPECT_EQ(dlg.OptionsFileDialog(path, &second, 4), 0);
    host.Verify();
}

// The output goes to the program as one argument of its own, whatever its
// name holds; nothing is started without a viewer or a file.
TEST_F(AnalysisDlgTest, LaunchOutputStartsTheChosenViewer) {
    // Spaces, quotes and a semicolon would split or end a shell command line; the cases below
    // expect the name back unaltered as a single argument.
    const std::string odd = folder.Write("a \"b\"; rm -rf x.tab", "x");
    // With quote characters around it the string names no existing file, and its case expects 7:
    // they are not stripped before the lookup.
    const std::string quoted = "\"" + odd + "\"";
    const std::string program = Program("calc");
    struct Case {
        int spreadsheet;
        int named;
        std::string programPath;
        std::string file;
        int result;
        std::vector<std::string> started;  // empty: nothing
        std::string message;
    };
    // Result 2 means that no viewer is chosen, 6 that one was started, 7 that it failed. With both
    // flags set the spreadsheet wins, so xdg-open is started although a program is named. A
    // missing output file fails silently, a missing program with a message.
    const Case cases[] = {
        {0, 0, program, odd, 2, {}, ""},
        {1, 0, "", folder.File("missing.tab"), 7, {}, ""},
        {0, 1, program, quoted, 7, {}, ""},
        {1, 0, "", odd, 6, {"xdg-open", odd}, ""},
        {1, 1, program, odd, 6, {"xdg-open", odd}, ""},
        {0, 1, program, odd, 6, {program, odd}, ""},
        {0, 1, folder.File("gone"), odd, 7, {}, "Cannot load file in specified SpreadSheetProgram"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.programPath);
        // The launcher is shared by the cases, so an earlier start would be counted again.
        launcher.started.clear();
        dlg.m_bUseSpreadsheet = c.spreadsheet;
        dlg.m_bUseNamedProgram = c.named;
        dlg.m_szProgramPath = c.programPath;
        if (!c.message.empty()) {
            host.ExpectMessageBox(c.message, platform::MB_OK | platform::MB_ICONWARNING,
                                  platform::IDOK);
        }
        EXPECT_EQ(dlg.LaunchOutput(c.file), c.result);
        host.Verify();
        if (c.started.empty()) {
            EXPECT_TRUE(launcher.started.empty());
        } else {
            ASSERT_EQ(launcher.started.size(), 1u);
            EXPECT_EQ(launcher.started[0], c.started);
        }
    }
    // A viewer that cannot be started is a failure, not a launch.
    launcher.succeed = false;
    // The last case left a named program that does not exist. The spreadsheet flag takes
    // precedence, which gets the call as far as the launcher, whose refusal then gives 7.
    dlg.m_bUseSpreadsheet = 1;
    EXPECT_EQ(dlg.LaunchOutput(odd), 7);
}

TEST_F(AnalysisDlgTest, AMissingOptionsFileIsRecreatedOnlyWhenAsked) {
    const std::string missing = folder.File("gone.opt");
    struct Case {
        std::string path;
        int answer;                         // 0: no question
        std::optional<std::string> chosen;  // the save dialog's answer
        int result;
        std::string optionsFile;
    };
    // The rows go one step further each time: no path and so no question, answer No, Yes with the
    // picker cancelled, Yes with a file in a folder that does not exist, and Yes with a usable
    // file. The last row creates the file that is read back after the loop.
    const Case cases[] = {
        {"", 0, std::nullopt, 0, ""},
        {missing, platform::IDNO, std::nullopt, 0, ""},
        {missing, platform::IDYES, std::nullopt, 0, ""},
        {missing, platform::IDYES, folder.File("no/such/folder/x.opt"), 0, ""},
        {missing, platform::IDYES, missing, 1, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.answer));
        if (c.answer != 0) {
            host.ExpectMessageBox("Options file\r\n'" + c.path + "'\r\nNot found.\r\nRecreate it?",
                                  platform::MB_YESNO | platform::MB_ICONQUESTION, c.answer);
        }
        if (c.answer == platform::IDYES) {
            host.ExpectFileDialog(c.chosen, [](const platform::FileDialogRequest& r) {
                EXPECT_EQ(r.fileName, "gone.opt");
            });
        }
        // A chosen file with result 0 means that creating it failed; only part of that message is
        // compared.
        if (c.chosen && c.result == 0) {
            host.ExpectMessageBox("Unable to create Options File", 0,
                                  ScriptedHost::Match::Contains);
        }
        EXPECT_EQ(dlg.OptionsFileMissing(c.path), c.result);
        host.Verify();
        EXPECT_EQ(dlg.GetOptionsFile(), c.optionsFile);
        // The changed flag is set in each case, also when the user declines.
        EXPECT_EQ(dlg.GetOptionsChanged(), 1);
    }
    CProcessingOptions created;
    EXPECT_EQ(created.LoadFromFile(missing, 1), 1);
}

TEST_F(AnalysisDlgTest, OptionsLoadApplyAndStore) {
    CProcessingOptions saved;
    // The named-program flag comes first, then the spreadsheet flag, then the path.
    saved.m_outputProgram = {1, 0, "/usr/bin/calc"};
    saved.m_viewSettings[1].view = 2;
    const std::string good = folder.File("good.opt");
    ASSERT_EQ(saved.CreateDefaultFile(good), 1);
    ASSERT_EQ(saved.SaveToFile(good), 1);
    const std::string corrupt = folder.Write("corrupt.opt", "not an options file");

    CProcessingOptions options;
    std::string path;
    // Three outcomes in turn: 2 for a cancelled picker, 7 for a file that cannot be read as
    // options, 6 for a loaded one. The corrupt file must leave the dialog's options file and
    // program path empty.
    host.ExpectFileDialog(std::nullopt);
    EXPECT_EQ(dlg.LoadOptions(options, path), 2);
    host.ExpectFileDialog(corrupt);
    EXPECT_EQ(dlg.LoadOptions(options, path), 7);
    EXPECT_EQ(dlg.GetOptionsFile(), "");
    EXPECT_EQ(dlg.m_szProgramPath, "");
    host.ExpectFileDialog(good);
    EXPECT_EQ(dlg.LoadOptions(options, path), 6);
    host.Verify();
    EXPECT_EQ(dlg.GetOptionsFile(), good);
    EXPECT_EQ(dlg.m_bUseNamedProgram, 1);
    EXPECT_EQ(dlg.m_szProgramPath, "/usr/bin/calc");
    EXPECT_EQ(dlg.GetGraphRecords()[1].view, 2);

    // Storing into a new object closes the circle: what was saved, loaded and applied has to come
    // out equal.
    CProcessingOptions out;
    EXPECT_EQ(dlg.StoreOptions(out), 1);
    EXPECT_EQ(out.m_outputProgram, saved.m_outputProgram);
    EXPECT_EQ(out.m_viewSettings, saved.m_viewSettings);
}

// A program path the options file cannot hold whole is not stored cut.
TEST_F(AnalysisDlgTest, AProgramPathTooLongForTheFileIsNotStored) {
    CProcessingOptions out;
    out.m_outputProgram.programPath = "/kept";
    dlg.m_bUseNamedProgram = 1;
    // The order matters: 259 is stored first, so that the refused 260 has something to leave in
    // place.
    for (const size_t length : {size_t{259}, size_t{260}}) {
        // The slash counts too: one slash and length - 1 letters make exactly the wanted length.
        dlg.m_szProgramPath = "/" + std::string(length - 1, 'p');
        EXPECT_EQ(dlg.StoreOptions(out), length == 259 ? 1 : 0);
    }
    EXPECT_EQ(out.m_outputProgram.programPath.size(), 259u);
    // UTF-16 units count, not bytes: 200 two-byte letters fit.
    std::string letters;
    // Each letter is two bytes in UTF-8 but one UTF-16 unit: with the slash that is 401 bytes, yet
    // only 201 units against the limit of 259.
    for (int i = 0; i < 200; ++i) {
        letters += "\xC3\xA9";
    }
    dlg.m_szProgramPath = "/" + letters;
    EXPECT_EQ(dlg.StoreOptions(out), 1);
}

TEST_F(AnalysisDlgTest, AskDeleteOutputDeletesOnlyOnYes) {
    const std::string file = folder.Write("out.tab", "partial");
    const std::string question = "Export Failed\r\nDelete output file?\r\n'" + file +
                                 "'\r\n[File will be permanantly deleted]";
    // Without a file name there is nothing to delete, so no question is queued.
    dlg.AskDeleteOutput("Export Failed", "");
    host.ExpectMessageBox(question, platform::MB_YESNO | platform::MB_ICONQUESTION, platform::IDNO);
    dlg.AskDeleteOutput("Export Failed", file);
    EXPECT_EQ(CFileHelper::FileExists(file, 0), 1);
    host.ExpectMessageBox(question, platform::IDYES, ScriptedHost::Match::Exact);
    dlg.AskDeleteOutput("Export Failed", file);
    host.Verify();
    EXPECT_EQ(CFileHelper::FileExists(file, 0), 0);
}

TEST_F(AnalysisDlgTest, MenuItemStates) {
    dlg.SetMenu(platform::Menu::FromTemplate(
        {1, {{0, "&Options", 0, {{10, "&Load", 0, {}}, {11, "Save &As", 0, {}}}}}}));
    platform::Menu& menu = *dlg.GetMenu();
    // The arguments are the item, its enabled state and its check mark, where -1 leaves the mark
    // as it is: the second call enables the item and keeps it checked, the third removes the mark.
    dlg.SetMenuItemState(10, 0, 1);
    EXPECT_EQ(menu.GetMenuState(10, platform::MF_BYCOMMAND) &
                  (platform::MF_GRAYED | platform::MF_CHECKED),
              platform::MF_GRAYED | platform::MF_CHECKED);
    dlg.SetMenuItemState(10, 1, -1);
    EXPECT_EQ(menu.GetMenuState(10, platform::MF_BYCOMMAND) &
                  (platform::MF_GRAYED | platform::MF_CHECKED),
              platform::MF_CHECKED);
    dlg.SetMenuItemState(10, 1, 0);
    EXPECT_FALSE(menu.GetMenuState(10, platform::MF_BYCOMMAND) & platform::MF_CHECKED);
    // All bits of the mask must be set: 0x0A00 is 0x0800 plus 0x0200, so 0x0800 is found, but
    // 0x0900 also needs 0x0100.
    EXPECT_EQ(CAnalysisDlg::HasBits(0x0A00, 0x0800), 1);
    EXPECT_EQ(CAnalysisDlg::HasBits(0x0A00, 0x0900), 0);
}

}  // namespace
