/*
 * Runs the login, the users list and the new-user dialog against temporary folders and a scripted
 * host. A test writes a list file byte by byte, queues the dialogs and message boxes it expects,
 * then starts the login or a dialog and compares the return value, the controller's state and the
 * bytes left on disk. The expectations are queued before the call that shows the windows, and
 * Verify afterwards catches one that was not met. The layout they share is a 20-byte head, whose
 * second number is the index of the last user, followed by 608 bytes a user.
 */
#include "controls/users/UserLoginDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "controls/users/IMendraFileRepair.h"
#include "controls/users/NewUserDlg.h"
#include "controls/users/tests/LoginTestSupport.h"
#include "lib/records/tests/RecordTestFiles.h"
#include "platform/core/FileFaults.h"
#include "platform/ui/ComboBox.h"

namespace {

using logintest::FileSize;
using logintest::ListEntry;
using logintest::ListHead;
using mendratest::MendraFixture;
using platform::ScriptedHost;

constexpr uint32_t kUsers = 249;
constexpr uint32_t kSummary = 288;
constexpr uint32_t kDelete = 391;

// Reads the users box in display order. When the dialog has no such box the result is empty, so
// the caller's comparison fails with a readable difference and no null pointer is used.
std::vector<std::string> ComboItems(platform::Dialog& d) {
    std::vector<std::string> items;
    auto* combo = d.GetDlgItemAs<platform::ComboBox>(kUsers);
    for (int i = 0; combo != nullptr && i < combo->GetCount(); ++i) {
        items.push_back(combo->GetLBText(i));
    }
    return items;
}

TEST(UserLogin, FirstStartCreatesTheListAndANewUserWithItsFiles) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    const std::string folder = app / "Users/AnnaSmith";
    // The windows are queued in the order the login shows them: new user, question about the
    // folder, preferences, then the login dialog itself. The checks inside a script run while that
    // dialog is open, so they see the files as they are at that moment.
    f.host.ExpectDialog(219, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
             // The list is already on disk while the first dialog is open, before a user exists.
             EXPECT_EQ(FileSize(list), 20u) << "an empty list: header and last user";
             EXPECT_EQ(recordtest::ReadBytes(list), ListHead(1, 0));
             EXPECT_EQ(d.GetDlgItemText(250), "New User");
         })
            .Type(250, "Anna Smith")
            .Do([&](platform::Dialog& d) { EXPECT_EQ(d.GetDlgItemText(251), folder); })
            .Click(326);
    });
    f.host.ExpectMessageBox("Create " + folder + "?", platform::IDOK);
    // The new user confirms ports and e-mail; Cancel is not offered.
    f.host.ExpectDialog(205, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_FALSE(d.GetDlgItem(platform::IDCANCEL)->IsWindowEnabled());
             EXPECT_EQ(d.GetWindowText(), "Preferences for: Anna Smith");
         }).Click(platform::IDOK);
    });
    // Shown after the new user is complete, so the box already lists her ahead of the fixed "New
    // User" entry. The summary is compared by its beginning only, as rfind from position 0 can
    // match nowhere else.
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(ComboItems(d), (std::vector<std::string>{"Anna Smith", "New User"}));
             EXPECT_EQ(d.GetDlgItemText(kSummary).rfind("Last saved Parameters:\r\n\t", 0), 0u)
                 << d.GetDlgItemText(kSummary);
         }).Click(platform::IDOK);
    });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 1);
    f.host.Verify();

    // One user makes 20 + 608 = 628 bytes. The head still names index 0, which is now Anna Smith.
    EXPECT_EQ(FileSize(list), 20u + 608u);
    EXPECT_EQ(recordtest::ReadBytes(list),
              ListHead(1, 0) + ListEntry(0, "Anna Smith", folder + "/AnnaSmith.usr", 1));
    EXPECT_EQ(FileSize(folder + "/AnnaSmith.usr"), 1780u);
    // The sizes fix the file layouts: 1128 bytes for the .prm file and 3012 for the .set file. A
    // record that grows or shrinks fails here.
    EXPECT_EQ(FileSize(folder + "/Settings/AnnaSmith.prm"), 16u + 8u + 1104u);
    EXPECT_EQ(FileSize(folder + "/Settings/AnnaSmith.set"), 24u + 2988u);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/Tabrixs"));
    // The controller must report the same paths that were just found on disk, since its callers
    // get the user's files from these getters.
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 1);
    EXPECT_EQ(f.ctrl.GetSzUserName(), "Anna Smith");
    EXPECT_EQ(f.ctrl.GetSzUserDir(), folder);
    EXPECT_EQ(f.ctrl.GetSzUserFileName(), folder + "/AnnaSmith.usr");
    EXPECT_EQ(f.ctrl.GetSzSetFileName(), folder + "/Settings/AnnaSmith.set");
    EXPECT_EQ(f.ctrl.GetParamFileName(), folder + "/Settings/AnnaSmith.prm");
    EXPECT_EQ(f.ctrl.GetIComPort(), 1);
    EXPECT_EQ(f.ctrl.GetIPluginPort(), 2);
}

