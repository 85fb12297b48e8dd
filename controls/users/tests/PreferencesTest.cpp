/*
 * Runs the user preferences dialog against a scripted host and checks which com ports and e-mail
 * address end up in the user file. A typical test writes a user file, queues the dialog script and
 * the message boxes it should meet, calls RunPreferences, then verifies the host and reads the
 * file back. The queue has to be filled first, because the dialog runs to its end inside that
 * call. A result of 1 stands for an accepted dialog, even when nothing was written, and 0 for a
 * cancelled or unshown one. The port conflict check is also called directly, without a dialog.
 */
#include "controls/users/Preferences.h"

#include <gtest/gtest.h>

#include "controls/users/tests/LoginTestSupport.h"
#include "lib/records/tests/RecordTestFiles.h"

namespace {

using mendratest::MendraFixture;
using platform::ScriptedHost;

constexpr uint32_t kAnalyserEdit = 426;
constexpr uint32_t kAnalyserSpin = 394;
constexpr uint32_t kAddOnEdit = 427;
constexpr uint32_t kAddOnSpin = 398;
constexpr uint32_t kDefaults = 382;
constexpr uint32_t kEmail = 276;

// The file starts with analyser port 3 and add-on port 7, and the last argument 0 of
// RunPreferences says there is no add-on. The defaults button then moves the analyser from 3 to 1
// but must leave the disabled add-on field at 7.
TEST(Preferences, WithoutAnAddOnItsStoredPortIsShownAndKept) {
    logintest::TempFolder dir;
    MendraFixture f;
    const std::string usr = logintest::MakeUserFile(dir / "Al/Al.usr", "Al", 3, 7, f.host, f.clock);
    f.host.ExpectDialog(205, [](ScriptedHost::DialogScript& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(kAddOnEdit), "7");
             EXPECT_FALSE(d.GetDlgItem(kAddOnEdit)->IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(kAddOnSpin)->IsWindowEnabled());
             EXPECT_EQ(d.GetDlgItemText(kDefaults), "Use Default Com Port");
         })
            .Click(kDefaults)
            .Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(kAnalyserEdit), "1");
                EXPECT_EQ(d.GetDlgItemText(kAddOnEdit), "7");
            })
            .Click(platform::IDOK);
    });
    f.host.ExpectMessageBox("Save Changes to Preferences?",
                            platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION, platform::IDYES);
    EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 0), 1);
    f.host.Verify();
    const CUserFile saved = logintest::LoadUser(usr);
    EXPECT_EQ(saved.m_Block1.AnalyserPort, 1);
    EXPECT_EQ(saved.m_Block1.AddOnPort, 7) << "not replaced by a default";
    // The control itself takes over the accepted ports, not just the file.
    EXPECT_EQ(f.ctrl.GetIComPort(), 1);
    EXPECT_EQ(f.ctrl.GetIPluginPort(), 7);
    EXPECT_EQ(logintest::FileSize(usr), 1780u);
}

TEST(Preferences, SpinsStayWithinOneTo99) {
    struct Case {
        int start;
        int delta;
        const char* shown;
    };
    // The first two cases step off either end and stay there: 1 - 1 is shown as 1 and 99 + 1 as
    // 99. The other two prove that a step inside the range does move the port.
    const Case cases[] = {{1, -1, "1"}, {99, 1, "99"}, {5, 1, "6"}, {5, -1, "4"}};
    for (const Case& c : cases) {
        // Tells the cases apart in a failure message: they give 9, 991, 51 and 49.
        SCOPED_TRACE(c.start * 10 + c.delta);
        logintest::TempFolder dir;
        MendraFixture f;
        const std::string usr =
            logintest::MakeUserFile(dir / "Al/Al.usr", "Al", c.start, 2, f.host, f.clock);
        f.host.ExpectDialog(205, [&](ScriptedHost::DialogScript& s) {
            s.Spin(kAnalyserSpin, c.delta)
                .Do([&](platform::Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(kAnalyserEdit), c.shown);
                })
                .Click(platform::IDCANCEL);
        });
        EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 0), 0);
        f.host.Verify();
    }
}

