#pragma once

#include "platform/ui/Window.h"

namespace platform {

// A static text, label or picture frame; its caption may change at run time.
// With SS_NOTIFY a click reaches the parent as WM_COMMAND (id, 0).
class Static : public Window {
public:
    Static() { SetKind(ControlKind::Static); }

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override {
        (void)msg;
        return DLGC_STATIC;
    }
};

}  // namespace platform
