/*
 * Holds the rows, columns and scroll position of a list view and tells the parent what happens to
 * them. Selection, focus and check marks set by clicks, keys or callers pass through SetItemState
 * or straight to ChangeState, which asks the parent first and reports afterwards. A handler may
 * insert or delete rows during such a notice, so row indexes are checked again before the rows are
 * touched. Rows store only the texts and images set so far, and the first row shown is fitted to
 * the row count when read.
 */
#include "platform/ui/ListView.h"

#include <algorithm>

#include "platform/ui/ImageList.h"
#include "platform/ui/ListKeys.h"

namespace platform {

void ListView::TakeKindState(Window& from) {
    // The cast is unchecked: from must be a list view. The image list is shared afterwards, since
    // only its pointer is copied.
    auto& l = static_cast<ListView&>(from);
    exStyleLv_ = l.exStyleLv_;
    columns_ = l.columns_;
    items_ = l.items_;
    mark_ = l.mark_;
    top_ = l.top_;
    ensured_ = l.ensured_;
    ensureCount_ = l.ensureCount_;
    smallImages_ = l.smallImages_;
}

uint32_t ListView::SetExtendedStyle(uint32_t exStyle) {
    const uint32_t old = exStyleLv_;
    exStyleLv_ = exStyle;
    // Rows made before the check boxes were turned on have no state image yet; 1 is the unchecked
    // box. They are written directly, so the parent gets no notice. The new style replaces the old
    // one whole, so a caller must pass the flags it wants to keep.
    if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (Item& it : items_) {
            it.state = (it.state & ~LVIS_STATEIMAGEMASK) | IndexToStateImageMask(1);
        }
    }
    return old;
}

int ListView::InsertColumn(int column, const std::string& heading, int format, int width) {
    if (column < 0 || column > GetColumnCount()) {
        column = GetColumnCount();
    }
    // A negative width stands for 50 pixels.
    columns_.insert(columns_.begin() + column, Column{heading, format, width < 0 ? 50 : width});
    return column;
}

bool ListView::DeleteColumn(int column) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    columns_.erase(columns_.begin() + column);
    for (Item& it : items_) {
        // A row may hold fewer texts or images than there are columns; one that ends before this
        // column has nothing to remove.
        if (static_cast<size_t>(column) < it.texts.size()) {
            it.texts.erase(it.texts.begin() + column);
        }
        if (static_cast<size_t>(column) < it.images.size()) {
            it.images.erase(it.images.begin() + column);
        }
    }
    return true;
}

std::string ListView::GetColumnText(int column) const {
    return column >= 0 && column < GetColumnCount() ? columns_[static_cast<size_t>(column)].text
                                                    : std::string();
}

bool ListView::SetColumnText(int column, const std::string& heading) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    columns_[static_cast<size_t>(column)].text = heading;
    return true;
}

int ListView::GetColumnWidth(int column) const {
    return column >= 0 && column < GetColumnCount() ? columns_[static_cast<size_t>(column)].width
                                                    : 0;
}

bool ListView::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    columns_[static_cast<size_t>(column)].width = width;
    return true;
}

int ListView::InsertItem(int index, const std::string& text) {
    return InsertItem(index, text, 0);
}

int ListView::InsertItem(int index, const std::string& text, intptr_t data) {
    if (index < 0 || index > GetItemCount()) {
        index = GetItemCount();
    }
    Item it;
    it.texts.push_back(text);
    it.data = data;
    if (exStyleLv_ & LVS_EX_CHECKBOXES) {
        it.state = IndexToStateImageMask(1);
    }
    items_.insert(items_.begin() + index, std::move(it));
    // The mark stays on its row: with the mark at 2, inserting at 2 makes it 3.
    if (mark_ >= index) {
        ++mark_;
    }
    return index;
}

bool ListView::DeleteItem(int item) {
    if (!Valid(item)) {
        return false;
    }
    // No notice is sent, and top_ may now lie too far down; GetTopIndex corrects that when read.
    items_.erase(items_.begin() + item);
    if (mark_ == item) {
        mark_ = -1;
    } else if (mark_ > item) {
        --mark_;
    }
    return true;
}