TEST(UserLogin, AutomaticLoginOfTheLastUserShowsNoDialog) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string a = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
    const std::string b = logintest::MakeUser(app.str(), "Bo", f.host, f.clock);
    // The head's 1 picks the second entry. Bo rather than Al must be logged in, which shows that
    // the index is used and not simply the first user.
    logintest::WriteBytes(app / "PelnoUsers.lst",
                          ListHead(1, 1) + ListEntry(0, "Al", a, 1) + ListEntry(1, "Bo", b, 1));
    EXPECT_EQ(f.ctrl.DoUserLoginEx(app.str(), 1), 1);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(f.host.Log().empty()) << f.host.Log().front().text;
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 1);
    EXPECT_EQ(f.ctrl.GetSzUserName(), "Bo");
    EXPECT_EQ(f.ctrl.GetSzUserFileName(), b);
}

TEST(UserLogin, WithoutAutomaticLoginTheDialogIsShown) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string a = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
    logintest::WriteBytes(app / "PelnoUsers.lst", ListHead(1, 0) + ListEntry(0, "Al", a, 1));
    // With 0 as the second argument the dialog must appear even though the list has a usable last
    // user. Cancel then gives 0 and leaves nobody logged in.
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) { s.Click(platform::IDCANCEL); });
    EXPECT_EQ(f.ctrl.DoUserLoginEx(app.str(), 0), 0);
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 0);
    f.host.Verify();
}

TEST(UserLogin, DeletingAUserRenumbersTheOnesAfterIt) {
    logintest::TempFolder app;
    MendraFixture f;
    std::vector<std::string> usr;
    for (const char* name : {"Al", "Bo", "Cy"}) {
        usr.push_back(logintest::MakeUser(app.str(), name, f.host, f.clock));
    }
    const std::string list = app / "PelnoUsers.lst";
    // The head selects index 1, so Bo is the user that the dialog starts with and that the delete
    // button removes.
    logintest::WriteBytes(list, ListHead(1, 1) + ListEntry(0, "Al", usr[0], 1) +
                                    ListEntry(1, "Bo", usr[1], 1) + ListEntry(2, "Cy", usr[2], 0));
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemAs<platform::ComboBox>(kUsers)->GetCurSel(), 1);
         })
            .Click(kDelete)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(ComboItems(d), (std::vector<std::string>{"Al", "Cy", "New User"}));
            })
            .Click(platform::IDCANCEL);
    });
    // The delete button shows this notice, which has OK as its only button.
    f.host.ExpectMessageBox(
        "This will remove user from list, but NOT delete user folders or "
        "files. \nTo re-add user to list, use Add New then Re-Create User "
        "button.",
        platform::MB_OK | platform::MB_ICONINFORMATION, platform::IDOK);
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
    // Cancelling the dialog does not undo the deletion. Cy moves from index 2 to 1 with the rest
    // of the entry unchanged, and the last user goes back from 1 to 0.
    EXPECT_EQ(recordtest::ReadBytes(list),
              ListHead(1, 0) + ListEntry(0, "Al", usr[0], 1) + ListEntry(1, "Cy", usr[2], 0));
    EXPECT_TRUE(std::filesystem::exists(usr[1])) << "the user's files stay";
}

