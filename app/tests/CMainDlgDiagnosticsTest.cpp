#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/MainDlgFixture.h"
#include "controls/diagnostics/CDiaReader.h"
#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CDiagInfoDlg.h"
#include "controls/diagnostics/CDiagnosticsCtrl.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "platform/testing/PumpUntil.h"
#include "platform/testing/ScopedTimeZone.h"
#include "platform/testing/TestFiles.h"
#include "platform/ui/UserInput.h"
#include "resources/dialogs/OrvaneMenus.h"
#include "tools/analyser-sim/SimLines.h"

namespace {

using Strings = std::vector<std::string>;
namespace menus = res::menus;

// The main window with the diagnostics control's double, on a quiet
// simulated analyser.
class CMainDlgDiagnosticsTest : public MainDlgFixture {
protected:
    void Online() {
        MakeDialog();
        OpenPortOnSim();
        dlg->online = 1;
        dlg->instrumentMode = 40;
        mendra->AnswerText("GetSzUserDir", "/home/orvane/Al/");
    }
};

// Each command of a page goes out only while the analyser shows that page's
// screen; the screen request and the end only while diagnostics run, so the
// end after a stored-zero reset sends no "Q". A flow or a value goes out only
// once the analyser has asked for the last one: a page asks again with every
// line, and an output number sent meanwhile would be read into that value.
TEST_F(CMainDlgDiagnosticsTest, EachEventOnlyInItsMode) {
    Online();
    using Fire = std::function<void(_DDiagnosticsEvents&)>;
    const Fire valves = [](_DDiagnosticsEvents& e) { e.SetD1Valves("2"); };
    const Fire probe = [](_DDiagnosticsEvents& e) { e.SetD2Probe("5"); };
    const Fire flows = [](_DDiagnosticsEvents& e) { e.SetD3Flows("2", "123.00\n"); };
    const Fire values = [](_DDiagnosticsEvents& e) { e.SetD4Values("4", "255\n"); };
    const Fire reset = [](_DDiagnosticsEvents& e) { e.ResetStoredZeros("R"); };
    const Fire screen = [](_DDiagnosticsEvents& e) { e.GetDiagScreen("3"); };
    const Fire quit = [](_DDiagnosticsEvents& e) { e.QuitDiagnostics(); };
    const struct {
        const char* name;
        Fire fire;
        int operation;
        int mode;
        std::string before;  // a value the analyser has yet to ask for
        std::string sent;
        std::string stored;
        int operationAfter;
    } cases[] = {
        {"valves in 93", valves, 99, 93, "", "2", "", 99},
        {"valves in 94", valves, 99, 94, "", "", "", 99},
        {"valves in 95", valves, 99, 95, "", "", "", 99},
        {"probe in 95", probe, 99, 95, "", "5", "", 99},
        {"probe in 93", probe, 99, 93, "", "", "", 99},
        {"flows in 96", flows, 99, 96, "", "2", "123.00\n", 99},
        {"flows in 97", flows, 99, 97, "", "", "", 99},
        {"flows with a value pending", flows, 99, 96, "100\n", "", "100\n", 99},
        {"values in 97", values, 99, 97, "", "4", "255\n", 99},
        {"values in 96", values, 99, 96, "", "", "", 99},
        {"values with a value pending", values, 99, 97, "100\n", "", "100\n", 99},
        {"reset in 93", reset, 99, 93, "", "R", "", -1},
        {"reset in 94", reset, 99, 94, "", "R", "", -1},
        {"reset in 95", reset, 99, 95, "", "", "", 99},
        {"screen while pending", screen, 99, 40, "", "D", "3", 99},
        {"screen otherwise", screen, -1, 93, "", "", "", -1},
        {"quit while pending", quit, 99, 93, "", "Q", "", -1},
        {"quit otherwise", quit, -1, 93, "", "", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->setupOperation = c.operation;
        dlg->instrumentMode = c.mode;
        dlg->storedCommand = c.before;
        SentSoFar();
        c.fire(diagnostics->sink);
        EXPECT_EQ(SentSoFar(), c.sent);
        EXPECT_EQ(dlg->storedCommand, c.stored);
        EXPECT_EQ(dlg->setupOperation, c.operationAfter);
    }

    // A reset leaves diagnostics: the dialog's end that follows sends nothing.
    dlg->setupOperation = 99;
    dlg->instrumentMode = 93;
    SentSoFar();
    diagnostics->sink.ResetStoredZeros("R");
    diagnostics->sink.QuitDiagnostics();
    EXPECT_EQ(SentSoFar(), "R");
}

// The analyser sends 25 lines a second; a program that has fallen behind
// reads many lines of the old screen between its "D" and the analyser's
// empty D line, and the page asks again with each of them. None of that may
// be taken for the screen; an answer lost on the line is asked for again.
TEST_F(CMainDlgDiagnosticsTest, AScreenRequestCompletesWhenTheProgramFallsBehind) {
    Online();
    MarkOnline();
    const auto line = [&](const std::string& body) {
        std::string text = sim::FrameLine('D', body);
        text.pop_back();
        return dlg->DispatchLine(text);
    };
    // A line of the old screen, its page asking for the probe again.
    const auto oldScreenLines = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(40);
            ASSERT_EQ(line("2,235,240,245,250,512,0,1"), 1);
            diagnostics->sink.SetD2Probe("5");
        }
    };
    const struct {
        const char* name;
        int linesBeforeAnswer;
        int answers;  // empty D lines that reach the program
        std::string sent;
    } cases[] = {
        {"answer late", 45, 1, "D3"},
        {"answer lost and asked for again", 120, 1, "DDD3"},
        {"lost, then both answers come", 60, 2, "DD3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg->setupOperation = 99;
        dlg->instrumentMode = 95;
        dlg->storedCommand.clear();
        SentSoFar();
        diagnostics->sink.GetDiagScreen("3");
        ASSERT_NO_FATAL_FAILURE(oldScreenLines(c.linesBeforeAnswer));
        for (int i = 0; i < c.answers; ++i) {
            ASSERT_EQ(line(""), 1);
        }
        // Lines the analyser sent before it took the screen.
        ASSERT_NO_FATAL_FAILURE(oldScreenLines(5));
        diagnostics->sink.SetD3Flows("2", "450.00\n");
        EXPECT_EQ(SentSoFar(), c.sent);

        // The new screen: its page's commands go out again.
        ASSERT_EQ(line("3,100,99,50,60,70,300,150,1,2,3"), 1);
        EXPECT_EQ(dlg->instrumentMode, 96);
        diagnostics->sink.SetD3Flows("2", "450.00\n");
        EXPECT_EQ(SentSoFar(), "2");
        EXPECT_EQ(dlg->storedCommand, "450.00\n");
    }
}

TEST_F(CMainDlgDiagnosticsTest, TheDiagnosticsCommandStartsThemOnPageTwo) {
    Online();
    dlg->addOnType = 1;
    journal.clear();
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    EXPECT_EQ(dlg->setupOperation, 99);
    EXPECT_EQ(JournalOf("Diagnostics."), (Strings{"Diagnostics.SetSzUserDir(/home/orvane/Al/)",
                                                  "Diagnostics.StartDiagnostics(2)"}));
    EXPECT_LT(JournalIndex("Nimbrel.DoMaxMin(0)"), JournalIndex("Diagnostics.StartDiagnostics(2)"));
    EXPECT_LT(JournalIndex("Diagnostics.StartDiagnostics(2)"), JournalIndex("Nimbrel.DoMaxMin(1)"));
    EXPECT_GE(JournalIndex("Plotwick.ResetGraph()"), 0);
    EXPECT_TRUE(glimmet->Called("EnableStatus(2000,1)"));

    // Once pending, the command is refused, whatever the answer to quitting.
    dlg->instrumentMode = 95;
    scripted.ExpectMessageBox("Quit present utility to enter new mode?", platform::IDNO);
    scripted.ExpectMessageBox(
        "PELNO is not in Data Mode. Please select this option when it is finished", platform::IDOK);
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    scripted.ExpectMessageBox("Quit present utility to enter new mode?", platform::IDYES);
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    EXPECT_EQ(diagnostics->Count("StartDiagnostics"), 1);
    EXPECT_EQ(diagnostics->Count("StopDiagnostics"), 1) << "the Yes ends the open dialog";

    SentSoFar();
    diagnostics->sink.QuitDiagnostics();
    EXPECT_EQ(SentSoFar(), "Q");
    EXPECT_TRUE(glimmet->Called("EnableStatus(3000,2)"));
    EXPECT_EQ(dlg->setupOperation, -1);
}

TEST_F(CMainDlgDiagnosticsTest, OfflineTheCommandOffersToConnect) {
    MakeDialog();
    scripted.ExpectMessageBox("Facility is not available offline.\r\nConnect?", platform::IDNO);
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    EXPECT_EQ(diagnostics->Count("StartDiagnostics"), 0);
    EXPECT_EQ(dlg->setupOperation, -1);
}

// The real diagnostics control, which also notes the lines it is given and
// the report's progress after each.
class CDiagnosticsSpy : public CDiagnosticsCtrl {
public:
    using CDiagnosticsCtrl::CDiagnosticsCtrl;

