#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

class ImageList;

// A list view in report mode: columns, items with sub-items and item data,
// selection and focus states, and check boxes (LVS_EX_CHECKBOXES: state image
// 1 unchecked, 2 checked). Every change of an item's state, by the program or
// the person, sends LVN_ITEMCHANGING (a non-zero answer refuses it) and
// LVN_ITEMCHANGED with the old and new state, as the control does. The keys
// move the focus and the selection as the arrows do: Home and End (also with
// Ctrl) to the first and last row, Page Up and Page Down to the first and
// last row shown, or a page further when the focus is there already.
//
// With a small image list, an item shows the image of its index beside its
// first text; with LVS_EX_SUBITEMIMAGES the other columns show theirs too.
// The list does not own the image list.
class ListView : public Window {
public:
    ListView() { SetKind(ControlKind::ListView); }

    uint32_t GetExtendedStyle() const { return exStyleLv_; }
    uint32_t SetExtendedStyle(uint32_t exStyle);

    int InsertColumn(int column, const std::string& heading, int format = LVCFMT_LEFT,
                     int width = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    std::string GetColumnText(int column) const;
    bool SetColumnText(int column, const std::string& heading);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);

    // Index of the new item, or -1.
    int InsertItem(int index, const std::string& text);
    int InsertItem(int index, const std::string& text, intptr_t data);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    bool SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, intptr_t data);
    intptr_t GetItemData(int item) const;
    // Image index of a column of an item; -1 for none.
    bool SetItemImage(int item, int subItem, int image);
    int GetItemImage(int item, int subItem) const;
    // type LVSIL_SMALL; returns the list set before.
    ImageList* SetImageList(ImageList* images, int type);
    ImageList* GetImageList(int type) const;

    // item -1: every item.
    bool SetItemState(int item, uint32_t state, uint32_t mask);
    uint32_t GetItemState(int item, uint32_t mask) const;
    // Next item after start (-1: from the first) with all the LVNI_ flags.
    int GetNextItem(int start, int flags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const { return mark_; }
    int SetSelectionMark(int item);
    bool GetCheck(int item) const;
    bool SetCheck(int item, bool check = true);
    bool EnsureVisible(int item, bool partialOk = false);
    // The first row shown, and how many rows the list shows whole under its
    // heading.
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // The height of a row: a line of the dialog's font and a little, or the
    // small images' height where the list shows them.
    int GetRowHeight() const;
    // The item last scrolled into view (by EnsureVisible, the arrow keys, or
    // 0 when the list is emptied) and how many times that was asked: a view
    // that keeps its own scroll position follows each new request.
    int GetEnsuredItem() const { return ensured_; }
    uint32_t GetEnsureCount() const { return ensureCount_; }
    int FindItemData(intptr_t data) const;

    // The person: a click on an item (selects only it), on its check box, a
    // double click, a click on a column heading.
    void ClickItem(int item, bool doubleClick = false);
    void ClickCheckBox(int item);
    void ClickColumn(int column);
    // The person scrolled the list (scroll bar, wheel) so that row top is the
    // first shown.
    void ScrollTo(int top);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    struct Column {
        std::string text;
        int format = LVCFMT_LEFT;
        int width = 0;
    };
    struct Item {
        std::vector<std::string> texts;
        std::vector<int> images;
        intptr_t data = 0;
        uint32_t state = 0;
    };
    bool Valid(int item) const { return item >= 0 && item < GetItemCount(); }
    bool ChangeState(int item, uint32_t newState);
    // A key's move: item alone selected, with the focus, and in view.
    void MoveFocusTo(int item);
    void SendItemNotify(uint32_t code, int item, uint32_t oldState, uint32_t newState,
                        bool* refused);

    uint32_t exStyleLv_ = 0;
    std::vector<Column> columns_;
    std::vector<Item> items_;
    int mark_ = -1;
    int top_ = 0;
    int ensured_ = -1;
    uint32_t ensureCount_ = 0;
    ImageList* smallImages_ = nullptr;
};

}  // namespace platform
