/*
 * Exercises the graph control from both sides: as the main window, through its interface calls,
 * and as the person, through simulated clicks, keys and commands. A Rig carries the control with
 * its parent, the host that answers popup menus and the recorder of fired events. Results are read
 * from the control's getters, that recorder or a recording canvas. The preference tests first save
 * a settings file and have the control load it. State carries over between the steps of a test, so
 * their order matters.
 */
#include "controls/graph/CPlotwickCtrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/graph/tests/PlotwickTestRig.h"
#include "lib/settings/CSetFile.h"

using gr1test::Rig;
using Strings = std::vector<std::string>;

namespace {

// A settings file in a folder of its own, removed afterwards.
class SettingsFile {
public:
    // The folder name joins the process id and the running test's name, so parallel runs and other
    // tests do not share it. The current test is null outside a running test, so make the object
    // inside one, and just one: two would share the folder and the first to go would delete it.
    SettingsFile() {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("plotwick-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "graphs.set").string();
    }
    ~SettingsFile() { std::filesystem::remove_all(dir_); }

    // Writes set 0 with identifier 77 and the given graph block.
    void Write(const SetGraphBlock& graph) {
        CSetFile set;
        set.m_Path = path_;
        set.SetDefaultSet(0);
        set.m_Set.Id = 77;
        set.m_Graph = graph;
        // A failed ASSERT_EQ leaves Write but not the test that called it, which still runs on.
        ASSERT_EQ(set.DoSave(), 1);
    }
    const std::string& Path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

SetGraphBlock DefaultGraphs() {
    CSetFile set;
    set.SetDefaultGraphs();
    return set.m_Graph;
}

// Graph mode 0 is the time plot and 1 the data plot. The mode button names the plot it switches
// to, so it reads "&D" while the time plot is shown. GetCurVar answers 1000 while the data plot is
// up.
TEST(CPlotwickCtrl, GraphModeAndCurrentVariable) {
    Rig rig;
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 0);
    EXPECT_EQ(rig.ctrl->GetCurVar(), 0);
    EXPECT_EQ(rig.ctrl->GetVarButton()->GetWindowText(), "Cr");
    EXPECT_EQ(rig.ctrl->GetModeButton()->GetWindowText(), "&D");

    rig.ctrl->ToggleGraphMode();
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 1);
    EXPECT_EQ(rig.ctrl->GetCurVar(), 1000);
    EXPECT_EQ(rig.ctrl->GetModeButton()->GetWindowText(), "&T");
    EXPECT_FALSE(rig.ctrl->GetVarButton()->IsWindowVisible());
    EXPECT_FALSE(rig.ctrl->GetVarButton()->IsWindowEnabled());
    // ToggleGraphMode is the main window's own call, so it gets no event back; a click or a menu
    // command does fire one.
    EXPECT_TRUE(rig.events.fired.empty());

    // The person's toggles fire the event with the plot now shown.
    rig.Click(rig.ctrl->GetModeButton());
    rig.Command(CPlotwickCtrl::ID_TOGGLE_MODE);
    EXPECT_EQ(rig.events.toggles, (std::vector<int16_t>{0, 1}));
}

TEST(CPlotwickCtrl, DataFrequencyEmptiesTheGraphOnlyWhenItChanges) {
    Rig rig;
    rig.Line(1);
    rig.Line(2);
    rig.ctrl->DataFrequency(1.6f);
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 2);
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 2);
    rig.ctrl->DataFrequency(3.2f);
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 0);
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 0);
    // The window holds as many samples as fit in it at the new interval, so
    // that the time axis stays right.
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 187);
    // 600 s / 3.2 s is 187.5, and the half sample is dropped. The window is then 187 * 3.2 = 598.4
    // s long, a little under the full span.
    EXPECT_FLOAT_EQ(rig.ctrl->GetWindowLength(), 187 * 3.2f / 600);
}

// Both refusals return 0 before the add-on is asked for its variables, although plug-in type 1 is
// passed. A dump sizes the ring for itself, 12 slots for 10 expected lines, and the refused load
// must leave that size alone.
TEST(CPlotwickCtrl, LoadSetGraphPrefRefusesWithoutAFileOrDuringADump) {
    Rig rig;
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref("", 0, 0, 1), 0);
    EXPECT_TRUE(rig.events.fired.empty());  // nothing asked of the add-on
    rig.ctrl->GraphToDump(10);
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref("/nowhere/x.set", 0, 0, 1), 0);
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 12);
}