bool ListView::DeleteAllItems() {
    items_.clear();
    mark_ = -1;
    top_ = 0;
    // An emptied list shows its top.
    ensured_ = 0;
    // Counts up even when ensured_ was 0 already, so a repeated request still leaves a trace.
    ++ensureCount_;
    return true;
}

bool ListView::SetItemText(int item, int subItem, const std::string& text) {
    if (!Valid(item) || subItem < 0) {
        return false;
    }
    auto& texts = items_[static_cast<size_t>(item)].texts;
    // Texts grow on demand: setting sub-item 3 in a row with one text makes four, the two between
    // empty. The index is not compared with the columns, so a text may be set before its column
    // exists.
    if (texts.size() <= static_cast<size_t>(subItem)) {
        texts.resize(static_cast<size_t>(subItem) + 1);
    }
    texts[static_cast<size_t>(subItem)] = text;
    return true;
}

std::string ListView::GetItemText(int item, int subItem) const {
    if (!Valid(item) || subItem < 0) {
        return {};
    }
    const auto& texts = items_[static_cast<size_t>(item)].texts;
    return static_cast<size_t>(subItem) < texts.size() ? texts[static_cast<size_t>(subItem)]
                                                       : std::string();
}

bool ListView::SetItemData(int item, intptr_t data) {
    if (!Valid(item)) {
        return false;
    }
    items_[static_cast<size_t>(item)].data = data;
    return true;
}

intptr_t ListView::GetItemData(int item) const {
    return Valid(item) ? items_[static_cast<size_t>(item)].data : 0;
}

bool ListView::SetItemImage(int item, int subItem, int image) {
    if (!Valid(item) || subItem < 0) {
        return false;
    }
    auto& images = items_[static_cast<size_t>(item)].images;
    if (images.size() <= static_cast<size_t>(subItem)) {
        // Gaps are filled with -1, no image, because 0 is the first image of the list.
        images.resize(static_cast<size_t>(subItem) + 1, -1);
    }
    images[static_cast<size_t>(subItem)] = image;
    return true;
}

int ListView::GetItemImage(int item, int subItem) const {
    if (!Valid(item) || subItem < 0) {
        return -1;
    }
    const auto& images = items_[static_cast<size_t>(item)].images;
    return static_cast<size_t>(subItem) < images.size() ? images[static_cast<size_t>(subItem)] : -1;
}

ImageList* ListView::SetImageList(ImageList* images, int type) {
    if (type != LVSIL_SMALL) {
        return nullptr;
    }
    ImageList* old = smallImages_;
    // Only the pointer is kept and nothing here deletes it: the caller must keep the image list
    // alive while it is set, as GetRowHeight reads it.
    smallImages_ = images;
    return old;
}

ImageList* ListView::GetImageList(int type) const {
    return type == LVSIL_SMALL ? smallImages_ : nullptr;
}

int ListView::FindItemData(intptr_t data) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (items_[static_cast<size_t>(i)].data == data) {
            return i;
        }
    }
    return -1;
}

void ListView::SendItemNotify(uint32_t code, int item, uint32_t oldState, uint32_t newState,
                              bool* refused) {
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = GetItemData(item);
    // A nonzero answer from the parent is a refusal. It counts only for the notice sent before a
    // change; the one sent afterwards passes no refused.
    const intptr_t r = NotifyParent(nm.hdr, code);
    if (refused) {
        *refused = r != 0;
    }
}

// The one path by which a row's state changes with notices; item must be valid on entry. An
// unchanged state is a success without notices, and false means that the parent refused or the row
// is gone.
bool ListView::ChangeState(int item, uint32_t newState) {
    Item& it = items_[static_cast<size_t>(item)];
    const uint32_t oldState = it.state;
    if (oldState == newState) {
        return true;
    }
    bool refused = false;
    SendItemNotify(LVN_ITEMCHANGING, item, oldState, newState, &refused);
    if (refused || !Valid(item)) {
        return false;
    }
    // The row is looked up afresh: a handler that inserted or deleted rows may have left the
    // reference above dangling.
    items_[static_cast<size_t>(item)].state = newState;
    SendItemNotify(LVN_ITEMCHANGED, item, oldState, newState, nullptr);
    return true;
}

