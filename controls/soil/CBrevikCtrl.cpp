/*
 * Runs the soil chamber control: its buttons, context menu, keys and dialogs, the settings it
 * takes from a set file and its reaction to mode and connection changes. ProbeMode brings it to
 * life by creating the buttons and resetting the cycle; in other probe modes commands, menu, keys
 * and PelnoMode return at once. Start, the command buttons, the menu and the keys meet in
 * DoCommand, which looks at the state of the matching button before it acts. Buttons have a stored
 * state and a window state, so that a passing mode can disable them and a later one can restore
 * them.
 */
#include "controls/soil/CBrevikCtrl.h"

#include <algorithm>
#include <memory>

#include "controls/soil/CClosedSystemInfoDlg.h"
#include "controls/soil/CSelectTreatmentDlg.h"
#include "lib/records/CModeTexts.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "resources/BrevikStrings.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/BrevikDialogs.h"

namespace {

using namespace res::brevik;

// Joins the shared blocks and the control's own into one table, so that Str looks up both kinds by
// id.
res::StringTable MakeStrings() {
    res::StringTable table;
    for (auto block : res::SharedStringBlocks()) {
        table.AddBlock(block);
    }
    table.AddBlock(res::BrevikStrings());
    return table;
}

struct ButtonDef {
    int id;
    const char* caption;
    bool enabled;  // at activation, before the connection decides
};

// The order here is the order in which the buttons are created. Storage goes by id through SlotOf,
// so the two orders need not agree.
constexpr ButtonDef kButtons[] = {
    {CBrevikCtrl::IDC_VAR, "Var", true},       {CBrevikCtrl::IDC_START, "&Start", true},
    {CBrevikCtrl::IDC_READY, "&Ready", false}, {CBrevikCtrl::IDC_QUIT, "&Quit", false},
    {CBrevikCtrl::IDC_SETUP, "Setu&p", false}, {CBrevikCtrl::IDC_INFO, "&?", true},
    {CBrevikCtrl::IDC_TREATMENT, "&T", false},
};

// The id must have passed IsButtonId: one below IDC_VAR would wrap round to a huge index.
size_t SlotOf(int iId) {
    return static_cast<size_t>(iId - CBrevikCtrl::IDC_VAR);
}

// Relies on the button ids forming one unbroken range from IDC_VAR to IDC_TREATMENT; a new button
// has to be added inside it.
bool IsButtonId(int iId) {
    return iId >= CBrevikCtrl::IDC_VAR && iId <= CBrevikCtrl::IDC_TREATMENT;
}

// The button whose state a command follows; 0 for commands without one.
int ButtonOfCommand(int iId) {
    switch (iId) {
        case CBrevikCtrl::ID_MENU_START:
            return CBrevikCtrl::IDC_START;
        case CBrevikCtrl::ID_MENU_READY:
            return CBrevikCtrl::IDC_READY;
        case CBrevikCtrl::ID_MENU_QUIT:
            return CBrevikCtrl::IDC_QUIT;
        case CBrevikCtrl::ID_MENU_SETUP:
            return CBrevikCtrl::IDC_SETUP;
        case CBrevikCtrl::ID_MENU_TREATMENT:
            return CBrevikCtrl::IDC_TREATMENT;
        default:
            // A button's own id stands for itself. Menu commands without a case above, such as
            // help, give 0 and are not held back by a button.
            return IsButtonId(iId) ? iId : 0;
    }
}

}  // namespace