TEST(CPlotwickCtrl, LoadSetGraphPrefTakesTheSetWithTheAddOnVariables) {
    SettingsFile file;
    SetGraphBlock stored = DefaultGraphs();
    // Types 13 and 14 come from the add-on and 1000 marks variable 4 as unused. The maximum 5000
    // of variable 3 lies above the limit of 4000 that the add-on reports below, which forces one
    // repair.
    stored.TimePlotVar = {0, 13, 14, 1000};
    stored.TimePlotMax = {2000, 90, 5000, 0};
    stored.TimePlotMin = {0, -5, 100, 0};
    stored.TimeSpan = 1;
    stored.FontSize = 2;
    file.Write(stored);

    Rig rig;
    // An answer lists type, upper limit, lower limit, default maximum, default minimum and the
    // three texts, in the order of GetPluginGraphParams. The texts of type 13 are longer than
    // their fields.
    rig.events.addOn = [](int16_t asked, gr1test::RecordingEvents::AddOnAnswer& a) {
        if (asked == 13) {
            a = {13, 100, -10, 80, 0, "Fvx", "Variable fluorescence", "rel. units of fluor.?"};
        } else {
            a = {14, 4000, 0, 3000, 100, "Fm", "Maximal fluorescence", "r.u."};
        }
        return true;
    };
    rig.Line(1);
    rig.Command(CPlotwickCtrl::ID_SHOW_VAR_1 + 3);  // variable 4 current
    ASSERT_EQ(rig.ctrl->GetCurrentVariable(), 3);

    // The result is 1 because the set was found and read, even though one of its values is
    // repaired. The check takes its limits from the definitions, so the add-on is asked about both
    // types.
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 77, 1), 1);
    EXPECT_EQ(rig.events.fired,
              (Strings{"GetPluginGraphParams 1 13", "GetPluginGraphParams 1 14"}));
    const PlotDefinitions& defs = rig.ctrl->GetPlotDefinitions();
    EXPECT_EQ(defs[0].Type, 13);
    EXPECT_EQ(defs[0].ShortName, "Fv");  // cut to their fields
    // The long name keeps 19 of its 21 characters, the short name 2 of 3 and the units 20 of 21.
    EXPECT_EQ(defs[0].LongName, "Variable fluorescen");
    EXPECT_EQ(defs[0].Units, "rel. units of fluor.");
    EXPECT_EQ(defs[1].MaxLimit, 4000);
    // Variable 3 was above its limit and gets its default maximum.
    SetGraphBlock expected = stored;
    expected.TimePlotMax[2] = 3000;
    EXPECT_EQ(rig.ctrl->GetPrefs(), expected);
    EXPECT_EQ(rig.ctrl->GetSetFileName(), file.Path());
    // Variable 4 is now unused: variable 1 becomes current again.
    EXPECT_EQ(rig.ctrl->GetCurrentVariable(), 0);
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 750);  // 20 minutes at 1.6 s
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 1);    // the samples stay

    rig.Command(CPlotwickCtrl::ID_SHOW_VAR_1 + 1);
    EXPECT_EQ(rig.ctrl->GetVarButton()->GetWindowText(), "Fv");
    EXPECT_EQ(rig.ctrl->GetCurVar(), 13);
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    EXPECT_EQ(rig.events.fonts.back(), 2);

    // Without the add-on, add-on variables bring back the default block.
    rig.events.fired.clear();
    // Plug-in type 0 means that there is no add-on to ask. The result is still 1: it tells that
    // the set was read, not that its block was kept.
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 77, 0), 1);
    EXPECT_TRUE(rig.events.fired.empty());
    EXPECT_EQ(rig.ctrl->GetPrefs(), DefaultGraphs());
    EXPECT_EQ(rig.ctrl->GetPlotDefinitions()[0].Type, 1000);

    // The host refusing a variable leaves its definition empty.
    rig.events.addOn = [](int16_t asked, gr1test::RecordingEvents::AddOnAnswer& a) {
        // Answering 1000 in place of the type asked is the refusal. Type 14 is echoed and
        // accepted, so one refusal does not cost the other definition.
        a.varIdx = asked == 13 ? 1000 : asked;
        return true;
    };
    file.Write(stored);
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 77, 1), 1);
    EXPECT_EQ(rig.ctrl->GetPlotDefinitions()[0].Type, 1000);
    EXPECT_EQ(rig.ctrl->GetPlotDefinitions()[1].Type, 14);
}