// Both ports start at 4 and an add-on is present. The first OK warns and leaves the dialog
// running; the defaults then give 1 and 2, so the second OK gets through to the save question.
TEST(Preferences, TheAddOnOnTheAnalysersPortIsRefusedUntilTheDefaultsSeparateThem) {
    logintest::TempFolder dir;
    MendraFixture f;
    const std::string usr = logintest::MakeUserFile(dir / "Al/Al.usr", "Al", 4, 4, f.host, f.clock);
    f.host.ExpectDialog(205, [](ScriptedHost::DialogScript& s) {
        s.Click(platform::IDOK)
            .Do([](platform::Dialog& d) { EXPECT_TRUE(d.IsModalRunning()); })
            .Click(kDefaults)
            .Click(platform::IDOK);
    });
    f.host.ExpectMessageBox(
        "PELNO ComPort [4] is the same as KFL Com Port [4].\r\nCommunication "
        "with KFL will fail.",
        platform::IDOK);
    f.host.ExpectMessageBox("Save Changes to Preferences?", platform::IDYES);
    EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 1), 1);
    f.host.Verify();
    const CUserFile saved = logintest::LoadUser(usr);
    EXPECT_EQ(saved.m_Block1.AnalyserPort, 1);
    EXPECT_EQ(saved.m_Block1.AddOnPort, 2);
}

TEST(Preferences, OnlyRealChangesAskToSave) {
    logintest::TempFolder dir;
    MendraFixture f;
    const std::string usr = logintest::MakeUserFile(dir / "Al/Al.usr", "Al", 1, 2, f.host, f.clock);
    const std::string before = recordtest::ReadBytes(usr);
    // The e-mail in other letter case is the same address.
    f.host.ExpectDialog(205, [](ScriptedHost::DialogScript& s) {
        s.Type(kEmail, "NAME@EXAMPLE.COM").Click(platform::IDOK);
    });
    // No message box is queued, as no save question is due, yet the accepted dialog still returns
    // 1.
    EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 0), 1);
    f.host.Verify();
    EXPECT_EQ(recordtest::ReadBytes(usr), before);

    // No: accepted but not saved.
    f.host.ExpectDialog(205, [](ScriptedHost::DialogScript& s) {
        s.Type(kEmail, "al@example.org").Click(platform::IDOK);
    });
    f.host.ExpectMessageBox("Save Changes to Preferences?", platform::IDNO);
    EXPECT_EQ(f.ctrl.RunPreferences(usr, 0, 0), 1);
    f.host.Verify();
    EXPECT_EQ(recordtest::ReadBytes(usr), before);
}

TEST(Preferences, NotShownForAMissingFileOrAnotherMode) {
    MendraFixture f;
    EXPECT_EQ(f.ctrl.DoPreferences("/no/such/user.usr", 0), 0);
    logintest::TempFolder dir;
    const std::string usr = logintest::MakeUserFile(dir / "Al/Al.usr", "Al", 1, 2, f.host, f.clock);
    EXPECT_EQ(f.ctrl.DoPreferences(usr, 1), 0);
    // An empty log shows that neither refused call put anything up on the host.
    EXPECT_TRUE(f.host.Log().empty());
}

TEST(Preferences, PortConflictOnlyWithAnAddOn) {
    platform::ScriptedHost host;
    // The third argument tells whether there is an add-on, the fourth whether a conflict is
    // reported. Equal ports without an add-on pass; with one they return 0, and the message
    // appears just when the fourth argument is 1.
    EXPECT_EQ(CheckComPortConflict(host, 3, 3, 0, 1), 1);
    EXPECT_EQ(CheckComPortConflict(host, 3, 4, 1, 1), 1);
    host.ExpectMessageBox("ComPort Error\r\nPELNO and Add-On (KFL) are both on ComPort 3",
                          platform::IDOK);
    EXPECT_EQ(CheckComPortConflict(host, 3, 3, 1, 1), 0);
    EXPECT_EQ(CheckComPortConflict(host, 3, 3, 1, 0), 0);
    host.Verify();
}

}  // namespace
