/*
 * Runs the live data panel: it stores the readings and settings the container loads, and turns
 * buttons, keys and menu choices into dialogs and events. The Load methods fill members and mark
 * what to redraw, some leaving the drawing itself to a later call. Connection, recording mode,
 * probe and pump decide which control kinds are available, while the operating mode and the
 * container's switch decide whether the control buttons are enabled. OpenControlValues edits a
 * copy of m_control and sends the result as an event; ShowControlInfo shows the same values as
 * text and asks the container for them when they have been forgotten.
 */
#include "controls/livedata/CNimbrelCtrl.h"

#include <cmath>

#include "controls/livedata/CControlSettingsInfoDlg.h"
#include "controls/livedata/CControlValuesDlg.h"
#include "controls/livedata/NimbrelStrings.h"
#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CModeTexts.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

namespace {

// Virtual key code of the keyboard's menu key.
constexpr uint32_t kVkApps = 0x5D;
constexpr const char* kHelpFile = "Help/Pelno2.hlp";

// The control kind of each control button, and the letter that presses it.
struct ButtonRow {
    uint32_t id;
    int kind;
    char letter;
};
// CO2 and H2O share one kind, so they become available together. The table also drives the
// enabling and the letter keys, so a new control button needs a row here to take part in them.
constexpr ButtonRow kControlButtons[] = {
    {CNimbrelCtrl::IDC_CO2, CBLine4Texts::kCO2AndH2O, 'C'},
    {CNimbrelCtrl::IDC_H2O, CBLine4Texts::kCO2AndH2O, 'H'},
    {CNimbrelCtrl::IDC_TEMPERATURE, CBLine4Texts::kTemperature, 'T'},
    {CNimbrelCtrl::IDC_PAR, CBLine4Texts::kPAR, 'Q'},
    {CNimbrelCtrl::IDC_LEAF_AREA, CBLine4Texts::kLeafArea, 'A'},
    {CNimbrelCtrl::IDC_FLOW, CBLine4Texts::kFlow, 'V'},
};

}  // namespace

// The window must exist before the buttons, which are its children, and the buttons before the
// closing calls, which place them and set their state.
CNimbrelCtrl::CNimbrelCtrl(_DNimbrelEvents& events, platform::Ui& ui, platform::Window* pParent,
                           uint32_t id)
    : m_events(events),
      m_ui(ui),
      m_strings(res::NimbrelStringTable()),
      m_dumpFile(ui.Loop().GetClock()) {
    SetKind(platform::ControlKind::Custom);
    // Without a live parent window the control opens a top-level window of its own.
    if (pParent && pParent->IsWindow()) {
        Create(*pParent, id, platform::Rect{}, platform::WS_CHILD | platform::WS_VISIBLE);
    } else {
        CreateTopLevel(ui, "Nimbrel", platform::WS_VISIBLE, nullptr);
    }
    m_szStatusText = Str(222);
    m_szClockText = platform::Format(Str(206).c_str(), 0, 0, 0, 0, 0);

    for (uint32_t i = 0; i < m_buttons.size(); ++i) {
        const uint32_t buttonId = IDC_SIZE + i;
        // Caption ids in button order, indexed by the same i that gives the button its id, so the
        // list needs an entry for each element of m_buttons.
        static const uint32_t kTextIds[] = {260, 262, 263, 264, 265, 266, 267, 268};
        m_buttons[i].Create(*this, buttonId, platform::Rect{},
                            platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP,
                            m_strings.Caption(kTextIds[i]));
    }

    On(UM_DUMP_END, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        // Both arguments travel as 16-bit numbers; the casts bring back their sign.
        OnDumpEnd(static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
        return 0;
    });
    // PreTranslateMessage posts this message for keys, so a key press ends in the same handler as
    // a released button.
    On(UM_BUTTON_RELEASED, [this](uintptr_t wParam, intptr_t) -> intptr_t {
        OnButtonReleased(static_cast<uint32_t>(wParam));
        return 0;
    });
    On(UM_BUTTON_FOCUS, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        OnButtonFocus(static_cast<uint32_t>(wParam), lParam != 0);
        return 0;
    });
    On(platform::WM_CONTEXTMENU, [this](uintptr_t wParam, intptr_t lParam) -> intptr_t {
        const platform::Point at =
            platform::ContextMenuPoint(*this, platform::WM_CONTEXTMENU, wParam, lParam);
        ShowContextMenu(at.x, at.y);
        return 0;
    });
    On(platform::WM_RBUTTONUP, [this](uintptr_t, intptr_t) -> intptr_t {
        // Opens at the control's own top left corner, not at the pointer; only WM_CONTEXTMENU
        // works out a point.
        ShowContextMenu(0, 0);
        return 0;
    });
    On(platform::WM_LBUTTONDBLCLK, [this](uintptr_t, intptr_t) -> intptr_t {
        ShowContextMenu(0, 0);
        return 0;
    });
    On(platform::WM_SETFOCUS, [this](uintptr_t, intptr_t) -> intptr_t {
        m_bFocus = true;
        Redraw();
        return 0;
    });
    On(platform::WM_KILLFOCUS, [this](uintptr_t, intptr_t) -> intptr_t {
        m_bFocus = false;
        Redraw();
        return 0;
    });
    // Zero names no button, so the dialog opens without a preferred field.
    OnCommand(ID_CONTROL_VALUES, 0, [this] { OpenControlValues(0); });
    OnCommand(ID_CONTROL_INFO, 0, [this] { ShowControlInfo(); });

    // Brings the buttons in line with the starting values of the members, before the container has
    // loaded anything.
    Layout();
    UpdateAvailability();
    UpdateButtonEnabling();
}

