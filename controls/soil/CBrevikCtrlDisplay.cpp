// What the soil chamber control shows: the top bar with the status line and
// the buttons, the panel of values, and the strip chart of three traces.
// Everything is drawn into the off-screen picture, which painting copies.
#include <algorithm>
#include <cmath>

#include "controls/soil/CBrevikCtrl.h"
#include "platform/core/Text.h"

namespace {

using platform::Brush;
using platform::Canvas;
using platform::Pen;
using platform::Rect;

constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;
constexpr int kTopBar = 27;
constexpr int kMargin = 2;
// The points across the plot: the x scale is the plot's width over this.
constexpr int kPointSpan = 375;
// Point 375 lands on the right edge of the plot and point 188 next to its middle, where the trace
// goes on after a scroll.
constexpr int kFullPlot = 376;
constexpr int kHalfPlot = 188;
constexpr unsigned kLeftLine = platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE;
constexpr unsigned kRightLine = platform::DT_RIGHT | platform::DT_VCENTER | platform::DT_SINGLELINE;
constexpr unsigned kCentreLine =
    platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

// Rows of the panel below the header: nine values, then S, then Vol and Area.
constexpr const char* kRowLabels[] = {"Cr", "dC", "Hr", "dH", "Q", "Tc", "P", "E", "Sr"};
// These follow on from kRowLabels, whose nine entries take rows 0 to 8; another label there moves
// all three.
constexpr int kRowS = 9;
constexpr int kRowVolume = 10;
constexpr int kRowArea = 11;

void Line(Canvas& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// A cell cleared and written.
void Cell(Canvas& dc, const Rect& r, const std::string& text, unsigned format) {
    dc.FillSolidRect(r, kWhite);
    if (!text.empty()) {
        dc.DrawText(text, r, format);
    }
}

}  // namespace

// The next Render then builds a new frame with no old half to carry over, so the traces are gone.
void CBrevikCtrl::DeletePicture() {
    m_pPicture.reset();
}

// The width depends on the mode and the colour on m_colours, so the pens have to be made again
// when either changes; until then the traces keep the old ones.
void CBrevikCtrl::MakePens() {
    const int width = m_iPelnoMode == kDataMode ? 3 : 5;
    for (size_t v = 0; v < m_pens.size(); ++v) {
        m_pens[v] = Pen::Solid(width, m_colours[v]);
    }
}

// The old picture has the wrong size, so the chart starts again at point 0 with the axis at 0.
// When connected, the current values are marked as changed, which draws them again and puts the
// first point on the new chart.
void CBrevikCtrl::OnSize() {
    DeletePicture();
    m_bLayout = m_bFullRedraw = m_bChamberRows = true;
    m_iPointIndex = 0;
    m_iXAxisStart = 0;
    if (m_bPelnoConnected) {
        m_bValuesChanged = true;
    }
    Render(true);
}

// The picture is dropped before Render; otherwise DrawFrame would take its right half for a scroll
// and the old traces would come back.
void CBrevikCtrl::ClearChart() {
    m_iPointIndex = 0;
    m_iXAxisStart = 0;
    m_bFullRedraw = m_bChamberRows = m_bLayout = true;
    DeletePicture();
    Render(true);
}

// m_ranges holds the three maxima first and the three minima after them. A height of 300 pixels
// for 0 to 600 gives 0.5 pixel per unit. An empty range gives a scale of 0, which puts the trace
// on the bottom line instead of dividing by zero. Needed again whenever the plot or a range
// changes.
void CBrevikCtrl::UpdateScales() {
    m_fXScale = static_cast<float>(m_plot.Width()) / kPointSpan;
    for (size_t v = 0; v < m_yScales.size(); ++v) {
        const int span = m_ranges[v] - m_ranges[v + 3];
        m_yScales[v] = span != 0 ? static_cast<float>(m_plot.Height()) / span : 0.0f;
    }
}

// Widths are measured on sample strings in the current font, so a new font needs a new layout. The
// panel takes the wider of a label with its value and the clock text; the plot gets what remains
// after room for the labels of both axes.
void CBrevikCtrl::Layout() {
    m_client = GetClientRect();
    const platform::Size label = m_font.Extent("XXXXX");
    m_iRowHeight = label.cy;
    m_iLabelWidth = label.cx;
    const int value = m_font.Width("-XXXX.XX");
    const int clock = m_font.Width("XXXXXXXXXX  XX");
    m_iAxisLabelWidth = m_font.Width("-XXXX");
    const int panelWidth = std::max(m_iLabelWidth + value + 6, clock + 4);
    const int right = m_client.right;
    m_panel = {kMargin, kTopBar, kMargin + panelWidth, m_client.bottom - kMargin};
    m_plot = {m_panel.right + m_iAxisLabelWidth + 6, kTopBar + 2, right - 4,
              m_client.bottom - (m_iRowHeight + 6)};
    m_colourBox = {right - 109, 2, right - 86, 25};
    // The status ends 2 pixels short of Quit, the leftmost button of the top bar, whose place
    // DrawFrame sets at right - 288.
    m_status = {4, 2, right - 288 - 2, 25};
    m_header = {4, 55, m_panel.right - 2, 55 + m_iRowHeight};
    // The right half of the plot, with one row more above and two below, so that trace points held
    // just outside the axis and the ends of the grid lines scroll along.
    m_scrollSource = {m_plot.left + m_plot.Width() / 2, m_plot.top - 1, m_plot.right,
                      m_plot.bottom + 2};
    UpdateScales();
}

// With a row height of 13 the header ends at 68, so the rows start at 71 and follow every 15
// pixels. S is then at 71 + 135 + 4 = 210, Vol at 229 and Area at 244.
int CBrevikCtrl::RowTop(int iRow) const {
    const int first = m_header.bottom + 3;
    const int pitch = m_iRowHeight + 2;
    if (iRow < kRowS) {
        return first + iRow * pitch;
    }
    // S sits 4 pixels lower, with a line above and below it.
    const int sTop = first + kRowS * pitch + 4;
    return sTop + (iRow - kRowS) * pitch + (iRow > kRowS ? 4 : 0);
}

Rect CBrevikCtrl::LabelCell(int iRow) const {
    const int top = RowTop(iRow);
    return {4, top, 4 + m_iLabelWidth, top + m_iRowHeight};
}

Rect CBrevikCtrl::ValueCell(int iRow) const {
    const int top = RowTop(iRow);
    return {4 + m_iLabelWidth + 2, top, m_panel.right - 2, top + m_iRowHeight};
}

// m_iSampleCount counts fitted points, not samples, and a quadratic needs three of them. Once
// sampling has ended, m_bResultsPosted keeps the values visible until the results dialog is done.
bool CBrevikCtrl::ShowsFittedValues() const {
    return (m_bIdle == 0 && m_iSampleCount >= 3) || m_bResultsPosted != 0;
}

// Brings the picture up to date, doing only what the flags ask for and clearing each flag once its
// part is drawn. The order matters: the layout gives the sizes for the frame, and the frame wipes
// what the later steps draw. bRefresh only marks the control as needing a paint; the copy to the
// screen is made in OnDraw.
void CBrevikCtrl::Render(bool bRefresh) {
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    if (m_bLayout) {
        Layout();
        m_bLayout = false;
    }
    if (m_plot.IsEmpty()) {
        // No room for a chart: nothing is drawn until the control has a size.
        return;
    }
    // The last case is a full chart: the frame is built anew and the chart scrolls by half.
    if (m_bFullRedraw || !m_pPicture || m_iPointIndex > m_iPointsPerPlot) {
        DrawFrame();
    }
    Canvas& dc = *m_pPicture;
    dc.SelectFont(m_font);
    dc.SetTextColor(kBlack);
    dc.SetBkMode(platform::TRANSPARENT);
    if (m_bAxis) {
        DrawYAxis(dc);
        m_bAxis = false;
    }
    if (m_bChamberRows) {
        DrawChamberRows(dc);
        m_bChamberRows = false;
    }
    DrawTexts(dc);
    // Only new values add a point to the traces, so a render for a changed status text does not
    // push the chart along.
    if (m_bValuesChanged) {
        DrawValueRows(dc);
        DrawTracePoints(dc);
    }
    if (bRefresh) {
        m_bNeedsPaint = true;
    }
}

// Builds a new picture with everything that stays the same between samples, and places the
// buttons. If there was a picture, its right half is saved first, since the old one is destroyed
// when the new one takes its place.
void CBrevikCtrl::DrawFrame() {
    const platform::Size size{m_client.Width(), m_client.Height()};
    std::unique_ptr<CChartPicture> aside;
    if (m_pPicture) {
        const Rect& s = m_scrollSource;
        aside = std::make_unique<CChartPicture>(platform::Size{s.Width(), s.Height()});
        aside->BitBlt(0, 0, s.Width(), s.Height(), *m_pPicture, s.left, s.top);
    }
    m_pPicture = std::make_unique<CChartPicture>(size);
    Canvas& dc = *m_pPicture;
    dc.SelectFont(m_font);
    dc.SetTextColor(kBlack);
    dc.SetBkMode(platform::TRANSPARENT);

    // The buttons: the top bar right to left, Setup and T under it.
    const int right = m_client.right;
    // In the order of m_buttons, as the loop below pairs them by index.
    const Rect rects[] = {
        {right - 84, 2, right - 27, 25},                  // Var
        {right - 170, 2, right - 113, 25},                // Start
        {right - 229, 2, right - 172, 25},                // Ready
        {right - 288, 2, right - 231, 25},                // Quit
        {4, 29, m_panel.right - 27, 52},                  // Setup
        {right - 25, 2, right - 2, 25},                   // ?
        {m_panel.right - 25, 29, m_panel.right - 2, 52},  // T
    };
    for (size_t k = 0; k < m_buttons.size(); ++k) {
        if (m_buttons[k] && m_buttons[k]->IsWindow()) {
            m_buttons[k]->SetRect(rects[k]);
        }
    }

    dc.FillSolidRect(m_client, kWhite);
    dc.FrameRect(m_client, Brush::Solid(kBlack));
    dc.SelectPen(Pen::Solid(1, kBlack));
    Line(dc, 0, kTopBar, right, kTopBar);
    Line(dc, m_colourBox.left - 2, 0, m_colourBox.left - 2, kTopBar);
    Line(dc, m_panel.right, kTopBar, m_panel.right, m_client.bottom);
    Line(dc, kMargin, 53, m_panel.right, 53);

    // The header row, the labels of the values, S, and the chamber rows.
    Line(dc, kMargin, m_header.bottom + 1, m_panel.right, m_header.bottom + 1);
    for (int row = 0; row < kRowS; ++row) {
        dc.DrawText(kRowLabels[row], LabelCell(row), kLeftLine);
    }
    const int belowValues = RowTop(kRowS) - 3;
    Line(dc, kMargin, belowValues, m_panel.right, belowValues);
    dc.DrawText("S", LabelCell(kRowS), kLeftLine);
    const int belowS = RowTop(kRowVolume) - 3;
    Line(dc, kMargin, belowS, m_panel.right, belowS);
    dc.DrawText("Vol", LabelCell(kRowVolume), kLeftLine);
    dc.DrawText("Area", LabelCell(kRowArea), kLeftLine);

    // A 10 x 10 grid.
    const Rect& p = m_plot;
    for (int k = 0; k <= 10; ++k) {
        // Multiplying before dividing keeps rounding from adding up: at a width of 376 the last
        // line falls at 376, while ten steps of 37 would stop at 370.
        const int x = p.left + k * p.Width() / 10;
        Line(dc, x, p.top, x, p.bottom + 2);
        const int y = p.top + k * p.Height() / 10;
        Line(dc, p.left - 2, y, p.right, y);
    }

    // The chart scrolls: what was its right half is now its left half.
    if (aside) {
        // Pasted over the fresh grid and before the axes, so the old half brings its own grid
        // lines and the labels are drawn last.
        dc.BitBlt(p.left, m_scrollSource.top, aside->GetSize().cx, aside->GetSize().cy, *aside, 0,
                  0);
    }
    DrawYAxis(dc);
    m_bAxis = false;
    DrawXAxis(dc);
    m_bFullRedraw = false;
    // The new picture shows no values yet.
    m_bChamberRows = true;
}

// The maximum stands at the top, so k counts downwards. A variable outside 0 to 2 uses the nearest
// range and colour, but the button then says Err.
void CBrevikCtrl::DrawYAxis(Canvas& dc) {
    const Rect& p = m_plot;
    const int v = std::clamp(m_iPlotVar, 0, 2);
    const int maximum = m_ranges[static_cast<size_t>(v)];
    const int minimum = m_ranges[static_cast<size_t>(v) + 3];
    const int h = m_iRowHeight;
    dc.FillSolidRect(Rect{m_panel.right + 1, kTopBar + 1, p.left - 3, p.bottom + h}, kWhite);
    // Steps below 1 get a decimal, or neighbouring labels would read the same: 0 to 5 has a step
    // of 0.5 and gives 5, 4.5, 4.0 and so on down to 0.
    const double tenth = (maximum - minimum) / 10.0;
    for (int k = 0; k <= 10; ++k) {
        std::string text;
        if (k == 0) {
            text = platform::Format("%d", maximum);
        } else if (k == 10) {
            text = platform::Format("%d", minimum);
        } else {
            text = platform::Format(std::fabs(tenth) >= 1.0 ? "%.0f" : "%.1f",
                                    minimum + tenth * (10 - k));
        }
        const int y = p.top + k * p.Height() / 10;
        Rect cell{p.left - 4 - m_iAxisLabelWidth, y - h / 2, p.left - 4, y - h / 2 + h};
        // The top label is centred on the plot's edge and would reach into the top bar. With a row
        // height of 13 it would start at 23, so it is moved down to 28.
        if (cell.top <= kTopBar) {
            cell.Offset(0, kTopBar + 1 - cell.top);
        }
        dc.DrawText(text, cell, kRightLine);
    }
    dc.FillSolidRect(m_colourBox, m_colours[static_cast<size_t>(v)]);
    dc.FrameRect(m_colourBox, Brush::Solid(kBlack));
    if (CBrevikButton* var = GetButton(IDC_VAR)) {
        static const char* const kNames[] = {"Cr", "dC", "Sr"};
        var->SetWindowText(m_iPlotVar >= 0 && m_iPlotVar <= 2 ? kNames[m_iPlotVar] : "Err");
    }
}

// More than drawing: it also moves the axis start and the point index on, so it must run once per
// frame. The first frame reads 0 to 10, the next 5 to 15. The outer labels are aligned inwards to
// stay within the plot.
void CBrevikCtrl::DrawXAxis(Canvas& dc) {
    const Rect& p = m_plot;
    const int h = m_iRowHeight;
    const int w = m_iAxisLabelWidth;
    dc.FillSolidRect(Rect{p.left - w, p.bottom + 3, m_client.right - 1, p.bottom + 3 + h}, kWhite);
    for (int k = 0; k <= 10; ++k) {
        const int x = p.left + k * p.Width() / 10;
        const std::string text = platform::Format("%d", m_iXAxisStart + k);
        if (k == 0) {
            dc.DrawText(text, Rect{x, p.bottom + 3, x + w, p.bottom + 3 + h}, kLeftLine);
        } else if (k == 10) {
            dc.DrawText(text, Rect{x - w, p.bottom + 3, x, p.bottom + 3 + h}, kRightLine);
        } else {
            dc.DrawText(text, Rect{x - w / 2, p.bottom + 3, x - w / 2 + w, p.bottom + 3 + h},
                        kCentreLine);
        }
    }
    m_iXAxisStart += 5;
    m_iPointsPerPlot = kFullPlot;
    // An index of 0 means a new chart with nothing carried over. Otherwise the traces go on from
    // the middle: the last points keep their heights and move to the x of point 188, so the next
    // lines join the scrolled half.
    if (m_iPointIndex != 0) {
        m_iPointIndex = kHalfPlot;
        const int x = p.left + static_cast<int>(kHalfPlot * m_fXScale);
        for (platform::Point& last : m_lastPoints) {
            last.x = x;
        }
    }
}

void CBrevikCtrl::DrawChamberRows(Canvas& dc) {
    // Their values carry units: they start right after the longer label.
    const int left = 4 + m_font.Width("Area") + 4;
    for (const int row : {kRowVolume, kRowArea}) {
        Rect cell = ValueCell(row);
        // The text starts left of the value cell: its old text goes from there.
        cell.left = std::min(cell.left, left);
        dc.FillSolidRect(cell, kWhite);
        cell.left = left;
        const bool volume = row == kRowVolume;
        dc.DrawText(platform::Format(volume ? "%.1f cm\xc2\xb3" : "%.1f cm\xc2\xb2",
                                     static_cast<double>(volume ? m_fVolume : m_fArea)),
                    cell, kLeftLine);
    }
}

void CBrevikCtrl::DrawTexts(Canvas& dc) {
    Cell(dc, m_status, m_szStatus, kLeftLine);
    Cell(dc, m_header, m_szHeader, kLeftLine);
}

// The texts stand in the order of kRowLabels, with the maximum time for S at the end. Fitted
// values are empty strings until there is a fit, which leaves their cells blank.
void CBrevikCtrl::DrawValueRows(Canvas& dc) {
    using platform::Format;
    const bool fitted = ShowsFittedValues();
    const auto d = [](float value) { return static_cast<double>(value); };
    const std::string texts[] = {
        Format("%.1f", d(m_fCO2)),
        fitted ? Format("%.2f", d(m_fDc)) : std::string(),
        Format("%.2f", d(m_fH2O)),
        fitted ? Format("%.1f", d(m_fH2O - m_fStartH2O)) : std::string(),
        Format("%.0f", d(m_fPAR)),
        Format("%.2f", d(m_fTC)),
        Format("%.0f", d(m_fPressure)),
        fitted ? Format("%.2f", d(m_fEvap)) : std::string(),
        fitted ? Format("%.2f", d(m_fSr)) : std::string(),
        Format("%.1f", d(m_fMaxTime)),
    };
    // The cells are cleared a column at a time (the line above S stays).
    dc.FillSolidRect(
        Rect{ValueCell(0).left, ValueCell(0).top, ValueCell(0).right, ValueCell(kRowS - 1).bottom},
        kWhite);
    dc.FillSolidRect(ValueCell(kRowS), kWhite);
    for (int row = 0; row <= kRowS; ++row) {
        if (!texts[row].empty()) {
            dc.DrawText(texts[row], ValueCell(row), kLeftLine);
        }
    }
}

// Adds one point to each trace and joins it to the one before. It also clears m_bValuesChanged, so
// the value rows have to be drawn before this call.
void CBrevikCtrl::DrawTracePoints(Canvas& dc) {
    const Rect& p = m_plot;
    const float values[] = {m_fCO2, m_fDc, m_fSr};
    const int x = p.left + static_cast<int>(static_cast<float>(m_iPointIndex) * m_fXScale);
    for (size_t v = 0; v < 3; ++v) {
        // With 0 to 600 over 300 pixels, a value of 450 lies 225 pixels above the bottom.
        const float fromBottom = (values[v] - static_cast<float>(m_ranges[v + 3])) * m_yScales[v];
        // Far beyond the axis the value still lands one pixel outside it.
        float raw = static_cast<float>(p.bottom) - fromBottom;
        // The value is limited while still a float, because converting a NaN or a number too large
        // for an int is undefined. A NaN goes one pixel below the axis.
        raw = std::isnan(raw) ? static_cast<float>(p.bottom + 1)
                              : std::clamp(raw, static_cast<float>(p.top - 1),
                                           static_cast<float>(p.bottom + 1));
        const platform::Point point{x, static_cast<int>(raw)};
        // The first point has no predecessor, so its line starts and ends at itself and not at a
        // point of the previous chart.
        if (m_iPointIndex == 0) {
            m_lastPoints[v] = point;
        }
        dc.SelectPen(m_pens[v]);
        Line(dc, m_lastPoints[v].x, m_lastPoints[v].y, point.x, point.y);
        m_lastPoints[v] = point;
    }
    ++m_iPointIndex;
    m_bValuesChanged = false;
}

void CBrevikCtrl::OnDraw(Canvas& dc) {
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    // Rendered without asking for a refresh, since a paint is already under way. The picture can
    // still be missing afterwards if the plot has no room, hence the next test.
    if (m_bFullRedraw || !m_pPicture) {
        Render(false);
    }
    if (m_pPicture) {
        dc.BitBlt(0, 0, m_client.Width(), m_client.Height(), *m_pPicture, 0, 0);
    }
    if (m_bFocus) {
        dc.FrameRect(Rect(m_client).Deflate(2, 2), Brush::Solid(kWhite));
    }
    m_bNeedsPaint = false;
}
