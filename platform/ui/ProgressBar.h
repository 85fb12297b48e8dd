#pragma once

#include "platform/ui/Window.h"

namespace platform {

// A progress bar: range, position and step.
class ProgressBar : public Window {
public:
    ProgressBar() { SetKind(ControlKind::Progress); }

    void SetRange(int lower, int upper) {
        lower_ = lower;
        upper_ = upper;
    }
    void GetRange(int& lower, int& upper) const {
        lower = lower_;
        upper = upper_;
    }
    // Each returns the previous position.
    int SetPos(int pos);
    int GetPos() const { return pos_; }
    int OffsetPos(int delta) { return SetPos(pos_ + delta); }
    int SetStep(int step) {
        const int old = step_;
        step_ = step;
        return old;
    }
    // Past the upper end the position starts again at the lower end.
    int StepIt();

protected:
    void TakeKindState(Window& from) override;

private:
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    int step_ = 10;
};

}  // namespace platform
