/*
 * Draws measurement samples as a time plot or an x-y data plot, and handles the header buttons,
 * menu, keys and automation calls around them. Incoming values fill the ring's open slot, and
 * MeasuredVariables closes it. DrawIncremental then adds the undrawn samples to two offscreen
 * surfaces, and OnDraw copies the one for the current mode to the window. A change of size, scale,
 * variable or history raises a redraw flag; EnsureBackgrounds answers it by rebuilding both
 * surfaces and setting the drawn counters to zero. LED tuning shows its results over the graph or
 * in a modal dialog.
 */
#include "controls/graph/CPlotwickCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "controls/graph/PlotwickStrings.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Menu.h"
#include "resources/dialogs/PlotwickDialogs.h"

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Point;
using platform::Rect;

namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr int kMinHeader = 23;
constexpr int kStringLabelSize = 219;
constexpr int kStringTimeCaption = 228;
constexpr int kStringDataCaption = 229;
constexpr int kStringUnused = 20336;

// DrawTraces and DrawPoints ask this before they use a type as an index into a sample's values.
bool IsPlotType(int iType) {
    return iType >= 0 && iType < GraphSample::kValueCount;
}

// A pixel offset from a product that may come from any analyser value:
// kept in a range that cannot overflow, NaN counted as far below.
int Pixels(double v) {
    // The test is negated because comparisons with NaN are false: written as v <= -1e6 it would
    // let NaN through to the cast, which is undefined for it.
    if (!(v > -1e6)) {
        return -1000000;
    }
    return static_cast<int>(std::min(v, 1e6));
}

// A float from the analyser as a 16-bit whole number, saturating.
int ToInt16(float v) {
    // 40000 becomes 32767, -40000 becomes -32768, NaN becomes 0, and 12.9 becomes 12 because the
    // cast drops the fraction.
    if (!(v > -32768.0f)) {
        return std::isnan(v) ? 0 : -32768;
    }
    return static_cast<int>(std::min(v, 32767.0f));
}

// The first n characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t n) {
    size_t pos = 0;
    size_t chars = 0;
    while (pos < text.size() && chars < n) {
        ++pos;
        // Continuation bytes go with the byte that leads them, so the cut cannot fall inside a
        // character. A two-byte letter counts as one towards n.
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) {
            ++pos;
        }
        ++chars;
    }
    return text.substr(0, pos);
}

// The pen of a trace: wider while the analyser zeroes, balances or warms up.
int TraceWidth(int iMode) {
    switch (iMode) {
        case 1:
        case 5:
        case 6:
        case 26:
        case -2:
            return 5;
        default:
            return 3;
    }
}

// Null tells DrawTraces to put no label at a change to this mode. Mode 26 is such a case: its
// trace is wide but has no label.
const char* ModeLabel(int iMode) {
    switch (iMode) {
        case 1:
            return "W";
        case 5:
            return "Z";
        case 6:
            return "DB";
        case 101:
            return "LT";
        case 102:
            return "CT";
        case -2:
            return "E";
        default:
            return nullptr;
    }
}

// Seconds are dropped and hours do not wrap at a day: 7325 seconds are 122 minutes and give 2:02.
std::string ClockText(int64_t iSeconds) {
    const int64_t iMinutes = iSeconds / 60;
    return platform::Format("%d:%02d", static_cast<int>(iMinutes / 60),
                            static_cast<int>(iMinutes % 60));
}

}  // namespace

platform::Color CPlotwickCtrl::VarColour(int iVar) {
    // Variable 3's green is a palette-relative value in the original colour
    // set; on our surface it is the plain colour.
    static const Color kColours[] = {0x000000, 0x0000FF, 0x00A000, 0xFF0000};
    return iVar >= 0 && iVar < 4 ? kColours[iVar] : kBlack;
}

// An index outside 0 to 3 gets the smallest height, 16.
platform::Font CPlotwickCtrl::LabelFont(int iFontIndex) {
    static const int kHeights[] = {16, 18, 22, 26};
    const int iHeight = iFontIndex >= 0 && iFontIndex < 4 ? kHeights[iFontIndex] : 16;
    return platform::Font{"Arial", iHeight, platform::FW_BOLD};
}

// Returns into how many equal parts an axis is divided and sets iStep to the number of parts from
// one line or label to the next. The choice rests on how many label sizes fit between the two end
// labels. A length of 200 with labels of 20 leaves room for 8, so there are 10 parts, with a line
// at each and a label at every second one.
int CPlotwickCtrl::GridDivisions(bool bLabels, int iLength, int iLabelSize, int& iStep) {
    iStep = 1;
    iLabelSize = std::max(iLabelSize, 1);
    const double d = static_cast<double>(iLength - 2 * iLabelSize) / iLabelSize;
    // There is no room between the end labels, so the axis stays undivided.
    if (d < 0.2) {
        return 1;
    }
    // Rounds to the nearest whole number with an exact half going down: 3.5 gives 3 and 3.6 gives
    // 4. Both lead to 4 parts, but with 3 just every second part is labelled.
    const double whole = std::floor(d);
    const int n = static_cast<int>(d - whole > 0.5 ? whole + 1 : whole);
    // Room for a middle line but not for its label: the label loops reach k = 1 alone, and a step
    // of 2 skips it.
    if (n == 0) {
        iStep = bLabels ? 2 : 1;
        return 2;
    }
    if (n == 1) {
        return 2;
    }
    if (n <= 3) {
        iStep = bLabels ? 2 : 1;
        return 4;
    }
    if (n == 4) {
        return 4;
    }
    // Ten parts with a step of 2, for lines and labels alike, so both appear at every fifth of the
    // axis.
    if (n <= 7) {
        iStep = 2;
        return 10;
    }
    if (n <= 10) {
        iStep = bLabels ? 2 : 1;
        return 10;
    }
    return 10;
}

