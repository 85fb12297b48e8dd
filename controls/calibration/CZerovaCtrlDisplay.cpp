// The calibration control's live display: a header band with the status
// line and the buttons, and one or two charts (CO2, H2O) with the reference
// and analysis traces. The picture keeps the background, scales, legends and
// traces, and grows by one segment a trace with each update; the texts that
// change with every line (status, set values, live numbers, check statuses)
// are drawn over it when it is shown, so the picture keeps only what adds up.
#include <algorithm>
#include <cmath>

#include "controls/calibration/CZerovaCtrl.h"
#include "platform/core/Text.h"

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Point;
using platform::Rect;

namespace {

// Colours hold blue in the high byte and red in the low one (0xBBGGRR), so kRed is 0x0000FF and
// not 0xFF0000.
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
// 376 points have 375 gaps between them, so index 0 falls on the plot's left edge and index 375 on
// its right edge.
constexpr int kLastIndex = CZerovaCtrl::kPointsPerScreen - 1;
constexpr int kMiddleIndex = 189;

constexpr unsigned kLeft = platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE;
constexpr unsigned kRight = platform::DT_RIGHT | platform::DT_VCENTER | platform::DT_SINGLELINE;
constexpr unsigned kCentre = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

// A pixel offset from any analyser value: NaN and huge values land far
// outside, where clamping puts them on the edge.
int Pixels(double v) {
    // Negated on purpose: any comparison with NaN is false, so NaN is caught here too. A plain v
    // <= -1e6 would let it through to lround, whose result is then unspecified.
    if (!(v > -1e6)) {
        return -1000000;
    }
    return static_cast<int>(std::lround(std::min(v, 1e6)));
}

void Line(Canvas& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Sets the colour on each call, so none carries over from the text before. The background mode is
// left to the callers, which set TRANSPARENT first.
void Text(Canvas& dc, const std::string& text, const Rect& r, unsigned format,
          Color colour = kBlack) {
    dc.SetTextColor(colour);
    dc.DrawText(text, r, format);
}

}  // namespace

// Takes the display back to its state before any data. m_iCalibFunction must already hold the new
// function, because the CO2 range depends on it. No drawing happens here; the flags make the next
// UpdateDisplay or OnDraw rebuild the picture.
void CZerovaCtrl::ResetDisplay() {
    m_pPicture.reset();
    m_iPelnoMode = 0;
    m_bLayout = true;
    m_bFullRedraw = true;
    m_bStatusDirty = m_bTracesDirty = m_bSetDirty = true;
    m_szStatus.clear();
    switch (m_iCalibFunction) {
        case kMidpoint:
            m_Ranges.co2Max = 2000;
            break;
        case kMaxC:
            m_Ranges.co2Max = 2400;
            break;
        default:
            m_Ranges.co2Max = 2900;
            break;
    }
    m_Ranges.co2Min = 0;
    m_Ranges.h2oMax = 100.0f;
    m_Ranges.h2oMin = 0.0f;
    m_iCO2AxisMin = 0;
    // The axis ends 100 above the range: 2100 for the midpoint, 2500 for MaxC, 3000 otherwise.
    // Each of these divides evenly into the ten rows of the scale.
    m_iCO2AxisMax = m_Ranges.co2Max + 100;
    m_fH2OAxisMax = 60.0f;
    m_fH2OAxisMin = 0.0f;
    m_fCO2Set = m_fH2OSet = 0;
    m_fCr = m_fCa = m_fHr = m_fHa = 0;
    m_bLiveValues = false;
    m_iXAxisStart = 0;
    m_iPointCount = 0;
    m_iPointIndex = 0;
    m_iInitCount = 0;
    // Holds only until a layout succeeds; Rebuild then sets it to kPointsPerScreen.
    m_iPointsPerScreen = 10;
    for (std::string& status : m_szCheckStatus) {
        status.clear();
    }
    RebuildPens();
}

// Must run after a change of m_iPelnoMode, since DrawTraces reads only the stored width. Segments
// already in the picture keep the width they were drawn with.
void CZerovaCtrl::RebuildPens() {
    // Wide while the analyser zeroes or balances: the person sees why the
    // values jump.
    m_iTraceWidth = (m_iPelnoMode == 5 || m_iPelnoMode == 6) ? 5 : 3;
}

// The picture can't be stretched to a new size, so the traces drawn so far are dropped, and both
// the point index and the time axis start again from 0. The gas values stay and give the first
// point of the new picture.
void CZerovaCtrl::OnSize(int cx, int cy) {
    m_iWidth = std::max(cx, 0);
    m_iHeight = std::max(cy, 0);
    m_pPicture.reset();
    m_iPointIndex = 0;
    m_iXAxisStart = 0;
    m_bLayout = true;
    m_bFullRedraw = true;
    m_bStatusDirty = m_bTracesDirty = m_bSetDirty = true;
    UpdateDisplay(true);
}

// Places the buttons from the right edge inwards with gaps of 2 pixels, inside the 27-pixel
// header. At a width of 600, "?" spans 575 to 598, Quit 481 to 573 and Steady 387 to 479. Buttons
// without a window yet are passed over.
void CZerovaCtrl::PlaceButtons() {
    const int width = m_iWidth;
    if (m_pInfo && m_pInfo->IsWindow()) {
        m_pInfo->MoveWindow(Rect{width - 25, 2, width - 2, 25});
    }
    if (m_pQuit && m_pQuit->IsWindow()) {
        m_pQuit->MoveWindow(Rect{width - 119, 2, width - 27, 25});
    }
    if (m_pSteady && m_pSteady->IsWindow()) {
        m_pSteady->MoveWindow(Rect{width - 213, 2, width - 121, 25});
    }
}

// Works in a local Layout and stores it only once the shown panels fit, so on false m_Layout and
// the buttons stay as they were. The scales are computed from the axis limits here, so a change of
// those limits needs m_bLayout set again.
bool CZerovaCtrl::LayoutPanels() {
    Layout l;
    const platform::Font font;
    const platform::Size extent = font.Extent(Str(227));
    l.w = extent.cx;
    l.h = extent.cy;
    l.labelWidth = l.w * 3 / 2;
    const int width = m_iWidth;
    const int height = m_iHeight;
    l.client = {0, 0, width, height};
    const int code = m_iCalibFunction;
    l.twoPanels = code == kStoredDiffBal || code == kCalibCheck || code == kCalibReset;
    l.h2oShown = l.twoPanels || code == kH2OCalibration;
    l.co2Shown = l.twoPanels || code != kH2OCalibration;
    // The check's band runs from 27 to 27 + 2h + 6, so its panels start at 2h + 33, exactly where
    // the band ends: with h = 16, both are 65.
    const int top = code == kCalibCheck ? 2 * l.h + 33 : kHeaderHeight;
    const int bottom = height - 2;
    if (l.twoPanels) {
        l.co2Panel = {2, top, width / 2, bottom};
        l.h2oPanel = {width / 2, top, width - 2, bottom};
    } else if (l.co2Shown) {
        l.co2Panel = {2, top, width - 2, bottom};
    } else {
        l.h2oPanel = {2, top, width - 2, bottom};
    }
    auto plotOf = [&l](const Rect& panel) {
        // The margins leave room for the scale labels on the left, two legend rows above and the
        // time labels below.
        Rect plot{panel.left + l.w + 8, panel.top + 2 * l.h + 6, panel.right - 4,
                  panel.bottom - l.h - 8};
        if (plot.Width() % 2 != 0) {
            --plot.right;
        }
        return plot;
    };
    l.co2Plot = plotOf(l.co2Panel);
    l.h2oPlot = plotOf(l.h2oPanel);
    // Too small to draw in: the last layout stays until there is room.
    auto fits = [](const Rect& panel, const Rect& plot) {
        return panel.Width() >= 0 && panel.Height() >= 0 && plot.Width() > 0 && plot.Height() > 0;
    };
    // Only shown panels count: a hidden one is an empty rectangle, and its plot comes out with a
    // negative size.
    if ((l.co2Shown && !fits(l.co2Panel, l.co2Plot)) ||
        (l.h2oShown && !fits(l.h2oPanel, l.h2oPlot))) {
        return false;
    }
    l.statusBox = {2, 2, 2 + 5 * l.w, 25};
    l.band = code == kCalibCheck ? Rect{2, kHeaderHeight, width - 2, kHeaderHeight + 2 * l.h + 6}
                                 : Rect{};
    const Rect& plot = l.co2Shown ? l.co2Plot : l.h2oPlot;
    l.xStep = plot.Width() / static_cast<double>(kLastIndex);
    const int co2Span = m_iCO2AxisMax - m_iCO2AxisMin;
    const float h2oSpan = m_fH2OAxisMax - m_fH2OAxisMin;
    // Pixels per unit: an axis of 0 to 3000 on a plot 300 high gives 0.1. An empty span gives 0,
    // which keeps the trace on the bottom line instead of dividing by zero.
    l.co2Scale = co2Span != 0 ? l.co2Plot.Height() / static_cast<double>(co2Span) : 0;
    l.h2oScale = h2oSpan != 0 ? l.h2oPlot.Height() / static_cast<double>(h2oSpan) : 0;
    m_Layout = l;
    PlaceButtons();
    return true;
}

// Brings the picture up to date: rebuilds it if needed, then adds at most one point to each trace.
// With bRepaint it also flags that the window must be painted; OnDraw passes false, as it is
// already painting.
void CZerovaCtrl::UpdateDisplay(bool bRepaint) {
    // Points 0 to 376 are drawn before this holds, the last one clamped to the right edge. The
    // wrap comes at index 377.
    const bool wrap = m_iPointIndex > m_iPointsPerScreen;
    if (m_bFullRedraw || !m_pPicture || wrap) {
        Rebuild(wrap);
    }
    if (!m_bLaidOut || !m_pPicture) {
        return;
    }
    if (m_bTracesDirty) {
        DrawTraces(*m_pPicture);
    }
    // The texts are drawn when the picture is shown.
    m_bStatusDirty = false;
    m_bSetDirty = false;
    if (bRepaint) {
        m_bNeedsPaint = true;
    }
}

// Makes a new picture without traces or, on a wrap, with the right halves of the old one moved to
// the left. Until a first layout has succeeded it returns with m_bFullRedraw still set, so the
// next update tries again.
void CZerovaCtrl::Rebuild(bool bWrap) {
    // LayoutPanels runs only when a layout is due. If it fails, m_bLayout stays set and the next
    // rebuild repeats the attempt.
    if (m_bLayout && LayoutPanels()) {
        m_bLayout = false;
        m_bLaidOut = true;
        m_iPointsPerScreen = kPointsPerScreen;
    }
    if (!m_bLaidOut) {
        return;
    }
    // Built beside the old picture, which is still the source of the copy in KeepRightHalves, and
    // put in its place only when finished.
    auto fresh = std::make_unique<platform::OffscreenSurface>(platform::Size{m_iWidth, m_iHeight});
    DrawBackground(*fresh);
    if (bWrap) {
        if (m_pPicture) {
            KeepRightHalves(*fresh, *m_pPicture);
        }
        // Drawing goes on from the middle; the time axis moves half a screen.
        m_iPointIndex = kMiddleIndex;
        // The old right edge now lies in the middle, so the last points move there and the next
        // segments join the copied traces. Their heights stay valid because the vertical scale
        // hasn't changed.
        m_LastPoint[0].x = m_LastPoint[1].x = m_Layout.co2Plot.left + m_Layout.co2Plot.Width() / 2;
        m_LastPoint[2].x = m_LastPoint[3].x = m_Layout.h2oPlot.left + m_Layout.h2oPlot.Width() / 2;
        m_iXAxisStart += 5;
    }
    // Comes after the change of m_iXAxisStart, so that the time labels show the moved axis.
    DrawScales(*fresh);
    m_pPicture = std::move(fresh);
    m_bFullRedraw = false;
    // Marking the traces as due makes UpdateDisplay draw the current values on the new picture
    // straight away.
    m_bStatusDirty = m_bTracesDirty = m_bSetDirty = true;
}

void CZerovaCtrl::DrawBackground(Canvas& dc) const {
    const Layout& l = m_Layout;
    dc.SelectPen(Pen::Solid(0, kBlack));
    dc.FillSolidRect(l.client, kWhite);
    dc.FrameRect(l.client, Brush::Solid(kBlack));
    Line(dc, 0, kHeaderHeight, l.client.right, kHeaderHeight);
    if (l.twoPanels) {
        Line(dc, l.co2Panel.right, kHeaderHeight, l.co2Panel.right, l.client.bottom);
    }
    if (m_iCalibFunction == kCalibCheck) {
        dc.FrameRect(l.band, Brush::Solid(kBlack));
    }
    // Each line runs 4 pixels past the plot, below or to the left, and so forms the tick mark for
    // its label.
    auto grid = [&dc](const Rect& plot, int rows) {
        for (int i = 0; i <= 10; ++i) {
            const int x = plot.left + i * plot.Width() / 10;
            Line(dc, x, plot.top, x, plot.bottom + 4);
        }
        for (int j = 0; j <= rows; ++j) {
            const int y = plot.top + j * plot.Height() / rows;
            Line(dc, plot.left - 4, y, plot.right, y);
        }
    };
    if (l.co2Shown) {
        grid(l.co2Plot, 10);
    }
    if (l.h2oShown) {
        grid(l.h2oPlot, 12);
    }
}

// The old picture must have the same size and layout as the new one; OnSize ensures the size by
// dropping the picture. For a plot from 50 to 550, the strip from 300 up to and including 550 is
// copied to 50, so the old right grid line lands on the middle one.
void CZerovaCtrl::KeepRightHalves(Canvas& dc, const platform::OffscreenSurface& old) const {
    const Layout& l = m_Layout;
    auto keep = [&](const Rect& plot) {
        const int middle = plot.left + plot.Width() / 2;
        // The traces' width reaches a little over the plot's edges.
        const Rect half{middle, plot.top - 3, plot.right + 1, plot.bottom + 4};
        dc.BitBlt(plot.left, half.top, half.Width(), half.Height(), old, half.left, half.top);
    };
    if (l.co2Shown) {
        keep(l.co2Plot);
    }
    if (l.h2oShown) {
        keep(l.h2oPlot);
    }
}

void CZerovaCtrl::DrawScales(Canvas& dc) const {
    const Layout& l = m_Layout;
    dc.SetBkMode(platform::TRANSPARENT);
    auto xLabels = [&](const Rect& plot) {
        const int top = plot.bottom + 5;
        for (int i = 0; i <= 10; ++i) {
            const int x = plot.left + i * plot.Width() / 10;
            const std::string text = platform::Format("%d", m_iXAxisStart + i);
            // The end labels are aligned inwards to stay within the plot's width; the others are
            // centred on their grid lines.
            if (i == 0) {
                Text(dc, text, Rect{x, top, x + l.labelWidth, top + l.h}, kLeft);
            } else if (i == 10) {
                Text(dc, text, Rect{x - l.labelWidth, top, x, top + l.h}, kRight);
            } else {
                Text(dc, text, Rect{x - l.labelWidth / 2, top, x + l.labelWidth / 2, top + l.h},
                     kCentre);
            }
        }
    };
    auto yLabel = [&](const Rect& panel, const Rect& plot, int k, int rows,
                      const std::string& text) {
        const int y = plot.top + k * plot.Height() / rows;
        Text(dc, text, Rect{panel.left + 1, y - l.h / 2, plot.left - 6, y + l.h - l.h / 2}, kRight);
    };
    if (l.co2Shown) {
        // Whole-number division, so the labels match the grid only if the span is a multiple of
        // ten: 0 to 2500 gives steps of 250.
        const int step = (m_iCO2AxisMax - m_iCO2AxisMin) / 10;
        for (int k = 0; k <= 10; ++k) {
            // The resource string is itself the format and gets one int; the H2O string 19003
            // below gets one double. Edited texts must keep matching placeholders.
            yLabel(l.co2Panel, l.co2Plot, k, 10,
                   platform::Format(Str(19001).c_str(), (10 - k) * step + m_iCO2AxisMin));
        }
        xLabels(l.co2Plot);
        DrawLegends(dc, l.co2Panel, true);
    }
    if (l.h2oShown) {
        const double span = m_fH2OAxisMax - m_fH2OAxisMin;
        for (int k = 0; k <= 12; ++k) {
            yLabel(l.h2oPanel, l.h2oPlot, k, 12,
                   platform::Format(Str(19003).c_str(), m_fH2OAxisMax - k * span / 12));
        }
        xLabels(l.h2oPlot);
        DrawLegends(dc, l.h2oPanel, false);
    }
    // Only the fixed captions go into the picture; DrawValues puts the statuses beside them, using
    // the same row positions.
    if (m_iCalibFunction == kCalibCheck) {
        const int half = l.band.left + l.band.Width() / 2;
        const Rect rows[] = {{l.band.left + 4, l.band.top + 2, half, l.band.top + 2 + l.h},
                             {l.band.left + 4, l.band.bottom - 2 - l.h, half, l.band.bottom - 2}};
        for (int side = 0; side < 2; ++side) {
            for (int row = 0; row < 2; ++row) {
                Rect r = rows[row];
                r.Offset(side * (half - l.band.left), 0);
                Text(dc, Str(side == 0 ? (row == 0 ? 220 : 221) : (row == 0 ? 224 : 225)), r,
                     kLeft);
            }
        }
    }
}

// Shared by DrawLegends and DrawPanelValues, which keeps captions and numbers aligned. In row 0,
// iColumn must be 0 to 8: title, then captions in odd and values in even cells. With w = 40 and
// labelWidth = 60, cell 4 starts 184 pixels from the panel's left edge. In row 1, any column but 0
// is the value cell.
Rect CZerovaCtrl::LegendCell(const Rect& panel, int iRow, int iColumn) const {
    const Layout& l = m_Layout;
    const int top = panel.top + 2 + iRow * (l.h + 2);
    int x = panel.left + 4;
    if (iRow == 0) {
        // Title, then label and value pairs.
        const int widths[] = {l.w, l.w,          l.labelWidth, l.w,         l.labelWidth,
                              l.w, l.labelWidth, l.w,          l.labelWidth};
        for (int i = 0; i < iColumn; ++i) {
            x += widths[i];
        }
        return {x, top, x + widths[iColumn], top + l.h};
    }
    const int labelWidth = 2 * l.w;
    if (iColumn == 0) {
        return {x, top, x + labelWidth, top + l.h};
    }
    return {x + labelWidth, top, x + labelWidth + 2 * l.labelWidth, top + l.h};
}

// These texts depend on the function and become part of the picture, so another function needs a
// full redraw. The blue and red captions match the colours in DrawTraces.
void CZerovaCtrl::DrawLegends(Canvas& dc, const Rect& panel, bool bCO2) const {
    const int code = m_iCalibFunction;
    if (bCO2) {
        Text(dc, code == kMaxC ? "MaxC" : Str(216), LegendCell(panel, 0, 0), kLeft);
        Text(dc, Str(218), LegendCell(panel, 0, 1), kLeft, kBlue);
        Text(dc, code == kMaxC ? "Pc" : Str(219), LegendCell(panel, 0, 3), kLeft, kRed);
        if (code == kMaxC) {
            Text(dc, "BT", LegendCell(panel, 0, 5), kLeft);
            Text(dc, "V", LegendCell(panel, 0, 7), kLeft);
        }
        std::string second = Str(215);
        if (code == kStoredDiffBal || code == kCO2Calibration) {
            second = Str(214);
        } else if (code == kMidpoint) {
            second = "CO2 Midpoint";
        } else if (code == kMaxC) {
            second = "CO2 Valve :";
        }
        Text(dc, second, LegendCell(panel, 1, 0), kLeft);
        return;
    }
    Text(dc, Str(217), LegendCell(panel, 0, 0), kLeft);
    Text(dc, Str(222), LegendCell(panel, 0, 1), kLeft, kBlue);
    Text(dc, Str(223), LegendCell(panel, 0, 3), kLeft, kRed);
    Text(dc, Str(code == kStoredDiffBal || code == kH2OCalibration ? 214 : 215),
         LegendCell(panel, 1, 0), kLeft);
}

// Adds one segment to each shown trace and then advances the index they share, which keeps all
// traces at the same time position. Without live values nothing is drawn and the index stands
// still.
void CZerovaCtrl::DrawTraces(Canvas& dc) {
    m_bTracesDirty = false;
    if (!m_bLiveValues) {
        return;
    }
    const Layout& l = m_Layout;
    const bool first = m_iPointIndex == 0;
    auto trace = [&](size_t which, const Rect& plot, double value, double minimum, double scale,
                     Color colour) {
        // On a plot 500 wide, index 189 lies 252 pixels from the left edge. Index 376 would lie at
        // 501 and is held at the right edge.
        const int x = std::min(
            plot.left + Pixels(m_iPointIndex * plot.Width() / static_cast<double>(kLastIndex)),
            plot.right);
        // Screen y grows downwards, so the height is taken off the bottom edge: 450 at 0.1 pixels
        // per unit lies 45 above it. Values beyond the axis run along the plot's edge.
        const int y =
            std::clamp(plot.bottom - Pixels((value - minimum) * scale), plot.top, plot.bottom);
        const Point now{x, y};
        // At index 0 the stored points are left over from an earlier picture, so the segment
        // starts and ends at the new point.
        const Point from = first ? now : m_LastPoint[which];
        dc.SelectPen(Pen::Solid(m_iTraceWidth, colour));
        const Point segment[] = {from, now};
        dc.Polyline(segment);
        m_LastPoint[which] = now;
    };
    if (l.co2Shown) {
        trace(0, l.co2Plot, m_fCr, m_iCO2AxisMin, l.co2Scale, kBlue);
        trace(1, l.co2Plot, m_fCa, m_iCO2AxisMin, l.co2Scale, kRed);
    }
    if (l.h2oShown) {
        trace(2, l.h2oPlot, m_fHr, m_fH2OAxisMin, l.h2oScale, kBlue);
        trace(3, l.h2oPlot, m_fHa, m_fH2OAxisMin, l.h2oScale, kRed);
    }
    ++m_iPointIndex;
}

void CZerovaCtrl::DrawPanelValues(Canvas& dc, const Rect& panel, bool bCO2) const {
    const int code = m_iCalibFunction;
    const auto two = [](float v) { return platform::Format("%.2f", static_cast<double>(v)); };
    if (bCO2) {
        Text(dc, two(m_fCr), LegendCell(panel, 0, 2), kLeft, kBlue);
        Text(dc, two(m_fCa), LegendCell(panel, 0, 4), kLeft, kRed);
        if (code == kMaxC) {
            Text(dc, platform::Format("%.01f", static_cast<double>(m_fDebug[8])),
                 LegendCell(panel, 0, 6), kLeft);
            Text(dc, platform::Format("%.01f", static_cast<double>(m_fDebug[9])),
                 LegendCell(panel, 0, 8), kLeft);
            // Any valve state other than kValvesFull is shown as 50%.
            Text(dc, m_iValveState == kValvesFull ? "100%" : "50%", LegendCell(panel, 1, 1), kLeft);
        } else if (code != kH2OCalibration && code != kMidpoint) {
            Text(dc, platform::Format(Str(240).c_str(), static_cast<double>(m_fCO2Set)),
                 LegendCell(panel, 1, 1), kLeft);
        }
        return;
    }
    Text(dc, two(m_fHr), LegendCell(panel, 0, 2), kLeft, kBlue);
    Text(dc, two(m_fHa), LegendCell(panel, 0, 4), kLeft, kRed);
    Text(dc,
         platform::Format(Str(code == kStoredDiffBal ? 242 : 241).c_str(),
                          static_cast<double>(m_fH2OSet)),
         LegendCell(panel, 1, 1), kLeft);
}

// Draws on the target canvas after the picture has been copied there. The text background is
// transparent, so in the lasting picture each new number would pile up on the one before.
void CZerovaCtrl::DrawValues(Canvas& dc) const {
    const Layout& l = m_Layout;
    dc.SetBkMode(platform::TRANSPARENT);
    Text(dc, m_szStatus, l.statusBox, kLeft);
    if (l.co2Shown) {
        DrawPanelValues(dc, l.co2Panel, true);
    }
    if (l.h2oShown) {
        DrawPanelValues(dc, l.h2oPanel, false);
    }
    if (m_iCalibFunction == kCalibCheck) {
        const int half = l.band.left + l.band.Width() / 2;
        const int valueLeft = l.band.left + 4 + 2 * l.w;
        const int tops[] = {l.band.top + 2, l.band.bottom - 2 - l.h};
        // Cr and Ca in the left half, Hr and Ha in the right.
        for (size_t i = 0; i < m_szCheckStatus.size(); ++i) {
            // i / 2 gives the half and i % 2 the row: entry 2 (Hr) goes to the upper row on the
            // right. Each value starts 2w after its caption.
            const int offset = i < 2 ? 0 : half - l.band.left;
            const int top = tops[i % 2];
            Text(dc, m_szCheckStatus[i],
                 Rect{valueLeft + offset, top, half + offset - 4, top + l.h}, kLeft);
        }
    }
}

void CZerovaCtrl::OnDraw(Canvas& dc) {
    // A paint can come before any update has built the picture. If there is still no layout,
    // nothing is drawn.
    if (!m_pPicture || m_bFullRedraw) {
        UpdateDisplay(false);
    }
    if (m_pPicture) {
        dc.BitBlt(0, 0, m_iWidth, m_iHeight, *m_pPicture, 0, 0);
        DrawValues(dc);
    }
    // Drawn on the canvas only, so a change of focus needs a repaint but no rebuild of the
    // picture.
    if (m_bFocus && m_pPicture) {
        Rect frame = m_Layout.client;
        frame.Deflate(2, 2);
        dc.FrameRect(frame, Brush::Solid(kWhite));
    }
    m_bNeedsPaint = false;
}