// A dump still under way is ended here in the same way as on a disconnection.
CNimbrelCtrl::~CNimbrelCtrl() {
    EndAbandonedDump();
}

// --- properties and values ------------------------------------------------

void CNimbrelCtrl::SetPelnoConnected(int newValue) {
    // A repeated value must not run the code below, which would put the status text back to the
    // plain connection text.
    if (newValue == m_bPelnoConnected) {
        return;
    }
    m_bPelnoConnected = newValue;
    if (newValue) {
        m_szStatusText = Str(232);
        // A new connection lifts an earlier ExternalEnable(0), so the container has to repeat it
        // if it should still hold.
        m_bExternalEnable = 1;
    } else {
        m_szStatusText = Str(222);
        // The values belonged to the lost connection. With the flag down, ShowControlInfo asks for
        // them afresh.
        m_bControlValuesReceived = 0;
        // A dump cut off by the disconnection keeps what it received.
        EndAbandonedDump();
    }
    m_bRedrawAll = true;
    UpdateAvailability();
    UpdateButtonEnabling();
    Redraw();
}

// Marks the values for redrawing but does not draw. LoadVarious, LoadCalculated and LoadOthers do
// the same, whereas LoadGases also calls Redraw, so calling it after them shows a whole set at
// once.
int CNimbrelCtrl::LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                           int16_t iSec) {
    m_iDay = iDay;
    m_iMonth = iMonth;
    m_iHour = iHour;
    m_iMinute = iMin;
    m_iSecond = iSec;
    // The text takes the month before the day, although the parameters come day first.
    m_szClockText = platform::Format(Str(206).c_str(), iMonth, iDay, iHour, iMin, iSec);
    m_bRedrawValues = true;
    return 1;
}

// Saturation pressure over water in millibars for t in degrees Celsius, by a Buck formula. At 0
// the exponent vanishes and leaves 6.1121; at 25 the result is about 31.7.
double CNimbrelCtrl::SaturationVapourPressure(double t) {
    return 6.1121 * std::exp((18.564 - t / 254.4) * t / (t + 255.57));
}

int CNimbrelCtrl::LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD) {
    m_fCO2R = dCO2R;
    m_fCO2D = dCO2D;
    m_fH2OR = dH2OR;
    m_fH2OD = dH2OD;
    // The deficit is the saturation pressure at the leaf temperature less the sum of both water
    // values: at 25 degrees with 10 and 2 it is about 31.7 - 12 = 19.7. The leaf temperature is
    // the one LoadCalculated stored last, so that call must come first for both to belong to the
    // same reading.
    m_fVpd = static_cast<float>(SaturationVapourPressure(m_fLeafTemp) -
                                (static_cast<double>(dH2OR) + static_cast<double>(dH2OD)));
    m_bRedrawValues = true;
    Redraw();
    return 1;
}