// "View User Details" shows the chosen user's file; once every user is
// deleted "New User" is chosen, whose details are nothing: the button is
// off, and a press that reaches the dialog all the same shows nothing of a
// deleted user.
TEST(UserLogin, ViewUserDetailsShowsNothingWhileNoUserIsChosen) {
    // Stands in for the repair component and records each user file it is asked to show. The other
    // calls do nothing and return 0, and FixFile also clears newPath so that no path is handed
    // back.
    struct Details : IMendraFileRepair {
        int FixFile(int, const std::string&, std::string& newPath, const std::string&,
                    const std::string&) override {
            newPath.clear();
            return 0;
        }
        int MinorFileError(int, int, std::string&) override { return 0; }
        void ShowPrmDetails(const std::string&, const ParamSet&, const std::string&) override {}
        void ShowUsrDetails(const std::string& usrFile, const std::string&) override {
            shown.push_back(usrFile);
        }
        std::vector<std::string> shown;
    } details;
    logintest::TempFolder app;
    platform::UiFixture ui;
    mendratest::RecordingEvents events;
    // The controller gets a pointer to details and is declared after it, after the events and
    // after the ui, so it is destroyed before them.
    CMendraCtrl ctrl(events, ui.ui, ui.clock, &details);
    const std::string al = logintest::MakeUser(app.str(), "Al", ui.host, ui.clock);
    const std::string bo = logintest::MakeUser(app.str(), "Bo", ui.host, ui.clock);
    logintest::WriteBytes(app / "PelnoUsers.lst",
                          ListHead(1, 0) + ListEntry(0, "Al", al, 1) + ListEntry(1, "Bo", bo, 1));
    constexpr uint32_t kDetails = 360;
    // Sends the button's command straight to the dialog. The button is disabled at that point, so
    // this tests the handler's own check and not only the button's state.
    const auto pressDetails = [](platform::Dialog& d) {
        d.SendMessage(platform::WM_COMMAND, platform::MakeWParam(kDetails, platform::BN_CLICKED),
                      0);
    };
    const auto detailsOn = [](platform::Dialog& d) {
        return d.GetDlgItem(kDetails)->IsWindowEnabled();
    };
    ui.host.ExpectDialog(218, [&](ScriptedHost::DialogScript& s) {
        s.Click(kDetails)
            .Do([&](platform::Dialog&) {
                EXPECT_EQ(details.shown, std::vector<std::string>{al}) << "the chosen user's";
            })
            .Click(kDelete)
            .Click(kDelete)
            .Do([&](platform::Dialog& d) {
                EXPECT_EQ(ComboItems(d), std::vector<std::string>{"New User"});
                EXPECT_EQ(d.GetDlgItemText(kSummary), "User Details\r\n\tNew User\r\n\tNo Details");
                EXPECT_FALSE(detailsOn(d)) << "no user, no details";
                pressDetails(d);
                // Still the one entry from the first click. A second entry would mean that the
                // forced press had used a deleted user's path.
                EXPECT_EQ(details.shown, std::vector<std::string>{al}) << "nothing more shown";
            })
            .Click(platform::IDCANCEL);
        // One notice for each of the two clicks on delete.
        for (int i = 0; i < 2; ++i) {
            ui.host.ExpectMessageBox(
                "This will remove user from list, but NOT delete user "
                "folders or files. \nTo re-add user to list, use Add New "
                "then Re-Create User button.",
                platform::IDOK);
        }
    });
    EXPECT_EQ(ctrl.DoUserLogin(app.str()), 0);
    ui.host.Verify();
    // Only the 20-byte head remains, as in a list just created.
    EXPECT_EQ(recordtest::ReadBytes(app / "PelnoUsers.lst"), ListHead(1, 0));
}

