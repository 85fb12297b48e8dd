/*
 * Turns a window and its children into nested JSON, one object for each live window, and gives
 * windows numbers by which a caller can name them later. Describe writes the common properties and
 * the number as "h", has DescribeKind add what the window's type needs, then calls itself for the
 * children. DescribeKind reads "h" back, so it has to be set first, and uses it to look up the
 * rows that ShowRows recorded and the picture kept from an earlier paint. Weak alive tokens tell
 * whether a stored window pointer may still be followed; Prune drops the entries whose token has
 * expired.
 */
#include "frontend/CWindowSnapshot.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/gfx/RecordingCanvas.h"
#include "platform/gfx/SvgRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TreeView.h"

using nlohmann::json;
using namespace platform;

namespace {

// Automatic and plain variants, and the three-state check boxes, share a name here; the state
// itself goes out separately as "checked". A style not listed counts as a push button.
const char* ButtonType(const Button& b) {
    switch (b.GetButtonStyle()) {
        case BS_DEFPUSHBUTTON:
            return "default";
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return "check";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return "radio";
        case BS_GROUPBOX:
            return "group";
        default:
            return "push";
    }
}

// Walks the siblings from first until the item 0 and calls itself for their children, so collapsed
// branches are included too. A tree without items gives an empty array, since the loop ends at
// once.
json TreeItems(const TreeView& tree, HTREEITEM first) {
    json items = json::array();
    for (HTREEITEM item = first; item != 0; item = tree.GetNextSiblingItem(item)) {
        json node = {{"item", item},
                     {"text", tree.GetItemText(item)},
                     {"expanded", (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0}};
        // A leaf has no "children" key at all, rather than an empty array.
        if (tree.ItemHasChildren(item)) {
            node["children"] = TreeItems(tree, tree.GetChildItem(item));
        }
        items.push_back(std::move(node));
    }
    return items;
}

}  // namespace

// Gives the same number for as long as the window lives. An address alone can't identify a window,
// because a new one may be created where a destroyed one was: if the window at some address had 7
// and has died, its successor there gets the next free number, and 7 finds nothing.
uint64_t CWindowSnapshot::HandleOf(Window& window) {
    auto it = byWindow_.find(&window);
    if (it != byWindow_.end()) {
        auto entry = byHandle_.find(it->second);
        if (entry != byHandle_.end() && !entry->second.alive.expired()) {
            return it->second;
        }
        // The address belongs to a new window now.
        if (entry != byHandle_.end()) {
            byHandle_.erase(entry);
        }
        byWindow_.erase(it);
    }
    // Both maps must be written together: Find and Prune go from number to window, this method
    // from window to number.
    const uint64_t handle = next_++;
    byHandle_[handle] = {&window, window.AliveToken()};
    byWindow_[&window] = handle;
    return handle;
}

// Null for an unknown number, a destroyed object or one that is no longer a window. The token must
// be tested before IsWindow, which already follows the stored pointer.
Window* CWindowSnapshot::Find(uint64_t handle) const {
    auto it = byHandle_.find(handle);
    if (it == byHandle_.end() || it->second.alive.expired() || !it->second.window->IsWindow()) {
        return nullptr;
    }
    return it->second.window;
}

// Forgets destroyed windows in all four maps. The pointer of an expired entry serves as a lookup
// key here and is not followed.
void CWindowSnapshot::Prune() {
    for (auto it = byHandle_.begin(); it != byHandle_.end();) {
        if (it->second.alive.expired()) {
            auto w = byWindow_.find(it->second.window);
            // The address is removed just when it still leads to this number, so that a newer
            // window at the same address would keep its own.
            if (w != byWindow_.end() && w->second == it->first) {
                byWindow_.erase(w);
            }
            shownRows_.erase(it->first);
            painted_.erase(it->first);
            // Must come last, as the steps above read the number through the iterator; erase then
            // returns the entry to go on with.
            it = byHandle_.erase(it);
        } else {
            ++it;
        }
    }
}

// Records which rows a page has in view, for RowsToSend to use at the next description. False when
// the number names no live list view or grid.
bool CWindowSnapshot::ShowRows(uint64_t handle, const std::string& page, int first, int count) {
    Window* window = Find(handle);
    // Find may return null; dynamic_cast of a null pointer gives null, so that case ends here too.
    if (!dynamic_cast<ListView*>(window) && !dynamic_cast<Grid*>(window)) {
        return false;
    }
    std::vector<Shown>& shown = shownRows_[handle];
    // A page has one range per control: the old one is removed and the new one appended, which
    // keeps the vector ordered from the longest unheard page to the latest.
    std::erase_if(shown, [&](const Shown& s) { return s.page == page; });
    // The range is not cut to the control's row count, which may change before the next
    // description; RowsToSend does that. A first row of -5 with a count of 10 becomes rows 0 to 9.
    shown.push_back({page, std::max(first, 0), std::clamp(count, 0, kMaxRowsAsked)});
    if (shown.size() > kMaxAskingPages) {
        // The page that asked longest ago has likely gone.
        shown.erase(shown.begin());
    }
    return true;
}

// Returns half-open ranges of rows, ascending, without overlap and inside 0 to count. With 100
// rows, one page showing 20 rows from 10 and another 10 rows from 25, the ranges 10-30 and 25-35
// become 10-35. A row number below 0 in around means that no row needs its surroundings sent.
std::vector<std::pair<int, int>> CWindowSnapshot::RowsToSend(uint64_t handle, int count,
                                                             int around) const {
    std::vector<std::pair<int, int>> ranges;
    // Works in 64 bits, since a page may ask for a first row near the largest int and the sum
    // would overflow. Ranges beyond the end vanish: if the list has shrunk to 5 rows, 10-30 is
    // clamped to 5-5 and not added.
    const auto add = [&](int64_t first, int64_t end) {
        first = std::clamp<int64_t>(first, 0, count);
        end = std::clamp<int64_t>(end, first, count);
        if (end > first) {
            ranges.emplace_back(static_cast<int>(first), static_cast<int>(end));
        }
    };
    auto it = shownRows_.find(handle);
    if (it == shownRows_.end() || it->second.empty()) {
        // Until a page has told what it shows, the first rows are sent, so that it has something
        // to draw.
        add(0, kFirstRows);
    } else {
        for (const Shown& s : it->second) {
            add(s.first, int64_t{s.first} + s.count);
        }
    }
    if (around >= 0) {
        // The end is exclusive, hence the 1 added: the row itself and kRowsAround rows on either
        // side.
        add(int64_t{around} - kRowsAround, int64_t{around} + kRowsAround + 1);
    }
    // The merge below compares a range with the last merged one alone, which is enough just
    // because they are sorted by their first row.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& r : ranges) {
        // Ranges that merely touch are joined as well: 10-30 and 30-40 give 10-40. The larger end
        // is kept, because a range may lie wholly within the one before it.
        if (!merged.empty() && r.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, r.second);
        } else {
            merged.push_back(r);
        }
    }
    return merged;
}

