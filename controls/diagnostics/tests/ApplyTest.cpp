/*
 * Drives the pages of the diagnostics dialog as a person would and checks which commands Apply
 * sends to the event sink. A test opens a page with Run and gives the script its steps: feed
 * analyser lines through the control, select or type something, press Apply or Enter. Take returns
 * the recorded events and empties the record, so a test drops what earlier steps caused before it
 * checks a command. Between two sent commands another analyser line is fed, because Apply stays
 * pushed until it comes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/diagnostics/tests/DiagnosticsRig.h"

namespace {

using Strings = std::vector<std::string>;

constexpr unsigned kWarning = platform::MB_OKCANCEL | platform::MB_ICONWARNING;

class DiagnosticsApplyTest : public DiagnosticsRig {
protected:
    void Line3() { ctrl.DLine3(100, 100, 128, 200, 300, 300, 300, 60, 0, 0); }
    void Line4() { ctrl.DLine4(1000, 250, 0, 0, 0, 1); }
    // The pushed bit marks a command that was sent and still waits for the analyser's next line;
    // the other state bits are masked off.
    static bool Pushed(CDiagPage& page) {
        return (page.GetApplyButton()->GetState() & platform::BST_PUSHED) != 0;
    }
    void Enter() { platform::UserInput::Key(ui, platform::VK_RETURN); }
};

// Once sent, the command is not sent again until the analyser's next line of
// the screen, whether by the button or the Enter key.
TEST_F(DiagnosticsApplyTest, ApplyTwiceBeforeTheNextLineSendsOnce) {
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagDlgOne& page = *Tab(d).PageOne();
            Line1(3);
            events.Take();
            ClickOn(page, CDiagDlgOne::IDC_DIFFBAL);
            EXPECT_EQ(page.GetApplyButton()->GetWindowText(), "&Apply valves to DiffBal");
            ClickOn(page, CDiagDlgOne::IDC_APPLY);
            EXPECT_TRUE(Pushed(page));
            // This click and the Enter key both come while Apply is pushed, so the record must
            // hold a single command.
            ClickOn(page, CDiagDlgOne::IDC_APPLY);
            Enter();
            EXPECT_EQ(events.Take(), Strings{"SetD1Valves(2)"});
            EXPECT_TRUE(Pushed(page));
            // The new line releases the button, and Enter can then send the command once more.
            Line1(2);
            EXPECT_FALSE(Pushed(page));
            Enter();
            EXPECT_EQ(events.Take(), Strings{"SetD1Valves(2)"});
        });
        s.Click(platform::IDOK);
    });
}

TEST_F(DiagnosticsApplyTest, PageTwoSendsTheProbeClass) {
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagDlgTwo& page = *Tab(d).PageTwo();
            EXPECT_FALSE(Enabled(page, CDiagDlgTwo::IDC_APPLY)) << "waiting for a line";
            // The last argument is the probe: 4 must check the button at IDC_FIRST_PROBE + 4. With
            // this line the page stops waiting and Apply can be used.
            ctrl.DLine2(235, 240, 245, 250, 512, 0, 4);
            EXPECT_EQ(Checked(page, CDiagDlgTwo::IDC_FIRST_PROBE + 4), platform::BST_CHECKED);
            events.Take();
            ClickOn(page, CDiagDlgTwo::IDC_LAST_PROBE);
            EXPECT_EQ(page.GetApplyButton()->GetWindowText(), "&Apply Auto Cuvette");
            ClickOn(page, CDiagDlgTwo::IDC_APPLY);
            EXPECT_EQ(events.Take(), Strings{"SetD2Probe(5)"});
        });
        s.Click(platform::IDOK);
    });
}

// A cuvette flow beyond 470 is refused with its warning: Cancel goes back
// to the last value and sends it, OK returns to the number and sends
// nothing.
TEST_F(DiagnosticsApplyTest, PageThreeChecksTheFlowAgainstItsRange) {
    const std::string warning = "Flow Error\r\nFlow must be between 0 and 470";
    Run(3, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagDlgThree& page = *Tab(d).PageThree();
            EXPECT_FALSE(Enabled(page, CDiagDlgThree::IDC_APPLY)) << "waiting for a line";
            Line3();
            events.Take();
            ClickOn(page, CDiagDlgThree::IDC_CUVETTE_FLOW_SET);
            EXPECT_EQ(page.GetSelection(), 2);
            EXPECT_EQ(page.GetApplyButton()->GetWindowText(), "&Apply Cuvette Flow");
            // The typed 200 goes out as "200.00\n", with two decimals and a line feed.
            TypeInto(page, CDiagDlgThree::IDC_EDIT_FLOW, "200");
            Enter();
            EXPECT_EQ(events.Take(), (Strings{"SetD3Flows(2,200.00\n)"}));
            // Releases Apply; without it the next Enter would be held back as a repeat.
            Line3();

            TypeInto(page, CDiagDlgThree::IDC_EDIT_FLOW, "500");
            // Announced before Enter, because the warning comes up and is answered while the key
            // is handled.
            host.ExpectMessageBox(warning, kWarning, platform::IDCANCEL);
            Enter();
            // Cancel restores 200, the number sent before, not the 300 that Line3 reports.
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgThree::IDC_EDIT_FLOW), "200");
            EXPECT_EQ(events.Take(), (Strings{"SetD3Flows(2,200.00\n)"}));
            Line3();

            TypeInto(page, CDiagDlgThree::IDC_EDIT_FLOW, "500");
            host.ExpectMessageBox(warning, kWarning, platform::IDOK);
            Enter();
            // After OK nothing was sent, so Apply is not left pushed, and the refused 500 stays in
            // the focused edit to be corrected.
            EXPECT_TRUE(events.Take().empty());
            EXPECT_FALSE(Pushed(page));
            EXPECT_TRUE(page.GetDlgItem(CDiagDlgThree::IDC_EDIT_FLOW)->HasFocus());
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgThree::IDC_EDIT_FLOW), "500");
            TypeInto(page, CDiagDlgThree::IDC_EDIT_FLOW, "470");
        });
        // The person presses Apply: the number left behind is checked once.
        s.Do([&](platform::Dialog& d) {
            EXPECT_TRUE(platform::UserInput::Click(
                *Tab(d).PageThree()->GetDlgItem(CDiagDlgThree::IDC_APPLY)));
            EXPECT_EQ(events.Take(), (Strings{"SetD3Flows(2,470.00\n)"}));
        });
        s.Click(platform::IDOK);
    });
}

// Leaving a number that is out of range warns once, also when the press of
// Apply comes in two steps (the check of the number left runs between them).
TEST_F(DiagnosticsApplyTest, LeavingABadNumberWarnsOnce) {
    const std::string warning = "Sample Flow Error\r\nFlow must be between 0 and 255";
    Run(3, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            Line3();
            events.Take();
            // The limit is 255, so 256 is the smallest whole number that is refused.
            TypeInto(*Tab(d).PageThree(), CDiagDlgThree::IDC_EDIT_ANALYSER, "256");
            host.ExpectMessageBox(warning, kWarning, platform::IDCANCEL);
            // Pressing takes the focus from the edit, which leads to the check of 256. The release
            // waits for the next step so that the check can run in between.
            platform::UserInput::MouseDown(
                *Tab(d).PageThree()->GetDlgItem(CDiagDlgThree::IDC_APPLY));
        });
        s.Do([&](platform::Dialog& d) {
            CDiagDlgThree& page = *Tab(d).PageThree();
            // Cancel has put 0 back by now, and the release sends that restored value.
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgThree::IDC_EDIT_ANALYSER), "0");
            platform::UserInput::MouseUp(*page.GetDlgItem(CDiagDlgThree::IDC_APPLY));
            EXPECT_EQ(events.Take(), (Strings{"SetD3Flows(1,0.00\n)"}));
        });
        s.Click(platform::IDOK);
    });
}

// Heat and cool send action 4 with 255 or 0; a lamp beyond 255 is refused,
// and its Cancel sends nothing.
TEST_F(DiagnosticsApplyTest, PageFourSendsLampsAndHeating) {
    Run(4, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            CDiagDlgFour& page = *Tab(d).PageFour();
            // Probe 5 is the automatic cuvette; without such a line this page keeps Apply
            // disabled, as the next test shows.
            ctrl.DLine2(235, 240, 245, 250, 512, 0, 5);
            Line4();
            events.Take();
            ClickOn(page, CDiagDlgFour::IDC_HEAT);
            EXPECT_EQ(page.GetApplyButton()->GetWindowText(), "&Apply set to Heating");
            ClickOn(page, CDiagDlgFour::IDC_APPLY);
            EXPECT_EQ(events.Take(), (Strings{"SetD4Values(4,255\n)"}));
            Line4();
            ClickOn(page, CDiagDlgFour::IDC_COOL);
            ClickOn(page, CDiagDlgFour::IDC_APPLY);
            EXPECT_EQ(events.Take(), (Strings{"SetD4Values(4,0\n)"}));
            Line4();

            ClickOn(page, CDiagDlgFour::IDC_LAMP1);
            EXPECT_EQ(page.GetSelection(), 1);
            TypeInto(page, CDiagDlgFour::IDC_EDIT_LAMP1, "120");
            Enter();
            // Lamp values go out as whole numbers, unlike the two decimals of a flow.
            EXPECT_EQ(events.Take(), (Strings{"SetD4Values(1,120\n)"}));
            Line4();
            TypeInto(page, CDiagDlgFour::IDC_EDIT_LAMP1, "300");
            host.ExpectMessageBox("Lamp1 Error\r\nLamp values must be between 0 and 255", kWarning,
                                  platform::IDCANCEL);
            Enter();
            // Cancel restores 120. On page three the same answer also sent the restored number;
            // here the record must stay empty.
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgFour::IDC_EDIT_LAMP1), "120");
            EXPECT_TRUE(events.Take().empty());
        });
        s.Click(platform::IDOK);
    });
}

// Without an automatic cuvette Apply is disabled and sends nothing.
TEST_F(DiagnosticsApplyTest, PageFourSendsNothingWithoutAnAutomaticCuvette) {
    Run(4, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            Line4();
            events.Take();
            Tab(d).PageFour()->GetDlgItem(CDiagPage::IDC_HELP_BUTTON)->SetFocus();
            Enter();
            EXPECT_FALSE(Enabled(*Tab(d).PageFour(), CDiagDlgFour::IDC_APPLY));
            EXPECT_TRUE(events.Take().empty());
        });
        s.Click(platform::IDOK);
    });
}

}  // namespace