int CNimbrelCtrl::LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR,
                              int16_t iPAR, float dFlow) {
    m_iProbeType = iHQVType;
    m_iLTCal = iLTCal;
    m_fCuvetteTemp = dHQVTemp;
    m_fLAR = dLAR;
    m_iPAR = iPAR;
    m_fFlow = dFlow;
    m_bRedrawValues = true;
    return 1;
}

int CNimbrelCtrl::LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI,
                                 float /*dVpd*/) {
    // The VPD is worked out here from the gases (LoadGases); the main window
    // passes the pressure in the last argument.
    m_fTrans = dTrans;
    m_fGS = dGS;
    m_fLeafTemp = dLeafTemp;
    m_fPN = dPN;
    m_fCI = dCI;
    m_bRedrawValues = true;
    return 1;
}

int CNimbrelCtrl::LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                                    float dControlT, float dControlQ, int16_t iCType,
                                    int16_t iHType) {
    // The braces fill the struct by position, so this list has to follow the order of its members.
    m_control = {dLAR, dFlow, dControlC, dControlH, dControlT, dControlQ, iCType, iHType};
    m_bControlValuesReceived = 1;
    // The pointer is set only while ShowControlInfo has its dialog up, so at other times the
    // values are just stored.
    if (m_pInfoDlg) {
        // The values the open dialog asked for.
        m_pInfoDlg->SetText(ControlSummary());
    }
    m_bRedrawControls = true;
    Redraw();
    return 1;
}

int CNimbrelCtrl::LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode) {
    m_iProbeType = iHQVType;
    m_iLTCal = iLTCal;
    m_iATMP = iATMP;
    m_iStatusCode = iStatusCode;
    m_bRedrawValues = true;
    return 1;
}

void CNimbrelCtrl::LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal,
                                    float fTrans, float fRB, int16_t iParType, int16_t iLightType,
                                    float fRSFract) {
    m_iB2Probe = iProbe;
    m_iProbePresent = iProbePresent;
    m_iB2LTCal = iLTCal;
    m_fB2Trans = fTrans;
    m_fRB = fRB;
    m_iParType = iParType;
    m_iLightType = iLightType;
    m_fRSFract = fRSFract;
    // The probe also becomes the general probe type. Availability depends on it, on the probe's
    // presence and on the PAR type, hence the refresh below.
    m_iProbeType = iProbe;
    UpdateAvailability();
    UpdateButtonEnabling();
    m_bRedrawAll = true;
}

// Returns 1 for an id it stores and 0 for one it does not know. Ids that return at once skip the
// button refresh; the sample flow and maximum PAR, for example, are just handed to the values
// dialog when it opens.
int CNimbrelCtrl::ParameterValues(int16_t iParamID, float fValue) {
    switch (iParamID) {
        case 12:
            m_fSampleFlow = fValue;
            return 1;
        case 13:
            // The cast cuts towards zero, so 1.9 counts as mode 1.
            m_iPumpMode = static_cast<int>(fValue);
            break;
        case 25:
            m_iParamLightType = static_cast<int>(fValue);
            break;
        case 32:
            m_fMaxPAR = fValue;
            return 1;
        case 36:
            m_fParam36 = fValue;
            break;
        case 37:
            m_fParam37 = fValue;
            return 1;
        default:
            return 0;
    }
    UpdateAvailability();
    UpdateButtonEnabling();
    return 1;
}

// Reading the line also clears the request for it. The text itself stays, so a second call returns
// the same line with the flag already down.
std::string CNimbrelCtrl::GetBLine2() {
    m_bBLine2Wanted = 0;
    return m_szBLine2;
}

// Works from the text alone: it compares the status with each run's name, since the status line
// may still show the name of a mode that was left.
bool CNimbrelCtrl::EndedRunNamed(const std::string& status) const {
    // The dump's progress, the diagnostics' and the tunings' names.
    static constexpr int kRuns[] = {
        30, 90, 91, 92, 93, 94, 95, 96, 97, 98, kModeLedTuning, kModeAddOnTuning};
    const CModeTexts modes;
    for (const int mode : kRuns) {
        if (status == modes.GetModeText(mode)) {
            return true;
        }
    }
    // Without the empty test, a blank status would match when no dump progress is held.
    return !m_szDumpProgress.empty() && status == m_szDumpProgress;
}

