// The control's window: its two layouts, the buttons, the status strip, the
// drawing operation, focus and the messages the buttons post.
#include <algorithm>
#include <iterator>

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "controls/fluorescence/results/FluorColours.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"

namespace {

using namespace fluorcolours;

// Smallest window OnSize accepts. It may be lower than the 25 pixels Layout calculates with; a
// window that low shows a clipped row and not a squeezed one.
constexpr int kMinWidth = 50;
constexpr int kMinHeight = 10;
constexpr int kLayoutMinWidth = 50;
constexpr int kLayoutMinHeight = 25;
// Equals kRowBottom - kRowTop, 28 - 3 = 25, which makes the small buttons square. Change the three
// together.
constexpr int kButton = 25;
// A push button's edges and focus frame around its caption.
constexpr int kButtonTextMargin = 10;
constexpr int kRowTop = 3;
constexpr int kRowBottom = 28;
constexpr int kMessageMargin = 10;

const unsigned kCentred =
    platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX;
const unsigned kLeftCentred =
    platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX;

// Negative extents become zero, because a field's rectangle can turn inside out in a very small
// window and an image cannot have a negative size.
platform::Size SizeOf(const platform::Rect& r) {
    return {std::max(0, r.Width()), std::max(0, r.Height())};
}

// Each field is drawn into an image of its own that starts at 0,0, and OnDraw copies it to its
// place in the window.
platform::Rect AtOrigin(const platform::Rect& r) {
    return {0, 0, r.Width(), r.Height()};
}

}  // namespace

// Creates the seven buttons once; later layouts move, show and rename them. The table's order must
// follow the button ids from IDC_LAYOUT to IDC_PLOT, because GetButton finds a button by its
// distance from IDC_LAYOUT. KFL and Record start disabled and wait for EnableButtons.
void CGlimmetCtrl::OnCreate() {
    struct Initial {
        uint32_t id;
        const char* caption;
        bool shown;
        bool enabled;
    };
    static constexpr Initial kInitial[] = {
        {IDC_LAYOUT, "-", true, true},      {IDC_KFL, "KFL", true, false},
        {IDC_RECORD, "Recd.", true, false}, {IDC_PANEL, ">", true, true},
        {IDC_RESULTS, ">", true, true},     {IDC_TRACE_PLOT, "D", true, true},
        {IDC_PLOT, "Plot", false, false},
    };
    // The buttons start small; the first layout puts them in place.
    for (size_t i = 0; i < std::size(kInitial); ++i) {
        const Initial& b = kInitial[i];
        // A button that loses the focus reports it here with the window that gains it, so the
        // focus frame goes out when the focus leaves the control from a button.
        auto button = std::make_unique<CGlimmetButton>(
            [this](platform::Window* gaining) { OnKillFocus(gaining); });
        uint32_t style = platform::WS_CHILD | platform::WS_TABSTOP | platform::BS_PUSHBUTTON;
        style |= b.shown ? platform::WS_VISIBLE : 0;
        style |= b.enabled ? 0 : platform::WS_DISABLED;
        button->Create(*this, b.id, platform::Rect{0, 0, 10, 10}, style, b.caption);
        m_buttons[i] = std::move(button);
    }
}

// Gives null for an id outside the range and for a button not yet created, so callers that may run
// early have to test the result.
CGlimmetButton* CGlimmetCtrl::GetButton(uint32_t id) const {
    if (id < IDC_LAYOUT || id > IDC_PLOT) {
        return nullptr;
    }
    return m_buttons[id - IDC_LAYOUT].get();
}

intptr_t CGlimmetCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case platform::WM_SIZE:
            OnSize();
            return 0;
        case platform::WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case platform::WM_KILLFOCUS:
            OnKillFocus(reinterpret_cast<platform::Window*>(wParam));
            return 0;
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_RBUTTONUP:
        case platform::WM_CONTEXTMENU: {  // a right click as the page delivers it
            // The event is turned into one point for the menu, whichever of the three messages
            // brought it, and the base class still sees the message afterwards.
            const platform::Point at = platform::ContextMenuPoint(*this, msg, wParam, lParam);
            ShowContextMenu(at.x, at.y);
            return Window::WindowProc(msg, wParam, lParam);
        }
        case platform::WM_DESTROY:
            // The link is closed while the window still exists. With the background flag off, a
            // late DrawStatusStrip draws nothing and just asks for a full repaint.
            CloseLink();
            m_background.Resize({});
            m_bBackground = false;
            return Window::WindowProc(msg, wParam, lParam);
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}

