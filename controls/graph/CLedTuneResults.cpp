/*
 * Collects the readings of one LED tuning and draws them as a panel. AddReading() with number 0
 * clears the old tuning and sets the title, later calls append and widen the value scale, and
 * SetResults() marks the tuning as completed. DrawPanel() chooses between a text panel, when there
 * are no readings, and the plot, which is built on an off-screen surface. The last status, the
 * results flag and the reading count together decide which title and which messages appear.
 */
#include "controls/graph/CLedTuneResults.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/Text.h"
#include "platform/gfx/OffscreenSurface.h"

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Rect;
using platform::Size;

namespace {

const platform::Font kPanelFont = platform::Font::FromPoints("MS Sans Serif", 8);
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

Color Face() {
    return platform::GetSysColor(platform::COLOR_BTNFACE);
}

// Pixels from a value, kept on the surface whatever the value.
int Pixels(double v) {
    // Written as a negated comparison so that NaN also ends here; converting NaN or a value beyond
    // the range of int would be undefined.
    if (!(v > -1e6)) {
        return -1000000;
    }
    return static_cast<int>(std::min(v, 1e6));
}

}  // namespace

CLedTuneResults::CLedTuneResults() : m_szTitle("Tuning Not performed") {}

void CLedTuneResults::Reset() {
    m_pPoints.reset();
    m_iCount = 0;
    m_iCapacity = 0;
    // Clearing LEDC also makes HasFailed() false again, since failure is marked by the value 999
    // in it.
    m_fLEDA = m_fLEDB = m_fLEDC = 0;
    m_bResults = false;
    m_iLastPAR = 0;
    // A scale of 2000 in 10 steps puts a grid line at every 200.
    m_fScaleMax = 2000;
    m_fGridSteps = 10;
    // While these three are all negative, the empty panel reads "No Data".
    m_iProbePresent = -1;
    m_iStatus = -1;
    m_iLastStatus = -1;
}

// Moves the readings into a larger block. When memory is short it returns false and leaves the old
// block and capacity untouched. The new capacity must not be below m_iCount, because that many
// readings are copied.
bool CLedTuneResults::Grow(int iCapacity) {
    std::unique_ptr<Reading[]> pBigger(new (std::nothrow) Reading[static_cast<size_t>(iCapacity)]);
    if (!pBigger) {
        return false;
    }
    std::copy(m_pPoints.get(), m_pPoints.get() + m_iCount, pBigger.get());
    m_pPoints = std::move(pBigger);
    m_iCapacity = iCapacity;
    return true;
}

// The number passed in is only tested for 0; the reading is stored at m_iCount, so a skipped or
// repeated number leaves no gap and overwrites nothing.
int CLedTuneResults::AddReading(int iCount, int iType, int iAD, int iPAR, int iStatus) {
    if (iCount == 0) {
        m_iLightType = iType;
        // Leaves light type and title alone, so only the readings, results, scale and states of
        // the previous tuning go.
        Reset();
        switch (iType) {
            case kLightStandard:
                m_szTitle = "Std. LED";
                break;
            case kLightArabidopsis:
                m_szTitle = "LED (AB)";
                break;
            case kLightNone:
                m_szTitle = "-Cuvette-";
                break;
            default:
                m_szTitle = "Unknown Light Type";
        }
        if (!Grow(kFirstCapacity)) {
            m_szTitle = "Out of Memory";
            return 0;
        }
    }
    // The capacity goes from 18 to 21, 24 and so on. If the first call has a number other than 0,
    // it starts from no block at all and grows to 3.
    if (m_iCount >= m_iCapacity && !Grow(m_iCapacity + kGrowBy)) {
        m_szTitle = "Out of Memory";
        // The readings taken so far are given up as well. The title survives Reset(), so "Out of
        // Memory" stays.
        Reset();
        return 0;
    }
    m_pPoints[static_cast<size_t>(m_iCount)] = {static_cast<int16_t>(iAD),
                                                static_cast<int16_t>(iPAR)};
    ++m_iCount;
    m_iLastStatus = iStatus;
    m_iLastPAR = iPAR;
    // The scale only grows during a tuning, to the next multiple of 500 above the reading. 2340
    // gives 2340 - 340 + 500 = 2500, and 2500 * 0.002 = 5 grid steps of 500 each.
    if (static_cast<float>(iPAR) > m_fScaleMax) {
        m_fScaleMax = static_cast<float>(iPAR - iPAR % 500 + 500);
        m_fGridSteps = m_fScaleMax * 0.002f;
    }
    return 1;
}

