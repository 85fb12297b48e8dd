// Layout and painting of the live data panel, and its size toggle.

#include <algorithm>

#include "controls/livedata/CNimbrelCtrl.h"
#include "lib/records/CBLine4Texts.h"
#include "platform/core/Text.h"
#include "platform/gfx/Color.h"

namespace {

// Indexed by m_iFontIndex without a bounds check, so the number of heights must match the 0 to 3
// clamp in NewFontSize. Layout also splits the font weights by this index.
constexpr int kFontHeights[] = {16, 18, 22, 26};
constexpr int kExtraLight = 200;
constexpr int kMinRowHeight = 23;
constexpr platform::Color kBackground = 0xFFFFFF;
constexpr platform::Color kTextColour = 0x000000;
constexpr uint32_t kAmbientShort = 30111;

// Rows of the maximised panel below the clock row.
constexpr int kValueRows = 3;
// Shared by the value grid, the control buttons and the control settings row. kControlRowButtons
// and kKinds in ControlCellText are both indexed by column, so they need one entry per column, in
// the same order.
constexpr int kColumns = 6;

// The control buttons in the order of the control settings row.
constexpr uint32_t kControlRowButtons[] = {
    CNimbrelCtrl::IDC_CO2,         CNimbrelCtrl::IDC_H2O,  CNimbrelCtrl::IDC_PAR,
    CNimbrelCtrl::IDC_TEMPERATURE, CNimbrelCtrl::IDC_FLOW, CNimbrelCtrl::IDC_LEAF_AREA,
};

double D(float v) {
    return static_cast<double>(v);
}

}  // namespace

// Out-of-range indexes are clamped rather than rejected: -1 gives 0 and 9 gives 3. Layout rebuilds
// the fonts and everything measured from them; the flag then makes the next OnDraw repaint even if
// the panel's size came out the same.
void CNimbrelCtrl::NewFontSize(int16_t iFontIDX) {
    m_iFontIndex = std::clamp<int>(iFontIDX, 0, 3);
    Layout();
    m_bRedrawAll = true;
    Redraw();
}

// Derives all panel geometry from the font index and the maximised state, so it must run again
// whenever either changes. The order matters: the fonts come first because the row height and
// widths are measured with them, then both rectangles, then the window and its buttons.
void CNimbrelCtrl::Layout() {
    const int height = kFontHeights[m_iFontIndex];
    m_font = platform::Font{"Arial", height, m_iFontIndex <= 1 ? kExtraLight : platform::FW_NORMAL};
    m_boldFont = platform::Font{"Arial", height, platform::FW_BOLD};
    m_iRowHeight = std::max(kMinRowHeight, m_font.Extent("Ty").cy);
    // Integer division, held between 5 and 7: a row height of 23 gives 5, 26 gives 6, and 28 or
    // more gives 7.
    m_iGap = std::clamp(m_iRowHeight / 4, 5, 7);
    m_iClockWidth = m_font.Width(Str(208));
    m_iValueWidth = m_font.Width(Str(203));
    m_iWideWidth = m_font.Width(Str(205));
    // Measured with the bold font because PaintValues draws the labels in bold; the regular font
    // could give a different width.
    m_iLabelWidth = m_boldFont.Width(Str(204));

    const int g = m_iGap;
    const int h = m_iRowHeight;
    // Left to right: the square size button, the clock text and the status text, with a gap around
    // each. PaintPanel repeats these offsets, so both must change together.
    const int normalWidth = g + h + g + m_iClockWidth + g + m_iClockWidth + g;
    m_rectNormal = platform::Rect{0, 0, normalWidth, h + 2 * g};
    const int column = m_iLabelWidth + m_iValueWidth + g;
    // Each column already carries its trailing gap, so only the left margin is added. With a label
    // of 60, a value of 50 and a gap of 5, a column is 115 and the grid is 695 wide. The clock row
    // can still force a wider panel.
    const int maxWidth = std::max(normalWidth, g + kColumns * column);
    // Clock row, value rows, the buttons and the control settings row.
    m_rectMaximized = platform::Rect{0, 0, maxWidth, g + (kValueRows + 3) * (h + g)};

    const platform::Rect current = GetWindowRect();
    const platform::Rect& size = m_bMaximized ? m_rectMaximized : m_rectNormal;
    MoveWindow(current.left, current.top, size.Width(), size.Height());
    PlaceButtons();
}

