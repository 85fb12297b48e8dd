/*
 * Exercises drop-down lists and a button placed on a dialog whose clock, event loop and message
 * boxes the test controls. Each list row pairs a text with an item data number, and modes and
 * values are selected by that number, not by row position. A user's choice is played by ChooseItem
 * followed by OnSelChange, which returns 1 when the choice differs from the current one and 0
 * otherwise. Expected message boxes are queued before the step that opens them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/records/CControlTypeCombo.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/records/CH2OControlCombo.h"
#include "lib/records/CLightUnitCombo.h"
#include "lib/records/CNotifyButton.h"
#include "lib/records/CTempControlCombo.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/testing/ScriptedHost.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UserInput.h"

namespace {

using platform::ScriptedHost;

// The order of the members matters: the loop takes the clock, the Ui takes the loop and the host,
// and the dialog takes the Ui, so each must be built before the one that uses it.
struct Screen {
    platform::ManualClock clock;
    platform::EventLoop loop{clock};
    ScriptedHost host;
    platform::Ui ui{loop, host};
    platform::Window dialog{ui, "dialog"};
};

// Writes each row as "text=data", so that one comparison covers order, wording and item data
// together.
std::vector<std::string> Items(const platform::ComboBox& c) {
    std::vector<std::string> out;
    for (int i = 0; i < c.GetCount(); ++i) {
        out.push_back(c.GetLBText(i) + "=" + std::to_string(c.GetItemData(i)));
    }
    return out;
}

// With a probe of -1 the list offers light units, and the chamber makes no difference in the rows
// shown. With the other probes the allowed light types depend on probe and chamber: probe 1 offers
// LED(AB) with chamber 22 but Tungsten Halogen with chamber 0.
TEST(CLightUnitCombo, FillsLightUnitsOrAllowedLightTypes) {
    struct Case {
        int probe;
        int chamber;
        int current;
        std::vector<std::string> items;
        int selected;  // index, -1 none
        bool enabled;
        // The result is 0 when the current type cannot be selected. For probe 1, chamber 22 and
        // type 2 the list is filled and enabled, but type 2 is not among its rows, so nothing is
        // selected. An empty list, as for probe 4, still counts as success.
        int result;
    };
    const Case cases[] = {
        {-1, -1, 5, {"Ambient=0", "Auto. Light Unit=1"}, 1, true, 1},
        {-1, 3, 0, {"Ambient=0", "Auto. Light Unit=1"}, 0, true, 1},
        {-1, -1, -1, {"Manual Light Unit=-1"}, 0, false, 1},
        {1, 22, 3, {"Ambient=0", "LED=1", "LED(AB)=3"}, 2, true, 1},
        {1, 0, 2, {"Ambient=0", "LED=1", "Tungsten Halogen=2"}, 2, true, 1},
        {3, 5, 1, {"Ambient=0", "LED=1", "Tungsten Halogen=2"}, 1, true, 1},
        {1, 22, 2, {"Ambient=0", "LED=1", "LED(AB)=3"}, -1, true, 0},
        {4, 0, 0, {}, -1, false, 1},
        {2, 10, -1, {"ERROR=-1"}, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.probe) + "," + std::to_string(c.chamber) + "," +
                     std::to_string(c.current));
        Screen s;
        CLightUnitCombo combo;
        ASSERT_TRUE(
            combo.Create(s.dialog, 300, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
        EXPECT_EQ(combo.Fill(c.probe, c.chamber, c.current), c.result);
        EXPECT_EQ(Items(combo), c.items);
        EXPECT_EQ(combo.GetCurSel(), c.selected);
        EXPECT_EQ(combo.IsWindowEnabled(), c.enabled);
        // The light type is the item data of the selected row, or -1 without a selection. The
        // manual row also carries -1, so that value does not prove that nothing is selected.
        EXPECT_EQ(combo.GetLightType(), c.selected < 0 ? -1 : combo.GetItemData(c.selected));
    }
}

TEST(CControlTypeCombo, FillsModesAndReportsRealChanges) {
    Screen s;
    CControlTypeCombo combo;
    ASSERT_TRUE(combo.Create(s.dialog, 101, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
    // Selecting needs a row to find, so it fails before FillModes. The mode 1 that the object
    // starts with is then selected by the fill itself.
    EXPECT_EQ(combo.SelectMode(1), 0) << "empty list";
    combo.FillModes();
    EXPECT_EQ(Items(combo),
              (std::vector<std::string>{"Supply (Ref) Approximate ppm=1", "Supply (Ref) Set ppm=2",
                                        "Cuvette (An) Set ppm=3"}));
    EXPECT_EQ(combo.GetCurSel(), 0) << "the current mode 1";
    EXPECT_EQ(combo.SelectMode(3), 1);
    EXPECT_EQ(combo.GetCurSel(), 2);
    // An unknown mode is refused and the current mode stays 3.
    EXPECT_EQ(combo.SelectMode(7), 0);
    EXPECT_EQ(combo.GetCurrentMode(), 3);
    // Row 2 holds mode 3, which is already current, so choosing it is no change. Row 1 holds mode
    // 2 and is one.
    combo.ChooseItem(2);
    EXPECT_EQ(combo.OnSelChange(), 0) << "the same mode again";
    combo.ChooseItem(1);
    EXPECT_EQ(combo.OnSelChange(), 1);
    EXPECT_EQ(combo.GetCurrentMode(), 2);
}

// Modes 0 and 1 belong to the '% Ambient' side of the warning and modes 2, 3 and 4 to the 'mb'
// side. A box is due when a change crosses between the sides: 1 to 3 warns, 2 to 4 does not.
// Values outside 0 to 4, such as 5 and -1, belong to neither side and give no warning.
TEST(CH2OControlCombo, WarnsOnlyWhenTheSetPointUnitChanges) {
    const std::string toMb =
        "Change in H2O Control from '% Ambient' to 'mb'.\r\nPlease Note that this affects the H2O "
        "control Setpoint";
    const std::string toPercent =
        "Change in H2O Control from 'mb' to '% Ambient'.\r\nPlease Note that this affects the H2O "
        "control Setpoint";
    struct Case {
        int from;
        int to;
        const std::string* warning;
    };
    const Case cases[] = {
        {1, 3, &toMb},   {0, 2, &toMb},   {4, 1, &toPercent}, {2, 0, &toPercent},
        {2, 4, nullptr}, {0, 1, nullptr}, {5, 1, nullptr},    {1, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Screen s;
        CH2OControlCombo combo;
        ASSERT_TRUE(
            combo.Create(s.dialog, 102, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
        if (c.warning) {
            s.host.ExpectMessageBox(*c.warning, platform::MB_OK | platform::MB_ICONWARNING,
                                    platform::IDOK);
        }
        combo.WarnUnitChange(c.from, c.to);
        s.host.Verify();
    }
}

TEST(CH2OControlCombo, SelectionChangeKeepsTheNewModeAfterWarning) {
    Screen s;
    CH2OControlCombo combo;
    ASSERT_TRUE(combo.Create(s.dialog, 102, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
    combo.FillModes();
    EXPECT_EQ(Items(combo), (std::vector<std::string>{
                                "Supply (Ref) % Ambient=1", "Supply (Ref) Set mb (0 to Ambient)=2",
                                "Cuvette (An) % RH (vs Leaf T)=0",
                                "Cuvette (An) Set mb (0 to Dewpoint)=3", "Leaf to Cuvette VPD=4"}));
    // Mode 0 sits in the third row, so the current item is 2: the rows are not in the order of
    // their mode numbers.
    combo.SelectMode(0);
    EXPECT_EQ(combo.GetCurrentItem(), 2);
    // Here an unknown mode clears the selection, whereas CControlTypeCombo keeps its mode. Mode 1
    // is selected again afterwards to give the next steps a known start.
    combo.SelectMode(9);
    EXPECT_EQ(combo.GetCurrentItem(), -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.SelectMode(1);
    combo.ChooseItem(0);
    EXPECT_EQ(combo.OnSelChange(), 0);
    s.host.ExpectMessageBox("Change in H2O Control from '% Ambient' to 'mb'.", platform::IDOK,
                            ScriptedHost::Match::Contains);
    // Row 3 holds mode 3, so this goes from '% Ambient' to 'mb' and warns. The box only informs:
    // the new mode is in force afterwards.
    combo.ChooseItem(3);
    EXPECT_EQ(combo.OnSelChange(), 1);
    EXPECT_EQ(combo.GetCurrentMode(), 3);
}

// One number carries both choice and value: 0 is "None", 50 is "Track Ambient", and 1 to 49 is a
// value typed into the buddy edit. The edit is enabled and filled for typed values alone.
TEST(CTempControlCombo, BuddyEditFollowsTheValueAndTheList) {
    struct Case {
        int value;
        int result;
        const char* selected;
        const char* buddyText;
        bool buddyEnabled;
    };
    const Case cases[] = {
        {30, 1, "Entered Values", "30", true},
        {1, 1, "Entered Values", "1", true},
        {49, 1, "Entered Values", "49", true},
        {50, 1, "Track Ambient", "", false},
        {0, 1, "None", "", false},
        {-3, 0, "Entered Values", "12", true},  // refused: the previous state stays
        {51, 0, "Entered Values", "12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Screen s;
        platform::Edit buddy;
        CTempControlCombo combo;
        ASSERT_TRUE(buddy.Create(s.dialog, 240, {}));
        ASSERT_TRUE(
            combo.Create(s.dialog, 241, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
        combo.SetBuddyEdit(&buddy);
        // The start value of 12 gives refused values a state to fall back on: after -3 or 51 the
        // list, the edit and the current value must still show 12.
        combo.FillModes(12);
        EXPECT_EQ(combo.SelectValue(c.value), c.result);
        EXPECT_EQ(combo.GetWindowText(), c.selected);
        EXPECT_EQ(buddy.GetWindowText(), c.buddyText);
        EXPECT_EQ(buddy.IsWindowEnabled(), c.buddyEnabled);
        // Text set by the program must not look like an edit by the user, so the modified flag
        // stays clear.
        EXPECT_FALSE(buddy.GetModify());
        EXPECT_EQ(combo.GetCurrentValue(), c.result ? c.value : 12);
    }
}

TEST(CTempControlCombo, ListChangesEnableAndReset) {
    Screen s;
    platform::Edit buddy;
    CTempControlCombo combo;
    ASSERT_TRUE(buddy.Create(s.dialog, 240, {}));
    ASSERT_TRUE(combo.Create(s.dialog, 241, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
    combo.SetBuddyEdit(&buddy);
    EXPECT_EQ(combo.SelectValue(20), 1) << "an empty list is filled first";
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(Items(combo),
              (std::vector<std::string>{"Track Ambient=50", "Entered Values=25", "None=0"}));

    // Choosing the row by hand brings in its item data of 25 and replaces the 20 set before.
    // Choosing it again changes nothing, hence 0 the second time.
    combo.ChooseItem(1);
    EXPECT_EQ(combo.OnSelChange(), 1) << "25 differs from the entered 20";
    EXPECT_EQ(buddy.GetWindowText(), "25");
    combo.ChooseItem(1);
    EXPECT_EQ(combo.OnSelChange(), 0);
    combo.ChooseItem(0);
    EXPECT_EQ(combo.OnSelChange(), 1);
    EXPECT_FALSE(buddy.IsWindowEnabled());

    combo.SelectValue(30);
    combo.EnableWindow(false);
    EXPECT_FALSE(buddy.IsWindowEnabled()) << "the buddy follows the list";
    // Updating the edit while the list is disabled empties it; enabling the list afterwards makes
    // the edit usable again.
    combo.UpdateBuddyEdit(30);
    EXPECT_EQ(buddy.GetWindowText(), "") << "a disabled list shows no entered value";
    combo.EnableWindow(true);
    EXPECT_TRUE(buddy.IsWindowEnabled());
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(buddy.GetWindowText(), "");
}

// Both checks return 1 for a good name and 2 for a bad one without a warning. With a warning, the
// user's OK gives 6 and Cancel gives 7.
TEST(CEntryNameCombo, CheckNameUniqueAndCheckName) {
    struct Case {
        const char* name;
        // Item data of the entry being renamed. A match with that entry is allowed, in any case of
        // letters; a match with a different entry is not. For "default" with 3, the existing
        // "Default" has data 0, so the name counts as taken. The second table leaves this field
        // unused.
        intptr_t ownData;
        int warn;
        int answer;  // 0: no box expected
        int expected;
    };
    const Case unique[] = {
        {"Default", 0, 1, 0, 1},  // its own name
        {"DEFAULT", 0, 0, 0, 1},  // its own name, other case
        {"default", 3, 0, 0, 2},  // another entry's name, no warning
        {"Morning", 0, 1, platform::IDOK, 6},
        {"morning", 0, 1, platform::IDCANCEL, 7},
        {"Evening", 0, 1, 0, 1},
    };
    Screen s;
    CEntryNameCombo combo;
    ASSERT_TRUE(combo.Create(s.dialog, 408, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST));
    combo.SetItemData(combo.AddString("Default"), 0);
    combo.SetItemData(combo.AddString("Morning"), 5);
    for (const Case& c : unique) {
        SCOPED_TRACE(c.name);
        if (c.answer) {
            s.host.ExpectMessageBox(std::string("Name '") + c.name + "' already in use",
                                    platform::MB_OKCANCEL | platform::MB_ICONWARNING, c.answer);
        }
        EXPECT_EQ(combo.CheckNameUnique(c.name, c.ownData, c.warn), c.expected);
        s.host.Verify();
    }
    // A name needs something besides blanks and tabs. Blanks around a letter are accepted, and so
    // are bytes outside ASCII.
    const Case names[] = {
        {"   ", 0, 0, 0, 2}, {"", 0, 1, platform::IDOK, 6}, {" \t ", 0, 1, platform::IDCANCEL, 7},
        {" a ", 0, 1, 0, 1}, {"\xC2\xB5", 0, 1, 0, 1},
    };
    for (const Case& c : names) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        if (c.answer) {
            s.host.ExpectMessageBox("Name is Invalid.",
                                    platform::MB_OKCANCEL | platform::MB_ICONWARNING, c.answer);
        }
        EXPECT_EQ(combo.CheckName(c.name, c.warn), c.expected);
        s.host.Verify();
    }
}

TEST(CEntryNameCombo, ReplaceSelTextKeepsDataAndSelection) {
    Screen s;
    CEntryNameCombo combo;
    ASSERT_TRUE(combo.Create(
        s.dialog, 408, {}, platform::WS_VISIBLE | platform::CBS_DROPDOWNLIST | platform::CBS_SORT));
    // The list sorts itself, so the data must be set at the index AddString returns; a loop
    // counter would put it on the wrong rows.
    for (auto [name, data] : {std::pair{"b", 2}, {"a", 1}, {"c", 3}}) {
        combo.SetItemData(combo.AddString(name), data);
    }
    EXPECT_EQ(combo.SelectItemData(2), 1);
    EXPECT_EQ(combo.SelectItemData(9), 0);
    EXPECT_EQ(combo.GetCurSel(), 1);
    // The new text stays in row 1 with its data 2, even though sorting would move "zz" behind "c".
    combo.ReplaceSelText("zz");
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"a=1", "zz=2", "c=3"}));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetWindowText(), "zz");
    // Without a selection there is no row to replace, and the list must stay as it was.
    combo.SetCurSel(-1);
    combo.ReplaceSelText("none");
    EXPECT_EQ(Items(combo), (std::vector<std::string>{"a=1", "zz=2", "c=3"}));
}

// Both messages carry the control id first. For focus the second number is 1 when gained and 0
// when lost.
TEST(CNotifyButton, TellsItsParentAboutReleaseAndFocus) {
    Screen s;
    std::vector<std::string> events;
    s.dialog.On(CNotifyButton::kMsgReleased, [&](uintptr_t w, intptr_t l) {
        events.push_back("released " + std::to_string(w) + "," + std::to_string(l));
        return 0;
    });
    s.dialog.On(CNotifyButton::kMsgFocus, [&](uintptr_t w, intptr_t l) {
        events.push_back("focus " + std::to_string(w) + "," + std::to_string(l));
        return 0;
    });
    s.dialog.OnCommand(1005, platform::BN_CLICKED, [&] { events.push_back("clicked"); });
    CNotifyButton button;
    platform::Button other;
    ASSERT_TRUE(button.Create(s.dialog, 1005, {}, platform::WS_VISIBLE | platform::BS_PUSHBUTTON));
    ASSERT_TRUE(other.Create(s.dialog, 1006, {}, platform::WS_VISIBLE | platform::BS_PUSHBUTTON));

    platform::UserInput::MouseDown(button);
    EXPECT_EQ(events, (std::vector<std::string>{"focus 1005,1"}))
        << "gaining focus is sent at once";
    platform::UserInput::MouseUp(button);
    // Pressing the other button takes the focus away, but the notice waits in the queue until the
    // loop runs. A parent therefore sees "released" and "clicked" before "focus 1005,0".
    platform::UserInput::MouseDown(other);
    EXPECT_EQ(events.back(), "clicked") << "losing focus is posted";
    s.loop.RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"focus 1005,1", "released 1005,1", "clicked",
                                                "focus 1005,0"}));
}

TEST(CNotifyButton, SetLayoutMovesAndRelabels) {
    Screen s;
    res::StringTable strings({std::span<const res::StringEntry>()});
    static const res::StringEntry kBlock[] = {{10, "+"}, {11, "-"}};
    strings.AddBlock(kBlock);
    CNotifyButton button;
    ASSERT_TRUE(button.Create(s.dialog, 1000, {}, platform::WS_VISIBLE, "size"));
    button.SetStringTable(&strings);
    EXPECT_EQ(button.GetWindowRect(), (platform::Rect{0, 0, 0, 0}));
    // Before SetRects is called, a layout uses a built-in rectangle of 10, 10, 10, 10 in place of
    // the empty one from creation.
    button.SetLayout(1, 11, 10);
    EXPECT_EQ(button.GetWindowRect(), (platform::Rect{10, 10, 10, 10})) << "default rectangles";
    button.SetRects({0, 0, 20, 20}, {0, 0, 40, 40});
    struct Case {
        int large;
        int largeId;
        int normalId;
        platform::Rect rect;
        const char* text;
    };
    // The rows share one button and depend on their order: the third expects the "+" left by the
    // second. Id 99 has no string in the table, and the button then shows "!".
    const Case cases[] = {
        {1, 11, 10, {0, 0, 40, 40}, "-"},
        {0, 11, 10, {0, 0, 20, 20}, "+"},
        {1, 0, 10, {0, 0, 40, 40}, "+"},  // id below 1 keeps the text
        {0, 11, 99, {0, 0, 20, 20}, "!"},
    };
    for (const Case& c : cases) {
        button.SetLayout(c.large, c.largeId, c.normalId);
        EXPECT_EQ(button.GetWindowRect(), c.rect);
        EXPECT_EQ(button.GetWindowText(), c.text);
    }
}

}  // namespace
