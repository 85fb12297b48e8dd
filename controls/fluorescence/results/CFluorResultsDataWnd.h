#pragma once

#include <cstdint>

#include "controls/fluorescence/results/CFluorMeasurement.h"
#include "controls/fluorescence/results/CFluorNamePainter.h"
#include "controls/fluorescence/results/CFluorSlider.h"
#include "lib/records/CNotifyButton.h"
#include "platform/ui/Window.h"

namespace platform {
class ListView;
}

// One fluorescence measurement: the results panel of one of its phases, a
// slider that moves a cursor over its samples and, for a paired
// measurement, an arrow button that switches between the phases. The
// window takes over a custom control of its host's dialog; a host that
// attaches a list control also gets the phase's results as rows, and can
// switch the window between two layout rectangles.
class CFluorResultsDataWnd : public platform::Window {
public:
    static constexpr uint32_t kSliderId = 2024;
    static constexpr uint32_t kArrowId = 2025;
    // Layout modes.
    static constexpr int kLayoutOff = 0;
    static constexpr int kLayoutAlternate = 1;
    static constexpr int kLayoutNormal = 2;

    CFluorResultsDataWnd();
    ~CFluorResultsDataWnd() override;

    // Shows phase 0 of the measurement (not kept; none for no data).
    void SetMeasurement(CFluorMeasurement* measurement);
    CFluorMeasurement* GetMeasurement() const { return m_pMeasurement; }
    void SetLayoutRects(int left, int top, int right, int bottom, int altLeft, int altTop,
                        int altRight, int altBottom);
    void SetResultsMode(int flag);
    // The host's list for the results (not kept alive by the window).
    void SetResultsList(platform::ListView* list) { m_pList = list; }
    // Between the two layout rectangles, when there are two and a mode.
    void ToggleLayout();
    int IsAlternateLayout() const { return m_iLayoutMode == kLayoutAlternate ? 1 : 0; }
    platform::Rect GetLayoutRect() const;

    int GetLayoutMode() const { return m_iLayoutMode; }
    int GetShownPhase() const { return m_iPhase; }
    const platform::Rect& GetViewRect() const { return m_rectView; }
    const platform::Rect& GetGraphRect() const { return m_rectGraph; }
    CFluorSlider& Slider() { return m_slider; }
    CNotifyButton& ArrowButton() { return m_arrow; }
    // The sample under a point of the graph becomes the cursor.
    void SelectSampleAt(int x);
    // The other phase of a paired measurement.
    void SwitchPhase();

protected:
    // Taking over the dialog's control: the border, the slider and the
    // arrow button.
    void OnCreate() override;
    void OnDraw(platform::Canvas& dc) override;

private:
    CFluorTraceSet* ShownSet() const;
    int ShownSamples() const;
    void RecalcLayout();
    void FillResultsList();
    void Redraw();

    CNotifyButton m_arrow;
    CFluorSlider m_slider;
    CFluorMeasurement* m_pMeasurement = nullptr;
    platform::ListView* m_pList = nullptr;
    CFluorNamePainter m_namePainter;
    platform::Rect m_rectNormal;
    platform::Rect m_rectAlternate;
    platform::Rect m_rectView;
    platform::Rect m_rectGraph;
    int m_iLayoutMode = kLayoutOff;
    int m_iPhase = 0;
    // What a window without a measurement shows ("No Data").
    CFluorTraceSet m_empty;
};