// The values are stored unchecked; an LEDC of exactly 999 turns the completed tuning into a failed
// one in the title and the panel.
void CLedTuneResults::SetResults(float fLEDA, float fLEDB, float fLEDC) {
    m_fLEDA = fLEDA;
    m_fLEDB = fLEDB;
    m_fLEDC = fLEDC;
    m_bResults = true;
}

// These two matter only to the empty panel: a value of 0 or more in either replaces "No Data" with
// an explanation.
void CLedTuneResults::SetRequestValues(int iProbePresent, int iStatus) {
    m_iProbePresent = iProbePresent;
    m_iStatus = iStatus;
}

// The text begins with a line break because it is appended to other messages.
std::string CLedTuneResults::ExpectedUnitLine() const {
    switch (m_iExpectedLightUnit) {
        case kLightStandard:
            return "\r\n-[ Standard LED Light Unit expected ]-";
        case kLightArabidopsis:
            return "\r\n-[ Arabidopsis LED(AB) Light Unit expected ]-";
        default:
            return "\r\n-[ Unknown Light Unit expected ]-";
    }
}

std::string CLedTuneResults::TitleLine() const {
    // Tested first, so that a completed tuning is named as such whatever its last status was.
    if (m_bResults) {
        return platform::Format(
            HasFailed() ? "%s Tuning [Completed, but Failed]" : "%s Tuning [Completed]",
            m_szTitle.c_str());
    }
    // A tuning in progress needs status 1. The initial -1 therefore also reads as an error, as
    // does a cuvette without light unit.
    if (m_iLastStatus != 1 || m_iLightType == kLightNone) {
        return "Tuning Error";
    }
    const int iLastAD = m_iCount > 0 ? m_pPoints[static_cast<size_t>(m_iCount - 1)].AD : 0;
    // Four readings, the last with AD 120 and PAR 850, give "Std. LED Tuning [4 @ AD120] - 850
    // µmol/m²/s - Please Wait".
    return platform::Format("%s Tuning [%d @ AD%d] - %d µmol/m²/s - Please Wait", m_szTitle.c_str(),
                            m_iCount, iLastAD, m_iLastPAR);
}

void CLedTuneResults::DrawPanel(Canvas& dc, const Rect& r, Place place) const {
    if (r.IsEmpty()) {
        return;
    }
    // DrawReadings() reads the first reading without a test, so an empty list must not get that
    // far.
    if (m_iCount == 0) {
        DrawEmptyPanel(dc, r, place);
        return;
    }
    // Drawn off screen first, then copied, so the panel never flickers.
    platform::OffscreenSurface surface({r.Width(), r.Height()});
    DrawReadings(surface, {r.Width(), r.Height()}, place);
    dc.BitBlt(r.left, r.top, r.Width(), r.Height(), surface, 0, 0);
}

void CLedTuneResults::DrawEmptyPanel(Canvas& dc, const Rect& r, Place place) const {
    // This panel is drawn straight on the caller's canvas, so font, background mode and text
    // colour are put back at the end. DrawReadings() need not do so on its own surface.
    const platform::Font oldFont = dc.SelectFont(kPanelFont);
    const int iOldMode = dc.SetBkMode(platform::TRANSPARENT);
    const Color oldText = dc.SetTextColor(kBlack);
    dc.FillSolidRect(r, Face());
    Rect edge = r;
    dc.DrawEdge(edge, platform::EDGE_RAISED, platform::BF_RECT);
    if (m_iProbePresent < 0 && m_iStatus < 0 && m_iLastStatus < 0) {
        dc.DrawText("No Data", r,
                    platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE |
                        platform::DT_NOCLIP);
    } else {
        std::string text =
            m_iLastStatus == 0
                ? "Unable to perform LED Tuning.\r\nCuvette is open.\r\nPlease close the Cuvette "
                  "and repeat LED Tuning."
                : "Unable to perform LED Tuning.\r\nNo Cuvette Present.\r\nPlease connect a "
                  "cuvette and 'Update Parameters'.";
        text += ExpectedUnitLine();
        // Measuring changes the rectangle it is given, hence the copy; nothing is drawn by this
        // call.
        Rect measure = r;
        const int iHeight = dc.DrawText(text, measure, platform::DT_CALCRECT);
        Rect box = r;
        // In the graph the text is centred, but never starts above the panel. In the dialog it
        // starts half its own height below the top. With a panel of 200 and a text of 80 that is
        // 60 and 40 pixels.
        box.top += place == Place::Graph ? std::max(0, (r.Height() - iHeight) / 2) : iHeight / 2;
        dc.DrawText(text, box, platform::DT_CENTER | platform::DT_NOCLIP);
    }
    dc.SetTextColor(oldText);
    dc.SetBkMode(iOldMode);
    dc.SelectFont(oldFont);
}

