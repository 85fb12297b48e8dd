/*
 * Moves a position within a range: SetPos clamps to the ends, while StepIt wraps past the upper
 * one.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>

namespace platform {

void ProgressBar::TakeKindState(Window& from) {
    auto& p = static_cast<ProgressBar&>(from);
    lower_ = p.lower_;
    upper_ = p.upper_;
    pos_ = p.pos_;
    step_ = p.step_;
}

int ProgressBar::SetPos(int pos) {
    const int old = pos_;
    pos_ = std::max(lower_, std::min(upper_, pos));
    return old;
}

int ProgressBar::StepIt() {
    const int old = pos_;
    pos_ += step_;
    if (pos_ > upper_) {
        // The excess carries over: in 0..100, 95 plus a step of 10 lands on 5.
        pos_ = lower_ + (pos_ - upper_);
    }
    return old;
}

}  // namespace platform