    // Lines of the screens, and stored-zero sets.
    int screenLines = 0;
    int zeroSets = 0;
    std::vector<std::string> progress;

    void DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow) override {
        CDiagnosticsCtrl::DLine1Std(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow,
                                    fRFlow);
        Note(screenLines);
    }
    void DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC, int16_t iDay,
                       int16_t iMonth, int16_t iHour) override {
        CDiagnosticsCtrl::DLine1ZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
        Note(zeroSets);
    }
    void DLine2(float a, float b, float c, float d, float e, int16_t f, int16_t g) override {
        CDiagnosticsCtrl::DLine2(a, b, c, d, e, f, g);
        Note(screenLines);
    }
    void DLine3(float a, float b, float c, float d, float e, float f, float g, float h, float i,
                float j) override {
        CDiagnosticsCtrl::DLine3(a, b, c, d, e, f, g, h, i, j);
        Note(screenLines);
    }
    void DLine4(float a, float b, float c, float d, float e, int16_t f) override {
        CDiagnosticsCtrl::DLine4(a, b, c, d, e, f);
        Note(screenLines);
    }
    void DLine5(float a, float b, float c, float d, int16_t e) override {
        CDiagnosticsCtrl::DLine5(a, b, c, d, e);
        Note(screenLines);
    }