CPlotwickCtrl::CPlotwickCtrl(_DPlotwickEvents& events, Services services)
    : m_events(events), m_strings({res::PlotwickStrings()}) {
    // The preferences need values first, because the plot order and the ring size are worked out
    // from them below.
    CSetFile defaults;
    defaults.SetDefaultGraphs();
    m_Prefs = defaults.m_Graph;
    m_LabelFont = LabelFont(0);
    RebuildPlotOrder();
    ResizeRing();

    OnCommand(ID_TOGGLE_MODE, 0, [this] { DoCommand(ID_TOGGLE_MODE); });
    OnCommandRange(ID_SHOW_VAR_1, ID_SHOW_VAR_4, 0, [this](uint32_t iId) { DoCommand(iId); });
    OnCommand(ID_RESET_GRAPH, 0, [this] { DoCommand(ID_RESET_GRAPH); });
    OnCommand(ID_PREFERENCES, 0, [this] { DoCommand(ID_PREFERENCES); });
    On(UM_SHOW_TUNING_RESULTS, [this](uintptr_t wParam, intptr_t lParam) {
        ShowTuningResults(static_cast<int>(static_cast<intptr_t>(wParam)),
                          static_cast<int>(lParam));
        return intptr_t{0};
    });

    SetKind(platform::ControlKind::Custom);
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    // With a live parent window the control becomes its child; otherwise it stands as a top-level
    // window of its own.
    if (services.parent && services.parent->IsWindow()) {
        Create(*services.parent, services.id, services.rect, style, m_strings.Caption(1));
    } else {
        CreateTopLevel(services.ui, m_strings.Caption(1), platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(services.id);
        MoveWindow(services.rect);
        // OnCreate takes its size from the window's rectangle, so on this path it has to follow
        // MoveWindow.
        OnCreate();
    }
}

CPlotwickCtrl::~CPlotwickCtrl() {
    OnDestroy();
}

// ---------------------------------------------------------------------------
// Window

void CPlotwickCtrl::OnCreate() {
    // Until this is set, EnsureBackgrounds, DrawIncremental and OnDraw return at once. That is why
    // the constructor can call ResizeRing before there is a window.
    m_bCreated = true;
    const Rect rect = GetWindowRect();
    // A side that is not positive becomes 10, the same rule as in OnSize.
    m_iWidth = rect.Width() > 0 ? rect.Width() : 10;
    m_iHeight = rect.Height() > 0 ? rect.Height() : 10;
    // The layout puts the buttons in the header.
    const Rect small{0, 0, 10, 10};
    const uint32_t style =
        platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | platform::BS_PUSHBUTTON;
    m_pModeButton = std::make_unique<CPlotwickButton>(*this);
    m_pModeButton->Create(*this, IDC_MODE_BUTTON, small, style,
                          m_strings.Caption(kStringDataCaption));
    m_pVarButton = std::make_unique<CPlotwickButton>(*this);
    m_pVarButton->Create(*this, IDC_VAR_BUTTON, small, style, m_strings.Caption(kStringUnused));
    // DoLayout moves the buttons just when both exist, so it comes after their creation.
    // SetVarButtonCaption then replaces the variable button's first caption.
    DoLayout();
    SetVarButtonCaption();
    Refresh();
}

// Runs from WM_DESTROY and again from the destructor; the second run finds no dialog and does
// nothing.
void CPlotwickCtrl::OnDestroy() {
    // A results dialog still running ends; its run keeps the dialog until it
    // returns, and it no longer reads the results.
    if (m_pResultsDlg) {
        // The results are a member of this control, so the dialog has to lose its pointer before
        // they are gone.
        m_pResultsDlg->SetResults(nullptr);
        m_pResultsDlg->EndDialog(platform::IDCANCEL);
        m_pResultsDlg.reset();
    }
}

intptr_t CPlotwickCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    using platform::HiWord;
    using platform::LoWord;
    switch (msg) {
        case platform::WM_SIZE: {
            // Signed halves: a size below zero counts like zero.
            const auto size = static_cast<uintptr_t>(lParam);
            OnSize(static_cast<int16_t>(LoWord(size)), static_cast<int16_t>(HiWord(size)));
            return 0;
        }
        case platform::WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case platform::WM_KILLFOCUS:
            OnKillFocus();
            return 0;
        case platform::WM_CONTEXTMENU:
        case platform::WM_RBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
            // A right click on a header button comes up from the button.
            OnContextMenu(platform::ContextMenuPoint(*this, msg, wParam, lParam));
            // The layer's right-button release is WM_CONTEXTMENU itself: it
            // goes no further.
            return msg == platform::WM_CONTEXTMENU ? 0 : Window::WindowProc(msg, wParam, lParam);
        case platform::WM_DESTROY:
            OnDestroy();
            return Window::WindowProc(msg, wParam, lParam);
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}

void CPlotwickCtrl::OnSize(int cx, int cy) {
    cx = cx > 0 ? cx : 10;
    cy = cy > 0 ? cy : 10;
    if (cx == m_iWidth && cy == m_iHeight) {
        return;
    }
    m_iWidth = cx;
    m_iHeight = cy;
    // The surfaces have the old size. Once they are gone, EnsureBackgrounds lays out and rebuilds
    // at the next drawing, so several size changes before that cost a single rebuild.
    m_pTimeBg.reset();
    m_pDataBg.reset();
    m_bRelayout = m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = m_bNewSample = true;
    m_iTimeDrawn = 0;
    m_iDataDrawn = 0;
    Refresh();
}

void CPlotwickCtrl::OnSetFocus() {
    m_bFocus = true;
    // The control passes the focus on to the mode button when it can take it. OnButtonFocus then
    // keeps m_bFocus in step, so the focus frame covers the control and its buttons as one.
    if (IsEnabled(m_pModeButton.get())) {
        m_pModeButton->SetFocus();
    }
    Refresh();
}

void CPlotwickCtrl::OnKillFocus() {
    m_bFocus = false;
    Refresh();
}

void CPlotwickCtrl::OnButtonFocus(bool bGained) {
    m_bFocus = bGained;
    Refresh();
}

uint32_t CPlotwickCtrl::GetFocusedButton() const {
    // Zero is returned when neither button has the focus.
    for (const CPlotwickButton* button : {m_pModeButton.get(), m_pVarButton.get()}) {
        if (button && button->HasFocus()) {
            return button->GetDlgCtrlID();
        }
    }
    return 0;
}

// Null and a button without a window count as disabled, so callers may use the pointer straight
// after a true result.
bool CPlotwickCtrl::IsEnabled(const platform::Window* pButton) {
    return pButton && pButton->IsWindow() && (pButton->GetStyle() & platform::WS_DISABLED) == 0;
}

bool CPlotwickCtrl::IsShown(const platform::Window* pButton) {
    return pButton && pButton->IsWindow() && (pButton->GetStyle() & platform::WS_VISIBLE) != 0;
}

// Does nothing unless the button holds the focus, so focus elsewhere is not disturbed.
void CPlotwickCtrl::FocusAwayFrom(CPlotwickButton* pButton) {
    if (!pButton || !pButton->HasFocus()) {
        return;
    }
    // The variable button hands it to the mode button; otherwise the
    // control keeps it.
    if (pButton == m_pVarButton.get() && IsEnabled(m_pModeButton.get())) {
        m_pModeButton->SetFocus();
    } else {
        SetFocus();
    }
}

void CPlotwickCtrl::OnButtonUp(uint32_t iId) {
    if (iId == IDC_MODE_BUTTON) {
        SwitchGraphMode(true);
    } else if (iId == IDC_VAR_BUTTON) {
        StepVariable();
    }
}

bool CPlotwickCtrl::PreTranslateMessage(platform::Msg& msg) {
    switch (msg.message) {
        case platform::WM_KEYDOWN:
            return OnKeyDown(static_cast<uint32_t>(msg.wParam));
        case platform::WM_SYSCHAR:
            return OnSysChar(static_cast<char>(msg.wParam));
        case platform::WM_SYSKEYDOWN:
            // The layer delivers Alt+letter as the key itself, with no
            // system character after it.
            return OnSysChar(static_cast<char>(msg.wParam));
        default:
            return false;
    }
}

bool CPlotwickCtrl::OnKeyDown(uint32_t iVirtualKey) {
    const uint32_t iFocus = GetFocusedButton();
    switch (iVirtualKey) {
        case platform::VK_RETURN:
        case platform::VK_SPACE:
            // Return and Space act on the focused button if it is enabled. Otherwise the result is
            // false and the key is left for others.
            if (iFocus == IDC_MODE_BUTTON && IsEnabled(m_pModeButton.get())) {
                SwitchGraphMode(true);
                return true;
            }
            if (iFocus == IDC_VAR_BUTTON && IsEnabled(m_pVarButton.get())) {
                StepVariable();
                return true;
            }
            return false;
        case platform::VK_LEFT:
        case platform::VK_DOWN:
            MoveFocus(false);
            return true;
        case platform::VK_UP:
        case platform::VK_RIGHT:
            MoveFocus(true);
            return true;
        case 'D':
            // During a dump the mode button is disabled, and this test then keeps the key from
            // leaving the time plot.
            if (m_iGraphMode == 1 && IsEnabled(m_pModeButton.get())) {
                SwitchGraphMode(true);
                return true;
            }
            return false;
        case 'T':
            // The way back to the time plot does not ask for an enabled button, so it also works
            // during a dump.
            if (m_iGraphMode == 0) {
                SwitchGraphMode(true);
                return true;
            }
            return false;
        case kVkApps:
            OnContextMenu({0, 0});
            return true;
        default:
            return false;
    }
}

bool CPlotwickCtrl::OnSysChar(char ch) {
    // Both cases of the letter are handled as the plain key, so Alt+D and D follow the same rules.
    if (ch == 'd' || ch == 'D') {
        return OnKeyDown('D');
    }
    if (ch == 't' || ch == 'T') {
        return OnKeyDown('T');
    }
    return false;
}

void CPlotwickCtrl::MoveFocus(bool bNext) {
    // GetNextDlgTabItem's second argument asks for the previous item, hence the negation. With no
    // item to go to, the focus stays where it is.
    if (Window* pNext = GetNextDlgTabItem(GetFocus(), !bNext)) {
        pNext->SetFocus();
    }
}

void CPlotwickCtrl::OnContextMenu(Point point) {
    // A dump and LED tuning have no menu, so its commands cannot be chosen while either one runs.
    if (m_bDumpMode || m_iPelnoMode == kModeLedTuning) {
        return;
    }
    // The menu is built anew from its template for each call, so items removed for one graph mode
    // are there again the next time.
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::PlotwickContextMenu());
    platform::Menu* popup = menu->GetSubMenu(0);
    if (!popup) {
        return;
    }
    using platform::MF_BYCOMMAND;
    popup->ModifyMenu(ID_TOGGLE_MODE, MF_BYCOMMAND, ID_TOGGLE_MODE,
                      m_iGraphMode == 1 ? "Switch to Data Plot" : "Switch to Time Plot");
    if (m_iGraphMode == 1) {
        // This insertion goes by position, while the variable items below are addressed by command
        // and are not affected by the shift.
        popup->InsertMenu(1, platform::MF_BYPOSITION | platform::MF_SEPARATOR, 0, "");
        for (int i = 0; i < 4; ++i) {
            const uint32_t iId = ID_SHOW_VAR_1 + static_cast<uint32_t>(i);
            if (TypeOf(i) == kNoVariable) {
                popup->RemoveMenu(iId, MF_BYCOMMAND);
            } else {
                popup->ModifyMenu(iId, MF_BYCOMMAND | (i == m_iCurVar ? platform::MF_CHECKED : 0),
                                  iId, ShortName(TypeOf(i)));
            }
        }
    } else {
        for (uint32_t iId = ID_SHOW_VAR_1; iId <= ID_SHOW_VAR_4; ++iId) {
            popup->RemoveMenu(iId, MF_BYCOMMAND);
        }
    }
    const uint32_t iCommand = platform::TrackContextMenu(*popup, *this, point);
    // Zero means that the menu was closed without a choice. A chosen command is sent with
    // notification code 0, the code under which the constructor registered the handlers.
    if (iCommand != 0) {
        SendMessage(platform::WM_COMMAND, platform::MakeWParam(iCommand, 0), 0);
    }
}

