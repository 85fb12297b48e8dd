#include "platform/ui/UserInput.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextChars.h"

namespace platform {

bool UserInput::TakesFocusOnClick(const Window& w) {
    switch (w.GetKind()) {
        case ControlKind::Static:
        case ControlKind::Progress:
        case ControlKind::Spin:
        case ControlKind::Window:
        case ControlKind::Dialog:
            return false;
        case ControlKind::Button:
            return !static_cast<const Button&>(w).IsGroupBox();
        default:
            return true;
    }
}

bool UserInput::MouseDown(Window& w, Point at) {
    if (!w.IsWindowVisible() || !w.IsWindowEnabled()) {
        return false;
    }
    // A press anywhere ends the menu bar's keyboard mode.
    if (Ui* ui = w.GetUi()) {
        ui->MenuBar().End();
    }
    std::weak_ptr<void> alive = w.AliveToken();
    if (TakesFocusOnClick(w)) {
        w.SetFocus();
    }
    if (alive.expired() || !w.IsWindow()) {
        return false;
    }
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(at.x, at.y));
    return true;
}

bool UserInput::MouseUp(Window& w, Point at) {
    if (!w.IsWindowVisible() || !w.IsWindowEnabled()) {
        return false;
    }
    w.SendMessage(WM_LBUTTONUP, 0, MakeLParam(at.x, at.y));
    return true;
}

bool UserInput::MouseMove(Window& w, Point at, bool leftButtonDown) {
    if (!w.IsWindowVisible() || !w.IsWindowEnabled()) {
        return false;
    }
    w.SendMessage(WM_MOUSEMOVE, leftButtonDown ? MK_LBUTTON : 0, MakeLParam(at.x, at.y));
    return true;
}

bool UserInput::PreTranslate(Msg& msg) {
    for (Window* w = msg.hwnd; w;) {
        if (w->PreTranslateMessage(msg)) {
            return true;
        }
        if (w->IsTopLevel()) {
            break;
        }
        w = w->GetParent();
    }
    return false;
}

namespace {

Window* KeyTarget(Ui& ui) {
    Window* target = ui.GetFocus();
    Window* modal = ui.ActiveModal();
    // A modal dialog without a control that takes the focus leaves it on its
    // disabled owner: the keys still belong to the dialog.
    if (!target || (modal && target->GetTopLevelParent() != modal &&
                    !target->GetTopLevelParent()->IsWindowEnabled())) {
        target = modal ? modal : target;
    }
    // A hidden control never takes a key, nor do the hooks of what holds it
    // (a hidden hosted control's): its window's dialog manager does, and Tab
    // goes on from there to the next control.
    if (target && !target->IsTopLevel() && !target->IsWindowVisible()) {
        target = target->GetTopLevelParent();
    }
    return target;
}

// Where a key that no hook took goes: the target, unless it is disabled (a
// button disabled while it has the focus, as a hosted control's button is
// while it cannot act); then its window.
Window& Receiver(Window& target) {
    return target.IsTopLevel() || target.IsWindowEnabled() ? target : *target.GetTopLevelParent();
}

void DeliverChar(Window& target, char32_t c) {
    Msg m{&target, WM_CHAR, static_cast<uintptr_t>(c), 0};
    std::weak_ptr<void> alive = target.AliveToken();
    if (!UserInput::PreTranslate(m) && !alive.expired() && target.IsWindow()) {
        Receiver(target).SendMessage(WM_CHAR, static_cast<uintptr_t>(c), 0);
    }
}

// F10, or Alt pressed and released alone, to the menu bar of the window
// that has the keys.
bool ToMenuBar(Ui& ui, Window& target, uint32_t vk, uint32_t modifiers) {
    if (vk != VK_MENU && (vk != VK_F10 || modifiers != 0)) {
        return false;
    }
    ui.MenuBar().Enter(*target.GetTopLevelParent());
    return true;
}

// Alt with a letter or digit that no control took: the menu bar's title of
// that letter, as on the desktop, where a dialog's mnemonics come first.
void ToMenuTitle(Ui& ui, Window& target, uint32_t vk, uint32_t modifiers) {
    const char letter = Window::MnemonicOfKey(vk);
    if (letter != 0 && (modifiers & kModAlt) && !(modifiers & kModControl)) {
        ui.MenuBar().EnterByLetter(*target.GetTopLevelParent(), letter);
    }
}

}  // namespace

