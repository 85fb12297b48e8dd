#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A tab control: tabs with text and item data, one selected. The person's
// choice of a tab sends TCN_SELCHANGING (non-zero refuses) and TCN_SELCHANGE;
// SetCurSel notifies nothing. A double click also sends NM_DBLCLK.
//
// One row of tabs: when they do not fit the control's width, two scroll
// arrows stand at the row's right end and the row scrolls by whole tabs
// (only as far as the last tab needs); a tab newly selected, by the person
// or the program, is scrolled into view.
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
    // headers from the left, each as wide as its text in the dialog font,
    // the row moved left by the tabs scrolled out of view. False for no
    // such tab.
    bool GetItemRect(int index, Rect& rect) const;
    static constexpr int kHeaderHeight = 20;

    // The scroll arrows: shown when the tabs are wider than the control.
    bool HasScrollArrows() const;
    // Their rectangle at the right end of the row (empty without them); the
    // tabs show left of it.
    Rect GetScrollArrowsRect() const;
    static constexpr int kArrowWidth = 16;  // each of the two
    // The first tab in view.
    int GetFirstVisible() const;
    // Whether the row can scroll by one tab that way (-1 left, 1 right).
    bool CanScroll(int direction) const;
    // A click on an arrow: the row moves by delta tabs; false when it
    // cannot move that way. The selection stays.
    bool ScrollTabs(int delta);
    // Whether the whole header of the tab is in view.
    bool IsTabInView(int index) const;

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
    int TabWidth(int index) const;
    // The room the row has for tabs: left of the arrows when they show.
    int RowRoom() const;
    // The first tab in view when the row is scrolled as far as it goes.
    int MaxFirstVisible() const;
    void EnsureVisible(int index);

    std::vector<Item> items_;
    int cur_ = -1;
    int first_ = 0;
};

}  // namespace platform