void CNimbrelCtrl::NimbrelMode(int16_t iMode) {
    // A repeated mode must not wipe the control values or replace the status text.
    if (iMode == m_iMode) {
        return;
    }
    m_iMode = iMode;
    const CModeTexts modes;
    // Mode 30, data mode and mode 60 keep the control values; other modes forget them. Mode 100
    // forgets them too but leaves the status text as it is. So going from 90 to data mode first
    // drops the values and shows the name of 90, and then EndedRunNamed recognises that name and
    // the data mode name replaces it.
    if (iMode != 30 && iMode != kDataMode && iMode != 60) {
        m_bControlValuesReceived = 0;
        m_bRedrawAll = true;
        if (iMode != 100) {
            m_szStatusText = modes.GetModeText(iMode);
        }
    } else if (iMode == kDataMode && EndedRunNamed(m_szStatusText)) {
        // Data mode keeps the name of the mode before it, but a run's name
        // (a tuning, diagnostics, a dump's "2 of 2") would say it still runs
        // once it has ended.
        m_szStatusText = modes.GetModeText(iMode);
        m_bRedrawAll = true;
    }
    UpdateButtonEnabling();
    Redraw();
}

void CNimbrelCtrl::RecordingMode(int16_t iRecordingMode) {
    m_iRecordingMode = iRecordingMode;
    // Recording modes 3 and 10 take away every control kind, so availability has to be worked out
    // again.
    UpdateAvailability();
    UpdateButtonEnabling();
    m_bRedrawControls = true;
    Redraw();
}

void CNimbrelCtrl::LEDTuning(int16_t iPAR) {
    // A PAR value counts here only in modes 101 and 102; in other modes the last loaded one stays.
    if (m_iMode != 101 && m_iMode != 102) {
        return;
    }
    m_iPAR = iPAR;
    m_bRedrawValues = true;
    Redraw();
}

// Type 0 lifts the override and type 1 sets it; other types change nothing. States 1 to 3 are kept
// with their text, and a type 1 call with another state lifts the override as well.
// OpenControlValues uses the state to pick its question.
void CNimbrelCtrl::DisableControlValue(int16_t sPluginType, int16_t /*sB4VarIndex*/,
                                       int16_t sDisabled, float /*fDisabledValue*/,
                                       const std::string& szDisabledText) {
    if (sPluginType == 0) {
        m_iOverrideState = 0;
        m_szOverrideText.clear();
        m_bRedrawControls = true;
        Redraw();
        return;
    }
    if (sPluginType != 1) {
        return;
    }
    if (sDisabled >= 1 && sDisabled <= 3) {
        m_iOverrideState = sDisabled;
        m_szOverrideText = szDisabledText;
    } else {
        m_iOverrideState = 0;
        m_szOverrideText.clear();
    }
    m_bRedrawControls = true;
}

void CNimbrelCtrl::ExternalEnable(int16_t bEnable) {
    // Reduced to 0 or 1 first, so that 2 after 1 is no change and causes no redraw.
    const int enable = bEnable != 0 ? 1 : 0;
    if (enable == m_bExternalEnable) {
        return;
    }
    m_bExternalEnable = enable;
    UpdateButtonEnabling();
    Redraw();
}

double CNimbrelCtrl::GetRealTimeValues(int16_t iVarWanted) {
    // Only the deficit, variable 4, is offered; -99 stands for no value.
    return iVarWanted == 4 ? static_cast<double>(m_fVpd) : -99.0;
}

void CNimbrelCtrl::AboutBox() {
    static const platform::DialogTemplate kAbout = [] {
        platform::DialogTemplate t;
        t.id = 1;
        t.caption = "About Nimbrel";
        t.style = platform::WS_POPUP | platform::WS_SYSMENU;
        t.rect = platform::Rect{0, 0, 220, 80};
        t.controls = {
            platform::dlg::LText("Nimbrel live data control", platform::dlg::kStatic,
                                 platform::Rect{10, 10, 210, 26}),
            platform::dlg::DefPushButton("OK", platform::IDOK, platform::Rect{80, 44, 140, 66}),
        };
        return t;
    }();
    platform::Dialog about(kAbout, this);
    about.DoModal();
}