void CNimbrelCtrl::PlaceButtons() {
    const int g = m_iGap;
    const int h = m_iRowHeight;
    Button(IDC_SIZE).MoveWindow(g, g, h, h);
    Button(IDC_SIZE).SetWindowText(Str(m_bMaximized ? 261 : 260));
    const int column = m_iLabelWidth + m_iValueWidth + g;
    // The buttons take row 4, below the clock row and three value rows. With a gap of 5 and a row
    // height of 23, that is 5 + 4 * 28 = 117.
    const int buttonTop = g + (kValueRows + 1) * (h + g);
    for (int i = 0; i < kColumns; ++i) {
        // Button subtracts IDC_SIZE from the id to index the array, so the button ids must stay
        // consecutive.
        CPanelButton& b = Button(kControlRowButtons[i]);
        b.MoveWindow(g + i * column, buttonTop, m_iLabelWidth + m_iValueWidth, h);
        b.ShowWindow(m_bMaximized ? platform::SW_SHOW : platform::SW_HIDE);
    }
    // Aligned to the maximised width in both states; in the normal state the button is hidden, so
    // its place there does not matter.
    const int right = m_rectMaximized.Width() - g - h;
    Button(IDC_CONTROL_INFO).MoveWindow(right, g, h, h);
    Button(IDC_CONTROL_INFO).ShowWindow(m_bMaximized ? platform::SW_SHOW : platform::SW_HIDE);
}

int16_t CNimbrelCtrl::GetWidth() {
    return static_cast<int16_t>((m_bMaximized ? m_rectMaximized : m_rectNormal).Width());
}

// Any non-zero value means maximise, and a request for the current state does nothing. Unlike
// ToggleMaxMin, this neither fires OnMaxMin nor moves the focus.
void CNimbrelCtrl::DoMaxMin(int16_t bMaximize) {
    const bool maximize = bMaximize != 0;
    if (maximize == m_bMaximized) {
        return;
    }
    m_bMaximized = maximize;
    Layout();
    m_bRedrawAll = true;
    Redraw();
}

void CNimbrelCtrl::ToggleMaxMin() {
    // Read before Layout, which may hide the button that holds the focus.
    bool hadFocus = HasFocus();
    for (const CPanelButton& b : m_buttons) {
        hadFocus = hadFocus || GetFocus() == &b;
    }
    m_bMaximized = !m_bMaximized;
    Layout();
    m_bRedrawAll = true;
    Redraw();
    // Shrinking hides the control buttons, so focus held by the panel or one of its buttons goes
    // to the size button, which stays visible in both states.
    if (!m_bMaximized && hadFocus) {
        Button(IDC_SIZE).SetFocus();
    }
    // Read after Layout so that the event reports the new size.
    const platform::Rect r = GetWindowRect();
    m_events.OnMaxMin(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                      static_cast<int16_t>(r.Width()), static_cast<int16_t>(r.Height()),
                      m_bMaximized ? 1 : 0);
}

// Paints nothing itself. Callers set a redraw flag first, and OnDraw acts on it.
void CNimbrelCtrl::Redraw() {
    ++m_iRedrawCount;
}

void CNimbrelCtrl::OnDraw(platform::Canvas& dc) {
    const platform::Rect& size = m_bMaximized ? m_rectMaximized : m_rectNormal;
    const platform::Size want{size.Width(), size.Height()};
    // Any one flag repaints the whole surface, and the size test catches a changed panel without a
    // flag. Otherwise the stored picture is simply copied again.
    if (NeedsRedraw() || !(m_bitmap.GetSize() == want)) {
        m_bitmap.Resize(want);
        PaintPanel(m_bitmap);
        m_bRedrawAll = m_bRedrawValues = m_bRedrawControls = false;
    }
    dc.BitBlt(0, 0, want.cx, want.cy, m_bitmap, 0, 0);
}

