/*
 * Keeps a bounded buffer of 15-bit samples and turns it into a cached strip chart. Append fills
 * the buffer and the running block average, and Draw adds to the image what came after m_iDrawPos,
 * joined to the last point drawn. A sample's index fixes its x, so whatever shifts the samples,
 * such as a full buffer losing its oldest minute, must also discard the image and restart the
 * drawing. Only the entries below m_iCount are samples; m_samples itself is sized to the mode's
 * whole capacity. A failed allocation leaves an empty trace, and the next Append tries again.
 */
#include "controls/fluorescence/CFluorTrace.h"

#include <algorithm>
#include <new>

#include "controls/fluorescence/FluorAxisScale.h"
#include "controls/fluorescence/results/CFluorTraceSet.h"
#include "controls/fluorescence/results/FluorColours.h"
#include "platform/core/Text.h"
#include "platform/ui/Window.h"

namespace {

using namespace fluorcolours;
constexpr platform::Color kAverage = platform::Rgb(0, 255, 0);
using fluoraxis::kGrid;
// Strips the measurement bit: 0x83E8 is a marked sample of value 1000.
constexpr uint16_t kValueMask = 0x7FFF;

// PlotOf measures its margins with this font and DrawAxes writes with it, so both must use the
// same one.
platform::Font ChartFont() {
    return platform::Font::FromPoints("MS Sans Serif", 8);
}

}  // namespace

CFluorTrace::CFluorTrace() = default;

// Two, three or four minutes at 600 samples a minute; a mode out of range counts as 0.
int CFluorTrace::CapacityOf(int mode) {
    switch (mode) {
        case 1:
            return 1800;
        case 2:
            return 2400;
        default:
            return 1200;
    }
}

// Gives the buffer its full size at once, so Append can write by index. When memory runs out, the
// flag and the count are cleared together with the samples, so no caller sees a count without a
// buffer.
bool CFluorTrace::Allocate() {
    try {
        m_samples.assign(static_cast<size_t>(CapacityOf(m_iMode)), FluorTraceItem{});
    } catch (const std::bad_alloc&) {
        m_samples.clear();
        m_bBuffer = false;
        m_iCount = 0;
        return false;
    }
    m_bBuffer = true;
    m_iCount = 0;
    return true;
}

// The mode must be set before Allocate, which takes its size from it.
int CFluorTrace::Init(int mode, int topValue, int bottomValue, int showAverage) {
    Reset();
    m_iMode = mode >= 0 && mode <= 2 ? mode : 0;
    m_iTopValue = topValue;
    m_iBottomValue = bottomValue;
    m_bShowAverage = showAverage;
    return Allocate() ? 1 : 0;
}

// Without a buffer this becomes Init, which turns a bad mode into 0 where the check below refuses
// it. With one, the newest samples survive the change.
int CFluorTrace::SetDisplay(int mode, int topValue, int bottomValue, int showAverage) {
    if (!m_bBuffer) {
        return Init(mode, topValue, bottomValue, showAverage);
    }
    if (mode < 0 || mode > 2) {
        return 0;
    }
    if (mode != m_iMode) {
        const int capacity = CapacityOf(mode);
        // From 2,400 samples to mode 0: 4 minutes held less 2 that fit drops 1,200 samples and
        // moves the origin by 2. A started minute counts as whole, so 1,201 samples lose 600 and
        // keep 601. Exactly 1,200 lose none here; the next Append makes the room.
        if (m_iCount >= capacity) {
            // Whole minutes go, so that the time labels stay on the minute.
            const int minutes = (m_iCount + kSamplesPerMinute - 1) / kSamplesPerMinute -
                                capacity / kSamplesPerMinute;
            if (minutes > 0) {
                DropOldest(std::min(minutes * kSamplesPerMinute, m_iCount));
                m_iOriginMinutes += minutes;
            }
        }
        // Set before the resize, so that after a failure Append allocates for the new mode.
        m_iMode = mode;
        try {
            m_samples.resize(static_cast<size_t>(capacity));
        } catch (const std::bad_alloc&) {
            // The next sample starts a fresh, empty buffer.
            m_samples.clear();
            m_bBuffer = false;
            m_iCount = 0;
        }
    }
    m_bShowAverage = showAverage;
    m_iTopValue = topValue;
    m_iBottomValue = bottomValue;
    // The range, the step per sample and the average line all shape pixels already drawn, so the
    // old image cannot be extended.
    RestartDrawing();
    DiscardImage();
    return 1;
}