private:
    void Note(int& count) {
        ++count;
        CDiagDlg* dlg = GetDiagDlg();
        CDiagnosticsReport* page = dlg ? dlg->GetTab().ReportPage() : nullptr;
        if (page && (progress.empty() || progress.back() != page->GetProgressText())) {
            progress.push_back(page->GetProgressText());
        }
    }
};

// The main window's side of the control's events, counting the requests
// that reach the analyser for them: a screen is "D" and its digit, a flow
// or cuvette value a digit and the value. A page's command goes out only in
// its screen's mode, which the main window takes from the line after the
// control has seen it.
class RequestCounter : public _DDiagnosticsEvents {
public:
    explicit RequestCounter(_DDiagnosticsEvents& to) : to_(to) {}
    size_t requests = 0;
    // The analyser's mode now; none: every command goes out.
    std::function<int()> mode;

    void SetD1Valves(const std::string& szValve) override {
        Count(93, 1);
        to_.SetD1Valves(szValve);
    }
    void GetDiagScreen(const std::string& szScreen) override {
        requests += 2;
        to_.GetDiagScreen(szScreen);
    }
    void SetD3Flows(const std::string& szVar, const std::string& szVal) override {
        Count(96, 2);
        to_.SetD3Flows(szVar, szVal);
    }
    void SetD4Values(const std::string& szAction, const std::string& szVal) override {
        Count(97, 2);
        to_.SetD4Values(szAction, szVal);
    }
    void QuitDiagnostics() override {
        ++requests;
        to_.QuitDiagnostics();
    }
    void SetD2Probe(const std::string& szProbe) override {
        Count(95, 1);
        to_.SetD2Probe(szProbe);
    }
    void ResetStoredZeros(const std::string& szResetStr) override {
        to_.ResetStoredZeros(szResetStr);
    }

private:
    void Count(int screenMode, size_t n) {
        if (!mode || mode() == screenMode) {
            requests += n;
        }
    }
    _DDiagnosticsEvents& to_;
};

// The quick report played through the simulated analyser: the main window
// sends the control's requests, the analyser answers with its screens, one
// line at a time, each after it has taken what the program asked for.
class CMainDlgQuickReportTest : public MainDlgFixture {
protected:
    CMainDlgQuickReportTest() {
        registry.Register<_DDiagnostics>(
            [this](_DDiagnosticsEvents& sink, const ControlContext& context) {
                counter = std::make_unique<RequestCounter>(sink);
                auto c = std::make_unique<CDiagnosticsSpy>(
                    *counter, CDiagnosticsCtrl::Services{*context.ui, context.parent, context.id});
                spy = c.get();
                return c;
            });
    }
    ~CMainDlgQuickReportTest() override { dlg.reset(); }