void CNimbrelCtrl::PaintPanel(platform::Canvas& dc) {
    const platform::Rect& size = m_bMaximized ? m_rectMaximized : m_rectNormal;
    const platform::Rect area{0, 0, size.Width(), size.Height()};
    dc.FillSolidRect(area, kBackground);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kTextColour);
    dc.SelectFont(m_font);

    const int g = m_iGap;
    const int h = m_iRowHeight;
    const int clockLeft = g + h + g;
    const unsigned cell = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
    dc.DrawText(m_szClockText, platform::Rect{clockLeft, g, clockLeft + m_iClockWidth, g + h},
                cell | platform::DT_LEFT);
    const int statusLeft = clockLeft + m_iClockWidth + g;
    const std::string& status = m_bPelnoConnected ? m_szStatusText : Str(222);
    dc.DrawText(status, platform::Rect{statusLeft, g, statusLeft + m_iClockWidth, g + h},
                cell | platform::DT_LEFT);

    if (m_bMaximized) {
        PaintValues(dc, area);
    }
    // Drawn last so that the values cannot cover the frame.
    if (m_bFocus) {
        platform::Rect frame = area;
        frame.Deflate(2, 2);
        dc.FrameRect(frame, platform::Brush::Solid(kTextColour));
    }
}

// Returns the text for one column of the control settings row. CO2 and H2O share one availability
// kind, so they appear and disappear together. Recording modes 3 and 10 show every cell regardless
// of availability.
std::string CNimbrelCtrl::ControlCellText(int iCell) const {
    static const int kKinds[] = {CBLine4Texts::kCO2AndH2O, CBLine4Texts::kCO2AndH2O,
                                 CBLine4Texts::kPAR,       CBLine4Texts::kTemperature,
                                 CBLine4Texts::kFlow,      CBLine4Texts::kLeafArea};
    const bool shown =
        IsControlAvailable(kKinds[iCell]) != 0 || m_iRecordingMode == 3 || m_iRecordingMode == 10;
    if (!shown) {
        return " ";
    }
    switch (iCell) {
        case 0:
            return platform::Format("%.0f", D(m_control.co2));
        case 1:
            return platform::Format("%.0f", D(m_control.h2o));
        case 2:
            // The order of these tests sets the priority: a zero light type hides any other PAR
            // text, and a non-zero m_iParType wins over an override. An m_iParType of 1200 reads
            // "1200 [E]" even while an override is active.
            if (m_iLightType == 0) {
                return Str(kAmbientShort);
            }
            if (m_iParType != 0) {
                return platform::Format("%-4d", m_iParType) + " [E]";
            }
            if (m_iOverrideState != 0) {
                return platform::Format("%.0f", D(m_control.par)) +
                       platform::Format(" [%s]", m_szOverrideText.c_str());
            }
            return platform::Format("%.0f", D(m_control.par));
        case 3:
            // Only exactly 0 and exactly 50 are replaced by strings; 49.9 is still formatted as a
            // number and reads "50".
            if (m_control.temperature == 0.0f) {
                return Str(211);
            }
            if (m_control.temperature == 50.0f) {
                return Str(210);
            }
            return platform::Format("%.0f", D(m_control.temperature));
        case 4:
            return platform::Format("%.0f", D(m_control.flow));
        default:
            return platform::Format("%.1f", D(m_control.leafArea));
    }
}

