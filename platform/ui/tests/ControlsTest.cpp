/*
 * Drives windows, controls, menus and dialogs with simulated input and direct calls, then checks
 * the state and the notifications that result. Apart from the last menu test, the tests start from
 * a fresh UiFixture and build either a plain parent window with controls or a dialog from a
 * template. Input goes in through UserInput or a control's own click, drag and step methods; the
 * control changes itself and reports to its parent, where a Recorder keeps what arrived. Comparing
 * whole lists of recorded messages checks order and also proves that silent operations stayed
 * silent. Popup menus and modal dialogs are answered by a script that must be queued on the
 * fixture's host before the call that opens them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserInput.h"

namespace platform {
namespace {

// A parent window that records the notifications of its children.
struct Recorder {
    // The handlers capture this, so a Recorder must stay at its address while the parent can still
    // receive messages. Tests declare it after the parent and before the controls, so the controls
    // are destroyed first.
    explicit Recorder(Window& parent) {
        parent.On(WM_COMMAND, [this](uintptr_t w, intptr_t) {
            // WM_COMMAND packs the control's id in the low word and the notification code in the
            // high word.
            commands.push_back({LoWord(w), HiWord(w)});
            return 0;
        });
        parent.On(WM_NOTIFY, [this](uintptr_t, intptr_t l) {
            // Notification structures begin with an NMHDR, so the code can be read before the full
            // type is known.
            auto* hdr = reinterpret_cast<NMHDR*>(l);
            notifies.push_back(hdr->code);
            // Runs while the control is still inside its notification, so a callback sees the
            // control's state at that very moment.
            if (onNotify) {
                onNotify(hdr->code);
            }
            // The cast to NMLISTVIEW is valid for this code, not for notifications in general.
            // Changes that were merely asked about are not listed here, just those that took
            // place.
            if (hdr->code == LVN_ITEMCHANGED) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
                changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
            }
            // The same answer goes back for whatever notification arrives. It matters to controls
            // that ask before a change, such as with LVN_ITEMCHANGING or TCN_SELCHANGING, where
            // non-zero forbids it.
            return refuse ? 1 : 0;
        });
    }
    struct Command {
        uint32_t id;
        uint32_t code;
        bool operator==(const Command&) const = default;
    };
    struct Change {
        int item;
        uint32_t oldState;
        uint32_t newState;
        bool operator==(const Change&) const = default;
    };
    std::vector<Command> commands;
    // Holds codes without the sender's id, so controls sharing one parent mix their entries here.
    std::vector<uint32_t> notifies;
    std::vector<Change> changes;
    bool refuse = false;
    std::function<void(uint32_t)> onNotify;
};

// Runs each case in a new fixture, so text, focus and the modified flag cannot carry over from one
// to the next.
TEST(Edit, TypingHonoursLimitNumberOnlyAndReadOnly) {
    struct Case {
        const char* name;
        uint32_t style;
        int limit;
        const char* typed;
        const char* expected;
        bool modified;
    };
    // A limit of 0 stands for no limit. In the UTF-16 case "a" takes one unit and the first
    // four-byte character two, which fills the limit of 3, so the second such character is refused
    // whole rather than split.
    const Case cases[] = {
        {"plain", 0, 0, "ab1", "ab1", true},
        {"limit cuts further typing", 0, 3, "abcdef", "abc", true},
        {"limit counts characters, not bytes", 0, 2, "\xC2\xB5\xC2\xB5x", "\xC2\xB5\xC2\xB5", true},
        // As a file's UTF-16 field holds it: a character beyond the
        // 16-bit range takes two.
        {"limit counts UTF-16 units", 0, 3, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "a\xF0\x9F\x98\x80", true},
        {"number only refuses other characters", ES_NUMBER, 0, "1a-2.", "12", true},
        {"read only takes nothing", ES_READONLY, 0, "abc", "old", false},
        {"backspace removes", 0, 0, "ab\b", "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f;
        Window parent(f.ui, "parent");
        Recorder rec(parent);
        Edit edit;
        ASSERT_TRUE(edit.Create(parent, 5, {}, WS_VISIBLE | WS_TABSTOP | c.style));
        edit.SetLimitText(c.limit);
        // Setting the text from the program works on a read-only edit too, which gives that case
        // an "old" text that typing must leave alone.
        edit.SetWindowText(c.style & ES_READONLY ? "old" : "");
        EXPECT_FALSE(edit.GetModify()) << "SetWindowText clears the modified flag";
        edit.SetFocus();
        UserInput::Type(f.ui, c.typed);
        EXPECT_EQ(edit.GetWindowText(), c.expected);
        EXPECT_EQ(edit.GetModify(), c.modified);
    }
}

// With a limit of 1, "a" is accepted and gives EN_UPDATE then EN_CHANGE, while "b" is refused and
// gives EN_MAXTEXT alone. Selecting the text sends nothing, and deleting it gives the second
// update and change pair.
TEST(Edit, NotifiesChangesAndMaxText) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    Edit edit;
    ASSERT_TRUE(edit.Create(parent, 5, {}));
    edit.SetLimitText(1);
    edit.SetFocus();
    UserInput::Type(f.ui, "ab");
    // From 0 to -1 selects the whole text, so the one Delete key empties the edit.
    edit.SetSel(0, -1);
    UserInput::Key(f.ui, VK_DELETE);
    EXPECT_EQ(edit.GetWindowText(), "");
    using C = Recorder::Command;
    EXPECT_EQ(rec.commands, (std::vector<C>{{5, EN_SETFOCUS},
                                            {5, EN_UPDATE},
                                            {5, EN_CHANGE},
                                            {5, EN_MAXTEXT},
                                            {5, EN_UPDATE},
                                            {5, EN_CHANGE}}));
}

// The colour request goes to the edit with the kind its state calls for; an
// edit that answers none keeps the system's colours.
TEST(Edit, AsksForItsColoursByItsState) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Edit edit;
    ASSERT_TRUE(edit.Create(parent, 5, {}));
    CtlColors colors;
    // No handler is installed yet, so the request finds no answer and returns false.
    EXPECT_FALSE(edit.GetCtlColors(colors));

    std::vector<uint32_t> asked;
    const auto answer = [&](uint32_t kind) {
        // kind is captured by value because the parameter of answer is gone by the time the
        // handler runs. The message carries a pointer to the CtlColors to fill in, and a non-zero
        // return says that it was filled.
        edit.On(kind, [&, kind](uintptr_t w, intptr_t) -> intptr_t {
            asked.push_back(kind);
            auto* c = reinterpret_cast<CtlColors*>(w);
            c->text = Rgb(255, 0, 0);
            c->background = kind == WM_CTLCOLOREDIT ? Rgb(175, 0, 0) : Rgb(1, 2, 3);
            return 1;
        });
    };
    answer(WM_CTLCOLOREDIT);
    answer(WM_CTLCOLORSTATIC);
    ASSERT_TRUE(edit.GetCtlColors(colors));
    EXPECT_EQ(colors.background, Rgb(175, 0, 0));
    edit.SetReadOnly(true);
    ASSERT_TRUE(edit.GetCtlColors(colors));
    // Read-only is lifted first, so that the disabled parent alone is what makes the next request
    // a WM_CTLCOLORSTATIC one.
    edit.SetReadOnly(false);
    parent.EnableWindow(false);
    ASSERT_TRUE(edit.GetCtlColors(colors));
    EXPECT_EQ(colors.text, Rgb(255, 0, 0));
    EXPECT_EQ(colors.background, Rgb(1, 2, 3));
    EXPECT_EQ(asked,
              (std::vector<uint32_t>{WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC, WM_CTLCOLORSTATIC}));
}

TEST(Button, ClicksToggleChecksAndRadioGroups) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    Button box3, radioA, radioB, radioC, push;
    // WS_GROUP starts a new radio group, and the group runs until the next control that has it.
    // Creation order therefore matters: radioA and radioB form one group, radioC begins another.
    ASSERT_TRUE(box3.Create(parent, 1, {}, WS_VISIBLE | BS_AUTO3STATE));
    ASSERT_TRUE(radioA.Create(parent, 2, {}, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON));
    ASSERT_TRUE(radioB.Create(parent, 3, {}, WS_VISIBLE | BS_AUTORADIOBUTTON));
    ASSERT_TRUE(radioC.Create(parent, 4, {}, WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON));
    ASSERT_TRUE(push.Create(parent, 5, {}, WS_VISIBLE | BS_PUSHBUTTON));

    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        // Three clicks take the three-state box through a full cycle, from unchecked over checked
        // and indeterminate back to unchecked.
        UserInput::Click(box3);
        states.push_back(box3.GetCheck());
    }
    EXPECT_EQ(states, (std::vector<int>{BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}));

    radioC.SetCheck(BST_CHECKED);
    // Clicking radioA and then radioB shows that the second click clears the first button. radioC
    // was checked beforehand and has to survive both clicks.
    UserInput::Click(radioA);
    UserInput::Click(radioB);
    EXPECT_EQ(radioA.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(radioB.GetCheck(), BST_CHECKED);
    EXPECT_EQ(radioC.GetCheck(), BST_CHECKED) << "another group";
    EXPECT_EQ(parent.GetCheckedRadioButton(2, 3), 3u);

    // The pushed state lasts from button down to button up.
    UserInput::MouseDown(push);
    EXPECT_TRUE(push.GetState() & BST_PUSHED);
    UserInput::MouseUp(push);
    EXPECT_FALSE(push.GetState() & BST_PUSHED);

    // A disabled button does not click.
    push.EnableWindow(false);
    EXPECT_FALSE(UserInput::Click(push));
    // Three clicks on the box, two on radio buttons and one press and release of the push button
    // make six commands. SetCheck and the click on the disabled button add none.
    EXPECT_EQ(rec.commands.size(), 3u + 2u + 1u);
}

TEST(ComboBox, SortedItemsDataAndSelection) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    ComboBox combo;
    ASSERT_TRUE(combo.Create(parent, 7, {}, WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT));
    for (const char* s : {"pear", "Apple", "fig"}) {
        // AddString returns the index where sorting placed the item, so the data must be set
        // through that result and not through a loop counter. "pear" goes in at 0, "Apple" at 0
        // before it and "fig" at 1 between them, and the data moves along with its item.
        combo.SetItemData(combo.AddString(s), s[0]);
    }
    EXPECT_EQ(combo.GetLBText(0), "Apple");
    EXPECT_EQ(combo.GetLBText(2), "pear");
    EXPECT_EQ(combo.GetItemData(1), 'f');
    // Index 5 is past the end, so the call reports CB_ERR instead of data.
    EXPECT_EQ(combo.GetItemData(5), CB_ERR);
    // Starting at -1 searches from the first item. The match covers the whole string but ignores
    // case.
    EXPECT_EQ(combo.FindStringExact(-1, "FIG"), 1);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetWindowText(), "pear");
    EXPECT_TRUE(rec.commands.empty()) << "programmatic changes notify nothing";
    // The return value is the number of items left. Removing item 0 shifts "pear" from index 2 to
    // 1, and the selection shifts with it.
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetCurSel(), 1) << "selection follows its item";
    // An index out of range fails and also clears the current selection, which empties the window
    // text.
    EXPECT_EQ(combo.SetCurSel(9), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    // ChooseItem acts as the user would and so notifies, unlike SetCurSel. The selection change is
    // told last, after the list has closed.
    combo.ChooseItem(0);
    using C = Recorder::Command;
    EXPECT_EQ(rec.commands,
              (std::vector<C>{
                  {7, CBN_DROPDOWN}, {7, CBN_SELENDOK}, {7, CBN_CLOSEUP}, {7, CBN_SELCHANGE}}));
}

// Check boxes are kept in the item state as a state image, index 1 for unchecked and 2 for
// checked. Checking a row is thus an ordinary state change and arrives in the same recorded list
// as selection and focus.
TEST(ListView, ItemsStatesAndCheckBoxesNotifyChanges) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    ListView list;
    ASSERT_TRUE(list.Create(parent, 9, {}, WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, "Name");
    list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80);
    for (int i = 0; i < 3; ++i) {
        const int item = list.InsertItem(i, "row" + std::to_string(i), 100 + i);
        list.SetItemText(item, 1, std::to_string(i * 10));
    }
    EXPECT_EQ(list.GetItemText(2, 1), "20");
    EXPECT_EQ(list.GetItemData(1), 101);
    EXPECT_FALSE(list.GetCheck(0));

    // Unlike the combo box, a list view reports state changes made by the program, so this call
    // accounts for the first recorded entry.
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // With single selection the click first takes the selection from row 0, then gives row 2
    // selection and focus in one change. That makes two entries, in this order.
    list.ClickItem(2);
    EXPECT_EQ(list.GetSelectedCount(), 1) << "single selection";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    // Clicking the box changes the state image of row 1 and neither selects nor focuses the row.
    list.ClickCheckBox(1);
    EXPECT_TRUE(list.GetCheck(1));

    using Ch = Recorder::Change;
    const uint32_t unchecked = IndexToStateImageMask(1);
    const uint32_t checked = IndexToStateImageMask(2);
    // Inserting the rows leaves no entry here, and the old state of a fresh row already contains
    // the unchecked image.
    EXPECT_EQ(rec.changes, (std::vector<Ch>{
                               {0, unchecked, unchecked | LVIS_SELECTED},
                               {0, unchecked | LVIS_SELECTED, unchecked},
                               {2, unchecked, unchecked | LVIS_SELECTED | LVIS_FOCUSED},
                               {1, unchecked, checked},
                           }));
    // A refused change (LVN_ITEMCHANGING answered non-zero) does not happen.
    rec.refuse = true;
    EXPECT_FALSE(list.SetCheck(0, true));
    EXPECT_FALSE(list.GetCheck(0));
}

TEST(Menu, InitPopupHookDecidesWhatCanBeChosen) {
    UiFixture f;
    static const DialogTemplate t{
        20,
        "Menu",
        {},
        WS_POPUP,
        {dlg::PushButton("&OK", IDOK, {})},
        MenuTemplate{
            1,
            {{0,
              "&File",
              0,
              {{401, "&Open", 0, {}}, {0, "", MF_SEPARATOR, {}}, {402, "&Save", 0, {}}}}}}};
    Dialog d(t, f.ui);
    bool dirty = false;
    int inits = 0;
    std::vector<uint32_t> chosen;
    // The message arrives before the chosen item is tested, so what the handler enables or grays
    // decides the choice being made. Its first parameter carries the popup that is about to open.
    d.On(WM_INITMENUPOPUP, [&](uintptr_t w, intptr_t) {
        ++inits;
        auto* popup = reinterpret_cast<Menu*>(w);
        popup->EnableMenuItem(402, MF_BYCOMMAND | (dirty ? MF_ENABLED : MF_GRAYED));
        popup->CheckMenuItem(401, MF_BYCOMMAND | MF_CHECKED);
        return 0;
    });
    d.OnCommandRange(401, 402, 0, [&](uint32_t id) { chosen.push_back(id); });
    ASSERT_TRUE(d.Create());
    // dirty is still false, so the handler grays 402 just before the choice and no command is
    // sent.
    EXPECT_FALSE(UserInput::ChooseMenu(d, 402)) << "grayed by the hook";
    dirty = true;
    EXPECT_TRUE(UserInput::ChooseMenu(d, 402));
    EXPECT_TRUE(UserInput::ChooseMenu(d, 401));
    EXPECT_FALSE(UserInput::ChooseMenu(d, 999));
    EXPECT_EQ(chosen, (std::vector<uint32_t>{402, 401}));
    // The two choices of 402 and the one of 401 open the popup. The unknown id 999 belongs to no
    // popup and opens none.
    EXPECT_EQ(inits, 3);
    EXPECT_EQ(d.GetMenu()->GetMenuState(401, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(d.GetMenu()->GetSubMenu(0)->GetMenuItemID(1), 0u) << "separator";
}

TEST(Menu, ContextMenuOfAControlReachesTheDialog) {
    UiFixture f;
    static const DialogTemplate t{21, "Ctx", {}, WS_POPUP, {dlg::EditText(5, {})}, {}};
    Dialog d(t, f.ui);
    Menu popup;
    popup.AppendMenu(MF_STRING, 601, "&Copy");
    popup.AppendMenu(MF_STRING | MF_GRAYED, 602, "&Paste");
    std::vector<uint32_t> chosen;
    // A right click on the edit ends up in this handler of the dialog. The first parameter is the
    // control clicked, and the second packs the position with x in its low word.
    d.On(WM_CONTEXTMENU, [&](uintptr_t w, intptr_t l) {
        EXPECT_EQ(reinterpret_cast<Window*>(w)->GetDlgCtrlID(), 5u);
        popup.TrackPopupMenu(TPM_LEFTALIGN, static_cast<int>(LoWord(static_cast<uintptr_t>(l))), 0,
                             d);
        return 0;
    });
    d.OnCommandRange(601, 602, 0, [&](uint32_t id) { chosen.push_back(id); });
    ASSERT_TRUE(d.Create());
    // The expectations are used up in order: the first right click chooses 601, the second closes
    // its menu with 0, which means nothing was chosen. They must be queued before the clicks.
    f.host.ExpectPopupMenu(601, [](const Menu& m) { EXPECT_FALSE(m.IsCommandEnabled(602)); })
        .ExpectPopupMenu(0);
    UserInput::RightClick(*d.GetDlgItem(5), 12, 3);
    UserInput::RightClick(*d.GetDlgItem(5), 12, 3);
    EXPECT_TRUE(chosen.empty()) << "the command is posted";
    // The chosen command waits in the message queue, so its handler does not run until the loop
    // does.
    f.loop.RunUntilIdle();
    EXPECT_EQ(chosen, (std::vector<uint32_t>{601}));
}

// Puts several controls under one parent and one Recorder. The counts at the end cover the whole
// test, so a step, click or drag added anywhere in between can change them.
TEST(Controls, SpinSliderTabTreeProgressAndGrid) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);

    Edit buddy;
    SpinButton spin;
    // UDS_AUTOBUDDY pairs the spin button with the control created just before it, so buddy must
    // come first. UDS_SETBUDDYINT then writes the position into it as text.
    ASSERT_TRUE(buddy.Create(parent, 1, {}));
    ASSERT_TRUE(spin.Create(parent, 2, {}, WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT));
    spin.SetRange(0, 3);
    spin.SetPos(2);
    spin.Step(1);
    // The first step goes from 2 to 3, the second is held at 3. Both still send UDN_DELTAPOS,
    // which the count of 2 at the end relies on.
    spin.Step(1);
    EXPECT_EQ(spin.GetPos(), 3) << "stops at the end without UDS_WRAP";
    EXPECT_EQ(buddy.GetWindowText(), "3");

    Slider slider;
    ASSERT_TRUE(slider.Create(parent, 3, {}));
    slider.SetRange(10, 20);
    // Dragging to 25 goes beyond the range of 10 to 20, so the position is clamped to 20.
    slider.Drag(25);
    EXPECT_EQ(slider.GetPos(), 20);

    TabCtrl tab;
    ASSERT_TRUE(tab.Create(parent, 4, {}));
    tab.InsertItem(0, "One");
    tab.InsertItem(1, "Two");
    // Makes the Recorder answer non-zero, so TCN_SELCHANGING is refused and the first tab stays
    // selected. It has to be reset before the same click can succeed.
    rec.refuse = true;
    tab.ClickTab(1);
    EXPECT_EQ(tab.GetCurSel(), 0) << "TCN_SELCHANGING refused";
    rec.refuse = false;
    tab.ClickTab(1);
    EXPECT_EQ(tab.GetCurSel(), 1);
    // Marks where the list of notifications stands, so that the comparison below sees the double
    // clicks alone.
    const auto before = static_cast<long>(rec.notifies.size());
    // The first double click moves the selection from tab 1 to tab 0 and so adds the two selection
    // messages. The second finds tab 0 already selected and sends NM_DBLCLK alone.
    tab.DoubleClickTab(0);
    tab.DoubleClickTab(0);
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_EQ(std::vector<uint32_t>(rec.notifies.begin() + before, rec.notifies.end()),
              (std::vector<uint32_t>{TCN_SELCHANGING, TCN_SELCHANGE, NM_DBLCLK, NM_DBLCLK}))
        << "the first click of a double click chooses the tab";

    TreeView tree;
    ASSERT_TRUE(tree.Create(parent, 5, {}));
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM a = tree.InsertItem("a", root);
    const HTREEITEM b = tree.InsertItem("b", root);
    // TVI_FIRST puts the item ahead of its siblings although it was inserted last, which gives the
    // order first, a, b.
    const HTREEITEM first = tree.InsertItem("first", root, TVI_FIRST);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    tree.Expand(root, TVE_EXPAND);
    tree.ClickItem(a);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    // Deleting the root removes its children as well, including the selected item, so the
    // selection becomes 0. No TVN_SELCHANGED comes from it: the single one counted below belongs
    // to the click on a.
    tree.DeleteItem(root);
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(tree.GetSelectedItem(), 0u);

    ProgressBar progress;
    ASSERT_TRUE(progress.Create(parent, 6, {}));
    progress.SetRange(0, 20);
    progress.SetStep(15);
    progress.StepIt();
    // The first step reaches 15, the second would reach 30, which is past 20, and wraps to 30 - 20
    // = 10.
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 10) << "wraps past the end";

    Grid grid;
    ASSERT_TRUE(grid.Create(parent, 7, {0, 0, 120, 50}));
    grid.SetCols(31);
    grid.SetRows(7);
    grid.SetTextMatrix(1, 0, "CO2");
    // The cell where the drag starts becomes the current cell, and the cell where it ends becomes
    // the end of the selection.
    grid.DragSelect(1, 3, 1, 5);
    EXPECT_EQ(grid.GetCol(), 3);
    EXPECT_EQ(grid.GetColSel(), 5);
    // The cell pressed is the selection when the anchor's new cell is told.
    int endAtEnter = -1;
    // Reads the grid from inside GN_ENTERCELL to check that the selection's end has already moved
    // when the new cell is announced. Looking after the click could not show that order.
    rec.onNotify = [&](uint32_t code) {
        if (code == GN_ENTERCELL) {
            endAtEnter = grid.GetColSel();
        }
    };
    grid.ClickCell(1, 8);
    EXPECT_EQ(endAtEnter, 8);
    EXPECT_EQ(grid.GetColSel(), 8);
    // Column 0 holds the row labels, so a click there selects the whole row, and the selection
    // ends at the last column, 31 - 1 = 30.
    grid.ClickCell(2, 0);
    EXPECT_TRUE(grid.GetRowSelection());
    EXPECT_EQ(grid.GetColSel(), 30);
    for (int c = 0; c < 31; ++c) {
        grid.SetColWidth(c, 550);
    }
    // A column counts as visible when it fits completely. At 15 twips to the pixel 120 px are 1800
    // twips: columns 0 to 2 end at 1650, while column 3 would end at 2200.
    EXPECT_TRUE(grid.GetColIsVisible(2));
    EXPECT_FALSE(grid.GetColIsVisible(3)) << "120 px hold the label and two columns of 550 twips";
    // The label column stays in place, so columns 10 and 11 take the room that 1 and 2 had.
    grid.SetLeftCol(10);
    EXPECT_TRUE(grid.GetColIsVisible(11));
    EXPECT_FALSE(grid.GetColIsVisible(2));

    EXPECT_EQ(std::count(rec.notifies.begin(), rec.notifies.end(), UDN_DELTAPOS), 2);
    EXPECT_EQ(std::count(rec.notifies.begin(), rec.notifies.end(), TVN_SELCHANGED), 1);
    // One GN_MOUSEUP comes from the drag and one from each of the two cell clicks.
    EXPECT_EQ(std::count(rec.notifies.begin(), rec.notifies.end(), GN_MOUSEUP), 3);
}

// Tabs wider than their control: the desktop's scroll arrows stand at the
// row's right end; the row scrolls by whole tabs as far as the last one
// needs, the selection staying; a tab selected by the keys or the program
// comes into view; a control wide enough has no arrows.
TEST(TabCtrl, TabsThatDoNotFitScrollBehindArrowsAndTheSelectedOneComesIntoView) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    TabCtrl tab;
    const char* texts[] = {"&Analyser A/D Reads", "&Temperature && HQV State", "&Flows",
                           "Auto &Cuvette",       "&Batteries && Voltages",    "&Report"};
    ASSERT_TRUE(tab.Create(parent, 4, {0, 0, 300, 200}, WS_CHILD | WS_VISIBLE));
    for (int i = 0; i < 6; ++i) {
        tab.InsertItem(i, texts[i]);
    }
    // Asks the control anew on each call, so it can be used before and after scrolling or
    // resizing.
    const auto inView = [&] {
        std::vector<int> shown;
        for (int i = 0; i < tab.GetItemCount(); ++i) {
            if (tab.IsTabInView(i)) {
                shown.push_back(i);
            }
        }
        return shown;
    };
    ASSERT_TRUE(tab.HasScrollArrows());
    // The two arrows together take the last 2 * kArrowWidth pixels of the 300 px wide control,
    // over the 20 px height of the tab row.
    EXPECT_EQ(tab.GetScrollArrowsRect(), (Rect{300 - 2 * TabCtrl::kArrowWidth, 0, 300, 20}));
    EXPECT_EQ(inView().front(), 0);
    EXPECT_FALSE(tab.IsTabInView(5));
    EXPECT_FALSE(tab.CanScroll(-1));
    EXPECT_FALSE(tab.ScrollTabs(-1)) << "nothing left of the first tab";

    // The arrow, clicked until it stops: the last tab in view, wholly left
    // of the arrows; the selection stays where it was.
    int clicks = 0;
    // ScrollTabs returns false once it cannot move any further, which ends the loop.
    while (tab.ScrollTabs(1)) {
        ++clicks;
        Rect r;
        tab.GetItemRect(tab.GetFirstVisible(), r);
        EXPECT_EQ(r.left, 2) << "the first tab in view starts the row";
    }
    EXPECT_GT(clicks, 0);
    EXPECT_FALSE(tab.CanScroll(1));
    EXPECT_TRUE(tab.IsTabInView(5));
    Rect last;
    ASSERT_TRUE(tab.GetItemRect(5, last));
    EXPECT_LE(last.right, tab.GetScrollArrowsRect().left);
    Rect gone;
    // A tab scrolled out of view still has a rectangle, which lies to the left of the point where
    // the row starts.
    ASSERT_TRUE(tab.GetItemRect(0, gone));
    EXPECT_LT(gone.right, 3) << "scrolled out on the left";
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_TRUE(rec.notifies.empty()) << "scrolling tells the parent nothing";

    // The program selects the first tab again; the keys walk to the last.
    tab.SetCurSel(0);
    // Tab 0 was selected already, yet selecting it again brings it back into view. Scrolling does
    // not touch the selection, so the call must not be skipped as a change to the same value.
    EXPECT_EQ(tab.GetFirstVisible(), 0);
    for (int i = 1; i < 6; ++i) {
        // The key message goes straight to the control, so the test does not depend on the focus.
        tab.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(tab.GetCurSel(), i);
        EXPECT_TRUE(tab.IsTabInView(i)) << "the selected tab " << i << " shows";
    }
    tab.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(tab.IsTabInView(4));

    // Wide enough: no arrows, every tab in view from the left.
    tab.MoveWindow(0, 0, 1000, 200);
    // Widening the control also takes back the scrolling left over from the key presses, so the
    // row starts at tab 0 again.
    EXPECT_FALSE(tab.HasScrollArrows());
    EXPECT_EQ(tab.GetFirstVisible(), 0);
    EXPECT_EQ(inView(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// Data exchange of check boxes, radio groups and lists.
TEST(DataExchange, ChecksRadiosAndLists) {
    UiFixture f;
    // Must be static: the local class below uses it in its constructor, and a local class cannot
    // use automatic variables of the enclosing function.
    static const DialogTemplate t{
        30,
        "DDX",
        {},
        WS_POPUP,
        {dlg::CheckBox("&Box", 11, {}), dlg::AutoRadio("&A", 12, {}, WS_GROUP | WS_TABSTOP),
         dlg::AutoRadio("&B", 13, {}), dlg::AutoRadio("&C", 14, {}),
         dlg::Combo(15, {}, CBS_DROPDOWNLIST | WS_GROUP), dlg::List(16, {}),
         dlg::PushButton("OK", IDOK, {}, WS_GROUP)},
        {}};
    struct DdxDlg : Dialog {
        explicit DdxDlg(Ui& ui) : Dialog(t, ui) {}
        int box = 1;
        int radio = 2;
        int combo = 1;
        int list = 0;
        ComboBox comboCtl;
        // The base call comes first, since comboCtl has to be attached by DDX_Control before
        // strings can be added to it. UpdateData(false) follows the filling because an index can
        // select an item just when that item exists: combo = 1 needs "y" in the list.
        bool OnInitDialog() override {
            Dialog::OnInitDialog();
            comboCtl.AddString("x");
            comboCtl.AddString("y");
            GetDlgItemAs<ListBox>(16)->AddString("l");
            UpdateData(false);
            return true;
        }
        // Serves both directions: members to controls with UpdateData(false), and controls to
        // members when OK is clicked. DDX_Control stands first, so the index exchange for 15 works
        // on the attached control.
        void DoDataExchange(DataExchange& dx) override {
            DDX_Control(dx, 15, comboCtl);
            DDX_Check(dx, 11, box);
            // Takes the first button of the group and exchanges a zero-based index within it, so
            // radio = 2 stands for control 14.
            DDX_Radio(dx, 12, radio);
            DDX_CBIndex(dx, 15, combo);
            DDX_LBIndex(dx, 16, list);
        }
    } d(f.ui);
    // Queued before DoModal, which runs the script while it is open. The first step checks what
    // the members put into the controls; the later ones change the box, the radio group and the
    // combo box, and OK carries the results back.
    f.host.ExpectDialog(30, [](ScriptedHost::DialogScript& s) {
        s.Do([](Dialog& d) {
             EXPECT_EQ(d.IsDlgButtonChecked(11), BST_CHECKED);
             EXPECT_EQ(d.GetCheckedRadioButton(12, 14), 14u);
             EXPECT_EQ(d.GetDlgItemText(15), "y");
         })
            .Click(11)
            .Focus(13)
            .Key(VK_UP)
            .Select(15, 0)
            .Click(IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.box, 0);
    EXPECT_EQ(d.radio, 0) << "the arrow key moved the check to A";
    EXPECT_EQ(d.combo, 0);
    EXPECT_EQ(d.list, 0);
    // comboCtl is a member and outlives the dialog's window, but it is detached from its control
    // once the dialog has closed.
    EXPECT_FALSE(d.comboCtl.IsWindow());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Enter adds a line break when the edit is multi-line and also has ES_WANTRETURN; otherwise it
// goes to the dialog and ends it. The "b" typed afterwards tells the cases apart, since it lands
// after "\r\n" or nowhere.
TEST(Edit, MultiLineTakesEnterOnlyWithWantReturn) {
    struct Case {
        uint32_t style;
        const char* expected;
        bool dialogEnded;
    };
    // Enter that ends the dialog: the next key reaches no field of it.
    const Case cases[] = {
        {ES_MULTILINE | ES_WANTRETURN, "a\r\nb", false},
        {ES_MULTILINE, "a", true},
        {0, "a", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        UiFixture f;
        // Static and assigned anew for each case, so the template outlives the dialog built from
        // it.
        static DialogTemplate t;
        t = DialogTemplate{40, "Notes", {}, WS_POPUP, {dlg::EditText(5, {}, c.style)}, {}};
        Dialog d(t, f.ui);
        // Create returns at once, unlike DoModal, so the test can type into the dialog and still
        // read the field after it has ended. No focus call is needed, as the edit has the focus
        // from the start.
        ASSERT_TRUE(d.Create());
        UserInput::Type(f.ui, "a");
        UserInput::Key(f.ui, VK_RETURN);
        UserInput::Type(f.ui, "b");
        EXPECT_EQ(d.GetDlgItemText(5), c.expected);
        EXPECT_EQ(d.HasEnded(), c.dialogEnded);
    }
}

TEST(ComboBox, EditableComboTakesTypingAndSelections) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    ComboBox combo;
    ASSERT_TRUE(combo.Create(parent, 8, {}, WS_VISIBLE | CBS_DROPDOWN));
    combo.AddString("Alpha");
    combo.AddString("Beta");
    combo.LimitText(4);
    combo.SetFocus();
    UserInput::Type(f.ui, "Gammas");
    EXPECT_EQ(combo.GetWindowText(), "Gamm") << "limited";
    EXPECT_EQ(combo.GetCurSel(), -1);
    combo.ChooseItem(1);
    EXPECT_EQ(combo.GetWindowText(), "Beta");
    using C = Recorder::Command;
    // Four of the six typed characters were accepted, and those four give a CBN_EDITCHANGE.
    // Neither the refused ones nor choosing an item adds another.
    EXPECT_EQ(std::count(rec.commands.begin(), rec.commands.end(), C{8, CBN_EDITCHANGE}), 4);
    // A drop-down list jumps to the item starting with a typed letter.
    ComboBox list;
    ASSERT_TRUE(list.Create(parent, 9, {}, WS_VISIBLE | CBS_DROPDOWNLIST));
    list.AddString("Alpha");
    list.AddString("Beta");
    list.SetFocus();
    // The lower-case "b" finds "Beta", so the search ignores case. As a user's action it sends
    // CBN_SELCHANGE.
    UserInput::Type(f.ui, "b");
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(rec.commands.back(), (C{9, CBN_SELCHANGE}));
}

// The two lists get the same strings but end up in different orders: LBS_SORT makes the first a,
// b, c, while the second keeps c, a, b.
TEST(ListBox, SingleAndMultipleSelection) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Recorder rec(parent);
    ListBox single, multi;
    ASSERT_TRUE(single.Create(parent, 1, {}, WS_VISIBLE | LBS_NOTIFY | LBS_SORT));
    ASSERT_TRUE(multi.Create(parent, 2, {}, WS_VISIBLE | LBS_NOTIFY | LBS_MULTIPLESEL));
    for (const char* s : {"c", "a", "b"}) {
        single.AddString(s);
        multi.AddString(s);
    }
    EXPECT_EQ(single.GetText(0), "a");
    // The second argument makes it a double click, which reports the selection change first and
    // then LBN_DBLCLK.
    single.ClickItem(2, true);
    EXPECT_EQ(single.GetCurSel(), 2);
    // With LBS_MULTIPLESEL a click toggles its item, so the third click takes back the first and
    // leaves item 2 selected. The caret stays on the item clicked last, selected or not.
    multi.ClickItem(0);
    multi.ClickItem(2);
    multi.ClickItem(0);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{2}));
    EXPECT_EQ(multi.GetCurSel(), 0) << "the caret item";
    using C = Recorder::Command;
    EXPECT_EQ(rec.commands, (std::vector<C>{{1, LBN_SELCHANGE},
                                            {1, LBN_DBLCLK},
                                            {2, LBN_SELCHANGE},
                                            {2, LBN_SELCHANGE},
                                            {2, LBN_SELCHANGE}}));
}

TEST(Window, ShowEnableMoveAndSizeReachTheWindow) {
    UiFixture f;
    Window top(f.ui, "top");
    Window child;
    ASSERT_TRUE(child.Create(top, 3, {0, 0, 10, 10}));
    std::vector<std::string> seen;
    for (uint32_t m : {WM_SHOWWINDOW, WM_ENABLE, WM_MOVE, WM_SIZE}) {
        // m is captured by value because the loop variable changes. Entries have the form
        // message:w:low,high, with 24 for WM_SHOWWINDOW, 10 for WM_ENABLE, 3 for WM_MOVE and 5 for
        // WM_SIZE.
        child.On(m, [&seen, m](uintptr_t w, intptr_t l) {
            seen.push_back(std::to_string(m) + ":" + std::to_string(w) + ":" +
                           std::to_string(LoWord(static_cast<uintptr_t>(l))) + "," +
                           std::to_string(HiWord(static_cast<uintptr_t>(l))));
            return 0;
        });
    }
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded.
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.IsWindowVisible());
    EXPECT_FALSE(child.ShowWindow(SW_SHOW));
    top.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible()) << "a hidden parent hides its children";
    top.ShowWindow(SW_SHOW);
    // EnableWindow returns whether the window was disabled before, so false here means that it was
    // enabled.
    EXPECT_FALSE(child.EnableWindow(false)) << "was enabled";
    EXPECT_TRUE(child.EnableWindow(false)) << "was disabled already; no message";
    child.EnableWindow(true);
    top.EnableWindow(false);
    EXPECT_FALSE(child.IsWindowEnabled()) << "a disabled parent disables its children";
    top.EnableWindow(true);
    // The size stays the same, so WM_MOVE comes alone. The next call keeps the position and
    // changes the size, so it gives WM_SIZE alone.
    child.MoveWindow(5, 6, 10, 10);
    child.MoveWindow(5, 6, 20, 30);
    EXPECT_EQ(child.GetWindowRect(), (Rect{5, 6, 25, 36}));
    EXPECT_EQ(child.GetClientRect(), (Rect{0, 0, 20, 30}));
    // Hiding and disabling the parent changes what the child answers about itself but sends the
    // child no message, so the list holds just the child's own changes.
    EXPECT_EQ(seen, (std::vector<std::string>{"24:0:0,0", "24:1:0,0", "10:0:0,0", "10:1:0,0",
                                              "3:0:5,6", "5:0:20,30"}));
}

TEST(Window, SubclassingATemplateControlKeepsItsPlace) {
    UiFixture f;
    static const DialogTemplate t{
        41,
        "Sub",
        {},
        WS_POPUP,
        {dlg::EditText(5, {}), dlg::Combo(6, {}), dlg::PushButton("&OK", IDOK, {})},
        {}};
    Dialog d(t, f.ui);
    ASSERT_TRUE(d.Create());
    d.GetDlgItemAs<ComboBox>(6)->AddString("kept");
    d.GetDlgItem(6)->SetFocus();
    ComboBox mine;
    // mine takes over the existing control instead of making a new one, so its id, place among the
    // children, focus and items must all carry over.
    ASSERT_TRUE(mine.SubclassDlgItem(6, d));
    EXPECT_EQ(d.GetDlgItem(6), &mine);
    EXPECT_EQ(d.Children()[1], &mine) << "same place in the tab order";
    EXPECT_EQ(f.ui.GetFocus(), &mine);
    EXPECT_EQ(mine.GetLBText(0), "kept");
    // No control has the id 99, so there is nothing to take over and the call fails.
    EXPECT_FALSE(Edit().SubclassDlgItem(99, d));
    // Destroying the dialog takes the window from mine while the object itself lives on, and the
    // focus it held is cleared instead of pointing to a dead window.
    d.DestroyWindow();
    EXPECT_FALSE(mine.IsWindow());
    EXPECT_EQ(f.ui.GetFocus(), nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Menu, ItemsByCommandAndByPosition) {
    auto bar =
        Menu::FromTemplate({1,
                            {{0, "&File", 0, {{10, "&New", 0, {}}, {11, "&Open", MF_GRAYED, {}}}},
                             {0, "&Tools", 0, {{20, "&Zero", MF_CHECKED, {}}}}}});
    EXPECT_EQ(bar->GetMenuItemCount(), 2);
    EXPECT_EQ(bar->GetMenuItemID(0), kMenuError) << "a popup";
    EXPECT_EQ(bar->GetMenuString(0, MF_BYPOSITION), "&File");
    EXPECT_EQ(bar->GetMenuState(11, MF_BYCOMMAND), MF_GRAYED) << "found through the popups";
    // EnableMenuItem and CheckMenuItem return the item's previous state, which is why the old
    // flags are expected here. An id found nowhere gives kMenuError.
    EXPECT_EQ(bar->EnableMenuItem(11, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(bar->EnableMenuItem(99, MF_BYCOMMAND | MF_ENABLED), kMenuError);
    EXPECT_EQ(bar->CheckMenuItem(20, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    Menu* file = bar->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->InsertMenu(1, MF_BYPOSITION | MF_STRING, 12, "&Save"));
    // With MF_BYCOMMAND the 10 names the command "&New" and not a position, so the separator goes
    // in before that item. The ids run from 10, 11 over 10, 12, 11 to 0, 10, 12, 11, and the
    // position 99 then puts 13 at the end.
    EXPECT_TRUE(file->InsertMenu(10, MF_BYCOMMAND | MF_SEPARATOR, 0, ""));
    EXPECT_TRUE(file->InsertMenu(99, MF_BYPOSITION | MF_STRING, 13, "E&xit")) << "appends";
    std::vector<uint32_t> ids;
    for (int i = 0; i < file->GetMenuItemCount(); ++i) {
        ids.push_back(file->GetMenuItemID(i));
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 10, 12, 11, 13}));
    // Called on the bar, yet it finds 12 inside the popup. The new id 14 replaces the old one, so
    // the calls that follow must use 14.
    EXPECT_TRUE(bar->ModifyMenu(12, MF_BYCOMMAND | MF_STRING, 14, "Save &As"));
    EXPECT_EQ(bar->GetMenuString(14, MF_BYCOMMAND), "Save &As");
    EXPECT_TRUE(bar->RemoveMenu(14, MF_BYCOMMAND));
    EXPECT_FALSE(bar->RemoveMenu(14, MF_BYCOMMAND));
    EXPECT_EQ(bar->FindMenuOf(20), bar->GetSubMenu(1));
}

}  // namespace
}  // namespace platform