// Frees the buffer and clears the samples, averages and elapsed time, but leaves the mode, value
// range and average switch alone. The next Append therefore allocates again for the same display.
void CFluorTrace::Reset() {
    m_samples.clear();
    m_samples.shrink_to_fit();
    m_bBuffer = false;
    DiscardImage();
    m_iCount = 0;
    RestartDrawing();
    m_iLastValue = 0;
    m_iBlockSum = 0;
    m_iBlockCount = 0;
    m_iBlockAverage = 0;
    m_iOriginMinutes = 0;
    m_markers.Reset();
}

void CFluorTrace::DiscardImage() {
    m_image.Resize({});
    m_bImage = false;
}

void CFluorTrace::RestartDrawing() {
    m_iDrawPos = -1;
}

// Moves the kept samples to the front; n must not exceed m_iCount. The vector keeps its size, so
// entries past the new count are stale until overwritten. The origin and the image are left to the
// caller.
void CFluorTrace::DropOldest(int n) {
    std::move(m_samples.begin() + n, m_samples.begin() + m_iCount, m_samples.begin());
    m_iCount -= n;
}

int CFluorTrace::Append(uint16_t word, int type, int phase) {
    if (!m_bBuffer && !Allocate()) {
        return 0;
    }
    const int capacity = CapacityOf(m_iMode);
    if (m_iCount >= capacity) {
        // Dropping a whole minute, not one sample, means the chart is redrawn once in 600 samples
        // and its grid stays on full minutes. In mode 0 the count goes from 1,200 to 600.
        DropOldest(std::min(kSamplesPerMinute, m_iCount));
        ++m_iOriginMinutes;
        DiscardImage();
        RestartDrawing();
        m_markers.Reset();
    }
    // A full block is closed when the next sample arrives, so the average appears with the 17th
    // sample, which already opens the new block. Until then GetBlockAverage gives the previous
    // block's value, or 0 at the start. The division drops the fraction.
    if (m_iBlockCount == kBlock) {
        m_iBlockAverage = m_iBlockSum / kBlock;
        m_iBlockSum = 0;
        m_iBlockCount = 0;
    }
    const int value = word & kValueMask;
    m_iBlockSum += value;
    ++m_iBlockCount;
    m_iLastValue = value;
    // Also covers a buffer that was lost and allocated anew: time counts from its first sample.
    if (m_iCount == 0) {
        m_iOriginMinutes = 0;
    }
    m_samples[static_cast<size_t>(m_iCount)] = {
        static_cast<int16_t>(word), static_cast<uint8_t>(phase), static_cast<uint8_t>(type), 0};
    ++m_iCount;
    return 1;
}

int CFluorTrace::CopyPreTrace(CFluorTraceSet& set, int /*n*/) const {
    // The record always takes the last 30 samples before its first marked one.
    if (m_iCount <= 1) {
        set.FillTrace(CFluorTraceSet::kPre, {});
        return 0;
    }
    // With 31 samples or more the last 30 go; with 10, the last 9. The caller's n is not used.
    const int n = m_iCount > kPreTraceSamples ? kPreTraceSamples : m_iCount - 1;
    std::vector<int16_t> words;
    words.reserve(static_cast<size_t>(n));
    for (int i = m_iCount - n; i < m_iCount; ++i) {
        // The samples before a measurement carry no marker; the value alone
        // is what a trace keeps.
        words.push_back(static_cast<int16_t>(m_samples[static_cast<size_t>(i)].word & kValueMask));
    }
    return set.FillTrace(CFluorTraceSet::kPre, words);
}

