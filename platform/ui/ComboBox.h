#pragma once

#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A combo box: CBS_DROPDOWNLIST (choose only) or CBS_DROPDOWN (editable),
// optionally CBS_SORT (case-insensitive). Items carry item data. SetCurSel
// and the other programmatic changes notify nothing; the person's choices
// send, in order, CBN_DROPDOWN when the list opens, CBN_SELENDOK, CBN_CLOSEUP
// and CBN_SELCHANGE when an item is chosen, CBN_SELENDCANCEL and CBN_CLOSEUP
// when the list is closed without choosing. Typing into an editable combo
// sends CBN_EDITUPDATE and CBN_EDITCHANGE. F4, Alt+Down and Alt+Up open the
// list and close it again keeping the item reached; the arrows, Page Up and
// Page Down (and Home and End, but not in an editable combo's closed box)
// move the selection; Escape closes an open list going back to the item it
// opened with, and nothing else (the dialog stays).
class ComboBox : public Window {
public:
    ComboBox() { SetKind(ControlKind::ComboBox); }

    // The closed box is this high (pixels, with the 8-point dialog font);
    // the rest of the template's rectangle is room for the open list.
    static constexpr int kClosedHeight = 21;

    bool IsDropDownList() const { return (GetStyle() & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }
    bool IsSorted() const { return (GetStyle() & CBS_SORT) != 0; }

    // Index of the new item, or CB_ERR.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    // The number of items left, or CB_ERR.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }

    int GetCurSel() const { return cur_; }
    // -1 clears the selection (and returns CB_ERR); a bad index clears it too.
    int SetCurSel(int index);
    std::string GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    int SetItemData(int index, intptr_t data);
    // CB_ERR for a bad index.
    intptr_t GetItemData(int index) const;
    // First item after startAfter (-1: from the start) that begins with
    // prefix / equals text, without regard to case; CB_ERR when none.
    int FindString(int startAfter, const std::string& prefix) const;
    int FindStringExact(int startAfter, const std::string& text) const;
    int SelectString(int startAfter, const std::string& prefix);

    void ShowDropDown(bool show = true);
    bool GetDroppedState() const { return dropped_; }
    void LimitText(int maxChars) { limit_ = maxChars; }

    // The person's choice of an item from the open list (opens it first).
    void ChooseItem(int index);
    // The person closes the open list without choosing (a click elsewhere),
    // as Escape does: the selection goes back to what it was when the list
    // opened. Nothing happens when the list is closed.
    void CloseList() { CloseUp(false); }

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    struct Item {
        std::string text;
        intptr_t data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void ShowSelectionText();
    void CloseUp(bool ok);
    // The person's move to an item by a key (-1: none): shown, and reported
    // at once while the list is closed.
    void MoveSelectionTo(int next);
    // F4, Alt+Down, Alt+Up: open the list, or close it keeping the item.
    void ToggleList();
    // Items the open list shows at once.
    int ListRows() const;

    std::vector<Item> items_;
    int cur_ = -1;
    bool dropped_ = false;
    int selAtDrop_ = -1;
    int limit_ = 0;
};

}  // namespace platform