// What the login says of a list it put aside: where it is kept and how the
// users come back.
std::string KeptAs(const std::string& copy, const std::string& usersFolder) {
    // Begins with a blank line because it follows directly on the sentence that says why the list
    // was refused. Two refusals with different reasons share it, so its wording must match the
    // login's to the character.
    return "\r\n\r\nIt is kept as\r\n'" + copy +
           "'\r\nand a new, empty list is used. The users' folders and files are untouched: to "
           "bring a user back into the list, choose \"New User\", then \"Re-Create User\" and "
           "pick the user's file (its name and \".usr\", in its folder in\r\n'" +
           usersFolder + "').";
}

TEST(UserLogin, AListFromAnotherPlatformIsKeptAsACopyAndStartedAgain) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    // The head's first number is 2 where the accepted lists of these tests have 1, and that alone
    // makes the list foreign. The path in the entry need not exist, because the entry is not used.
    const std::string old = ListHead(2, 0) + ListEntry(0, "Al", "/x/Al.usr", 0);
    logintest::WriteBytes(list, old);
    // Two boxes come in turn: the reason first, then what became of the file.
    f.host.ExpectMessageBox(
        "At present, copying of PelnoUser.lst from a HPC to PC or vice versa "
        "is not supported",
        platform::IDOK);
    f.host.ExpectMessageBox("The users list\r\n'" + list + "'\r\ncould not be read." +
                                KeptAs(list + ".bad", app / "Users"),
                            platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::IDOK);
    // The empty list leaves only "New User", whose dialog opens at once.
    f.host.ExpectDialog(219, [](ScriptedHost::DialogScript& s) { s.Click(327); });
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(ComboItems(d), (std::vector<std::string>{"New User"}));
         }).Click(platform::IDCANCEL);
    });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
    EXPECT_EQ(recordtest::ReadBytes(list), ListHead(1, 0));
    // The copy must equal the old bytes exactly, so nothing of the refused list is lost.
    EXPECT_EQ(recordtest::ReadBytes(list + ".bad"), old);
}

// A list that cannot be moved aside is not replaced: a new list would take
// its place and its users with it.
TEST(UserLogin, AListThatCannotBeMovedAsideStaysAsItWas) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    const std::string old = ListHead(2, 0) + ListEntry(0, "Al", "/x/Al.usr", 0);
    logintest::WriteBytes(list, old);
    platform::FileFaults faults;
    // Renaming the list now fails with EACCES, as it would in a folder without write permission.
    // The fault has to be in place before the login starts.
    faults.Fail(platform::FileOp::rename, 1, EACCES, "PelnoUsers.lst");
    f.host.ExpectMessageBox(
        "At present, copying of PelnoUser.lst from a HPC to PC or vice versa "
        "is not supported",
        platform::IDOK);
    // Only part of the text is compared, as the rest is not this test's concern. No dialog is
    // queued after it: the login ends here with 0.
    f.host.ExpectMessageBox("was denied", platform::IDOK, ScriptedHost::Match::Contains);
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
    EXPECT_EQ(recordtest::ReadBytes(list), old);
    EXPECT_FALSE(std::filesystem::exists(list + ".bad"));
}

