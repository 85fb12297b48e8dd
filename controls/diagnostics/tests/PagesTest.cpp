/*
 * Plays analyser lines into an open diagnostics dialog and compares what pages 1 to 5 then show:
 * texts, colours, enabled buttons and the summary. A test gives the rig a script whose Do steps
 * run while the dialog is up; in them a line handed to ctrl is followed at once by the checks, so
 * the page has to be up to date when that call returns. State such as the probe class, the stored
 * zeros and the status carries over from one line to the next, so the order of the lines within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/diagnostics/CAdCountCheck.h"
#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/gfx/RecordingCanvas.h"

namespace {

using Strings = std::vector<std::string>;

// In the tables below black stands for a value within its limits, blue for one close to a limit
// and red for one beyond it.
constexpr platform::Color kRed = platform::Rgb(255, 0, 0);
constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);
constexpr platform::Color kBlue = platform::Rgb(0, 0, 255);

// gtest builds a new fixture object for each test, so members of the fixture do not carry over
// from one test to the next.
class DiagnosticsPagesTest : public DiagnosticsRig {
protected:
    // Runs the dialog on a page and hands the check the dialog.
    void OnPage(int16_t page, const std::function<void(platform::Dialog&)>& check) {
        // The click on OK comes after the check and closes the dialog, which lets Run return. The
        // script holds check by reference, so it has to be played before OnPage returns.
        Run(page, [&](Script& s) {
            s.Do(check);
            s.Click(platform::IDOK);
        });
    }
};

// A value reads as its text in its state's colour, also where it is painted.
TEST_F(DiagnosticsPagesTest, AnalyserTemperatureAndFlowsOfPageOne) {
    // The readings are in tenths and lie on both sides of the two limits: 500 reads 50.0 and is
    // black while 499 is red, and 650 is black while 651 is red. Both limits therefore belong to
    // the good range.
    const struct {
        float alt;
        std::string text;
        platform::Color colour;
    } temperatures[] = {
        {499, "49.9", kRed}, {500, "50.0", kBlack}, {650, "65.0", kBlack}, {651, "65.1", kRed}};
    // The bands lie around 100: 96 and 105 are black, 92 and 110 blue, 89 and 111 red.
    // Neighbouring rows differ in colour, so a box that failed to repaint its state would be
    // noticed.
    const struct {
        float flow;
        platform::Color colour;
    } flows[] = {{92, kBlue}, {96, kBlack}, {111, kRed}, {89, kRed}, {105, kBlack}, {110, kBlue}};
    OnPage(1, [&](platform::Dialog& d) {
        CDiagDlgOne& page = *Tab(d).PageOne();
        for (const auto& t : temperatures) {
            SCOPED_TRACE(t.alt);
            // The first argument is the valve position, the second the temperature; the readings
            // left out take the rig's defaults.
            Line1(3, t.alt);
            CValueStatic& v = page.Value(CDiagDlgOne::IDC_TEMPERATURE);
            EXPECT_EQ(v.GetWindowText(), t.text);
            EXPECT_EQ(v.GetColour(), t.colour);
            platform::RecordingCanvas canvas;
            // The message carries the canvas to draw on. The canvas lives on the stack and is
            // searched on the next line, so the painting has to be finished when SendMessage
            // returns.
            v.SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&canvas), 0);
            const platform::Primitive* drawn = canvas.FindText(t.text);
            // ASSERT leaves only this lambda, which is enough to keep the null pointer from being
            // read below.
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->textColor, t.colour);
        }
        for (const auto& f : flows) {
            SCOPED_TRACE(f.flow);
            // 550 is 55.0, well inside the temperature limits, and the reference flow stays at
            // 100. Its box must stay black whatever colour the analyser's flow takes, which shows
            // that the two flows are judged separately.
            Line1(3, 550, f.flow, 100);
            EXPECT_EQ(page.Value(CDiagDlgOne::IDC_FLOW_AN).GetColour(), f.colour);
            EXPECT_EQ(page.Value(CDiagDlgOne::IDC_FLOW_REF).GetColour(), kBlack);
        }
    });
}

TEST_F(DiagnosticsPagesTest, RadiationCountsOfPageTwo) {
    // Zero is black although 413 and 420 are already blue, so it is a case of its own and not the
    // low end of a scale. At the top the change from 611 to 612 turns blue into red, and a
    // negative count is red too.
    const struct {
        int count;
        platform::Color colour;
    } cases[] = {{0, kBlack},   {470, kBlack}, {420, kBlue}, {612, kRed},  {1023, kRed},
                 {463, kBlack}, {561, kBlack}, {413, kBlue}, {611, kBlue}, {-5, kRed}};
    OnPage(2, [&](platform::Dialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.count);
            // The count is the fifth argument. The last one is the probe class, and with class 4
            // the count is shown as it came, without scaling.
            ctrl.DLine2(235, 240, 245, 250, static_cast<float>(c.count), 0, 4);
            CValueStatic& v = Tab(d).PageTwo()->Value(CDiagDlgTwo::IDC_RADIATION);
            EXPECT_EQ(v.GetWindowText(), std::to_string(c.count));
            EXPECT_EQ(v.GetColour(), c.colour);
            // The same count goes straight through the check as well, so the page and the check
            // cannot drift apart unnoticed.
            EXPECT_EQ(CValueStatic::ColourOf(CAdCountCheck::Check(c.count)), c.colour);
        }
    });
}

// The cuvette state, and the sensor of a closed system that reads humidity
// and temperature.
TEST_F(DiagnosticsPagesTest, CuvetteStateAndProbeOfPageTwo) {
    // State 1 has two readings: three equal temperatures mean that no cuvette is there, while a
    // single count of difference, 81 against 80, makes it a closed one. State 7 stands for a
    // number outside the known ones.
    const struct {
        float ambient, cuvette, leaf;
        int16_t state;
        std::string text;
    } cases[] = {
        {80, 80, 80, 1, "No Cuvette"},  {80, 80, 81, 1, "HQV Closed"},
        {235, 240, 245, 0, "HQV Open"}, {235, 240, 245, 2, "Record Key"},
        {235, 240, 245, 7, "Error"},
    };
    OnPage(2, [&](platform::Dialog& d) {
        CDiagDlgTwo& page = *Tab(d).PageTwo();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            ctrl.DLine2(c.ambient, c.cuvette, c.leaf, 250, 512, c.state, 4);
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgTwo::IDC_CUVETTE_STATE), c.text);
        }
        // The loop's lines ended with probe class 4, so the group still names the manual cuvette
        // here.
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgTwo::IDC_PROBE_GROUP),
                  "Probe [Set to Manual Cuvette]");
        // Probe class 1 gives the radiation and leaf boxes a new meaning: their labels change and
        // their values appear with one decimal instead of as a plain count.
        ctrl.DLine2(235, 240, 1023, 250, 1023, 1, 1);
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgTwo::IDC_RADIATION_LABEL), "Relative Humidity (%)");
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgTwo::IDC_LEAF_LABEL), "Temperature");
        EXPECT_EQ(page.Value(CDiagDlgTwo::IDC_RADIATION).GetWindowText(), "250.0");
        EXPECT_EQ(page.Value(CDiagDlgTwo::IDC_LEAF).GetWindowText(), "125.0");
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgTwo::IDC_PROBE_GROUP),
                  "Probe [Set to Closed System\\Sensor]");
        // The summary separates name and value by a tab and its two lines by CR LF; the doubled
        // backslash is a single one in the text.
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Measure\r\n Probe\t= Closed System\\Sensor");
    });
}

// The forwarding flow is shown doubled and must exceed the cuvette flow by
// 100 (near the limit: 90).
TEST_F(DiagnosticsPagesTest, ForwardingFlowOfPageThree) {
    // The fourth argument below, 150, is shown as 300. Against a cuvette flow of 200 the excess is
    // 100 and black, against 205 it is 95 and blue, against 215 it is 85 and red.
    const struct {
        float cuvette;
        platform::Color colour;
    } cases[] = {{200, kBlack}, {205, kBlue}, {215, kRed}};
    OnPage(3, [&](platform::Dialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cuvette);
            ctrl.DLine3(100, 100, 128, 150, c.cuvette, 300, 300, 60, 0, 0);
            CValueStatic& v = Tab(d).PageThree()->Value(CDiagDlgThree::IDC_FORWARDING_FLOW);
            EXPECT_EQ(v.GetWindowText(), "300");
            EXPECT_EQ(v.GetColour(), c.colour);
        }
    });
}

// Only an automatic cuvette takes the page's commands; an oxygen probe's
// value is a percentage.
TEST_F(DiagnosticsPagesTest, ProbeClassOfPageFour) {
    // These controls are switched together, so one flag per case covers the list.
    const uint32_t outputs[] = {CDiagDlgFour::IDC_APPLY,      CDiagDlgFour::IDC_LAMP1,
                                CDiagDlgFour::IDC_HEAT,       CDiagDlgFour::IDC_COOL,
                                CDiagDlgFour::IDC_EDIT_LAMP1, CDiagDlgFour::IDC_EDIT_TEMP_CONTROL};
    // The same raw reading of 1000 is shown in three ways: as 20 for oxygen, a fiftieth of it,
    // unchanged for the uncorrected PAR, and doubled to 2000 for the corrected one.
    const struct {
        int16_t probe;
        std::string label;
        std::string par;
        bool enabled;
    } cases[] = {
        {2, "Oxygen [%]", "20", false},
        {5, "Uncorrected PAR", "1000", true},
        {1, "PAR [Corrected]", "2000", false},
    };
    OnPage(4, [&](platform::Dialog& d) {
        CDiagDlgFour& page = *Tab(d).PageFour();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.probe);
            // The DLine4 call has no probe class among its arguments; the class comes from this
            // line, which is therefore sent first.
            ctrl.DLine2(235, 240, 245, 250, 512, 0, c.probe);
            ctrl.DLine4(1000, 255, 10, 20, 30, 0);
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgFour::IDC_PAR_LABEL), c.label);
            EXPECT_EQ(page.Value(CDiagDlgFour::IDC_PAR).GetWindowText(), c.par);
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgFour::IDC_PROBE_LABEL),
                      "Probe = " + CDiagDlg::ProbeClassText(c.probe));
            for (uint32_t id : outputs) {
                // The trace names only the probe, so the id is added to tell which control failed.
                EXPECT_EQ(Enabled(page, id), c.enabled) << id;
            }
        }
        // The last case was probe class 1, whose commands are disabled; the cuvette's state and
        // temperature (255 as 25.5) are shown all the same.
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgFour::IDC_HEAT_COOL_TEXT), "Cooling");
        EXPECT_EQ(page.Value(CDiagDlgFour::IDC_CUVETTE_TEMPERATURE).GetWindowText(), "25.5");
    });
}

TEST_F(DiagnosticsPagesTest, VoltagesAndPowerSourceOfPageFive) {
    // Tenths of a volt around the limits 10.5 and 15.0, which themselves still count as good.
    // Source 9 stands for a number without a name.
    const struct {
        float board;
        std::string text;
        platform::Color colour;
        int16_t source;
        std::string sourceText;
    } cases[] = {
        {104, "10.4", kRed, 1, "Left Battery"},
        {105, "10.5", kBlack, 2, "Right Battery"},
        {150, "15.0", kBlack, 3, "External Power"},
        {151, "15.1", kRed, 9, "Unknown Power Source"},
    };
    OnPage(5, [&](platform::Dialog& d) {
        CDiagDlgFive& page = *Tab(d).PageFive();
        // This must be read before the first line, since any of the lines below changes the
        // status.
        EXPECT_EQ(page.GetStatusText(), "Waiting for values...");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.board);
            ctrl.DLine5(c.board, 124, 126, 125, c.source);
            EXPECT_EQ(page.Value(CDiagDlgFive::IDC_BOARD).GetWindowText(), c.text);
            EXPECT_EQ(page.Value(CDiagDlgFive::IDC_BOARD).GetColour(), c.colour);
            EXPECT_EQ(page.GetDlgItemText(CDiagDlgFive::IDC_SOURCE), c.sourceText);
        }
        EXPECT_EQ(page.GetStatusText(), "Connected");
    });
}

// Stored-zero lines put page 1 in its third state: the status says so, one
// more dot for each further set, and its buttons wait for a reading.
TEST_F(DiagnosticsPagesTest, StoredZerosHoldPageOneUntilTheNextReading) {
    OnPage(1, [&](platform::Dialog& d) {
        CDiagDlgOne& page = *Tab(d).PageOne();
        EXPECT_EQ(page.GetStatusText(), "Waiting for values...");
        EXPECT_FALSE(Enabled(page, CDiagDlgOne::IDC_APPLY));
        // The first reading connects the page and enables its button; position 1 is the measure
        // position.
        Line1(1);
        EXPECT_EQ(page.GetStatusText(), "Connected");
        EXPECT_TRUE(Enabled(page, CDiagDlgOne::IDC_APPLY));
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Measure\r\n Probe\t= Manual Cuvette");
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgOne::IDC_VALVES_GROUP),
                  "Pelno Valves [In Measure Mode]");

        // The arguments are the set's number, Hr, Ha, Cr, Ca, then day, month and hour. The
        // printed row further down puts the C pair before the H pair.
        ctrl.DLine1ZeroSet(1, 1201, 1211, 3001, 3011, 14, 6, 9);
        EXPECT_EQ(page.GetStatusText(), "Getting Stored Zeros");
        ctrl.DLine1ZeroSet(2, 1202, 1212, 3002, 3012, 14, 6, 10);
        EXPECT_EQ(page.GetStatusText(), "Getting Stored Zeros.");
        // The status counts lines and not valid sets, so this one adds a dot although it has
        // nowhere to be stored.
        ctrl.DLine1ZeroSet(9, 0, 0, 0, 0, 0, 0, 0);  // no such set: the status only
        EXPECT_EQ(page.GetStatusText(), "Getting Stored Zeros..");
        for (uint32_t id : {CDiagDlgOne::IDC_APPLY, CDiagDlgOne::IDC_STORED_ZEROS,
                            CDiagDlgOne::IDC_RESET_ZEROS, CDiagDlgOne::IDC_LOG}) {
            EXPECT_FALSE(Enabled(page, id)) << id;
        }
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Zero\r\n Probe\t= Manual Cuvette");
        EXPECT_EQ(page.GetDlgItemText(CDiagDlgOne::IDC_VALVES_GROUP), "Pelno Valves");
        // 3002 was the fourth argument of set 2, so the set was kept under its own number.
        EXPECT_EQ(page.GetZeroSet(2).fRZC, 3002);
        Line1(3);
        EXPECT_EQ(page.GetStatusText(), "Connected");
        EXPECT_TRUE(Enabled(page, CDiagDlgOne::IDC_APPLY));
        // The first 74 characters are the heading with its line ends (16), the column line (26)
        // and the row of set 1 (32). The later rows stay out of the comparison.
        EXPECT_EQ(
            page.FormatStoredZeros().substr(0, 74),
            "\r\nStored "
            "Zeros\r\nIDX\tCr\tCa\tHr\tHa\tDD:MM:HH\r\n1\t3001\t3011\t1201\t1211\t14:06:09\r\n");
    });
}

// A line of screen 2 shows the valves in measure, even with the same probe.
TEST_F(DiagnosticsPagesTest, TheSummaryFollowsTheLinesOfEachScreen) {
    OnPage(2, [&](platform::Dialog& d) {
        // Before any line has come the valves count as being at zero and the probe as a manual
        // cuvette.
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Zero\r\n Probe\t= Manual Cuvette");
        ctrl.DLine2(235, 240, 245, 250, 512, 0, 4);
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Measure\r\n Probe\t= Manual Cuvette");
        // The steps are ordered so that the valve text changes at each one; a summary that was not
        // rewritten would fail at the next check.
        ctrl.DLine1ZeroSet(3, 1, 1, 1, 1, 1, 1, 1);
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Zero\r\n Probe\t= Manual Cuvette");
        ctrl.DLine5(125, 124, 126, 125, 1);
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Measure\r\n Probe\t= Manual Cuvette");
        Line1(2);
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Diff/Bal\r\n Probe\t= Manual Cuvette");
        // 7 is no known valve position and reads as an error instead of keeping the last good
        // text.
        Line1(7);
        EXPECT_EQ(Dlg(d).GetSummary(), " Valves\t= Valve Error\r\n Probe\t= Manual Cuvette");
    });
}

// A page that is shown again starts over: cleared values, waiting.
TEST_F(DiagnosticsPagesTest, APageShownAgainStartsOver) {
    // Run is used directly because the tab changes have to be steps of the script between two
    // checks.
    Run(1, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            Line1();
            EXPECT_EQ(Tab(d).PageOne()->Value(CDiagDlgOne::IDC_CO2_REF).GetWindowText(), "3050");
        });
        // The tab control counts from 0 while Run takes page numbers from 1, so index 1 is page 2
        // and index 0 is page 1 again.
        s.Select(CDiagDlg::IDC_TAB, 1);
        s.Select(CDiagDlg::IDC_TAB, 0);
        s.Do([&](platform::Dialog& d) {
            CDiagDlgOne& page = *Tab(d).PageOne();
            EXPECT_EQ(page.Value(CDiagDlgOne::IDC_CO2_REF).GetWindowText(), "");
            EXPECT_EQ(page.GetStatusText(), "Waiting for values...");
            EXPECT_EQ(page.GetApplyButton()->GetWindowText(), "&Apply valves to Zero");
        });
        s.Click(platform::IDOK);
    });
}

}  // namespace