// --- layout -----------------------------------------------------------------

void CGlimmetCtrl::PlaceButton(uint32_t id, const platform::Rect& r, bool shown,
                               std::optional<bool> enabled) {
    CGlimmetButton* button = GetButton(id);
    if (button == nullptr || !button->IsWindow()) {
        return;
    }
    button->MoveWindow(r);
    button->ShowWindow(shown ? platform::SW_SHOW : platform::SW_HIDE);
    if (enabled) {
        button->EnableWindow(*enabled);
    }
}

// Works out the rectangles that drawing relies on, for whichever layout is active, and moves the
// buttons to match. It draws nothing itself but marks all three fields dirty, as their images must
// be made again in the new sizes.
void CGlimmetCtrl::Layout(const platform::Rect& bounds) {
    platform::Rect b = bounds;
    b.right = std::max(b.right, b.left + kLayoutMinWidth);
    b.bottom = std::max(b.bottom, b.top + kLayoutMinHeight);
    const platform::Font& font = m_namePainter.GetFont();
    const int t = font.Metrics().height;
    // The info column is as wide as this sample text plus 6 pixels, and at least 93.
    const int w = std::max(93, font.Width("HQV=PSII[LA] ") + 6);

    m_rectAdaptation = {34, kRowTop, 34 + kButton, kRowBottom};
    if (CGlimmetButton* layout = GetButton(IDC_LAYOUT)) {
        layout->MoveWindow({3, kRowTop, 3 + kButton, kRowBottom});
        layout->SetWindowText(m_bExpanded ? "-" : "+");
    }
    if (m_bExpanded) {
        LayoutExpanded(b, w, t);
    } else {
        LayoutCollapsed(b, w, t);
    }
    // Text fields get a small inner margin. An empty one is skipped, since shrinking 0,0,0,0 by 3
    // and 1 would leave an inverted rectangle; the expanded layout's settings field is such a
    // case.
    for (platform::Rect* field : {&m_rectSettings, &m_rectName, &m_rectStatus}) {
        if (!field->IsEmpty()) {
            field->Deflate(3, 1);
        }
    }
    m_bSettingsDirty = 1;
    m_bNameDirty = 1;
    m_bStatusDirty = 1;
    m_namePainter.SetFontSize(m_iNamePainterFontSize);
    // DrawStatusStrip refuses to draw while this is set, so it is cleared once the rectangles are
    // valid.
    m_bRelayout = 0;
    PlacePlotTitle();
}

// An info column of width w on the left and the chart in the rest. The rows of buttons start at 3,
// 34 and 65 and are 25 high, which leaves room for the divider lines DrawBackground puts at 31 and
// 62. With w = 93 the wide buttons span 3 to 62 and the small ones 65 to 90.
void CGlimmetCtrl::LayoutExpanded(const platform::Rect& b, int w, int t) {
    m_rectInfo = {b.left, b.top, b.left + w, b.bottom};
    const int small = w - 3 - kButton;  // left edge of the small buttons
    PlaceButton(IDC_TRACE_PLOT, {small, 3, small + kButton, 3 + kButton}, true, true);
    PlaceButton(IDC_KFL, {3, 34, w - 31, 59}, true);
    PlaceButton(IDC_PANEL, {small, 34, small + kButton, 59}, true, true);
    PlaceButton(IDC_RECORD, {3, 65, w - 31, 90}, true);
    PlaceButton(IDC_RESULTS, {small, 65, small + kButton, 90}, true, true);
    GetButton(IDC_KFL)->SetWindowText("KFL");
    GetButton(IDC_RECORD)->SetWindowText("Recd.");
    GetButton(IDC_PANEL)->SetWindowText(m_bStatusPanelShown ? "<" : ">");
    // The "Plot" button shows with the Pn plot; its title places it. It is
    // as wide as its longer title needs in the buttons' font.
    const platform::Font buttonFont = platform::Font::FromPoints("MS Sans Serif", 8);
    const int plotWidth = std::max({kButton, buttonFont.Width("Pn/PSII") + kButtonTextMargin,
                                    buttonFont.Width("Pn/ETR") + kButtonTextMargin});
    // Shares its right edge with the trace button and grows to the left. With w = 93 and a width
    // of 50 it spans 40 to 90.
    PlaceButton(IDC_PLOT, {small + kButton - plotWidth, 3, small + kButton, 3 + kButton},
                m_bDataPlotShown != 0, m_bDataPlotShown != 0);

    // This layout has no settings field. Being empty, it is skipped by Layout's margin step.
    m_rectSettings = {};
    m_rectName = {3, 93, w, 96 + t};
    // Measured from the bottom edge, so it stays there however high the window is, while the rows
    // above are fixed to the top.
    m_rectStatus = {m_rectInfo.left + 3, m_rectInfo.bottom - 3 - (t + 3), m_rectInfo.right - 3,
                    m_rectInfo.bottom - 3};
    m_rectTrace = {m_rectInfo.right, b.top, b.right, b.bottom};
    m_rectMessage = m_rectTrace;
    m_rectMessage.Deflate(kMessageMargin, kMessageMargin);
}