// Sets up the data and the handlers before the window is created, because creating it can already
// send messages such as WM_SIZE to WindowProc. The buttons are not made here but when ProbeMode
// selects the soil chamber.
CBrevikCtrl::CBrevikCtrl(_DBrevikEvents& events, Services services)
    : m_events(events),
      m_services(services),
      m_ui(services.ui),
      m_strings(MakeStrings()),
      m_writer(services.ui.Loop().GetClock()),
      m_font(platform::Font::FromPoints("Arial", 8)) {
    m_colours = {platform::Rgb(255, 0, 0), platform::Rgb(0, 0, 255), platform::Rgb(0, 160, 0)};
    LoadTreatments(1);
    ResetCycleState();

    // The handlers are registered by id, so they hold for buttons that are created later or
    // created anew.
    for (const ButtonDef& def : kButtons) {
        // A button clicked by its mnemonic or by Space notifies as usual.
        OnCommand(static_cast<uint32_t>(def.id), platform::BN_CLICKED, [this, id = def.id] {
            // Start takes the way through OnStartButton for the check on a running flush.
            if (id == IDC_START) {
                OnStartButton();
            } else {
                DoCommand(id);
            }
        });
    }
    On(UM_MEASUREMENT_COMPLETED, [this](uintptr_t, intptr_t) -> intptr_t {
        OnMeasurementCompleted();
        return 0;
    });

    SetKind(platform::ControlKind::Custom);
    const platform::Rect rect{0, 0, 600, 300};
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    // Without a live parent window the control becomes a window of its own, which then needs its
    // id and position set separately.
    if (m_services.parent && m_services.parent->IsWindow()) {
        Create(*m_services.parent, m_services.id, rect, style);
    } else {
        CreateTopLevel(m_ui, Str(1), platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(m_services.id);
        MoveWindow(rect);
    }
}

// The buttons keep a reference to this control, so they are destroyed here while its members still
// exist.
CBrevikCtrl::~CBrevikCtrl() {
    StopZeroTimer();
    DeletePicture();
    DestroyButtons();
}

const std::string& CBrevikCtrl::Str(uint32_t id) const {
    return m_strings.Get(id);
}

std::string CBrevikCtrl::GetHelpFile() const {
    return platform::PathJoin(m_szAppPath, "Help/ClosedSys.hlp");
}

// --- properties -------------------------------------------------------------

void CBrevikCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    m_bModified = true;
}

void CBrevikCtrl::SetSzUserDir(const std::string& newValue) {
    m_szUserDir = newValue;
    m_bModified = true;
}

// The flag is stored in any probe mode, but texts, timer and buttons follow it just in the soil
// chamber mode, where they are in use.
void CBrevikCtrl::SetPelnoConnected(int newValue) {
    m_bPelnoConnected = newValue;
    m_bModified = true;
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    m_szHeader = m_szStatus = newValue ? kOnline : kOffline;
    if (!newValue) {
        StopZeroTimer();
    }
    // Forgets the last mode, so that the next PelnoMode call is handled in full even if it repeats
    // that mode.
    m_iPelnoMode = -1;
    ApplyConnectionToButtons();
    Render(true);
}

// --- members ----------------------------------------------------------------

void CBrevikCtrl::GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) {
    // Takes the time from the caller and turns it into the header text. Nothing is redrawn here,
    // so the text appears with the next drawing of the header.
    m_iDay = iDay;
    m_iMonth = iMonth;
    m_iHour = iHour;
    m_iMinute = iMin;
    m_iSecond = iSec;
    // The text has the month before the day, the reverse of the parameter order.
    m_szHeader = platform::Format(kClock, m_iMonth, m_iDay, m_iHour, m_iMinute, m_iSecond);
}

// Sets buttons, header and status for a new mode. The data mode and modes 5 and 6 restore the
// stored button states, and 5 and 6 then disable the cycle buttons for as long as they last; other
// modes just disable them. The stored flags are not touched, so going back to the data mode
// restores each button as it was.
void CBrevikCtrl::PelnoMode(int16_t iMode) {
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    // A repeated mode must not run the steps below again, as they would restart the timer and move
    // the focus. Modes 5 and 6 still redraw for new values.
    if (iMode == m_iPelnoMode) {
        if (iMode == 5 || iMode == 6) {
            m_bValuesChanged = true;
            Render(true);
        }
        return;
    }
    m_iPelnoMode = iMode;
    const bool zeroing = iMode == 5 || iMode == 6;
    if (iMode == kDataMode || zeroing) {
        m_bValuesChanged = true;
        MakePens();
        // A cycle that was under way without results and not idle is sent back to waiting before
        // the buttons are restored, so that the restored states are those of the waiting cycle.
        if (m_bResultsPosted == 0 && m_bCycleRunning && m_bIdle == 0) {
            WaitForReadyAgain();
        }
        // Has to come before the disabling for modes 5 and 6, which it would otherwise undo.
        ReapplyStoredButtonStates();
        // Once results are posted the status text is left alone here.
        if (m_bResultsPosted == 0) {
            if (m_bCycleRunning) {
                m_bIdle = 1;
                SetStatus(kPlaceOnSoil);
            } else {
                SetStatus(kRemoveFromSoil);
            }
        }
        if (zeroing) {
            for (int id : {IDC_START, IDC_READY, IDC_QUIT, IDC_TREATMENT}) {
                DisableDirectly(id);
            }
            // Restoring the buttons may have put the focus on one that has just been disabled; Var
            // stays enabled and can take it.
            if (CBrevikButton* var = GetButton(IDC_VAR)) {
                var->SetFocus();
            }
            // A zero that was due is settled by this mode, so the wait for the next one starts
            // over.
            m_bZeroDue = 0;
            RestartZeroTimer();
            m_szHeader = CModeTexts().GetModeText(iMode);
            // Replaces the status chosen above, which applies to the data mode.
            SetStatus(kPleaseWait);
        }
    } else {
        m_szHeader = CModeTexts().GetModeText(iMode);
        SetStatus(kPleaseWait);
        for (int id : {IDC_START, IDC_READY, IDC_QUIT, IDC_TREATMENT}) {
            DisableDirectly(id);
        }
        // Mode 1 also clears a due zero and the count since the last one, but leaves the timer as
        // it is.
        if (iMode == 1) {
            m_bZeroDue = 0;
            m_iSinceZero = 0;
        }
    }
    Render(true);
}

