/*
 * Drives the control's dialogs, buttons and context menu through a scripted host and checks the
 * lines and events that come out. The tests bring the control to a state, register the dialogs,
 * menus or message boxes they expect, and only then act, because the host plays a script while the
 * dialog is open inside that action. The fixture's events object records what the control fires,
 * so a test can also show that nothing was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/livedata/CControlSettingsInfoDlg.h"
#include "controls/livedata/CControlValuesDlg.h"
#include "controls/livedata/tests/NimbrelFixture.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"

namespace {

using nimbreltest::NimbrelFixture;
using platform::Dialog;
using platform::ScriptedHost;
using D = CControlValuesDlg;

using ControlValues = NimbrelFixture;

// Presses a panel button as the person does.
void Press(CNimbrelCtrl& ctrl, uint32_t id, platform::EventLoop& loop) {
    // The click only posts the release, so the panel reacts when the loop runs. Whatever the press
    // opens must be scripted before this is called.
    platform::UserInput::Click(ctrl.Button(id));
    loop.RunUntilIdle();
}

// Types a new CO2 value and selects the first CO2 type, then follows both into the line that is
// sent.
TEST_F(ControlValues, OkSendsTheNewBlockFourLine) {
    GoLiveWithCuvette();
    ctrl->DoMaxMin(1);
    // Block 2's probe class 4 is a manual cuvette (as probe type 4 it would
    // read "Open System Chamber").
    const std::string title = "PELNO set to Manual Cuvette";
    host.ExpectDialog(D::IDD, [&](ScriptedHost::DialogScript& s) {
        s.Do([&](Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(D::IDC_TITLE), title);
             EXPECT_EQ(d.GetFocus(), d.GetDlgItem(D::IDC_CO2)) << "the pressed button's field";
             EXPECT_EQ(d.GetDlgItemText(D::IDC_CO2), "400");
             EXPECT_EQ(d.GetDlgItemText(D::IDC_H2O), "20");
             EXPECT_EQ(d.GetDlgItemText(D::IDC_FLOW), "300");
             EXPECT_EQ(d.GetDlgItemText(D::IDC_LEAF_AREA), "10.50");
             // A manual cuvette without a PAR type controls neither PAR nor
             // temperature.
             EXPECT_FALSE(d.GetDlgItem(D::IDC_PAR)->IsWindowEnabled());
             EXPECT_EQ(d.GetDlgItemText(D::IDC_PAR), "");
             EXPECT_FALSE(d.GetDlgItem(D::IDC_TEMP_MODE)->IsWindowEnabled());
             EXPECT_EQ(d.GetDlgItemText(D::IDC_PUMP_TEXT), "Air Supply = On");
             EXPECT_EQ(d.GetDlgItemText(D::IDC_PAR_TYPE_TEXT), "PAR = Use Sensor");
         })
            .Type(D::IDC_CO2, "500")
            .Select(D::IDC_CO2_TYPE, 0)
            .Click(D::IDC_OK);
    });
    Press(*ctrl, CNimbrelCtrl::IDC_CO2, loop);
    ASSERT_EQ(events.bLine4s.size(), 1u);
    // After the leading 4 come leaf area, flow, CO2, H2O, temperature, PAR and the two types. CO2
    // is the 500 typed, and list index 0 goes out as CO2 type 1. PAR is still sent as 800 although
    // its field was disabled and blank.
    EXPECT_EQ(events.bLine4s[0], "4,10.50,300,500,20,25,800,1,3\r");
    // The change concerns block 4 alone, so no new block 2 waits to be fetched.
    EXPECT_EQ(ctrl->GetBLine2Wanted(), 0);
    EXPECT_EQ(ctrl->GetFocus(), &ctrl->Button(CNimbrelCtrl::IDC_CO2)) << "focus back to the button";
}

TEST_F(ControlValues, FieldWarningsCorrectOrRevert) {
    // The last member tells the two answers apart: IDCANCEL brings back the value the field had
    // before, IDOK leaves the rejected entry in place.
    struct Case {
        const char* name;
        uint32_t field;
        std::string typed;
        std::string warning;
        int answer;         // IDOK: correct it, IDCANCEL: revert
        std::string after;  // the field's text after the answer
    };
    // Each entry breaks one limit. For the flow, 200 + 50 gives the lower limit of 250, so 240 is
    // too little.
    const Case cases[] = {
        {"H2O of type 3 lies within 0 to 75", D::IDC_H2O, "90",
         "H2O Control must be between 0 and 75", platform::IDCANCEL, "20"},
        {"flow from sample flow 200 plus 50", D::IDC_FLOW, "240",
         "Flow must be between 250 and 470", platform::IDOK, "240"},
        {"CO2", D::IDC_CO2, "2001", "CO2 Control must be between 0 and 2000", platform::IDCANCEL,
         "400"},
        {"leaf area", D::IDC_LEAF_AREA, "100", "Leaf Area must be between 0.10 and 99.90",
         platform::IDCANCEL, "10.50"},
    };
    GoLiveWithCuvette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The leaf area row moves on to the flow field, since focusing the leaf area itself would
        // not leave it. Cancel then has to close the dialog without a second box, even with 240
        // still in the flow field.
        host.ExpectDialog(D::IDD, [&](ScriptedHost::DialogScript& s) {
            // Leaving for another field checks the entry.
            s.Type(c.field, c.typed)
                .Focus(c.field == D::IDC_LEAF_AREA ? D::IDC_FLOW : D::IDC_LEAF_AREA)
                .Do([&](Dialog& d) {
                    EXPECT_EQ(d.GetDlgItemText(c.field), c.after);
                    if (c.answer == platform::IDOK) {
                        EXPECT_EQ(d.GetFocus(), d.GetDlgItem(c.field)) << "kept for correcting";
                    }
                })
                .Click(D::IDC_CANCEL);
        });
        host.ExpectMessageBox(c.warning, c.answer);
        ctrl->OpenControlValues(0);
        EXPECT_TRUE(events.bLine4s.empty());
    }
}

TEST_F(ControlValues, OkChecksEveryFieldAndStaysOpenOnTheFirstFailure) {
    GoLiveWithCuvette();
    host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
        // The first OK finds the flow of 240 too low; the answer IDCANCEL puts 300 back and the
        // dialog stays. The second OK passes with the original values and closes it.
        s.Type(D::IDC_FLOW, "240")
            .Click(D::IDC_OK)
            .Do([](Dialog& d) {
                EXPECT_FALSE(d.HasEnded());
                EXPECT_EQ(d.GetDlgItemText(D::IDC_FLOW), "300");
            })
            .Click(D::IDC_OK);
    });
    host.ExpectMessageBox("Flow must be between 250 and 470", platform::IDCANCEL);
    ctrl->OpenControlValues(0);
    EXPECT_TRUE(events.calls.empty()) << "nothing changed: nothing sent";
}

TEST_F(ControlValues, LeavingAFieldForCancelDoesNotWarn) {
    GoLiveWithCuvette();
    host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
        // 5000 is over the CO2 limit of 2000, yet no message box is scripted: moving to Cancel
        // must not trigger the check.
        s.Click(D::IDC_HELP).Type(D::IDC_CO2, "5000").Click(D::IDC_CANCEL);
    });
    host.ExpectHelp(folder.Path() + "/Help/Pelno2.hlp", D::kHelpContext);
    ctrl->OpenControlValues(CNimbrelCtrl::IDC_CO2);
    EXPECT_TRUE(events.calls.empty());
}

TEST_F(ControlValues, AddOnOverrideAsksBeforeTurningTheLightOn) {
    // An automatic cuvette with its probe controls PAR; the PAR type makes
    // a new block 2 wait for the main window.
    ctrl->SetPelnoConnected(1);
    ctrl->ParameterValues(12, 200);
    ctrl->ParameterValues(13, 1);
    ctrl->ParameterValues(32, 2000);
    ctrl->LoadBLine2Values(5, 1, 0, 0.3f, 0.5f, 1, 1, 0.5f);
    ctrl->LoadControlValues(2.0f, 300, 400, 20, 25, 0, 2, 3);
    ctrl->NimbrelMode(40);
    // Counted from 0 in the order of LoadControlValues, index 5 is the PAR value, which is
    // overridden here with the text DA.
    ctrl->DisableControlValue(1, 5, 1, 0, "DA");

    host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetFocus(), d.GetDlgItem(D::IDC_PAR));
             EXPECT_EQ(d.GetDlgItemText(D::IDC_PAR), "1") << "starts from the PAR type";
         })
            .Type(D::IDC_PAR, "600")
            .Click(D::IDC_OK);
    });
    // IDNO declines the light, so the 600 typed is not sent: PAR, the sixth value after the
    // leading 4, goes out as 0.
    host.ExpectMessageBox("KFL Currently Dark Adapting.\r\nTurn on Actinic Light?", platform::IDNO);
    ctrl->OpenControlValues(CNimbrelCtrl::IDC_PAR);
    ASSERT_EQ(events.bLine4s.size(), 1u);
    EXPECT_EQ(events.bLine4s[0], "4,2.00,300,400,20,25,0,2,3\r");
    // The PAR type went from 1 to 0, so block 2 has changed too and waits. Its line repeats the
    // loaded values without the probe-present flag, and the new PAR type is the fifth value after
    // the leading 2. Fetching it clears the flag.
    EXPECT_EQ(ctrl->GetBLine2Wanted(), 1);
    EXPECT_EQ(ctrl->GetBLine2(), "2,5,0,0.30,0.50,0,1,0.50\r");
    EXPECT_EQ(ctrl->GetBLine2Wanted(), 0);

    // PAR 0 asks nothing.
    host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
        // CO2 is the only value that differs from the last line sent, and no message box is
        // scripted, so the light question must not come up.
        s.Type(D::IDC_PAR, "0").Type(D::IDC_CO2, "450").Click(D::IDC_OK);
    });
    ctrl->OpenControlValues(CNimbrelCtrl::IDC_PAR);
    ASSERT_EQ(events.bLine4s.size(), 2u);
    EXPECT_EQ(events.bLine4s[1], "4,2.00,300,450,20,25,0,2,3\r");
}

// Which panel buttons a probe class enables in data mode.
TEST_F(ControlValues, ButtonAvailabilityFollowsTheProbeClass) {
    // The vector holds one flag for each control button, in the order of the button ids from
    // IDC_CO2 on.
    struct Case {
        const char* name;
        int16_t probe;
        int16_t present;
        int16_t parType;
        float pump;
        // CO2, H2O, temperature, PAR, leaf area, flow
        std::vector<bool> enabled;
    };
    // The pump gates CO2 and H2O in the classes that have them, and the flow for the analyser
    // alone; a cuvette keeps its flow. PAR needs an automatic cuvette or a manual one with a PAR
    // type, and an automatic cuvette that is absent disables everything.
    const Case cases[] = {
        {"analyser only, pump on", 0, 0, 0, 1, {true, true, false, false, false, true}},
        {"analyser only, pump off", 0, 0, 0, 0, {false, false, false, false, false, false}},
        {"open chamber", 3, 1, 0, 1, {false, false, false, false, true, false}},
        {"manual cuvette", 4, 1, 0, 1, {true, true, false, false, true, true}},
        {"manual cuvette with PAR type", 4, 1, 1, 1, {true, true, false, true, true, true}},
        {"manual cuvette, pump off", 4, 1, 0, 0, {false, false, false, false, true, true}},
        {"automatic cuvette", 5, 1, 0, 1, {true, true, true, true, true, true}},
        {"automatic cuvette, pump off", 5, 1, 0, 0, {false, false, true, true, true, true}},
        {"automatic cuvette absent", 5, 0, 0, 1, {false, false, false, false, false, false}},
        {"canopy chamber", 6, 1, 0, 1, {false, false, false, false, false, false}},
    };
    ctrl->SetPelnoConnected(1);
    ctrl->NimbrelMode(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameter 13 is the pump state. It is set before the probe class, so that both belong to
        // this row when the buttons are read.
        ctrl->ParameterValues(13, c.pump);
        ctrl->LoadBLine2Values(c.probe, c.present, 0, 0, 0, c.parType, 1, 0);
        // Adding i to IDC_CO2 works only while the six button ids stay consecutive and in the
        // order of the flags.
        for (uint32_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ctrl->Button(CNimbrelCtrl::IDC_CO2 + i).IsWindowEnabled(), c.enabled[i]);
        }
    }
    // Outside data mode, without external enable, or while recording in
    // mode 10, none.
    ctrl->ParameterValues(13, 1);
    // A present manual cuvette enables the leaf area button, which stands in for the others here.
    // External enable and recording mode are each switched back before the next condition, so that
    // every check rests on one cause.
    ctrl->LoadBLine2Values(4, 1, 0, 0, 0, 0, 1, 0);
    ctrl->ExternalEnable(0);
    EXPECT_FALSE(ctrl->Button(CNimbrelCtrl::IDC_LEAF_AREA).IsWindowEnabled());
    ctrl->ExternalEnable(1);
    EXPECT_TRUE(ctrl->Button(CNimbrelCtrl::IDC_LEAF_AREA).IsWindowEnabled());
    ctrl->RecordingMode(10);
    EXPECT_FALSE(ctrl->Button(CNimbrelCtrl::IDC_LEAF_AREA).IsWindowEnabled());
    ctrl->RecordingMode(0);
    ctrl->NimbrelMode(30);
    EXPECT_FALSE(ctrl->Button(CNimbrelCtrl::IDC_LEAF_AREA).IsWindowEnabled());
}

TEST_F(ControlValues, AltLetterOfADisabledButtonDoesNothing) {
    GoLiveWithCuvette();
    ctrl->ParameterValues(13, 0);  // pump off: no CO2 control
    ctrl->Button(CNimbrelCtrl::IDC_SIZE).SetFocus();
    // C is the Alt letter of the CO2 button, taken from its text "&CO2".
    platform::UserInput::Key(ui, 'C', platform::kModAlt);
    loop.RunUntilIdle();
    // An empty log shows that the key opened nothing.
    EXPECT_TRUE(host.Log().empty());

    // Alt+A opens the dialog on the leaf area.
    host.ExpectDialog(D::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.GetFocus(), d.GetDlgItem(D::IDC_LEAF_AREA));
         }).Click(D::IDC_CANCEL);
    });
    platform::UserInput::Key(ui, 'A', platform::kModAlt);
    loop.RunUntilIdle();
}

TEST_F(ControlValues, ContextMenuOffersControlValuesOnlyWhenTheyCanBeSent) {
    struct Case {
        const char* name;
        int16_t recordingMode;
        bool offered;
    };
    // Recording modes 0 and 1 leave the control values open to change, while 3 and 10 take the
    // entry out of the menu.
    const Case cases[] = {
        {"not recording", 0, true},
        {"timed recording", 1, true},
        {"recording mode 3", 3, false},
        {"recording mode 10", 10, false},
    };
    GoLiveWithCuvette();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl->RecordingMode(c.recordingMode);
        host.ExpectPopupMenu(0, [&](const platform::Menu& m) {
            // The state query returns kMenuError when the command is not in the menu, so the
            // comparison tells whether the entry exists at all, not whether it is greyed.
            EXPECT_EQ(m.GetMenuState(CNimbrelCtrl::ID_CONTROL_VALUES, platform::MF_BYCOMMAND) !=
                          platform::kMenuError,
                      c.offered);
            EXPECT_EQ(m.GetMenuString(CNimbrelCtrl::ID_CONTROL_INFO, platform::MF_BYCOMMAND),
                      "Control Info");
        });
        platform::UserInput::RightClick(*ctrl);
        loop.RunUntilIdle();
    }
    // With recording mode 10 the control settings still show.
    ctrl->RecordingMode(10);
    ctrl->DoMaxMin(1);
    // The canvas keeps the text drawn on it, so the settings can be searched for: 400 is the CO2
    // value and 300 the flow.
    platform::RecordingCanvas dc;
    ctrl->OnDraw(dc);
    EXPECT_NE(dc.FindText("400"), nullptr);
    EXPECT_NE(dc.FindText("300"), nullptr);

    // Offline the menu has no control values either; control info says why.
    ctrl->SetPelnoConnected(0);
    // Choosing control info while offline brings up the message box in place of the information
    // dialog.
    host.ExpectPopupMenu(CNimbrelCtrl::ID_CONTROL_INFO,
                         [](const platform::Menu& m) { EXPECT_EQ(m.GetMenuItemCount(), 1); });
    host.ExpectMessageBox("Off Line\r\nControl Settings unknown.", platform::IDOK);
    platform::UserInput::RightClick(*ctrl);
    loop.RunUntilIdle();
}

// The page and the tests say where in the window that heard the right
// click; the menu opens there on the screen, also for a click on one of the
// control's buttons, which passes it on.
TEST_F(ControlValues, TheContextMenuOpensAtThePointClicked) {
    // The test builds its own control at a known place inside a main window, so that the expected
    // screen point can be worked out by adding offsets.
    platform::Window main(ui, "main");
    main.MoveWindow(10, 20, 900, 700);
    CNimbrelCtrl placed(events, ui, &main, 1022);
    placed.MoveWindow(30, 400, 600, 140);
    placed.SetPelnoConnected(1);
    placed.DoMaxMin(1);
    platform::Window& button = placed.Button(CNimbrelCtrl::IDC_CO2);
    ASSERT_TRUE(button.IsWindowVisible());
    // Counts from the control's corner, which is why the offsets of the main window and the
    // control are added to it below.
    const platform::Rect b = button.GetWindowRect();
    struct Case {
        const char* name;
        platform::Window* clicked;
        platform::Point click;
        platform::Point at;  // on the screen
    };
    // The first click should open the menu at 10 + 30 + 40 = 80 and 20 + 400 + 15 = 435, logged as
    // "80,435".
    const Case cases[] = {
        {"on the control", &placed, {40, 15}, {10 + 30 + 40, 20 + 400 + 15}},
        {"on a button", &button, {4, 3}, {10 + 30 + b.left + 4, 20 + 400 + b.top + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.ExpectPopupMenu(0);
        platform::UserInput::RightClick(*c.clicked, c.click.x, c.click.y);
        loop.RunUntilIdle();
        host.Verify();
        ASSERT_FALSE(host.Log().empty());
        EXPECT_EQ(host.Log().back().kind, "menu");
        EXPECT_EQ(host.Log().back().text, std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    }
}

// Both dialogs name what block 2 reports, a probe class; the leaf cuvette of
// a new user is class 5, which as a probe type is the closed system chamber.
TEST_F(ControlValues, BothDialogsNameTheProbeClass) {
    struct Case {
        int16_t probeClass;
        const char* title;
    };
    // Class 9 has no name of its own here and falls back to the unknown probe title.
    const Case cases[] = {
        {5, "PELNO set to Auto Cuvette"},          {4, "PELNO set to Manual Cuvette"},
        {1, "PELNO set to Closed System\\Sensor"}, {6, "PELNO set to WXA-4"},
        {9, "PELNO set to Unknown Pelno Probe"},
    };
    GoLiveWithCuvette();
    ctrl->DoMaxMin(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ctrl->LoadBLine2Values(c.probeClass, 1, 0, 0.3f, 0.5f, 0, 1, 0.5f);
        host.ExpectDialog(D::IDD, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                 EXPECT_EQ(d.GetDlgItemText(D::IDC_TITLE), c.title);
             }).Click(D::IDC_CANCEL);
        });
        ctrl->OpenControlValues(0);
        host.ExpectDialog(CControlSettingsInfoDlg::IDD, [&](ScriptedHost::DialogScript& s) {
            s.Do([&](Dialog& d) {
                 const std::string text = d.GetDlgItemText(CControlSettingsInfoDlg::IDC_TEXT);
                 // The information text begins with the title, up to its first line break, while
                 // the control values dialog has a separate field for it.
                 EXPECT_EQ(text.substr(0, text.find('\r')), c.title);
             }).Key(platform::VK_ESCAPE);
        });
        ctrl->ShowControlInfo();
        // Verifying inside the loop ties an expectation that was not met to its own row.
        host.Verify();
    }
}

// Without control values (the panel forgets them outside data mode) "?"
// asks the main window for them and opens at once, saying so; the values
// fill it when they come. With them it asks for nothing.
TEST_F(ControlValues, ControlInformationAsksForTheValuesItHasNot) {
    using Info = CControlSettingsInfoDlg;
    ctrl->SetPelnoConnected(1);
    host.ExpectDialog(Info::IDD, [this](ScriptedHost::DialogScript& s) {
        s.Do([this](Dialog& d) {
             // The event has already fired when the dialog's script runs, so the request goes out
             // before the dialog is shown.
             EXPECT_EQ(events.calls, std::vector<std::string>{"DoRequestControlValues"});
             EXPECT_EQ(d.GetDlgItemText(Info::IDC_TEXT),
                       "Control Settings not received.\r\nRequesting them from PELNO.\r\n"
                       "\tPlease Wait...");
             // Values loaded while the dialog is open must replace its waiting text in place,
             // without opening it again.
             ctrl->LoadControlValues(10.5f, 300, 400, 20, 25, 1000, 2, 1);
             const std::string text = d.GetDlgItemText(Info::IDC_TEXT);
             EXPECT_EQ(text.rfind("PELNO set to ", 0), 0u);
             EXPECT_NE(text.find("CO2 Control\t= 400 ppm"), std::string::npos);
         }).Key(platform::VK_ESCAPE);
    });
    ctrl->ShowControlInfo();
    host.Verify();

    // Forgets the first request, so that the check after the second opening counts that opening
    // alone.
    events.calls.clear();
    host.ExpectDialog(Info::IDD, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_NE(d.GetDlgItemText(Info::IDC_TEXT).find("CO2 Control\t= 400 ppm"),
                       std::string::npos);
         }).Key(platform::VK_ESCAPE);
    });
    ctrl->ShowControlInfo();
    host.Verify();
    EXPECT_TRUE(events.calls.empty());
    // Values that come once it has closed go to the panel alone.
    ctrl->LoadControlValues(10.5f, 300, 400, 20, 25, 1000, 2, 1);
}

TEST_F(ControlValues, ControlSettingsInformation) {
    GoLiveWithCuvette();
    ctrl->DoMaxMin(1);
    // Opens the dialog through the panel's button instead of calling ShowControlInfo, and checks
    // units and mode text as well as the numbers.
    host.ExpectDialog(CControlSettingsInfoDlg::IDD, [this](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             const std::string text = d.GetDlgItemText(CControlSettingsInfoDlg::IDC_TEXT);
             EXPECT_EQ(text.rfind("PELNO set to ", 0), 0u);
             EXPECT_NE(text.find("CO2 Control\t= 400 ppm\r\n\t[Mode = Supply (Ref) Set ppm]"),
                       std::string::npos);
             EXPECT_NE(text.find("Leaf Area\t\t= 10.50 cm²"), std::string::npos);
             EXPECT_NE(text.find("Flow\t\t= 300 cm³/min"), std::string::npos);
             EXPECT_TRUE(d.GetDlgItem(CControlSettingsInfoDlg::IDC_FULL_INFO)->IsWindowEnabled());
         })
            .Click(CControlSettingsInfoDlg::IDC_FULL_INFO)
            .Do([this](Dialog& d) {
                EXPECT_FALSE(d.HasEnded()) << "full info leaves the dialog open";
                EXPECT_EQ(events.calls, std::vector<std::string>{"DoFullInfo"});
            })
            .Key(platform::VK_ESCAPE);
    });
    Press(*ctrl, CNimbrelCtrl::IDC_CONTROL_INFO, loop);
    EXPECT_EQ(events.calls, std::vector<std::string>{"DoFullInfo"}) << "Escape only closes";
}

}  // namespace