// Submenus are nested under "popup" by recursion. A separator carries no other key, so a reader
// has to test for it before using "id" or "text".
json CWindowSnapshot::DescribeMenu(const Menu& menu) {
    json items = json::array();
    for (const Menu::Item& item : menu.Items()) {
        json j;
        if (item.flags & MF_SEPARATOR) {
            j["separator"] = true;
        } else {
            j["id"] = item.id;
            j["text"] = item.text;
            j["grayed"] = (item.flags & MF_GRAYED) != 0;
            j["disabled"] = (item.flags & MF_DISABLED) != 0;
            j["checked"] = (item.flags & MF_CHECKED) != 0;
            if (item.popup) {
                j["popup"] = DescribeMenu(*item.popup);
            }
        }
        items.push_back(std::move(j));
    }
    return items;
}

void CWindowSnapshot::DescribeMenuMode(Window& window, json& out) {
    Ui* ui = window.GetUi();
    // The menu bar mode belongs to the user interface as a whole and has one owner at a time;
    // other windows get no "menuMode" key.
    if (!ui || ui->MenuBar().Owner() != &window) {
        return;
    }
    // The title highlighted, whether its popup is dropped, and the item
    // highlighted in each popup open (its own, then each submenu).
    const MenuBarMode& mode = ui->MenuBar();
    out["menuMode"] = {{"title", mode.Title()},
                       {"open", mode.IsOpen() && !mode.Items().empty()},
                       {"items", mode.Items()}};
}