// Searches back from the newest sample, so samples that arrived after the measurement ended do not
// matter. The status byte lands on the last marked sample, which is where Draw reads it for the
// end label. A marker of 0 is stored without a redraw.
int CFluorTrace::MarkLastMeasurement(int marker) {
    for (int i = m_iCount - 1; i >= 0; --i) {
        FluorTraceItem& item = m_samples[static_cast<size_t>(i)];
        if ((static_cast<uint16_t>(item.word) & kMarker) != 0) {
            item.marker = static_cast<uint8_t>(marker);
            if (marker != 0) {
                // The end label shows the marker: the chart is drawn afresh.
                DiscardImage();
                RestartDrawing();
            }
            return 1;
        }
    }
    return 0;
}

// Hours and minutes, with the hours wrapping after a day: minute 61 gives 1:01 and minute 1,500
// gives 1:00.
std::string CFluorTrace::TimeLabel(int k) const {
    const int64_t minutes = m_iOriginMinutes + k;
    return platform::Format("%d:%02d", static_cast<int>((minutes / 60) % 24),
                            static_cast<int>(minutes % 60));
}

// Leaves room at the left for a four-digit value and below for one line of text. The step is a
// fraction of a pixel on narrow charts: a plot 600 wide holding 1,200 samples has 0.5, so two
// samples share a column.
CFluorTrace::Plot CFluorTrace::PlotOf(const platform::Size& size) const {
    const platform::Font font = ChartFont();
    const int t = font.Metrics().height;
    Plot plot;
    plot.area = {font.Width("4000 ") + 6, 3, size.cx - 3, size.cy - (t + 6)};
    plot.step = static_cast<double>(plot.area.Width()) / CapacityOf(m_iMode);
    return plot;
}

platform::Rect CFluorTrace::GetPlotRect() const {
    return m_bImage ? PlotOf(m_image.GetSize()).area : platform::Rect{};
}

// Scales linearly upwards from the bottom line: with a range of 0 to 4000 and a height of 200, the
// value 1000 lies 50 pixels up. The product is taken in 64 bits so it cannot overflow. Values
// outside the range are held at the plot's edge, and the min and max keep the clamp's bounds in
// order even for an inverted area.
int CFluorTrace::YOf(const Plot& plot, int value) const {
    const platform::Rect& a = plot.area;
    const int range = m_iTopValue - m_iBottomValue;
    // An empty range puts every sample on the bottom line.
    const int y = range == 0
                      ? a.bottom
                      : a.bottom - static_cast<int>(static_cast<int64_t>(value - m_iBottomValue) *
                                                    a.Height() / range);
    return std::clamp(y, std::min(a.top, a.bottom), std::max(a.top, a.bottom));
}

