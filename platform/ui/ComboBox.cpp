/*
 * Keeps the items, selection and open or closed list of a combo box and turns mouse and key
 * messages into selection changes and parent notifications. Clicks and F4 go through ShowDropDown
 * and CloseUp, and keys that move the selection go through MoveSelectionTo. All of these share
 * cur_, dropped_ and selAtDrop_, the selection recorded when the list opened. While the list is
 * open, moves only change cur_ and the text. CloseUp then compares cur_ with selAtDrop_ to report
 * the change or undo it.
 */
#include "platform/ui/ComboBox.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Text.h"
#include "platform/ui/ItemList.h"
#include "platform/ui/ListKeys.h"
#include "platform/ui/TextChars.h"

namespace platform {

// Requires from to be a ComboBox, as the cast is unchecked. The open state is not taken over, so
// dropped_ and selAtDrop_ keep this object's own values.
void ComboBox::TakeKindState(Window& from) {
    auto& c = static_cast<ComboBox&>(from);
    items_ = c.items_;
    cur_ = c.cur_;
    limit_ = c.limit_;
}

int ComboBox::AddString(const std::string& text) {
    return InsertString(IsSorted() ? itemlist::SortedPlace(items_, text) : GetCount(), text);
}

int ComboBox::InsertString(int index, const std::string& text) {
    return itemlist::Insert(items_, cur_, index, Item{text, 0});
}

int ComboBox::DeleteString(int index) {
    if (!Valid(index)) {
        return CB_ERR;
    }
    // When Erase returns true, a choose-only box loses its text, since that text may only be an
    // item's. An editable box keeps what it shows.
    if (itemlist::Erase(items_, cur_, index) && IsDropDownList()) {
        SetTextRaw({});
    }
    return GetCount();
}

void ComboBox::ResetContent() {
    items_.clear();
    cur_ = -1;
    SetTextRaw({});
}

void ComboBox::ShowSelectionText() {
    SetTextRaw(Valid(cur_) ? items_[static_cast<size_t>(cur_)].text : std::string());
}

// Sends no notification and leaves selAtDrop_ alone, so cancelling a list that is open still goes
// back to the selection it opened with.
int ComboBox::SetCurSel(int index) {
    cur_ = Valid(index) ? index : -1;
    ShowSelectionText();
    return cur_ < 0 ? CB_ERR : cur_;
}

std::string ComboBox::GetLBText(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].text : std::string();
}

// Counts the bytes of the stored string, whereas limit_ counts characters: an item "é" in UTF-8
// has length 2 here.
int ComboBox::GetLBTextLen(int index) const {
    return Valid(index) ? static_cast<int>(items_[static_cast<size_t>(index)].text.size()) : CB_ERR;
}

int ComboBox::SetItemData(int index, intptr_t data) {
    if (!Valid(index)) {
        return CB_ERR;
    }
    items_[static_cast<size_t>(index)].data = data;
    return 0;
}

intptr_t ComboBox::GetItemData(int index) const {
    return Valid(index) ? items_[static_cast<size_t>(index)].data : CB_ERR;
}

int ComboBox::FindString(int startAfter, const std::string& prefix) const {
    const int i = itemlist::Find(items_, startAfter, prefix, true);
    return i < 0 ? CB_ERR : i;
}

int ComboBox::FindStringExact(int startAfter, const std::string& text) const {
    const int i = itemlist::Find(items_, startAfter, text, false);
    return i < 0 ? CB_ERR : i;
}

int ComboBox::SelectString(int startAfter, const std::string& prefix) {
    const int i = FindString(startAfter, prefix);
    if (i != CB_ERR) {
        SetCurSel(i);
    }
    return i;
}

// Closing this way keeps cur_ and sends only CBN_CLOSEUP. CloseUp is the path that also reports or
// undoes the selection.
void ComboBox::ShowDropDown(bool show) {
    if (show == dropped_) {
        return;
    }
    if (show) {
        dropped_ = true;
        // Recorded before CBN_DROPDOWN goes out, so a selection made by the parent's handler
        // counts as a change when the list closes.
        selAtDrop_ = cur_;
        NotifyParent(CBN_DROPDOWN);
    } else {
        dropped_ = false;
        NotifyParent(CBN_CLOSEUP);
    }
}