// --- availability and enabling --------------------------------------------

int CNimbrelCtrl::IsControlAvailable(int iKind) const {
    // A kind outside the array counts as not available, so callers need no range check of their
    // own.
    if (iKind < 0 || iKind >= static_cast<int>(m_available.size())) {
        return 0;
    }
    return m_available[static_cast<size_t>(iKind)];
}

// Works out each kind's state, with the kind as index into m_available, then passes it to the
// buttons. Run it after a change to the connection, recording mode, probe type, probe presence,
// pump mode or PAR type.
void CNimbrelCtrl::UpdateAvailability() {
    const bool none = m_iRecordingMode == 3 || m_iRecordingMode == 10 || !m_bPelnoConnected;
    CBLine4Texts texts;
    for (size_t kind = 0; kind < m_available.size(); ++kind) {
        m_available[kind] =
            none ? 0
                 : texts.IsControlAvailable(m_iProbeType, m_iPumpMode, m_iParType, m_iProbePresent,
                                            static_cast<int>(kind), 1);
    }
    for (const ButtonRow& row : kControlButtons) {
        Button(row.id).SetAvailable(IsControlAvailable(row.kind));
    }
}

// One answer serves all the control buttons: data mode and the container's consent. The state of a
// single kind reaches its button separately, through SetAvailable.
void CNimbrelCtrl::UpdateButtonEnabling() {
    const bool enable = m_iMode == kDataMode && m_bExternalEnable;
    for (const ButtonRow& row : kControlButtons) {
        Button(row.id).Enable(enable);
    }
}

// --- buttons, keys and menus ----------------------------------------------

void CNimbrelCtrl::OnButtonReleased(uint32_t id) {
    // The size and info buttons work in any mode, so they are handled before the test for
    // enabling.
    if (id == IDC_SIZE) {
        ToggleMaxMin();
        return;
    }
    if (id == IDC_CONTROL_INFO) {
        ShowControlInfo();
        return;
    }
    // The range test needs the control button ids to be consecutive from IDC_CO2 to IDC_FLOW.
    // Enabling is tested again because a posted press can arrive after the mode has changed.
    if (id >= IDC_CO2 && id <= IDC_FLOW && Button(id).IsWindowEnabled()) {
        OpenControlValues(id);
        if (Button(id).IsWindow()) {
            Button(id).SetFocus();
        }
    }
}

void CNimbrelCtrl::OnButtonFocus(uint32_t /*id*/, bool bGained) {
    m_bFocus = bGained;
    Redraw();
}

// Steps through the buttons in a ring and stops at the first that is visible and enabled. When no
// button has the focus, the search counts from index 0.
void CNimbrelCtrl::MoveFocus(bool bForward) {
    const platform::Window* focus = GetFocus();
    int current = -1;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (focus == &m_buttons[i]) {
            current = static_cast<int>(i);
        }
    }
    const int count = static_cast<int>(m_buttons.size());
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the sum from going negative: with eight buttons, one step back from 0
        // gives (0 - 1 + 8) % 8 = 7. The last step lands on the starting button again, so the loop
        // ends even if no other can take the focus.
        const int next = ((current < 0 ? 0 : current) + (bForward ? step : -step) + count) % count;
        CPanelButton& b = m_buttons[static_cast<size_t>(next)];
        if (b.IsWindowVisible() && b.IsWindowEnabled()) {
            b.SetFocus();
            return;
        }
    }
}

