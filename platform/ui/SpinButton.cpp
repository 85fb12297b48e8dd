/*
 * Steps a number between two ends and keeps the buddy's text and the parent in line with it. The
 * ends may come in either order, so the code sorts them before clamping and uses their order only
 * to choose the direction of Up. SetPos clamps and rewrites the buddy silently, whereas Step asks
 * the parent first and reports afterwards.
 */
#include "platform/ui/SpinButton.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace platform {

void SpinButton::TakeKindState(Window& from) {
    auto& s = static_cast<SpinButton&>(from);
    lower_ = s.lower_;
    upper_ = s.upper_;
    pos_ = s.pos_;
    buddy_ = s.buddy_;
}

void SpinButton::OnCreate() {
    // UDS_AUTOBUDDY: the control before this one in the tab order.
    if ((GetStyle() & UDS_AUTOBUDDY) && GetParent()) {
        const auto& siblings = GetParent()->Children();
        // Starts at 1 because the first child has no predecessor; buddy_ then stays as it was.
        for (size_t i = 1; i < siblings.size(); ++i) {
            if (siblings[i] == this) {
                buddy_ = siblings[i - 1];
            }
        }
    }
}

Window* SpinButton::SetBuddy(Window* buddy) {
    Window* old = buddy_;
    buddy_ = buddy;
    return old;
}

int SpinButton::SetPos(int pos) {
    const int old = pos_;
    const int lo = std::min(lower_, upper_);
    const int hi = std::max(lower_, upper_);
    pos_ = std::max(lo, std::min(hi, pos));
    UpdateBuddy();
    return old;
}

void SpinButton::UpdateBuddy() {
    if (buddy_ && (GetStyle() & UDS_SETBUDDYINT)) {
        buddy_->SetWindowText(Format("%d", pos_));
    }
}

void SpinButton::Step(int delta) {
    if (!IsWindowEnabled() || delta == 0) {
        return;
    }
    // With the default range, lower 100 and upper 0, the direction is -1, so Up takes 5 to 4.
    const int direction = upper_ >= lower_ ? 1 : -1;
    NMUPDOWN nm;
    nm.iPos = pos_;
    nm.iDelta = delta * direction;
    if (NotifyParent(nm.hdr, UDN_DELTAPOS) != 0) {
        return;
    }
    const int lo = std::min(lower_, upper_);
    const int hi = std::max(lower_, upper_);
    // The delta is read back from nm, so a change the parent made to it while handling
    // UDN_DELTAPOS counts.
    int next = pos_ + nm.iDelta;
    if (next < lo || next > hi) {
        if (!(GetStyle() & UDS_WRAP)) {
            next = std::max(lo, std::min(hi, next));
        } else {
            // Wrapping jumps to the opposite end whatever the overshoot: in 0..100, 98 plus 5
            // gives 0, not 2.
            next = next < lo ? hi : lo;
        }
    }
    pos_ = next;
    // The buddy is written before the scroll messages, so a parent that reads its text there finds
    // the new number.
    UpdateBuddy();
    if (Window* parent = GetParent()) {
        const uint32_t scroll = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        parent->SendMessage(scroll, MakeWParam(SB_THUMBPOSITION, static_cast<uint32_t>(pos_)),
                            reinterpret_cast<intptr_t>(this));
        parent->SendMessage(scroll, MakeWParam(SB_ENDSCROLL, static_cast<uint32_t>(pos_)),
                            reinterpret_cast<intptr_t>(this));
    }
}

intptr_t SpinButton::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        Step(wParam == VK_UP ? 1 : -1);
        return 0;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

}  // namespace platform
