/*
 * Tests the internal recording dialog as the control opens it, from the interval in the current
 * parameter set to the block 1 line sent to the analyser. OK stores the interval in the control's
 * set without sending it, Apply sends it and stores it at once, and Cancel drops what was not
 * applied. The recording events object keeps the lines sent, data transfers and memory resets, so
 * a test can tell which of these happened. The last tests follow an applied interval through the
 * parameters file into a new login and a new control, and cover the dialog without a connection.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/users/InternalRecordingDlg.h"
#include "controls/users/tests/LoginTestSupport.h"
#include "controls/users/tests/MendraCtrlFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UserInput.h"

namespace {

using mendratest::ChamberSet;
using mendratest::CuvetteSet;
using platform::Dialog;
using platform::IDCANCEL;
using platform::IDOK;
using platform::ScriptedHost;
using D = InternalRecordingDlg;

// The interval counts steps of 10 seconds, so 1 to 360 is 10 seconds to one hour.
const std::string kRangeError =
    "Internal Recording Interval Error\nInterval must be between 1 and 360";

// The control with an auto cuvette set whose internal recording interval is
// 6 (a minute); connected, its block 8 says 100 records are free.
struct Rig : mendratest::MendraFixture {
    explicit Rig(bool connected = true) {
        ctrl.SetCurrentParams(CuvetteSet());
        if (connected) {
            // The third argument is the number of free records. The first must not be zero here,
            // because the dialog then reports the memory as corrupt.
            ctrl.QInfoB8(123456, 29536, 100, 1.05f, 7, 20, 1);
        }
    }
    // Returns 1 when the dialog was closed by OK and 0 after Cancel. Message boxes may also be
    // queued from within the script, as long as that happens before the step that raises them.
    int RunDialog(std::function<void(ScriptedHost::DialogScript&)> script) {
        host.ExpectDialog(D::IDD, std::move(script));
        const int result = ctrl.DoInternalRecordingOptions();
        host.Verify();
        return result;
    }
    // Reads the control's set, not the dialog, so it shows what was really stored.
    int16_t Interval() const { return ctrl.GetCurrentParams().iRecTimeStore; }
    static bool Enabled(Dialog& d, uint32_t id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
};

struct InternalRecording : ::testing::Test, Rig {};

TEST_F(InternalRecording, OpensOnTheSetsIntervalAndTheBoxSwitchesItBetweenOffAndTenSeconds) {
    const int result = RunDialog([](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetWindowText(), "PELNO Internal Recording");
            EXPECT_EQ(d.IsDlgButtonChecked(D::kIdEnable), platform::BST_CHECKED);
            EXPECT_EQ(d.GetDlgItemText(D::kIdInterval), "6");
            EXPECT_EQ(d.GetDlgItemText(D::kIdGroup), "Pelno Internal Recording = 60 s intervals");
            EXPECT_EQ(d.GetDlgItemText(D::kIdMemoryStatus), "Memory Status = OK");
            EXPECT_EQ(d.GetDlgItemText(D::kIdFreeRecords), "Free Records  = 100");
            for (uint32_t id : {D::kIdApply, D::kIdClearMemory, D::kIdTransfer}) {
                EXPECT_TRUE(Enabled(d, id)) << id;
            }
        });
        s.Click(D::kIdEnable);
        s.Do([](Dialog& d) {
            // Off is shown as an empty, disabled edit rather than as 0.
            EXPECT_EQ(d.GetDlgItemText(D::kIdInterval), "");
            EXPECT_FALSE(Enabled(d, D::kIdInterval));
            EXPECT_EQ(d.GetDlgItemText(D::kIdGroup), "Pelno Internal Recording = Off");
        });
        s.Click(D::kIdEnable);
        s.Do([](Dialog& d) {
            // Switching on again starts at 1, the shortest interval; the 6 from before is not
            // remembered.
            EXPECT_EQ(d.GetDlgItemText(D::kIdInterval), "1");
            EXPECT_TRUE(Enabled(d, D::kIdInterval));
            EXPECT_EQ(d.GetDlgItemText(D::kIdGroup), "Pelno Internal Recording = 10 s intervals");
        });
        s.Click(D::kIdOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Interval(), 1);
    // OK changes the set but sends nothing to the analyser; that is left to Apply.
    EXPECT_TRUE(events.bLines.empty());
    EXPECT_EQ(events.dataDumps, 0);
}

TEST_F(InternalRecording, AnIntervalOutOfRangeIsRefusedAndCancelInTheWarningBringsBackTheLastOne) {
    const int result = RunDialog([&](ScriptedHost::DialogScript& s) {
        s.Type(D::kIdInterval, "361");
        // Queued just before the click on OK that raises it. Answering with Cancel gives up the
        // 361 and brings back 6, and the dialog stays open, so the script clicks OK a second time.
        s.Do([&](Dialog&) { host.ExpectMessageBox(kRangeError, IDCANCEL); });
        s.Click(D::kIdOK);
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(D::kIdInterval), "6");
            EXPECT_EQ(d.GetDlgItemText(D::kIdGroup), "Pelno Internal Recording = 60 s intervals");
        });
        // OK without a change leaves the set as it was.
        s.Click(D::kIdOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Interval(), 6);
}

TEST_F(InternalRecording, TransferWaitsForAValidIntervalAndCancelDropsIt) {
    struct Case {
        const char* name;
        uint32_t closeWith;
        int result;
        int16_t interval;
        int dumps;
    };
    // The transfer asked for with a bad interval stays pending. Once 12 has been typed, OK stores
    // it and starts the one transfer; Cancel leaves the interval at 6 and starts none.
    const Case cases[] = {
        {"a later OK transfers", D::kIdOK, 1, 12, 1},
        {"Cancel drops the transfer", D::kIdCancel, 0, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own control and event counts, so it does not use the ones the test
        // inherits.
        Rig t;
        const int result = t.RunDialog([&](ScriptedHost::DialogScript& s) {
            s.Type(D::kIdInterval, "0");
            s.Do([&](Dialog&) { t.host.ExpectMessageBox(kRangeError, IDOK); });
            // "&Transfer Data" by its key: the edit keeps the focus until
            // the check.
            s.Key('T', platform::kModAlt);
            s.Do([&](Dialog& d) {
                // Still open, the text kept for correcting it.
                EXPECT_EQ(d.GetDlgItemText(D::kIdInterval), "0");
                // The transfer must not have begun at this point, although its key has already
                // been pressed.
                EXPECT_EQ(t.events.dataDumps, 0);
            });
            s.Type(D::kIdInterval, "12");
            s.Click(c.closeWith);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(t.Interval(), c.interval);
        EXPECT_EQ(t.events.dataDumps, c.dumps);
    }
}

TEST_F(InternalRecording, ApplySendsBlock1WithTheIntervalAndTheStoredZeroType) {
    // A closed chamber: the zero type goes as stored, not as the transfer's 3.
    ctrl.SetCurrentParams(ChamberSet(17));
    const int result = RunDialog([&](ScriptedHost::DialogScript& s) {
        s.Type(D::kIdInterval, "9");
        s.Click(D::kIdApply);
        s.Do([&](Dialog& d) {
            // The recorder puts the block number and a colon before the line. The last field is
            // the interval, 9, and the group text shows it as 90 seconds.
            EXPECT_EQ(events.bLines, std::vector<std::string>{"1:1,1,30,100,1,9\r"});
            EXPECT_EQ(d.GetDlgItemText(D::kIdGroup), "Pelno Internal Recording = 90 s intervals");
        });
        s.Click(D::kIdCancel);
    });
    EXPECT_EQ(result, 0);
    // Apply has already stored the 9, so Cancel returns 0 without taking it back.
    EXPECT_EQ(Interval(), 9)
        << "the analyser records at what was applied, whatever closes the dialog";
}

// A bad interval applied: one warning, not a second one from the check that
// leaving the edit for the button posted.
TEST_F(InternalRecording, ABadIntervalAppliedGivesOneWarning) {
    // (Letters never reach the number-only edit: "abc" typed leaves it empty.)
    for (const char* typed : {"", "0", "361"}) {
        SCOPED_TRACE(std::string("\"") + typed + "\"");
        Rig t;
        const int result = t.RunDialog([&](ScriptedHost::DialogScript& s) {
            s.Type(D::kIdInterval, typed);
            // Pressed and released at once, as the page's click comes: the
            // check of the edit that the press left waits behind Apply's own.
            s.Do([&](Dialog& d) {
                // One warning is queued for the click. A second from the edit's own check would
                // find no expectation.
                t.host.ExpectMessageBox(kRangeError, IDOK);
                platform::UserInput::Click(*d.GetDlgItem(D::kIdApply));
            });
            s.Do([&](Dialog& d) {
                // Verified inside the script, to show that the warning had come by now and not
                // only when the dialog closed.
                t.host.Verify();
                EXPECT_EQ(d.GetFocus()->GetDlgCtrlID(), D::kIdInterval) << "to be corrected";
                EXPECT_TRUE(t.events.bLines.empty());
            });
            s.Click(D::kIdCancel);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(t.Interval(), 6);
    }
}

TEST_F(InternalRecording, ClearMemoryAsksFirstAndBlock8KeepsTheMemoryShown) {
    const int result = RunDialog([&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog&) {
            // The first time the buttons and the icon are checked too. The answer Cancel must
            // leave the reset count at 0.
            host.ExpectMessageBox("This will clear PELNO Memory.\r\nProceed?",
                                  platform::MB_OKCANCEL | platform::MB_ICONQUESTION, IDCANCEL);
        });
        s.Click(D::kIdClearMemory);
        s.Do([&](Dialog&) {
            EXPECT_EQ(events.memoryResets, 0);
            host.ExpectMessageBox("This will clear PELNO Memory.\r\nProceed?", IDOK);
        });
        s.Click(D::kIdClearMemory);
        s.Do([&](Dialog& d) {
            // The new block 8 reaches the open dialog at once: the free records go from 100 to
            // 1023 without reopening it.
            EXPECT_EQ(events.memoryResets, 1);
            // The analyser reports its emptied memory while the dialog is open.
            ctrl.QInfoB8(123456, 0, 1023, 1.05f, 7, 20, 1);
            EXPECT_EQ(d.GetDlgItemText(D::kIdFreeRecords), "Free Records  = 1023");
            // A zero in the first argument turns the status to corrupt, even though the number of
            // free records is unchanged.
            ctrl.QInfoB8(0, 0, 1023, 1.05f, 7, 20, 1);
            EXPECT_EQ(d.GetDlgItemText(D::kIdMemoryStatus), "Memory Status = Corrupt");
        });
        s.Click(D::kIdCancel);
    });
    EXPECT_EQ(result, 0);
}

// The interval the analyser was set to records on after a new login and
// after the program starts again: it lives in the parameter set's entry of
// the parameters file, and block 1 of the parameter transfer that follows
// every login and connection sends it.
TEST(InternalRecordingKept, AnAppliedIntervalIsSentAgainAfterALoginAndARestart) {
    // Declared outside the inner block so that the folder outlives the first control; the
    // restarted one has nothing but these files to read from.
    logintest::TempFolder app;
    // The login dialog, 218, just needs OK because the list file holds a single user. The
    // connection is reported after the login, so the block 1 line is asked for in the state the
    // program would be in.
    const auto login = [&](mendratest::MendraFixture& f) {
        f.host.ExpectDialog(218, [](ScriptedHost::DialogScript& s) { s.Click(IDOK); });
        EXPECT_EQ(f.ctrl.DoUserLogin(app.str()), 1);
        f.host.Verify();
        f.ctrl.SetPelnoConnected(1);
    };
    std::string prm;
    std::string before;
    {
        mendratest::MendraFixture f;
        const std::string usr = logintest::MakeUser(app.str(), "Al", f.host, f.clock);
        logintest::WriteBytes(app / "PelnoUsers.lst",
                              logintest::ListHead(1, 0) + logintest::ListEntry(0, "Al", usr, 1));
        login(f);
        prm = f.ctrl.GetParamFileName();
        // Taken after the first login, so the comparison at the end covers the applied interval
        // and the two later logins.
        before = recordtest::ReadBytes(prm);
        EXPECT_EQ(f.ctrl.GetNextBLine(1), "1,1,30,100,1,0\r") << "a new user's set: off";

        // A new user's set has recording off, which leaves the edit disabled, so the box has to be
        // clicked before 3 can be typed. Cancel after Apply must not undo it.
        f.host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
            s.Click(D::kIdEnable).Type(D::kIdInterval, "3").Click(D::kIdApply).Click(D::kIdCancel);
        });
        f.ctrl.SetPelnoConnected(1);
        EXPECT_EQ(f.ctrl.DoInternalRecordingOptions(), 0);
        f.host.Verify();
        EXPECT_EQ(f.events.bLines, std::vector<std::string>{"1:1,1,30,100,1,3\r"});

        login(f);
        EXPECT_EQ(f.ctrl.GetNextBLine(1), "1,1,30,100,1,3\r") << "after a login";
    }
    // A new control that shares no memory with the first, which is gone by now; the 3 it sends can
    // only come from the file.
    mendratest::MendraFixture restarted;
    login(restarted);
    EXPECT_EQ(restarted.ctrl.GetNextBLine(1), "1,1,30,100,1,3\r") << "after a restart";

    // Only the interval changed in the file, at its place in the entry.
    std::string expected = before;
    // The interval is a 16-bit number with the low byte first, so 3 is the bytes 03 00. The length
    // has to be given, as the string would otherwise end at the zero byte.
    expected.replace(CIndexedFile::kRecordsOffset + ParamSet::kOffRecTimeStore, 2,
                     std::string("\x03\x00", 2));
    EXPECT_EQ(recordtest::ReadBytes(prm), expected);
}

struct InternalRecordingOffline : ::testing::Test, Rig {
    // No block 8 has come in, and that is the state the dialog shows as off line.
    InternalRecordingOffline() : Rig(false) {}
};

TEST_F(InternalRecordingOffline, ShowsOffLineAndStillStoresTheIntervalOnOk) {
    const int result = RunDialog([](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(D::kIdMemoryStatus), "Memory Status = Off Line");
            EXPECT_EQ(d.GetDlgItemText(D::kIdFreeRecords), "Free Records  = Off Line");
            // The three actions that need the analyser are disabled, while the interval can still
            // be edited and stored by OK.
            for (uint32_t id : {D::kIdApply, D::kIdClearMemory, D::kIdTransfer}) {
                EXPECT_FALSE(Enabled(d, id)) << id;
            }
        });
        s.Type(D::kIdInterval, "3");
        s.Click(D::kIdOK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Interval(), 3);
    EXPECT_TRUE(events.bLines.empty());
}

}  // namespace