// Describes the window and, through recursion, everything below it. Calling it may hand out new
// numbers and sends paint messages, so it is more than a read of the window's state.
json CWindowSnapshot::Describe(Window& window) {
    const Rect r = window.GetWindowRect();
    const uint32_t style = window.GetStyle();
    json out = {
        {"h", HandleOf(window)},
        // IDC_STATIC reads as -1, as the resource scripts write it.
        {"id", static_cast<int32_t>(window.GetDlgCtrlID())},
        {"kind", KindName(window.GetKind())},
        {"text", window.GetWindowText()},
        {"rect", {r.left, r.top, r.Width(), r.Height()}},
        {"visible", (style & WS_VISIBLE) != 0},
        {"enabled", (style & WS_DISABLED) == 0},
        {"tabstop", (style & WS_TABSTOP) != 0},
        {"focus", window.HasFocus()},
    };
    // Needs "h" in place already, as list views, grids and painted controls read their number from
    // it.
    DescribeKind(window, out);
    if (window.IsTopLevel() && (style & WS_THICKFRAME) != 0) {
        out["resizable"] = true;
    }
    if (window.IsTopLevel()) {
        // Only a window with a system menu has a close box.
        out["sysmenu"] = (style & WS_SYSMENU) != 0;
    }
    if (const Menu* menu = window.GetMenu()) {
        out["menu"] = DescribeMenu(*menu);
        DescribeMenuMode(window, out);
    }
    // List rows take the height of their dialog's font.
    const int outerLine = lineHeight_;
    // The height holds for the children described below, down to a nested dialog, which sets its
    // own.
    if (auto* dialog = dynamic_cast<Dialog*>(&window)) {
        lineHeight_ = dialog->Template().font.Metrics().height;
    }
    json children = json::array();
    for (Window* child : window.Children()) {
        if (child && child->IsWindow()) {
            children.push_back(Describe(*child));
        }
    }
    // Restored so that siblings described after a nested dialog get the outer font's height again.
    // With line heights of 13 outside and 16 inside, a grid in the nested dialog has rows of 18,
    // and one following it in the outer dialog rows of 15.
    lineHeight_ = outerLine;
    out["children"] = std::move(children);
    return out;
}

