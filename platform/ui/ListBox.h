#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A list box with single or multiple selection (LBS_MULTIPLESEL,
// LBS_EXTENDEDSEL), optionally sorted, items with item data. The person's
// clicks send LBN_SELCHANGE (with LBS_NOTIFY) and LBN_DBLCLK; programmatic
// changes notify nothing. The arrows, Home, End, Page Up and Page Down move
// the current item as in a list view (and report it as a click does): in a
// single or extended selection it becomes the one selected, in a multiple
// selection only the caret moves.
class ListBox : public Window {
public:
    ListBox() { SetKind(ControlKind::ListBox); }

    bool IsMultiSelect() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    std::string GetText(int index) const;
    int SetItemData(int index, intptr_t data);
    intptr_t GetItemData(int index) const;
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;

    // Single selection.
    int GetCurSel() const;
    int SetCurSel(int index);
    // Multiple selection.
    int GetSel(int index) const;
    int SetSel(int index, bool select = true);
    int GetSelCount() const;
    std::vector<int> GetSelItems() const;
    int GetTopIndex() const;
    int SetTopIndex(int index);
    // Items wholly shown, each a line of the dialog's font high.
    int GetCountPerPage() const;

    // The person's click on an item (a double click when doubleClick).
    void ClickItem(int index, bool doubleClick = false);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    struct Item {
        std::string text;
        intptr_t data = 0;
        bool selected = false;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void Notify(uint32_t code);

    std::vector<Item> items_;
    int cur_ = -1;
    int top_ = 0;
};

}  // namespace platform
