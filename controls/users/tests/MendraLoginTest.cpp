/*
 * Runs the control's login dialog, parameter set load, current set save and splash screen against
 * a scripted host, with user files written to a temporary folder. The dialogs open inside the call
 * under test, so their scripts and the answers to message boxes are queued on the host before that
 * call. Results are then read from the return value, the control's getters and the files on disk.
 * User lists are built as a head plus entries, which lets a test compare the whole file after the
 * control has rewritten it.
 */
#include <gtest/gtest.h>

#include "controls/users/tests/LoginTestSupport.h"
#include "lib/records/tests/RecordTestFiles.h"

namespace {

using logintest::ListEntry;
using logintest::ListHead;
using mendratest::MendraFixture;
using platform::ScriptedHost;

TEST(MendraLogin, AMissingParameterEntryLeavesTheUserLoggedOut) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string usr = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
    // The user file itself is valid and listed. The parameter file removed below is the one thing
    // that keeps this login from working.
    logintest::WriteBytes(app / "PelnoUsers.lst", ListHead(1, 0) + ListEntry(0, "Al", usr, 1));
    // The login dialog's own check goes to the repair, which cannot help.
    std::filesystem::remove(app / "Users/Al/Settings/Al.prm");
    f.host.ExpectMessageBox("", platform::IDOK, ScriptedHost::Match::Contains);
    // Text 288 has to name the parameter file as the cause; a user file that is missing gives
    // "User File Recovery Failed" in the same place. Cancel then ends the dialog without a login.
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(288), "Unable to recover from Parameter File Error");
         }).Click(platform::IDCANCEL);
    });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
    // Checked apart from the return value, because a cancelled dialog must not leave a
    // half-finished login behind in the control.
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 0);
}

TEST(MendraLogin, ParameterSetLoadTakesTheAddOnAndSaysWhenItChanged) {
    logintest::TempFolder app;
    MendraFixture f;
    // A separate record object writes the file, so what the control reports later can only have
    // come from disk.
    CParamFile params(f.host, f.clock);
    params.path = app / "p.prm";
    params.current.addOnType = 1;
    params.current.addOnId = 321;
    params.current.addOnIndex = 2;
    params.current.addOnFile.Set("/k.kfl");
    ASSERT_EQ(params.DoSave(), 1);
    int changed = 0;
    // Index and id are taken from the saved record, so the request matches what the file holds.
    // The flag comes back as 1 because the add-on in the file differs from that of the fresh
    // control.
    EXPECT_EQ(
        f.ctrl.LoadParameterSet(params.path, params.current.index, params.current.id, 0, &changed),
        1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(f.ctrl.GetIPluginType(), 1);
    EXPECT_EQ(f.ctrl.GetIPluginID(), 321);
    EXPECT_EQ(f.ctrl.GetIPluginIndex(), 2);
    EXPECT_EQ(f.ctrl.GetSzPluginFileName(), "/k.kfl");
    EXPECT_EQ(f.ctrl.GetParamFileName(), params.path);

    f.host.ExpectMessageBox("Failed to load ParametersFile", platform::IDOK);
    // The first load left this at 1, so it is cleared to show that a failed load does not raise
    // it.
    changed = 0;
    EXPECT_EQ(f.ctrl.LoadParameterSet(app / "none.prm", 0, 1, 0, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(f.ctrl.GetParamFileName(), params.path) << "nothing changes";
    f.host.Verify();
}

TEST(MendraLogin, TheCurrentSetIsSavedOnlyIntoAUserFileThatLoaded) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string usr = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
    // The save takes no arguments: it writes the path, index and id held by the control into the
    // file named here, so both setters have to run first.
    f.ctrl.SetSzUserFileName(usr);
    f.ctrl.SetCurrentSet("/s.set", 3, 77);
    EXPECT_EQ(f.ctrl.SaveCurrentSetToUserFile(), 1);
    // Loaded into a new object, so the checks see what reached the disk and not what the control
    // remembers.
    const CUserFile saved = logintest::LoadUser(usr);
    EXPECT_EQ(saved.m_Block3.SetFilePath, "/s.set");
    EXPECT_EQ(saved.m_Block3.SetIndex, 3);
    EXPECT_EQ(saved.m_Block3.SetId, 77);

    // A damaged user file is left as it is, not replaced by defaults.
    const std::string damaged = std::string(100, 'x');
    // The call fails on loading these 100 bytes, and the byte comparison below shows that it wrote
    // nothing before giving up.
    logintest::WriteBytes(usr, damaged);
    EXPECT_EQ(f.ctrl.SaveCurrentSetToUserFile(), 0);
    EXPECT_EQ(recordtest::ReadBytes(usr), damaged);
}

TEST(MendraLogin, SplashLoginButtonGivesTrue) {
    MendraFixture f;
    // Button 286 makes the splash return 1 and Cancel makes it return 0, which is how the caller
    // tells a wish to log in from a dismissal.
    f.host.ExpectDialog(227, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetWindowText(), "PELNO QVT Login");
         }).Click(286);
    });
    EXPECT_EQ(f.ctrl.DoSplash(), 1);
    f.host.ExpectDialog(227, [](ScriptedHost::DialogScript& s) { s.Click(platform::IDCANCEL); });
    EXPECT_EQ(f.ctrl.DoSplash(), 0);
    f.host.Verify();
}

}  // namespace

namespace {

TEST(MendraLogin, ChoosingAnotherUserLogsThemInAndRemembersThem) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string a = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
    const std::string b = logintest::MakeUser(app.str(), "Bo", f.host, f.clock);
    const std::string list = app / "PelnoUsers.lst";
    // The second number of the head is the index of the remembered user, so 1 makes the dialog
    // start with Bo.
    logintest::WriteBytes(list,
                          ListHead(1, 1) + ListEntry(0, "Al", a, 0) + ListEntry(1, "Bo", b, 1));
    f.host.ExpectDialog(218, [&](ScriptedHost::DialogScript& s) {
        // Runs before anything is selected, so this name can only come from the list file.
        s.Do([&](platform::Dialog&) { EXPECT_EQ(f.ctrl.GetUserName(), "Bo"); })
            .Select(249, 0)
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(f.ctrl.GetUserName(), "Al") << "the details go to the control at once";
                EXPECT_TRUE(d.GetDlgItem(259)->IsWindowEnabled());
            })
            .Click(platform::IDOK);
    });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 1);
    f.host.Verify();
    EXPECT_EQ(f.ctrl.GetSzUserFileName(), a);
    EXPECT_EQ(f.ctrl.GetSzUserName(), "Al");
    // Two things change: the head index goes from 1 to 0 for Al, and the last field of Al's entry
    // goes from 0 to 1. Bo's entry must come back byte for byte.
    EXPECT_EQ(recordtest::ReadBytes(list),
              ListHead(1, 0) + ListEntry(0, "Al", a, 1) + ListEntry(1, "Bo", b, 1));
}

TEST(MendraLogin, AUserFileThatCannotBeRepairedIsShownInTheSummary) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    // Listed below but never created, so the repair finds no user file to work from.
    const std::string missing = app / "Users/Al/Al.usr";
    logintest::WriteBytes(list, ListHead(1, 0) + ListEntry(0, "Al", missing, 1));
    // The message has to contain the full path, so the person can see which file is meant.
    f.host.ExpectMessageBox(missing, platform::IDOK, ScriptedHost::Match::Contains);
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(288), "User File Recovery Failed");
         }).Click(platform::IDCANCEL);
    });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
}

}  // namespace