bool ListView::SetItemState(int item, uint32_t state, uint32_t mask) {
    if (item == -1) {
        bool ok = true;
        for (int i = 0; i < GetItemCount(); ++i) {
            // The call stands before ok, so that one refusal does not keep the remaining rows from
            // being tried.
            ok = SetItemState(i, state, mask) && ok;
        }
        return ok;
    }
    if (!Valid(item)) {
        return false;
    }
    const bool selecting = (mask & LVIS_SELECTED) && (state & LVIS_SELECTED);
    const bool focusing = (mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED);
    // The other rows give up the selection before this one takes it, so a handler sees the old row
    // cleared first. Without LVS_SINGLESEL they keep theirs; the focus below belongs to one row in
    // either kind of list.
    if (selecting && (GetStyle() & LVS_SINGLESEL)) {
        for (int i = 0; i < GetItemCount(); ++i) {
            if (i != item && (items_[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
                ChangeState(i, items_[static_cast<size_t>(i)].state & ~LVIS_SELECTED);
            }
        }
    }
    if (focusing) {
        for (int i = 0; i < GetItemCount(); ++i) {
            if (i != item && (items_[static_cast<size_t>(i)].state & LVIS_FOCUSED)) {
                ChangeState(i, items_[static_cast<size_t>(i)].state & ~LVIS_FOCUSED);
            }
        }
    }
    // The notices sent for the other rows may have shortened the list.
    if (!Valid(item)) {
        return false;
    }
    const uint32_t old = items_[static_cast<size_t>(item)].state;
    // Only bits in mask change: for a selected and focused row, state 0 with mask LVIS_SELECTED
    // drops the selection and keeps the focus.
    const bool ok = ChangeState(item, (old & ~mask) | (state & mask));
    if (ok && selecting) {
        mark_ = item;
    }
    return ok;
}

uint32_t ListView::GetItemState(int item, uint32_t mask) const {
    return Valid(item) ? items_[static_cast<size_t>(item)].state & mask : 0;
}

int ListView::GetNextItem(int start, int flags) const {
    // The search begins after start, so -1 covers the whole list. With both flags a row must meet
    // both, and with neither the next row is the answer.
    for (int i = start + 1; i < GetItemCount(); ++i) {
        const uint32_t s = items_[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) {
            continue;
        }
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) {
            continue;
        }
        return i;
    }
    return -1;
}

int ListView::GetSelectedCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                          [](const Item& it) { return it.state & LVIS_SELECTED; }));
}

int ListView::SetSelectionMark(int item) {
    const int old = mark_;
    mark_ = item;
    return old;
}

bool ListView::GetCheck(int item) const {
    // State image 2 is the checked box: 2 - 1 gives 1. Without a state image, or for an invalid
    // row, the unsigned 0 - 1 wraps to a huge number, which is also not checked.
    return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1;
}

