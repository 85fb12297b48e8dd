/*
 * Keeps a tree of items in a map from handle to node, with the order of siblings held in each
 * parent's child list and in roots_ for the top level. Clicks, keys and program calls all change
 * the selection through Select and the expanded state through Expand, which ask the parent window
 * first and tell it afterwards. Those handlers may call back into the tree, so handles are looked
 * up again where a node is needed after a notification.
 */
#include "platform/ui/TreeView.h"

#include <algorithm>

#include "platform/ui/ListKeys.h"

namespace platform {

std::vector<HTREEITEM>& TreeView::SiblingsOf(HTREEITEM parent) {
    // Both TVI_ROOT and 0 mean the top level. For another parent, at() throws when the handle is
    // unknown, so callers must pass one that exists.
    return parent == TVI_ROOT || parent == 0 ? roots_ : nodes_.at(parent).children;
}

const std::vector<HTREEITEM>* TreeView::SiblingsOf(HTREEITEM parent) const {
    if (parent == TVI_ROOT || parent == 0) {
        return &roots_;
    }
    auto it = nodes_.find(parent);
    return it == nodes_.end() ? nullptr : &it->second.children;
}

HTREEITEM TreeView::InsertItem(const std::string& text, HTREEITEM parent, HTREEITEM insertAfter,
                               bool hasChildren) {
    if (parent != TVI_ROOT && parent != 0 && nodes_.count(parent) == 0) {
        return 0;
    }
    // Handles only count up and are not reused, so a stale handle is not found rather than naming
    // a newer item.
    const HTREEITEM handle = next_++;
    Node node;
    node.text = text;
    // Top items store 0, which is also what GetParentItem returns for them.
    node.parent = parent == TVI_ROOT ? 0 : parent;
    node.hasChildren = hasChildren;
    nodes_[handle] = node;
    std::vector<HTREEITEM>& siblings = SiblingsOf(parent);
    if (insertAfter == TVI_FIRST) {
        siblings.insert(siblings.begin(), handle);
    } else {
        auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        // An insertAfter that is not among the siblings, as with TVI_LAST, appends. With siblings
        // 1, 2 and insertAfter 1, new item 3 gives 1, 3, 2.
        siblings.insert(at == siblings.end() ? siblings.end() : std::next(at), handle);
    }
    return handle;
}

// Removes the item and everything below it, children first. It leaves the parent's child list
// alone, so DeleteItem must unlink the item as well. A selection inside the branch becomes 0
// without any notification.
void TreeView::Erase(HTREEITEM item) {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return;
    }
    const std::vector<HTREEITEM> children = it->second.children;
    for (HTREEITEM child : children) {
        Erase(child);
    }
    if (selected_ == item) {
        selected_ = 0;
    }
    nodes_.erase(item);
}

bool TreeView::DeleteItem(HTREEITEM item) {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return false;
    }
    // Unlinked while the node still exists, because its parent field says which list holds it.
    std::vector<HTREEITEM>& siblings = SiblingsOf(it->second.parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    Erase(item);
    return true;
}

bool TreeView::DeleteAllItems() {
    // next_ is kept, so handles from before the clearing do not come back to life on new items.
    nodes_.clear();
    roots_.clear();
    selected_ = 0;
    return true;
}

std::string TreeView::GetItemText(HTREEITEM item) const {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? std::string() : it->second.text;
}

bool TreeView::SetItemText(HTREEITEM item, const std::string& text) {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return false;
    }
    it->second.text = text;
    return true;
}

intptr_t TreeView::GetItemData(HTREEITEM item) const {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? 0 : it->second.data;
}

bool TreeView::SetItemData(HTREEITEM item, intptr_t data) {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return false;
    }
    it->second.data = data;
    return true;
}

HTREEITEM TreeView::GetChildItem(HTREEITEM item) const {
    // TVI_ROOT or 0 gives the first top item; an unknown handle gives 0.
    const auto* children = SiblingsOf(item);
    return children && !children->empty() ? children->front() : 0;
}

bool TreeView::ItemHasChildren(HTREEITEM item) const {
    auto it = nodes_.find(item);
    // The flag given at insertion counts by itself, so this can be true while GetChildItem still
    // returns 0.
    return it != nodes_.end() && (it->second.hasChildren || !it->second.children.empty());
}

HTREEITEM TreeView::GetNextSiblingItem(HTREEITEM item) const {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return 0;
    }
    // Not null here: a parent is erased only together with its children, so a known item's parent
    // is known too.
    const auto* siblings = SiblingsOf(it->second.parent);
    auto at = std::find(siblings->begin(), siblings->end(), item);
    return at == siblings->end() || std::next(at) == siblings->end() ? 0 : *std::next(at);
}

HTREEITEM TreeView::GetPrevSiblingItem(HTREEITEM item) const {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return 0;
    }
    const auto* siblings = SiblingsOf(it->second.parent);
    auto at = std::find(siblings->begin(), siblings->end(), item);
    return at == siblings->end() || at == siblings->begin() ? 0 : *std::prev(at);
}

HTREEITEM TreeView::GetParentItem(HTREEITEM item) const {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? 0 : it->second.parent;
}