TEST(CPlotwickCtrl, LoadSetGraphPrefShowsTheDefaultsWhenTheSetCannotBeRead) {
    SettingsFile file;
    SetGraphBlock stored = DefaultGraphs();
    stored.TimeSpan = 2;
    file.Write(stored);
    Rig rig;
    // The file holds identifier 77, so 78 does not match. A failed load falls back to the default
    // block, whose 10 minutes give 600 / 1.6 = 375 samples, and keeps no file name.
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 78, 0), 0);  // other identifier
    EXPECT_EQ(rig.ctrl->GetPrefs(), DefaultGraphs());
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 375);
    EXPECT_EQ(rig.ctrl->GetSetFileName(), "");
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path() + ".missing", 0, 0, 0), 0);
    EXPECT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 77, 0), 1);
    // TimeSpan 2 stands for 30 minutes: 1800 s / 1.6 s = 1125 samples.
    EXPECT_EQ(rig.ctrl->GetRing().Capacity(), 1125);
}

TEST(CPlotwickCtrl, ContextMenuOffersTheVariablesOfTheTimePlot) {
    using gr1test::MenuItem;
    SettingsFile file;
    SetGraphBlock stored = DefaultGraphs();
    // Variable 3 becomes unused, so command 32772 is missing from the menu and the plot order goes
    // from 1 to 3. The other variables keep their own commands.
    stored.TimePlotVar[2] = 1000;
    file.Write(stored);
    Rig rig;
    ASSERT_EQ(rig.ctrl->LoadSetGraphPref(file.Path(), 0, 77, 0), 1);

    // The choice is queued before the click, because the menu is answered while the click is
    // handled. This one picks variable 4; 0 stands for no choice.
    rig.host.ExpectPopupMenu(CPlotwickCtrl::ID_SHOW_VAR_1 + 3);
    platform::UserInput::RightClick(*rig.ctrl, 30, 40);
    // The check mark is still at Cr, because the menu was filled before variable 4 was picked from
    // it.
    const std::vector<MenuItem> timeMenu = {{32769, "Switch to Data Plot"},
                                            {0, "", false, true},
                                            {32770, "Cr", true},
                                            {32771, "Cd"},
                                            {32773, "Hd"},
                                            {0, "", false, true},
                                            {32774, "Reset Graph"},
                                            {32778, "Preferences"}};
    ASSERT_EQ(rig.host.menus.size(), 1u);
    EXPECT_EQ(rig.host.menus[0], timeMenu);
    EXPECT_EQ(rig.host.menuPoints[0], (platform::Point{30, 40}));
    EXPECT_EQ(rig.ctrl->GetCurVar(), 3);
    EXPECT_EQ(rig.ctrl->GetVarButton()->GetWindowText(), "Hd");
    EXPECT_EQ(rig.ctrl->GetPlotOrder(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 3}}));

    // The context-menu key opens it at the centre; the data plot has no variables.
    rig.ctrl->ToggleGraphMode();
    rig.ctrl->SetFocus();
    rig.host.ExpectPopupMenu(0);
    EXPECT_TRUE(rig.Deliver(platform::WM_KEYDOWN, CPlotwickCtrl::kVkApps));
    const std::vector<MenuItem> dataMenu = {{32769, "Switch to Time Plot"},
                                            {0, "", false, true},
                                            {32774, "Reset Graph"},
                                            {32778, "Preferences"}};
    EXPECT_EQ(rig.host.menus.back(), dataMenu);
    EXPECT_EQ(rig.host.menuPoints.back(), (platform::Point{200, 150}));

    // Reset Graph empties the graph and tells the main window; Preferences asks it.
    rig.Line(1);
    rig.host.ExpectPopupMenu(CPlotwickCtrl::ID_RESET_GRAPH);
    rig.ctrl->SendMessage(platform::WM_LBUTTONDBLCLK, 0,
                          static_cast<intptr_t>(platform::MakeWParam(5, 5)));
    EXPECT_EQ(rig.ctrl->GetRing().WritePos(), 0);
    rig.host.ExpectPopupMenu(CPlotwickCtrl::ID_PREFERENCES);
    rig.ctrl->SendMessage(platform::WM_RBUTTONUP, 0,
                          static_cast<intptr_t>(platform::MakeWParam(5, 5)));
    EXPECT_EQ(rig.events.fired, (Strings{"GraphModeToggled", "RequestGraphPreferences"}));
    // A reset is reported through GraphModeToggled with 1000 in place of a plot number. The
    // ToggleGraphMode call above left no entry.
    EXPECT_EQ(rig.events.toggles, (std::vector<int16_t>{1000}));

    // No menu during LED tuning or a dump.
    const size_t shown = rig.host.menus.size();
    // Mode 101 is LED tuning. Returning to 40 before the dump lets the second click test the dump
    // alone.
    rig.ctrl->PelnoMode(101);
    platform::UserInput::RightClick(*rig.ctrl, 5, 5);
    rig.ctrl->PelnoMode(40);
    rig.ctrl->GraphToDump(5);
    platform::UserInput::RightClick(*rig.ctrl, 5, 5);
    EXPECT_EQ(rig.host.menus.size(), shown);
}

