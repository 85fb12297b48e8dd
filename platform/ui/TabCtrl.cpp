/*
 * Keeps a row of tabs, one of them selected, and scrolls the row by whole tabs when it is wider
 * than the control. The layout follows from the text widths, the client width and first_, the tab
 * at the left edge, and is worked out anew at each query. Selecting from the program notifies
 * nobody; a click or arrow key goes through ClickTab, which lets the parent refuse.
 */
#include "platform/ui/TabCtrl.h"

#include <algorithm>
#include <memory>

#include "platform/gfx/Font.h"

namespace platform {

void TabCtrl::TakeKindState(Window& from) {
    auto& t = static_cast<TabCtrl&>(from);
    items_ = t.items_;
    cur_ = t.cur_;
    first_ = t.first_;
}

int TabCtrl::InsertItem(int index, const std::string& text, intptr_t data) {
    // An index outside the row appends, and the return value tells where the tab went.
    if (index < 0 || index > GetItemCount()) {
        index = GetItemCount();
    }
    items_.insert(items_.begin() + index, Item{text, data});
    if (cur_ < 0) {
        cur_ = 0;
    } else if (cur_ >= index && GetItemCount() > 1) {
        // Keeps the same tab selected when one goes in at or before it: with cur_ 1, inserting at
        // 0 makes it 2.
        ++cur_;
    }
    EnsureVisible(cur_);
    return index;
}

bool TabCtrl::DeleteItem(int index) {
    if (!Valid(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    if (cur_ == index) {
        // Deleting the selected tab leaves no selection; a neighbour doesn't take over.
        cur_ = -1;
    } else if (cur_ > index) {
        --cur_;
    }
    return true;
}

// index must be valid, as it isn't checked here.
int TabCtrl::TabWidth(int index) const {
    static const Font font = Font::FromPoints("MS Sans Serif", 8);
    constexpr int kPadding = 12;
    return font.Width(items_[static_cast<size_t>(index)].text) + kPadding;
}

bool TabCtrl::GetItemRect(int index, Rect& rect) const {
    if (!Valid(index)) {
        return false;
    }
    const int first = GetFirstVisible();
    int left = 2;
    // Tabs scrolled off to the left get negative positions: with first 2 and widths 40 and 50
    // before it, tab 0 starts at 2 - 90 = -88.
    for (int i = std::min(index, first); i < std::max(index, first); ++i) {
        left += index < first ? -TabWidth(i) : TabWidth(i);
    }
    rect = {left, 0, left + TabWidth(index), kHeaderHeight};
    return true;
}

bool TabCtrl::HasScrollArrows() const {
    int right = 2;
    for (int i = 0; i < GetItemCount(); ++i) {
        right += TabWidth(i);
    }
    return right > GetClientRect().Width();
}

Rect TabCtrl::GetScrollArrowsRect() const {
    if (!HasScrollArrows()) {
        return {};
    }
    const int width = GetClientRect().Width();
    return {std::max(0, width - 2 * kArrowWidth), 0, width, kHeaderHeight};
}

int TabCtrl::RowRoom() const {
    return HasScrollArrows() ? GetScrollArrowsRect().left : GetClientRect().Width();
}

int TabCtrl::MaxFirstVisible() const {
    if (!HasScrollArrows()) {
        return 0;
    }
    // The last tabs that fit the room together, from the end.
    const int room = RowRoom() - 2;
    // With room 100 and widths 60, 50 and 40, the last two use 90 and the first no longer fits, so
    // the result is 1.
    int used = 0;
    int first = GetItemCount();
    while (first > 0 && used + TabWidth(first - 1) <= room) {
        used += TabWidth(--first);
    }
    // If even the last tab is wider than the room, the loop never runs and first is still the
    // count; this brings it back to the last tab.
    return std::min(first, GetItemCount() - 1);
}

int TabCtrl::GetFirstVisible() const {
    // first_ may be out of date after a deletion or a change of width, so readers clamp it here
    // instead of using it directly.
    return std::clamp(first_, 0, std::max(0, MaxFirstVisible()));
}

bool TabCtrl::CanScroll(int direction) const {
    const int first = GetFirstVisible();
    return direction < 0 ? first > 0 : direction > 0 && first < MaxFirstVisible();
}

bool TabCtrl::ScrollTabs(int delta) {
    const int first = GetFirstVisible();
    const int to = std::clamp(first + delta, 0, MaxFirstVisible());
    if (to == first) {
        return false;
    }
    first_ = to;
    return true;
}

bool TabCtrl::IsTabInView(int index) const {
    Rect r;
    return GetItemRect(index, r) && r.left >= 0 && r.right <= RowRoom();
}

void TabCtrl::EnsureVisible(int index) {
    if (!Valid(index)) {
        return;
    }
    first_ = GetFirstVisible();
    if (index < first_) {
        first_ = index;
        return;
    }
    // IsTabInView depends on first_, so each increment shifts the tab left for the next test.
    // Stopping at index puts a tab too wide for the room at the left edge.
    while (first_ < index && first_ < MaxFirstVisible() && !IsTabInView(index)) {
        ++first_;
    }
}

bool TabCtrl::DeleteAllItems() {
    items_.clear();
    cur_ = -1;
    first_ = 0;
    return true;
}

std::string TabCtrl::GetItemText(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].text : std::string();
}

bool TabCtrl::SetItemText(int index, const std::string& text) {
    if (!Valid(index)) {
        return false;
    }
    items_[static_cast<size_t>(index)].text = text;
    return true;
}

intptr_t TabCtrl::GetItemData(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].data : 0;
}

int TabCtrl::SetCurSel(int index) {
    if (!Valid(index)) {
        return -1;
    }
    // The result is -1 both for a refused index and when nothing was selected before.
    const int old = cur_;
    cur_ = index;
    EnsureVisible(cur_);
    return old;
}

void TabCtrl::ClickTab(int index) {
    if (!Valid(index) || !IsWindowEnabled() || index == cur_) {
        return;
    }
    NMHDR hdr;
    // The parent still sees the old selection during TCN_SELCHANGING and the new one during
    // TCN_SELCHANGE.
    if (NotifyParent(hdr, TCN_SELCHANGING) != 0) {
        return;
    }
    cur_ = index;
    EnsureVisible(cur_);
    NMHDR changed;
    NotifyParent(changed, TCN_SELCHANGE);
}

void TabCtrl::DoubleClickTab(int index) {
    if (!Valid(index) || !IsWindowEnabled()) {
        return;
    }
    std::weak_ptr<void> alive = AliveToken();
    ClickTab(index);
    // The parent's handlers run inside ClickTab and may destroy this control. The token is tested
    // first because IsWindow needs a living object.
    if (alive.expired() || !IsWindow()) {
        return;
    }
    NMHDR hdr;
    NotifyParent(hdr, NM_DBLCLK);
}

intptr_t TabCtrl::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        // At either end the neighbour's index is invalid and ClickTab ignores it, so the selection
        // doesn't wrap.
        ClickTab(cur_ + (wParam == VK_LEFT ? -1 : 1));
        return 0;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t TabCtrl::GetDlgCode(const Msg& msg) const {
    (void)msg;
    return DLGC_WANTARROWS;
}

}  // namespace platform
