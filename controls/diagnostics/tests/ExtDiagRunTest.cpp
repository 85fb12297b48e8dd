/*
 * Plays runs of the extended diagnostics against a pretend analyser and checks the prompts, the
 * tree and the .dia file that result. RunExtended opens the nested dialogs and hands the running
 * one to a test's body. There Line sends the control one line built from the AnalyserDouble, and
 * the commands fired in answer change the double before the next line. On screen 1 the stored
 * zeros come first, then the ordinary lines. Readings are gathered in blocks of 38, each closed by
 * a minute row, and many line counts below rest on that. The clock is not moved, so the file's
 * times stay at 10:30:00.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "controls/diagnostics/CDiaReader.h"
#include "controls/diagnostics/CDiagInfoDlg.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/core/FileFaults.h"
#include "platform/testing/TestFiles.h"

namespace {

using Strings = std::vector<std::string>;
using Info = CDiagInfoDlg;

// The analyser on the diagnostics screens, as the control's events set it:
// it answers each command on its next line.
struct AnalyserDouble {
    // No screen has been asked for yet; Line sends nothing until a GetDiagScreen event sets this.
    int screen = -1;
    // Valve mode 3 is what the first zero blocks want, so readings count from the first line on.
    int valves = 3;
    // Differs from the 5 the HQV test needs, so the run has to send SetD2Probe(5).
    int probe = 4;
    // The run tests 450, 150 and then 300. It starts at 300, but the earlier tests have changed it
    // by then, so each of the three flows has to be asked for.
    float flowSet = 300;
    float lamp1 = 0;
    float lamp2 = 0;
    float control = 0;
    int polarity = 0;
    // What the analyser does of itself.
    float alt = 550;
    // Below zero it is off; at 449.5 each command for this flow ends at 449.5, whatever it asked.
    float flowSetStuckAt = -1;  // FlowSet never reaches what is asked
    float controlOffset = 0;    // TLCN reads this much above what was set
    int hqvState = 1;
    // Commands the run asked for, in order.
    Strings commands;

    // Splits each event at its bracket and comma and changes the field that belongs to the
    // command; other events are only recorded. When two events set the same field, the later one
    // stands.
    void Take(const Strings& events) {
        for (const std::string& e : events) {
            commands.push_back(e);
            const size_t open = e.find('(');
            const std::string name = e.substr(0, open);
            // Keeps what is between the brackets. The event SetD4Values with 4, 255 and a line end
            // has 19 characters and its bracket at index 11, so 19 - 11 - 2 = 6 characters are
            // kept: the 4, the comma, 255 and the line end. The event must have both brackets,
            // which the rig's Add writes.
            const std::string args = e.substr(open + 1, e.size() - open - 2);
            const size_t comma = args.find(',');
            // atoi stops at the comma and strtof at the line end, so 4 and 255 come out; an event
            // without texts gives 0 for both.
            const int first = std::atoi(args.c_str());
            const float value =
                comma == std::string::npos ? 0.0f : std::strtof(args.c_str() + comma + 1, nullptr);
            if (name == "GetDiagScreen") {
                screen = first;
            } else if (name == "SetD1Valves") {
                valves = first;
            } else if (name == "SetD2Probe") {
                probe = first;
            } else if (name == "SetD3Flows" && first == 2) {
                // Only the flow numbered 2 is followed; a command for another one leaves flowSet
                // alone.
                flowSet = flowSetStuckAt >= 0 ? flowSetStuckAt : value;
            } else if (name == "SetD4Values") {
                if (first == 1) {
                    lamp1 = value;
                } else if (first == 2) {
                    lamp2 = value;
                } else if (first == 3) {
                    // With an offset of 0.7 a command for 100 is reported back as 100.7, which
                    // shows how the run treats the fraction.
                    control = value + controlOffset;
                } else if (first == 4) {
                    polarity = static_cast<int>(value);
                }
            }
        }
    }
};

// A run of the extended diagnostics from the report page, played line by
// line on the manual clock.
class ExtDiagRunTest : public DiagnosticsRig {
protected:
    // What the person chooses in the selection dialog. The boxes default to true because that
    // dialog opens with them ticked, and Choose clicks only those to be cleared. Tables below fill
    // this by position, so the order of the fields matters.
    struct Choice {
        bool analyser = true;
        bool cuvette = true;
        bool light = true;
        bool temperature = true;
        // Item 0 is no extended zero, item 3 gives 30 minutes and item 4 gives 60.
        int zeroItem = 0;  // the extended zero's list item
        std::string comment;
    };

    // The cast is unchecked: d must be the dialog of the extended run.
    static CExtDiagDlg& Ext(platform::Dialog& d) { return static_cast<CExtDiagDlg&>(d); }

    // The person opens the report page, starts the extended report, makes
    // the choice and names the file; then body plays the run.
    void RunExtended(const Choice& choice, const std::string& path,
                     const std::function<void(CExtDiagDlg&)>& body, bool completes = false,
                     const std::string& report = {}) {
        // Block 8 goes first because a run keeps the one it opened with. Its type 2 and serial
        // number 212, with the clock's date, make the proposed file name 2212_06152024_.
        ctrl.BLine8(123456, 544, 1006, 1.81f, 212, 2, 0);
        Run(2, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                // Throws away the GetDiagScreen(2) of the opening page, so the analyser hears only
                // what the extended run asks.
                events.Take();
                ChooseTab(d, CDiagTabCtrl::kReportPage);
                // Each dialog is announced before the click that opens it: the extended one before
                // the report page's button, the selection and file dialogs before IDC_START. The
                // scripts hold references to this function's parameters, which stay alive because
                // Run returns only after the dialog has closed.
                host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& e) {
                    host.ExpectDialog(Info::IDD, [&](Script& i) { Choose(i, choice); });
                    host.ExpectFileDialog(path, [](const platform::FileDialogRequest& r) {
                        EXPECT_FALSE(r.open);
                        EXPECT_EQ(r.fileName, "2212_06152024_");
                    });
                    // Only a run that reaches its end shows this box; a cancelled one has its own,
                    // announced in Cancel.
                    if (completes) {
                        host.ExpectMessageBox("Extended Diagnostics Completed",
                                              platform::MB_OK | platform::MB_ICONINFORMATION,
                                              platform::IDOK);
                    }
                    e.Click(CExtDiagDlg::IDC_START);
                    e.Do([&](platform::Dialog& x) {
                        // The start already fires the command for the first screen. It must reach
                        // the analyser before body runs, or the first Line would find no screen
                        // and send nothing.
                        analyser.Take(events.Take());
                        body(Ext(x));
                    });
                    // Body has to finish the run or cancel it; a run left going would leave the
                    // dialog open here.
                    e.WaitUntilClosed();
                });
                ClickOn(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED);
            });
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Dlg(d).GetReportState(), CDiagDlg::kReportIdle);
                EXPECT_TRUE(Enabled(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED));
                // An empty report means that the caller does not check the text, not that the page
                // is expected to be empty.
                if (!report.empty()) {
                    EXPECT_EQ(Tab(d).ReportPage()->GetDlgItemText(CDiagnosticsReport::IDC_REPORT),
                              report);
                }
            });
            s.Click(platform::IDOK);
        });
    }

    static void Choose(Script& i, const Choice& choice) {
        if (!choice.comment.empty()) {
            i.Type(Info::IDC_COMMENT, choice.comment);
        }
        // Chosen before the boxes are touched, since clearing the analyser box disables this list.
        if (choice.zeroItem != 0) {
            i.Select(Info::IDC_EXTENDED_ZERO, choice.zeroItem);
        }
        // The order matters: clearing the cuvette box disables light and temperature, so those two
        // are clicked first.
        for (const auto& [box, on] : {std::pair{Info::IDC_LIGHT, choice.light},
                                      std::pair{Info::IDC_TEMPERATURE, choice.temperature},
                                      std::pair{Info::IDC_ANALYSER, choice.analyser},
                                      std::pair{Info::IDC_CUVETTE, choice.cuvette}}) {
            if (!on) {
                i.Click(static_cast<uint32_t>(box));
            }
        }
        i.Click(Info::IDC_OK);
    }

    // One line of the analyser's present screen; the commands it causes
    // reach the analyser before its next line.
    void Line() {
        // The line shows the state before it is sent; what the control fires in answer is taken at
        // the end and shows in the next line. That lag is why reaching a new state costs the tests
        // an extra line.
        const AnalyserDouble& a = analyser;
        switch (a.screen) {
            case 1:
                ctrl.DLine1Std(static_cast<int16_t>(a.valves), 1234, 1240, 3050, 3045, a.alt, 1013,
                               2500, 100, 99);
                break;
            case 2:
                ctrl.DLine2(235, 240, 245, 250, 512, static_cast<int16_t>(a.hqvState),
                            static_cast<int16_t>(a.probe));
                break;
            case 3:
                ctrl.DLine3(100, 99, 128, 200, a.flowSet, a.flowSet, a.flowSet, 60, 0, 0);
                break;
            case 4:
                // The first value follows the lamps: 1000 with both off, 2000 with one of them at
                // 255.
                ctrl.DLine4(1000 + 1000 * (a.lamp1 + a.lamp2) / 255, 250, a.lamp1, a.lamp2,
                            a.control, static_cast<int16_t>(a.polarity));
                break;
            case 5:
                ctrl.DLine5(125, 124, 126, 125, 1);
                break;
            default:
                break;
        }
        analyser.Take(events.Take());
    }
    void StoredZeros() {
        // Sends seven sets, numbered 1 to 7. Besides the number only the last value differs,
        // running from 9 to 15, so the sets can be told apart.
        for (int idx = 1; idx <= 7; ++idx) {
            ctrl.DLine1ZeroSet(static_cast<int16_t>(idx), 1200, 1210, 3000, 3010, 3,
                               static_cast<int16_t>(6), static_cast<int16_t>(8 + idx));
        }
        analyser.Take(events.Take());
    }
    void Lines(int n) {
        for (int i = 0; i < n; ++i) {
            Line();
        }
    }
    // Lines until the run waits for the person (or ends); at most limit.
    static bool Prompting(CExtDiagDlg& x) {
        // One button serves both to start and to continue, so it must be enabled and also carry
        // the continue text to count as a prompt. A missing button reads as no prompt.
        const platform::Window* b = x.GetDlgItem(CExtDiagDlg::IDC_START);
        return b && b->IsWindowEnabled() && b->GetWindowText() == "... to continue";
    }
    // Returns the number of lines sent. The default untilPhase is kIdle, which stops the loop
    // anyway, so only another phase adds a stopping point. IsWindow is tested first because a line
    // can end the run and close the dialog. The limit of 5000 keeps a run that makes no progress
    // from hanging the test.
    int LinesUntilPrompt(CExtDiagDlg& x, int untilPhase = CExtDiagDlg::kIdle) {
        int n = 0;
        while (x.IsWindow() && !Prompting(x) && x.GetPhase() != CExtDiagDlg::kIdle &&
               x.GetPhase() != untilPhase && n < 5000) {
            Line();
            ++n;
        }
        return n;
    }
    // The person cancels the run; the program says what stays.
    void Cancel(CExtDiagDlg& x) {
        // The box is announced before the click that raises it. Its text names the run's own file,
        // so a wrong path fails here.
        host.ExpectMessageBox(
            "The Extended Diagnostics were cancelled.\r\n\r\nThe readings "
            "taken until then are kept in '" +
                x.GetFilePath() + "';\r\nits review shows where the run ended.",
            platform::MB_OK | platform::MB_ICONINFORMATION, platform::IDOK);
        ClickOn(x, CExtDiagDlg::IDC_CANCEL);
    }
    static void Continue(CExtDiagDlg& x) {
        // An ASSERT leaves only this function, so the caller goes on after a failure here.
        ASSERT_TRUE(Prompting(x));
        ASSERT_TRUE(platform::UserInput::Click(*x.GetDlgItem(CExtDiagDlg::IDC_START)));
    }
    // The whole run from the stored zeros, each prompt answered.
    void PlayToEnd(CExtDiagDlg& x, int untilPhase = CExtDiagDlg::kIdle) {
        // The zeros belong to screen 1. A run without the analyser tests starts on another screen,
        // and a second call that takes up a halted run does not repeat them once the screen has
        // changed.
        if (analyser.screen == 1) {
            StoredZeros();
        }
        // At most six rounds, each playing up to a prompt and answering it, so the loop ends even
        // if the run does not. Stopping at untilPhase lets a test look at the open dialog and call
        // this again for the rest.
        for (int prompt = 0; prompt < 6 && x.IsWindow() && x.GetPhase() != CExtDiagDlg::kIdle &&
                             x.GetPhase() != untilPhase;
             ++prompt) {
            LinesUntilPrompt(x, untilPhase);
            if (x.IsWindow() && Prompting(x)) {
                Continue(x);
            }
        }
    }
    std::string Path(const std::string& name) { return folder.File(name); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search goes on one character after each hit, so overlapping hits would count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }

    testfiles::ScratchFolder folder;
    AnalyserDouble analyser;
};

// The whole run, every test chosen, no extended zero: the file a review
// reads back whole, its sections in the order of the run.
TEST_F(ExtDiagRunTest, AWholeRunWritesEverySectionInOrder) {
    ctrl.BLine8(123456, 544, 1006, 1.81f, 212, 2, 0);
    Choice choice;
    // The line break must not split the comment's row in the file, which holds it as a backslash
    // and an n; this is checked below.
    choice.comment = "first\r\nsecond";
    RunExtended(
        choice, Path("run"),
        [&](CExtDiagDlg& x) {
            EXPECT_EQ(analyser.commands, (Strings{"GetDiagScreen(1)"}));
            PlayToEnd(x);
        },
        true, "Diagnostics Completed");
    const std::string bytes = testfiles::ReadBytes(Path("run.dia"));
    CDiaReader reader;
    ASSERT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete) << reader.GetBadLine();
    // Four version rows, then a minute row for each block: 4 for the zero without external zero, 5
    // for the other analyser sections, 2 for the HQV test, 3 flows, 3 lamp states, 3 temperature
    // states and 1 for the voltages make 21.
    EXPECT_EQ(Count(bytes, "\t100\t06/15/2024 10:30:00\t"), 4 + 21) << "versions and minute rows";
    Strings sections;
    // Section lines start with a semicolon, and the name runs from there to the carriage return.
    // Lines with an ID column only name the columns and are skipped. A semicolon at the very start
    // of the file has no line end before it and would not be found.
    for (size_t at = bytes.find("\n;"); at != std::string::npos; at = bytes.find("\n;", at + 1)) {
        const std::string line = bytes.substr(at + 2, bytes.find('\r', at) - at - 2);
        if (line.find("\tID\t") == std::string::npos) {
            sections.push_back(line);
        }
    }
    EXPECT_EQ(sections, (Strings{"DV\tVersions\tSoftware",
                                 "DV\tVersions\tHardware",
                                 "DV\tVersions\tCalibration",
                                 "DV\tVersions\tComment",
                                 "Analyser Diagnostics",
                                 "D1\tAnalyser\tStored Zeros",
                                 "D1\tAnalyser\tZero Mode [No EXT Zero]",
                                 "D1\tAnalyser\tZero Mode [REF EXT Zero]",
                                 "D1\tAnalyser\tDB Mode [REF EXT Zero]",
                                 "D1\tAnalyser\tMeasure Mode [REF EXT Zero]",
                                 "D1\tAnalyser\tMeasure Mode [AN EXT Zero]",
                                 "D1\tAnalyser\tMeasure Mode [No EXT Zero]",
                                 "Cuvette Diagnostics",
                                 "D2\tHQV Test\tTemperatures",
                                 "D3\tFlows\t450mls/min",
                                 "D3\tFlows\t150mls/min",
                                 "D3\tFlows\t300mls/min",
                                 "D4\tLight Unit\t0,0",
                                 "D4\tLight Unit\t255,0",
                                 "D4\tLight Unit\t0,255",
                                 "D4\tTemperature Control\tHeating",
                                 "D4\tTemperature Control\tCooling",
                                 "D4\tTemperature Control\tNone",
                                 "PELNO Diagnostics",
                                 "D5\tPELNO\tVoltages",
                                 "Extended Diagnostics Completed"}));
    EXPECT_NE(bytes.find("\tfirst\\nsecond\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("DV\t100\t06/15/2024 10:30:00\t212\t02\t1.81\r\n"), std::string::npos);
    for (const auto& [key, rows] : reader.Sections()) {
        if (key.rfind("Versions", 0) == 0 || key == "Analyser\tStored Zeros") {
            continue;
        }
        // The sections skipped above are not made of blocks. In the others 38 readings and their
        // minute row make 39 rows, so the two blocks of the HQV test give 78; a remainder would
        // mean a block cut short or a stray reading.
        SCOPED_TRACE(key);
        EXPECT_EQ(rows.size() % 39, 0u) << "blocks of 38 readings and a minute row";
    }
    // The commands that brought the analyser into each state, once each here.
    const Strings& c = analyser.commands;
    for (const char* command :
         {"SetD1Valves(2)", "SetD1Valves(1)", "GetDiagScreen(2)", "SetD2Probe(5)",
          "GetDiagScreen(3)", "SetD3Flows(2,450.00\n)", "SetD3Flows(2,150.00\n)",
          "SetD3Flows(2,300.00\n)", "GetDiagScreen(4)", "SetD4Values(1,255\n)",
          "SetD4Values(2,255\n)", "SetD4Values(4,255\n)", "SetD4Values(3,100\n)",
          "SetD4Values(4,0\n)", "SetD4Values(3,0\n)", "GetDiagScreen(5)"}) {
        // The analyser obeys at once, so a second sending would mean that the run did not
        // recognise the state it had asked for.
        EXPECT_EQ(std::count(c.begin(), c.end(), command), 1) << command;
    }
}

// Cancel at the first prompt: the person is told the run was cancelled and
// where its readings are; the file ends on the prompt's section line with
// no row under it and no end line, which a review reads as a run that
// ended early; the report page says cancelled, not completed.
TEST_F(ExtDiagRunTest, CancelSaysWhatIsKept) {
    const std::string kept = Path("run.dia");
    RunExtended(
        {}, Path("run"),
        [&](CExtDiagDlg& x) {
            StoredZeros();
            LinesUntilPrompt(x);
            // Step 3 is the first prompt. Its section line is written on arrival, before a reading
            // can follow, which is why the file ends on it.
            ASSERT_EQ(x.GetStep(), 3);
            EXPECT_EQ(x.GetRunEnd(), CExtDiagDlg::kRunGoing);
            Cancel(x);
            EXPECT_EQ(x.GetRunEnd(), CExtDiagDlg::kRunCancelled);
            // Lines that still come change nothing.
            Lines(3);
        },
        false,
        "Extended Diagnostics Cancelled\r\n\tThe readings taken until then are kept in\r\n\t'" +
            kept + "'.");
    const std::string bytes = testfiles::ReadBytes(kept);
    EXPECT_TRUE(bytes.ends_with(";D1\tAnalyser\tZero Mode [REF EXT Zero]\r\n"));
    CDiaReader reader;
    // kComplete says only that the lines could be read through; whether the run itself finished is
    // told by IsCompleted.
    ASSERT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete);
    EXPECT_FALSE(reader.IsCompleted());
    EXPECT_EQ(reader.GetLastSection(), "Analyser\tZero Mode [REF EXT Zero]");
    // The run stopped before the cuvette tests, so only screen 1 has readings.
    EXPECT_EQ(CExtDiagDlg::ScreensWithReadings(kept), (std::set<int>{1}));

    // Cancelled before it started: nothing was kept, nothing is said, and
    // the report page is as it was before the start.
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            ChooseTab(d, CDiagTabCtrl::kReportPage);
            host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& e) {
                // Cancelling the selection returns to the extended dialog. No file dialog and no
                // message box are announced, as no run has begun.
                host.ExpectDialog(Info::IDD, [](Script& i) { i.Click(Info::IDC_CANCEL); });
                e.Click(CExtDiagDlg::IDC_START);
                e.Click(CExtDiagDlg::IDC_CANCEL);
            });
            ClickOn(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED);
        });
        s.Do([&](platform::Dialog& d) {
            // Only the first sentence, 38 characters long, is compared.
            EXPECT_EQ(
                Tab(d).ReportPage()->GetDlgItemText(CDiagnosticsReport::IDC_REPORT).substr(0, 38),
                "Please start the required Report Mode.");
        });
        s.Click(platform::IDOK);
    });
}

// The selection as the person leaves it: at least one set of tests stays,
// light and temperature only with the cuvette's, no placeholder returned.
TEST_F(ExtDiagRunTest, TheSelectionReturnsWhatIsChosen) {
    // What the dialog hands back: the tests as 0 or 1, and the extended zero in minutes, not as
    // its list item.
    struct Result {
        int analyser, cuvette, light, temperature, minutes;
        std::string comment;
    };
    using Act = std::function<void(Script&)>;
    // Each act starts from the opening state, with the four boxes ticked and no extended zero; the
    // empty act gives the baseline. In the case that clears two boxes, clearing the analyser after
    // the cuvette would leave no tests, so the cuvette comes back, and light and temperature
    // return as 1 with it.
    const struct {
        const char* name;
        Act act;
        Result want;
    } cases[] = {
        {"OK at once", [](Script&) {}, {1, 1, 1, 1, 0, ""}},
        {"comment clicked, left empty",
         [](Script& i) { i.Focus(Info::IDC_COMMENT); },
         {1, 1, 1, 1, 0, ""}},
        {"two lines typed",
         [](Script& i) {
             i.Focus(Info::IDC_COMMENT);
             i.TypeChars("first");
             // Return inside the comment starts a new line there instead of pressing OK.
             i.Key(platform::VK_RETURN);
             i.TypeChars("second");
         },
         {1, 1, 1, 1, 0, "first\r\nsecond"}},
        {"one hour", [](Script& i) { i.Select(Info::IDC_EXTENDED_ZERO, 4); }, {1, 1, 1, 1, 60, ""}},
        {"analyser cleared: its zero is 0",
         [](Script& i) {
             // A length is chosen first, so that there is one to drop when the analyser box is
             // cleared.
             i.Select(Info::IDC_EXTENDED_ZERO, 2);
             i.Click(Info::IDC_ANALYSER);
         },
         {0, 1, 1, 1, 0, ""}},
        {"cuvette cleared: light and temperature 0",
         [](Script& i) { i.Click(Info::IDC_CUVETTE); },
         {1, 0, 0, 0, 0, ""}},
        {"cuvette, then analyser cleared: the cuvette comes back",
         [](Script& i) {
             i.Click(Info::IDC_CUVETTE);
             i.Click(Info::IDC_ANALYSER);
         },
         {0, 1, 1, 1, 0, ""}},
        {"light cleared", [](Script& i) { i.Click(Info::IDC_LIGHT); }, {1, 1, 0, 1, 0, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Window owner(ui, "owner");
        Info dlg(&owner);
        // The selection dialog is played alone here, without a run around it. Its script has to be
        // announced before DoModal, which returns only once the dialog has closed.
        host.ExpectDialog(Info::IDD, [&](Script& i) {
            i.Do([](platform::Dialog& d) {
                // The placeholder stands in the box as text, yet must come back as an empty
                // comment, which the first two cases check.
                EXPECT_EQ(d.GetDlgItemText(Info::IDC_COMMENT), Info::kPlaceholder);
                auto& zero =
                    static_cast<platform::ComboBox&>(*d.GetDlgItem(Info::IDC_EXTENDED_ZERO));
                // A list to choose from: no typed text can leave it without
                // a length.
                EXPECT_TRUE(zero.IsDropDownList());
                EXPECT_EQ(zero.GetCount(), 5);
                EXPECT_EQ(zero.GetLBText(zero.GetCurSel()), "No Extended Zero");
            });
            c.act(i);
            // Looked at after the act and before OK, so the controls are seen as the act left
            // them.
            i.Do([](platform::Dialog& d) {
                // Light and temperature follow the cuvette box; the
                // extended zero the analyser's.
                const bool cuvette = d.IsDlgButtonChecked(Info::IDC_CUVETTE) != 0;
                EXPECT_EQ(d.GetDlgItem(Info::IDC_LIGHT)->IsWindowEnabled(), cuvette);
                EXPECT_EQ(d.GetDlgItem(Info::IDC_TEMPERATURE)->IsWindowEnabled(), cuvette);
                EXPECT_EQ(d.GetDlgItem(Info::IDC_EXTENDED_ZERO)->IsWindowEnabled(),
                          d.IsDlgButtonChecked(Info::IDC_ANALYSER) != 0);
            });
            i.Click(Info::IDC_OK);
        });
        ASSERT_EQ(dlg.DoModal(), platform::IDOK);
        // Compared as one list, so that a failure prints the five results together.
        EXPECT_EQ((std::vector<int>{dlg.AnalyserTests, dlg.CuvetteTests, dlg.LightUnitTests,
                                    dlg.TemperatureTests, dlg.ExtendedZeroMinutes}),
                  (std::vector<int>{c.want.analyser, c.want.cuvette, c.want.light,
                                    c.want.temperature, c.want.minutes}));
        EXPECT_EQ(dlg.Comment, c.want.comment);
    }
}

// The instructions follow the button chosen and start with the analyser's. OK in the equipment
// dialog only returns to the selection, whose own Cancel gives the IDCANCEL at the end.
TEST_F(ExtDiagRunTest, TheEquipmentDialogShowsEachSetsInstructions) {
    platform::Window owner(ui, "owner");
    Info dlg(&owner);
    host.ExpectDialog(Info::IDD, [&](Script& i) {
        host.ExpectDialog(CEquipmentDlg::IDD, [](Script& e) {
            e.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CEquipmentDlg::IDC_INSTRUCTIONS),
                          "Analyser Inst (Ext Zero Column), no connections. Warmed up.");
            });
            e.Click(CEquipmentDlg::IDC_CUVETTE_TESTS);
            e.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CEquipmentDlg::IDC_INSTRUCTIONS),
                          "Cuvette Stuff. Electrical connections (inc ext battery). NO gas "
                          "connection. Cuvette open. If light unit, light unit is connected (if "
                          "applicable, on).");
            });
            e.Click(CEquipmentDlg::IDC_ANALYSER_TESTS);
            e.Do([](platform::Dialog& d) {
                EXPECT_EQ(d.GetDlgItemText(CEquipmentDlg::IDC_INSTRUCTIONS).substr(0, 13),
                          "Analyser Inst");
            });
            e.Click(platform::IDOK);
        });
        i.Click(Info::IDC_EQUIPMENT);
        i.Click(Info::IDC_WHAT);
        i.Click(Info::IDC_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
}

// The zero blocks of the analyser tests: warm-up while the analyser is
// cold, the extended zero, then four plain blocks.
TEST_F(ExtDiagRunTest, TheZeroBlocksFollowWarmUpAndExtendedZero) {
    // The block counts add up the phases. In the first case ALT stays at 450, and the 24 blocks
    // are 20 of warm-up and 4 plain ones; the warm-up's total grows with each block, 1 of 2, then
    // 2 of 3. At 520 with 30 minutes chosen there is no warm-up, and 30 extended and 4 plain
    // blocks make 34.
    const struct {
        const char* name;
        float alt;
        int zeroItem;
        int firstWarmup;
        Strings labels;    // the tree's phase items, in order, at the end
        Strings counters;  // the phase item's text after the first blocks
        int blocks;        // 0: cancelled after the counters
    } cases[] = {
        {"ALT 450, no extended zero",
         450,
         0,
         1,
         {"Stored Zeros", "Zero Mode [Warmup]", "Zero Mode [No EXT Zero]",
          "Zero Mode [REF EXT Zero]"},
         {"Zero Mode [Warmup] 1 of 2", "Zero Mode [Warmup] 2 of 3", "Zero Mode [Warmup] 3 of 4"},
         24},
        {"ALT 150", 150, 0, 15, {}, {"Zero Mode [Warmup] 1 of 16"}, 0},
        {"ALT 520, 30 minutes",
         520,
         3,
         0,
         {"Stored Zeros", "Zero Mode [Extended]", "Zero Mode [No EXT Zero]",
          "Zero Mode [REF EXT Zero]"},
         {"Zero Mode [Extended] 1 of 30", "Zero Mode [Extended] 2 of 30"},
         34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that no case meets the run.dia of the one before.
        testfiles::ScratchFolder scratch;
        // The case before left its own screen and commands behind; a fresh double lets this one
        // begin like a first run.
        analyser = AnalyserDouble{};
        analyser.alt = c.alt;
        Choice choice;
        choice.zeroItem = c.zeroItem;
        RunExtended(choice, scratch.File("run"), [&](CExtDiagDlg& x) {
            StoredZeros();
            Line();
            // One line is enough for the first estimate. For ALT 450 it is 1, and at the end of
            // the first block the label reads 1 of 2.
            EXPECT_EQ(x.GetWarmupBlocks(), c.firstWarmup);
            Strings counters;
            platform::TreeView& tree = x.GetTree();
            for (size_t b = 0; b < c.counters.size(); ++b) {
                // The first block needs 37 more lines, as one was sent above; the later ones need
                // their full 38. Each label is therefore read just as a block ends.
                Lines(b == 0 ? 37 : 38);
                // The phases hang under the first child of the root group, and the newest is the
                // last sibling, so the list is walked to its end.
                const platform::HTREEITEM analyserItem = tree.GetChildItem(tree.GetRootItem());
                platform::HTREEITEM last = 0;
                for (platform::HTREEITEM i = tree.GetChildItem(analyserItem); i != 0;
                     i = tree.GetNextSiblingItem(i)) {
                    last = i;
                }
                counters.push_back(tree.GetItemText(last));
            }
            EXPECT_EQ(counters, c.counters);
            // A case with 0 blocks is cancelled here, and its file is not looked at below.
            if (c.blocks == 0) {
                Cancel(x);
                return;
            }
            LinesUntilPrompt(x);
            EXPECT_EQ(x.GetStep(), 3);
            EXPECT_EQ(x.GetBlocksDone(), c.blocks);
            if (!c.labels.empty()) {
                Strings labels;
                const platform::HTREEITEM analyserItem = tree.GetChildItem(tree.GetRootItem());
                for (platform::HTREEITEM i = tree.GetChildItem(analyserItem); i != 0;
                     i = tree.GetNextSiblingItem(i)) {
                    labels.push_back(tree.GetItemText(i));
                }
                EXPECT_EQ(labels, c.labels);
            }
            Cancel(x);
        });
        if (c.blocks == 0) {
            continue;
        }
        const std::string bytes = testfiles::ReadBytes(scratch.File("run.dia"));
        // After D1, 100 marks a minute row and 0 a reading, so 24 blocks give 24 rows of the one
        // and 912 of the other.
        EXPECT_EQ(Count(bytes, "D1\t100\t"), c.blocks) << "a minute row a block";
        EXPECT_EQ(Count(bytes, "D1\t0\t"), 38 * c.blocks);
        EXPECT_EQ(bytes.find("Completed"), std::string::npos) << "a cancelled run has no end";
        CDiaReader reader;
        EXPECT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete);
    }
}

// What each step does with a line that does not show its wanted state:
// asks again, writes nothing, counts nothing.
TEST_F(ExtDiagRunTest, ALineOutOfItsStateOnlyAsksAgain) {
    RunExtended({}, Path("run"), [&](CExtDiagDlg& x) {
        StoredZeros();
        Lines(10);
        // Another valve mode in the middle of a block.
        analyser.valves = 1;
        // Sent straight to the control, not through Line, so that the command it causes stays in
        // events for the check.
        ctrl.DLine1Std(1, 1, 2, 3, 4, 550, 1013, 2500, 100, 99);
        EXPECT_EQ(events.Take(), (Strings{"SetD1Valves(3)"}));
        EXPECT_EQ(x.GetChart().GetText(), "Setting Valve Mode");
        // The check took the command away before the analyser could see it, so the valves are set
        // back by hand.
        analyser.valves = 3;
        // The other screens' lines during the analyser tests.
        ctrl.DLine3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
        ctrl.DLine4(1, 2, 3, 4, 5, 6);
        ctrl.DLine5(1, 2, 3, 4, 1);
        EXPECT_TRUE(events.Take().empty());
        // 10 lines before the interruption and 27 after it make 37: the odd line neither counted
        // nor threw the block away. The next line is the 38th and closes the block.
        Lines(27);
        EXPECT_EQ(x.GetBlocksDone(), 0) << "37 readings counted";
        Line();
        EXPECT_EQ(x.GetBlocksDone(), 1);
        Cancel(x);
    });
    const std::string bytes = testfiles::ReadBytes(Path("run.dia"));
    EXPECT_EQ(Count(bytes, "D1\t0\t"), 38);
    // The odd line's row would hold mode 1 followed by 1, 2, 3, 4; the lines from Line have 1234
    // after the mode.
    EXPECT_EQ(bytes.find("\t1\t1\t2\t3\t4\t"), std::string::npos);
    EXPECT_EQ(bytes.find("D3\t"), std::string::npos);
}

// The cuvette's steps: the HQV test ends after two blocks whatever the
// cuvette reports; a flow set point off by half asks on every line; a
// temperature D/A of 100.7 is 100.
TEST_F(ExtDiagRunTest, TheCuvetteStepsJudgeTheirStateAsTheAnalyserReportsIt) {
    Choice choice;
    choice.analyser = false;
    RunExtended(choice, Path("run"), [&](CExtDiagDlg& x) {
        // Without the analyser tests the run begins on screen 2, so no stored zeros are sent.
        EXPECT_EQ(analyser.commands.back(), "GetDiagScreen(2)");
        platform::TreeView& tree = x.GetTree();
        // The group keeps its place in the tree and says it was not performed, while the file gets
        // no section for it.
        const platform::HTREEITEM first = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(first), "Analyser Diagnostics");
        EXPECT_EQ(tree.GetItemText(tree.GetChildItem(first)), CExtDiagDlg::kNotPerformed);
        LinesUntilPrompt(x);
        EXPECT_EQ(x.GetStep(), 56);
        EXPECT_EQ(analyser.commands.back(), "SetD2Probe(5)");
        Continue(x);
        analyser.hqvState = 7;
        // Two blocks are 76 lines: after 75 the step is unchanged, and one more moves it on. State
        // 7 instead of the double's usual 1 makes no difference.
        Lines(75);
        EXPECT_EQ(x.GetStep(), 58);
        Line();
        EXPECT_EQ(x.GetStep(), 70);
        analyser.flowSetStuckAt = 449.5f;
        // The double turns each command for 450 into 449.5, so no line shows the wanted flow; the
        // run asks each time and counts no reading.
        for (int i = 0; i < 3; ++i) {
            Line();
            EXPECT_EQ(analyser.commands.back(), "SetD3Flows(2,450.00\n)");
            EXPECT_EQ(x.GetChart().GetText(), "Setting Flow");
        }
        EXPECT_EQ(x.GetBlocksDone(), 0);
        analyser.flowSetStuckAt = -1;
        // Set by hand, so the next line is already a reading and the 450 block costs no asking
        // line.
        analyser.flowSet = 450;
        // Each flow a block, 150 and 300 after a line that asks for them.
        Lines(38 * 3 + 2);
        // Three blocks of 38, with one asking line each for 150 and 300, were 116 lines.
        EXPECT_EQ(x.GetStep(), 51);
        // The lamps: both off, the first on, the second on (two asked), both
        // off before the temperature tests.
        Lines(38 + 1 + 38 + 2 + 38 + 2);
        // That was 121 lines: three blocks of 38, with 1, 2 and 2 lines spent on asking.
        EXPECT_EQ(x.GetStep(), 54);
        analyser.controlOffset = 0.7f;
        Lines(4);
        // Two of the four lines went on bringing the analyser to heating; the other two counted
        // although the control read 100.7.
        EXPECT_EQ(x.GetBlockSamples(), 2) << "TLCN 100.7 is 100";
        Cancel(x);
    });
    const std::string bytes = testfiles::ReadBytes(Path("run.dia"));
    EXPECT_EQ(bytes.find(";Analyser Diagnostics"), std::string::npos);
    EXPECT_EQ(Count(bytes, "D2\t0\t"), 76);
    EXPECT_EQ(Count(bytes, "D3\t0\t"), 38 * 3);
    // The lines refused while the flow stood at 449.5 must have left no row.
    EXPECT_EQ(bytes.find("\t449.5"), std::string::npos);
    CDiaReader reader;
    EXPECT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete);
}

// Each prompt shows its picture and its text until the person continues;
// Enter and Escape do nothing.
TEST_F(ExtDiagRunTest, PromptsWaitForThePerson) {
    RunExtended({}, Path("run"), [&](CExtDiagDlg& x) {
        StoredZeros();
        // The step numbers have gaps because other steps lie between the prompts; LinesUntilPrompt
        // plays those, so the table must keep the order in which the run reaches the prompts.
        const struct {
            int step;
            int picture;
            const char* text;
        } prompts[] = {
            {3, 214, "External Zero to REF IN please....button to continue"},
            {4, 215, "External Zero to AN IN please....button to continue"},
            {10, 216, "Please remove External Zero....button to continue"},
            {56, 217, "Please connect cuvette gas,open,light unit....button to continue"},
        };
        for (const auto& p : prompts) {
            SCOPED_TRACE(p.step);
            LinesUntilPrompt(x);
            ASSERT_EQ(x.GetStep(), p.step);
            EXPECT_EQ(x.GetChart().GetPictureId(), p.picture);
            EXPECT_EQ(x.GetChart().GetText(), p.text);
            EXPECT_EQ(x.GetView(), CExtDiagDlg::kChartOnly);
            const std::string before = testfiles::ReadBytes(Path("run.dia"));
            // 50 lines are more than a block of 38, so a prompt that counted them would have
            // closed a block and changed the file.
            Lines(50);
            EXPECT_EQ(x.GetStep(), p.step) << "lines do not move a prompt on";
            EXPECT_EQ(testfiles::ReadBytes(Path("run.dia")), before) << "nor are they written";
            // The focus is moved to the tree, so that the keys are not aimed at the continue
            // button.
            x.GetTree().SetFocus();
            platform::UserInput::Key(ui, platform::VK_RETURN);
            platform::UserInput::Key(ui, platform::VK_ESCAPE);
            EXPECT_TRUE(x.IsWindow());
            EXPECT_EQ(x.GetStep(), p.step);
            Continue(x);
            EXPECT_EQ(x.GetView(), CExtDiagDlg::kTableAndChart);
            // With the button disabled Prompting is false again, so the next LinesUntilPrompt can
            // play on to the following prompt.
            EXPECT_FALSE(x.GetDlgItem(CExtDiagDlg::IDC_START)->IsWindowEnabled());
        }
        Cancel(x);
    });
}

// Tests not chosen are not run: their groups say so and the file has no
// sections of them, which a review reads whole.
TEST_F(ExtDiagRunTest, TestsNotChosenAreNotRun) {
    // Without the cuvette tests the note is itself the only child of the cuvette's group and has
    // nothing under it, so its entry ends at the colon. The texts to be found show that the
    // remaining tests still ran.
    const struct {
        const char* name;
        Choice choice;
        Strings cuvetteGroups;  // "group:first child"
        Strings absent;
        Strings present;
    } cases[] = {
        {"no cuvette",
         {true, false, true, true, 0, ""},
         {"Test not performed:"},
         {";Cuvette Diagnostics", "D2\t", "D3\t", "D4\t"},
         {";PELNO Diagnostics", "D5\t100\t"}},
        {"no light unit",
         {true, true, false, true, 0, ""},
         {"HQV Test:Temperatures", "Flows:450mls/min", "Light Unit:Test not performed",
          "Temperature Control:Heating"},
         {"Light Unit"},
         {"Temperature Control\tNone"}},
        {"no temperature control",
         {true, true, true, false, 0, ""},
         {"HQV Test:Temperatures", "Flows:450mls/min", "Light Unit:0,0",
          "Temperature Control:Test not performed"},
         {"Temperature Control"},
         {"Light Unit\t0,255", "D5\t100\t"}},
        {"neither",
         {true, true, false, false, 0, ""},
         {"HQV Test:Temperatures", "Flows:450mls/min", "Light Unit:Test not performed",
          "Temperature Control:Test not performed"},
         {"D4\t"},
         {"D5\t100\t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testfiles::ScratchFolder scratch;
        analyser = AnalyserDouble{};
        Strings groups;
        RunExtended(
            c.choice, scratch.File("run"),
            [&](CExtDiagDlg& x) {
                // The dialog closes when the run ends, so the run is halted at the voltage phase,
                // after the cuvette's tests, to read the tree. The second PlayToEnd finishes it.
                PlayToEnd(x, CExtDiagDlg::kVoltagePhase);
                platform::TreeView& tree = x.GetTree();
                platform::HTREEITEM cuvette = tree.GetRootItem();
                // The groups are siblings at the top level, with the analyser's first, so the
                // cuvette's is looked for by its text.
                while (cuvette != 0 && tree.GetItemText(cuvette) != "Cuvette Diagnostics") {
                    cuvette = tree.GetNextSiblingItem(cuvette);
                }
                for (platform::HTREEITEM g = tree.GetChildItem(cuvette); g != 0;
                     g = tree.GetNextSiblingItem(g)) {
                    const platform::HTREEITEM child = tree.GetChildItem(g);
                    groups.push_back(tree.GetItemText(g) + ":" +
                                     (child ? tree.GetItemText(child) : std::string()));
                }
                PlayToEnd(x);
            },
            true);
        EXPECT_EQ(groups, c.cuvetteGroups);
        const std::string bytes = testfiles::ReadBytes(scratch.File("run.dia"));
        for (const std::string& text : c.absent) {
            EXPECT_EQ(bytes.find(text), std::string::npos) << text;
        }
        for (const std::string& text : c.present) {
            EXPECT_NE(bytes.find(text), std::string::npos) << text;
        }
        CDiaReader reader;
        ASSERT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete) << reader.GetBadLine();
        EXPECT_NE(bytes.find(";Extended Diagnostics Completed\r\n"), std::string::npos);
    }
}

// A file that cannot be made is said at once and asked for again; a write
// that fails stops the run and keeps what was written.
TEST_F(ExtDiagRunTest, AFileThatFailsIsReported) {
    // The folder in this path does not exist, so creating the file fails.
    const std::string missing = Path("no folder/run");
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            ChooseTab(d, CDiagTabCtrl::kReportPage);
            host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& e) {
                host.ExpectDialog(Info::IDD, [](Script& i) { i.Click(Info::IDC_OK); });
                host.ExpectFileDialog(missing);
                // OK to this warning asks for a file again, while Cancel gives up. The full text
                // is compared here, and only a part of it the second time.
                host.ExpectMessageBox("Unable to create the diagnostics file '" + missing +
                                          ".dia'.\r\nPlease choose another file, or Cancel.",
                                      platform::MB_OKCANCEL | platform::MB_ICONWARNING,
                                      platform::IDOK);
                host.ExpectFileDialog(missing);
                host.ExpectMessageBox("Unable to create", platform::IDCANCEL,
                                      platform::ScriptedHost::Match::Contains);
                e.Click(CExtDiagDlg::IDC_START);
                e.Do([&](platform::Dialog& x) {
                    // Giving up leaves the dialog open and idle with its start button ready, and
                    // the Cancel that follows raises no message.
                    EXPECT_EQ(Ext(x).GetPhase(), CExtDiagDlg::kIdle);
                    EXPECT_EQ(x.GetDlgItemText(CExtDiagDlg::IDC_START),
                              "Start Extended Diagnostics");
                    EXPECT_TRUE(x.GetDlgItem(CExtDiagDlg::IDC_START)->IsWindowEnabled());
                });
                e.Click(CExtDiagDlg::IDC_CANCEL);
            });
            ClickOn(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED);
        });
        s.Click(platform::IDOK);
    });

    // A full disk: the first write fails, and every one after it.
    platform::FileFaults faults;
    faults.Fail(platform::FileOp::write, 1, ENOSPC, "full.dia", true);
    Run(2, [&](Script& s) {
        s.Do([&](platform::Dialog& d) {
            events.Take();
            ChooseTab(d, CDiagTabCtrl::kReportPage);
            host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& e) {
                host.ExpectDialog(Info::IDD, [](Script& i) { i.Click(Info::IDC_OK); });
                // This name already ends in .dia, and the message shows that the ending is not
                // added twice.
                host.ExpectFileDialog(Path("full.dia"));
                host.ExpectMessageBox("Writing to the diagnostics file '" + Path("full.dia") +
                                          "' failed.\r\nThe Extended Diagnostics have stopped; "
                                          "what was written is kept.",
                                      platform::MB_OK | platform::MB_ICONWARNING, platform::IDOK);
                e.Click(CExtDiagDlg::IDC_START);
                // The run closes the dialog by itself after the message. No line is sent, as the
                // first write already comes with the start.
                e.WaitUntilClosed();
            });
            ClickOn(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED);
        });
        s.Do([&](platform::Dialog& d) {
            // The dialog has to be ready for another run: the report is idle, no extended run is
            // going, and the page says why the last one stopped.
            EXPECT_EQ(Dlg(d).GetReportState(), CDiagDlg::kReportIdle);
            EXPECT_FALSE(Dlg(d).IsExtendedRunning());
            EXPECT_EQ(Tab(d).ReportPage()->GetDlgItemText(CDiagnosticsReport::IDC_REPORT),
                      "Extended Diagnostics Stopped\r\n\tWriting to '" + Path("full.dia") +
                          "' failed;\r\n\twhat was written is kept.");
        });
        s.Click(platform::IDOK);
    });
}

}  // namespace
