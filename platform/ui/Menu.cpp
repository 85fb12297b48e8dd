/*
 * Builds, edits and searches a tree of menus in which each popup item owns its submenu. Calls that
 * take an item and flags go through Find, which either indexes this menu directly or walks the
 * tree for a command id, so an edit by command may land in a nested popup. A tracked menu is first
 * offered to its owner for updating, then shown by the Host, and the choice is checked against the
 * item flags before it is reported.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/Window.h"

namespace platform {

// Recurses once per nested popup list. An entry whose popup list is empty becomes a plain item,
// and the id of a popup entry is not carried over.
std::unique_ptr<Menu> Menu::FromItems(const std::vector<MenuItemTemplate>& items) {
    auto menu = std::make_unique<Menu>();
    for (const MenuItemTemplate& t : items) {
        if (!t.popup.empty()) {
            menu->AppendPopup(t.text, FromItems(t.popup), t.flags);
        } else {
            menu->AppendMenu(t.flags, t.id, t.text);
        }
    }
    return menu;
}

std::unique_ptr<Menu> Menu::FromTemplate(const MenuTemplate& tmpl) {
    return FromItems(tmpl.items);
}

bool Menu::AppendMenu(uint32_t flags, uint32_t id, const std::string& text) {
    Item item;
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    item.text = text;
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    items_.push_back(std::move(item));
    return true;
}

bool Menu::AppendPopup(const std::string& text, std::unique_ptr<Menu> popup, uint32_t flags) {
    Item item;
    // A popup has no command of its own; GetMenuItemID reports the same value for it.
    item.id = kMenuError;
    item.text = text;
    item.flags = MF_POPUP | (flags & (MF_GRAYED | MF_DISABLED));
    item.popup = std::move(popup);
    items_.push_back(std::move(item));
    return true;
}

// By position only this menu is looked at; by command the search goes depth first in item order,
// so the first of several equal ids wins. holder and index are written only on success, which lets
// InsertMenu preset them. The returned pointer lasts until the holder's items change.
Menu::Item* Menu::Find(uint32_t item, uint32_t flags, Menu** holder, size_t* index) {
    if (flags & MF_BYPOSITION) {
        if (item >= items_.size()) {
            return nullptr;
        }
        if (holder) {
            *holder = this;
        }
        if (index) {
            *index = item;
        }
        return &items_[item];
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        // Popups and separators never match a command id themselves, so they can be reached only
        // by position.
        if (it.popup) {
            if (Item* found = it.popup->Find(item, flags, holder, index)) {
                return found;
            }
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            if (holder) {
                *holder = this;
            }
            if (index) {
                *index = i;
            }
            return &it;
        }
    }
    return nullptr;
}

const Menu::Item* Menu::Find(uint32_t item, uint32_t flags) const {
    return const_cast<Menu*>(this)->Find(item, flags);
}

bool Menu::InsertMenu(uint32_t item, uint32_t flags, uint32_t newId, const std::string& text) {
    Menu* holder = this;
    size_t index = items_.size();
    // A position at or past the end skips the search and appends: with 3 items, position 7 leaves
    // index at 3. Otherwise the new item goes before the one found, and an unknown command id
    // fails.
    if (!(flags & MF_BYPOSITION) || item < items_.size()) {
        if (!Find(item, flags, &holder, &index)) {
            return false;
        }
    }
    Item it;
    it.id = (flags & MF_SEPARATOR) ? 0 : newId;
    it.text = text;
    it.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    holder->items_.insert(holder->items_.begin() + static_cast<long>(index), std::move(it));
    return true;
}

bool Menu::ModifyMenu(uint32_t item, uint32_t flags, uint32_t newId, const std::string& text) {
    Item* it = Find(item, flags);
    if (!it) {
        return false;
    }
    if (!it->popup) {
        it->id = (flags & MF_SEPARATOR) ? 0 : newId;
    }
    it->text = text;
    // State bits absent from flags are cleared, so a checked item loses its mark unless MF_CHECKED
    // is passed again. MF_POPUP is kept because the submenu stays attached.
    it->flags =
        (it->flags & MF_POPUP) | (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR));
    return true;
}

bool Menu::RemoveMenu(uint32_t item, uint32_t flags) {
    Menu* holder = nullptr;
    size_t index = 0;
    if (!Find(item, flags, &holder, &index)) {
        return false;
    }
    // Erasing a popup item destroys its whole submenu, so pointers from GetSubMenu into it dangle,
    // and later items move down one position.
    holder->items_.erase(holder->items_.begin() + static_cast<long>(index));
    return true;
}

uint32_t Menu::EnableMenuItem(uint32_t item, uint32_t enable) {
    // The enable argument carries both the addressing mode and the new state. MF_ENABLED is 0, so
    // passing it clears both bits.
    Item* it = Find(item, enable & MF_BYPOSITION);
    if (!it) {
        return kMenuError;
    }
    const uint32_t previous = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

uint32_t Menu::CheckMenuItem(uint32_t item, uint32_t check) {
    Item* it = Find(item, check & MF_BYPOSITION);
    if (!it) {
        return kMenuError;
    }
    const uint32_t previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

uint32_t Menu::GetMenuState(uint32_t item, uint32_t flags) const {
    const Item* it = Find(item, flags);
    if (!it) {
        return kMenuError;
    }
    uint32_t state = it->flags;
    if (it->popup) {
        // The item count of a popup sits above the low byte: a grayed popup with 3 items gives
        // 0x10 | 0x1 | 0x300 = 0x311.
        state |= static_cast<uint32_t>(it->popup->GetMenuItemCount()) << 8;
    }
    return state;
}

std::string Menu::GetMenuString(uint32_t item, uint32_t flags) const {
    const Item* it = Find(item, flags);
    return it ? it->text : std::string();
}

uint32_t Menu::GetMenuItemID(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) {
        return kMenuError;
    }
    const Item& it = items_[static_cast<size_t>(position)];
    if (it.popup) {
        return kMenuError;
    }
    return it.id;
}

Menu* Menu::GetSubMenu(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) {
        return nullptr;
    }
    return items_[static_cast<size_t>(position)].popup.get();
}

bool Menu::IsCommandEnabled(uint32_t id) const {
    const Item* it = Find(id, MF_BYCOMMAND);
    // Only the item's own flags count, not those of the popups that lead to it.
    return it && !it->IsGrayed();
}

Menu* Menu::FindMenuOf(uint32_t id, std::vector<Menu*>* path) {
    for (Item& it : items_) {
        if (it.popup) {
            if (path) {
                // Pushed before descending and popped on a miss, so path ends as the exact chain,
                // or as it was passed in when the id is not found.
                path->push_back(it.popup.get());
            }
            if (Menu* m = it.popup->FindMenuOf(id, path)) {
                return m;
            }
            if (path) {
                path->pop_back();
            }
        } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
            return this;
        }
    }
    return nullptr;
}

uint32_t Menu::TrackPopupMenu(uint32_t flags, int x, int y, Window& owner) {
    Ui* ui = owner.GetUi();
    if (!ui) {
        return 0;
    }
    // Sent, not posted, so the owner's changes to the items are in place before the Host shows
    // them and before the enabled check below.
    owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(this), 0);
    const uint32_t chosen = ui->GetHost().TrackPopupMenu(*this, x, y);
    if (chosen == 0 || !IsCommandEnabled(chosen)) {
        return 0;
    }
    if (flags & TPM_RETURNCMD) {
        return chosen;
    }
    // Only the low 16 bits of the id fit in wParam; the zero high half is the notification code of
    // a menu command.
    owner.PostMessage(WM_COMMAND, MakeWParam(chosen, 0), 0);
    return 1;
}

}  // namespace platform