// Loads the settings of a set, then the chamber from its parameters, then the plot ranges, and
// redraws. Path, index and id are stored even if the set does not load.
void CBrevikCtrl::SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID) {
    m_szSetFile = szSetFile;
    m_iSetIndex = iIDX;
    m_iSetId = iID;
    platform::Host& host = m_ui.GetHost();
    const platform::Clock& clock = m_ui.Loop().GetClock();
    CSetFile set(host, clock);
    // GetDetails reports success with 1. On failure the settings, chamber and ranges of the
    // previous set stay in force and nothing is redrawn.
    if (set.GetDetails(szSetFile, iIDX, iID, 0, 1) != 1) {
        return;
    }
    const SetRecord& s = set.m_Set;
    m_szDataFile = s.SoilDataFile;
    m_iFileMode = s.SoilDataFileMode;
    m_bUseTreatments = s.SoilUseTreatments;
    m_szTrtFile = s.Treatment.Path;
    m_iTrtIndex = s.Treatment.Index;
    m_iTrtId = s.Treatment.Id;
    m_iUnits = s.SoilResultsUnits;
    m_fMaxTime = s.SoilMaxTime;
    m_fCO2Change = s.SoilDeltaCO2;
    m_fSystemTemperature = s.SoilTemperature;
    LoadTreatments(1);

    // The parameters of the set give the chamber; when they do not load the
    // library says so and its defaults stand in.
    CParamFile params(host, clock);
    params.path = s.Params.Path;
    params.LoadOrDefault(s.Params.Index, s.Params.Id, 0, 0);
    const ProbeDefinition definition = ProbeDefinition::Read(params.current.probeDefinition.data());
    m_fVolume = definition.Volume;
    m_fArea = definition.Area;
    m_iChamberType = definition.ChamberType;
    m_iSelectedChamberType = definition.ChamberBaseType;
    m_iDefinitionProbeType = definition.ProbeBaseType;
    CHqvFile chambers(host, m_szAppPath);
    // Here 0 means success, unlike GetDetails above. If the lookup fails the names are cleared, so
    // that those of an earlier chamber are not shown with the new volume and area.
    if (chambers.SetChamberType(m_iDefinitionProbeType, m_iChamberType, params.current.iLightType,
                                1) == 0) {
        m_szChamberName = chambers.m_ChamberName;
        m_szChamberDescription = chambers.m_ChamberDescription;
    } else {
        m_szChamberName.clear();
        m_szChamberDescription.clear();
    }
    SetUnitFactors();

    // A range whose ends meet would have no scale: it keeps the control's own.
    static constexpr std::array<int32_t, 6> kDefaultRanges{2000, 2000, 2000, 0, 0, 0};
    // Entry v holds one end of a range and entry v + 3 the other. A first pair of 500 and 500 is
    // replaced by 2000 and 0, while 800 and 200 is taken as it is.
    for (size_t v = 0; v < 3; ++v) {
        if (set.m_Ranges[v] == set.m_Ranges[v + 3]) {
            m_ranges[v] = kDefaultRanges[v];
            m_ranges[v + 3] = kDefaultRanges[v + 3];
        } else {
            m_ranges[v] = set.m_Ranges[v];
            m_ranges[v + 3] = set.m_Ranges[v + 3];
        }
    }
    UpdateScales();
    // Axis and chamber rows are marked first, so that the Render below draws them with the new
    // scales and names.
    m_bAxis = true;
    m_bChamberRows = true;
    Render(true);
}