void CFluorTrace::DrawAxes(const Plot& plot) {
    platform::OffscreenSurface& dc = m_image;
    const platform::Rect& a = plot.area;
    const platform::Size size = dc.GetSize();
    dc.SelectFont(ChartFont());
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.FillSolidRect({0, 0, size.cx, size.cy}, kWhite);
    // A window too small for a plot gets a plain white image.
    if (a.IsEmpty()) {
        return;
    }
    dc.FrameRect(platform::Rect(a).Inflate(1, 1), platform::Brush::Solid(kBlack));
    const int t = dc.GetTextMetrics().height;
    const unsigned single = platform::DT_SINGLELINE | platform::DT_NOPREFIX | platform::DT_NOCLIP;

    // Time: one grid line a minute, labelled as often as the labels fit.
    const int minutes = CapacityOf(m_iMode) / kSamplesPerMinute;
    const int labelWidth = dc.GetTextExtent(TimeLabel(minutes)).cx;
    // The labels at both ends are always drawn; the step governs only the lines between them. A
    // step above the last line's number leaves them all unlabelled: 3 with two minutes, 5 with
    // three or four. With four minutes a step of 2 keeps just the middle label.
    int labelStep = 1;
    if (a.Width() < (labelWidth + 6) * (minutes + 1)) {
        if (minutes == 2) {
            labelStep = 3;
        } else if (minutes == 3) {
            labelStep = 5;
        } else {
            labelStep = 3 * (labelWidth + 6) < a.Width() ? 2 : 5;
        }
    }
    const int below = a.bottom + 3;
    dc.DrawText(TimeLabel(0), platform::Rect{a.left, below, a.left + labelWidth * 2, below + t},
                single | platform::DT_LEFT);
    dc.DrawText(TimeLabel(minutes),
                platform::Rect{a.right - labelWidth * 2, below, a.right, below + t},
                single | platform::DT_RIGHT);
    dc.SelectPen(platform::Pen::Solid(1, kGrid));
    for (int k = 1; k < minutes; ++k) {
        const int x = a.left + static_cast<int>(k * kSamplesPerMinute * plot.step);
        dc.MoveTo(x, a.top);
        dc.LineTo(x, a.bottom);
        if (k % labelStep == 0) {
            dc.DrawText(TimeLabel(k),
                        platform::Rect{x - labelWidth, below, x + labelWidth, below + t},
                        single | platform::DT_CENTER);
        }
    }

    // Values: as many divisions as the height holds lines of text.
    const fluoraxis::Scale scale =
        fluoraxis::ScaleFor(std::max(0, static_cast<int>((a.Height() - 1.5 * t) / t)));
    const int labelRight = a.left - 3;
    auto valueLabel = [&](const std::string& text, int y) {
        dc.DrawText(text, platform::Rect{0, y - t / 2, labelRight, y - t / 2 + t},
                    single | platform::DT_RIGHT);
    };
    for (int j = 1; j < scale.divisions; ++j) {
        const int y = a.bottom - a.Height() * j / scale.divisions;
        dc.SelectPen(platform::Pen::Solid(1, kGrid));
        dc.MoveTo(a.left, y);
        dc.LineTo(a.right, y);
        if (scale.labelStep > 0 && j % scale.labelStep == 0) {
            const double value =
                m_iBottomValue +
                static_cast<double>(m_iTopValue - m_iBottomValue) * j / scale.divisions;
            valueLabel(platform::Format("%.0f", value), y);
        }
    }
    valueLabel(platform::Format("%d", m_iTopValue), a.top);
    valueLabel(platform::Format("%d", m_iBottomValue), a.bottom);
}

