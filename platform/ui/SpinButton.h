#pragma once

#include "platform/ui/Window.h"

namespace platform {

// An up-down control with a range, a position and a buddy window. Up moves
// toward the upper end of the range. A step by the person sends UDN_DELTAPOS
// (non-zero refuses it), then moves, writes "%d" into the buddy with
// UDS_SETBUDDYINT, and sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ) with
// SB_THUMBPOSITION and the position to the parent.
class SpinButton : public Window {
public:
    SpinButton() { SetKind(ControlKind::Spin); }

    void SetRange(int lower, int upper) {
        lower_ = lower;
        upper_ = upper;
    }
    void GetRange(int& lower, int& upper) const {
        lower = lower_;
        upper = upper_;
    }
    // Returns the previous position.
    int SetPos(int pos);
    int GetPos() const { return pos_; }
    Window* SetBuddy(Window* buddy);
    Window* GetBuddy() const { return buddy_; }

    // The person's click on an arrow: +1 up, -1 down.
    void Step(int delta);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCreate() override;
    void TakeKindState(Window& from) override;

private:
    void UpdateBuddy();

    int lower_ = 100;
    int upper_ = 0;
    int pos_ = 0;
    Window* buddy_ = nullptr;
};

}  // namespace platform