bool ListView::SetCheck(int item, bool check) {
    // Goes the way of any state change, so the parent can refuse a check mark.
    return SetItemState(item, IndexToStateImageMask(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

bool ListView::EnsureVisible(int item, bool partialOk) {
    // Rows are shown whole or not at all: a partly shown row is scrolled in.
    (void)partialOk;
    if (!Valid(item)) {
        return false;
    }
    // Starts from the row really shown, not from top_, which may be out of date. With 5 rows to a
    // page and row 0 on top, item 7 gives 7 - 5 + 1 = 3, and rows 3 to 7 are shown.
    top_ = listkeys::TopShowing(item, GetTopIndex(), GetCountPerPage());
    ensured_ = item;
    ++ensureCount_;
    return true;
}

int ListView::GetRowHeight() const {
    // Small images (16 pixels) need a taller row than the 8-point font.
    constexpr int kImageRow = 17;
    const bool images = smallImages_ != nullptr && smallImages_->GetImageCount() > 0;
    // A line height of 13 gives rows of 15 pixels, or 17 with images; an image list that is still
    // empty does not count.
    return std::max(GetLineHeight() + 2, images ? kImageRow : 0);
}

int ListView::GetCountPerPage() const {
    // Inside the border; the heading takes a row's height.
    int height = GetWindowRect().Height() - 2;
    // The heading takes room only when there are columns: a window 100 high with rows of 15 has 98
    // - 15 = 83 pixels left, which is 5 whole rows.
    if (!columns_.empty() && !(GetStyle() & LVS_NOCOLUMNHEADER)) {
        height -= GetRowHeight();
    }
    return listkeys::RowsInView(height, GetRowHeight());
}

int ListView::GetTopIndex() const {
    return listkeys::ClampTop(top_, GetCountPerPage(), GetItemCount());
}

void ListView::ScrollTo(int top) {
    // Leaves ensured_ and its count alone: scrolling is no request to show a certain row.
    top_ = listkeys::ClampTop(top, GetCountPerPage(), GetItemCount());
}

void ListView::MoveFocusTo(int item) {
    // Clears the others here because SetItemState does so only under LVS_SINGLESEL. The count is
    // read anew in each round, as a handler may delete rows.
    for (int i = 0; i < GetItemCount(); ++i) {
        if (i != item && (items_[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
            ChangeState(i, items_[static_cast<size_t>(i)].state & ~LVIS_SELECTED);
        }
    }
    SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // A handler may have emptied the list meanwhile.
    EnsureVisible(item);
}

void ListView::ClickItem(int item, bool doubleClick) {
    if (!IsWindowEnabled()) {
        return;
    }
    SetFocus();
    // A click beside the rows, such as item -1, keeps the selection, but the parent still gets
    // NM_CLICK with that index.
    if (Valid(item)) {
        for (int i = 0; i < GetItemCount(); ++i) {
            if (i != item && (items_[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
                ChangeState(i, items_[static_cast<size_t>(i)].state & ~LVIS_SELECTED);
            }
        }
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    NMLISTVIEW nm;
    nm.iItem = item;
    NotifyParent(nm.hdr, NM_CLICK);
    // A double click sends NM_CLICK first and then NM_DBLCLK, from this one call.
    if (doubleClick) {
        NMLISTVIEW dbl;
        dbl.iItem = item;
        NotifyParent(dbl.hdr, NM_DBLCLK);
    }
}

void ListView::ClickCheckBox(int item) {
    if (!IsWindowEnabled() || !Valid(item) || !(exStyleLv_ & LVS_EX_CHECKBOXES)) {
        return;
    }
    SetFocus();
    // Neither the selection nor the row's focus changes, and no NM_CLICK is sent.
    SetCheck(item, !GetCheck(item));
}

void ListView::ClickColumn(int column) {
    NMLISTVIEW nm;
    nm.iSubItem = column;
    // The rows keep their order: sorting by the column is left to the parent.
    NotifyParent(nm.hdr, LVN_COLUMNCLICK);
}

intptr_t ListView::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case WM_KEYDOWN: {
            NMLVKEYDOWN kd;
            kd.wVKey = static_cast<uint32_t>(wParam);
            // Sent for each key before the list acts on it. Focus, top and count are read
            // afterwards, so the move starts from whatever the handler left; its answer is not
            // used and cannot stop the key.
            NotifyParent(kd.hdr, LVN_KEYDOWN);
            const int next =
                listkeys::Target(static_cast<uint32_t>(wParam), GetNextItem(-1, LVNI_FOCUSED),
                                 GetTopIndex(), GetCountPerPage(), GetItemCount());
            if (next >= 0) {
                MoveFocusTo(next);
            } else if (wParam == VK_SPACE && (exStyleLv_ & LVS_EX_CHECKBOXES)) {
                const int focus = GetNextItem(-1, LVNI_FOCUSED);
                if (focus >= 0) {
                    SetCheck(focus, !GetCheck(focus));
                }
            }
            return 0;
        }
        case WM_SETFOCUS: {
            NMHDR hdr;
            NotifyParent(hdr, NM_SETFOCUS);
            return 0;
        }
        case WM_KILLFOCUS: {
            NMHDR hdr;
            NotifyParent(hdr, NM_KILLFOCUS);
            return 0;
        }
        default:
            break;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t ListView::GetDlgCode(const Msg& msg) const {
    (void)msg;
    // As in a list box, the arrows must reach WM_KEYDOWN instead of moving between the dialog's
    // controls.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

}  // namespace platform
