#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A tree view: items (handles that stay valid until deleted) with text, item
// data, children, expanded and selected states. Selecting (by the program or
// the person) sends TVN_SELCHANGING (non-zero refuses) and TVN_SELCHANGED;
// expanding sends TVN_ITEMEXPANDING and TVN_ITEMEXPANDED. A double click
// sends NM_DBLCLK; unless the parent answers non-zero, it then expands or
// collapses an item that has children. The keys select among the items
// shown (those whose parents are all expanded): the arrows the next or
// previous, Home and End (also with Ctrl) the first and the last, Page Up
// and Page Down a page of items less one; Right and Left expand and collapse.
// Taking the focus with no item selected selects the first one.
class TreeView : public Window {
public:
    TreeView() { SetKind(ControlKind::TreeView); }

    // parent TVI_ROOT for a top item; after TVI_FIRST, TVI_LAST or a sibling.
    // hasChildren marks the item as having children before any is added (a
    // branch head shows its button at once).
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST, bool hasChildren = false);
    bool DeleteItem(HTREEITEM item);
    bool DeleteAllItems();
    int GetCount() const { return static_cast<int>(nodes_.size()); }

    std::string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::string& text);
    intptr_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, intptr_t data);

    HTREEITEM GetRootItem() const { return roots_.empty() ? 0 : roots_.front(); }
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    bool ItemHasChildren(HTREEITEM item) const;

    bool Expand(HTREEITEM item, uint32_t code);
    uint32_t GetItemState(HTREEITEM item, uint32_t mask) const;
    bool SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return selected_; }
    // Items wholly shown, each a line of the dialog's font high.
    int GetVisibleCount() const;

    // The person's click (or double click) on an item.
    void ClickItem(HTREEITEM item, bool doubleClick = false);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;

private:
    struct Node {
        std::string text;
        intptr_t data = 0;
        HTREEITEM parent = 0;
        std::vector<HTREEITEM> children;
        bool expanded = false;
        bool hasChildren = false;
    };
    std::vector<HTREEITEM>& SiblingsOf(HTREEITEM parent);
    const std::vector<HTREEITEM>* SiblingsOf(HTREEITEM parent) const;
    bool Select(HTREEITEM item, uint32_t action);
    void Erase(HTREEITEM item);
    // The items shown, top to bottom.
    std::vector<HTREEITEM> ShownItems() const;
    void AddShown(const std::vector<HTREEITEM>& siblings, std::vector<HTREEITEM>& out) const;

    std::map<HTREEITEM, Node> nodes_;
    std::vector<HTREEITEM> roots_;
    HTREEITEM selected_ = 0;
    HTREEITEM next_ = 1;
    bool clicking_ = false;
};

}  // namespace platform
