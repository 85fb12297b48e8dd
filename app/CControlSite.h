#pragma once

#include <memory>

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

// The place of a hosted control in the main dialog: its identifier in the
// dialog template, its rectangle in client coordinates and whether it is
// shown. The main window lays the controls out through their sites, so the
// layout holds whether or not a control is present; while the dialog's
// window exists, the site also moves and shows the template's control window.
class CControlSite {
public:
    struct Placement {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Placement&) const = default;
        int Bottom() const { return top + height; }
        int Right() const { return left + width; }
    };

    CControlSite() = default;
    CControlSite(const CControlSite&) = delete;
    CControlSite& operator=(const CControlSite&) = delete;
    virtual ~CControlSite() = default;

    virtual bool IsPresent() const = 0;

    void SetDlgCtrlID(int id) { id_ = id; }
    int GetDlgCtrlID() const { return id_; }

    // The template's window of the control; null unbinds.
    void Bind(platform::Window* window) {
        window_ = window;
        alive_ = window ? window->AliveToken() : std::weak_ptr<void>();
    }

    void MoveWindow(int left, int top, int width, int height) {
        placement_ = {left, top, width, height};
        if (platform::Window* w = Window()) {
            w->MoveWindow(left, top, width, height);
        }
    }
    void ShowWindow(bool show) {
        visible_ = show;
        if (platform::Window* w = Window()) {
            w->ShowWindow(show ? platform::SW_SHOW : platform::SW_HIDE);
        }
    }
    bool IsWindowVisible() const { return visible_; }
    // The height the control's window has given itself, or fallback without one.
    int WindowHeight(int fallback) const {
        platform::Window* w = Window();
        return w ? w->GetWindowRect().Height() : fallback;
    }
    const Placement& GetPlacement() const { return placement_; }

private:
    platform::Window* Window() const { return alive_.expired() ? nullptr : window_; }

    int id_ = 0;
    Placement placement_;
    bool visible_ = false;
    platform::Window* window_ = nullptr;
    std::weak_ptr<void> alive_;
};
