#include "platform/ui/MenuBarMode.h"

#include "platform/ui/Menu.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Window.h"

namespace platform {

namespace {

// The next item after `from` in the direction of step that is no separator,
// round the end; -1 when the menu has none.
int NextItem(const Menu& menu, int from, int step) {
    const int count = menu.GetMenuItemCount();
    // From none, forwards starts before the first item, backwards after the last.
    const int start = from >= 0 ? from : step > 0 ? -1 : count;
    for (int k = 1; k <= count; ++k) {
        const int i = ((start + step * k) % count + count) % count;
        if (!menu.Items()[static_cast<size_t>(i)].IsSeparator()) {
            return i;
        }
    }
    return -1;
}

// The positions of the items of menu whose mnemonic is letter.
std::vector<int> ItemsOfLetter(const Menu& menu, char letter) {
    std::vector<int> found;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const Menu::Item& item = menu.Items()[static_cast<size_t>(i)];
        if (!item.IsSeparator() && Window::MnemonicOf(item.text) == letter) {
            found.push_back(i);
        }
    }
    return found;
}

}  // namespace

bool MenuBarMode::IsActive() {
    if (!owner_) {
        return false;
    }
    if (alive_.expired() || !owner_->IsWindow() || !bar_ || owner_->GetMenu() != bar_ ||
        !owner_->IsWindowVisible() || !owner_->IsWindowEnabled() ||
        title_ >= bar_->GetMenuItemCount()) {
        End();
        return false;
    }
    return true;
}

Menu* MenuBarMode::PopupAt(size_t depth) const {
    if (!open_ || !bar_ || depth >= items_.size()) {
        return nullptr;
    }
    Menu* popup = bar_->GetSubMenu(title_);
    for (size_t d = 0; popup && d < depth; ++d) {
        popup = popup->GetSubMenu(items_[d]);
    }
    return popup;
}

bool MenuBarMode::Enter(Window& owner) {
    Menu* bar = owner.GetMenu();
    if (!bar || !owner.IsWindowVisible() || !owner.IsWindowEnabled()) {
        return false;
    }
    const int first = NextItem(*bar, -1, 1);
    if (first < 0) {
        return false;
    }
    owner_ = &owner;
    alive_ = owner.AliveToken();
    bar_ = bar;
    title_ = first;
    open_ = false;
    items_.clear();
    return true;
}

bool MenuBarMode::EnterByLetter(Window& owner, char letter) {
    Menu* bar = owner.GetMenu();
    const std::vector<int> titles = bar ? ItemsOfLetter(*bar, letter) : std::vector<int>();
    if (titles.empty() || !Enter(owner)) {
        return false;
    }
    title_ = titles.front();
    return DropTitle(0);
}

bool MenuBarMode::Open(Window& owner, int title) {
    if (!Enter(owner) || title < 0 || title >= bar_->GetMenuItemCount() ||
        bar_->Items()[static_cast<size_t>(title)].IsSeparator()) {
        End();
        return false;
    }
    title_ = title;
    return DropTitle(-1);
}

void MenuBarMode::End() {
    owner_ = nullptr;
    alive_.reset();
    bar_ = nullptr;
    title_ = -1;
    open_ = false;
    items_.clear();
}

bool MenuBarMode::InitPopup(Menu& popup, int index) {
    Menu* bar = bar_;
    owner_->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(&popup),
                        static_cast<intptr_t>(index));
    // The window may have gone, or changed its bar, while it set the items.
    if (!owner_ || bar_ != bar || !IsActive()) {
        End();
        return false;
    }
    return true;
}

bool MenuBarMode::DropTitle(int firstItem) {
    open_ = true;
    items_.clear();
    const Menu::Item& title = bar_->Items()[static_cast<size_t>(title_)];
    // A grayed title is highlighted but drops nothing, as on the desktop.
    Menu* popup = title.popup.get();
    if (!popup || title.IsGrayed()) {
        return true;
    }
    if (!InitPopup(*popup, title_)) {
        return false;
    }
    // Set up, the popup may have gone with its title.
    popup = bar_->GetSubMenu(title_);
    if (!popup) {
        return true;
    }
    // firstItem: 0 the first item, 1 the last, -1 none (the mouse opened it).
    items_.push_back(firstItem < 0 ? -1 : NextItem(*popup, -1, firstItem == 0 ? 1 : -1));
    return true;
}

