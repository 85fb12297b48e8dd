/*
 * Runs the status control on its default text source and checks what reaches the strip, the
 * events, the error lists and the Last Errors dialog. SharedRig builds the control with neither a
 * text source, a parent nor an id, so the wording expected here comes from the shared tables and
 * not from the test's own rows. The first test drives StatusCode and ErrorMode through a table of
 * cases, one new rig per case. The second sends mode numbers to a single rig and reads back the
 * displayed name.
 */
#include "controls/status/CSharedTextSource.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls/status/tests/VardleTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// A status control on the shared tables, as the program makes it.
struct SharedRig {
    SharedRig() {
        // The members below are already constructed when this body runs, so the control can be
        // handed references to ui, power, idle and events.
        power.status = {0, 1, 80, 3600, 7200};
        ctrl = std::make_unique<CVardleCtrl>(
            events, CVardleCtrl::Services{ui, power, idle, {"Linux", 0, 6, 1, 0, ""}});
    }

    platform::ManualClock clock{0, 1709647629};
    platform::EventLoop loop{clock};
    platform::ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::FakePowerSource power;
    platform::FakeIdleTimeOuts idle{600, 900, 300};
    vardle_test::RecordingEvents events;
    // Declared last so that it is destroyed first, while the events, loop and host it refers to
    // still exist.
    std::unique_ptr<CVardleCtrl> ctrl;
};

TEST(SharedTextSource, TheStripShowsAndActsOnTheSharedTexts) {
    // The fatal case expects this text directly after the message in the warning box, while the
    // strip itself keeps the short message.
    const std::string systemsError =
        "\r\n\r\nA Systems Error has occured.\r\nCommunication to Pelno has been terminated.\r\n"
        "Switch Pelno OFF, restart this software and begin again.\r\nPlease Report this error to "
        "Dravik.\r\n**********";
    struct Case {
        const char* name;
        std::function<void(CVardleCtrl&)> act;
        std::string message;
        int colour;
        Strings fired;
        std::string box;      // the warning shown, if any
        int warnings;         // entries in the warnings list
        std::string current;  // the errors list's current text
        bool dialogAskedFor;  // the Last Errors dialog is on its way
    };
    // Code 77 appears twice on purpose. Through StatusCode it has colour 3 and leaves the lists
    // alone; through ErrorMode the same text has colour 1, adds one warning and asks for the
    // dialog. Code 1005 differs again: it asks for the dialog with no warnings entry, and its
    // advice goes into the errors list's current text.
    const Case cases[] = {
        {"normal status",
         [](CVardleCtrl& c) { c.StatusCode(0); },
         "System OK. Cuvette open if present [00]",
         2,
         {},
         "",
         0,
         "",
         false},
        {"status warning: shown, no action",
         [](CVardleCtrl& c) { c.StatusCode(77); },
         "Attempt by PC to initiate action before PELNO ready [77]",
         3,
         {},
         "",
         0,
         "",
         false},
        {"fatal error",
         [](CVardleCtrl& c) { c.ErrorMode(20); },
         "ERROR - Divide By Zero (PELNO) [20]",
         1,
         {"ShutDown"},
         "ERROR - Divide By Zero (PELNO) [20]" + systemsError,
         0,
         "",
         false},
        {"busy analyser",
         [](CVardleCtrl& c) { c.ErrorMode(77); },
         "Attempt by PC to initiate action before PELNO ready [77]",
         1,
         {},
         "",
         1,
         "",
         true},
        {"zero too low stops",
         [](CVardleCtrl& c) { c.ErrorMode(92); },
         "Zero too Low [92]",
         1,
         {"Stop"},
         "",
         1,
         "",
         true},
        {"board voltage",
         [](CVardleCtrl& c) { c.ErrorMode(93); },
         "Board supply voltage < 10.2 V [93]",
         1,
         {"CheckBatteryShutDown"},
         "",
         0,
         "",
         false},
        {"memory reset",
         [](CVardleCtrl& c) { c.ErrorMode(1005); },
         "Pelno Memory has been Reset. Any data stored on the PELNO will have been lost [1005]",
         1,
         {},
         "",
         0,
         "Pelno Memory has been Reset. Any data stored on the PELNO will have been lost "
         "[1005]\r\n\r\nRestart the Software and PELNO.\r\n**********",
         true},
        {"unknown code",
         [](CVardleCtrl& c) { c.ErrorMode(4242); },
         "Unknown Error/Status [4242]",
         1,
         {},
         "",
         0,
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps events, list entries and a requested dialog from carrying
        // over into the next one.
        SharedRig rig;
        if (!c.box.empty()) {
            // The box comes up inside the call to act, so its text and answer have to be scripted
            // beforehand.
            rig.host.ExpectMessageBox(c.box, platform::MB_OK | platform::MB_ICONWARNING,
                                      platform::IDOK);
        }
        c.act(*rig.ctrl);
        rig.host.Verify();
        EXPECT_EQ(rig.ctrl->GetMessage(), c.message);
        EXPECT_EQ(rig.ctrl->GetMessageColour(), c.colour);
        EXPECT_EQ(rig.events.fired, c.fired);
        EXPECT_EQ(rig.ctrl->GetWarningsList().GetEntryCount(), c.warnings);
        EXPECT_EQ(rig.ctrl->GetErrorsList().GetCurrent(), c.current);
        // The event loop is not run in this test. A non-null pointer therefore shows that the
        // dialog was requested, not that it was shown.
        EXPECT_EQ(rig.ctrl->GetLastErrorsDlg() != nullptr, c.dialogAskedFor);
    }
}

TEST(SharedTextSource, ModeNamesOnTheStrip) {
    struct Case {
        int16_t mode;
        const char* name;
    };
    // Two kinds of fallback are kept apart: 20 yields a blank, while 777 yields "Mode Error". That
    // in turn is not the "Error Mode" of -2.
    const Case cases[] = {
        {1, "Warm Up"},      {5, "Zero"}, {6, "Diff-Bal"},    {40, "Data Mode"},
        {101, "LED Tuning"}, {20, " "},   {-2, "Error Mode"}, {777, "Mode Error"},
    };
    // One rig serves all the modes, so each call must replace the name left by the one before.
    // Before the first call the name is "OFFLINE".
    SharedRig rig;
    EXPECT_EQ(rig.ctrl->GetModeName(), "OFFLINE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rig.ctrl->Mode(c.mode);
        EXPECT_EQ(rig.ctrl->GetModeName(), c.name);
    }
    rig.ctrl->ZeroDiffBal(9, 0);  // the display error shows mode -1: a blank
    EXPECT_EQ(rig.ctrl->GetModeName(), " ");
    // Switching off must bring back the starting name even though modes have been shown in
    // between.
    rig.ctrl->ToOff(0);
    EXPECT_EQ(rig.ctrl->GetModeName(), "OFFLINE");
}

}  // namespace