// Entering the soil chamber mode builds the whole display afresh, also when it is already active.
// Any other mode takes buttons, timer and picture away again.
void CBrevikCtrl::ProbeMode(int16_t iProbeMode) {
    m_iProbeMode = iProbeMode;
    if (iProbeMode == kSoilChamber) {
        CreateButtons();
        MakePens();
        m_bLayout = m_bFullRedraw = true;
        m_iPointIndex = 0;
        m_iXAxisStart = 0;
        DeletePicture();
        RestartZeroTimer();
        m_bAxis = false;
        m_bChamberRows = true;
        m_bValuesChanged = false;
        ResetCycleState();
        // Needs the buttons to exist and the cycle to be reset, because whether Start is enabled
        // depends on m_bCycleRunning.
        ApplyConnectionToButtons();
        m_iPelnoMode = -1;
        // Comes after the button states are final: WM_SETFOCUS hands the focus on to the first
        // enabled button.
        SetFocus();
        Render(true);
        return;
    }
    // The flag is looked at before the cycle state is reset, so the event goes out just when a
    // flush is being broken off.
    if (m_bFlushing) {
        m_events.AlarmLine(2);
    }
    ResetCycleState();
    StopZeroTimer();
    DestroyButtons();
    DeletePicture();
}

int CBrevikCtrl::PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                                  const std::string& szUserName, const std::string& szEmail) {
    m_iPlnType = iPlnType;
    m_iSerialNumber = iSN;
    m_fPromVer = fPromVer;
    m_iDataFreq = iDataFreq;
    m_szUserName = szUserName;
    m_szUserEmail = szEmail;
    return 1;
}

int CBrevikCtrl::EnterGKQMode(int16_t /*iEnter*/) {
    return 1;
}

void CBrevikCtrl::GetHelp(int16_t iMode) {
    // Mode 0 opens the control's general help; any other number is itself the help context.
    WinHelp(GetHelpFile(), iMode == 0 ? kHelpContext : static_cast<uint32_t>(iMode));
}

void CBrevikCtrl::AboutBox() {
    platform::Dialog about(res::dialogs::AboutBrevikControl(), GetTopLevelParent());
    about.DoModal();
}

// --- buttons ------------------------------------------------------------------

void CBrevikCtrl::CreateButtons() {
    // Lets the mode be entered twice without leaving a second set of windows behind.
    DestroyButtons();
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    for (const ButtonDef& def : kButtons) {
        std::unique_ptr<CBrevikButton> button;
        // The class decides what a release does: Start checks for a flush, Var steps through the
        // plotted variables, the others pass their id to DoCommand.
        if (def.id == IDC_START) {
            button = std::make_unique<CStartButton>(*this, def.id);
        } else if (def.id == IDC_VAR) {
            button = std::make_unique<CPlotVarButton>(*this, def.id);
        } else {
            button = std::make_unique<CCommandButton>(*this, def.id);
        }
        button->Create(*this, static_cast<uint32_t>(def.id), platform::Rect{0, 0, 23, 23}, style,
                       def.caption);
        // Sets the stored flag along with the window, so it has to follow Create.
        button->SetEnabled(def.enabled);
        m_buttons[SlotOf(def.id)] = std::move(button);
    }
}

void CBrevikCtrl::DestroyButtons() {
    for (auto& button : m_buttons) {
        if (button && button->IsWindow()) {
            button->DestroyWindow();
        }
        button.reset();
    }
    // The focus frame stands for a focused button, and none is left.
    m_bFocus = false;
}

// Gives null for an id outside the range and also while the buttons do not exist, so callers have
// to check.
CBrevikButton* CBrevikCtrl::GetButton(int iId) const {
    return IsButtonId(iId) ? m_buttons[SlotOf(iId)].get() : nullptr;
}

void CBrevikCtrl::EnableButton(int iId, bool bEnable) {
    if (CBrevikButton* button = GetButton(iId)) {
        button->SetEnabled(bEnable);
    }
}

