#pragma once

#include <functional>

#include "platform/ui/Button.h"

// One of the fluorescence control's small buttons. It tells the control
// when it loses the focus, with the window that gains it, so that the
// control's focus rectangle goes when the focus leaves the control.
class CGlimmetButton : public platform::Button {
public:
    using FocusLost = std::function<void(platform::Window* gaining)>;

    explicit CGlimmetButton(FocusLost focusLost) : m_focusLost(std::move(focusLost)) {}

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    FocusLost m_focusLost;
};