void UserInput::Key(Ui& ui, uint32_t vk, uint32_t modifiers) {
    // A menu bar worked by the keys takes every key while it is on.
    if (ui.MenuBar().Key(vk)) {
        return;
    }
    Window* target = KeyTarget(ui);
    if (!target || ToMenuBar(ui, *target, vk, modifiers)) {
        return;
    }
    ui.SetModifiers(modifiers);
    std::weak_ptr<void> alive = target->AliveToken();
    Msg m{target, (modifiers & kModAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 0};
    if (!PreTranslate(m) && !alive.expired() && target->IsWindow()) {
        if (vk == VK_F1) {
            // Not taken by a hook: the window asks for help; unhandled, the
            // request goes up to the dialog.
            Receiver(*target).SendMessage(WM_HELP, 0, 0);
        } else {
            Receiver(*target).SendMessage(m.message, vk, 0);
            if (m.message == WM_KEYDOWN && (vk == VK_BACK || vk == VK_RETURN) && !alive.expired() &&
                target->IsWindow()) {
                DeliverChar(*target, vk == VK_BACK ? U'\b' : U'\r');
            }
            if (!alive.expired() && target->IsWindow()) {
                ToMenuTitle(ui, *target, vk, modifiers);
            }
        }
    }
    ui.SetModifiers(0);
}

void UserInput::SysChar(Ui& ui, char32_t c) {
    // While the menu bar has the keys the character is its own: a letter or
    // digit as that key, anything else nothing ("?" must not reach a control
    // under an open menu).
    if (ui.MenuBar().IsActive()) {
        if (c < 0x80 && std::isalnum(static_cast<int>(c))) {
            ui.MenuBar().Key(static_cast<uint32_t>(std::toupper(static_cast<int>(c))));
        }
        return;
    }
    Window* target = KeyTarget(ui);
    if (!target) {
        return;
    }
    ui.SetModifiers(kModAlt);
    std::weak_ptr<void> alive = target->AliveToken();
    Msg m{target, WM_SYSCHAR, static_cast<uintptr_t>(c), 0};
    if (!PreTranslate(m) && !alive.expired() && target->IsWindow()) {
        Receiver(*target).SendMessage(WM_SYSCHAR, static_cast<uintptr_t>(c), 0);
    }
    ui.SetModifiers(0);
}

void UserInput::Type(Ui& ui, const std::string& text) {
    for (char32_t c : ToChars(text)) {
        Window* target = KeyTarget(ui);
        if (!target) {
            return;
        }
        DeliverChar(*target, c);
    }
}

bool UserInput::TypeOver(Window& edit, const std::string& text) {
    if (!Click(edit)) {
        return false;
    }
    if (auto* e = dynamic_cast<Edit*>(&edit)) {
        e->SetSel(0, -1);
    }
    if (Ui* ui = edit.GetUi()) {
        if (text.empty()) {
            Key(*ui, VK_DELETE);
        } else {
            Type(*ui, text);
        }
    }
    return true;
}

bool UserInput::ChooseMenu(Window& owner, uint32_t id) {
    // A choice ends the menu bar's keyboard mode before the command runs.
    if (Ui* ui = owner.GetUi()) {
        ui->MenuBar().End();
    }
    Menu* bar = owner.GetMenu();
    if (!bar || !owner.IsWindowEnabled()) {
        return false;
    }
    std::vector<Menu*> path;
    if (!bar->FindMenuOf(id, &path)) {
        return false;
    }
    std::weak_ptr<void> alive = owner.AliveToken();
    for (Menu* popup : path) {
        // The position of the popup in the menu bar for the top level.
        uint32_t index = 0;
        for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
            if (bar->GetSubMenu(i) == popup) {
                index = static_cast<uint32_t>(i);
            }
        }
        owner.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(popup),
                          static_cast<intptr_t>(index));
        if (alive.expired() || !owner.IsWindow() || owner.GetMenu() != bar) {
            return false;
        }
    }
    if (!bar->IsCommandEnabled(id)) {
        return false;
    }
    // Nor can a command under a grayed popup (a grayed title drops nothing).
    const Menu* holder = bar;
    for (const Menu* popup : path) {
        for (const Menu::Item& item : holder->Items()) {
            if (item.popup.get() == popup && item.IsGrayed()) {
                return false;
            }
        }
        holder = popup;
    }
    owner.SendMessage(WM_COMMAND, MakeWParam(id, 0), 0);
    return true;
}

void UserInput::RightClick(Window& w, int x, int y) {
    if (!w.IsWindowVisible()) {
        return;
    }
    w.SendMessage(
        WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(&w),
        static_cast<intptr_t>(MakeWParam(static_cast<uint32_t>(x), static_cast<uint32_t>(y))));
}

bool UserInput::Resize(Window& w, int width, int height) {
    if (!w.IsWindow() || !w.IsTopLevel() || (w.GetStyle() & WS_THICKFRAME) == 0) {
        return false;
    }
    MINMAXINFO info{};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {32767, 32767};
    w.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    width = std::clamp(width, info.ptMinTrackSize.x,
                       std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    height = std::clamp(height, info.ptMinTrackSize.y,
                        std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    const Rect r = w.GetWindowRect();
    w.MoveWindow(r.left, r.top, width, height);
    return true;
}

}  // namespace platform
