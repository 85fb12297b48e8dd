#pragma once

#include "platform/ui/Window.h"

namespace platform {

// Push button, check box (two or three states), radio button or group box,
// by its BS_ style. A click (mouse button released over it, Space, a
// mnemonic) toggles automatic boxes, checks an automatic radio button and
// clears the others of its group, then sends BN_CLICKED to the parent.
class Button : public Window {
public:
    Button() { SetKind(ControlKind::Button); }

    uint32_t GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    void SetButtonStyle(uint32_t style) { ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK); }
    bool IsPushButton() const;
    bool IsCheckBox() const;
    bool IsRadioButton() const;
    bool IsGroupBox() const { return GetButtonStyle() == BS_GROUPBOX; }

    int GetCheck() const { return check_; }
    void SetCheck(int check) { check_ = check; }
    // BST_PUSHED while the mouse button is down over it, BST_FOCUS, and the
    // check state.
    int GetState() const;
    void SetState(bool pushed) { pushed_ = pushed; }

    // As a click by the person (BM_CLICK).
    void Click();

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    void Clicked();

    int check_ = BST_UNCHECKED;
    bool pushed_ = false;
};

}  // namespace platform