bool TreeView::Expand(HTREEITEM item, uint32_t code) {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return false;
    }
    // A code other than TVE_EXPAND or TVE_TOGGLE collapses.
    const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !it->second.expanded);
    // An item already in the wanted state counts as success and sends nothing.
    if (expand == it->second.expanded) {
        return true;
    }
    NMTREEVIEW nm;
    nm.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = item;
    if (NotifyParent(nm.hdr, TVN_ITEMEXPANDING) != 0) {
        return false;
    }
    // The TVN_ITEMEXPANDING handler may have deleted the item, which would leave the first
    // iterator dangling. It may also add the children at this point, before they show.
    auto again = nodes_.find(item);
    if (again == nodes_.end()) {
        return false;
    }
    again->second.expanded = expand;
    NMTREEVIEW done;
    done.action = nm.action;
    done.itemNew = item;
    NotifyParent(done.hdr, TVN_ITEMEXPANDED);
    return true;
}

uint32_t TreeView::GetItemState(HTREEITEM item, uint32_t mask) const {
    auto it = nodes_.find(item);
    if (it == nodes_.end()) {
        return 0;
    }
    uint32_t state =
        (it->second.expanded ? TVIS_EXPANDED : 0) | (item == selected_ ? TVIS_SELECTED : 0);
    return state & mask;
}

bool TreeView::Select(HTREEITEM item, uint32_t action) {
    // Item 0 is allowed and clears the selection, with the same two notifications.
    if (item != 0 && nodes_.count(item) == 0) {
        return false;
    }
    if (item == selected_) {
        return true;
    }
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld = selected_;
    nm.itemNew = item;
    if (NotifyParent(nm.hdr, TVN_SELCHANGING) != 0) {
        return false;
    }
    // Read after the TVN_SELCHANGING handler ran, so itemOld names the item really replaced even
    // if the handler changed the selection.
    const HTREEITEM old = selected_;
    selected_ = item;
    NMTREEVIEW done;
    done.action = action;
    done.itemOld = old;
    done.itemNew = item;
    NotifyParent(done.hdr, TVN_SELCHANGED);
    return true;
}

bool TreeView::SelectItem(HTREEITEM item) {
    return Select(item, TVC_UNKNOWN);
}

void TreeView::ClickItem(HTREEITEM item, bool doubleClick) {
    if (!IsWindowEnabled()) {
        return;
    }
    // The item clicked is the one selected, not the first on the way.
    clicking_ = true;
    SetFocus();
    clicking_ = false;
    // The result is not looked at: NM_CLICK goes out even when the parent refused the selection.
    Select(item, TVC_BYMOUSE);
    NMHDR hdr;
    NotifyParent(hdr, NM_CLICK);
    // The NM_CLICK handler may have deleted the item, and then no NM_DBLCLK follows.
    if (!doubleClick || nodes_.count(item) == 0) {
        return;
    }
    NMHDR twice;
    if (NotifyParent(twice, NM_DBLCLK) == 0 && ItemHasChildren(item)) {
        Expand(item, TVE_TOGGLE);
    }
}

int TreeView::GetVisibleCount() const {
    return listkeys::RowsInView(GetWindowRect().Height() - 2, GetLineHeight());
}

// Lists each item before its children and goes down only into expanded ones. With A holding B and
// C, followed by D, the result is A, B, C, D when A is expanded and A, D when it is not. Items
// below a collapsed one keep their own expanded state and show as before once it opens again.
void TreeView::AddShown(const std::vector<HTREEITEM>& siblings, std::vector<HTREEITEM>& out) const {
    for (HTREEITEM item : siblings) {
        out.push_back(item);
        auto it = nodes_.find(item);
        if (it != nodes_.end() && it->second.expanded) {
            AddShown(it->second.children, out);
        }
    }
}

std::vector<HTREEITEM> TreeView::ShownItems() const {
    std::vector<HTREEITEM> shown;
    AddShown(roots_, shown);
    return shown;
}

intptr_t TreeView::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_SETFOCUS && selected_ == 0 && !roots_.empty() && !clicking_) {
        // The keys move from a selected item: with none, the first one is.
        Select(roots_.front(), TVC_UNKNOWN);
        return 0;
    }
    if (msg == WM_KEYDOWN && selected_ != 0) {
        switch (wParam) {
            case VK_UP:
            case VK_DOWN:
            case VK_HOME:
            case VK_END:
            case VK_PRIOR:
            case VK_NEXT: {
                const std::vector<HTREEITEM> shown = ShownItems();
                const auto at = std::find(shown.begin(), shown.end(), selected_);
                // The row is -1 when the selected item lies below a collapsed one, since
                // collapsing does not move the selection.
                const int row = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
                const int next =
                    listkeys::TargetFromFocus(static_cast<uint32_t>(wParam), row, GetVisibleCount(),
                                              static_cast<int>(shown.size()));
                // A negative target or the same row leaves the selection alone, so a key at the
                // end of the list sends no notification.
                if (next >= 0 && next != row) {
                    Select(shown[static_cast<size_t>(next)], TVC_BYKEYBOARD);
                }
                return 0;
            }
            case VK_RIGHT:
                // On an item already expanded this does nothing; the selection does not step to a
                // child.
                Expand(selected_, TVE_EXPAND);
                return 0;
            case VK_LEFT:
                Expand(selected_, TVE_COLLAPSE);
                return 0;
            default:
                // While an item is selected, other keys also end here and do not reach Window's
                // handling.
                return 0;
        }
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t TreeView::GetDlgCode(const Msg& msg) const {
    (void)msg;
    // Asks the dialog manager to leave arrows and characters to the tree instead of using them to
    // move between controls.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

}  // namespace platform