// Disables the window but keeps the stored flag, which lets ReapplyStoredButtonStates bring the
// button back.
void CBrevikCtrl::DisableDirectly(int iId) {
    if (CBrevikButton* button = GetButton(iId)) {
        button->DisableDirectly();
    }
}

// Looks at the window and not at the stored flag, so a button disabled for a while counts as
// disabled.
bool CBrevikCtrl::IsButtonEnabled(int iId) const {
    const CBrevikButton* button = GetButton(iId);
    return button && button->IsWindow() && button->IsWindowEnabled();
}

// Setup is enabled with or without a connection. On connection Start depends on whether a cycle
// runs, while Ready, Quit and the treatment button keep their present state.
void CBrevikCtrl::ApplyConnectionToButtons() {
    if (m_bPelnoConnected) {
        EnableButton(IDC_SETUP, true);
        EnableButton(IDC_START, m_bCycleRunning == 0);
    } else {
        for (int id : {IDC_READY, IDC_QUIT, IDC_START, IDC_TREATMENT}) {
            EnableButton(id, false);
        }
        EnableButton(IDC_SETUP, true);
    }
}

// Ends every temporary disabling and moves the focus, so callers that disable buttons must do so
// afterwards.
void CBrevikCtrl::ReapplyStoredButtonStates() {
    for (auto& button : m_buttons) {
        if (button) {
            button->ApplyStoredState();
        }
    }
    FocusFirstEnabled();
}

// Start comes first, then Ready, Quit and Var; the other buttons are not given the focus here. If
// none of the four is enabled the focus stays where it is.
void CBrevikCtrl::FocusFirstEnabled() {
    for (int id : {IDC_START, IDC_READY, IDC_QUIT, IDC_VAR}) {
        if (IsButtonEnabled(id)) {
            GetButton(id)->SetFocus();
            return;
        }
    }
}

int CBrevikCtrl::GetFocusedButton() const {
    for (const auto& button : m_buttons) {
        if (button && button->HasFocus()) {
            return static_cast<int>(button->GetId());
        }
    }
    // No button has the id 0, so it can mean that none has the focus.
    return 0;
}

void CBrevikCtrl::OnButtonFocus(bool bFocus) {
    m_bFocus = bFocus;
    // Just marks the control for painting; the frame changes with the next paint.
    m_bNeedsPaint = true;
}

// --- commands -----------------------------------------------------------------

void CBrevikCtrl::OnStartButton() {
    // A press of Start during a flush is dropped without a message.
    if (m_bFlushing == 0) {
        DoCommand(IDC_START);
    }
}

// Returns true if the command was carried out, whatever its dialog ended with. It returns false
// outside the soil chamber mode, for an unknown id and while the matching button is disabled.
bool CBrevikCtrl::DoCommand(int iId) {
    if (m_iProbeMode != kSoilChamber) {
        return false;
    }
    const int button = ButtonOfCommand(iId);
    if (button != 0 && !IsButtonEnabled(button)) {
        return false;
    }
    switch (iId) {
        case IDC_START:
        case ID_MENU_START:
            StartCycle();
            return true;
        case IDC_READY:
        case ID_MENU_READY:
            ReadyPressed();
            return true;
        case IDC_QUIT:
        case ID_MENU_QUIT:
            QuitPressed();
            return true;
        case IDC_SETUP:
        case ID_MENU_SETUP:
            RunSetupDialog();
            return true;
        case IDC_TREATMENT:
        case ID_MENU_TREATMENT:
            RunTreatmentDialog();
            return true;
        case IDC_INFO:
        case ID_MENU_INFO:
            RunInfoDialog();
            return true;
        case ID_MENU_HELP:
            GetHelp(0);
            return true;
        case IDC_VAR:
            NextPlotVariable();
            return true;
        case ID_MENU_CR:
            SetPlotVariable(kCr);
            return true;
        case ID_MENU_DC:
            SetPlotVariable(kDc);
            return true;
        case ID_MENU_SR:
            SetPlotVariable(kSr);
            return true;
        default:
            return false;
    }
}

void CBrevikCtrl::NextPlotVariable() {
    // Wraps round after the third variable: from 2 the next is (2 + 1) % 3 = 0.
    SetPlotVariable((m_iPlotVar + 1) % 3);
}

