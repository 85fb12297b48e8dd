/*
 * Drives a whole soil chamber control through BrevikRig and checks its buttons, keys, menu,
 * dialogs and settings from outside. Each test builds its own rig, usually calls Activate to make
 * the chamber the probe, and then acts through commands, simulated keys and clicks, or samples.
 * Answers to dialogs, menus and message boxes are scripted on the host before the action that
 * opens them. Fired events are read with Take, which also empties the list, so each check sees
 * only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/soil/CClosedSystemInfoDlg.h"
#include "controls/soil/CSelectTreatmentDlg.h"
#include "controls/soil/tests/BrevikTestSupport.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"

namespace {

using brevik_test::BrevikRig;
using brevik_test::Sample;
using brevik_test::SoilSet;
using platform::UserInput;
using Events = std::vector<std::string>;

TEST(BrevikControl, ActivationMakesTheButtonsAndTheConnectionEnablesThem) {
    struct Case {
        bool connected;
        bool start;
    };
    // Start is the only button whose state differs between the two cases; Ready, Quit and
    // Treatment begin disabled even when connected.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.connected);
        BrevikRig rig;
        // The buttons do not exist until the chamber becomes the probe.
        EXPECT_EQ(rig.ctrl->GetButton(CBrevikCtrl::IDC_VAR), nullptr);
        rig.Activate(c.connected);
        const struct {
            int id;
            const char* caption;
            bool enabled;
        } buttons[] = {
            {CBrevikCtrl::IDC_VAR, "Cr", true},        {CBrevikCtrl::IDC_START, "&Start", c.start},
            {CBrevikCtrl::IDC_READY, "&Ready", false}, {CBrevikCtrl::IDC_QUIT, "&Quit", false},
            {CBrevikCtrl::IDC_SETUP, "Setu&p", true},  {CBrevikCtrl::IDC_INFO, "&?", true},
            {CBrevikCtrl::IDC_TREATMENT, "&T", false},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.caption);
            ASSERT_NE(rig.ctrl->GetButton(b.id), nullptr);
            EXPECT_EQ(rig.ctrl->GetButton(b.id)->GetWindowText(), b.caption);
            EXPECT_EQ(rig.Enabled(b.id), b.enabled);
        }
        EXPECT_EQ(rig.ctrl->GetHeaderText(), c.connected ? "ONLINE" : "OFFLINE");
        // Entering and leaving the mode both answer 1, whether or not the analyser is connected.
        EXPECT_EQ(rig.ctrl->EnterGKQMode(7), 1);
        EXPECT_EQ(rig.ctrl->EnterGKQMode(0), 1);
    }
}

// Activate is left out on purpose: ProbeMode is never called, so the control is connected but not
// in use.
TEST(BrevikControl, SamplesWhileInactiveAreOnlyStored) {
    BrevikRig rig;
    rig.ctrl->SetPelnoConnected(1);
    rig.ctrl->PelnoMode(40);  // ignored while the chamber is not the probe
    rig.Send(Sample{512, 21});
    // Letting a full zero period pass shows that no timed event fires while the control is
    // inactive.
    rig.loop.AdvanceBy(CBrevikCtrl::kZeroPeriodMs);
    EXPECT_TRUE(rig.events.Take().empty());
    EXPECT_EQ(rig.ctrl->GetInstrumentMode(), -1);
    EXPECT_EQ(rig.ctrl->GetPicture(), nullptr);
    platform::RecordingCanvas canvas;
    // Without a picture, drawing must still be possible and leave the canvas empty.
    rig.ctrl->OnDraw(canvas);
    EXPECT_TRUE(canvas.Primitives().empty());
}

// Follows the button through one life: disabled after activation, enabled by Start, still enabled
// after Quit is confirmed with Yes, and disabled again when the connection goes.
TEST(BrevikControl, TheTreatmentButtonWaitsForTheFirstStart) {
    BrevikRig rig;
    rig.Activate();
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    rig.ctrl->DoCommand(CBrevikCtrl::IDC_START);
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    rig.host.ExpectMessageBox("End current Closed System measurement?", platform::IDYES);
    rig.ctrl->DoCommand(CBrevikCtrl::IDC_QUIT);
    EXPECT_TRUE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    rig.ctrl->SetPelnoConnected(0);
    EXPECT_FALSE(rig.Enabled(CBrevikCtrl::IDC_TREATMENT));
    rig.host.Verify();
}

TEST(BrevikControl, AltSStartsOnlyWhileStartIsEnabledAndSAloneDoesNothing) {
    BrevikRig rig;
    rig.Activate();
    // Start holds the focus, so the plain S really reaches a button and is seen to be ignored
    // there.
    ASSERT_TRUE(rig.ctrl->GetButton(CBrevikCtrl::IDC_START)->HasFocus());
    UserInput::Key(rig.ui, 'S');
    EXPECT_TRUE(rig.events.Take().empty());
    UserInput::Key(rig.ui, 'S', platform::kModAlt);
    // The order matters: the cycle event comes before the alarm line. Taking the events here also
    // lets the next check prove that a second Alt+S adds none.
    EXPECT_EQ(rig.events.Take(), (Events{"GkqCycle(1)", "AlarmLine(1)"}));
    // Start is disabled now; Alt+S again starts nothing.
    UserInput::Key(rig.ui, 'S', platform::kModAlt);
    EXPECT_TRUE(rig.events.Take().empty());
    // Alt+R waits for the end of the flush.
    UserInput::Key(rig.ui, 'R', platform::kModAlt);
    EXPECT_FALSE(rig.ctrl->IsEquilibrating());
    // Fifteen samples fill the flush and the sixteenth ends it, which is what enables Ready.
    rig.Send(16);
    UserInput::Key(rig.ui, 'R', platform::kModAlt);
    EXPECT_TRUE(rig.ctrl->IsEquilibrating());
}

TEST(BrevikControl, EnterPressesTheFocusedButtonAndArrowsMoveTheFocus) {
    BrevikRig rig;
    rig.Activate();
    CBrevikCtrl& c = *rig.ctrl;
    c.GetButton(CBrevikCtrl::IDC_VAR)->SetFocus();
    // Enter and Space both press Var, so the plot goes from Cr to dC and then to Sr while the
    // focus stays put.
    UserInput::Key(rig.ui, platform::VK_RETURN);
    EXPECT_EQ(c.GetPlotVariable(), CBrevikCtrl::kDc);
    UserInput::Key(rig.ui, platform::VK_SPACE);
    EXPECT_EQ(c.GetPlotVariable(), CBrevikCtrl::kSr);
    // Var and Start are neighbours in the arrow order, so Right followed by Left returns to Var.
    UserInput::Key(rig.ui, platform::VK_RIGHT);
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_START)->HasFocus());
    UserInput::Key(rig.ui, platform::VK_LEFT);
    EXPECT_TRUE(c.GetButton(CBrevikCtrl::IDC_VAR)->HasFocus());
}

TEST(BrevikControl, VarThreeTimesReturnsToCr) {
    BrevikRig rig;
    rig.Activate();
    CBrevikButton* var = rig.ctrl->GetButton(CBrevikCtrl::IDC_VAR);
    const char* captions[] = {"dC", "Sr", "Cr"};
    const platform::Color colours[] = {platform::Rgb(0, 0, 255), platform::Rgb(0, 160, 0),
                                       platform::Rgb(255, 0, 0)};
    for (int k = 0; k < 3; ++k) {
        UserInput::Click(*var);
        EXPECT_EQ(var->GetWindowText(), captions[k]);
        // The expected value runs 1, 2, 0 for k = 0, 1, 2, so this relies on the plot variables
        // being numbered Cr 0, dC 1, Sr 2.
        EXPECT_EQ(rig.ctrl->GetPlotVariable(), (k + 1) % 3);
        // The colour box beside Var takes the trace's colour.
        const platform::Primitive* box = rig.ctrl->GetPicture()->FillAt(
            {var->GetWindowRect().left - 10, var->GetWindowRect().top + 10});
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->brush.color, colours[k]);
    }
}

// The context menu follows the buttons: greyed (with the button's caption)
// when disabled, the plotted variable checked.
TEST(BrevikControl, TheContextMenuGreysDisabledCommandsAndChecksTheVariable) {
    BrevikRig rig;
    rig.Activate();
    // Plotting dC first moves the check mark off the initial Cr, so the menu is seen to follow the
    // current variable.
    rig.ctrl->DoCommand(CBrevikCtrl::ID_MENU_DC);
    // The first argument is the command the scripted person picks; 0 picks none, so this menu is
    // only inspected and the control stays as it was.
    rig.host.ExpectPopupMenu(0, [](const platform::Menu& menu) {
        const auto grey = [&](int id) {
            return (menu.GetMenuState(static_cast<uint32_t>(id), platform::MF_BYCOMMAND) &
                    platform::MF_GRAYED) != 0;
        };
        const auto checked = [&](int id) {
            return (menu.GetMenuState(static_cast<uint32_t>(id), platform::MF_BYCOMMAND) &
                    platform::MF_CHECKED) != 0;
        };
        EXPECT_FALSE(grey(CBrevikCtrl::ID_MENU_START));
        EXPECT_TRUE(grey(CBrevikCtrl::ID_MENU_READY));
        EXPECT_TRUE(grey(CBrevikCtrl::ID_MENU_QUIT));
        EXPECT_FALSE(grey(CBrevikCtrl::ID_MENU_SETUP));
        EXPECT_TRUE(grey(CBrevikCtrl::ID_MENU_TREATMENT));
        EXPECT_FALSE(grey(CBrevikCtrl::ID_MENU_INFO));
        EXPECT_EQ(menu.GetMenuString(CBrevikCtrl::ID_MENU_START, platform::MF_BYCOMMAND), "&Start");
        EXPECT_EQ(menu.GetMenuString(CBrevikCtrl::ID_MENU_READY, platform::MF_BYCOMMAND), "&Ready");
        EXPECT_TRUE(checked(CBrevikCtrl::ID_MENU_DC));
        EXPECT_FALSE(checked(CBrevikCtrl::ID_MENU_CR));
    });
    UserInput::RightClick(*rig.ctrl, 300, 200);
    rig.host.Verify();

    // During the flush Start and Setup are greyed under their buttons' captions.
    rig.ctrl->DoCommand(CBrevikCtrl::IDC_START);
    rig.host.ExpectPopupMenu(0, [](const platform::Menu& menu) {
        EXPECT_NE(menu.GetMenuState(CBrevikCtrl::ID_MENU_SETUP, platform::MF_BYCOMMAND) &
                      platform::MF_GRAYED,
                  0u);
        EXPECT_EQ(menu.GetMenuString(CBrevikCtrl::ID_MENU_SETUP, platform::MF_BYCOMMAND), "Setu&p");
        EXPECT_EQ(menu.GetMenuState(CBrevikCtrl::ID_MENU_QUIT, platform::MF_BYCOMMAND) &
                      platform::MF_GRAYED,
                  0u);
    });
    // Start has fired its own events; dropping them makes the later empty check speak for the
    // greyed command alone.
    rig.events.Take();
    UserInput::RightClick(*rig.ctrl, 300, 200);
    rig.host.Verify();
    // A greyed command that reached the control all the same does nothing.
    EXPECT_FALSE(rig.ctrl->DoCommand(CBrevikCtrl::ID_MENU_START));
    EXPECT_TRUE(rig.events.Take().empty());

    // The Sr item plots Sr; the context-menu key opens the menu too.
    rig.host.ExpectPopupMenu(CBrevikCtrl::ID_MENU_SR);
    UserInput::Key(rig.ui, CBrevikCtrl::kVkApps);
    rig.host.Verify();
    EXPECT_EQ(rig.ctrl->GetPlotVariable(), CBrevikCtrl::kSr);
}

// The help file path is built from the application path set first. The menu command opens context
// 25000, whereas GetHelp passes on the context it is given, here 25003.
TEST(BrevikControl, SetupAndHelpAndInformation) {
    BrevikRig rig;
    rig.Activate();
    rig.ctrl->SetSzAppPath("/opt/orvane");
    rig.host.ExpectDialog(201, [](auto& s) { s.Click(211); });
    rig.ctrl->DoCommand(CBrevikCtrl::IDC_SETUP);
    rig.host.ExpectHelp("/opt/orvane/Help/ClosedSys.hlp", 25000);
    rig.ctrl->DoCommand(CBrevikCtrl::ID_MENU_HELP);
    rig.host.ExpectHelp("/opt/orvane/Help/ClosedSys.hlp", 25003);
    rig.ctrl->GetHelp(25003);
    rig.host.ExpectDialog(CClosedSystemInfoDlg::IDD, [](auto& s) {
        s.Do([](platform::Dialog& d) {
             EXPECT_EQ(d.GetDlgItemText(CClosedSystemInfoDlg::IDC_TEXT), "No Records Taken");
         }).Click(platform::IDOK);
    });
    // Alt with the question mark reaches the information button through its caption "&?". No cycle
    // has been recorded in this rig, hence the text expected in the dialog.
    UserInput::Key(rig.ui, '?', platform::kModAlt);
    rig.host.Verify();
}

TEST(BrevikControl, TheTreatmentDialogSetsTheNextRecordsTreatmentAndComment) {
    struct Case {
        const char* name;
        std::string before;  // a comment given earlier, still to be written
        std::string typed;
        std::string after;
        bool pending;
    };
    // A comment is pending whenever the dialog closes with text in the edit, even if it is blank
    // or unchanged. Emptying the edit drops the pending state but keeps the old text, so "dry" is
    // still returned with pending false.
    const Case cases[] = {
        {"a new comment", "", "wet plot", "wet plot", true},
        {"blanks count", "", "   ", "   ", true},
        {"the same comment", "dry", "dry", "dry", true},
        {"emptied", "dry", "", "dry", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrevikRig rig;
        rig.Activate();
        // The treatment button is disabled until the first Start, so the dialog could not be
        // opened without this.
        rig.ctrl->DoCommand(CBrevikCtrl::IDC_START);
        // The earlier comment is entered through the dialog as well, so the second dialog meets
        // the state that real use would leave.
        if (!c.before.empty()) {
            rig.host.ExpectDialog(CSelectTreatmentDlg::IDD, [&](auto& s) {
                s.Type(CSelectTreatmentDlg::IDC_COMMENT, c.before)
                    .Click(CSelectTreatmentDlg::IDC_OK);
            });
            rig.ctrl->DoCommand(CBrevikCtrl::IDC_TREATMENT);
        }
        rig.host.ExpectDialog(CSelectTreatmentDlg::IDD, [&](auto& s) {
            s.Do([&](platform::Dialog& d) {
                 // The dialog must open with the comment given before, not with an empty edit.
                 EXPECT_EQ(d.GetDlgItemText(CSelectTreatmentDlg::IDC_COMMENT), c.before);
             })
                .Select(CSelectTreatmentDlg::IDC_TREATMENT, 3)
                .Type(CSelectTreatmentDlg::IDC_COMMENT, c.typed)
                .Click(CSelectTreatmentDlg::IDC_OK);
        });
        rig.ctrl->DoCommand(CBrevikCtrl::IDC_TREATMENT);
        rig.host.Verify();
        EXPECT_EQ(rig.ctrl->GetSelectedTreatment(), 3);
        EXPECT_EQ(rig.ctrl->GetComment(), c.after);
        EXPECT_EQ(rig.ctrl->IsCommentPending(), c.pending);
    }
}

TEST(BrevikControl, ASetGivesTheCriteriaChamberAndRangesAndEqualEndsKeepTheDefaults) {
    BrevikRig rig;
    rig.Activate();
    const std::vector<std::string> before = rig.ctrl->GetPicture()->Texts();
    // Establishes that the default volume is drawn at first; otherwise its absence after the set
    // is loaded would prove nothing.
    ASSERT_NE(std::find(before.begin(), before.end(), "1171.0 cm\xc2\xb3"), before.end());
    SoilSet soil;
    soil.units = 1;
    soil.maxTime = 90;
    soil.co2Change = 45;
    soil.volume = 950;
    soil.area = 80;
    soil.ranges = {1500, 300, 10, 300, -100, 10};  // Cr 300..1500, dC -100..300, Sr 10..10
    rig.UseSoilSet(soil);
    const CBrevikCtrl& c = *rig.ctrl;
    EXPECT_EQ(c.GetResultsUnits(), 1);
    EXPECT_FLOAT_EQ(c.GetMaxTime(), 90);
    EXPECT_FLOAT_EQ(c.GetCO2Change(), 45);
    EXPECT_FLOAT_EQ(c.GetVolume(), 950);
    EXPECT_FLOAT_EQ(c.GetArea(), 80);
    // The order is the three maxima, then the three minima. Cr and dC come from the set, but Sr
    // has 10 at both ends, so 0..2000 is expected in its place.
    EXPECT_EQ(c.GetGraphRanges(), (std::array<int32_t, 6>{1500, 300, 2000, 300, -100, 0}));
    // The chamber rows and the criteria's S show them.
    const std::vector<std::string> texts = c.GetPicture()->Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "950.0 cm\xc2\xb3"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "80.0 cm\xc2\xb2"), texts.end());
    // Their old texts are gone from the picture, not drawn under the new ones.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "1171.0 cm\xc2\xb3"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "78.5 cm\xc2\xb2"), texts.end());

    // Plotting Sr on the defaulted range divides by nothing: a value lands
    // within the plot.
    rig.ctrl->SetPlotVariable(CBrevikCtrl::kSr);
    rig.Send(Sample{});
    for (const platform::Primitive& p : c.GetPicture()->Primitives()) {
        for (const platform::Point& q : p.points) {
            // The rig makes the control 480 high, so a point outside these bounds would mean a
            // badly scaled value.
            EXPECT_GE(q.y, -1);
            EXPECT_LE(q.y, 480);
        }
    }

    // A set that does not load changes nothing.
    rig.ctrl->SetFileInfo(rig.folder.File("missing.set"), 0, 1);
    // 90 came from the set loaded earlier, so a failed load is seen to keep those criteria and not
    // go back to defaults.
    EXPECT_FLOAT_EQ(c.GetMaxTime(), 90);
}

// With treatments in use the set's treatment group names the entries; a
// group that does not load leaves the default plots.
TEST(BrevikControl, TheSetsTreatmentGroupNamesTheTreatments) {
    BrevikRig rig;
    rig.Activate();
    CTreatmentFile trt(rig.host, rig.clock);
    trt.path = rig.folder.File("plots.trt");
    trt.currentIndex = 0;
    trt.SetDefaultGroup(0);
    // Only entries 0 and 2 are enabled, and only they are named, so a shifted or compacted table
    // would show up in the checks below.
    trt.current.ItemEnabled = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    trt.current.ItemName[0].Set("Sun");
    trt.current.ItemName[2].Set("Shade");
    ASSERT_EQ(trt.DoSave(1), 1);

    SoilSet soil;
    soil.useTreatments = 1;
    // The link needs both the path and the id of the saved group; the second half of the test
    // breaks only the id.
    soil.treatment = SetFileLink{0, trt.current.Id, trt.path};
    rig.UseSoilSet(soil);
    const TreatmentTable& table = rig.ctrl->GetTreatments();
    EXPECT_EQ(table[0].name, "Sun");
    EXPECT_EQ(table[0].enabled, 1);
    EXPECT_EQ(table[1].enabled, 0);
    EXPECT_EQ(table[2].name, "Shade");

    soil.treatment.Id = trt.current.Id + 1;  // an id the file does not hold
    rig.UseSoilSet(soil);
    EXPECT_EQ(rig.ctrl->GetTreatments()[0].name, "Plot 1");
    // Entry 1 was disabled by the first group. Finding it enabled shows that the failed load put
    // the whole default table back instead of keeping the earlier group.
    EXPECT_EQ(rig.ctrl->GetTreatments()[1].enabled, 1);
}

}  // namespace