void CLedTuneResults::DrawReadings(Canvas& dc, Size size, Place place) const {
    using platform::DT_BOTTOM;
    using platform::DT_CENTER;
    using platform::DT_RIGHT;
    using platform::DT_SINGLELINE;

    const Rect all{0, 0, size.cx, size.cy};
    dc.SelectFont(kPanelFont);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.FillSolidRect(all, Face());
    Rect edge = all;
    dc.DrawEdge(edge, platform::EDGE_RAISED, platform::BF_RECT);

    const int e = kEdge;
    // A four-digit sample sets the width of the value labels' column, and its height serves as the
    // line height for the whole panel.
    const Size label = dc.GetTextExtent("2500");
    const int h = label.cy;

    // Title line.
    dc.DrawText(TitleLine(), Rect{0, e + 3, size.cx - (e + 3), e + 3 + h},
                DT_RIGHT | DT_SINGLELINE | platform::DT_NOCLIP);

    // The plot box and the plot area inside it.
    Rect box{e, h + 6 + e, size.cx - e, size.cy - e};
    // Leaves a row below the box for the results line that is drawn near the end.
    if (m_bResults) {
        box.bottom -= h + 6;
    }
    // In the graph the labels' column and the ADs' row change sides: the
    // frame then runs from the plot's top down to the box's bottom.
    const bool graph = place == Place::Graph;
    Rect area = box;
    area.left += graph ? 3 : label.cx + 6;
    area.top += h + 6;
    area.bottom -= h + 6;
    area.right -= graph ? label.cx + 6 : 3;
    dc.FillSolidRect(area, kWhite);
    const int frameTop = graph ? area.top : box.top;
    const int frameBottom = graph ? box.bottom : area.bottom;

    // Axes and grid.
    dc.SelectPen(Pen::Solid(1, kBlack));
    // This line parts the plot from the ADs' row, which the frame below encloses together with the
    // plot.
    dc.MoveTo(area.left, graph ? area.bottom : area.top);
    dc.LineTo(area.right, graph ? area.bottom : area.top);
    const platform::Point frame[] = {{area.left, frameTop},
                                     {area.right, frameTop},
                                     {area.right, frameBottom},
                                     {area.left, frameBottom},
                                     {area.left, frameTop}};
    dc.Polyline(frame);
    if (m_bResults && !graph) {
        dc.MoveTo(area.left, box.bottom - 3);
        dc.LineTo(area.right, box.bottom - 3);
    }
    // The capacity, not the count, sets the horizontal scale: the trace fills the plot from the
    // left and is squeezed a little when the capacity grows. At least 1 avoids a division by zero.
    const int iCapacity = std::max(m_iCapacity, 1);
    const double xPerReading = static_cast<double>(area.Width()) / iCapacity;
    const double yPerUnit = static_cast<double>(area.Height()) / std::max(m_fScaleMax, 1.0f);
    const int iSteps = std::max(static_cast<int>(m_fGridSteps), 1);
    const double step = static_cast<double>(m_fScaleMax) / iSteps;
    // Centres a label on the height y, right of the plot in the graph and left of it in the
    // dialog.
    auto yLabel = [&](const std::string& text, int y) {
        if (graph) {
            dc.DrawText(text, Rect{area.right + 3, y - h / 2, size.cx - 3, y - h / 2 + h},
                        platform::DT_LEFT | DT_SINGLELINE | platform::DT_NOCLIP);
        } else {
            dc.DrawText(text, Rect{3, y - h / 2, area.left - 3, y - h / 2 + h},
                        DT_RIGHT | DT_SINGLELINE | platform::DT_NOCLIP);
        }
    };
    yLabel(platform::Format("%.0f", static_cast<double>(m_fScaleMax)), area.top);
    // Only the inner lines are drawn here. The top value and the 0 lie on the frame and get their
    // labels outside the loop.
    for (int k = iSteps - 1; k >= 1; --k) {
        const int y = area.bottom - Pixels(k * step * yPerUnit);
        dc.MoveTo(graph ? area.left : area.left - 3, y);
        dc.LineTo(graph ? area.right + 3 : area.right, y);
        yLabel(platform::Format("%.0f", k * step), y);
    }
    yLabel("0", area.bottom);

    // The ADs' row: above the plot in the dialog, below it in the graph.
    const int rowTop = graph ? area.bottom : box.top;
    const int rowBottom = graph ? box.bottom : area.top;
    const unsigned rowAlign = graph ? platform::DT_TOP : DT_BOTTOM;
    int iPrevX = area.left + 3;
    int iLastX = iPrevX;
    std::string szLastAD;
    // One cell spans three readings, so a capacity of 18 makes 6 cells. A cell shows the AD of its
    // first reading: with 7 readings, numbers 0, 3 and 6 are labelled and the other cells stay
    // blank.
    for (int m = 0; m < iCapacity / kGrowBy; ++m) {
        const int x = area.left + Pixels((m + 1) * kGrowBy * xPerReading);
        dc.MoveTo(x, graph ? area.top - 3 : box.top);
        dc.LineTo(x, graph ? box.bottom : area.bottom + 3);
        if (kGrowBy * m < m_iCount) {
            szLastAD = platform::Format("%d", m_pPoints[static_cast<size_t>(kGrowBy * m)].AD);
            dc.DrawText(szLastAD, Rect{iPrevX, rowTop, x, rowBottom},
                        DT_CENTER | rowAlign | DT_SINGLELINE | platform::DT_NOCLIP);
        }
        iLastX = x;
        iPrevX = x;
    }
    // The last AD again in the next cell, where the plot has one: past its
    // right edge it would lie on the value labels.
    if (!szLastAD.empty() && iLastX < area.right) {
        const int iCell = Pixels(kGrowBy * xPerReading);
        dc.DrawText(szLastAD, Rect{iLastX, rowTop, iLastX + iCell, rowBottom},
                    DT_CENTER | rowAlign | DT_SINGLELINE | platform::DT_NOCLIP);
    }

    // The trace of PAR against the readings.
    dc.SelectPen(Pen::Solid(3, kBlack));
    // Larger values lie higher: on a scale of 2000 and a plot 200 pixels high, PAR 500 is 50
    // pixels above the bottom. The maximum keeps the trace from leaving the plot at the top.
    auto yOf = [&](int iPAR) { return std::max(area.top, area.bottom - Pixels(iPAR * yPerUnit)); };
    // Starts at the left edge at the first reading's height. Reading i is drawn at i + 1 steps, so
    // the first piece is level and a single reading is still visible.
    dc.MoveTo(area.left, yOf(m_pPoints[0].PAR));
    for (int i = 0; i < m_iCount; ++i) {
        dc.LineTo(area.left + Pixels((i + 1) * xPerReading),
                  yOf(m_pPoints[static_cast<size_t>(i)].PAR));
    }
    dc.SelectPen(Pen::Solid(1, kBlack));

    if (m_bResults) {
        const std::string texts[] = {
            "Results:", platform::Format("LEDA = %.1f", static_cast<double>(m_fLEDA)),
            platform::Format("LEDB = %.2f", static_cast<double>(m_fLEDB)),
            platform::Format("LEDC = %.4g", static_cast<double>(m_fLEDC))};
        int x = 6;
        // Each text is placed by the measured width of the one before it, with 6 pixels between
        // them.
        for (const std::string& text : texts) {
            const int w = dc.GetTextExtent(text).cx;
            dc.DrawText(text, Rect{x, box.bottom + 3, x + w, box.bottom + 3 + h},
                        DT_SINGLELINE | platform::DT_NOCLIP);
            x += w + 6;
        }
        if (HasFailed()) {
            const std::string text =
                "***  LED Tuning Failed  ***\r\nPlease ensure that correct Light Unit is fitted "
                "to the cuvette\r\nand repeat the tuning." +
                ExpectedUnitLine();
            // Starts empty and is widened by the measuring to the size of the text, from which the
            // box is then centred over the plot.
            Rect measure{0, 0, 0, 0};
            dc.DrawText(text, measure, platform::DT_CALCRECT);
            Rect textBox{area.left + (area.Width() - measure.Width()) / 2,
                         area.top + (area.Height() - measure.Height()) / 2, 0, 0};
            textBox.right = textBox.left + measure.Width();
            textBox.bottom = textBox.top + measure.Height();
            Rect margin = textBox;
            // The face-coloured margin hides the trace behind the message, and the text itself
            // keeps its measured box.
            margin.Inflate(6, 6);
            dc.FillSolidRect(margin, Face());
            dc.DrawEdge(margin, platform::EDGE_BUMP, platform::BF_RECT);
            dc.DrawText(text, textBox, DT_CENTER | platform::DT_NOCLIP);
        }
    }

    // Drawn last, so that with status 0 this message covers the trace and also a failure box drawn
    // just before. It does not depend on the results being there.
    if (m_iLastStatus == 0) {
        Rect open = area;
        open.Deflate(15, 15);
        dc.FillSolidRect(open, Face());
        const std::string text =
            "** Cuvette Open or not Present**.\r\nTuning Failed.\r\nConnect and close cuvette and "
            "repeat tuning.";
        Rect measure{0, 0, 0, 0};
        dc.DrawText(text, measure, platform::DT_CALCRECT);
        Rect centred = open;
        centred.top += (open.Height() - measure.Height()) / 2;
        dc.DrawText(text, centred, DT_CENTER | platform::DT_NOCLIP);
    }
}