void CPlotwickCtrl::DoCommand(uint32_t iId) {
    if (iId == ID_TOGGLE_MODE) {
        SwitchGraphMode(true);
    } else if (iId >= ID_SHOW_VAR_1 && iId <= ID_SHOW_VAR_4) {
        // The four identifiers follow one another, so the difference is the variable's index from
        // 0 to 3.
        SelectVariable(static_cast<int>(iId - ID_SHOW_VAR_1));
    } else if (iId == ID_RESET_GRAPH) {
        ResetGraph();
        m_events.GraphModeToggled(kGraphModeReset);
    } else if (iId == ID_PREFERENCES) {
        m_events.RequestGraphPreferences();
    }
}

void CPlotwickCtrl::Refresh() {
    // Nothing is painted here; OnDraw does that and clears the mark when it has finished.
    m_bNeedsPaint = true;
}

// ---------------------------------------------------------------------------
// Automation

void CPlotwickCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    m_bModified = true;
}

void CPlotwickCtrl::PelnoMode(int16_t iMode) {
    // Going offline ends the tuning, closes its dialog and clears its results. It returns before
    // the open slot is touched, so that slot keeps the mode it was opened with.
    if (iMode == kModeOffline) {
        if (m_iPelnoMode == kModeLedTuning) {
            LEDTuning(103, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        CloseResultsDialog();
        m_LedResults.Reset();
        m_iPelnoMode = kModeOffline;
        Refresh();
        return;
    }
    // Leaving the offline mode also starts without tuning results from an earlier run.
    if (m_iPelnoMode == kModeOffline) {
        CloseResultsDialog();
        m_LedResults.Reset();
        Refresh();
    }
    m_iPelnoMode = iMode;
    // The open slot was created under the earlier mode. Changing it here makes the new mode show
    // from the sample now being filled, not from the one after it.
    if (GraphSample* slot = SlotToFill()) {
        slot->Mode = iMode;
    }
}

void CPlotwickCtrl::DataFrequency(float fDataFreq) {
    if (fDataFreq == m_fDataInterval) {
        // An unchanged interval returns early, so sending the same value again does not empty the
        // graph.
        return;
    }
    // The value counts seconds from one sample to the next, as GetTimeOriginSeconds uses it.
    // Samples taken at another interval would lie at wrong times, so the graph starts over.
    m_fDataInterval = fDataFreq;
    ResetGraph();
    // The window holds a different number of samples at the new interval.
    if (!m_bDumpMode && m_Ring.Exists()) {
        ResizeRing();
    }
}

void CPlotwickCtrl::RecordTaken(int16_t iType) {
    if (!m_Ring.Exists()) {
        return;
    }
    // Types 0 and 4 mark the sample stored last; the others mark the slot still being filled.
    if (iType == 0 || iType == 4) {
        const int iPos = m_Ring.WritePos();
        // At position 0 nothing has been stored yet, and past the capacity there is no valid last
        // sample to mark.
        if (iPos <= 0 || iPos > m_Ring.Capacity()) {
            return;
        }
        GraphSample& last = m_Ring.At(iPos - 1);
        last.Marker = iType;
        // Takes the drawn count back by one so that the sample is drawn again, now with its
        // marker. With a write position of 10, sample 9 gets the marker and the count falls from
        // 10 to 9.
        m_iTimeDrawn = std::min(m_iTimeDrawn, iPos - 1);
        AddToDataPlot(last, true);
        DrawIncremental();
        Refresh();
        return;
    }
    // Once the full ring has moved on, the drawn traces no longer match the stored samples and
    // their time origin, so the time plot is rebuilt.
    if (!m_bDumpMode && m_Ring.AdvanceIfFull(m_iPelnoMode)) {
        m_bRedrawTimeBg = true;
    }
    if (GraphSample* slot = SlotToFill()) {
        slot->Marker = iType;
        AddToDataPlot(*slot, false);
    }
}

void CPlotwickCtrl::MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD,
                                      float fPAR) {
    if (!m_Ring.Exists()) {
        return;
    }
    if (!m_bDumpMode && m_Ring.AdvanceIfFull(m_iPelnoMode)) {
        m_bRedrawTimeBg = true;
    }
    GraphSample* slot = SlotToFill();
    if (!slot) {
        // Only a full dump ring gets here: start again at its first slot.
        m_Ring.SetWritePos(0);
        *m_Ring.Current() = GraphSample::Opened(m_iPelnoMode);
        return;
    }
    // The indices are the variable types that the preferences name, and they do not follow the
    // order of the arguments.
    slot->Value[0] = fCO2R;
    slot->Value[1] = fCO2D;
    slot->Value[2] = fH2OR;
    slot->Value[3] = fH2OD;
    slot->Value[4] = fPAR;
    // Types 11 and 12 are sums formed here: an fCO2R of 380 and an fCO2D of -12 store 368 under
    // type 11.
    slot->Value[12] = fH2OR + fH2OD;
    slot->Value[11] = fCO2R + fCO2D;
    // Only the measuring mode feeds the data plot from here. It has to happen before the ring
    // advances, while the slot still belongs to this sample.
    if (m_iPelnoMode == kModeMeasure) {
        AddToDataPlot(*slot, true);
    }
    // Closes the sample. Calculated, plug-in and block end values for it must have arrived by now,
    // or they go into the next slot.
    m_Ring.Advance(m_iPelnoMode);
    m_bNewSample = true;
    DrawIncremental();
    Refresh();
}

void CPlotwickCtrl::CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp,
                                        float fGS, float fVPD) {
    if (GraphSample* slot = SlotToFill()) {
        slot->Value[6] = fPN;
        slot->Value[5] = fCi;
        slot->Value[7] = fTrans;
        slot->Value[9] = fLeafTemp;
        slot->Value[8] = fGS;
        slot->Value[10] = fVPD;
    }
}

void CPlotwickCtrl::PluginVariables(int16_t iPluginType, float fVar1, float fVar2) {
    if (GraphSample* slot = SlotToFill()) {
        // A plug-in type other than 1 stores zeros, so these two types have a defined value in the
        // slot.
        slot->Value[13] = iPluginType == 1 ? fVar1 : 0.0f;
        slot->Value[14] = iPluginType == 1 ? fVar2 : 0.0f;
    }
}

void CPlotwickCtrl::DrawRecordBlockEnd(int16_t iType) {
    int iFlags = 0;
    switch (iType) {
        case 32:
            iFlags = 32;
            break;
        // A larger block end includes the smaller ones: 128 gives 224, which DrawBlockEnd shows as
        // three bars.
        case 64:
            iFlags = 64 | 32;
            break;
        case 128:
            iFlags = 128 | 64 | 32;
            break;
        default:
            return;
    }
    if (GraphSample* slot = SlotToFill()) {
        // kNone stands for no block end and is replaced, not combined. Later calls for the same
        // slot add their flags, so 32 followed by 64 gives 96.
        slot->BlockEnd = slot->BlockEnd == GraphSample::kNone ? iFlags : (slot->BlockEnd | iFlags);
        Refresh();
    }
}