    void Connect() {
        MakeDialog();
        AnalyserConfig config;
        config.sendMeasurements = false;
        config.diagnostics.lineIntervalMs = 0;
        OpenPortOnSim(config);
        MarkOnline();
        mendra->AnswerText("GetSzUserDir", folder.Path());
        spy->BLine8(123456, 544, 1006, 1.81f, 212, 2, 0);
    }

    // Every request the program made has reached the analyser (a screen's
    // digit goes out when the program has its empty D line).
    void Settle() {
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return sim->Commands().size() >= counter->requests; }, 5000, 20));
    }
    // One more line of the analyser's screen, handled.
    void Step() {
        Settle();
        const int before = spy->screenLines;
        sim->AllowDiagnosticsLines(1);
        ASSERT_TRUE(platform::PumpUntil(
            loop, [&] { return spy->screenLines > before; }, 5000, 20));
    }

    testfiles::ScopedTimeZone utc{"UTC0"};
    testfiles::ScratchFolder folder;
    std::unique_ptr<RequestCounter> counter;
    CDiagnosticsSpy* spy = nullptr;
};

TEST_F(CMainDlgQuickReportTest, TheQuickReportThroughTheAnalyser) {
    Connect();
    // The diagnostics control's own fixture: the same report.
    const std::string fixtures = ORVANE_FIXTURES;
    const std::string golden =
        testfiles::ReadBytes(fixtures.substr(0, fixtures.rfind("/app/tests/fixtures")) +
                             "/controls/diagnostics/tests/fixtures/QuickReport.txt");
    ASSERT_FALSE(golden.empty());
    clock.SetWallTime(1718447400);  // 2024-06-15 10:30:00 UTC
    scripted.ExpectDialog(CDiagDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            auto& diag = static_cast<CDiagDlg&>(d);
            ASSERT_TRUE(
                platform::PumpUntil(loop, [&] { return sim->Diagnostics().Screen() == 2; }));
            diag.GetTab().ClickTab(CDiagTabCtrl::kReportPage);
            CDiagnosticsReport& page = *diag.GetTab().ReportPage();
            ASSERT_TRUE(
                platform::UserInput::Click(*page.GetDlgItem(CDiagnosticsReport::IDC_QUICK)));
            ASSERT_TRUE(platform::PumpUntil(loop, [&] { return spy->zeroSets == 7; }));
            for (int i = 0; i < 200 && page.GetReportText().empty() && !HasFatalFailure(); ++i) {
                Step();
            }
            EXPECT_TRUE(testfiles::SameBytes(golden, page.GetReportText()));

            const std::vector<std::string>& p = spy->progress;
            const auto at = [&](const std::string& text) {
                return std::find(p.begin(), p.end(), text) - p.begin();
            };
            EXPECT_EQ(p.front(), "Stored Zeros [1 of 7]");
            EXPECT_LT(at("Stored Zeros Received"), at("Zero Mode [01 of 40]"));
            EXPECT_EQ(at("Zero Mode [39 of 40]") + 1, at("Zero Completed"));
            EXPECT_EQ(at("Zero Completed") + 1, at("Diff Bal Mode [ 1 of 40]"));
            EXPECT_EQ(at("Diff-Bal Completed") + 1, at("Measure Mode [01 of 40]"));
            EXPECT_LT(at("Measure Mode Completed"), at("Diagnostics [4 of 5]"));
            EXPECT_EQ(p.back(), "Report Generated");

            scripted.ExpectFileDialog(folder.File("run1"));
            ASSERT_TRUE(platform::UserInput::Click(*page.GetDlgItem(CDiagnosticsReport::IDC_SAVE)));
            EXPECT_TRUE(testfiles::SameBytes(";[FILEHEAD]=1\t7\t1\t0\r\n" + golden,
                                             testfiles::ReadBytes(folder.File("run1.txt"))));
        });
        s.Click(platform::IDOK);
    });
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    loop.RunUntilIdle();
    Settle();
    // The screens asked for, the valves moved after forty lines each, the
    // screens of the report's end, and the end of diagnostics.
    EXPECT_EQ(sim->Commands(), (Strings{"D", "2", "D", "1", "2", "1", "D", "0", "Q"}));
    EXPECT_EQ(dlg->setupOperation, -1);
    EXPECT_FALSE(sim->Diagnostics().Active());
}