// Puts everything in one row. x runs from left to right with gaps of 3 pixels inside a group and 6
// where DrawBackground sets a divider; the status field alone is fixed to the right edge. Buttons
// without a place here are hidden and disabled.
void CGlimmetCtrl::LayoutCollapsed(const platform::Rect& b, int w, int /*t*/) {
    const platform::Font& font = m_namePainter.GetFont();
    m_rectInfo = b;
    for (uint32_t id : {IDC_PANEL, IDC_TRACE_PLOT, IDC_PLOT}) {
        if (CGlimmetButton* button = GetButton(id)) {
            button->ShowWindow(platform::SW_HIDE);
            button->EnableWindow(false);
        }
    }
    // One row, left to right; a divider line stands between the groups.
    int x = m_rectAdaptation.right + 6;
    // The adaptation box ends at 59, so this button spans 65 to 90 and the settings field starts
    // at 93.
    PlaceButton(IDC_KFL, {x, kRowTop, x + kButton, kRowBottom}, true);
    GetButton(IDC_KFL)->SetWindowText("C");
    x += kButton + 3;
    // Wide enough for this sample text in the current font, so a font change moves everything to
    // its right.
    m_rectSettings = {x, kRowTop, x + font.Width(" Off:4:99"), kRowBottom};
    x = m_rectSettings.right + 6;
    PlaceButton(IDC_RECORD, {x, kRowTop, x + kButton, kRowBottom}, true);
    GetButton(IDC_RECORD)->SetWindowText("R");
    x += kButton + 3;
    PlaceButton(IDC_RESULTS, {x, kRowTop, x + kButton, kRowBottom}, true, true);
    x += kButton + 6;
    m_rectName = {x, kRowTop, x + w, kRowBottom};
    const int statusRight = b.right - 3;
    m_rectStatus = {statusRight - (font.Width("-OFFLINE-") + 6), kRowTop, statusRight, kRowBottom};
    // The trace values take what is left between name and status. In a narrow window the lower
    // bound makes the width zero and not negative.
    m_rectTrace = {m_rectName.right + 6, kRowTop,
                   std::max(m_rectName.right + 6, m_rectStatus.left - 6), kRowBottom};
    m_rectMessage = m_rectTrace;
}

// --- drawing ----------------------------------------------------------------