int CPlotwickCtrl::LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                                    int16_t iPluginType) {
    if (m_bDumpMode || szSetFileName.empty()) {
        return 0;
    }
    CSetFile setFile;
    const bool bRead = setFile.GetDetails(szSetFileName, iIndex, iID, 0, 1) == 1;
    // A set that cannot be read is replaced by the defaults. These are still applied below,
    // although the result is then 0.
    if (!bRead) {
        setFile.SetDefaultSet(0);
    }

    PlotDefinitions definitions;
    // Asks the container about one add-on type at a time. A type that is not filled in keeps its
    // empty definition, and a plug-in type other than 1 leaves them all empty.
    for (size_t i = 0; i < definitions.size(); ++i) {
        const int16_t iAsked = static_cast<int16_t>(CGraphVarTable::kFirstAddOnType + i);
        definitions[i] = PlotDefinition{};
        if (iPluginType != 1) {
            continue;
        }
        int16_t iVarIdx = iAsked;
        int16_t iMax = 0;
        int16_t iMin = 0;
        int16_t iDefaultMax = 0;
        int16_t iDefaultMin = 0;
        std::string szShort;
        std::string szLong;
        std::string szUnits;
        m_events.GetPluginGraphParams(iPluginType, iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin,
                                      szShort, szLong, szUnits);
        // The handler answers through its reference arguments. Leaving iVarIdx as it was accepts
        // the variable, and a changed value means that it has none of this type.
        if (iVarIdx != iAsked) {
            continue;
        }
        PlotDefinition& d = definitions[i];
        d.Type = iAsked;
        d.ShortName = FirstChars(szShort, PlotDefinition::kShortNameBytes - 1);
        d.LongName = FirstChars(szLong, PlotDefinition::kLongNameBytes - 1);
        d.Units = FirstChars(szUnits, PlotDefinition::kUnitsBytes - 1);
        d.MinLimit = iMin;
        d.MaxLimit = iMax;
        d.DefaultMax = iDefaultMax;
        d.DefaultMin = iDefaultMin;
    }
    m_PlotDefs = definitions;

    // The preferences are checked against the definitions just collected, and copied only after
    // that, since the check works on the set file's own copy.
    setFile.CheckGraphPrefs(iPluginType, definitions);
    m_Prefs = setFile.m_Graph;
    RebuildPlotOrder();

    // The new preferences may have another time span, and with it another number of samples in the
    // window.
    ResizeRing();
    m_bRelayout = m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = true;

    if (!bRead) {
        return 0;
    }
    m_szSetFileName = szSetFileName;
    m_iSetIndex = iIndex;
    // The new set may leave the selected variable unused; variable 0 then takes over. ClearDisplay
    // follows because it rebuilds the plot order with the final choice.
    if (TypeOf(m_iCurVar) == kNoVariable) {
        m_iCurVar = 0;
    }
    ClearDisplay();
    Refresh();
    return 1;
}

void CPlotwickCtrl::ResetGraph() {
    // A dump keeps its samples until DumpComplete.
    if (m_bDumpMode) {
        return;
    }
    EmptyDisplay();
    m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = true;
    Refresh();
}

void CPlotwickCtrl::ToggleGraphMode() {
    SwitchGraphMode(false);
}

// Callers see the opposite numbering: the time plot is 1 inside and 0 outside, the data plot 0
// inside and 1 outside. The event in SwitchGraphMode uses the outside numbers too.
int16_t CPlotwickCtrl::GetGraphMode() {
    return m_iGraphMode == 1 ? 0 : 1;
}

void CPlotwickCtrl::GraphToDump(int16_t iExpectedTotal) {
    EmptyDisplay();
    // Has to be set before ResizeRing, because WindowCapacity picks the dump size or the time
    // window by it.
    m_bDumpMode = true;
    // Two slots more than announced: 100 gives 102 and -1 gives 1. From -2 down the size is 2, so
    // it stays positive.
    m_iDumpSize = iExpectedTotal <= -2 ? 2 : iExpectedTotal + 2;
    m_Ring.Free();
    // A dump is shown in the time plot. The switch is made without an event, as no user asked for
    // it.
    if (m_iGraphMode == 0) {
        SwitchGraphMode(false);
    }
    if (m_pModeButton) {
        // Disabled before the focus moves: focusing the control runs OnSetFocus, which would hand
        // the focus straight back to a mode button that is still enabled.
        m_pModeButton->Disable();
        FocusAwayFrom(m_pModeButton.get());
    }
    ResizeRing();
    Refresh();
}

void CPlotwickCtrl::DumpComplete() {
    m_Ring.Free();
    // Cleared before ResizeRing, so that the ring gets the size of the time window again.
    m_bDumpMode = false;
    ResizeRing();
    // ResizeRing may already have drawn and lowered the redraw flags; emptying the display
    // afterwards raises them again.
    EmptyDisplay();
    if (m_pModeButton) {
        m_pModeButton->Enable();
    }
    Refresh();
}

void CPlotwickCtrl::RecordingMode(int16_t iMode) {
    // Applies to samples added from now on; the points already in the data plot are not gone
    // through again.
    m_bRecordsOnly = iMode == 1;
    Refresh();
}

int16_t CPlotwickCtrl::LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD,
                                 float fPAR_LEDA, float fLEDB, float fLEDC, int16_t iProbePresent,
                                 int16_t iStatusCode) {
    // Outside the tuning mode, actions other than 102 and 144 count as 103. The tuning mode must
    // therefore be set first: a reading sent while offline is not stored, but clears the results
    // and returns 1.
    if (m_iPelnoMode != kModeLedTuning && iAction != 102 && iAction != 144) {
        iAction = 103;
    }
    switch (iAction) {
        case 100: {
            m_iPelnoMode = kModeLedTuning;
            // fPAR_LEDA has two uses: here it is the PAR of one reading, and in action 101 the
            // first of the three result values.
            const int iResult = m_LedResults.AddReading(iCount, iType, ToInt16(fAD),
                                                        ToInt16(fPAR_LEDA), iStatusCode);
            if (IsResultsDialogOpen()) {
                m_pResultsDlg->Refresh();
            }
            Refresh();
            return static_cast<int16_t>(iResult);
        }
        case 101: {
            m_iPelnoMode = kModeLedTuning;
            m_LedResults.SetResults(fPAR_LEDA, fLEDB, fLEDC);
            const bool bFailed = m_LedResults.HasFailed();
            if (bFailed) {
                // The message is posted, not handled here, so this call can return its result
                // before the modal dialog starts to run.
                PostMessage(UM_SHOW_TUNING_RESULTS, static_cast<uintptr_t>(-1), -1);
            }
            if (IsResultsDialogOpen()) {
                m_pResultsDlg->Refresh();
            }
            Refresh();
            return bFailed ? 0 : 1;
        }
        case 102:
            // Widening through intptr_t keeps the sign in the unsigned wParam, and the handler
            // casts back the same way, so -1 arrives as -1.
            PostMessage(UM_SHOW_TUNING_RESULTS,
                        static_cast<uintptr_t>(static_cast<intptr_t>(iProbePresent)), iStatusCode);
            return 1;
        case 103:
            CloseResultsDialog();
            m_LedResults.Reset();
            Refresh();
            return 1;
        case 144:
            m_LedResults.SetExpectedLightUnit(iType);
            return 1;
        default:
            return 0;
    }
}

int16_t CPlotwickCtrl::GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop,
                                   int16_t& psRight, int16_t& psBottom) {
    (void)iPosition;
    // The answer comes from the layout, which has to be brought up to date first.
    EnsureBackgrounds();
    const Layout& l = m_Layout;
    psLeft = 0;
    psTop = 0;
    // This is the x of the dividing line that DrawBackground draws left of the mode button, so the
    // rectangle is the free part of the header.
    psRight = static_cast<int16_t>(m_iWidth - l.swatch.Width() - 2 * l.m - l.H);
    psBottom = static_cast<int16_t>(l.H + 2 * l.m);
    return 0;
}

int16_t CPlotwickCtrl::GetCurVar() {
    // The data plot has no selected variable, so it reports kNoVariable.
    return static_cast<int16_t>(m_iGraphMode == 1 ? TypeOf(m_iCurVar) : kNoVariable);
}

// ---------------------------------------------------------------------------
// Samples

GraphSample* CPlotwickCtrl::SlotToFill() {
    // Null means that there is no ring or no open slot in it, and callers have to test for it.
    return m_Ring.Exists() ? m_Ring.Current() : nullptr;
}

void CPlotwickCtrl::AddToDataPlot(const GraphSample& sample, bool bAdvance) {
    // A true result means that the points on the surface are out of date, so they have to be drawn
    // again from the first.
    if (m_DataPlot.Add(sample, bAdvance, m_bRecordsOnly)) {
        m_bRedrawDataBg = true;
        m_bRedrawTimeBg = true;
    }
}

int CPlotwickCtrl::WindowCapacity() const {
    return m_bDumpMode ? m_iDumpSize
                       : CGraphSampleRing::CapacityFor(m_Prefs.TimeSpan, m_fDataInterval);
}

void CPlotwickCtrl::ResizeRing() {
    // The layout's pixels per sample depend on the capacity, so a resize calls for a new layout as
    // well as a full redraw.
    m_Ring.Resize(WindowCapacity(), m_iPelnoMode);
    m_fWindowLength = static_cast<float>(m_Ring.Capacity()) * m_fDataInterval * (1.0f / 60) * 0.1f;
    m_bRelayout = m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = true;
    m_iTimeDrawn = 0;
    m_iDataDrawn = 0;
    DrawIncremental();
}

double CPlotwickCtrl::GetTimeOriginSeconds() const {
    // Each sample that the ring has dropped moves the left end of the time axis on by one
    // interval.
    return static_cast<double>(m_Ring.DroppedSamples()) * static_cast<double>(m_fDataInterval);
}