void MenuBarMode::MoveTitle(int step) {
    const int next = NextItem(*bar_, title_, step);
    if (next < 0 || next == title_) {
        return;
    }
    title_ = next;
    if (open_) {
        DropTitle(0);
    }
}

void MenuBarMode::MoveItem(int step) {
    Menu* popup = PopupAt(items_.size() - 1);
    if (!popup) {
        return;
    }
    const int next = NextItem(*popup, items_.back(), step);
    if (next >= 0) {
        items_.back() = next;
    }
}

const Menu::Item* MenuBarMode::HotItem() const {
    Menu* popup = items_.empty() ? nullptr : PopupAt(items_.size() - 1);
    const int at = items_.empty() ? -1 : items_.back();
    // The window may have taken items away as it set the popup up.
    if (!popup || at < 0 || at >= popup->GetMenuItemCount()) {
        return nullptr;
    }
    return &popup->Items()[static_cast<size_t>(at)];
}

void MenuBarMode::Activate() {
    const Menu::Item* item = HotItem();
    if (!item || item->IsGrayed()) {
        return;
    }
    if (item->popup) {
        const size_t depth = items_.size() - 1;
        const int at = items_.back();
        if (!InitPopup(*item->popup, at)) {
            return;
        }
        // Set up, the submenu may have gone with its item.
        Menu* parent = PopupAt(depth);
        if (Menu* submenu = parent ? parent->GetSubMenu(at) : nullptr) {
            items_.push_back(NextItem(*submenu, -1, 1));
        }
        return;
    }
    Choose(item->id);
}

void MenuBarMode::Choose(uint32_t id) {
    Window* owner = owner_;
    End();
    UserInput::ChooseMenu(*owner, id);
}

void MenuBarMode::Letter(char letter) {
    if (!open_) {
        // The bar highlighted: a title's letter drops it.
        if (const std::vector<int> titles = ItemsOfLetter(*bar_, letter); !titles.empty()) {
            title_ = titles.front();
            DropTitle(0);
        }
        return;
    }
    Menu* popup = PopupAt(items_.size() - 1);
    if (!popup) {
        return;
    }
    // The items with the letter: one is chosen (or opened); several take
    // the highlight in turn, as on the desktop.
    const std::vector<int> matches = ItemsOfLetter(*popup, letter);
    if (matches.empty()) {
        return;
    }
    if (matches.size() > 1) {
        int next = matches.front();
        for (int i : matches) {
            if (i > items_.back()) {
                next = i;
                break;
            }
        }
        items_.back() = next;
        return;
    }
    items_.back() = matches.front();
    Activate();
}

bool MenuBarMode::Key(uint32_t vk) {
    if (!IsActive()) {
        return false;
    }
    switch (vk) {
        case VK_MENU:
        case VK_F10:
            End();
            break;
        case VK_ESCAPE:
            // Back a step: the submenu, the popup (the title stays
            // highlighted), then the bar.
            if (!open_) {
                End();
            } else if (items_.size() > 1) {
                items_.pop_back();
            } else {
                open_ = false;
                items_.clear();
            }
            break;
        case VK_LEFT:
            if (open_ && items_.size() > 1) {
                items_.pop_back();
            } else {
                MoveTitle(-1);
            }
            break;
        case VK_RIGHT: {
            const Menu::Item* item = HotItem();
            if (item && item->popup && !item->IsGrayed()) {
                Activate();
            } else {
                MoveTitle(1);
            }
            break;
        }
        case VK_DOWN:
        case VK_UP:
            if (!open_) {
                DropTitle(vk == VK_DOWN ? 0 : 1);
            } else if (!items_.empty()) {
                MoveItem(vk == VK_DOWN ? 1 : -1);
            }
            break;
        case VK_HOME:
        case VK_END:
            if (open_ && !items_.empty()) {
                items_.back() = -1;
                MoveItem(vk == VK_HOME ? 1 : -1);
            }
            break;
        case VK_RETURN:
            if (!open_) {
                DropTitle(0);
            } else if (!items_.empty()) {
                Activate();
            }
            break;
        default:
            if (const char letter = Window::MnemonicOfKey(vk)) {
                Letter(letter);
            }
            break;
    }
    return true;
}

}  // namespace platform
