/*
 * Sends keys to a dialog with a menu bar and checks which title and items are highlighted, which
 * commands run and when the bar gives the keys back. The rig opens the dialog and records its
 * commands, popup set-ups and button clicks, while the highlight is read from the MenuBarMode that
 * the Ui holds. That state lasts from key to key, so table cases build a new rig each. Later tests
 * change the menu while it is being set up, take the window or its menu away, and try a dialog
 * that has no menu bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UserInput.h"

namespace platform {
namespace {
namespace menubar {

constexpr uint32_t kValue = 100;
constexpr uint32_t kFlow = 101;
constexpr uint32_t kInfo = 102;
// The rig records commands from kFileOpen to kShow + 10, that is 401 to 423. A new command needs
// an id in that range to be seen; kHelp, at 431, lies outside it.
constexpr uint32_t kFileOpen = 401;
constexpr uint32_t kFileClose = 402;
constexpr uint32_t kFileSaveAs = 403;
constexpr uint32_t kLoad = 411;
constexpr uint32_t kSave = 412;
constexpr uint32_t kShow = 413;
constexpr uint32_t kPreferences = 414;
constexpr uint32_t kReset = 415;
constexpr uint32_t kRun = 421;
constexpr uint32_t kHelp = 431;
constexpr uint32_t kNoMenuTemplate = 31;

// A dialog with a menu bar as the analysis dialogs have one: a separator and
// a grayed item under "&File", a submenu and two items of one letter under
// "&Options", a grayed title; and a check box "&Flow" whose letter is also
// the one of "&File".
const DialogTemplate& RecalculationLikeTemplate() {
    using Item = MenuItemTemplate;
    // Tests name titles and items by position, and separators count. Under "&File" the items are
    // 0, 2 and 3 with the separator at 1; under "&Options" the submenu is 1, "&Save" 2 and "&Send"
    // 5. Adding or moving an entry shifts the numbers expected below.
    static const DialogTemplate t{
        30,
        "Recalculation",
        {0, 0, 200, 100},
        WS_POPUP,
        {dlg::LText("&Value", dlg::kStatic, {5, 5, 40, 15}),
         dlg::EditText(kValue, {50, 5, 100, 15}), dlg::CheckBox("&Flow", kFlow, {5, 25, 60, 35}),
         dlg::DefPushButton("O&K", IDOK, {10, 80, 50, 95}),
         dlg::PushButton("&?", kInfo, {60, 80, 80, 95})},
        platform::MenuTemplate{
            2010,
            {Item{0,
                  "&File",
                  0,
                  {{kFileOpen, "&Open", 0, {}},
                   {0, "", MF_SEPARATOR, {}},
                   {kFileClose, "&Close", 0, {}},
                   {kFileSaveAs, "Save &As", MF_GRAYED, {}}}},
             Item{0,
                  "&Options",
                  0,
                  {{kLoad, "&Load", 0, {}},
                   {0,
                    "&Graphing",
                    0,
                    {{kPreferences, "&Preferences", 0, {}}, {kReset, "&Reset", 0, {}}}},
                   {kSave, "&Save", 0, {}},
                   {kShow, "S&how", 0, {}},
                   {0, "", MF_SEPARATOR, {}},
                   {kShow + 10, "&Send", 0, {}}}},
             Item{0, "&Tools", MF_GRAYED, {{kRun, "&Run", 0, {}}}},
             Item{0, "&Help", 0, {{kHelp, "&Help", 0, {}}}}}}};
    return t;
}

// The dialog, open on its own with the focus in its edit, counting what its
// menu and its check box do.
struct MenuRig : UiFixture {
    // Uses the fixture's ui, which exists by now because a base class is built before the members.
    Dialog dlg{RecalculationLikeTemplate(), ui};
    std::vector<uint32_t> commands;
    std::vector<intptr_t> inits;  // the index of each popup the window set up
    int flowClicks = 0;
    int infoClicks = 0;

    MenuRig() {
        // One handler for the whole range, so commands are recorded in the order they were chosen.
        dlg.OnCommandRange(kFileOpen, kShow + 10, 0, [this](uint32_t id) {
            // The command runs after the menu has let the keys go.
            EXPECT_FALSE(ui.MenuBar().IsActive());
            commands.push_back(id);
        });
        dlg.OnCommand(kFlow, BN_CLICKED, [this] { ++flowClicks; });
        dlg.OnCommand(kInfo, BN_CLICKED, [this] { ++infoClicks; });
        dlg.On(WM_INITMENUPOPUP, [this](uintptr_t, intptr_t index) {
            inits.push_back(index);
            return 0;
        });
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and can't be
        // used in a constructor.
        EXPECT_TRUE(dlg.Create());
        // The edit gets the focus so that tests can tell whether a key or a click moved it.
        dlg.GotoDlgCtrl(dlg.GetDlgItem(kValue));
    }
    void Press(uint32_t vk, uint32_t mods = 0) { UserInput::Key(ui, vk, mods); }
};

struct Press {
    uint32_t vk;
    uint32_t mods = 0;
};

TEST(MenuBarMode, TheKeysWorkTheMenuBarAsOnTheDesktop) {
    const Press f10{VK_F10}, alt{VK_MENU}, down{VK_DOWN}, up{VK_UP}, left{VK_LEFT}, right{VK_RIGHT},
        enter{VK_RETURN}, escape{VK_ESCAPE}, home{VK_HOME}, end{VK_END};
    // A letter's key code is its capital's character code, so the cases must give capitals even
    // though the menus match either case.
    const auto key = [](char c) { return Press{static_cast<uint32_t>(c)}; };
    const auto altKey = [](char c) { return Press{static_cast<uint32_t>(c), kModAlt}; };
    // kBar means that a title is highlighted with no popup down, which is also how a grayed title
    // looks when it is reached with popups on.
    constexpr int kOff = -1, kBar = 0, kDropped = 1;
    struct Case {
        const char* what;
        std::vector<Press> keys;
        int mode;  // kOff, kBar (a title highlighted), kDropped
        int title;
        // The highlighted positions from the popup inwards: {1, 0} is the first item of the
        // submenu at position 1, and an empty list means no popup is down.
        std::vector<int> items;
        std::vector<uint32_t> commands;
        // Clicks on the "&Flow" check box. A nonzero count also means that the focus is expected
        // there and no longer in the edit.
        int flowClicks = 0;
    };
    // From title 0, Left, Left, Right goes 3, 2, 3, so a grayed title is stopped at and not
    // skipped. In "&Options" three presses of S go from 0 to 2, 5 and round to 2, choosing nothing
    // since two items share the letter. Alt+F belongs to the check box while the bar is off, so
    // "&File" is reached by F10 and then F.
    const Case cases[] = {
        {"F10 highlights the first title", {f10}, kBar, 0, {}, {}},
        {"Alt released alone does the same", {alt}, kBar, 0, {}, {}},
        {"Alt again leaves", {alt, alt}, kOff, -1, {}, {}},
        {"F10 again leaves", {f10, f10}, kOff, -1, {}, {}},
        {"Right and Left move across the titles, round the ends",
         {f10, left, left, right},
         kBar,
         3,
         {},
         {}},
        {"Down drops the popup with its first item", {f10, down}, kDropped, 0, {0}, {}},
        {"Enter drops it too, and presses no button", {f10, enter}, kDropped, 0, {0}, {}},
        {"Down skips the separator", {f10, down, down}, kDropped, 0, {2}, {}},
        {"Up goes round to the last item", {f10, down, up}, kDropped, 0, {3}, {}},
        {"Home and End", {f10, down, end, home}, kDropped, 0, {0}, {}},
        {"Enter chooses the item", {f10, down, down, enter}, kOff, -1, {}, {kFileClose}},
        {"a grayed item is highlighted but not chosen",
         {f10, down, up, enter},
         kDropped,
         0,
         {3},
         {}},
        {"Alt with a title's letter drops it", {altKey('O')}, kDropped, 1, {0}, {}},
        {"an item's letter chooses it", {altKey('O'), key('L')}, kOff, -1, {}, {kLoad}},
        {"an item's letter with Alt held too", {altKey('O'), altKey('L')}, kOff, -1, {}, {kLoad}},
        {"items of one letter take the highlight in turn",
         {altKey('O'), key('S'), key('S'), key('S')},
         kDropped,
         1,
         {2},
         {}},
        {"a letter no item has does nothing", {altKey('O'), key('Z')}, kDropped, 1, {0}, {}},
        {"Right opens a submenu on its first item",
         {altKey('O'), down, right},
         kDropped,
         1,
         {1, 0},
         {}},
        {"Enter chooses in the submenu",
         {altKey('O'), down, right, down, enter},
         kOff,
         -1,
         {},
         {kReset}},
        {"a submenu's letter opens it",
         {altKey('O'), key('G'), key('P')},
         kOff,
         -1,
         {},
         {kPreferences}},
        {"Left closes the submenu", {altKey('O'), down, right, left}, kDropped, 1, {1}, {}},
        {"Escape closes the submenu", {altKey('O'), down, right, escape}, kDropped, 1, {1}, {}},
        {"Right on an item moves to the next title's popup",
         {altKey('F'), f10, key('F'), right},
         kDropped,
         1,
         {0},
         {},
         1},
        {"a grayed title is highlighted but drops nothing", {altKey('T')}, kDropped, 2, {}, {}},
        {"passing a grayed title the popups drop again after it",
         {altKey('O'), right, right},
         kDropped,
         3,
         {0},
         {}},
        {"Left from the first title goes round to the last popup",
         {f10, down, left},
         kDropped,
         3,
         {0},
         {}},
        {"Escape closes the popup and keeps the title", {altKey('H'), escape}, kBar, 3, {}, {}},
        {"a second Escape leaves", {altKey('H'), escape, escape}, kOff, -1, {}, {}},
        {"the window's own control takes its letter first", {altKey('F')}, kOff, -1, {}, {}, 1},
        {"F10, then the letter drops the title", {f10, key('F')}, kDropped, 0, {0}, {}},
        {"Alt with a letter nobody has does nothing", {altKey('Z')}, kOff, -1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig rig;
        for (const Press& p : c.keys) {
            rig.Press(p.vk, p.mods);
        }
        MenuBarMode& mode = rig.ui.MenuBar();
        EXPECT_EQ(mode.IsActive(), c.mode != kOff);
        // Owner, title and items are compared only while the bar has the keys; for kOff cases the
        // table's title and items are fillers.
        if (c.mode != kOff) {
            EXPECT_EQ(mode.Owner(), &rig.dlg);
            EXPECT_EQ(mode.Title(), c.title);
            EXPECT_EQ(mode.IsOpen(), c.mode == kDropped);
            EXPECT_EQ(mode.Items(), c.items);
        }
        EXPECT_EQ(rig.commands, c.commands);
        EXPECT_EQ(rig.flowClicks, c.flowClicks);
        // Enter and Escape would otherwise reach the dialog, where Enter presses the default
        // button.
        EXPECT_FALSE(rig.dlg.HasEnded()) << "no key reached the dialog's buttons";
        // Working the menu must not move the focus. Only the check box taking its own letter does.
        EXPECT_EQ(rig.ui.GetFocus(), rig.dlg.GetDlgItem(c.flowClicks ? kFlow : kValue));
    }
}

TEST(MenuBarMode, TheWindowSetsEachPopupUpAsItDrops) {
    MenuRig rig;
    // Takes the place of the rig's handler for this message, so it has to record the index itself.
    // If both ran, each popup would be counted twice.
    rig.dlg.On(WM_INITMENUPOPUP, [&rig](uintptr_t popup, intptr_t index) {
        rig.inits.push_back(index);
        // Nothing to load yet.
        reinterpret_cast<Menu*>(popup)->EnableMenuItem(kLoad, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    });
    rig.Press('O', kModAlt);
    // The letter finds "&Load", but the handler grayed it as the popup dropped, so the popup stays
    // and no command runs.
    rig.Press('L');
    EXPECT_TRUE(rig.commands.empty()) << "the item the window grayed as it dropped";
    rig.Press(VK_DOWN);  // "&Graphing", whose submenu is set up too
    rig.Press(VK_RIGHT);
    // The first 1 is the title "&Options", the second the position of "&Graphing" within that
    // popup.
    EXPECT_EQ(rig.inits, (std::vector<intptr_t>{1, 1}));
    // The first Escape closes the submenu and the second the popup, which leaves the title
    // highlighted for Right to move on from.
    rig.Press(VK_ESCAPE);
    rig.Press(VK_ESCAPE);
    rig.Press(VK_RIGHT);  // the grayed title: nothing drops, nothing is set up
    rig.Press(VK_DOWN);
    EXPECT_EQ(rig.inits, (std::vector<intptr_t>{1, 1}));
    rig.Press(VK_RIGHT);
    // Position 3 is "&Help". The grayed title in between added nothing to the record.
    EXPECT_EQ(rig.inits, (std::vector<intptr_t>{1, 1, 3}));
}

TEST(MenuBarMode, ItemsTakenAwayAsAPopupIsSetUpAreNeverReached) {
    MenuRig rig;
    // This runs in the middle of opening the submenu, and it removes the very item that the
    // submenu hangs from. The highlight in "&Options" stood at position 1, where there is no item
    // any more.
    rig.dlg.On(WM_INITMENUPOPUP, [&rig](uintptr_t popup, intptr_t) {
        // Setting "&Graphing" up, the window leaves only "&Load" in "&Options".
        if (reinterpret_cast<Menu*>(popup)->GetMenuItemID(0) == kPreferences) {
            Menu& options = *rig.dlg.GetMenu()->GetSubMenu(1);
            // Removing always at position 1 works because the later items move up. Five rounds
            // take the six entries down to "&Load".
            while (options.GetMenuItemCount() > 1) {
                options.RemoveMenu(1, MF_BYPOSITION);
            }
        }
        return 0;
    });
    rig.Press('O', kModAlt);
    rig.Press(VK_DOWN);
    rig.Press(VK_RIGHT);
    // None of these keys may run a command, neither one from the submenu that lost its parent nor
    // one from a position past the end of "&Options".
    rig.Press(VK_RETURN);
    rig.Press(VK_ESCAPE);
    rig.Press(VK_RETURN);
    rig.Press(VK_RIGHT);
    EXPECT_TRUE(rig.commands.empty());
    EXPECT_EQ(rig.ui.MenuBar().Title(), 2) << "Right went on to the next title";
    // Back at "&Options" only "&Load" is left, so Down can land nowhere else and Enter chooses it.
    rig.Press(VK_LEFT);
    rig.Press(VK_DOWN);
    rig.Press(VK_RETURN);
    EXPECT_EQ(rig.commands, std::vector<uint32_t>{kLoad});
}

TEST(MenuBarMode, NothingUnderAGrayedTitleIsChosen) {
    MenuRig rig;
    rig.Press('T', kModAlt);
    // "&Run" itself is not grayed. It is out of reach only because its title is.
    rig.Press('R');
    rig.Press(VK_DOWN);
    rig.Press(VK_RETURN);
    EXPECT_FALSE(UserInput::ChooseMenu(rig.dlg, kRun)) << "nor by the mouse";
    EXPECT_TRUE(rig.commands.empty());
    EXPECT_FALSE(rig.ui.MenuBar().IsActive());
    // By position, since a title has no command id of its own (its id is 0). The same two keys
    // then choose "&Run", which shows that the gray title was all that held it back.
    rig.dlg.GetMenu()->EnableMenuItem(2, MF_BYPOSITION | MF_ENABLED);
    rig.Press('T', kModAlt);
    rig.Press('R');
    EXPECT_EQ(rig.commands, std::vector<uint32_t>{kRun});
}

TEST(MenuBarMode, EndsWhenTheWindowCanNoLongerTakeTheKeys) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing and get their
        // rig as an argument.
        void (*change)(MenuRig&);
    };
    const Case cases[] = {
        {"disabled", [](MenuRig& r) { r.dlg.EnableWindow(false); }},
        {"hidden", [](MenuRig& r) { r.dlg.ShowWindow(SW_HIDE); }},
        {"gone", [](MenuRig& r) { r.dlg.DestroyWindow(); }},
        {"its menu bar taken away", [](MenuRig& r) { r.dlg.SetMenu(nullptr); }},
        {"a modal dialog opening over it", [](MenuRig& r) { r.ui.PushModal(&r.dlg); }},
        {"a choice made with the mouse", [](MenuRig& r) { UserInput::ChooseMenu(r.dlg, kHelp); }},
        {"a press on a control", [](MenuRig& r) { UserInput::Click(*r.dlg.GetDlgItem(kValue)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuRig rig;
        // Each change is made with a popup down, the state with the most to undo.
        rig.Press('O', kModAlt);
        ASSERT_TRUE(rig.ui.MenuBar().IsActive());
        c.change(rig);
        EXPECT_FALSE(rig.ui.MenuBar().IsActive());
        // The owner must be dropped as well, or the mode would go on pointing at a window that may
        // be destroyed.
        EXPECT_EQ(rig.ui.MenuBar().Owner(), nullptr);
        // Run for every case, though only one pushed a modal state. It undoes that push before the
        // rig goes.
        rig.ui.PopModal(&rig.dlg);
    }
}

// Alt with punctuation arrives as its character: the dialog's "&?" button
// takes it, but not while the menu bar has the keys, where a letter's
// character is the menu's as its key is.
TEST(MenuBarMode, AltWithPunctuationIsTheMenusWhileItIsOn) {
    MenuRig rig;
    UserInput::SysChar(rig.ui, U'?');
    EXPECT_EQ(rig.infoClicks, 1);
    // The button's press may have taken the focus, and the last check of this test needs it in the
    // edit.
    rig.dlg.GotoDlgCtrl(rig.dlg.GetDlgItem(kValue));
    rig.Press('O', kModAlt);
    UserInput::SysChar(rig.ui, U'?');
    EXPECT_EQ(rig.infoClicks, 1) << "no press under the open menu";
    EXPECT_TRUE(rig.ui.MenuBar().IsOpen());
    EXPECT_EQ(rig.ui.MenuBar().Title(), 1);
    // A small letter, unlike the capitals that key codes need: as a character it still finds
    // "&Load".
    UserInput::SysChar(rig.ui, U'l');
    EXPECT_EQ(rig.commands, std::vector<uint32_t>{kLoad});
    EXPECT_FALSE(rig.ui.MenuBar().IsActive());
    EXPECT_EQ(rig.ui.GetFocus(), rig.dlg.GetDlgItem(kValue));
}

TEST(MenuBarMode, AWindowWithoutAMenuBarLeavesF10AndAltAlone) {
    UiFixture f;
    static const DialogTemplate t{
        kNoMenuTemplate,
        "Settings",
        {0, 0, 100, 60},
        WS_POPUP,
        {dlg::EditText(kValue, {5, 5, 60, 15}), dlg::DefPushButton("&OK", IDOK, {5, 30, 50, 45})},
        {}};
    Dialog d(t, f.ui);
    ASSERT_TRUE(d.Create());
    // F10, Alt alone and Alt with a letter are the three ways into a menu bar, and none may switch
    // the mode on here.
    for (uint32_t vk : {VK_F10, VK_MENU, static_cast<uint32_t>('F')}) {
        UserInput::Key(f.ui, vk, vk == 'F' ? kModAlt : 0);
        EXPECT_FALSE(f.ui.MenuBar().IsActive());
    }
    EXPECT_FALSE(d.HasEnded());
    // A menu bar's popup the mouse dropped takes the keys too.
    MenuRig rig;
    // Opened this way the popup starts with no item highlighted, shown as -1, where a popup
    // dropped by key starts on item 0. Down then goes to the first item, "&Open".
    ASSERT_TRUE(rig.ui.MenuBar().Open(rig.dlg, 0));
    EXPECT_EQ(rig.ui.MenuBar().Items(), std::vector<int>{-1}) << "nothing highlighted yet";
    rig.Press(VK_DOWN);
    rig.Press(VK_RETURN);
    EXPECT_EQ(rig.commands, std::vector<uint32_t>{kFileOpen});
}

}  // namespace menubar
}  // namespace
}  // namespace platform