// Works on the cached image only, which callers reach through Image(); the window is just checked
// for existence.
void CFluorTrace::Draw(const platform::Window& window, const platform::Rect& rect) {
    if (!window.IsWindow() || rect.IsEmpty()) {
        return;
    }
    const platform::Size size{rect.Width(), rect.Height()};
    const Plot plot = PlotOf(size);
    // A new or resized image holds no samples, so the drawing position must go back before the
    // axes are laid down.
    if (!m_bImage || m_image.GetSize() != size) {
        m_image.Resize(size);
        m_bImage = true;
        RestartDrawing();
        DrawAxes(plot);
    }
    if (m_iCount == 0 || plot.area.IsEmpty()) {
        return;
    }
    platform::OffscreenSurface& dc = m_image;
    auto xOf = [&](int i) { return plot.area.left + static_cast<int>(i * plot.step); };
    auto valueOf = [&](int i) {
        return static_cast<int>(static_cast<uint16_t>(m_samples[static_cast<size_t>(i)].word) &
                                kValueMask);
    };
    auto marked = [&](int i) {
        return (static_cast<uint16_t>(m_samples[static_cast<size_t>(i)].word) & kMarker) != 0;
    };

    // The last sample drawn is the start of the new piece, so the line has no gap between two
    // calls. The average's point, sum and count are members for the same reason: a block may span
    // several calls.
    int first = m_iDrawPos;
    if (first < 0) {
        // From the first sample: it also starts the average line's first block.
        first = 0;
        m_averagePoint = {-1, -1};
        m_iAverageCount = 1;
        m_iAverageSum = valueOf(0);
    } else if (first >= m_iCount - 1) {
        return;
    }
    std::vector<platform::Point> line{{xOf(first), YOf(plot, valueOf(first))}};
    std::vector<platform::Point> average;
    for (int i = first + 1; i < m_iCount; ++i) {
        const FluorTraceItem& item = m_samples[static_cast<size_t>(i)];
        const platform::Point p{xOf(i), YOf(plot, valueOf(i))};
        // A change of the measurement bit between neighbours is a start or an end. The end label
        // stands at the first unmarked sample but takes its type, phase and marker from the one
        // before, the last of the measurement.
        if (marked(i) != marked(i - 1)) {
            if (marked(i)) {
                m_markers.DrawStart(dc, p.x, item.type, item.phase, plot.area.bottom);
            } else {
                const FluorTraceItem& last = m_samples[static_cast<size_t>(i - 1)];
                m_markers.DrawEnd(dc, p.x, last.type, last.phase, last.marker, plot.area.bottom);
            }
        }
        if (m_bShowAverage == 1) {
            if (m_iAverageCount == kBlock) {
                const int y = YOf(plot, m_iAverageSum / kBlock);
                // The average is a staircase: the first step starts at the plot's left edge, later
                // ones rise or fall at the previous step's end and then run level to this sample.
                if (m_averagePoint.x < 0) {
                    average.push_back({plot.area.left, y});
                } else {
                    average.push_back(m_averagePoint);
                    average.push_back({m_averagePoint.x, y});
                }
                m_averagePoint = {p.x, y};
                average.push_back(m_averagePoint);
                m_iAverageCount = 0;
                m_iAverageSum = 0;
            } else {
                m_iAverageSum += valueOf(i);
                ++m_iAverageCount;
            }
        }
        // Samples falling on the same pixel are skipped, except the last one, from which the next
        // call continues.
        if (p != line.back() || i == m_iCount - 1) {
            line.push_back(p);
        }
    }
    // Happens when the trace holds a single sample; doubling the point gives the polyline two
    // ends.
    if (line.size() == 1) {
        line.push_back(line.front());
    }
    dc.SelectPen(platform::Pen::Solid(1, kBlack));
    dc.Polyline(line);
    if (!average.empty()) {
        dc.SelectPen(platform::Pen::Solid(1, kAverage));
        dc.Polyline(average);
    }
    m_iDrawPos = m_iCount - 1;
}

// Column widths come from fixed texts, not from the numbers shown, so the fields stay put as the
// values change. The background mode is put back for the caller's later drawing.
void CFluorTrace::DrawStatus(platform::Canvas& dc, const platform::Rect& rect) const {
    dc.FillSolidRect(rect, kWhite);
    const int label = dc.GetTextExtent("FL =").cx;
    const int value = dc.GetTextExtent("99999").cx;
    const unsigned format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
    platform::Rect r = rect;
    r.left += 3;
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    dc.DrawText("Fl ", r, format | platform::DT_LEFT);
    dc.DrawText(platform::Format("%d", m_iLastValue),
                platform::Rect{r.left + label, r.top, r.left + label + value, r.bottom},
                format | platform::DT_RIGHT);
    r.left += label + value + label / 2;
    dc.DrawText("Fa ", r, format | platform::DT_LEFT);
    dc.DrawText(platform::Format("%d", m_iBlockAverage),
                platform::Rect{r.left + label, r.top, r.left + label + value, r.bottom},
                format | platform::DT_RIGHT);
    dc.SetBkMode(oldMode);
}