// Empties the stored samples and points themselves, whereas ClearDisplay drops just the pictures
// of them.
void CPlotwickCtrl::EmptyDisplay() {
    m_Ring.Empty(m_iPelnoMode);
    m_DataPlot.Empty();
    m_iTimeDrawn = 0;
    m_iDataDrawn = 0;
    m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = true;
}

// The samples stay. With the surfaces gone, the next drawing rebuilds them and draws the stored
// samples again from the first.
void CPlotwickCtrl::ClearDisplay() {
    m_pTimeBg.reset();
    m_pDataBg.reset();
    m_iTimeDrawn = 0;
    m_iDataDrawn = 0;
    RebuildPlotOrder();
}

// The selected variable comes last so that its trace lies on top: with variable 1 selected the
// order is 0, 2, 3, 1. It is entered even without a type, and DrawTraces then skips it. Call this
// after a change of selection or preferences.
void CPlotwickCtrl::RebuildPlotOrder() {
    m_PlotOrder.clear();
    for (int i = 0; i < 4; ++i) {
        if (i != m_iCurVar && TypeOf(i) != kNoVariable) {
            m_PlotOrder.emplace_back(i, TypeOf(i));
        }
    }
    m_PlotOrder.emplace_back(m_iCurVar, TypeOf(m_iCurVar));
}

// ---------------------------------------------------------------------------
// Graph mode and variables

int CPlotwickCtrl::TypeOf(int iVar) const {
    // An index out of range counts as an unused variable.
    return iVar >= 0 && iVar < 4 ? m_Prefs.TimePlotVar[static_cast<size_t>(iVar)] : kNoVariable;
}

std::string CPlotwickCtrl::ShortName(int iType) const {
    return CGraphVarTable(m_PlotDefs).GetName(iType, 1);
}

void CPlotwickCtrl::SetVarButtonCaption() {
    if (m_pVarButton) {
        m_pVarButton->SetWindowText(ShortName(TypeOf(m_iCurVar)));
    }
}

// Mode 1 is the time plot and 0 the data plot. The variable button belongs to the time plot and is
// hidden in the other.
void CPlotwickCtrl::SwitchGraphMode(bool bByUser) {
    if (m_iGraphMode == 1) {
        m_iGraphMode = 0;
        if (m_pModeButton && m_pVarButton) {
            m_pModeButton->SetWindowText(m_strings.Caption(kStringTimeCaption));
            // The focus has to leave first, or it would stay on a disabled and hidden button.
            FocusAwayFrom(m_pVarButton.get());
            m_pVarButton->Disable();
            m_pVarButton->ShowWindow(platform::SW_HIDE);
        }
        m_iDataDrawn = 0;
        ClearDisplay();
    } else {
        m_iGraphMode = 1;
        if (m_pModeButton && m_pVarButton) {
            m_pModeButton->SetWindowText(m_strings.Caption(kStringDataCaption));
            m_pVarButton->Enable();
            m_pVarButton->ShowWindow(platform::SW_SHOW);
        }
    }
    // The container hears of switches made by the user, but not of those it asked for through
    // ToggleGraphMode.
    if (bByUser) {
        m_events.GraphModeToggled(static_cast<int16_t>(m_iGraphMode == 0 ? 1 : 0));
    }
    Refresh();
}

void CPlotwickCtrl::SelectVariable(int iVar) {
    m_iCurVar = iVar;
    RebuildPlotOrder();
    SetVarButtonCaption();
    m_bRedrawAxes = true;
    m_bRedrawTimeBg = true;
    // All samples are drawn again, because the order of the traces, the scale and the mode labels
    // depend on the selected variable.
    m_iTimeDrawn = 0;
    DrawIncremental();
    Refresh();
}

void CPlotwickCtrl::StepVariable() {
    int iVar = m_iCurVar;
    // Goes round the four variables past the unused ones: from 1, with 2 unused, it arrives at 3.
    // The fourth step is back at the start, so a single variable in use stays selected.
    for (int i = 0; i < 4; ++i) {
        iVar = (iVar + 1) % 4;
        if (TypeOf(iVar) != kNoVariable) {
            break;
        }
    }
    SelectVariable(iVar);
}

// ---------------------------------------------------------------------------
// LED tuning

void CPlotwickCtrl::CloseResultsDialog() {
    // Only asks the dialog to end. ShowTuningResults releases the pointer when DoModal returns.
    if (m_pResultsDlg) {
        m_pResultsDlg->EndDialog(platform::IDCANCEL);
    }
}

void CPlotwickCtrl::ShowTuningResults(int iProbePresent, int iStatus) {
    m_LedResults.SetRequestValues(iProbePresent, iStatus);
    // A request while the dialog is up refreshes it and does not start a second modal run.
    if (m_pResultsDlg) {
        m_pResultsDlg->Refresh();
        return;
    }
    const std::string szHelp = CFileHelper::JoinPath(m_szAppPath, "Help/Pelno2.hlp");
    // Modal for the window that holds the control, as the framework makes it.
    const auto run =
        std::make_shared<CLedTuneResultsDlg>(GetTopLevelParent(), szHelp, &m_LedResults);
    // The local pointer keeps the dialog alive through DoModal even if OnDestroy releases the
    // member meanwhile.
    m_pResultsDlg = run;
    // The control can be destroyed while the dialog runs. After an expired token no member may be
    // touched.
    const std::weak_ptr<void> alive = AliveToken();
    run->DoModal();
    if (alive.expired()) {
        return;
    }
    m_pResultsDlg.reset();
    Refresh();
}

// ---------------------------------------------------------------------------
// Layout and drawing

void CPlotwickCtrl::DoLayout() {
    Layout& l = m_Layout;
    l.client = {0, 0, m_iWidth, m_iHeight};
    l.plot = l.client;
    m_LabelFont = LabelFont(m_Prefs.FontSize);
    m_events.NewGraphFont(static_cast<int16_t>(m_Prefs.FontSize));
    const platform::Size label = m_LabelFont.Extent(m_strings.Caption(kStringLabelSize));
    l.labelWidth = label.cx;
    l.labelHeight = label.cy;
    l.descent = m_LabelFont.Metrics().descent;
    l.H = std::max(l.labelHeight, kMinHeader);
    // The margin is a quarter of the header height, held between 5 and 7: a height of 23 gives 5
    // and 26 gives 6.
    l.m = std::clamp(l.H / 4, 5, 7);
    // The column of value labels reaches the font's descent below the plot, and the row beneath
    // starts one margin below it. A margin smaller than the descent would make them overlap.
    if (l.m < l.descent) {
        l.m = l.descent + 1;
    }
    const int H = l.H;
    const int m = l.m;
    // In a window of 400 by 300, with H 23, m 5 and labels of 30 by 16, the plot runs from 5 to
    // 355 across and from 38 to 274 down.
    l.plot.left += m;
    l.plot.top += H + 3 * m;
    l.plot.right -= l.labelWidth + 3 * m;
    l.plot.bottom -= l.labelHeight + 2 * m;

    const int iSwatchLeft = m_iWidth - 2 * (H + m) + 1;
    // In that same window the swatch starts at 345 and the variable button covers 349 to 395
    // inside it, so the colour shows as a border. The mode button takes 317 to 340.
    l.swatch = {iSwatchLeft, 1, m_iWidth, H + 2 * m};
    if (m_pModeButton && m_pVarButton) {
        m_pVarButton->MoveWindow(Rect{m_iWidth - 2 * (H + m) + m, m, m_iWidth - m, H + m});
        m_pModeButton->MoveWindow(Rect{iSwatchLeft - m - H, m, iSwatchLeft - m, H + m});
        m_pModeButton->SetWindowText(
            m_strings.Caption(m_iGraphMode == 1 ? kStringDataCaption : kStringTimeCaption));
    }

    // Small windows still get a plot larger than two labels, even if it then reaches beyond the
    // window; this keeps the divisions below from a zero or negative size.
    if (l.plot.Width() < 2 * l.labelWidth + 1) {
        l.plot.right = l.plot.left + 2 * l.labelWidth + 1;
    }
    if (l.plot.Height() < 2 * l.labelHeight + 1) {
        l.plot.bottom = l.plot.top + 2 * l.labelHeight + 1;
    }
    // With an even width the line that halves the plot falls on a whole pixel.
    if (l.plot.Width() % 2 != 0) {
        ++l.plot.right;
    }

    const double width = l.plot.Width();
    const double height = l.plot.Height();
    const int iSamples = m_Ring.Exists() ? m_Ring.Capacity() : WindowCapacity();
    // 350 pixels for 700 samples make 0.5 pixel a sample; neighbouring samples may then share a
    // column.
    l.pixelsPerSample = width / std::max(iSamples, 1);
    // A range that is not positive would divide by zero; such a trace lies
    // on the bottom line instead.
    auto perUnit = [](double length, int iMax, int iMin) {
        return iMax > iMin ? length / (iMax - iMin) : 0.0;
    };
    for (size_t i = 0; i < 4; ++i) {
        l.pixelsPerUnit[i] = perUnit(height, m_Prefs.TimePlotMax[i], m_Prefs.TimePlotMin[i]);
    }
    l.xPixelsPerUnit = perUnit(width, m_Prefs.DataPlotXMax, m_Prefs.DataPlotXMin);
    l.yPixelsPerUnit = perUnit(height, m_Prefs.DataPlotYMax, m_Prefs.DataPlotYMin);
    m_bRelayout = false;
}

