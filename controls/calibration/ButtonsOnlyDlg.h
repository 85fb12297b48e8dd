#pragma once

#include "platform/ui/Dialog.h"

// A dialog that ends only through its own buttons: Enter and Escape do
// nothing, so a result is never chosen by accident.
class ButtonsOnlyDlg : public platform::Dialog {
protected:
    using platform::Dialog::Dialog;

    bool PreTranslateMessage(platform::Msg& msg) override {
        if (msg.message == platform::WM_KEYDOWN &&
            (msg.wParam == platform::VK_RETURN || msg.wParam == platform::VK_ESCAPE)) {
            return true;
        }
        return platform::Dialog::PreTranslateMessage(msg);
    }
    void OnOK() override {}
    void OnCancel() override {}
};
