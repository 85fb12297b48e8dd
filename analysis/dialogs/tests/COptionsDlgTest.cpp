/*
 * Checks how COptionsDlg lets the user choose the viewer for output: the spreadsheet, a named
 * program or neither. The caller presets the flags and the program path, calls Run, and reads the
 * same members back together with the changed flag. The scripted steps click the boxes and Browse,
 * while queued file pickers and messages answer what those clicks bring up.
 */
#include "analysis/dialogs/COptionsDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/testing/TestFiles.h"
#include "platform/testing/UiFixture.h"

namespace {

using platform::Dialog;

class OutputViewerOptions : public platform::UiTest {
protected:
    // A program the user may run, in the scratch folder.
    std::string Program(const std::string& name) {
        const std::string path = folder.Write(name, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    // Ties the controls together: Browse is enabled exactly when the named-program box is checked,
    // and the name shown is the file name without its folder.
    static void Shows(Dialog& d, int spreadsheet, int named, const std::string& programName) {
        EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::kIdSpreadsheet), spreadsheet);
        EXPECT_EQ(d.IsDlgButtonChecked(COptionsDlg::kIdNamedProgram), named);
        EXPECT_EQ(d.GetDlgItem(COptionsDlg::kIdBrowse)->IsWindowEnabled(), named == 1);
        EXPECT_EQ(d.GetDlgItemText(COptionsDlg::kIdProgramName), programName);
    }