void ComboBox::CloseUp(bool ok) {
    if (!dropped_) {
        return;
    }
    const bool changed = ok && cur_ != selAtDrop_;
    // The old item is put back before any notification, so a parent that reads the selection in
    // CBN_SELENDCANCEL already gets the restored one.
    if (!ok && cur_ != selAtDrop_) {
        cur_ = selAtDrop_;
        ShowSelectionText();
    }
    NotifyParent(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    dropped_ = false;
    NotifyParent(CBN_CLOSEUP);
    // Reported last, when the list is already marked closed. Opening at item 2 and accepting item
    // 4 sends it; accepting item 2 again does not.
    if (changed) {
        NotifyParent(CBN_SELCHANGE);
    }
}

void ComboBox::ChooseItem(int index) {
    if (!IsWindowEnabled()) {
        return;
    }
    // Does nothing if the list is already open; otherwise the parent still gets CBN_DROPDOWN
    // before the choice.
    ShowDropDown(true);
    if (Valid(index)) {
        cur_ = index;
        ShowSelectionText();
        // Choosing the item already selected still ends with OK, and still
        // reports the selection to the parent, as a click in the list does.
        NotifyParent(CBN_SELENDOK);
        dropped_ = false;
        NotifyParent(CBN_CLOSEUP);
        NotifyParent(CBN_SELCHANGE);
    } else {
        CloseUp(false);
    }
}

void ComboBox::ToggleList() {
    if (dropped_) {
        CloseUp(true);
    } else {
        ShowDropDown(true);
    }
}

int ComboBox::ListRows() const {
    // Rows share what is left below the closed box less 2 pixels: a window 123 high leaves 123 -
    // 21 - 2 = 100.
    return listkeys::RowsInView(GetWindowRect().Height() - kClosedHeight - 2, GetLineHeight());
}

void ComboBox::MoveSelectionTo(int next) {
    if (next < 0 || next == cur_) {
        return;
    }
    cur_ = next;
    ShowSelectionText();
    // With the list open the report waits for CloseUp, so stepping over five items and pressing
    // Enter sends one CBN_SELCHANGE.
    if (!dropped_) {
        NotifyParent(CBN_SELCHANGE);
    }
}

intptr_t ComboBox::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (dropped_) {
                CloseUp(false);
            } else {
                ShowDropDown(true);
            }
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Down and Alt+Up open the list, or close it as F4 does.
            if (wParam == VK_DOWN || wParam == VK_UP) {
                ToggleList();
                return 0;
            }
            break;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_F4:
                    ToggleList();
                    return 0;
                case VK_RETURN:
                    CloseUp(true);
                    return 0;
                case VK_ESCAPE:
                    CloseUp(false);
                    return 0;
                case VK_HOME:
                case VK_END:
                    // In an editable combo's closed box they move the caret.
                    if (!dropped_ && !IsDropDownList()) {
                        return 0;
                    }
                    [[fallthrough]];
                case VK_UP:
                case VK_DOWN:
                case VK_PRIOR:
                case VK_NEXT:
                    MoveSelectionTo(listkeys::TargetFromFocus(static_cast<uint32_t>(wParam), cur_,
                                                              ListRows(), GetCount()));
                    return 0;
                default:
                    return 0;
            }
        case WM_CHAR: {
            const auto c = static_cast<char32_t>(wParam);
            if (IsDropDownList()) {
                if (c >= 0x20) {
                    // The search starts after the current item, so pressing the same letter again
                    // moves on to the next item beginning with it.
                    const int i = FindString(cur_, CharToUtf8(c));
                    if (i != CB_ERR && i != cur_) {
                        cur_ = i;
                        ShowSelectionText();
                        if (!dropped_) {
                            NotifyParent(CBN_SELCHANGE);
                        }
                    }
                }
                return 0;
            }
            std::u32string chars = ToChars(TextRef());
            if (c == U'\b') {
                if (chars.empty()) {
                    return 0;
                }
                chars.pop_back();
            } else if (c >= 0x20) {
                // A limit of 0 or less means no limit. With limit_ 3, "abc" already has 3
                // characters, so a fourth is refused without a notification.
                if (limit_ > 0 && static_cast<int>(chars.size()) >= limit_) {
                    return 0;
                }
                chars.push_back(c);
            } else {
                return 0;
            }
            SetTextRaw(FromChars(chars));
            // Typed text no longer stands for an item, even if it happens to equal one.
            cur_ = -1;
            NotifyParent(CBN_EDITUPDATE);
            NotifyParent(CBN_EDITCHANGE);
            return 0;
        }
        case WM_SETFOCUS:
            NotifyParent(CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            // The list closes before CBN_KILLFOCUS is sent, so the parent never gets that
            // notification with the list still open.
            CloseUp(false);
            NotifyParent(CBN_KILLFOCUS);
            return 0;
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t ComboBox::GetDlgCode(const Msg& msg) const {
    (void)msg;
    // An open list needs Enter and Escape for itself; without this the dialog would take them for
    // its default and Cancel buttons.
    if (dropped_) {
        return DLGC_WANTALLKEYS;
    }
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (IsDropDownList() ? 0 : DLGC_HASSETSEL);
}

}  // namespace platform