void CGlimmetCtrl::DrawBackground(const platform::Rect& bounds) {
    const platform::Rect area = m_bExpanded ? m_rectInfo : AtOrigin(bounds);
    platform::OffscreenSurface& dc = m_background;
    dc.Resize(SizeOf(area));
    // From here on DrawStatusStrip may draw; without a background it puts its work off.
    m_bBackground = true;
    dc.SelectFont(m_namePainter.GetFont());
    dc.SetBkMode(platform::TRANSPARENT);
    dc.FillSolidRect(area, kWhite);
    dc.FrameRect(area, platform::Brush::Solid(kBlack));

    // The adaptation box beside the layout button, with the definition's
    // adaptation; coloured while the link is open and an adaptation runs
    // (blue) or is required and not yet satisfied (red).
    const platform::Rect box = platform::Rect(m_rectAdaptation).Inflate(3, 3);
    dc.SelectPen(platform::Pen::Solid(1, kBlack));
    for (int x : {box.left, box.right}) {
        dc.MoveTo(x, box.top);
        dc.LineTo(x, box.bottom);
    }
    const char* adaptation = m_iAdaptationType == 0   ? "NA"
                             : m_iAdaptationType == 1 ? "DA"
                             : m_iAdaptationType == 2 ? "LA"
                                                      : "?A";
    platform::Color colour = kBlack;
    if (m_port.IsOpen() && (m_iAdaptationType == 1 || m_iAdaptationType == 2)) {
        if (m_module.IsAdaptationRunning()) {
            colour = kBlue;
        } else if (!m_module.IsAdaptationSatisfied()) {
            colour = kRed;
        }
    }
    dc.SetTextColor(colour);
    dc.DrawText(adaptation, m_rectAdaptation, kCentred);
    dc.SetTextColor(kBlack);

    if (m_bExpanded) {
        auto across = [&](int y) {
            dc.MoveTo(area.left, y);
            dc.LineTo(area.right, y);
        };
        across(31);
        across(62);
        const int belowName = m_rectName.bottom + 3;
        const int aboveStatus = m_rectStatus.top - 3;
        // In a low window the name and status fields come close or overlap, and the line under the
        // name would then run through the status field.
        if (belowName < aboveStatus) {
            across(belowName);
        }
        across(aboveStatus);
        across(area.bottom - 1);
    } else {
        // The fields lie 3 pixels inside their places; the lines stand between.
        for (int x :
             {box.left, m_rectSettings.right + 6, m_rectName.right + 6, m_rectStatus.left - 6}) {
            dc.MoveTo(x, area.top);
            dc.LineTo(x, area.bottom);
        }
        dc.FrameRect(m_rectInfo, platform::Brush::Solid(kBlack));
    }
    // The request is met. Whatever changes the background's content has to set it again.
    m_bFullRepaint = 0;
}

// Prepares a field's image: sized to the field, with the control's font and a white ground. It
// returns the rectangle to draw in, which starts at 0,0 and not at the field's place in the
// window.
platform::Rect CGlimmetCtrl::StartField(platform::OffscreenSurface& image,
                                        const platform::Rect& field) const {
    const platform::Rect r = AtOrigin(field);
    image.Resize(SizeOf(r));
    image.SelectFont(m_namePainter.GetFont());
    image.SetBkMode(platform::TRANSPARENT);
    image.FillSolidRect(r, kWhite);
    return r;
}

void CGlimmetCtrl::DrawSettingsField() {
    const platform::Rect r = StartField(m_settingsImage, m_rectSettings);
    m_settingsImage.DrawText(m_module.SettingsText(), r, kLeftCentred);
}

// Shows the running measurement, or the tuning text, while one is in progress; otherwise the kind
// that would be recorded next, if the link is open. In the remaining case the cleared white field
// is all that is left.
void CGlimmetCtrl::DrawNameField() {
    platform::OffscreenSurface& dc = m_nameImage;
    // While the link is open the field is cleared 3 pixels further down.
    platform::Rect field = m_rectName;
    if (!m_module.IsMeasuring() && m_port.IsOpen()) {
        field.bottom += 3;
    }
    const platform::Rect r = StartField(dc, field);
    const int t = dc.GetTextMetrics().height;
    // Centred on the field proper, not on the image with its extra rows. A height of 23 and a text
    // of 13 put the text at 5.
    const int y = (m_rectName.Height() - t) / 2;
    if (m_module.IsMeasuring()) {
        if (m_module.GetCode() == CKflModule::kCodeTuning) {
            dc.DrawText(m_module.TuneText(), AtOrigin(m_rectName), kLeftCentred);
        } else {
            m_namePainter.DrawCalcName(dc, m_module.GetCode(), m_module.GetPhase(), 0, y);
        }
    } else if (m_port.IsOpen()) {
        DrawNextKind(dc, r);
    }
}