void CPlotwickCtrl::EnsureBackgrounds() {
    if (!m_bCreated) {
        return;
    }
    bool bFull = false;
    // A missing surface also forces a new layout, since the size may be what has changed.
    if (!m_pTimeBg || !m_pDataBg) {
        m_bRelayout = true;
        bFull = true;
    }
    if (!m_bDumpMode && m_Ring.Exists() && m_Ring.WritePos() > m_Ring.Capacity()) {
        bFull = true;
    }
    // One raised flag is enough: FullRedraw rebuilds both surfaces whichever it was.
    if (bFull || m_bRelayout || m_bRedrawTimeBg || m_bRedrawDataBg || m_bRedrawAxes) {
        FullRedraw();
    }
}

void CPlotwickCtrl::DrawIncremental() {
    if (!m_bCreated) {
        return;
    }
    // Has to be read before EnsureBackgrounds, which lowers the flags and creates missing
    // surfaces.
    const bool bHadBackgrounds = m_pTimeBg && m_pDataBg && !m_bRelayout && !m_bRedrawTimeBg &&
                                 !m_bRedrawDataBg && !m_bRedrawAxes;
    EnsureBackgrounds();
    const int iStored = m_Ring.Exists() ? std::min(m_Ring.WritePos(), m_Ring.Capacity()) : 0;
    // The counters are compared as well because GetPosition can rebuild the surfaces without
    // drawing a sample on them.
    if (m_bNewSample || !bHadBackgrounds || m_iTimeDrawn < iStored ||
        m_iDataDrawn < m_DataPlot.Count()) {
        DrawTraces();
        DrawPoints();
        m_bNewSample = false;
    }
}

void CPlotwickCtrl::FullRedraw() {
    // The layout comes first, as everything drawn below takes its places from it.
    if (m_bRelayout) {
        DoLayout();
    }
    const platform::Size size{std::max(m_iWidth, 1), std::max(m_iHeight, 1)};
    m_pTimeBg = std::make_unique<platform::OffscreenSurface>(size);
    // The kept places belong to labels on the old surface and would block room on the new one.
    m_ModeLabels.clear();
    DrawBackground(*m_pTimeBg, false);
    DrawTimeAxes(*m_pTimeBg);
    m_pDataBg = std::make_unique<platform::OffscreenSurface>(size);
    DrawBackground(*m_pDataBg, true);
    DrawDataAxes(*m_pDataBg);
    // No samples are drawn here; the zero counters make the next DrawTraces and DrawPoints start
    // from the first one.
    m_iTimeDrawn = 0;
    m_iDataDrawn = 0;
    // Values that no real point has, so that the first point is not taken for a repeat.
    m_LastDataPoint = {-1, -1};
    m_iLastDataMarker = -2;
    SetVarButtonCaption();
    m_bRedrawTimeBg = m_bRedrawDataBg = m_bRedrawAxes = false;
}

void CPlotwickCtrl::DrawBackground(Canvas& dc, bool bDataPlot) const {
    const Layout& l = m_Layout;
    const int H = l.H;
    const int m = l.m;
    dc.FillSolidRect(l.client, kWhite);
    dc.FrameRect(l.client, Brush::Solid(kBlack));
    dc.SelectPen(Pen::Solid(1, kBlack));
    dc.MoveTo(0, H + 2 * m);
    dc.LineTo(m_iWidth, H + 2 * m);
    const int iDivider = l.swatch.left - 2 * m - H;
    dc.MoveTo(iDivider, 0);
    dc.LineTo(iDivider, H + 2 * m);

    int iStep = 1;
    int iDivisions = GridDivisions(false, l.plot.Height(), l.labelHeight, iStep);
    for (int k = 0; k <= iDivisions; ++k) {
        // The last line is drawn whatever the step, so the grid is closed at its far side.
        if (k % iStep != 0 && k != iDivisions) {
            continue;
        }
        const int y = l.plot.top + k * l.plot.Height() / iDivisions;
        dc.MoveTo(l.plot.left, y);
        // The lines run one margin past the plot and so serve as ticks towards the labels.
        dc.LineTo(l.plot.right + m, y);
    }
    iDivisions = GridDivisions(false, l.plot.Width(), l.labelWidth, iStep);
    for (int k = 0; k <= iDivisions; ++k) {
        if (k % iStep != 0 && k != iDivisions) {
            continue;
        }
        const int x = l.plot.left + k * l.plot.Width() / iDivisions;
        dc.MoveTo(x, l.plot.top);
        dc.LineTo(x, l.plot.bottom + m);
    }

    // Where the time plot has its coloured swatch and variable button, the data plot names its two
    // variables, y at the top right and x at the bottom left.
    if (bDataPlot) {
        dc.FillSolidRect(l.swatch, kWhite);
        dc.MoveTo(l.swatch.left, l.swatch.top);
        dc.LineTo(l.swatch.left, l.swatch.bottom);
        dc.MoveTo(l.swatch.right - 1, l.swatch.top);
        dc.LineTo(l.swatch.right - 1, l.swatch.bottom);
        dc.SelectFont(m_LabelFont);
        dc.SetBkMode(platform::TRANSPARENT);
        dc.SetTextColor(kBlack);
        Rect names = l.swatch;
        names.Deflate(m, 1);
        dc.DrawText(ShortName(m_Prefs.DataPlotY), names,
                    platform::DT_RIGHT | platform::DT_TOP | platform::DT_SINGLELINE);
        dc.DrawText(ShortName(m_Prefs.DataPlotX), names,
                    platform::DT_LEFT | platform::DT_BOTTOM | platform::DT_SINGLELINE);
    }
}

