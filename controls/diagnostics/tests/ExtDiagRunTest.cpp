#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/diagnostics/CDiaReader.h"
#include "controls/diagnostics/CDiagInfoDlg.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "controls/diagnostics/tests/DiagnosticsRig.h"
#include "platform/testing/TestFiles.h"

namespace {

using Strings = std::vector<std::string>;
using Info = CDiagInfoDlg;

// The analyser on the diagnostics screens, as the control's events set it:
// it answers each command on its next line.
struct AnalyserDouble {
    int screen = -1;
    int valves = 3;
    int probe = 4;
    float flowSet = 300;
    float lamp1 = 0;
    float lamp2 = 0;
    float control = 0;
    int polarity = 0;
    // What the analyser does of itself.
    float alt = 550;
    float flowSetStuckAt = -1;  // FlowSet never reaches what is asked
    float controlOffset = 0;    // TLCN reads this much above what was set
    int hqvState = 1;
    // Commands the run asked for, in order.
    Strings commands;

    void Take(const Strings& events) {
        for (const std::string& e : events) {
            commands.push_back(e);
            const size_t open = e.find('(');
            const std::string name = e.substr(0, open);
            const std::string args = e.substr(open + 1, e.size() - open - 2);
            const size_t comma = args.find(',');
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
                flowSet = flowSetStuckAt >= 0 ? flowSetStuckAt : value;
            } else if (name == "SetD4Values") {
                if (first == 1) {
                    lamp1 = value;
                } else if (first == 2) {
                    lamp2 = value;
                } else if (first == 3) {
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
    struct Choice {
        bool analyser = true;
        bool cuvette = true;
        bool light = true;
        bool temperature = true;
        int zeroItem = 0;  // the extended zero's list item
        std::string comment;
    };

    static CExtDiagDlg& Ext(platform::Dialog& d) { return static_cast<CExtDiagDlg&>(d); }

    // The person opens the report page, starts the extended report, makes
    // the choice and names the file; then body plays the run.
    void RunExtended(const Choice& choice, const std::string& path,
                     const std::function<void(CExtDiagDlg&)>& body, bool completes = false) {
        Run(2, [&](Script& s) {
            s.Do([&](platform::Dialog& d) {
                events.Take();
                ChooseTab(d, CDiagTabCtrl::kReportPage);
                host.ExpectDialog(CExtDiagDlg::IDD, [&](Script& e) {
                    host.ExpectDialog(Info::IDD, [&](Script& i) { Choose(i, choice); });
                    host.ExpectFileDialog(path, [](const platform::FileDialogRequest& r) {
                        EXPECT_FALSE(r.open);
                        EXPECT_EQ(r.fileName, "2212_06152024_");
                    });
                    if (completes) {
                        host.ExpectMessageBox("Extended Diagnostics Completed",
                                              platform::MB_OK | platform::MB_ICONINFORMATION,
                                              platform::IDOK);
                    }
                    e.Click(CExtDiagDlg::IDC_START);
                    e.Do([&](platform::Dialog& x) {
                        analyser.Take(events.Take());
                        body(Ext(x));
                    });
                    e.WaitUntilClosed();
                });
                ClickOn(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED);
            });
            s.Do([&](platform::Dialog& d) {
                EXPECT_EQ(Dlg(d).GetReportState(), CDiagDlg::kReportIdle);
                EXPECT_TRUE(Enabled(*Tab(d).ReportPage(), CDiagnosticsReport::IDC_EXTENDED));
            });
            s.Click(platform::IDOK);
        });
    }

    static void Choose(Script& i, const Choice& choice) {
        if (!choice.comment.empty()) {
            i.Type(Info::IDC_COMMENT, choice.comment);
        }
        if (choice.zeroItem != 0) {
            i.Select(Info::IDC_EXTENDED_ZERO, choice.zeroItem);
        }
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
        const platform::Window* b = x.GetDlgItem(CExtDiagDlg::IDC_START);
        return b && b->IsWindowEnabled() && b->GetWindowText() == "... to continue";
    }
    int LinesUntilPrompt(CExtDiagDlg& x, int limit = 5000) {
        int n = 0;
        while (x.IsWindow() && !Prompting(x) && x.GetPhase() != CExtDiagDlg::kIdle && n < limit) {
            Line();
            ++n;
        }
        return n;
    }
    static void Continue(CExtDiagDlg& x) {
        ASSERT_TRUE(Prompting(x));
        ASSERT_TRUE(platform::UserInput::Click(*x.GetDlgItem(CExtDiagDlg::IDC_START)));
    }
    // The whole run from the stored zeros, each prompt answered.
    void PlayToEnd(CExtDiagDlg& x) {
        if (analyser.screen == 1) {
            StoredZeros();
        }
        for (int prompt = 0; prompt < 6 && x.IsWindow() && x.GetPhase() != CExtDiagDlg::kIdle;
             ++prompt) {
            LinesUntilPrompt(x);
            if (x.IsWindow() && Prompting(x)) {
                Continue(x);
            }
        }
    }
    std::string Path(const std::string& name) { return folder.File(name); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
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
    choice.comment = "first\r\nsecond";
    RunExtended(
        choice, Path("run"),
        [&](CExtDiagDlg& x) {
            EXPECT_EQ(analyser.commands, (Strings{"GetDiagScreen(1)"}));
            PlayToEnd(x);
        },
        true);
    const std::string bytes = testfiles::ReadBytes(Path("run.dia"));
    CDiaReader reader;
    ASSERT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete) << reader.GetBadLine();
    EXPECT_EQ(Count(bytes, "\t100\t06/15/2024 10:30:00\t"), 4 + 21) << "versions and minute rows";
    Strings sections;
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
        EXPECT_EQ(std::count(c.begin(), c.end(), command), 1) << command;
    }
}

}  // namespace