// Writes the status word and, in the collapsed layout, the trace values that stand in for the
// chart. Both depend on the online state, so one dirty flag serves the two images.
void CGlimmetCtrl::DrawStatusField() {
    platform::OffscreenSurface& dc = m_statusImage;
    const platform::Rect r = StartField(dc, m_rectStatus);

    platform::OffscreenSurface& trace = m_collapsedTraceImage;
    // Expanded, this image is not shown and shrinks to nothing.
    trace.Resize(m_bExpanded ? platform::Size{} : SizeOf(m_rectTrace));
    trace.SelectFont(m_namePainter.GetFont());
    if (!m_module.IsOnline()) {
        if (!m_bExpanded) {
            trace.FillSolidRect(AtOrigin(m_rectTrace), kWhite);
        }
        dc.DrawText("Offline", r, kCentred);
        return;
    }
    if (!m_bExpanded) {
        m_trace.DrawStatus(trace, AtOrigin(m_rectTrace));
    }
    std::string text;
    switch (m_module.GetStatusMode()) {
        case CKflModule::kStatusCalc:
            text = m_module.GetCode() == CKflModule::kCodeTuning ? "Tune" : "Calc";
            break;
        case CKflModule::kStatusTestMode:
            text = "TestMode";
            break;
        case CKflModule::kStatusTuning:
            text = "Tuning";
            break;
        case CKflModule::kStatusIdle: {
            const int state = m_module.GetAdaptationState();
            // Both conditions are needed: an adaptation that runs in another state still shows the
            // plain "Fl Data".
            const bool adapting =
                m_module.IsAdaptationRunning() &&
                (state == CKflModule::kAdaptDark || state == CKflModule::kAdaptLight);
            text = adapting ? m_module.AdaptationText() : "Fl Data";
            break;
        }
        default:
            text = "?????";
            break;
    }
    dc.DrawText(text, r, kCentred);
}

void CGlimmetCtrl::DrawNextKind(platform::Canvas& dc, const platform::Rect& field) {
    if (!m_port.IsOpen() || m_module.IsMeasuring()) {
        return;
    }
    // Recording mode -1 leaves the choice to ResolveRecordKind. Otherwise the definition decides,
    // with one kind for the time an adaptation runs and another without it, mapped to the
    // adaptation type.
    const int kind =
        m_iRecordingMode == -1
            ? ResolveRecordKind(199, CKflModule::kCodeNone)
            : MapKindForAdaptation(m_iAdaptationType, m_module.IsAdaptationRunning()
                                                          ? m_definition.AfterAdaptationCalc
                                                          : m_definition.OnRecordCalc);
    // Cleared before the test below, so the label of an earlier kind disappears even when there is
    // none to show.
    dc.FillSolidRect(field, kWhite);
    if (m_iEnableState == kEnableReady && kind != CKflModule::kCodeNone) {
        const int y = field.top + (field.Height() - dc.GetTextMetrics().height) / 2;
        m_namePainter.DrawPlotLabel(dc, kind, field.left, y);
    }
}

// Renews the images of the fields marked dirty. Nothing reaches the window here; OnDraw copies the
// images. Code that changes what a field shows has to set its flag first, or the old image stays.
void CGlimmetCtrl::DrawStatusStrip(int repaint) {
    (void)repaint;  // the front end shows the strip as drawn at its next paint
    if (!IsWindow()) {
        return;
    }
    // The rectangles or the background are not valid yet. The dirty flags are kept, so the fields
    // are drawn once OnDraw has caught up.
    if (!m_bBackground || m_bRelayout) {
        m_bFullRepaint = 1;
        return;
    }
    if (!m_bExpanded && m_bSettingsDirty) {
        DrawSettingsField();
    }
    // Cleared even when the expanded layout skipped the drawing; going back to the collapsed
    // layout runs Layout, which sets it again.
    m_bSettingsDirty = 0;
    if (m_bNameDirty) {
        DrawNameField();
        m_bNameDirty = 0;
    }
    if (m_bStatusDirty) {
        DrawStatusField();
        m_bStatusDirty = 0;
    }
}

void CGlimmetCtrl::UpdateStatusStrip(int repaint) {
    DrawStatusStrip(repaint);
}

// Refreshes the image of what stands in the chart's place: the trace values when collapsed,
// otherwise the trace or the Pn plot. A trace without an image is left alone, because OnDraw draws
// it anyway at the next paint.
void CGlimmetCtrl::RepaintControl() {
    if (!IsWindow()) {
        return;
    }
    if (!m_bExpanded) {
        // The collapsed strip shows the trace's values in place of the chart.
        m_bStatusDirty = 1;
        DrawStatusStrip(0);
    } else if (!m_bDataPlotShown && m_trace.HasImage()) {
        m_trace.Draw(*this, AtOrigin(m_rectTrace));
    } else if (m_bDataPlotShown) {
        m_pnPlot.Draw(*this, AtOrigin(m_rectTrace));
    }
}