// The menu opens where the person clicked, in screen coordinates.
TEST(CPlotwickCtrl, ContextMenuOpensAtTheClickOnTheScreen) {
    Rig rig(400, 300, {120, 80});
    // Neither the parent nor the control sits at the origin, so a point left in control or parent
    // coordinates would fail: the first click must give 160, 140.
    rig.parent.MoveWindow(10, 20, 1024, 738);
    rig.host.ExpectPopupMenu(0);
    platform::UserInput::RightClick(*rig.ctrl, 30, 40);
    rig.host.ExpectPopupMenu(0);
    rig.ctrl->SetFocus();
    rig.Key(CPlotwickCtrl::kVkApps);
    // On the mode button (317, 5 in the control) at 2, 3 of the button.
    rig.host.ExpectPopupMenu(0);
    // The button is a child window, yet a right click on it opens the control's menu, with the
    // button's offset added: 317 + 2 and 5 + 3.
    platform::UserInput::RightClick(*rig.ctrl->GetModeButton(), 2, 3);
    EXPECT_EQ(rig.host.menuPoints, (std::vector<platform::Point>{{10 + 120 + 30, 20 + 80 + 40},
                                                                 {10 + 120 + 200, 20 + 80 + 150},
                                                                 {10 + 120 + 319, 20 + 80 + 8}}));
}

TEST(CPlotwickCtrl, KeysToggleStepAndMoveTheFocus) {
    using platform::WM_KEYDOWN;
    using platform::WM_SYSCHAR;
    Rig rig;
    rig.ctrl->SetFocus();
    EXPECT_TRUE(rig.ctrl->HasFocusFlag());
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_MODE_BUTTON);

    rig.Key(platform::VK_RIGHT);
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_VAR_BUTTON);
    rig.Key(platform::VK_SPACE);  // steps the variable
    EXPECT_EQ(rig.ctrl->GetCurVar(), 1);
    rig.Key(platform::VK_RETURN);
    EXPECT_EQ(rig.ctrl->GetCurVar(), 2);
    // The arrows go round the two buttons: Down steps from the variable button to the mode button,
    // and Left then wraps back.
    rig.Key(platform::VK_DOWN);
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_MODE_BUTTON);
    rig.Key(platform::VK_LEFT);  // wraps
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_VAR_BUTTON);
    EXPECT_TRUE(rig.ctrl->HasFocusFlag());

    struct Case {
        bool sysChar;
        uint32_t key;
        bool handled;
        int16_t graphMode;  // after
    };
    // The rows run in order on one control, so each starts from the plot that the row before left.
    // A key counts as handled when it changes the plot; a letter for the plot already shown
    // returns false and fires nothing.
    const Case cases[] = {
        {false, 'T', false, 0},                         // the time plot is shown already
        {true, 'd', true, 1},   {true, 'D', false, 1},  // "D" while the data plot is shown
        {false, 'T', true, 0},  {false, 'D', true, 1}, {true, 't', true, 0}, {false, 'X', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        const bool handled = rig.Deliver(c.sysChar ? WM_SYSCHAR : WM_KEYDOWN, c.key);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(rig.ctrl->GetGraphMode(), c.graphMode);
    }
    EXPECT_EQ(rig.events.toggles, (std::vector<int16_t>{1, 0, 1, 0}));
    // The data plot hid the variable button: the focus went to the mode button.
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_MODE_BUTTON);
    // Alt+D as the layer delivers it.
    rig.Key('D', platform::kModAlt);
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 1);
    rig.Key('T', platform::kModAlt);
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 0);

    // Stepping skips unused variables and wraps past variable 4.
    rig.Click(rig.ctrl->GetVarButton());
    EXPECT_EQ(rig.ctrl->GetCurrentVariable(), 3);
    rig.Click(rig.ctrl->GetVarButton());
    EXPECT_EQ(rig.ctrl->GetCurrentVariable(), 0);

    rig.parent.SetFocus();
    EXPECT_FALSE(rig.ctrl->HasFocusFlag());
}