void CNimbrelCtrl::PaintValues(platform::Canvas& dc, const platform::Rect& /*area*/) {
    const int g = m_iGap;
    const int h = m_iRowHeight;
    const int column = m_iLabelWidth + m_iValueWidth + g;
    const unsigned cell = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
    // Without a probe, values passed through probeValue become a blank while their labels stay.
    // Outside data mode the values are still drawn, but in grey.
    const bool probe = m_iB2Probe != 0;
    const bool live = m_iMode == kDataMode;
    const platform::Color valueColour =
        live ? kTextColour : platform::GetSysColor(platform::COLOR_GRAYTEXT);
    const std::string blank = " ";

    auto labelAt = [&](int row, int col, uint32_t labelId) {
        const int top = g + row * (h + g);
        const int left = g + col * column;
        dc.SelectFont(m_boldFont);
        dc.SetTextColor(kTextColour);
        dc.DrawText(Str(labelId), platform::Rect{left, top, left + m_iLabelWidth, top + h},
                    cell | platform::DT_LEFT);
    };
    // Sets its own font and colour, as labelAt does, so the two can be called in any order. Rows
    // count from the clock row as 0, so the values start at row 1.
    auto valueAt = [&](int row, int col, const std::string& text) {
        const int top = g + row * (h + g);
        const int left = g + col * column + m_iLabelWidth;
        dc.SelectFont(m_font);
        dc.SetTextColor(valueColour);
        dc.DrawText(text, platform::Rect{left, top, left + m_iValueWidth, top + h},
                    cell | platform::DT_RIGHT);
    };
    auto probeValue = [&](const std::string& text) { return probe ? text : blank; };

    // First row: reference gases, light, leaf temperature, flow, pressure.
    labelAt(1, 0, 240);
    valueAt(1, 0, platform::Format("%.1f", D(m_fCO2R)));
    labelAt(1, 1, 241);
    valueAt(1, 1, platform::Format("%.2f", D(m_fH2OR)));
    labelAt(1, 2, 242);
    valueAt(1, 2, probeValue(platform::Format("%-4d", m_iPAR)));
    labelAt(1, 3, 243);
    valueAt(1, 3, probeValue(platform::Format("%.2f", D(m_fLeafTemp))));
    valueAt(1, 4, probeValue(platform::Format("%.0f", D(m_fFlow))));
    labelAt(1, 5, 244);
    valueAt(1, 5, platform::Format("%-4d", m_iATMP));

    // Second row: differentials, cuvette temperature, humidity.
    labelAt(2, 0, 245);
    valueAt(2, 0, platform::Format("%.1f", D(m_fCO2D)));
    labelAt(2, 1, 246);
    valueAt(2, 1, platform::Format("%.2f", D(m_fH2OD)));
    labelAt(2, 2, 247);
    valueAt(2, 2, probeValue(platform::Format("%.2f", D(m_fCuvetteTemp))));
    labelAt(2, 3, 248);
    std::string rh = blank;
    // Humidity needs probe type 4 or 5 and a probe marked present. It is the reference plus the
    // differential, as a percentage of saturation at the cuvette temperature: 10 + 5 against a
    // saturation of 30 gives 50.00.
    if ((m_iProbeType == 4 || m_iProbeType == 5) && m_iProbePresent) {
        const double saturation = SaturationVapourPressure(D(m_fCuvetteTemp));
        rh = platform::Format("%.2f", (D(m_fH2OR) + D(m_fH2OD)) / saturation * 100.0);
    }
    valueAt(2, 3, probeValue(rh));

    // Third row: the calculated gas exchange.
    const uint32_t labels[] = {249, 250, 251, 252, 253};
    // Paired with labels by index, so both arrays must keep the same order and length. The sixth
    // column of this row stays empty.
    const float values[] = {m_fCI, m_fTrans, m_fGS, m_fPN, m_fVpd};
    for (int i = 0; i < 5; ++i) {
        labelAt(3, i, labels[i]);
        valueAt(3, i, probeValue(platform::Format("%4.1f", D(values[i]))));
    }

    // Control settings under their buttons; they never grey.
    const int top = g + (kValueRows + 2) * (h + g);
    // The last valueAt may have left the grey colour selected, so font and colour are set again
    // here.
    dc.SelectFont(m_font);
    dc.SetTextColor(kTextColour);
    for (int i = 0; i < kColumns; ++i) {
        const int left = g + i * column;
        dc.DrawText(ControlCellText(i),
                    platform::Rect{left, top, left + m_iLabelWidth + m_iValueWidth, top + h},
                    cell | platform::DT_CENTER);
    }
}
