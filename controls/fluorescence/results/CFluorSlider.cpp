/*
 * Matches a slider's range to a number of items and its thumb's travel to a graph's width.
 */
#include "controls/fluorescence/results/CFluorSlider.h"

#include <algorithm>

void CFluorSlider::SetItemCount(int n, int bResetPosition) {
    if (!IsWindow()) {
        return;
    }
    ClearTics();
    EnableWindow(n > 1);
    const int last = std::max(n - 1, 0);
    const int step = n - 1 > 10 ? 10 : 1;
    // With 12 items the range is 0 to 11, the page is 10 and the tics stand at 0 and 9.
    SetRange(0, last, true);
    SetPageSize(step);
    if (bResetPosition != 0) {
        SetPos(0);
    }
    SetTic(0);
    for (int tic = step - 1; tic < n; tic += step) {
        SetTic(tic);
    }
    // Beyond the range: refused, as the control refuses it.
    SetTic(n);
}

void CFluorSlider::AlignToRect(int bSkip, int left, int top, int right, int bottom) {
    if (bSkip != 0) {
        return;
    }
    const int inset = GetChannelRect().left + kThumbWidth / 2;
    MoveWindow(left - inset, top, (right - left) + 2 * inset, bottom - top);
    ShowWindow(platform::SW_SHOW);
}
