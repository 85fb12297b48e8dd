#pragma once

#include "platform/ui/Slider.h"

// The slider under a fluorescence trace, and under the session graph: one
// position per sample or point.
class CFluorSlider : public platform::Slider {
public:
    ~CFluorSlider() override = default;

    // n items: range 0 to n - 1, enabled for two or more, a page of 10
    // beyond eleven items; the position goes to 0 when asked, else stays.
    void SetItemCount(int n, int bResetPosition);
    // Unless skipped, moves and shows the slider so that the centre of its
    // thumb runs from left to right, at the rectangle's top and height.
    void AlignToRect(int bSkip, int left, int top, int right, int bottom);
};