// The extended diagnostics through the analyser: every test, each prompt
// answered, the analyser brought into each state by the run's commands.
TEST_F(CMainDlgQuickReportTest, TheExtendedDiagnosticsThroughTheAnalyser) {
    Connect();
    counter->mode = [this] { return dlg->instrumentMode; };
    clock.SetWallTime(1718447400);  // 2024-06-15 10:30:00 UTC
    const std::string path = folder.File("ext");
    scripted.ExpectDialog(CDiagDlg::IDD, [&](platform::ScriptedHost::DialogScript& s) {
        s.Do([&](platform::Dialog& d) {
            auto& diag = static_cast<CDiagDlg&>(d);
            ASSERT_TRUE(
                platform::PumpUntil(loop, [&] { return sim->Diagnostics().Screen() == 2; }));
            diag.GetTab().ClickTab(CDiagTabCtrl::kReportPage);
            scripted.ExpectDialog(CExtDiagDlg::IDD, [&](platform::ScriptedHost::DialogScript& e) {
                scripted.ExpectDialog(
                    CDiagInfoDlg::IDD,
                    [](platform::ScriptedHost::DialogScript& i) { i.Click(CDiagInfoDlg::IDC_OK); });
                scripted.ExpectFileDialog(path);
                scripted.ExpectMessageBox("Extended Diagnostics Completed",
                                          platform::MB_OK | platform::MB_ICONINFORMATION,
                                          platform::IDOK);
                e.Click(CExtDiagDlg::IDC_START);
                e.Do([&](platform::Dialog& x) {
                    auto& ext = static_cast<CExtDiagDlg&>(x);
                    ASSERT_TRUE(platform::PumpUntil(loop, [&] { return spy->zeroSets == 7; }));
                    int prompts = 0;
                    for (int i = 0; i < 2000 && ext.IsWindow() && !HasFatalFailure(); ++i) {
                        platform::Window* button = ext.GetDlgItem(CExtDiagDlg::IDC_START);
                        if (button->IsWindowEnabled() &&
                            button->GetWindowText() == "... to continue") {
                            ++prompts;
                            ASSERT_TRUE(platform::UserInput::Click(*button));
                        }
                        Step();
                    }
                    EXPECT_EQ(prompts, 4);
                });
                e.WaitUntilClosed();
            });
            ASSERT_TRUE(platform::UserInput::Click(
                *diag.GetTab().ReportPage()->GetDlgItem(CDiagnosticsReport::IDC_EXTENDED)));
        });
        s.Click(platform::IDOK);
    });
    dlg->OnMenuCommand(menus::ID_UTILITIES_DIAGNOSTICS);
    loop.RunUntilIdle();
    Settle();
    EXPECT_EQ(dlg->setupOperation, -1);

    // What the analyser was asked, in this order (among the repeats).
    const Strings wanted = {
        "D",        "1", "2",        "1", "D",     "2", "5",     "D", "3",   "2", "450.00\n", "2",
        "150.00\n", "2", "300.00\n", "D", "4",     "1", "255\n", "1", "0\n", "2", "255\n",    "2",
        "0\n",      "4", "255\n",    "3", "100\n", "4", "0\n",   "3", "0\n", "D", "5",        "Q"};
    const Strings all = sim->Commands();
    size_t at = 0;
    for (const std::string& command : all) {
        if (at < wanted.size() && command == wanted[at]) {
            ++at;
        }
    }
    EXPECT_EQ(at, wanted.size()) << "missing from " << wanted[std::min(at, wanted.size() - 1)];

    const std::string bytes = testfiles::ReadBytes(path + ".dia");
    CDiaReader reader;
    ASSERT_EQ(reader.LoadBytes(bytes), CDiaReader::kComplete) << reader.GetBadLine();
    size_t samples = 0;
    size_t minutes = 0;
    for (const auto& [key, rows] : reader.Sections()) {
        if (key.rfind("Versions", 0) == 0 || key == "Analyser\tStored Zeros") {
            continue;
        }
        SCOPED_TRACE(key);
        for (size_t r = 0; r < rows.size(); ++r) {
            const bool minute = rows[r].find("\t100\t") == 2;
            EXPECT_EQ(minute, r % 39 == 38) << "38 readings, then their minute row";
            (minute ? minutes : samples) += 1;
        }
    }
    EXPECT_EQ(minutes, 21u);
    EXPECT_EQ(samples, 21u * 38);
    Strings titles;
    for (const CDiaReader::TreeItem& item : reader.Tree()) {
        if (item.parent < 0) {
            titles.push_back(item.text);
        }
    }
    EXPECT_EQ(titles, (Strings{"PELNO Diagnostics", "Extended Diagnostics", "Analyser Diagnostics",
                               "Cuvette Diagnostics", "PELNO Diagnostics",
                               "Extended Diagnostics Completed"}));
}

}  // namespace