// A list larger than any list (a runaway file, a sparse file of 2 GB) is
// refused by its size, not read: the person is told which file it is, where
// it is kept and how the users come back, whose folders are untouched; a
// user comes back with "Re-Create User".
TEST(UserLogin, AListTooLargeIsKeptAsideAndItsUsersComeBackWithReCreateUser) {
    struct Case {
        const char* what;
        bool withUser;  // the list's head and one user before the rest
        // Wide enough for the sparse case, as 2 << 30 is 2147483648, one more than a 32-bit int
        // can hold.
        uintmax_t size;
    };
    // The last case is the boundary: fifty users take 20 + 50 * 608 = 30420 bytes, so 30421 is the
    // smallest size refused. The first begins with a valid head and entry, which shows that good
    // content does not save a list of the wrong size.
    const Case cases[] = {
        {"20 MB after one user", true, uintmax_t{20} << 20},
        {"2 GB of nothing (sparse)", false, uintmax_t{2} << 30},
        {"one byte more than fifty users", true, 20u + 50u * 608u + 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logintest::TempFolder app;
        MendraFixture f;
        const std::string usr = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
        const std::string userFolder = app / "Users/Al";
        // Read before the login, to prove at the end that recreating the user did not rewrite the
        // file.
        const auto userFiles = recordtest::ReadBytes(usr);
        const std::string list = app / "PelnoUsers.lst";
        logintest::WriteBytes(list, c.withUser ? ListHead(1, 0) + ListEntry(0, "Al", usr, 1) : "");
        // Growing the file this way fills it with zeros without writing them, so where the file
        // system supports holes even 2 GB costs hardly any time or disk space.
        std::filesystem::resize_file(list, c.size);
        // An older copy is never written over.
        logintest::WriteBytes(list + ".bad", "older");
        // The name ending in .bad is taken by the older copy, so the message must give the next
        // one, .bad2. The size in the text is that of the case, for example 30421.
        f.host.ExpectMessageBox("'" + list + "'\r\nis too large to be a users list (" +
                                    std::to_string(c.size) +
                                    " bytes; a list of 50 users has 30420): it is not read." +
                                    KeptAs(list + ".bad2", app / "Users"),
                                platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::IDOK);
        // The empty list leaves only "New User", whose dialog opens at once:
        // the user's own file brings the user back.
        f.host.ExpectDialog(219, [](ScriptedHost::DialogScript& s) { s.Click(323).Click(326); });
        // The file dialog answers with the user's own file, and its question is confirmed. That is
        // enough to restore the entry, with no name typed.
        f.host.ExpectFileDialog(usr);
        f.host.ExpectMessageBox("Attempt to recreate user?", platform::IDOK);
        f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) {
            s.Do([](platform::Dialog& d) {
                 EXPECT_EQ(ComboItems(d), (std::vector<std::string>{"Al", "New User"}));
             }).Click(platform::IDOK);
        });
        EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 1);
        f.host.Verify();
        EXPECT_EQ(f.ctrl.GetSzUserFileName(), usr);
        // Compared by size only, since reading the content would load up to 2 GB into memory.
        EXPECT_EQ(logintest::FileSize(list + ".bad2"), c.size) << "the old list, as it was";
        EXPECT_EQ(recordtest::ReadBytes(list + ".bad"), "older");
        // The new list has the restored user at index 0 with the original name and path.
        EXPECT_EQ(recordtest::ReadBytes(list), ListHead(1, 0) + ListEntry(0, "Al", usr, 1));
        EXPECT_EQ(recordtest::ReadBytes(usr), userFiles) << "the user's file is untouched";
    }
}

// A list that is a FIFO, a device or a folder is neither read (a FIFO would
// wait for a writer) nor replaced: the person is told, the node stays.
TEST(UserLogin, AListThatIsNoFileIsRefusedAndLeftAlone) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    // Asserted rather than expected: without the FIFO the login would find no list at all and test
    // something else.
    ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    f.host.ExpectMessageBox("'" + list + "' is not a regular file.", platform::IDOK,
                            ScriptedHost::Match::Contains);
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    f.host.Verify();
    // Looks at the node itself after the login. Its type must still be FIFO, so it was not
    // replaced by a regular file of the same name.
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(std::filesystem::exists(list + ".bad"));
}