// Draws a raised white box with centred text and gives the canvas its background mode back. An
// empty area, as in a narrow window, shows no box.
void CGlimmetCtrl::DrawMessageBox(platform::Canvas& dc, const platform::Rect& area,
                                  const std::string& text) const {
    if (area.IsEmpty()) {
        return;
    }
    platform::Rect box = area;
    dc.FillSolidRect(box, kWhite);
    dc.FrameRect(box, platform::Brush::Solid(kBlack));
    platform::Rect inner = platform::Rect(box).Deflate(1, 1);
    dc.DrawEdge(inner, platform::EDGE_RAISED, platform::BF_RECT);
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    dc.DrawText(text, box, kCentred);
    dc.SetBkMode(oldMode);
}

// Brings everything up to date and then composes the window from its images. The order of the
// first steps matters: the background is drawn from the rectangles Layout sets, and
// DrawStatusStrip does nothing without a background. After that, what is copied later covers what
// came before, so boxes follow the charts and the focus frame comes last.
void CGlimmetCtrl::OnDraw(platform::Canvas& dc) {
    const platform::Rect bounds = GetClientRect();
    if (bounds.IsEmpty()) {
        return;
    }
    if (m_bRelayout) {
        Layout(bounds);
    }
    if (m_bFullRepaint || !m_bBackground) {
        DrawBackground(bounds);
    }
    DrawStatusStrip(0);

    const platform::Font oldFont = dc.SelectFont(m_namePainter.GetFont());
    // A copy, so that the room taken by the "Plot" button and the status panel applies to this
    // paint alone.
    platform::Rect message = m_rectMessage;
    if (const CGlimmetButton* plot = GetButton(IDC_PLOT); plot && plot->IsWindowVisible()) {
        message.right -= plot->GetWindowRect().Width();
    }
    const platform::Size background = m_background.GetSize();
    dc.BitBlt(0, 0, background.cx, background.cy, m_background, 0, 0);
    // The image's size decides how much is copied, not the rectangle's. That is how the extra rows
    // of the name field reach the window.
    auto copy = [&](const platform::Rect& at, const platform::OffscreenSurface& image) {
        const platform::Size size = image.GetSize();
        dc.BitBlt(at.left, at.top, size.cx, size.cy, image, 0, 0);
    };
    if (!m_bExpanded) {
        copy(m_rectSettings, m_settingsImage);
        copy(m_rectTrace, m_collapsedTraceImage);
    }
    copy(m_rectName, m_nameImage);
    copy(m_rectStatus, m_statusImage);

    if (m_bExpanded) {
        if (!m_bDataPlotShown) {
            m_trace.Draw(*this, AtOrigin(m_rectTrace));
            copy(m_rectTrace, m_trace.Image());
        } else {
            m_pnPlot.Draw(*this, AtOrigin(m_rectTrace));
            copy(m_rectTrace, m_pnPlot.Image());
        }
        if (m_bStatusPanelShown) {
            platform::Rect panel;
            // DrawPanel reports the panel's size through the rectangle, which is needed for the
            // copy and to move the message area clear of the panel.
            m_module.DrawPanel(this, panel);
            dc.BitBlt(m_rectInfo.right, 1, panel.Width(), panel.Height(), m_module.PanelImage(), 0,
                      0);
            message.left += panel.Width();
        }
        if (m_module.GetCode() == CKflModule::kCodeTuning) {
            // Over the chart's plot, clear of its axes' labels: the box covers
            // none of them in part.
            platform::Rect plot = m_bDataPlotShown ? m_pnPlot.GetPlotRect() : m_trace.GetPlotRect();
            platform::Rect box = message;
            // The plot rectangle counts from the chart's own corner and has to be shifted to
            // window coordinates before it can be intersected with the message area.
            if (!plot.IsEmpty()) {
                plot.Offset(m_rectTrace.left, m_rectTrace.top);
                plot.Deflate(1, 1);
                box = box.Intersect(plot);
            }
            m_module.DrawTuneBox(dc, box);
        }
    }
    if (m_bMessageShown && !m_szMessage.empty()) {
        DrawMessageBox(dc, message, m_szMessage);
    }
    // Uses the same area as the message above and is drawn after it, so the test mode notice hides
    // any message.
    if (m_module.GetStatusMode() == CKflModule::kStatusTestMode) {
        DrawMessageBox(dc, message, "TestMode : Power Down KFL");
    }
    if (m_bFocusShown) {
        dc.DrawFocusRect(platform::Rect(bounds).Deflate(1, 1));
    }
    dc.SelectFont(oldFont);
}

// --- window messages ----------------------------------------------------------