void CBrevikCtrl::SetPlotVariable(int iVar) {
    m_iPlotVar = iVar;
    // The choice is kept even while the buttons do not exist; just the caption is skipped.
    if (CBrevikButton* var = GetButton(IDC_VAR)) {
        static const char* const kNames[] = {"Cr", "dC", "Sr"};
        var->SetWindowText(iVar >= 0 && iVar <= 2 ? kNames[iVar] : "Err");
    }
    // Each variable has its own scale, so the axis is redrawn together with the curve.
    m_bAxis = true;
    Render(true);
}

// --- dialogs ------------------------------------------------------------------

int CBrevikCtrl::RunTreatmentDialog() {
    CSelectTreatmentDlg dlg(GetTopLevelParent());
    dlg.m_szComment = m_szComment;
    dlg.m_iSelected = m_iSelectedTreatment;
    dlg.m_treatments = m_treatments;
    // Messages are handled while the dialog is open, and one of them may destroy this control. The
    // token tells, without touching a member, whether the control still exists.
    const std::weak_ptr<void> alive = AliveToken();
    if (dlg.DoModal() != platform::IDOK || alive.expired()) {
        return 0;
    }
    m_iSelectedTreatment = dlg.m_iSelected;
    if (dlg.m_szComment.empty()) {
        // An emptied comment is not written; the last one stays for the editor.
        m_bCommentPending = 0;
    } else if (dlg.m_szComment != m_szComment) {
        // An unchanged comment skips this branch and leaves the pending flag as it was, so the
        // same text is not queued twice.
        m_szComment = dlg.m_szComment;
        m_bCommentPending = 1;
    }
    return 1;
}

void CBrevikCtrl::RunInfoDialog() {
    CClosedSystemInfoDlg dlg(GetTopLevelParent());
    dlg.m_szHelpFile = GetHelpFile();
    dlg.m_bFileReady = m_bFileReady;
    // Totals and names are filled in just when the file is ready; otherwise the dialog shows its
    // own initial values.
    if (m_bFileReady) {
        for (const TreatmentSlot& slot : m_treatments) {
            if (slot.enabled == 1) {
                dlg.m_iTotalRecords += slot.recordsTaken;
            }
        }
        // The selected index is brought into the range of the list, so -1 reads the first slot and
        // a number past the end reads the last.
        const TreatmentSlot& current = m_treatments[static_cast<size_t>(
            std::clamp(m_iSelectedTreatment, 0, static_cast<int>(m_treatments.size()) - 1))];
        if (current.enabled == 1) {
            dlg.m_szTreatmentName = current.name;
            dlg.m_iTreatmentRecords = current.recordsTaken;
        }
    }
    dlg.DoModal();
}

// --- window -------------------------------------------------------------------

intptr_t CBrevikCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case platform::WM_SIZE:
            // The base class handles the new size first; OnSize then works with the finished
            // window.
            Window::WindowProc(msg, wParam, lParam);
            OnSize();
            return 0;
        case platform::WM_SHOWWINDOW:
            // A wParam of 0 means the window is being hidden, and the picture is given up until it
            // is needed again.
            if (wParam == 0) {
                DeletePicture();
            }
            return Window::WindowProc(msg, wParam, lParam);
        case platform::WM_SETFOCUS:
            // The control passes the focus on to a button. In other modes there are no buttons to
            // take it.
            if (m_iProbeMode == kSoilChamber) {
                FocusFirstEnabled();
            }
            return 0;
        case platform::WM_RBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_CONTEXTMENU: {
            // The three messages carry the position in different forms; the helper turns each into
            // one point.
            const platform::Point at = platform::ContextMenuPoint(*this, msg, wParam, lParam);
            DoContextMenu(at.x, at.y);
            return 0;
        }
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}

void CBrevikCtrl::OnTimer(uint32_t id) {
    if (id == ZERO_TIMER_ID) {
        OnZeroTimer();
    }
}