TEST(UserLogin, OkOnNewUserThatIsCancelledEndsTheLogin) {
    logintest::TempFolder app;
    MendraFixture f;
    // The folder has no list, so the new-user dialog opens by itself and is cancelled. OK in the
    // login dialog, where only "New User" can be chosen, opens it a second time. Escape there must
    // end the login with 0 and not return to the login dialog.
    f.host.ExpectDialog(219, [](ScriptedHost::DialogScript& s) { s.Click(327); });
    f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) { s.Click(platform::IDOK); });
    f.host.ExpectDialog(219, [](ScriptedHost::DialogScript& s) { s.Key(platform::VK_ESCAPE); });
    EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 0);
    EXPECT_EQ(f.ctrl.UserLoggedIn(), 0);
    f.host.Verify();
}

TEST(UserLogin, AMissingListFolderIsRefused) {
    MendraFixture f;
    // No list is created and no dialog is queued: the path is refused with this one message, which
    // repeats it so that the caller can be found.
    f.host.ExpectMessageBox(
        "Programming Error.\r\nExpected Path to location of PelnoUsers.lst "
        "invalid\r\n'/no/such/folder'",
        platform::IDOK);
    EXPECT_EQ(f.ctrl.DoUserLogin("/no/such/folder"), 0);
    f.host.Verify();
}

TEST(UserList, TheFiftiethUserIsAddedAndTheFiftyFirstRefused) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    std::string bytes = ListHead(1, 0);
    // Entries 0 to 48 leave exactly one free place. The paths need not exist, as adding a user
    // does not open the files of the others.
    for (int i = 0; i < 49; ++i) {
        bytes += ListEntry(i, "U" + std::to_string(i), "/u.usr", 0);
    }
    logintest::WriteBytes(list, bytes);
    UserLoginDlg dlg(f.ctrl, app.str(), app.str());
    // The result is the new user's index, so the fiftieth gets 49. A full list gives -1 instead.
    EXPECT_EQ(dlg.AddUser("Fifty", "/f.usr"), 49);
    EXPECT_EQ(FileSize(list), 20u + 50u * 608u);
    f.host.ExpectMessageBox(
        "The user list already holds 50 users.\r\nDelete a user before adding "
        "another.",
        platform::IDOK);
    EXPECT_EQ(dlg.AddUser("Fifty-one", "/g.usr"), -1);
    f.host.Verify();
    EXPECT_EQ(FileSize(list), 20u + 50u * 608u) << "the list never grows past 50";
    EXPECT_EQ(dlg.IsUserNameInList("fifty"), 1) << "names compare without case";
    // The refused name must not remain in the dialog's own list either, or it would differ from
    // the file.
    EXPECT_EQ(dlg.IsUserNameInList("Fifty-one"), 0);
}

TEST(UserList, TheListIsReplacedAsAWholeNeverWrittenOverInPlace) {
    logintest::TempFolder app;
    MendraFixture f;
    const std::string list = app / "PelnoUsers.lst";
    const std::string before =
        ListHead(1, 1) + ListEntry(0, "Al", "/a.usr", 1) + ListEntry(1, "Bo", "/b.usr", 1);
    logintest::WriteBytes(list, before);
    // A second name for the old file's content: a write in place would
    // change it too.
    const std::string held = app / "held.lst";
    std::filesystem::create_hard_link(list, held);
    UserLoginDlg dlg(f.ctrl, app.str(), app.str());
    EXPECT_EQ(dlg.AddUser("Cy", "/c.usr"), 2);
    // The old bytes stay in front unchanged, including the head's last user 1: adding a user does
    // not select that user.
    EXPECT_EQ(recordtest::ReadBytes(list), before + ListEntry(2, "Cy", "/c.usr", 0));
    // The held name still leads to the old content, so the list's name now belongs to a different
    // file.
    EXPECT_EQ(recordtest::ReadBytes(held), before);
    // Nothing half-written is left beside it.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(app.path)) {
        (void)e;
        ++entries;
    }
    // The list and the held link, so a temporary file used for the replacement must be gone.
    EXPECT_EQ(entries, 2u);
}

