#pragma once

#include <vector>

#include "platform/ui/Window.h"

namespace platform {

// A trackbar: range, position, line and page sizes, tick marks. The person's
// moves send WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent with
// TB_THUMBPOSITION and the position, then TB_ENDTRACK; SetPos notifies
// nothing. The arrow keys move by a line, Page Up and Down by a page, Home
// and End to the ends; a key the slider used answers 1.
//
// Its geometry is fixed: the channel runs kChannelInset pixels in from
// either end, and the thumb, kThumbWidth pixels wide, centres on its place
// in the channel (the minimum at the channel's left plus half the thumb).
class Slider : public Window {
public:
    static constexpr int kChannelInset = 8;
    static constexpr int kThumbWidth = 11;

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
    // Tick marks besides the two at the ends; SetTic refuses a position
    // outside the range.
    void ClearTics(bool redraw = false);
    bool SetTic(int pos);
    const std::vector<int>& GetTics() const { return tics_; }

    // In client coordinates.
    Rect GetChannelRect() const;
    Rect GetThumbRect() const;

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
    std::vector<int> tics_;
};

}  // namespace platform