// Adds the keys of one control type, then a dialog's font, then what the window paints itself. The
// casts form one chain, so the first type that matches decides, and a type derived from another in
// the chain would have to be tested before it.
void CWindowSnapshot::DescribeKind(Window& window, json& out) {
    if (window.GetKind() == ControlKind::Static) {
        const uint32_t style = window.GetStyle();
        // Masks out the two alignment bits; a style with both set equals neither constant and
        // falls through to "left".
        const uint32_t align = style & (SS_CENTER | SS_RIGHT);
        out["align"] = align == SS_RIGHT ? "right" : align == SS_CENTER ? "center" : "left";
        out["border"] = (style & WS_BORDER) != 0;
    }
    if (auto* b = dynamic_cast<Button*>(&window)) {
        out["button"] = ButtonType(*b);
        out["checked"] = b->GetCheck();
        if (b->IsCheckBox() && (b->GetStyle() & BS_PUSHLIKE) != 0) {
            out["pushlike"] = true;
        }
        if ((b->GetStyle() & BS_MULTILINE) != 0) {
            out["multiline"] = true;
        }
        out["pushed"] = (b->GetState() & BST_PUSHED) != 0;
    } else if (auto* e = dynamic_cast<Edit*>(&window)) {
        const uint32_t style = window.GetStyle();
        out["readonly"] = e->IsReadOnly();
        out["multiline"] = e->IsMultiLine();
        out["password"] = (style & ES_PASSWORD) != 0;
        out["number"] = (style & ES_NUMBER) != 0;
        out["limit"] = e->GetLimitText();
        if (window.HasFocus()) {
            // Where the caret and selection stand as the focus arrives: the
            // Tab key selects the whole text, which typing replaces.
            int start = 0;
            int end = 0;
            e->GetSel(start, end);
            out["sel"] = {start, end};
        }
        // The colour keys are present just when the edit reports colours of its own.
        if (CtlColors colors; e->GetCtlColors(colors)) {
            out["color"] = HexColor(colors.text);
            out["background"] = HexColor(colors.background);
        }
    } else if (auto* c = dynamic_cast<ComboBox*>(&window)) {
        json items = json::array();
        for (int i = 0; i < c->GetCount(); ++i) {
            items.push_back(c->GetLBText(i));
        }
        out["items"] = std::move(items);
        out["sel"] = c->GetCurSel();
        out["droplist"] = c->IsDropDownList();
        out["dropped"] = c->GetDroppedState();
        out["closed"] = ComboBox::kClosedHeight;
    } else if (auto* l = dynamic_cast<ListBox*>(&window)) {
        json items = json::array();
        json selected = json::array();
        for (int i = 0; i < l->GetCount(); ++i) {
            items.push_back(l->GetText(i));
            // Zero and negative answers both count as not selected.
            if (l->GetSel(i) > 0) {
                selected.push_back(i);
            }
        }
        out["items"] = std::move(items);
        out["selected"] = std::move(selected);
        // With multiple selection a single index would mislead, so it is -1 and "selected" holds
        // the choice.
        out["sel"] = l->IsMultiSelect() ? -1 : l->GetCurSel();
    } else if (auto* v = dynamic_cast<ListView*>(&window)) {
        json columns = json::array();
        for (int c2 = 0; c2 < v->GetColumnCount(); ++c2) {
            columns.push_back({{"text", v->GetColumnText(c2)}, {"width", v->GetColumnWidth(c2)}});
        }
        const bool checks = (v->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0;
        // Images of the first column, and of the others with sub-item
        // images; each picture is sent once, rows name it by its index.
        const ImageList* images = v->GetImageList(LVSIL_SMALL);
        const bool subItemImages = (v->GetExtendedStyle() & LVS_EX_SUBITEMIMAGES) != 0;
        if (images != nullptr && images->GetImageCount() > 0) {
            json pictures = json::array();
            for (int k = 0; k < images->GetImageCount(); ++k) {
                pictures.push_back(
                    SvgRenderer::Render(images->GetImage(k), images->GetImageSize()));
            }
            out["images"] = std::move(pictures);
        }
        const uint64_t handle = out["h"].get<uint64_t>();
        // The rows around an item to be scrolled to are sent even if no page has them in view, so
        // that they are there when the page scrolls.
        const int ensured = v->GetEnsureCount() > 0 ? v->GetEnsuredItem() : -1;
        json rows = json::array();
        for (const auto& [first, end] : RowsToSend(handle, v->GetItemCount(), ensured)) {
            for (int i = first; i < end; ++i) {
                json cells = json::array();
                // A list without columns still has one cell per row, the item's own text.
                for (int c2 = 0; c2 < std::max(1, v->GetColumnCount()); ++c2) {
                    cells.push_back(v->GetItemText(i, c2));
                }
                // The index goes with the row, because the ranges sent may leave gaps between
                // them.
                json row = {{"i", i},
                            {"cells", std::move(cells)},
                            {"selected", (v->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0}};
                if (checks) {
                    row["checked"] = v->GetCheck(i);
                }
                // The key exists just when the image list is present and not empty, which is what
                // allows images to be dereferenced below.
                if (out.contains("images")) {
                    json cellImages = json::array();
                    for (int c2 = 0; c2 < std::max(1, v->GetColumnCount()); ++c2) {
                        const int image = c2 == 0 || subItemImages ? v->GetItemImage(i, c2) : -1;
                        // An index past the last picture becomes -1: with 4 pictures, 3 stays and
                        // 4 does not. Negative indices pass unchanged.
                        cellImages.push_back(image < images->GetImageCount() ? image : -1);
                    }
                    row["images"] = std::move(cellImages);
                }
                rows.push_back(std::move(row));
            }
        }
        out["columns"] = std::move(columns);
        out["rows"] = std::move(rows);
        out["count"] = v->GetItemCount();
        out["rowHeight"] = v->GetRowHeight();
        // The count goes along with the item so that a repeated request for the same one still
        // shows as a change: row 5 goes out as 5, 1 and then as 5, 2.
        if (v->GetEnsureCount() > 0) {
            // The page scrolls the item into view once for each request.
            out["ensure"] = {v->GetEnsuredItem(), v->GetEnsureCount()};
        }
        out["checkboxes"] = checks;
    } else if (auto* t = dynamic_cast<TabCtrl*>(&window)) {
        json tabs = json::array();
        json headers = json::array();
        for (int i = 0; i < t->GetItemCount(); ++i) {
            tabs.push_back(t->GetItemText(i));
            // Each tab as wide as the control makes it for its text.
            Rect header;
            t->GetItemRect(i, header);
            headers.push_back({header.left, header.top, header.Width(), header.Height()});
        }
        out["tabs"] = std::move(tabs);
        out["tabRects"] = std::move(headers);
        out["sel"] = t->GetCurSel();
        if (t->HasScrollArrows()) {
            // The row shows the tabs wholly left of the arrows.
            const Rect arrows = t->GetScrollArrowsRect();
            out["tabArrows"] = {arrows.left, arrows.top, arrows.Width(), arrows.Height()};
            out["tabScroll"] = {t->CanScroll(-1), t->CanScroll(1)};
        }
    } else if (auto* s = dynamic_cast<SpinButton*>(&window)) {
        int lower = 0;
        int upper = 0;
        s->GetRange(lower, upper);
        out["pos"] = s->GetPos();
        out["range"] = {lower, upper};
    } else if (auto* sl = dynamic_cast<Slider*>(&window)) {
        out["pos"] = sl->GetPos();
        out["range"] = {sl->GetRangeMin(), sl->GetRangeMax()};
    } else if (auto* p = dynamic_cast<ProgressBar*>(&window)) {
        int lower = 0;
        int upper = 0;
        p->GetRange(lower, upper);
        out["pos"] = p->GetPos();
        out["range"] = {lower, upper};
    } else if (auto* tv = dynamic_cast<TreeView*>(&window)) {
        out["tree"] = TreeItems(*tv, tv->GetRootItem());
        out["selectedItem"] = tv->GetSelectedItem();
    } else if (auto* g = dynamic_cast<Grid*>(&window)) {
        // The fixed rows, and the rows the pages show; cellRows tells which.
        const uint64_t handle = out["h"].get<uint64_t>();
        std::vector<std::pair<int, int>> ranges = RowsToSend(handle, g->GetRows(), -1);
        // The fixed rows go first whatever the pages show. This range may overlap those after it,
        // which the loop below allows for.
        ranges.insert(ranges.begin(), {0, std::min(g->GetFixedRows(), g->GetRows())});
        json rows = json::array();
        json at = json::array();
        int next = 0;
        for (const auto& [first, end] : ranges) {
            // Starting no earlier than next avoids sending a row twice. With 2 fixed rows and a
            // range of 0-50, rows 0 and 1 come from the first range and the second goes on at 2;
            // with 40-60 the rows are 0, 1 and 40 to 59.
            for (int row = std::max(first, next); row < end; ++row) {
                json cells = json::array();
                for (int col = 0; col < g->GetCols(); ++col) {
                    cells.push_back(g->GetTextMatrix(row, col));
                }
                rows.push_back(std::move(cells));
                at.push_back(row);
            }
            next = std::max(next, end);
        }
        out["cells"] = std::move(rows);
        out["cellRows"] = std::move(at);
        out["count"] = g->GetRows();
        // The line height is the one Describe took from the nearest enclosing dialog.
        out["rowHeight"] = lineHeight_ + 2;
        out["fixed"] = {g->GetFixedRows(), g->GetFixedCols()};
        out["cursor"] = {g->GetRow(), g->GetCol()};
        out["selection"] = {g->GetRow(), g->GetCol(), g->GetRowSel(), g->GetColSel()};
        out["rowSelection"] = g->GetRowSelection();
    }
    auto* dialog = dynamic_cast<Dialog*>(&window);
    if (dialog) {
        // The page draws the dialog's texts in this font, which the metric
        // model measures (Font.h).
        const Font& font = dialog->Template().font;
        out["font"] = {{"face", font.face},
                       {"size", font.height},
                       {"line", font.Metrics().height},
                       {"bold", font.weight >= FW_BOLD},
                       {"fixed", font.IsFixedPitch()}};
    }
    // What a hosted control or a dialog paints itself (a dialog under its
    // controls).
    if ((window.GetKind() == ControlKind::Custom || dialog) && window.IsWindowVisible()) {
        RecordingCanvas canvas;
        // The handler draws into this local canvas while the message is being sent, and the result
        // is read right after. The pointer is valid for the length of the call and must not be
        // kept.
        window.SendMessage(kPaintMessage, reinterpret_cast<uintptr_t>(&canvas), 0);
        if (!canvas.Primitives().empty()) {
            const Rect r = window.GetWindowRect();
            // A dialog's own drawing goes out as one picture, without the split into layers and
            // without being kept.
            if (dialog) {
                out["svg"] = SvgRenderer::Render(canvas.Primitives(), {r.Width(), r.Height()});
                return;
            }
            // What changes often (a graph's cursor) goes apart, so that the
            // page need not decode the whole picture again for it.
            const Size size{r.Width(), r.Height()};
            const std::vector<Primitive>& drawn = canvas.Primitives();
            const bool overlay = std::any_of(drawn.begin(), drawn.end(),
                                             [](const Primitive& p) { return p.overlay; });
            const uint64_t handle = out["h"].get<uint64_t>();
            std::vector<Primitive> rest;
            bool same = false;
            // The still part is compared with what was kept from the last paint. If 2 of 500
            // primitives are overlay and the other 498 and the size are unchanged, the kept
            // picture serves again and just the overlay is rendered. The size counts because the
            // picture is made for it.
            if (overlay) {
                std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(rest),
                             [](const Primitive& p) { return !p.overlay; });
                auto kept = painted_.find(handle);
                same = kept != painted_.end() && kept->second.size == size &&
                       kept->second.primitives == rest;
            } else {
                // Without an overlay the picture is rendered anew at each description, so nothing
                // needs to be kept.
                painted_.erase(handle);
            }
            SvgRenderer::Layers layers = SvgRenderer::RenderLayers(drawn, size, !same);
            if (same) {
                // The entry is known to exist, since same is set just when it was found above.
                layers.picture = painted_[handle].picture;
            } else if (overlay) {
                // The picture is copied into the store here, before it is moved into the output
                // below; the other order would keep an empty one.
                painted_[handle] = {size, std::move(rest), layers.picture};
            }
            out["svg"] = std::move(layers.picture);
            // Both overlay keys are absent when there is nothing to lay over the picture.
            if (!layers.overlay.empty()) {
                const Rect& box = layers.overlayBox;
                out["overlay"] = std::move(layers.overlay);
                out["overlayRect"] = {box.left, box.top, box.Width(), box.Height()};
            }
        }
    }
}
