#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Messages.h"

namespace platform {

class Window;

// A menu as data in resources/: items with id, text and flags (MF_GRAYED,
// MF_CHECKED, MF_SEPARATOR), and popups with their own items.
struct MenuItemTemplate {
    uint32_t id = 0;
    std::string text;
    uint32_t flags = 0;
    std::vector<MenuItemTemplate> popup;  // not empty: this item opens a popup
};

struct MenuTemplate {
    uint32_t id = 0;
    std::vector<MenuItemTemplate> items;
};

// A menu bar or popup menu. Items are addressed by command id
// (MF_BYCOMMAND, searched through the popups too) or by position
// (MF_BYPOSITION), as in the framework.
class Menu {
public:
    struct Item {
        uint32_t id = 0;
        std::string text;
        uint32_t flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
        std::unique_ptr<Menu> popup;

        bool IsGrayed() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
        bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    };

    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    static std::unique_ptr<Menu> FromTemplate(const MenuTemplate& tmpl);
    static std::unique_ptr<Menu> FromItems(const std::vector<MenuItemTemplate>& items);

    bool AppendMenu(uint32_t flags, uint32_t id = 0, const std::string& text = {});
    bool AppendPopup(const std::string& text, std::unique_ptr<Menu> popup, uint32_t flags = 0);
    bool InsertMenu(uint32_t item, uint32_t flags, uint32_t newId, const std::string& text);
    // Replaces text and id (and the flags' state bits) of an item.
    bool ModifyMenu(uint32_t item, uint32_t flags, uint32_t newId, const std::string& text);
    bool RemoveMenu(uint32_t item, uint32_t flags);
    bool DeleteMenu(uint32_t item, uint32_t flags) { return RemoveMenu(item, flags); }

    // Each returns the item's previous state (MF_GRAYED / MF_CHECKED bits), or
    // kMenuError when there is no such item.
    uint32_t EnableMenuItem(uint32_t item, uint32_t enable);
    uint32_t CheckMenuItem(uint32_t item, uint32_t check);
    uint32_t GetMenuState(uint32_t item, uint32_t flags) const;
    std::string GetMenuString(uint32_t item, uint32_t flags) const;

    int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
    // 0 for a separator, kMenuError for a popup or a bad position.
    uint32_t GetMenuItemID(int position) const;
    Menu* GetSubMenu(int position) const;
    const std::vector<Item>& Items() const { return items_; }

    // Whether a person can choose the command (exists, not grayed or disabled).
    bool IsCommandEnabled(uint32_t id) const;
    // The popup that holds the command directly (this menu or a popup of it),
    // with the chain of popups from here to it.
    Menu* FindMenuOf(uint32_t id, std::vector<Menu*>* path = nullptr);

    // Shows the menu at (x, y) for owner: owner gets WM_INITMENUPOPUP, the
    // person chooses through the Host. With TPM_RETURNCMD the chosen id is
    // returned (0: none); otherwise WM_COMMAND is posted to owner and the
    // result is 1 when something was chosen.
    uint32_t TrackPopupMenu(uint32_t flags, int x, int y, Window& owner);

private:
    Item* Find(uint32_t item, uint32_t flags, Menu** holder = nullptr, size_t* index = nullptr);
    const Item* Find(uint32_t item, uint32_t flags) const;

    std::vector<Item> items_;
};

}  // namespace platform
