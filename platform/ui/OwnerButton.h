#pragma once

#include <cstdint>

#include "platform/ui/Button.h"

namespace platform {

// A push button of a control of the program's own, which carries out the
// control's action itself: releasing the left mouse button over it calls
// OnRelease at once, and no notification follows, so that the action runs
// once; focus changes are reported, so that the control shows its focus.
class OwnerButton : public Button {
protected:
    virtual void OnRelease() = 0;
    virtual void OnFocusChanged(bool gained) = 0;

    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
};

}  // namespace platform
