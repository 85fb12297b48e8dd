// The keys of lists as a desktop list answers them: the arrows, Home, End,
// Page Up and Page Down (Ctrl+Home, Ctrl+End), in list views, list boxes
// and tree views, each move reported to the parent as an arrow's is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/UiFixture.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UserInput.h"

namespace platform {
namespace {

// The rows of the quick check's report of a file of 3,500 sessions: a row a
// session, the rule, the total and the empty row after the last line end.
constexpr int kRows = 3503;
// 8-point rows are 15 pixels; the heading takes one, the border two pixels:
// ten rows show whole.
constexpr int kListHeight = 2 + 15 + 10 * 15;
// Expected positions below are built from this count, so it has to change together with
// kListHeight: 167 less 2 of border and 15 of heading leaves 150, ten rows of 15.
constexpr int kPage = 10;

// A parent that records what its children tell it.
struct Told {
    // The handlers keep a pointer to this object, so it must stay at one address while the parent
    // can still get messages. The tests declare it before the child controls, which are therefore
    // destroyed first.
    explicit Told(Window& parent) {
        // The high word of wParam is the notification code. The control id in the low word is
        // dropped, so the record doesn't say which child spoke.
        parent.On(WM_COMMAND, [this](uintptr_t w, intptr_t) {
            codes.push_back(HiWord(w));
            return 0;
        });
        parent.On(WM_NOTIFY, [this](uintptr_t, intptr_t l) {
            auto* hdr = reinterpret_cast<NMHDR*>(l);
            codes.push_back(hdr->code);
            // Only finished changes are kept in full. The question before each one,
            // LVN_ITEMCHANGING, leaves just its code.
            if (hdr->code == LVN_ITEMCHANGED) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
                changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
            } else if (hdr->code == TVN_SELCHANGED) {
                auto* nm = reinterpret_cast<NMTREEVIEW*>(l);
                // A tree's change is fitted into the same struct: the item handle as a number, no
                // old state, and the cause of the change where a list has its new state.
                changes.push_back({static_cast<int>(nm->itemNew), 0, nm->action});
            }
            // Zero lets a change go ahead. A nonzero answer to LVN_ITEMCHANGING or TVN_SELCHANGING
            // would refuse it, and the selection would stay put.
            return 0;
        });
    }
    // Called before each key, so that messages from the set-up and from earlier keys don't count.
    void Clear() {
        codes.clear();
        changes.clear();
    }
    struct Change {
        int item;
        uint32_t oldState;
        uint32_t newState;
        bool operator==(const Change&) const = default;
    };
    // Codes of both messages in order of arrival, so a test can check that the question comes
    // before the change.
    std::vector<uint32_t> codes;
    std::vector<Change> changes;
};

// In a single-selection list the two states travel together, so a newly chosen row gets both at
// once.
constexpr uint32_t kSF = LVIS_SELECTED | LVIS_FOCUSED;

// The cases run on one list, and each starts where the one before it stopped: "from" is the row
// the previous case selected. Inserting or reordering a case means correcting its neighbours.
TEST(ListKeys, AListViewOfThousandsOfRowsByKeyboard) {
    UiFixture f;
    Window parent(f.ui, "Please select action to perform...");
    Told told(parent);
    ListView list;
    ASSERT_TRUE(list.Create(parent, 1084, {0, 0, 400, kListHeight},
                            WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL));
    list.InsertColumn(0, " ", LVCFMT_LEFT, 100);
    for (int i = 0; i < kRows; ++i) {
        list.InsertItem(i, "Session " + std::to_string(i + 1));
    }
    EXPECT_EQ(list.GetRowHeight(), 15);
    EXPECT_EQ(list.GetCountPerPage(), kPage);
    list.SetFocus();

    struct Case {
        const char* what;
        uint32_t vk;
        uint32_t mods;
        int selected;
        int top;
        int from;  // the row that had the selection (-1: none; the same: no change)
    };
    const int last = kRows - 1;
    // The furthest the view can scroll: 3503 - 10 = 3493, with rows 3493 to 3502 shown.
    const int lastTop = kRows - kPage;
    // A page moves by one row less than the view holds. With row 9 selected at the bottom, Page
    // Down goes to 9 + 9 = 18 and the view's top becomes 18 - 9 = 9, so the row left behind stays
    // in sight at the top.
    const Case cases[] = {
        {"End: the last row, at the bottom of the view", VK_END, 0, last, lastTop, -1},
        {"Home: the first row", VK_HOME, 0, 0, 0, last},
        {"Page Down: the last row shown", VK_NEXT, 0, kPage - 1, 0, 0},
        {"Page Down there: a page further, the view with it", VK_NEXT, 0, 2 * kPage - 2, kPage - 1,
         kPage - 1},
        {"Page Up: the first row shown", VK_PRIOR, 0, kPage - 1, kPage - 1, 2 * kPage - 2},
        {"Page Up there: a page back", VK_PRIOR, 0, 0, 0, kPage - 1},
        {"Page Up at the first row: nothing", VK_PRIOR, 0, 0, 0, 0},
        {"Down", VK_DOWN, 0, 1, 0, 0},
        {"Ctrl+End", VK_END, kModControl, last, lastTop, 1},
        {"Up", VK_UP, 0, last - 1, lastTop, last},
        {"Page Down: the last row, the bottom one shown", VK_NEXT, 0, last, lastTop, last - 1},
        {"Page Down at the last row: nothing", VK_NEXT, 0, last, lastTop, last},
        {"End at the last row: nothing", VK_END, 0, last, lastTop, last},
        {"Ctrl+Home", VK_HOME, kModControl, 0, 0, last},
        {"Up at the first row: nothing", VK_UP, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.Clear();
        // The counter runs on from case to case, so it is read before the key. One more request is
        // expected even from a key that moves nothing.
        const uint32_t ensured = list.GetEnsureCount();
        UserInput::Key(f.ui, c.vk, c.mods);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), c.selected);
        EXPECT_EQ(list.GetSelectedCount(), 1);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), c.selected);
        EXPECT_EQ(list.GetTopIndex(), c.top);
        EXPECT_EQ(list.GetEnsuredItem(), c.selected);
        EXPECT_EQ(list.GetEnsureCount(), ensured + 1) << "the view is asked to show it";
        // As an arrow's move: the key, then the old row let go and the new
        // one selected, each change asked first.
        using Ch = Told::Change;
        std::vector<Ch> changes;
        std::vector<uint32_t> codes{LVN_KEYDOWN};
        if (c.from != c.selected) {
            if (c.from >= 0) {
                // The old row lets go in two steps, selection first and focus second, while the
                // new row takes both in one.
                changes = {{c.from, kSF, LVIS_FOCUSED}, {c.from, LVIS_FOCUSED, 0}};
                codes.insert(codes.end(), 4, 0);
            }
            changes.push_back({c.selected, 0, kSF});
            codes.insert(codes.end(), 2, 0);
        }
        EXPECT_EQ(told.changes, changes);
        // The zeros pushed above only hold places. Place 0 is the key, odd places ask and even
        // places tell: a move from one row to another gives seven codes, the first selection
        // three, and a key that moves nothing one.
        for (size_t k = 1; k < codes.size(); ++k) {
            codes[k] = k % 2 ? LVN_ITEMCHANGING : LVN_ITEMCHANGED;
        }
        EXPECT_EQ(told.codes, codes);
    }

    // The person scrolls to the middle (the scroll bar): Page Down goes to
    // the last row shown there, Page Up to the first.
    list.ScrollTo(1750);
    EXPECT_EQ(list.GetTopIndex(), 1750);
    UserInput::Key(f.ui, VK_NEXT);
    // The last case left row 0 selected, far above the view. The key goes by the rows shown and
    // not by the selection: 1750 + 9 = 1759.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1750 + kPage - 1);
    EXPECT_EQ(list.GetTopIndex(), 1750);
    UserInput::Key(f.ui, VK_PRIOR);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1750);
    // The request for row 3603 is held to the last full view, 3493.
    list.ScrollTo(kRows + 100);
    EXPECT_EQ(list.GetTopIndex(), lastTop) << "no empty rows below the last";
}