TEST(CPlotwickCtrl, SizeAndHeaderPosition) {
    Rig rig(400, 300);
    int16_t left = -1, top = -1, right = -1, bottom = -1;
    EXPECT_EQ(rig.ctrl->GetPosition(0, left, top, right, bottom), 0);
    // Arial 16 bold: "-XXXX" is 48 x 19, so H = 23 and m = 5.
    const auto& l = rig.ctrl->GetLayout();
    EXPECT_EQ(l.H, 23);
    EXPECT_EQ(l.m, 5);
    // The header ends at 33, which is H plus two margins (23 + 2 * 5), and the plot starts one
    // margin lower at 38.
    EXPECT_EQ(l.swatch, (platform::Rect{400 - 56 + 1, 1, 400, 33}));
    EXPECT_EQ(rig.ctrl->GetVarButton()->GetWindowRect(), (platform::Rect{349, 5, 395, 28}));
    EXPECT_EQ(rig.ctrl->GetModeButton()->GetWindowRect(), (platform::Rect{317, 5, 340, 28}));
    EXPECT_EQ(l.plot, (platform::Rect{5, 38, 337, 271}));
    EXPECT_EQ((std::vector<int>{left, top, right, bottom}),
              (std::vector<int>{0, 0, 400 - 55 - 10 - 23, 33}));

    // A size of 0 counts as 10; everything is laid out again for it.
    rig.ctrl->MoveWindow(0, 0, 0, -3);
    EXPECT_EQ(rig.ctrl->GetWindowSize(), (platform::Size{10, 10}));
    // Resizing drops the stored background, and the next draw makes it again at the new size, so
    // it is null until then.
    EXPECT_EQ(rig.ctrl->GetTimeBackground(), nullptr);
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    ASSERT_NE(rig.ctrl->GetTimeBackground(), nullptr);
    EXPECT_EQ(rig.ctrl->GetTimeBackground()->GetSize(), (platform::Size{10, 10}));
    // The plot keeps room for two labels whatever the size.
    EXPECT_GE(rig.ctrl->GetLayout().plot.Width(), 2 * 48 + 1);
    // Two labels of 48 and one pixel more make 97; as the width is also even, it is at least 98,
    // even in a window 10 wide.
    EXPECT_EQ(rig.ctrl->GetLayout().plot.Width() % 2, 0);
}

// The d in the row comments is (length - 2 * size) / size: 176 and 50 give 76 / 50 = 1.52, which
// rounds to 2 and yields 4 divisions, while 175 gives exactly 1.5, which goes down to 1 and yields
// 2. A d of exactly 0 gives one division, but 0.3 already gives two. Labels can change the step,
// not the number of divisions.
TEST(CPlotwickCtrl, GridDivisionsTable) {
    struct Case {
        bool labels;
        int length;
        int size;
        int divisions;
        int step;
    };
    const Case cases[] = {
        {false, 100, 50, 1, 1},                            // d = 0
        {true, 100, 50, 1, 1},   {false, 115, 50, 2, 1},   // d = 0.3 rounds to 0
        {true, 115, 50, 2, 2},   {true, 150, 50, 2, 1},    // d = 1
        {false, 200, 50, 4, 1},  {true, 200, 50, 4, 2},    // d = 2
        {true, 300, 50, 4, 1},                             // d = 4
        {true, 400, 50, 10, 2},  {false, 400, 50, 10, 2},  // d = 6
        {false, 600, 50, 10, 1}, {true, 600, 50, 10, 2},   // d = 10
        {true, 1000, 50, 10, 1},                           // d = 18
        {false, 176, 50, 4, 1},                            // d = 1.52 rounds up to 2
        {false, 175, 50, 2, 1},                            // d = 1.5 rounds down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.labels << " " << c.length);
        int step = 0;
        EXPECT_EQ(CPlotwickCtrl::GridDivisions(c.labels, c.length, c.size, step), c.divisions);
        EXPECT_EQ(step, c.step);
    }
}

}  // namespace

