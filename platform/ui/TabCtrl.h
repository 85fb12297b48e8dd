#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A tab control: tabs with text and item data, one selected. The person's
// choice of a tab sends TCN_SELCHANGING (non-zero refuses) and TCN_SELCHANGE;
// SetCurSel notifies nothing. A double click also sends NM_DBLCLK.
class TabCtrl : public Window {
public:
    TabCtrl() { SetKind(ControlKind::Tab); }

    int InsertItem(int index, const std::string& text, intptr_t data = 0);
    bool DeleteItem(int index);
    bool DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    std::string GetItemText(int index) const;
    bool SetItemText(int index, const std::string& text);
    intptr_t GetItemData(int index) const;
    int GetCurSel() const { return cur_; }
    // Returns the previous selection, or -1.
    int SetCurSel(int index);

    // The header of a tab in the control's client coordinates: one row of
    // headers from the left, each as wide as its text in the dialog font.
    // False for no such tab.
    bool GetItemRect(int index, Rect& rect) const;
    static constexpr int kHeaderHeight = 20;

    void ClickTab(int index);
    // A double click on a tab: the first click chooses it, then NM_DBLCLK.
    void DoubleClickTab(int index);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    bool Valid(int i) const { return i >= 0 && i < GetItemCount(); }

    std::vector<Item> items_;
    int cur_ = -1;
};

}  // namespace platform
