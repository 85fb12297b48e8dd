/*
 * Keeps the entries, the current index and the first row shown, and turns clicks and keys into
 * changes of them that the parent hears about. Selection lives both in the current index and in a
 * flag on each entry, so the single-selection code must write the two together. The first row may
 * be stored too large: it is fitted to the entries when read, so inserting and deleting leave it
 * alone.
 */
#include "platform/ui/ListBox.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/ItemList.h"
#include "platform/ui/ListKeys.h"

namespace platform {

void ListBox::TakeKindState(Window& from) {
    // The cast is unchecked: from must be a list box.
    auto& l = static_cast<ListBox&>(from);
    items_ = l.items_;
    cur_ = l.cur_;
    top_ = l.top_;
}

int ListBox::AddString(const std::string& text) {
    // The sorted place is found by a scan that stops at the first greater entry, so it relies on
    // the order so far. InsertString takes its index as given, also in a sorted list, and can
    // break that order.
    return InsertString((GetStyle() & LBS_SORT) ? itemlist::SortedPlace(items_, text) : GetCount(),
                        text);
}

int ListBox::InsertString(int index, const std::string& text) {
    return itemlist::Insert(items_, cur_, index, Item{text, 0, false});
}

int ListBox::DeleteString(int index) {
    if (!Valid(index)) {
        return LB_ERR;
    }
    // The entry's selected flag goes with it, and the current index follows its entry: with 2
    // current, deleting 0 makes it 1.
    itemlist::Erase(items_, cur_, index);
    return GetCount();
}

void ListBox::ResetContent() {
    items_.clear();
    cur_ = -1;
    top_ = 0;
}

std::string ListBox::GetText(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].text : std::string();
}

int ListBox::SetItemData(int index, intptr_t data) {
    if (!Valid(index)) {
        return LB_ERR;
    }
    items_[static_cast<size_t>(index)].data = data;
    return 0;
}

intptr_t ListBox::GetItemData(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].data : LB_ERR;
}

int ListBox::FindString(int startAfter, const std::string& prefix) const {
    // The search goes round and tries startAfter itself last: among three entries, 1 gives the
    // order 2, 0, 1.
    const int i = itemlist::Find(items_, startAfter, prefix, true);
    return i < 0 ? LB_ERR : i;
}

int ListBox::FindStringExact(int startAfter, const std::string& text) const {
    const int i = itemlist::Find(items_, startAfter, text, false);
    return i < 0 ? LB_ERR : i;
}

int ListBox::GetCurSel() const {
    // In a multiple selection this is the caret, whether or not its entry is selected.
    return IsMultiSelect() ? cur_ : (Valid(cur_) ? cur_ : LB_ERR);
}

int ListBox::SetCurSel(int index) {
    if (IsMultiSelect()) {
        return LB_ERR;
    }
    // The flags are cleared before the index is checked, so an index such as -1 removes the
    // selection although the answer is LB_ERR.
    for (Item& it : items_) {
        it.selected = false;
    }
    if (!Valid(index)) {
        cur_ = -1;
        return LB_ERR;
    }
    cur_ = index;
    items_[static_cast<size_t>(index)].selected = true;
    return index;
}

int ListBox::GetSel(int index) const {
    return Valid(index) ? (items_[static_cast<size_t>(index)].selected ? 1 : 0) : LB_ERR;
}

int ListBox::SetSel(int index, bool select) {
    if (!IsMultiSelect()) {
        return LB_ERR;
    }
    // -1 means every entry and leaves the caret; a single index moves it.
    if (index == -1) {
        for (Item& it : items_) {
            it.selected = select;
        }
        return 0;
    }
    if (!Valid(index)) {
        return LB_ERR;
    }
    items_[static_cast<size_t>(index)].selected = select;
    cur_ = index;
    return 0;
}

int ListBox::GetSelCount() const {
    if (!IsMultiSelect()) {
        return LB_ERR;
    }
    return static_cast<int>(
        std::count_if(items_.begin(), items_.end(), [](const Item& it) { return it.selected; }));
}

std::vector<int> ListBox::GetSelItems() const {
    std::vector<int> out;
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[static_cast<size_t>(i)].selected) {
            out.push_back(i);
        }
    }
    return out;
}

int ListBox::GetTopIndex() const {
    // With 10 entries, 4 to a page and 8 stored, row 6 is shown; once two more entries are added,
    // row 8 is.
    return listkeys::ClampTop(top_, GetCountPerPage(), GetCount());
}

int ListBox::GetCountPerPage() const {
    return listkeys::RowsInView(GetWindowRect().Height() - 2, GetLineHeight());
}

int ListBox::SetTopIndex(int index) {
    if (!Valid(index)) {
        return LB_ERR;
    }
    top_ = index;
    return 0;
}

void ListBox::Notify(uint32_t code) {
    if (GetStyle() & LBS_NOTIFY) {
        NotifyParent(code);
    }
}

void ListBox::ClickItem(int index, bool doubleClick) {
    if (!Valid(index) || !IsWindowEnabled()) {
        return;
    }
    if (IsMultiSelect()) {
        Item& it = items_[static_cast<size_t>(index)];
        it.selected = !it.selected;
        cur_ = index;
    } else {
        SetCurSel(index);
    }
    // Sent after the state is settled, so a handler reads the new selection; it goes out even when
    // the entry was selected already.
    Notify(LBN_SELCHANGE);
    if (doubleClick) {
        Notify(LBN_DBLCLK);
    }
}

intptr_t ListBox::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_KEYDOWN: {
            const int next = listkeys::Target(static_cast<uint32_t>(wParam), cur_, GetTopIndex(),
                                              GetCountPerPage(), GetCount());
            // An empty list or a key that does not move: the message still ends here.
            if (next < 0) {
                return 0;
            }
            top_ = listkeys::TopShowing(next, GetTopIndex(), GetCountPerPage());
            if (GetStyle() & LBS_MULTIPLESEL) {
                // The flag test is narrower than IsMultiSelect, so an extended selection takes the
                // branch below. There GetSelCount matters: with 0 and 2 selected and the caret at
                // 0, Up stays at 0 but still reduces the selection to that entry. A
                // single-selection list gets LB_ERR from it, and only a move counts.
                cur_ = next;
            } else if (next != cur_ || GetSelCount() > 1) {
                for (Item& it : items_) {
                    it.selected = false;
                }
                // Written directly, because SetCurSel refuses an extended list.
                items_[static_cast<size_t>(next)].selected = true;
                cur_ = next;
                Notify(LBN_SELCHANGE);
            }
            return 0;
        }
        case WM_SETFOCUS:
            Notify(LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            Notify(LBN_KILLFOCUS);
            return 0;
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t ListBox::GetDlgCode(const Msg& msg) const {
    (void)msg;
    // Asks the dialog to leave the arrows to the list, where WM_KEYDOWN uses them.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

}  // namespace platform
