#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"
#include "platform/ui/MenuBarMode.h"
#include "platform/ui/Messages.h"

namespace platform {

class Window;

// What every window of one user-interface thread shares: the loop, the person
// (Host), the keyboard focus, the modifier keys of the key being handled, and
// the stack of modal windows.
class Ui {
public:
    Ui(EventLoop& loop, Host& host) : loop_(loop), host_(host) {}
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    EventLoop& Loop() const { return loop_; }
    Host& GetHost() const { return host_; }

    Window* GetFocus() const { return focus_; }
    // Modifier bits (kModShift ...) of the key press being dispatched.
    uint32_t Modifiers() const { return modifiers_; }
    bool IsShiftDown() const { return (modifiers_ & kModShift) != 0; }

    // The innermost modal window (dialog), or nullptr.
    Window* ActiveModal() const { return modal_.empty() ? nullptr : modal_.back(); }
    const std::vector<Window*>& ModalStack() const { return modal_; }

    // A menu bar worked by the keys (one at a time).
    MenuBarMode& MenuBar() { return menuBar_; }

    // Caption of message boxes that the program shows without one.
    const std::string& AppTitle() const { return appTitle_; }
    void SetAppTitle(std::string title) { appTitle_ = std::move(title); }

    // For the layer itself.
    void SetFocusWindow(Window* w) { focus_ = w; }
    void SetModifiers(uint32_t m) { modifiers_ = m; }
    // A modal window takes the keys from a menu bar that had them.
    void PushModal(Window* w) {
        menuBar_.End();
        modal_.push_back(w);
    }
    void PopModal(Window* w);
    void Forget(Window* w);

private:
    EventLoop& loop_;
    Host& host_;
    Window* focus_ = nullptr;
    uint32_t modifiers_ = 0;
    std::vector<Window*> modal_;
    MenuBarMode menuBar_;
    std::string appTitle_ = "Orvane";
};

}  // namespace platform
