/*
 * Keeps a position within a range, turns keys and drags into scroll messages for the parent, and
 * works out where channel and thumb lie. A move by the person goes through SetPos first and Moved
 * second, because Moved sends whatever pos_ then holds. The thumb's place is computed from range
 * and position at each call, so no stored rectangle can go stale.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace platform {

// from must really be a Slider, as the cast isn't checked.
void Slider::TakeKindState(Window& from) {
    auto& s = static_cast<Slider&>(from);
    min_ = s.min_;
    max_ = s.max_;
    pos_ = s.pos_;
    line_ = s.line_;
    page_ = s.page_;
    ticFreq_ = s.ticFreq_;
    tics_ = s.tics_;
}

void Slider::ClearTics(bool redraw) {
    (void)redraw;
    tics_.clear();
}

bool Slider::SetTic(int pos) {
    if (pos < min_ || pos > max_) {
        return false;
    }
    tics_.push_back(pos);
    return true;
}

Rect Slider::GetChannelRect() const {
    const Rect client = GetClientRect();
    const int mid = client.Height() / 2;
    // The max keeps the width from going negative when the client area is narrower than both
    // insets.
    return {kChannelInset, mid - 2, std::max(kChannelInset, client.right - kChannelInset), mid + 2};
}

Rect Slider::GetThumbRect() const {
    const Rect channel = GetChannelRect();
    // The thumb's centre pixel runs from the channel's left plus half the
    // thumb to its right less half the thumb.
    const int half = kThumbWidth / 2;
    const int travel = std::max(0, channel.Width() - 2 * half);
    const int span = max_ - min_;
    // The product is taken in 64 bits so that a wide range doesn't overflow it. In a 200-pixel
    // client the channel is 184 wide and travel is 174, so position 50 of 0..100 gives offset 87
    // and left 95. An empty range puts the thumb at the channel's left.
    const int offset =
        span > 0 ? static_cast<int>(static_cast<int64_t>(pos_ - min_) * travel / span) : 0;
    const int left = channel.left + offset;
    return {left, 0, left + kThumbWidth, GetClientRect().bottom};
}

void Slider::SetRange(int minimum, int maximum, bool redraw) {
    (void)redraw;
    min_ = minimum;
    max_ = maximum;
    // A position outside the new range moves to its nearer end, without a message: 80 becomes 50
    // in 0..50.
    pos_ = std::max(min_, std::min(max_, pos_));
}

void Slider::SetPos(int pos) {
    pos_ = std::max(min_, std::min(max_, pos));
}

int Slider::SetLineSize(int size) {
    const int old = line_;
    line_ = size;
    return old;
}

int Slider::SetPageSize(int size) {
    const int old = page_;
    page_ = size;
    return old;
}

void Slider::Moved(uint32_t code) {
    if (Window* parent = GetParent()) {
        const uint32_t scroll = (GetStyle() & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        parent->SendMessage(scroll, MakeWParam(code, static_cast<uint32_t>(pos_)),
                            reinterpret_cast<intptr_t>(this));
        parent->SendMessage(scroll, MakeWParam(TB_ENDTRACK, 0), reinterpret_cast<intptr_t>(this));
    }
}

void Slider::Drag(int pos) {
    if (!IsWindowEnabled()) {
        return;
    }
    SetPos(pos);
    Moved(TB_THUMBPOSITION);
}

intptr_t Slider::DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == WM_KEYDOWN) {
        if (!IsWindowEnabled()) {
            return 0;
        }
        int delta = 0;
        uint32_t code = SB_LINEDOWN;
        switch (wParam) {
            case VK_HOME:
                SetPos(min_);
                Moved(TB_TOP);
                return 1;
            case VK_END:
                SetPos(max_);
                Moved(TB_BOTTOM);
                return 1;
            case VK_RIGHT:
            case VK_DOWN:
                delta = line_;
                code = SB_LINEDOWN;
                break;
            case VK_LEFT:
            case VK_UP:
                delta = -line_;
                code = SB_LINEUP;
                break;
            case VK_NEXT:
                delta = page_;
                code = SB_PAGEDOWN;
                break;
            case VK_PRIOR:
                delta = -page_;
                code = SB_PAGEUP;
                break;
            default:
                // A key the slider has no use for answers 0 and isn't passed on to Window.
                return 0;
        }
        // A step past an end stops there, and the parent is still told.
        SetPos(pos_ + delta);
        Moved(code);
        return 1;
    }
    return Window::DefWindowProc(msg, wParam, lParam);
}

uint32_t Slider::GetDlgCode(const Msg& msg) const {
    (void)msg;
    return DLGC_WANTARROWS;
}

}  // namespace platform