void CBrevikCtrl::DoContextMenu(int x, int y) {
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::BrevikContextMenu());
    platform::Menu* popup = menu->GetSubMenu(0);
    if (!popup) {
        return;
    }
    struct Item {
        int command;
        int button;
        // Whether a disabled item also takes over the caption its button shows at present.
        bool takesCaption;
    };
    static constexpr Item kItems[] = {
        {ID_MENU_START, IDC_START, true},
        {ID_MENU_READY, IDC_READY, true},
        {ID_MENU_QUIT, IDC_QUIT, true},
        {ID_MENU_SETUP, IDC_SETUP, true},
        {ID_MENU_TREATMENT, IDC_TREATMENT, false},
    };
    for (const Item& item : kItems) {
        // An enabled button needs no change: the menu is built from its template each time it
        // opens.
        if (IsButtonEnabled(item.button)) {
            continue;
        }
        const auto id = static_cast<uint32_t>(item.command);
        if (item.takesCaption && GetButton(item.button)) {
            popup->ModifyMenu(id, platform::MF_BYCOMMAND | platform::MF_GRAYED, id,
                              GetButton(item.button)->GetWindowText());
        }
        popup->EnableMenuItem(id, platform::MF_BYCOMMAND | platform::MF_GRAYED);
    }
    // Relies on the three menu ids following each other in the order of the plot variables, so
    // variable 2 checks ID_MENU_CR + 2.
    popup->CheckMenuItem(static_cast<uint32_t>(ID_MENU_CR + m_iPlotVar),
                         platform::MF_BYCOMMAND | platform::MF_CHECKED);
    const uint32_t chosen = platform::TrackContextMenu(*popup, *this, {x, y});
    // 0 means the menu was closed without a choice. A choice still passes the button check in
    // DoCommand, as states can change while the menu is open.
    if (chosen != 0) {
        DoCommand(static_cast<int>(chosen));
    }
}

// Accepts both cases of a letter and leaves iCommand untouched when the key has no command.
bool CBrevikCtrl::CommandOfKey(uint32_t key, int& iCommand) const {
    switch (key) {
        case '?':
        case kVkQuestion:
            iCommand = IDC_INFO;
            return true;
        // S belongs to Start, so Setup answers to P, the letter marked in its caption.
        case 'P':
        case 'p':
            iCommand = IDC_SETUP;
            return true;
        case 'Q':
        case 'q':
            iCommand = IDC_QUIT;
            return true;
        case 'R':
        case 'r':
            iCommand = IDC_READY;
            return true;
        case 'S':
        case 's':
            iCommand = IDC_START;
            return true;
        case 'T':
        case 't':
            iCommand = IDC_TREATMENT;
            return true;
        default:
            return false;
    }
}

// Handles keys before they reach the focused button; true means the message is used up and goes no
// further.
bool CBrevikCtrl::PreTranslateMessage(platform::Msg& msg) {
    if (m_iProbeMode != kSoilChamber) {
        return false;
    }
    const auto key = static_cast<uint32_t>(msg.wParam);
    switch (msg.message) {
        case platform::WM_KEYDOWN:
            switch (key) {
                case platform::VK_RETURN:
                case platform::VK_SPACE: {
                    const int focused = GetFocusedButton();
                    // Without an enabled button in focus the key is passed on, so that other
                    // handling of Return and Space still works.
                    if (focused != 0 && IsButtonEnabled(focused)) {
                        if (focused == IDC_START) {
                            OnStartButton();
                        } else {
                            DoCommand(focused);
                        }
                        return true;
                    }
                    return false;
                }
                case platform::VK_LEFT:
                case platform::VK_DOWN:
                case platform::VK_UP:
                case platform::VK_RIGHT: {
                    // Left and Down go to the previous button, Up and Right to the next.
                    const bool previous = key == platform::VK_LEFT || key == platform::VK_DOWN;
                    if (platform::Window* next = GetNextDlgTabItem(GetFocus(), previous)) {
                        next->SetFocus();
                    }
                    // The arrow key is used up even if there is no other button to move to.
                    return true;
                }
                case kVkApps: {
                    // The key brings no mouse position, so the menu opens in the middle: at 300,
                    // 150 for a control of 600 by 300.
                    const platform::Rect r = GetClientRect();
                    DoContextMenu(r.Width() / 2, r.Height() / 2);
                    return true;
                }
                default:
                    return false;
            }
        case platform::WM_SYSKEYDOWN:
        case platform::WM_SYSCHAR: {
            // Only with Alt: Alt+S starts, S alone is no command.
            int command = 0;
            // A letter whose button is disabled is passed on as if it had no command, so others
            // can still use it.
            if (!CommandOfKey(key, command) || !IsButtonEnabled(command)) {
                return false;
            }
            if (command == IDC_START) {
                OnStartButton();
            } else {
                DoCommand(command);
            }
            return true;
        }
        default:
            return false;
    }
}
