#include "platform/ui/TabCtrl.h"

#include <memory>

#include "platform/gfx/Font.h"

namespace platform {

void TabCtrl::TakeKindState(Window& from) {
    auto& t = static_cast<TabCtrl&>(from);
    items_ = t.items_;
    cur_ = t.cur_;
}

int TabCtrl::InsertItem(int index, const std::string& text, intptr_t data) {
    if (index < 0 || index > GetItemCount()) {
        index = GetItemCount();
    }
    items_.insert(items_.begin() + index, Item{text, data});
    if (cur_ < 0) {
        cur_ = 0;
    } else if (cur_ >= index && GetItemCount() > 1) {
        ++cur_;
    }
    return index;
}

bool TabCtrl::DeleteItem(int index) {
    if (!Valid(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    if (cur_ == index) {
        cur_ = -1;
    } else if (cur_ > index) {
        --cur_;
    }
    return true;
}

bool TabCtrl::GetItemRect(int index, Rect& rect) const {
    if (!Valid(index)) {
        return false;
    }
    static const Font font = Font::FromPoints("MS Sans Serif", 8);
    constexpr int kPadding = 12;
    int left = 2;
    for (int i = 0; i < index; ++i) {
        left += font.Width(items_[static_cast<size_t>(i)].text) + kPadding;
    }
    rect = {left, 0, left + font.Width(items_[static_cast<size_t>(index)].text) + kPadding,
            kHeaderHeight};
    return true;
}

bool TabCtrl::DeleteAllItems() {
    items_.clear();
    cur_ = -1;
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
    const int old = cur_;
    cur_ = index;
    return old;
}

void TabCtrl::ClickTab(int index) {
    if (!Valid(index) || !IsWindowEnabled() || index == cur_) {
        return;
    }
    NMHDR hdr;
    if (NotifyParent(hdr, TCN_SELCHANGING) != 0) {
        return;
    }
    cur_ = index;
    NMHDR changed;
    NotifyParent(changed, TCN_SELCHANGE);
}

void TabCtrl::DoubleClickTab(int index) {
    if (!Valid(index) || !IsWindowEnabled()) {
        return;
    }
    std::weak_ptr<void> alive = AliveToken();
    ClickTab(index);
    if (alive.expired() || !IsWindow()) {
        return;
    }
    NMHDR hdr;
    NotifyParent(hdr, NM_DBLCLK);
}

intptr_t TabCtrl::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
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
