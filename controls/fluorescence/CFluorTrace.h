#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/fluorescence/CFluorMarkerPainter.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/OffscreenSurface.h"

class CFluorTraceSet;
namespace platform {
class Window;
}

// One sample of the live trace as the module sent it, with the measurement
// it belongs to and, on the last sample of a finished measurement, its
// status byte.
struct FluorTraceItem {
    int16_t word = 0;  // bit 15 while a measurement runs, bits 0-14 the value
    uint8_t phase = 0;
    uint8_t type = 0;
    uint8_t marker = 0;
};

// The live fluorescence trace: the samples the module streams, kept for two,
// three or four minutes and drawn as a scrolling strip chart with a line of
// 16-sample averages, an elapsed-time axis and the labels of measurements.
// The chart is cached and only new samples are drawn onto it; it is drawn
// afresh only after the samples moved, the display changed, a measurement
// was marked or the cache was discarded.
class CFluorTrace {
public:
    static constexpr int kSamplesPerMinute = 600;
    static constexpr int kBlock = 16;
    static constexpr uint16_t kMarker = 0x8000;
    static constexpr int kPreTraceSamples = 30;

    CFluorTrace();
    CFluorTrace(const CFluorTrace&) = delete;
    CFluorTrace& operator=(const CFluorTrace&) = delete;
    virtual ~CFluorTrace() = default;

    // Samples held by mode: 0 1,200, 1 1,800, 2 2,400.
    static int CapacityOf(int mode);

    // Starts afresh with a buffer for the mode (0 when outside 0 to 2);
    // 0 when the buffer cannot be had.
    int Init(int mode, int topValue, int bottomValue, int showAverage);
    // Another display: a smaller buffer drops whole minutes of the oldest
    // samples. A mode outside 0 to 2 changes nothing (0).
    int SetDisplay(int mode, int topValue, int bottomValue, int showAverage);
    void Reset();
    // Adds a sample; 0 (the sample dropped) when no buffer can be had.
    int Append(uint16_t word, int type, int phase);
    // The newest 30 samples (all but the oldest when there are 30 or fewer)
    // into the set's pre trace, which must have room for them; with one
    // sample or none the pre trace is emptied and 0 returned.
    int CopyPreTrace(CFluorTraceSet& set, int n) const;
    // The record marker of the newest measurement sample; 0 when none.
    int MarkLastMeasurement(int marker);

    // Draws the samples that came since the last draw into the cached chart
    // (a fresh chart the size of rect when there is none).
    void Draw(const platform::Window& window, const platform::Rect& rect);
    // The latest value and the block average in one line.
    void DrawStatus(platform::Canvas& dc, const platform::Rect& rect) const;
    void DiscardImage();
    bool HasImage() const { return m_bImage; }
    const platform::OffscreenSurface& Image() const { return m_image; }
    // Where the chart draws its samples within its image, its axes' labels
    // outside it; empty while there is no image.
    platform::Rect GetPlotRect() const;

    int GetBlockAverage() const { return m_iBlockAverage; }
    int GetLastValue() const { return m_iLastValue; }
    int GetCount() const { return m_iCount; }
    int GetCapacity() const { return m_bBuffer ? CapacityOf(m_iMode) : 0; }
    int GetMode() const { return m_iMode; }
    int GetTopValue() const { return m_iTopValue; }
    int GetBottomValue() const { return m_iBottomValue; }
    int GetShowAverage() const { return m_bShowAverage; }
    const FluorTraceItem& GetItem(int index) const { return m_samples[static_cast<size_t>(index)]; }
    // The elapsed time at the chart's left edge, in minutes.
    int64_t GetOriginMinutes() const { return m_iOriginMinutes; }
    // The time axis's label k minutes right of the left edge.
    std::string TimeLabel(int k) const;
    // Index of the last sample drawn; -1 when the next draw starts afresh.
    int GetDrawPosition() const { return m_iDrawPos; }

private:
    struct Plot {
        platform::Rect area;
        double step = 0;
    };

    bool Allocate();
    void DropOldest(int n);
    void RestartDrawing();
    Plot PlotOf(const platform::Size& size) const;
    int YOf(const Plot& plot, int value) const;
    void DrawAxes(const Plot& plot);

    platform::OffscreenSurface m_image;
    bool m_bImage = false;
    int m_iBlockSum = 0;
    int m_iBlockCount = 0;
    int m_iBlockAverage = 0;
    CFluorMarkerPainter m_markers;
    int m_iLastValue = 0;
    std::vector<FluorTraceItem> m_samples;
    bool m_bBuffer = false;
    int64_t m_iOriginMinutes = 0;
    int m_iCount = 0;
    int m_iDrawPos = -1;
    platform::Point m_averagePoint{-1, -1};
    int m_iAverageCount = 0;
    int m_iAverageSum = 0;
    int m_bShowAverage = 1;
    int m_iTopValue = 4000;
    int m_iBottomValue = 0;
    int m_iMode = 0;
};