    testfiles::ScratchFolder folder;
};

TEST_F(OutputViewerOptions, BothFlagsSetOpenWithTheSpreadsheetOnly) {
    host.ExpectDialog(COptionsDlg::IDD, [](auto& s) {
        s.Do([](Dialog& d) { Shows(d, 1, 0, ""); }).Click(platform::IDOK);
    });
    COptionsDlg dlg(ui);
    dlg.m_bUseSpreadsheet = 1;
    dlg.m_bUseNamedProgram = 1;
    EXPECT_EQ(dlg.Run({}), platform::IDOK);
    // The user only pressed OK; dropping the second of the two preset flags already counts as a
    // change.
    EXPECT_EQ(dlg.m_bChanged, 1);
    EXPECT_EQ(dlg.m_bUseNamedProgram, 0);
}

TEST_F(OutputViewerOptions, UncheckingABoxIsAChange) {
    host.ExpectDialog(COptionsDlg::IDD, [](auto& s) {
        s.Click(COptionsDlg::kIdSpreadsheet).Do([](Dialog& d) { Shows(d, 0, 0, ""); });
        s.Click(platform::IDOK);
    });
    COptionsDlg dlg(ui);
    dlg.m_bUseSpreadsheet = 1;
    EXPECT_EQ(dlg.Run({}), platform::IDOK);
    EXPECT_EQ(dlg.m_bChanged, 1);
    EXPECT_EQ(dlg.m_bUseSpreadsheet, 0);
}

// Checking the named program without a program asks for one at once;
// cancelling that leaves the box checked and no program named.
TEST_F(OutputViewerOptions, ANamedProgramIsChosenWhenTheBoxIsChecked) {
    // Two pickers are queued in the order of the clicks: checking the box brings up the first,
    // which is cancelled, and Browse the second, which returns the program.
    const std::string calc = Program("calc");
    host.ExpectDialog(COptionsDlg::IDD, [](auto& s) {
        s.Click(COptionsDlg::kIdNamedProgram).Do([](Dialog& d) { Shows(d, 0, 1, ""); });
        s.Click(COptionsDlg::kIdBrowse).Do([](Dialog& d) { Shows(d, 0, 1, "calc"); });
        s.Click(COptionsDlg::kIdHelp).Click(platform::IDOK);
    });
    host.ExpectFileDialog(std::nullopt, [](const platform::FileDialogRequest& r) {
        EXPECT_TRUE(r.open);
        EXPECT_EQ(r.title, "Select Spreadsheet Program...");
        // Only the first 21 characters are compared, the length of the expected text.
        EXPECT_EQ(r.filter.substr(0, 21), "Program Files (*.exe)");
    });
    host.ExpectFileDialog(calc);
    host.ExpectHelp("/app/Help/Recording.hlp", COptionsDlg::kHelpContext);
    COptionsDlg dlg(ui);
    dlg.m_bUseSpreadsheet = 1;
    EXPECT_EQ(dlg.Run("/app/Help/Recording.hlp"), platform::IDOK);
    EXPECT_EQ(dlg.m_bChanged, 1);
    EXPECT_EQ(dlg.m_bUseNamedProgram, 1);
    // The spreadsheet was preset; checking the other box cleared it, as the two exclude each
    // other.
    EXPECT_EQ(dlg.m_bUseSpreadsheet, 0);
    EXPECT_EQ(dlg.m_szProgramPath, calc);
}

// Browse takes only a program that exists and is one, and a path the
// options file can keep whole.
TEST_F(OutputViewerOptions, BrowseTakesOnlyAProgramItCanKeep) {
    const std::string calc = Program("calc");
    const std::string notes = folder.Write("notes.txt", "text");
    const std::string longName = Program(std::string(200, 'p'));
    std::string deep = folder.Path();
    // A file name's own length is limited by the file system, so the path is made too long by
    // nesting folders. The difference of the two sizes is 201, a slash and 200 letters. With a
    // limit of 259 and a scratch path of 20 characters, ten rounds bring the folder to 60 and the
    // whole path to 261.
    while (deep.size() + longName.size() - folder.Path().size() <= COptionsDlg::kMaxProgramPath) {
        deep += "/sub";
        ::mkdir(deep.c_str(), 0755);
    }
    const std::string tooLong = deep + "/" + std::string(200, 'p');
    testfiles::WriteBytes(tooLong, "#!/bin/sh\n");
    ::chmod(tooLong.c_str(), 0755);
    // Guards the test itself: a path within the limit would not reach the refusal it is meant to
    // show.
    ASSERT_GT(tooLong.size(), COptionsDlg::kMaxProgramPath);
    struct Case {
        std::string chosen;
        std::string box;
    };
    // Each row starts with calc as the program and must end with it. A folder gets the same
    // message as a text file, and picking calc again brings no message and no change.
    const Case cases[] = {
        {notes, "Can only use programs with 'exe' extension"},
        {folder.Path(), "Can only use programs with 'exe' extension"},
        {folder.File("gone"), "Spreadsheet\r\n'" + folder.File("gone") + "'\r\nNot found"},
        {tooLong, "The program path\r\n'" + tooLong + "'\r\nis longer than 259 characters."},
        {calc, ""},  // the program it has: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        host.ExpectDialog(COptionsDlg::IDD, [](auto& s) {
            s.Click(COptionsDlg::kIdBrowse).Do([](Dialog& d) { Shows(d, 0, 1, "calc"); });
            s.Click(platform::IDOK);
        });
        host.ExpectFileDialog(c.chosen);
        if (!c.box.empty()) {
            host.ExpectMessageBox(c.box, platform::IDOK);
        }
        COptionsDlg dlg(ui);
        dlg.m_bUseNamedProgram = 1;
        dlg.m_szProgramPath = calc;
        EXPECT_EQ(dlg.Run({}), platform::IDOK);
        EXPECT_EQ(dlg.m_bChanged, 0);
        EXPECT_EQ(dlg.m_szProgramPath, calc);
    }
    // A program that is gone shows no name.
    host.ExpectDialog(COptionsDlg::IDD, [](auto& s) {
        s.Do([](Dialog& d) { Shows(d, 0, 1, ""); }).Click(platform::IDCANCEL);
    });
    // The box stays checked although its program does not exist; only the name is left blank.
    COptionsDlg gone(ui);
    gone.m_bUseNamedProgram = 1;
    gone.m_szProgramPath = folder.File("gone");
    EXPECT_EQ(gone.Run({}), platform::IDCANCEL);
}

}  // namespace