namespace {

TEST(CPlotwickCtrl, InstrumentModeGoesIntoTheSampleAndOfflineClearsTuning) {
    Rig rig;
    // PelnoMode writes the mode into the slot that is open now, slot 0 here; the measured line
    // then opens slot 1.
    rig.ctrl->PelnoMode(5);
    EXPECT_EQ(rig.ctrl->GetRing().At(0).Mode, 5);
    rig.ctrl->MeasuredVariables(1, 0, 0, 0, 0);
    EXPECT_EQ(rig.ctrl->GetRing().At(1).Mode, 5);   // a new slot takes the current mode
    EXPECT_EQ(rig.ctrl->GetDataPlot().Count(), 0);  // not measuring

    // Offline: the slot keeps its mode; tuning results are dropped.
    rig.ctrl->PelnoMode(101);
    rig.ctrl->LEDTuning(100, 0, 1, 100, 300, 0, 0, 0, 1);
    ASSERT_EQ(rig.ctrl->GetLedResults().GetCount(), 1);
    rig.ctrl->PelnoMode(-1);
    EXPECT_EQ(rig.ctrl->GetPelnoMode(), -1);
    EXPECT_EQ(rig.ctrl->GetRing().At(1).Mode, 101);
    EXPECT_EQ(rig.ctrl->GetLedResults().GetCount(), 0);

    // While tuning, the panel replaces the plot below the header.
    rig.ctrl->PelnoMode(101);
    // Going offline dropped the tuning results, so the panel has "No Data" to show. That text
    // serves as the sign that the panel is up.
    platform::RecordingCanvas screen;
    rig.ctrl->OnDraw(screen);
    EXPECT_NE(screen.FindText("No Data"), nullptr);
    rig.ctrl->PelnoMode(40);
    platform::RecordingCanvas plot;
    rig.ctrl->OnDraw(plot);
    EXPECT_EQ(plot.FindText("No Data"), nullptr);
}

TEST(CPlotwickCtrl, FocusIsDrawnInsideTheEdge) {
    Rig rig(300, 200);
    auto focusRects = [&] {
        platform::RecordingCanvas screen;
        rig.ctrl->SendMessage(platform::WM_PAINT, reinterpret_cast<uintptr_t>(&screen));
        std::vector<platform::Rect> rects;
        for (const auto& p : screen.Primitives()) {
            if (p.kind == platform::Primitive::Kind::FocusRect) {
                rects.push_back(p.rect);
            }
        }
        return rects;
    };
    EXPECT_TRUE(focusRects().empty());
    rig.ctrl->SetFocus();
    const auto rects = focusRects();
    ASSERT_EQ(rects.size(), 2u);  // the mode button's and the control's
    // The control's own rectangle is drawn last and lies one pixel inside the edges of the 300 x
    // 200 window.
    EXPECT_EQ(rects.back(), (platform::Rect{1, 1, 299, 199}));
    EXPECT_TRUE(rig.ctrl->NeedsPaint() == false);
    // Losing the focus must ask for a repaint, or the old focus rectangle would stay on the
    // screen.
    rig.parent.SetFocus();
    EXPECT_TRUE(rig.ctrl->NeedsPaint());
    EXPECT_TRUE(focusRects().empty());
}

// A dump disables the mode button: the focus it had stays with the control,
// and the arrows reach only the variable button until the dump ends.
TEST(CPlotwickCtrl, DumpTakesTheFocusOffTheModeButton) {
    Rig rig;
    rig.ctrl->SetFocus();
    ASSERT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_MODE_BUTTON);
    rig.ctrl->GraphToDump(10);
    // The focus moves from the disabled button to the control itself, so the keys below still
    // reach the control.
    EXPECT_EQ(rig.ui.GetFocus(), rig.ctrl.get());
    EXPECT_TRUE(rig.ctrl->HasFocusFlag());
    EXPECT_FALSE(rig.Deliver(platform::WM_KEYDOWN, 'D'));  // no data plot during a dump
    EXPECT_FALSE(platform::UserInput::Click(*rig.ctrl->GetModeButton()));
    rig.Key(platform::VK_RIGHT);
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_VAR_BUTTON);
    // The variable button is the one stop left while the mode button is disabled, so Left stays on
    // it.
    rig.Key(platform::VK_LEFT);
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_VAR_BUTTON);
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 0);

    rig.ctrl->DumpComplete();
    rig.Key(platform::VK_LEFT);
    EXPECT_EQ(rig.ctrl->GetFocusedButton(), CPlotwickCtrl::IDC_MODE_BUTTON);
    rig.Key(platform::VK_RETURN);
    EXPECT_EQ(rig.ctrl->GetGraphMode(), 1);
    EXPECT_EQ(rig.events.toggles, (std::vector<int16_t>{1}));
}

}  // namespace
