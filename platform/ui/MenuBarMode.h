#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Menu.h"

namespace platform {

class Window;

// A window's menu bar worked by the keys, as the desktop's menu mode: F10 or
// Alt (pressed and released) highlights the bar's first title, Alt with a
// letter that no control of the window took opens the title of that letter;
// then the arrows move across the titles and through the items, Enter or an
// item's letter chooses, Escape steps back and Alt or F10 leaves. While it is
// on it takes every key, so nothing reaches the control that has the focus.
// One at a time for a user-interface thread (the Ui holds it); the front end
// draws it, and a popup the mouse opened is in it too, so the keys work
// there as well.
class MenuBarMode {
public:
    // On, for a window that can still take the keys; turns itself off when
    // its window went, was disabled or hidden, or lost its menu bar.
    bool IsActive();
    Window* Owner() { return IsActive() ? owner_ : nullptr; }
    // The title highlighted (its position in the bar).
    int Title() const { return title_; }
    // Whether the title's popup is dropped: each element of Items() is the
    // item highlighted in one open popup, the title's first and then each
    // submenu opened from the item above it (-1: none highlighted yet).
    bool IsOpen() const { return open_; }
    const std::vector<int>& Items() const { return items_; }

    // F10 or Alt released alone: the first title of owner's bar is
    // highlighted, nothing dropped. False when owner has no bar or cannot
    // take the keys now.
    bool Enter(Window& owner);
    // Alt with a letter or digit: the title with that mnemonic drops its
    // popup. False when no title has it.
    bool EnterByLetter(Window& owner, char letter);
    // The title at position `title` drops its popup, nothing highlighted in
    // it (the mouse pressed the title). The window sets its items first.
    bool Open(Window& owner, int title);
    void End();

    // A key while on (with Alt held or not); true when it was taken
    // (always, while on).
    bool Key(uint32_t vk);

private:
    // The popup at depth (0: the title's own).
    Menu* PopupAt(size_t depth) const;
    // The window sets the popup's items before it shows (WM_INITMENUPOPUP);
    // false, and off, when the window or its bar went meanwhile.
    bool InitPopup(Menu& popup, int index);
    // Moves to another title; drops its popup when one was dropped.
    void MoveTitle(int step);
    bool DropTitle(int firstItem);
    void MoveItem(int step);
    // The item highlighted in the deepest popup open; nullptr for none.
    const Menu::Item* HotItem() const;
    // Opens the submenu of the item highlighted in the deepest popup, or
    // chooses the item; nothing for a grayed one.
    void Activate();
    void Choose(uint32_t id);
    void Letter(char letter);

    Window* owner_ = nullptr;
    std::weak_ptr<void> alive_;
    Menu* bar_ = nullptr;
    int title_ = -1;
    bool open_ = false;
    std::vector<int> items_;
};

}  // namespace platform