TEST(ListKeys, RowsAreAsTallAsTheDialogsFont) {
    UiFixture f;
    static DialogTemplate t{1, "Big", {0, 0, 200, 200}, WS_POPUP, {}, {}};
    // Set before the dialog is built, because the lists take their row height from the dialog's
    // font.
    t.font = Font::FromPoints("MS Sans Serif", 12);
    Dialog d(t, f.ui);
    ASSERT_TRUE(d.Create());
    ListView list;
    ASSERT_TRUE(list.Create(d, 5, {0, 0, 300, kListHeight}, WS_VISIBLE | LVS_REPORT));
    // Two pixels are added to the font's line: 13 + 2 = 15 at 8 points, 19 + 2 = 21 at 12.
    EXPECT_EQ(list.GetRowHeight(), t.font.Metrics().height + 2);
    EXPECT_LT(list.GetCountPerPage(), kPage);
    // The column brings the heading, which costs this list one row against the one without
    // columns.
    list.InsertColumn(0, "Name");
    ListView bare;
    ASSERT_TRUE(bare.Create(d, 6, {0, 0, 300, kListHeight}, WS_VISIBLE | LVS_REPORT));
    EXPECT_EQ(bare.GetCountPerPage(), list.GetCountPerPage() + 1) << "no heading";
}