TEST(NewUser, TypedNamesNeverLeaveTheUsersFolder) {
    struct Case {
        const char* typed;
        const char* folder;
    };
    // Dots, slashes, backslashes, spaces and the signs : * ? drop out of the folder name. "J. Doe:
    // *?" becomes JDoe, and "../x" becomes x, which can no longer climb out of the users folder.
    const Case cases[] = {
        {"../x", "x"}, {"a/b", "ab"}, {"..\\..\\etc", "etc"}, {"J. Doe: *?", "JDoe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        logintest::TempFolder app;
        MendraFixture f;
        const std::string folder = app / (std::string("Users/") + c.folder);
        // The callback answers whether a name is already in the list. Here it is always 0, so no
        // case is refused as a duplicate.
        NewUserDlg dlg(f.ctrl, app.str(), [](const std::string&) { return 0; });
        f.host.ExpectDialog(
            219, [&](ScriptedHost::DialogScript& s) { s.Type(250, c.typed).Click(326); });
        f.host.ExpectMessageBox("Create " + folder + "?", platform::IDOK);
        EXPECT_EQ(dlg.DoModal(), platform::IDOK);
        f.host.Verify();
        EXPECT_EQ(dlg.GetUserFile(), folder + "/" + c.folder + ".usr");
        // The user keeps the name exactly as typed. Only the names of the folder and the file are
        // filtered.
        EXPECT_EQ(dlg.GetUserName(), c.typed);
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/Settings"));
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/Tabrixs"));
        // Nothing was made beside the users folder.
        size_t entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(app.path)) {
            EXPECT_EQ(e.path().filename(), "Users");
            ++entries;
        }
        // One entry, the Users folder. A name that had escaped would have made a second one here.
        EXPECT_EQ(entries, 1u);
    }
}

TEST(NewUser, RefusedNamesKeepTheDialogOpen) {
    struct Case {
        const char* typed;
        const char* message;
    };
    // Each row reaches a different refusal. "new user" shows that the comparison ignores case,
    // "New.User" that the filtered name is compared too, and " ./ " that a name with nothing left
    // after filtering counts as empty. "Al" is the one name that the callback below reports as
    // taken.
    const Case cases[] = {
        {"new user", "User Name Error\nCannot use 'New User' as a user name."},
        {"New.User", "User Name Error\nCannot use 'NewUser' as a user name."},
        {" ./ ", "Invalid User Name or\nNo User Name Entered."},
        {"Al", "User Name Error\n'Al' already exists."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        logintest::TempFolder app;
        MendraFixture f;
        NewUserDlg dlg(f.ctrl, app.str(), [](const std::string& n) { return n == "Al" ? 1 : 0; });
        f.host.ExpectDialog(219, [&](ScriptedHost::DialogScript& s) {
            s.Type(250, c.typed)
                .Click(326)
                .Do([](platform::Dialog& d) {
                    // Runs after the message is answered. The dialog must still be open with the
                    // focus back in the name edit, so that the person can correct the name at
                    // once.
                    EXPECT_TRUE(d.IsModalRunning());
                    EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), 250u);
                })
                .Click(327);
        });
        f.host.ExpectMessageBox(c.message, platform::IDOK);
        EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
        f.host.Verify();
        // A refusal comes before anything is created, so not even the Users folder may exist.
        EXPECT_FALSE(std::filesystem::exists(app / "Users"));
    }
}

TEST(NewUser, UsersFolderIsAppendedOnlyOnce) {
    EXPECT_EQ(AppendUsersFolder("/data"), "/data/Users");
    // A path that already contains the folder, even further up, comes back as it is. An empty path
    // stays empty, since appending to it would give /Users at the root of the disk.
    EXPECT_EQ(AppendUsersFolder("/data/Users/x"), "/data/Users/x");
    EXPECT_EQ(AppendUsersFolder(""), "");
}

}  // namespace