// True means the key is used up, false lets it go on. Button actions are posted, so a modal dialog
// opens after this message is finished and not inside its translation.
bool CNimbrelCtrl::PreTranslateMessage(platform::Msg& msg) {
    switch (msg.message) {
        case platform::WM_SYSKEYDOWN: {
            // For letter keys the virtual key code equals the capital letter, so Alt with C
            // arrives as 'C' whatever the shift state.
            const char letter = static_cast<char>(msg.wParam);
            for (const ButtonRow& row : kControlButtons) {
                if (row.letter == letter) {
                    // A disabled button's letter does nothing.
                    if (Button(row.id).IsWindowEnabled()) {
                        PostMessage(UM_BUTTON_RELEASED, row.id, 0);
                    }
                    return true;
                }
            }
            return false;
        }
        case platform::WM_CHAR:
            // Taken as characters, not key codes, because the keys that produce these signs differ
            // between keyboard layouts.
            if (msg.wParam == '+' || msg.wParam == '-') {
                PostMessage(UM_BUTTON_RELEASED, IDC_SIZE, 0);
                return true;
            }
            if (msg.wParam == '?') {
                PostMessage(UM_BUTTON_RELEASED, IDC_CONTROL_INFO, 0);
                return true;
            }
            return false;
        case platform::WM_KEYDOWN:
            switch (msg.wParam) {
                case platform::VK_RETURN:
                case platform::VK_SPACE:
                    // Return and Space press a button only when one of the panel's own has the
                    // focus; otherwise the key passes on.
                    for (CPanelButton& b : m_buttons) {
                        if (GetFocus() == &b) {
                            PostMessage(UM_BUTTON_RELEASED, b.GetDlgCtrlID(), 0);
                            return true;
                        }
                    }
                    return false;
                case platform::VK_LEFT:
                case platform::VK_DOWN:
                    MoveFocus(false);
                    return true;
                case platform::VK_RIGHT:
                case platform::VK_UP:
                    MoveFocus(true);
                    return true;
                case kVkApps:
                    ShowContextMenu(0, 0);
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

void CNimbrelCtrl::ShowContextMenu(int x, int y) {
    auto menu = platform::Menu::FromItems({
        {ID_CONTROL_VALUES, Str(280), 0, {}},
        {ID_CONTROL_INFO, Str(281), 0, {}},
    });
    // The entry is removed, not greyed, when the values cannot be edited: while disconnected,
    // outside data mode, or in recording modes 3 and 10.
    if (!m_bPelnoConnected || m_iMode != kDataMode || m_iRecordingMode == 3 ||
        m_iRecordingMode == 10) {
        menu->RemoveMenu(ID_CONTROL_VALUES, platform::MF_BYCOMMAND);
    }
    // The point is the control's own: the menu opens on the screen there.
    const uint32_t chosen = platform::TrackContextMenu(*menu, *this, {x, y});
    if (chosen == ID_CONTROL_VALUES) {
        OpenControlValues(0);
    } else if (chosen == ID_CONTROL_INFO) {
        ShowControlInfo();
    }
}

// Block 2 reports the probe class, not the probe type: "Auto Cuvette" for
// any automatic leaf cuvette.
std::string CNimbrelCtrl::ProbeName() const {
    CHqvFile probes(m_szAppPath);
    probes.SetProbeClassText(m_iProbeType);
    return probes.m_ProbeClassText;
}

// Copies the settings into a modal dialog and takes them back only after OK with a change. iButton
// picks the field that gets the focus, and 0 leaves that to the dialog.
void CNimbrelCtrl::OpenControlValues(uint32_t iButton) {
    CControlValuesDlg dlg(this, m_strings);
    dlg.m_iProbeType = m_iProbeType;
    dlg.m_fCO2 = m_control.co2;
    dlg.m_fH2O = m_control.h2o;
    dlg.m_fTemp = m_control.temperature;
    dlg.m_fPAR = m_control.par;
    dlg.m_iCO2Type = m_control.co2Type;
    dlg.m_iH2OType = m_control.h2oType;
    dlg.m_fFlow = m_control.flow;
    dlg.m_fLeafArea = m_control.leafArea;
    dlg.m_fMaxPAR = m_fMaxPAR;
    dlg.m_fSampleFlow = m_fSampleFlow;
    dlg.m_iPumpMode = m_iPumpMode;
    dlg.m_iLightType = m_iParamLightType;
    dlg.m_iParType = m_iParType;
    dlg.m_iProbePresent = m_iProbePresent;
    dlg.m_iButton = iButton;
    dlg.m_bChanged = 0;
    dlg.m_szProbeName = ProbeName();
    dlg.m_szHelpFile = platform::PathJoin(m_szAppPath, kHelpFile);
    // Cancel, and OK without a change, leave m_control untouched and send nothing.
    if (dlg.DoModal() != platform::IDOK || !dlg.m_bChanged) {
        return;
    }

    m_control.h2oType = static_cast<int16_t>(dlg.m_iH2OType);
    m_control.co2Type = static_cast<int16_t>(dlg.m_iCO2Type);
    m_control.temperature = dlg.m_fTemp;
    m_control.co2 = dlg.m_fCO2;
    m_control.h2o = dlg.m_fH2O;
    float par = dlg.m_fPAR;
    // While an override is active, a PAR above 0 needs a Yes; any other answer sets it to 0 and
    // the remaining values still go out.
    if (m_iOverrideState >= 1 && m_iOverrideState <= 3 && par > 0) {
        static const uint32_t kAsk[] = {272, 273, 274};
        // States start at 1 and the array at 0, so state 2 asks with text 273.
        const uint32_t ask = kAsk[m_iOverrideState - 1];
        if (MessageBox(Str(ask), m_ui.AppTitle(), platform::MB_YESNO) != platform::IDYES) {
            par = 0;
        }
    }
    m_control.flow = dlg.m_fFlow;
    m_control.par = par;
    m_control.leafArea = dlg.m_fLeafArea;

    const std::string line = CBLine4Texts().FormatBLine4(
        m_control.leafArea, m_control.flow, m_control.co2, m_control.h2o, m_control.temperature,
        m_control.par, m_control.co2Type, m_control.h2oType);
    // m_control already holds the new values here, so a handler that calls back into the control
    // sees them.
    m_events.DoSendNewControlValues(line);

    // Probe types 4 and 5 also need a block 2 line that carries the PAR as a whole number. The
    // flag marks it as waiting until GetBLine2 fetches it; for other types an earlier line is
    // dropped so that it is not sent later.
    if (m_iParType != 0) {
        if (m_iProbeType == 4 || m_iProbeType == 5) {
            m_szBLine2 = CBLine2Texts().FormatBLine2(0, m_iProbeType, m_iB2LTCal, m_fB2Trans, m_fRB,
                                                     static_cast<int>(m_control.par), m_iLightType,
                                                     m_fRSFract);
            m_bBLine2Wanted = 1;
        } else {
            m_szBLine2.clear();
            m_bBLine2Wanted = 0;
        }
    }
    m_bRedrawControls = true;
    Redraw();
}

// Builds the text from m_control as it is now, both when the info dialog opens and when
// LoadControlValues refreshes it.
std::string CNimbrelCtrl::ControlSummary() const {
    CBLine4Texts texts;
    texts.SetProbeName(ProbeName());
    return texts.FormatControlSummary(m_iProbeType, m_control.co2, m_control.co2Type, m_control.h2o,
                                      m_control.h2oType, m_control.temperature, m_control.par,
                                      m_control.leafArea, m_control.flow, m_iProbePresent,
                                      m_iParType, m_iPumpMode);
}

void CNimbrelCtrl::ShowControlInfo() {
    if (!m_bPelnoConnected) {
        MessageBox(Str(270), m_ui.AppTitle(), platform::MB_OK);
        return;
    }
    // The modal dialog runs its own message loop, so a second request can arrive while it is up; a
    // second dialog would overwrite the pointer to the first.
    if (m_pInfoDlg) {
        return;  // open already
    }
    CControlSettingsInfoDlg dlg(this, [this] { m_events.DoFullInfo(); });
    dlg.m_bConnected = m_bPelnoConnected;
    dlg.m_szHelpFile = platform::PathJoin(m_szAppPath, kHelpFile);
    // Set before the request below, since the answer may come inside that call and
    // LoadControlValues finds the dialog through this pointer. It points to a local object and
    // must be cleared before the method returns.
    m_pInfoDlg = &dlg;
    // A weak pointer does not keep the control alive; it only tells whether it still exists after
    // a call that lets outside code run.
    const std::weak_ptr<void> alive = AliveToken();
    if (m_bControlValuesReceived) {
        dlg.SetText(ControlSummary());
    } else {
        // The panel forgets them in every mode but data mode, and the
        // analyser reports them only when asked: asked for now, they fill
        // the dialog when they come.
        dlg.SetText(Str(279));
        m_events.DoRequestControlValues();
        // The handler may have destroyed the control, and then no member can be touched, not even
        // to clear m_pInfoDlg.
        if (alive.expired()) {
            return;
        }
    }
    dlg.DoModal();
    // The control may also go away during the modal loop, so the same test comes before the member
    // is written.
    if (!alive.expired()) {
        m_pInfoDlg = nullptr;
    }
}