TEST(ListKeys, AListBoxMovesItsSelectionOrItsCaret) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Told told(parent);
    // Ten 13-pixel lines inside the border.
    ListBox single;
    ListBox multi;
    ASSERT_TRUE(single.Create(parent, 1, {0, 0, 100, 132}, WS_VISIBLE | LBS_NOTIFY));
    ASSERT_TRUE(
        multi.Create(parent, 2, {0, 0, 100, 132}, WS_VISIBLE | LBS_NOTIFY | LBS_MULTIPLESEL));
    for (int i = 0; i < 30; ++i) {
        single.AddString("item " + std::to_string(i));
        multi.AddString("item " + std::to_string(i));
    }
    EXPECT_EQ(single.GetCountPerPage(), 10);
    single.SetFocus();
    struct Case {
        uint32_t vk;
        int selected;
        int top;
        bool told;
    };
    // These run in sequence too. From 0, Page Down reaches 9, the last line shown, then 9 + 9 = 18
    // with the top at 9. Page Up goes to that top line first, and from 8 a page back stops at 0. A
    // key that leaves the selection alone reports nothing.
    const Case cases[] = {
        {VK_END, 29, 20, true}, {VK_END, 29, 20, false}, {VK_HOME, 0, 0, true},
        {VK_NEXT, 9, 0, true},  {VK_NEXT, 18, 9, true},  {VK_PRIOR, 9, 9, true},
        {VK_UP, 8, 8, true},    {VK_PRIOR, 0, 0, true},  {VK_PRIOR, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        told.Clear();
        UserInput::Key(f.ui, c.vk);
        EXPECT_EQ(single.GetCurSel(), c.selected);
        EXPECT_EQ(single.GetTopIndex(), c.top);
        EXPECT_EQ(told.codes,
                  c.told ? std::vector<uint32_t>{LBN_SELCHANGE} : std::vector<uint32_t>{});
    }
    multi.SetFocus();
    // Cleared after the focus has moved, so that only what the key causes is counted.
    told.Clear();
    UserInput::Key(f.ui, VK_END);
    EXPECT_EQ(multi.GetCurSel(), 29) << "the caret";
    EXPECT_EQ(multi.GetSelCount(), 0) << "a multiple selection keeps what was chosen";
    EXPECT_TRUE(told.codes.empty()) << "nothing chosen to report";
}

TEST(ListKeys, ATreeViewSelectsAmongTheItemsShown) {
    UiFixture f;
    Window parent(f.ui, "parent");
    Told told(parent);
    TreeView tree;
    // Three 13-pixel lines inside the border.
    ASSERT_TRUE(tree.Create(parent, 7, {0, 0, 100, 41}, WS_VISIBLE | WS_TABSTOP));
    const HTREEITEM a = tree.InsertItem("A");
    const HTREEITEM a1 = tree.InsertItem("A1", a);
    const HTREEITEM a2 = tree.InsertItem("A2", a);
    const HTREEITEM a3 = tree.InsertItem("A3", a);
    const HTREEITEM b = tree.InsertItem("B");
    const HTREEITEM c = tree.InsertItem("C");
    // "C" is never expanded, so this child is not among the items shown and End must stop at its
    // parent.
    tree.InsertItem("C1", c);
    tree.Expand(a, TVE_EXPAND);
    EXPECT_EQ(tree.GetVisibleCount(), 3);
    tree.SelectItem(a);
    tree.SetFocus();
    struct Case {
        const char* what;
        uint32_t vk;
        uint32_t mods;
        HTREEITEM selected;
    };
    // The items shown are A, A1, A2, A3, B and C, and three fit in the view, so a page moves by
    // two: A to A2 to B, then C, where the list ends. Page Up from C goes back two, to A3. Each
    // case starts at the item the last one selected.
    const Case cases[] = {
        {"End: the last item shown, not the collapsed one's child", VK_END, 0, c},
        {"Up: the item shown above", VK_UP, 0, b},
        {"Up into the expanded item: its last child", VK_UP, 0, a3},
        {"Ctrl+Home", VK_HOME, kModControl, a},
        {"Page Down: a page less one", VK_NEXT, 0, a2},
        {"Page Down again", VK_NEXT, 0, b},
        {"Page Down at the end", VK_NEXT, 0, c},
        {"Page Up", VK_PRIOR, 0, a3},
        {"Home", VK_HOME, 0, a},
        {"Down into the expanded item", VK_DOWN, 0, a1},
        {"Ctrl+End", VK_END, kModControl, c},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const HTREEITEM before = tree.GetSelectedItem();
        told.Clear();
        UserInput::Key(f.ui, k.vk, k.mods);
        EXPECT_EQ(tree.GetSelectedItem(), k.selected);
        if (before != k.selected) {
            // The whole record is compared: one question, one report and nothing else.
            EXPECT_EQ(told.codes, (std::vector<uint32_t>{TVN_SELCHANGING, TVN_SELCHANGED}));
            EXPECT_EQ(
                told.changes,
                (std::vector<Told::Change>{{static_cast<int>(k.selected), 0, TVC_BYKEYBOARD}}));
        }
    }
    // The last case ended on "C", so End has nowhere to go and the parent is not even asked.
    told.Clear();
    UserInput::Key(f.ui, VK_END);
    EXPECT_TRUE(told.codes.empty()) << "at the last item already";
}

}  // namespace
}  // namespace platform