void CGlimmetCtrl::OnSize() {
    const platform::Rect r = GetWindowRect();
    if (r.Width() < kMinWidth || r.Height() < kMinHeight) {
        MoveWindow(r.left, r.top, std::max(r.Width(), kMinWidth), std::max(r.Height(), kMinHeight));
        return;
    }
    m_bRelayout = 1;
    m_bFullRepaint = 1;
    m_trace.DiscardImage();
    m_pnPlot.DiscardImage();
    Layout(GetClientRect());
}

// The control does not keep the focus itself but hands it to the layout button. The flag survives
// this, because OnKillFocus ignores a move to a child.
void CGlimmetCtrl::OnSetFocus() {
    m_bFocusShown = 1;
    if (CGlimmetButton* layout = GetButton(IDC_LAYOUT); layout && layout->IsWindow()) {
        layout->SetFocus();
    }
}

// Takes the focus frame away when the focus goes outside the control. Null for the gaining window
// counts as outside.
void CGlimmetCtrl::OnKillFocus(platform::Window* gaining) {
    // The focus moving to one of the buttons stays within the control.
    if (gaining != nullptr && (gaining == this || gaining->GetParent() == this)) {
        return;
    }
    m_bFocusShown = 0;
}

// Asks for the buttons to be on, but the request can be overruled: a busy state, recording mode 2,
// 3 or 10 and a running measurement each keep KFL and Record off. Callers can therefore pass 1
// without testing these. The panel button depends on the layout alone.
void CGlimmetCtrl::EnableButtons(int enable) {
    if (!IsWindow()) {
        return;
    }
    const bool recordingAllows = m_iRecordingMode != 2 && m_iRecordingMode != 3 &&
                                 m_iRecordingMode != 10 && !m_module.IsMeasuring();
    const bool on = m_iEnableState != kEnableBusy && enable == 1 && recordingAllows;
    for (uint32_t id : {IDC_KFL, IDC_RECORD}) {
        if (CGlimmetButton* button = GetButton(id)) {
            button->EnableWindow(on);
        }
    }
    if (CGlimmetButton* panel = GetButton(IDC_PANEL)) {
        panel->EnableWindow(m_bExpanded != 0);
    }
    UpdateStatusStrip(0);
}

// The flag is switched before the window moves, so a size message caused by the move already lays
// out the collapsed row. Collapsing sets the height here; for expanding, the window keeps its size
// and the wanted height goes out with OnMaxMin.
void CGlimmetCtrl::ToggleLayout() {
    m_bExpanded = m_bExpanded ? 0 : 1;
    if (!m_bExpanded) {
        const platform::Rect r = GetWindowRect();
        MoveWindow(r.left, r.top, r.Width(), kHeightCollapsed);
    }
    m_bRelayout = 1;
    m_bFullRepaint = 1;
    Layout(GetClientRect());
    m_events.OnMaxMin(m_bExpanded ? kHeightExpanded : kHeightCollapsed);
}

void CGlimmetCtrl::OnModuleButton(uintptr_t id) {
    // Because of this test, the default case below can be reached by IDC_PLOT alone.
    if (id < IDC_LAYOUT || id > IDC_PLOT) {
        return;
    }
    m_bFocusShown = 1;
    switch (id) {
        case IDC_LAYOUT:
            ToggleLayout();
            break;
        case IDC_KFL:
            // Locked while the dialog runs, so that no second command can start from these
            // buttons. Only a result of 0 releases them here; after another result they stay
            // locked until some other call to EnableButtons.
            EnableButtons(0);
            if (RunLightUnitDialog() == 0) {
                EnableButtons(1);
            }
            break;
        case IDC_RECORD:
            // Posted and not called directly, so the click is finished before the recording step
            // begins.
            PostMessage(UM_MODULE_STATE, kStepRecord, 0);
            break;
        case IDC_PANEL:
            if (m_bExpanded) {
                // The choice outlives a change of layout: LayoutExpanded sets the caption from the
                // same flag.
                m_bStatusPanelShown = m_bStatusPanelShown ? 0 : 1;
                GetButton(IDC_PANEL)->SetWindowText(m_bStatusPanelShown ? "<" : ">");
                m_bFullRepaint = 1;
            }
            break;
        case IDC_RESULTS:
            PostMessage(UM_SHOW_RESULTS);
            break;
        case IDC_TRACE_PLOT:
            ToggleDataPlot();
            break;
        default:
            TogglePlotAxis();
            break;
    }
}