void CPlotwickCtrl::DrawTimeAxes(Canvas& dc) const {
    using platform::DT_BOTTOM;
    using platform::DT_CENTER;
    using platform::DT_LEFT;
    using platform::DT_NOCLIP;
    using platform::DT_RIGHT;
    using platform::DT_SINGLELINE;
    using platform::DT_VCENTER;

    const Layout& l = m_Layout;
    const int m = l.m;
    dc.FillSolidRect(l.swatch, VarColour(m_iCurVar));
    if (m_pVarButton) {
        Rect around = m_pVarButton->GetWindowRect();
        // A white line around the button sets it off from the variable's colour.
        around.Inflate(1, 1);
        dc.FrameRect(around, Brush::Solid(kWhite));
    }
    dc.FrameRect(l.swatch, Brush::Solid(kBlack));

    dc.SelectFont(m_LabelFont);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    const Rect column{l.plot.right + m, l.plot.top - l.descent, m_iWidth - m,
                      std::min(l.plot.bottom + l.descent, m_iHeight - 1)};
    // Clears the strip beyond the ends of the ticks before the labels are written on it.
    dc.FillSolidRect(column, kWhite);
    const int x = l.plot.right + 2 * m;
    const int w = l.labelWidth;
    const int iVar = std::clamp(m_iCurVar, 0, 3);
    const int iMax = m_Prefs.TimePlotMax[static_cast<size_t>(iVar)];
    const int iMin = m_Prefs.TimePlotMin[static_cast<size_t>(iVar)];
    dc.DrawText(platform::Format("%d", iMax),
                Rect{x, l.plot.top - l.descent, x + w, l.plot.top - l.descent + l.labelHeight},
                DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    dc.DrawText(
        platform::Format("%d", iMin),
        Rect{x, l.plot.bottom + l.descent - l.labelHeight, x + w, l.plot.bottom + l.descent},
        DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    int iStep = 1;
    int iDivisions = GridDivisions(true, l.plot.Height(), l.labelHeight, iStep);
    // A range that ten does not divide gets one decimal: 0 to 25 in ten parts has steps of 2.5.
    const bool bTenths = (iMax - iMin) % 10 != 0;
    for (int k = 1; k < iDivisions; ++k) {
        if (k % iStep != 0) {
            continue;
        }
        const int y = l.plot.top + k * l.plot.Height() / iDivisions;
        const double value =
            static_cast<double>(iDivisions - k) * (iMax - iMin) / iDivisions + iMin;
        dc.DrawText(platform::Format(bTenths ? "%.1f" : "%.0f", value),
                    Rect{x, y - l.labelHeight / 2, x + w, y - l.labelHeight / 2 + l.labelHeight},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }

    // The time row below the plot.
    const int iRowTop = l.plot.bottom + m;
    const Rect row{1, iRowTop, m_iWidth - 1, std::min(iRowTop + l.labelHeight, m_iHeight - 1)};
    dc.FillSolidRect(row, kWhite);
    const Rect line{l.plot.left, iRowTop, l.plot.right, iRowTop + l.labelHeight};
    // Whole seconds, so that 75 samples of 1.6 s move the origin by exactly 2:00.
    const int64_t iOrigin = std::llround(GetTimeOriginSeconds());
    const int64_t iWindow =
        std::llround(static_cast<double>(m_Ring.Capacity()) * static_cast<double>(m_fDataInterval));
    dc.DrawText(m_bDumpMode ? std::string("0%") : ClockText(iOrigin), line,
                DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    iDivisions = std::max(GridDivisions(true, l.plot.Width(), l.labelWidth, iStep), 1);
    const int64_t iStepSeconds = std::llround(static_cast<double>(iWindow) / iDivisions);
    for (int k = 1; k < iDivisions; ++k) {
        if (k % iStep != 0) {
            continue;
        }
        std::string text;
        if (m_bDumpMode) {
            text = platform::Format("%d%%", k * 100 / iDivisions);
        } else {
            const int64_t iAt = iOrigin + k * iStepSeconds;
            // ClockText shows no seconds, so a division off the whole minute gets no label. A
            // window of 300 seconds in ten parts has steps of 30, and from an origin of 0 just the
            // even divisions qualify.
            if (iAt % 60 != 0) {
                continue;
            }
            text = ClockText(iAt);
        }
        // This is the division's centre; the text rectangle reaches one label width to either
        // side, so the centred text stands under its line.
        const int xc = l.plot.left +
                       static_cast<int>(static_cast<double>(k) / iDivisions * l.plot.Width() -
                                        l.labelWidth / 2.0) +
                       l.labelWidth / 2;
        dc.DrawText(text, Rect{xc - w, iRowTop, xc + w, iRowTop + l.labelHeight},
                    DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    // The window length is cut to whole minutes: 1230 seconds add 1200 to the origin.
    dc.DrawText(m_bDumpMode ? std::string("100%") : ClockText(iOrigin + iWindow / 60 * 60), line,
                DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
}

void CPlotwickCtrl::DrawDataAxes(Canvas& dc) const {
    using platform::DT_BOTTOM;
    using platform::DT_CENTER;
    using platform::DT_LEFT;
    using platform::DT_NOCLIP;
    using platform::DT_RIGHT;
    using platform::DT_SINGLELINE;
    using platform::DT_VCENTER;

    const Layout& l = m_Layout;
    const int m = l.m;
    dc.SelectFont(m_LabelFont);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(kBlack);
    const Rect column{l.plot.right + m, l.plot.top - l.descent, m_iWidth - m,
                      std::min(l.plot.bottom + l.descent, m_iHeight - 1)};
    dc.FillSolidRect(column, kWhite);
    const int x = l.plot.right + 2 * m;
    const int w = l.labelWidth;
    const int iYMax = m_Prefs.DataPlotYMax;
    const int iYMin = m_Prefs.DataPlotYMin;
    dc.DrawText(platform::Format("%d", iYMax),
                Rect{x, l.plot.top - l.descent, x + w, l.plot.top - l.descent + l.labelHeight},
                DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    dc.DrawText(
        platform::Format("%d", iYMin),
        Rect{x, l.plot.bottom + l.descent - l.labelHeight, x + w, l.plot.bottom + l.descent},
        DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    int iStep = 1;
    int iDivisions = GridDivisions(true, l.plot.Height(), l.labelHeight, iStep);
    for (int k = 1; k < iDivisions; ++k) {
        if (k % iStep != 0) {
            continue;
        }
        const int y = l.plot.top + k * l.plot.Height() / iDivisions;
        // Labels of the data plot are whole numbers with the fraction cut off: 0 to 25 in four
        // parts gives 18 for k = 1, from 18.75.
        const int value =
            static_cast<int>(iYMax - static_cast<double>(k) * (iYMax - iYMin) / iDivisions);
        dc.DrawText(platform::Format("%d", value),
                    Rect{x, y - l.labelHeight / 2, x + w, y - l.labelHeight / 2 + l.labelHeight},
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }

    const int iRowTop = l.plot.bottom + m;
    const Rect row{1, iRowTop, m_iWidth - 1, std::min(iRowTop + l.labelHeight, m_iHeight - 1)};
    dc.FillSolidRect(row, kWhite);
    const Rect line{l.plot.left, iRowTop, l.plot.right, iRowTop + l.labelHeight};
    const int iXMax = m_Prefs.DataPlotXMax;
    const int iXMin = m_Prefs.DataPlotXMin;
    dc.DrawText(platform::Format("%d", iXMin), line, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    iDivisions = std::max(GridDivisions(true, l.plot.Width(), l.labelWidth, iStep), 1);
    for (int k = 1; k < iDivisions; ++k) {
        if (k % iStep != 0) {
            continue;
        }
        // Counts up from the left, unlike the vertical axis: 0 to 25 in four parts gives 6 for k =
        // 1, from 6.25.
        const int value =
            static_cast<int>(static_cast<double>(iXMax - iXMin) / iDivisions * k) + iXMin;
        const int xc = l.plot.left +
                       static_cast<int>(static_cast<double>(k) / iDivisions * l.plot.Width() -
                                        l.labelWidth / 2.0) +
                       l.labelWidth / 2;
        dc.DrawText(platform::Format("%d", value),
                    Rect{xc - w, iRowTop, xc + w, iRowTop + l.labelHeight},
                    DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.DrawText(platform::Format("%d", iXMax), line, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
}

int CPlotwickCtrl::YOf(double value, double minimum, double pixelsPerUnit) const {
    const Rect& plot = m_Layout.plot;
    const int y = plot.bottom - Pixels((value - minimum) * pixelsPerUnit);
    return std::clamp(y, plot.top, plot.bottom);
}

void CPlotwickCtrl::DrawTraces() {
    if (!m_pTimeBg || !m_Ring.Exists()) {
        return;
    }
    Canvas& dc = *m_pTimeBg;
    const Layout& l = m_Layout;
    // Samples below the write position are complete; the slot being filled is not drawn yet.
    const int iEnd = std::min(m_Ring.WritePos(), m_Ring.Capacity());
    const int iStart = std::clamp(m_iTimeDrawn, 0, iEnd);
    // Block ends belong to all traces alike, so the first one draws them and the later traces lie
    // over the bars.
    bool bFirst = true;
    for (const auto& [iVar, iType] : m_PlotOrder) {
        if (!IsPlotType(iType)) {
            continue;
        }
        const size_t v = static_cast<size_t>(iVar);
        const Color colour = VarColour(iVar);
        const double minimum = m_Prefs.TimePlotMin[v];
        // Carries on with the mode of the sample drawn last, so that a further pass does not take
        // it for a change and label it again. At the start, any mode other than measuring counts
        // as a change.
        int iPenMode = iStart == 0 ? kModeMeasure : m_Ring.At(iStart - 1).Mode;
        dc.SelectPen(Pen::Solid(TraceWidth(iPenMode), colour));
        Point previous = m_LastPoint[v];
        for (int i = iStart; i < iEnd; ++i) {
            const GraphSample& s = m_Ring.At(i);
            const char* szLabel = nullptr;
            if (s.Mode != iPenMode) {
                iPenMode = s.Mode;
                dc.SelectPen(Pen::Solid(TraceWidth(iPenMode), colour));
                // One label for each change is enough, and it goes to the selected variable's
                // trace.
                if (iVar == m_iCurVar) {
                    szLabel = ModeLabel(iPenMode);
                }
            }
            const int x = l.plot.left + Pixels(i * l.pixelsPerSample);
            const int y = YOf(s.Value[static_cast<size_t>(iType)], minimum, l.pixelsPerUnit[v]);
            // The first sample has no predecessor. Starting at its own height avoids a line from a
            // point left by earlier drawing.
            if (i == 0) {
                previous = {l.plot.left, y};
            }
            dc.MoveTo(previous);
            dc.LineTo(x, y);
            previous = {x, y};
            if (szLabel) {
                DrawModeLabel(dc, szLabel, i, x, y, colour);
            }
            if (s.Marker != GraphSample::kNone) {
                // Markers are drawn with a thin pen, after which the pen of the trace comes back
                // for the next segment.
                const Pen pen = dc.SelectPen(Pen::Solid(1, colour));
                DrawMarker(dc, s.Marker, x, y);
                dc.SelectPen(pen);
            }
            if (s.BlockEnd != GraphSample::kNone && bFirst) {
                DrawBlockEnd(dc, s.BlockEnd, x);
            }
        }
        // The next pass continues the line from here, without reading the earlier samples again.
        m_LastPoint[v] = previous;
        bFirst = false;
    }
    m_iTimeDrawn = iEnd;
}

void CPlotwickCtrl::DrawPoints() {
    if (!m_pDataBg) {
        return;
    }
    Canvas& dc = *m_pDataBg;
    const Layout& l = m_Layout;
    const int iX = m_Prefs.DataPlotX;
    const int iY = m_Prefs.DataPlotY;
    const int iCount = m_DataPlot.Count();
    if (IsPlotType(iX) && IsPlotType(iY)) {
        dc.SelectPen(Pen::Solid(1, kBlack));
        for (int i = std::clamp(m_iDataDrawn, 0, iCount); i < iCount; ++i) {
            const GraphSample& s = m_DataPlot.At(i);
            const int x = std::clamp(
                l.plot.left + Pixels((s.Value[static_cast<size_t>(iX)] - m_Prefs.DataPlotXMin) *
                                     l.xPixelsPerUnit),
                l.plot.left, l.plot.right);
            const int y =
                YOf(s.Value[static_cast<size_t>(iY)], m_Prefs.DataPlotYMin, l.yPixelsPerUnit);
            const int iMarker = s.Marker;
            // A point on the same pixel with the same marker would change nothing. With another
            // marker it is drawn over the last one.
            if (Point{x, y} == m_LastDataPoint && iMarker == m_iLastDataMarker) {
                continue;
            }
            // A point without a record marker is a cross.
            DrawMarker(dc, iMarker == GraphSample::kNone ? -1 : iMarker, x, y);
            m_LastDataPoint = {x, y};
            m_iLastDataMarker = iMarker;
        }
    }
    // Counted as drawn even if an axis has no plottable type; otherwise DrawIncremental would keep
    // finding points to draw.
    m_iDataDrawn = iCount;
}

void CPlotwickCtrl::DrawModeLabel(Canvas& dc, const char* szText, int iSample, int x, int y,
                                  Color colour) {
    const Rect& plot = m_Layout.plot;
    const platform::Font font{"Arial", 10, platform::FW_NORMAL};
    const platform::Size ext = font.Extent(szText);
    // The box is centred on the trace and, once widened by 2, ends exactly at the x of the mode
    // change.
    Rect box{x - 2 - ext.cx, y - ext.cy / 2, x - 2, y - ext.cy / 2 + ext.cy};
    box.Inflate(2, 0);
    if (box.left < plot.left) {
        box.Offset(plot.left - box.left, 0);
    }
    if (box.top < plot.top) {
        box.Offset(0, plot.top - box.top);
    }
    if (box.bottom > plot.bottom) {
        box.Offset(0, plot.bottom - box.bottom);
    }
    // RecordTaken can cause a sample to be drawn twice. Its label then keeps its place and is not
    // pushed away by its own earlier box.
    if (const auto kept = m_ModeLabels.find(iSample); kept != m_ModeLabels.end()) {
        box = kept->second;
    } else {
        // Two mode changes close in time would put one label on the other:
        // the later one moves up or down, to the nearest place clear of the
        // labels drawn, still ending at its change.
        const auto clear = [&](const Rect& r) {
            return r.top >= plot.top && r.bottom <= plot.bottom &&
                   std::none_of(m_ModeLabels.begin(), m_ModeLabels.end(), [&](const auto& label) {
                       return !label.second.Intersect(r).IsEmpty();
                   });
        };
        const int step = box.Height() + 1;
        const int rows = plot.Height() / std::max(step, 1);
        std::optional<Rect> place;
        // Tries the place itself, then below and above at growing distance: a box 12 high is
        // offset by 0, 13, -13, 26, -26 and so on.
        for (int k = 0; k <= rows && !place; ++k) {
            for (const int d : {k * step, -k * step}) {
                Rect r = box;
                r.Offset(0, d);
                if (clear(r)) {
                    place = r;
                    break;
                }
            }
        }
        // With no free place the label is left out, which is better than covering another.
        if (!place) {
            return;
        }
        box = *place;
        m_ModeLabels.emplace(iSample, box);
    }
    // The font, background mode and text colour are put back at the end because DrawTraces goes on
    // using the same canvas.
    const platform::Font oldFont = dc.SelectFont(font);
    dc.FillSolidRect(box, colour);
    const int iOldMode = dc.SetBkMode(platform::TRANSPARENT);
    const Color oldColour = dc.SetTextColor(kWhite);
    Rect text = box;
    text.right -= 2;
    dc.DrawText(szText, text, platform::DT_RIGHT | platform::DT_VCENTER | platform::DT_SINGLELINE);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(iOldMode);
    dc.SelectFont(oldFont);
}

void CPlotwickCtrl::DrawMarker(Canvas& dc, int iMarker, int x, int y) {
    // The pen position is put back at the end, so a marker does not disturb the line being drawn.
    const Point position = dc.GetCurrentPosition();
    if (iMarker == 0) {
        const Point diamond[] = {{x, y - 3}, {x + 3, y}, {x, y + 3}, {x - 3, y}, {x, y - 3}};
        dc.Polyline(diamond);
        dc.MoveTo(x, y - 5);
        dc.LineTo(x, y + 5);
    } else if (iMarker == 4) {
        const Point square[] = {
            {x - 3, y - 3}, {x + 3, y - 3}, {x + 3, y + 3}, {x - 3, y + 3}, {x - 3, y - 3}};
        dc.Polyline(square);
    } else {
        // Any value other than 0 and 4 gives a cross, including the -1 that DrawPoints passes for
        // a point without a record.
        dc.MoveTo(x - 5, y - 5);
        dc.LineTo(x + 5, y + 5);
        dc.MoveTo(x - 5, y + 5);
        dc.LineTo(x + 5, y - 5);
    }
    dc.MoveTo(position);
}

void CPlotwickCtrl::DrawBlockEnd(Canvas& dc, int iFlags, int x) const {
    struct Bar {
        int flag;
        int width;
        Color colour;
    };
    // The widest bar comes first so that the narrower ones leave its edges visible. After the
    // deflation below, the widths are 7, 5 and 2 pixels.
    static const Bar kBars[] = {{128, 9, 0xDDFF51}, {64, 7, 0x39BF8F}, {32, 4, 0x4CFFBF}};
    const Rect& plot = m_Layout.plot;
    for (const Bar& bar : kBars) {
        if ((iFlags & bar.flag) == 0) {
            continue;
        }
        Rect r{x - bar.width / 2, plot.top, x - bar.width / 2 + bar.width, plot.bottom};
        r.Deflate(1, 1);
        dc.FillSolidRect(r, bar.colour);
    }
}

void CPlotwickCtrl::DrawButton(Canvas& dc, const CPlotwickButton* pButton) const {
    // A hidden button is left out, as the variable button is in the data plot.
    if (!IsShown(pButton)) {
        return;
    }
    const Rect rect = pButton->GetWindowRect();
    Rect r = rect;
    dc.FillSolidRect(r, platform::GetSysColor(platform::COLOR_BTNFACE));
    dc.DrawEdge(r, platform::EDGE_RAISED, platform::BF_RECT);
    dc.SelectFont(platform::Font::FromPoints("MS Sans Serif", 8));
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(platform::GetSysColor(IsEnabled(pButton) ? platform::COLOR_BTNTEXT
                                                             : platform::COLOR_GRAYTEXT));
    dc.DrawText(pButton->GetWindowText(), rect,
                platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    if (m_bFocus && pButton->HasFocus()) {
        Rect focus = rect;
        focus.Deflate(3, 3);
        dc.DrawFocusRect(focus);
    }
}

void CPlotwickCtrl::OnDraw(Canvas& dc) {
    if (!m_bCreated) {
        return;
    }
    // Brings both surfaces up to date before one of them is copied.
    DrawIncremental();
    const platform::OffscreenSurface* shown = m_iGraphMode == 1 ? m_pTimeBg.get() : m_pDataBg.get();
    if (shown) {
        dc.BitBlt(0, 0, m_iWidth, m_iHeight, *shown, 0, 0);
    }
    // While tuning, the results cover the area below the header, unless the dialog is open and
    // shows them itself.
    if (m_iPelnoMode == kModeLedTuning && !IsResultsDialogOpen()) {
        Rect panel = m_Layout.client;
        panel.top += m_Layout.H + 2 * m_Layout.m;
        panel.Deflate(2, 2);
        m_LedResults.DrawPanel(dc, panel, CLedTuneResults::Place::Graph);
    }
    // The buttons are painted after the copy, which would otherwise cover them.
    DrawButton(dc, m_pModeButton.get());
    DrawButton(dc, m_pVarButton.get());
    if (m_bFocus) {
        Rect focus = m_Layout.client;
        focus.Deflate(1, 1);
        dc.DrawFocusRect(focus);
    }
    m_bNeedsPaint = false;
}
