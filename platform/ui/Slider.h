#pragma once

#include "platform/ui/Window.h"

namespace platform {

// A trackbar: range, position, line and page sizes. The person's moves send
// WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent with TB_THUMBPOSITION
// and the position, then TB_ENDTRACK; SetPos notifies nothing.
class Slider : public Window {
public:
    Slider() { SetKind(ControlKind::Slider); }

    void SetRange(int minimum, int maximum, bool redraw = false);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetPos(int pos);
    int GetPos() const { return pos_; }
    int SetLineSize(int size);
    int GetLineSize() const { return line_; }
    int SetPageSize(int size);
    int GetPageSize() const { return page_; }
    void SetTicFreq(int freq) { ticFreq_ = freq; }
    int GetTicFreq() const { return ticFreq_; }

    // The person drags the thumb to pos.
    void Drag(int pos);

protected:
    intptr_t DefWindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    uint32_t GetDlgCode(const Msg& msg) const override;
    void TakeKindState(Window& from) override;

private:
    void Moved(uint32_t code);

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int line_ = 1;
    int page_ = 20;
    int ticFreq_ = 1;
};

}  // namespace platform
