/*
 * Runs the analyser's status strip: incoming modes, codes and voltages become texts and colour
 * indexes, which OnDraw paints in panels measured by Layout. The writers change members and call
 * Redraw, which merely marks the strip as changed. Codes can also lead through DoAction to events,
 * list entries or the Last Errors dialog. The same object reads the PC's power state, replaces the
 * idle time-outs for a connection and restores them from saved values. Both dialogs are fed from
 * this state and can outlive the control while their modal loops unwind, so shared pointers and an
 * alive token guard every return from them.
 */
#include "controls/status/CVardleCtrl.h"

#include <algorithm>

#include "controls/status/CSharedTextSource.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Dates.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "resources/SharedStrings.h"
#include "resources/VardleStrings.h"
#include "resources/dialogs/VardleDialogs.h"

namespace {

constexpr unsigned kVkReturn = 13;
constexpr unsigned kVkSpace = 32;
constexpr unsigned kVkLeft = 37;
constexpr unsigned kVkUp = 38;
constexpr unsigned kVkRight = 39;
constexpr unsigned kVkDown = 40;
constexpr unsigned kVkI = 'I';

// Indicator texts by colour index.
constexpr uint32_t kIndicatorText[] = {19000, 291, 289, 290, 19000};

// The shared blocks go in first and the strip's own block last.
res::StringTable MakeStrings() {
    res::StringTable table;
    for (auto block : res::SharedStringBlocks()) {
        table.AddBlock(block);
    }
    table.AddBlock(res::VardleStrings());
    return table;
}

// Returns 0 for a code that is not in the table, which StatusMode takes as "no text". Code 40, for
// example, gives string 341.
uint32_t StatusModeString(int iStatusMode) {
    struct Row {
        int code;
        uint32_t id;
    };
    static const Row kRows[] = {
        {0, 313},  {1, 312},  {2, 311},  {3, 314},  {4, 315},  {5, 316},  {6, 304},
        {7, 305},  {8, 320},  {9, 321},  {10, 322}, {11, 323}, {12, 324}, {13, 325},
        {40, 341}, {41, 343}, {42, 342}, {50, 326}, {51, 327}, {59, 332}, {60, 328},
        {61, 329}, {62, 330}, {63, 331}, {70, 345}, {71, 346}, {75, 348}, {91, 344},
    };
    for (const Row& row : kRows) {
        if (row.code == iStatusMode) {
            return row.id;
        }
    }
    return 0;
}

uint32_t MessageBoxString(int iMsgID) {
    switch (iMsgID) {
        case 0:
            return 333;
        case 9:
            return 339;
        case 77:
            return 340;
        case 78:
            return 335;
        case 79:
            return 336;
        case 80:
            return 337;
        case 81:
            return 347;
        case 100:
            return 334;
        case 101:
            return 338;
        default:
            return 0;
    }
}

// In the modes not listed here GetBatteryStatus ignores the voltages it is given and marks the
// shown ones as stale.
bool ShowsBatteries(int iMode) {
    switch (iMode) {
        case 10:
        case 27:
        case 40:
        case 50:
        case 98:
        case 101:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Red sits in the low byte of a colour, so 0x0000FF is red and 0xFF0000 is blue. Index 0 and any
// index outside 1 to 4 give the button face, which makes a panel look unlit.
platform::Color CVardleCtrl::ColourOf(int iIndex) {
    switch (iIndex) {
        case 1:
            return 0x0000FF;  // red
        case 2:
            return 0x00FF00;  // green
        case 3:
            return 0xFF0000;  // blue
        case 4:
            return 0x000000;
        default:
            return platform::GetSysColor(platform::COLOR_BTNFACE);
    }
}

// The services are moved into the member first, so the later initialisers read m_services and not
// the parameter. A text source is created here when the caller supplies none; a supplied one stays
// the caller's and must outlive the control.
CVardleCtrl::CVardleCtrl(_DVardleEvents& events, Services services)
    : m_events(events),
      m_services(std::move(services)),
      m_ui(m_services.ui),
      m_pOwnTexts(m_services.texts ? nullptr : std::make_unique<CSharedTextSource>()),
      m_pTexts(m_services.texts ? m_services.texts : m_pOwnTexts.get()),
      m_strings(MakeStrings()),
      m_headingFont(platform::Font::FromPoints("MS Sans Serif", 8, platform::FW_NORMAL)),
      m_errors(m_ui.Loop().GetClock()),
      m_warnings(m_ui.Loop().GetClock()) {
    m_errors.SetKind(CLastErrorList::kErrors);
    m_warnings.SetKind(CLastErrorList::kWarnings);
    // Said where the person looks for what went wrong, once a call for it
    // has failed (never while it is still on its way); and when the power
    // manager answers late after all, or another one takes over and answers,
    // that the PC is kept awake now. The Battery Status dialog says the same
    // at that moment: whether the PC's time-outs are disabled follows.
    m_services.idle.SetListener(
        [this](bool awake, const std::string& why) {
            // With a reason the entry reads "The PC cannot be kept awake while connected:
            // reason."; without one the colon is left out too.
            const std::string said = awake ? "The PC is now kept awake while connected"
                                           : "The PC cannot be kept awake while connected";
            m_warnings.AddText((said + (why.empty() ? "" : ": " + why) + ".").c_str());
            // Reads the time-outs back first, because the dialog refresh below shows the disabled
            // flag that this call sets.
            ReadReplacedTimeOuts();
            Redraw();
            if (m_pBatteryDlg && m_pBatteryDlg->IsWindow()) {
                m_pBatteryDlg->Refresh();
            }
        },
        [&loop = m_ui.Loop()](std::function<void()> call) { loop.Post(std::move(call)); });
    // Saves the PC's own time-outs before anything replaces them. ToOff then resets the power
    // record and the disabled flag but leaves the saved values alone.
    ReadIdleTimeOuts();
    ToOff(0);
    m_bRelayout = true;

    OnCommand(ID_BATTERY_STATUS, 0, [this] { DoCommand(ID_BATTERY_STATUS); });
    OnCommand(ID_VIEW_ERRORS, 0, [this] { DoCommand(ID_VIEW_ERRORS); });
    // A button clicked by its mnemonic or Space notifies as usual.
    OnCommand(IDC_BATTERY_BUTTON, platform::BN_CLICKED,
              [this] { OnButtonClicked(IDC_BATTERY_BUTTON); });
    OnCommand(IDC_ERRORS_BUTTON, platform::BN_CLICKED,
              [this] { OnButtonClicked(IDC_ERRORS_BUTTON); });

    SetKind(platform::ControlKind::Custom);
    const platform::Rect rect{0, 0, m_iStripWidth, m_iPreferredHeight};
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    if (m_services.parent && m_services.parent->IsWindow()) {
        Create(*m_services.parent, m_services.id, rect, style);
    } else {
        // Without a usable parent the strip becomes a top-level window, and its id, its size and
        // its buttons are set up here by hand.
        CreateTopLevel(m_ui, Str(1), platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(m_services.id);
        MoveWindow(rect);
        OnCreate();
    }
}

CVardleCtrl::~CVardleCtrl() {
    // The listener captures this object, so it is removed before any member goes away.
    m_services.idle.SetListener(nullptr);
    // A dialog still running ends; its run keeps the object until it returns.
    if (m_pLastErrorsDlg) {
        m_pLastErrorsDlg->EndDialog(platform::IDCANCEL);
    }
    if (m_pBatteryDlg) {
        m_pBatteryDlg->EndDialog(platform::IDCANCEL);
    }
}

// --- properties -----------------------------------------------------------

void CVardleCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    m_bModified = true;
}

void CVardleCtrl::SetHeadingFont(const platform::Font& newValue) {
    m_headingFont = newValue;
    m_bModified = true;
    Redraw();
}

void CVardleCtrl::SetPelnoConnected(int newValue) {
    m_bPelnoConnected = newValue;
    m_bModified = true;
    // A dialog that exists is told at once; one created later gets the value when it is opened.
    if (m_pLastErrorsDlg) {
        m_pLastErrorsDlg->SetConnected(newValue);
    }
    if (m_pBatteryDlg) {
        m_pBatteryDlg->SetConnected(newValue);
    }
}

// --- message writers ------------------------------------------------------

void CVardleCtrl::Redraw() {
    // Nothing is painted here. The flag stays set until OnDraw has completed a full paint.
    m_bChanged = true;
}

void CVardleCtrl::SetMode(int iMode) {
    m_iMode = iMode;
    m_szModeName = m_pTexts->GetModeText(iMode);
}

// Replaces the three texts but keeps the stored voltages and source, so the Battery Status dialog
// can still show them as last known values.
void CVardleCtrl::MakeStale() {
    m_bStale = true;
    m_szSourceText = m_szLeftText = m_szRightText = Str(288);
}

// Makes a repeated message visibly advance. If the strip already shows szText, perhaps with
// additions, string 264 is appended once more; when string 263 is found in it, the message falls
// back to szText with a single addition. A different message is replaced by plain szText. So text
// T runs T, T+264, T+264+264 and onwards until string 263 turns up.
std::string CVardleCtrl::ProgressDots(const std::string& szText) const {
    const std::string& current = m_szMessage.empty() ? szText : m_szMessage;
    if (current.rfind(szText, 0) == 0) {
        if (current.find(Str(263)) != std::string::npos) {
            return szText + Str(264);
        }
        return current + Str(264);
    }
    return szText;
}

// Exactly 0 means no reading and stays unlit. For example, 9.8 gives red, 10.6 gives blue, and
// 11.0 or more gives green. GetBatteryStatus uses the same 10.2 limit for its result, so the two
// must change together.
int CVardleCtrl::PanelColourFor(float fVoltage) const {
    if (fVoltage == 0.0f) {
        return 0;
    }
    if (fVoltage <= 10.2f) {
        return 1;
    }
    return fVoltage < 11.0f ? 3 : 2;
}

// Returns 0 when the analyser is not on external power (source 3) and both batteries are at 10.2 V
// or less, otherwise 1. A battery stored as 0 counts as low: source 1 with left 10.1 and right 0
// returns 0. In a mode that shows no batteries the result is 1 whatever the voltages are.
int CVardleCtrl::GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                                  float /*fTimeRemaining*/) {
    if (!ShowsBatteries(m_iMode)) {
        MakeStale();
        Redraw();
        if (m_pBatteryDlg && m_pBatteryDlg->IsWindow()) {
            m_pBatteryDlg->Refresh();
        }
        return 1;
    }
    bool changed = false;
    // MakeStale overwrote the texts but not the stored values, so while stale each text is rebuilt
    // even if its value has not changed.
    if (iCurrentBat != m_iCurrentBat || m_bStale) {
        m_iCurrentBat = iCurrentBat;
        m_szSourceText = iCurrentBat == 1   ? Str(294)
                         : iCurrentBat == 2 ? Str(295)
                         : iCurrentBat == 3 ? Str(296)
                                            : Str(288);
        changed = true;
    }
    if (fLeftBat != m_fLeftBat || m_bStale) {
        // A reading under 1.0 V is stored as 0, which is also what PanelColourFor treats as no
        // reading.
        m_fLeftBat = fLeftBat < 1.0f ? 0.0f : fLeftBat;
        m_szLeftText = platform::Format(Str(292).c_str(), static_cast<double>(m_fLeftBat));
        changed = true;
    }
    if (fRightBat != m_fRightBat || m_bStale) {
        m_fRightBat = fRightBat < 1.0f ? 0.0f : fRightBat;
        m_szRightText = platform::Format(Str(293).c_str(), static_cast<double>(m_fRightBat));
        changed = true;
    }
    // Cleared only after the three checks above, since each of them depends on it.
    m_bStale = false;
    m_iLeftColour = PanelColourFor(m_fLeftBat);
    m_iRightColour = PanelColourFor(m_fRightBat);
    m_iSourceColour = 0;
    if (changed) {
        Redraw();
        if (m_pBatteryDlg && m_pBatteryDlg->IsWindow()) {
            m_pBatteryDlg->Refresh();
        }
    }
    const bool tooLow = m_iCurrentBat != 3 && m_fLeftBat <= 10.2f && m_fRightBat <= 10.2f;
    return tooLow ? 0 : 1;
}

void CVardleCtrl::ZeroDiffBal(int16_t iMode, int16_t iCount) {
    // Forgetting the last codes lets the same status or error code show its text again after this
    // message.
    m_iLastStatus = m_iLastError = kNoCode;
    m_iMessageColour = 3;
    if (iMode == 5) {
        m_szMessage = platform::Format(Str(256).c_str(), static_cast<int>(iCount));
        if (m_iMode != 5) {
            SetMode(5);
        }
    } else if (iMode == 6) {
        m_szMessage = platform::Format(Str(257).c_str(), static_cast<int>(iCount));
        if (m_iMode != 6) {
            SetMode(6);
        }
    } else {
        // Any mode other than 5 or 6 shows string 265 on black and sets mode -1, so a following
        // call to Mode with a real mode is not taken as a repeat.
        m_szMessage = Str(265);
        m_iMessageColour = 4;
        SetMode(-1);
    }
    MakeStale();
    Redraw();
}

void CVardleCtrl::WarmUp(float fTemperature) {
    // The temperature is part of the compared text, so a new reading normally starts the message
    // afresh, while an unchanged one gets a further addition.
    m_szMessage =
        ProgressDots(platform::Format(Str(258).c_str(), static_cast<double>(fTemperature)));
    m_iMessageColour = 2;
    if (m_iMode != 1) {
        SetMode(1);
        MakeStale();
    }
    Redraw();
}

void CVardleCtrl::DoMessage(const std::string& szMessage) {
    m_szMessage = szMessage;
    m_iMessageColour = 2;
    // Mode -1 replaces the mode name and makes the next real mode count as a change.
    SetMode(-1);
    Redraw();
}

void CVardleCtrl::Mode(int16_t iMode) {
    if (iMode == m_iMode) {
        return;
    }
    SetMode(iMode);
    m_iLastStatus = m_iLastError = kNoCode;
    // Modes 40 and 101 keep the battery readings on show. Other modes mark them stale until
    // GetBatteryStatus next delivers values in a battery mode.
    if (iMode != 40 && iMode != 101) {
        MakeStale();
    }
    Redraw();
}

void CVardleCtrl::SetWidth(int16_t /*iWidth*/) {
    // Kept for the interface; the strip takes its width from its window.
}

int CVardleCtrl::StatusMode(int16_t iStatusMode) {
    const int previous = m_iStatusMode;
    // The code is stored even when it has no text; the call then returns 0 and leaves the message
    // as it was.
    m_iStatusMode = iStatusMode;
    const uint32_t id = StatusModeString(iStatusMode);
    if (id == 0) {
        return 0;
    }
    // Codes 70 and 71 leave the battery readings valid. A repeat of the same code does too, and
    // goes on to lengthen the message through ProgressDots.
    if (iStatusMode != previous && iStatusMode != 70 && iStatusMode != 71) {
        MakeStale();
    }
    m_szMessage = ProgressDots(Str(id));
    Redraw();
    return 1;
}

int CVardleCtrl::ErrorMode(int16_t iEC) {
    m_iLastError = iEC;
    m_iLastStatus = kNoCode;
    CStatusTextSource& texts = *m_pTexts;
    // The text must be fetched first, because kind, action and advice all belong to the last text
    // the source returned.
    m_szMessage = texts.GetErrorText(iEC);
    m_iMessageColour = texts.GetKind();
    // Added before DoAction, since opening the Last Errors dialog copies the list as it stands at
    // that moment. Unlike StatusCode, a repeated error is not skipped: it is listed and acted on
    // each time.
    m_errors.AddText(m_szMessage.c_str());
    DoAction(texts.GetAction(), m_szMessage + texts.GetAdvice());
    Redraw();
    return 1;
}

int CVardleCtrl::StatusCode(int16_t iSC) {
    // A repeated status must not run its action again, or the same code would raise events and
    // open the dialog over and over.
    if (iSC == m_iLastStatus) {
        return 1;
    }
    m_iLastStatus = iSC;
    m_iLastError = kNoCode;
    CStatusTextSource& texts = *m_pTexts;
    m_szMessage = texts.GetStatusText(iSC);
    m_iMessageColour = texts.GetKind();
    DoAction(texts.GetAction(), m_szMessage + texts.GetAdvice());
    Redraw();
    return 1;
}

// Updates the strip from a combined report. Unlike ErrorMode and StatusCode it adds nothing to the
// lists and runs no action. A code equal to kNoCode means there is nothing to report.
int CVardleCtrl::PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) {
    CStatusTextSource& texts = *m_pTexts;
    if (iSC != kNoCode && iSC != m_iLastStatus) {
        m_iLastStatus = iSC;
        m_szMessage = texts.GetStatusText(iSC);
        m_iMessageColour = texts.GetKind();
    }
    // Handled after the status, so when both codes are new the error's text and colour are the
    // ones that stay.
    if (iEC != kNoCode && iEC != m_iLastError) {
        m_iLastError = iEC;
        m_szMessage = texts.GetErrorText(iEC);
        m_iMessageColour = texts.GetKind();
    }
    if (iMode != m_iMode) {
        m_iMode = iMode;
        // Mode 100 is recorded, but the strip keeps the name of the mode before it.
        if (iMode != 100) {
            m_szModeName = texts.GetModeText(iMode);
        }
    }
    Redraw();
    return 1;
}

// Carries out the action code that came with a text; codes not listed do nothing. List and current
// texts are changed before OpenLastErrors, which hands copies to the dialog.
void CVardleCtrl::DoAction(int iAction, const std::string& szText) {
    switch (iAction) {
        case 1000:
            // Raised before the box, which is modal and would otherwise delay the shutdown until
            // somebody answers it.
            m_events.ShutDown();
            MessageBox(szText, Str(57344), platform::MB_OK | platform::MB_ICONWARNING);
            break;
        case 1001:
            m_events.Stop();
            m_warnings.AddText(szText.c_str());
            OpenLastErrors(1);
            break;
        case 1002:
        case 1003:
        case 6000:
            m_warnings.AddText(szText.c_str());
            OpenLastErrors(1);
            break;
        case 1004:
            m_events.CheckBatteryShutDown();
            break;
        case 78:
        case 79:
        case 1005:
        case 1006:
        case 1007:
        case 1200:
        case 1201:
        case 1210:
        case 1211:
            // Sets the current error without adding an entry. For an error code, ErrorMode has
            // already put the text in the list.
            m_errors.SetCurrent(szText);
            OpenLastErrors(0);
            break;
        default:
            break;
    }
}

void CVardleCtrl::ToOff(int16_t /*iReason*/) {
    // With no last code and mode -1, the first report of a new connection counts as new whatever
    // it holds.
    m_iLastStatus = m_iLastError = kNoCode;
    m_iMode = -1;
    m_iStatusMode = 0;
    m_szMessage = " ";
    m_iMessageColour = 0;
    m_szModeName = Str(30507);
    m_fLeftBat = m_fRightBat = 0;
    m_iLeftColour = m_iRightColour = m_iSourceColour = m_iPCColour = 0;
    m_iCurrentBat = -1;
    m_szSourceText = m_szLeftText = m_szRightText = " ";
    // Choosing the kind also resets the list, so both logs are emptied here.
    m_errors.SetKind(CLastErrorList::kErrors);
    m_warnings.SetKind(CLastErrorList::kWarnings);
    ResetPowerRecord();
    Redraw();
}

void CVardleCtrl::DisplayUserName(const std::string& szUserName) {
    m_szMessage = platform::Format(Str(3).c_str(), szUserName.c_str());
    Redraw();
}

void CVardleCtrl::ShowErrWarnings(int16_t iMode) {
    // Any value other than 1 opens the errors tab.
    OpenLastErrors(iMode == 1 ? 1 : 0);
}

void CVardleCtrl::SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                                 const std::string& szUserEmail) {
    m_szUserDir = szUserDir;
    m_szUserName = szUserName;
    m_szUserEmail = szUserEmail;
}

void CVardleCtrl::AboutBox() {
    platform::Dialog about(res::dialogs::AboutVardleControl(), GetTopLevelParent());
    about.DoModal();
}

// --- message boxes and dialogs --------------------------------------------

void CVardleCtrl::DoMessageBox(int16_t iMsgID) {
    // Posted, so the caller returns before the modal box opens.
    PostMessage(UM_SHOW_MESSAGE_BOX, static_cast<uintptr_t>(iMsgID), 0);
}

void CVardleCtrl::ShowMessageBox(int iMsgID) {
    const uint32_t id = MessageBoxString(iMsgID);
    // An id without a string still gives a box: 42 reads "42 Unknown Prompt".
    const std::string text =
        id != 0 ? Str(id) : platform::Format("%d", iMsgID) + " Unknown Prompt\r\n";
    // The window system would bring the parent to the top first; the host shows it in front.
    MessageBox(text, Str(57344), platform::MB_OK);
}

void CVardleCtrl::DoShowBatteryStatus() {
    OpenBatteryStatus();
}

void CVardleCtrl::OpenBatteryStatus() {
    // Power state and time-outs are read before the dialog runs, so that its first text is built
    // from fresh values.
    ReadPCPowerStatus();
    ReadIdleTimeOuts();
    if (!m_pBatteryDlg) {
        m_pBatteryDlg = std::make_shared<BatteryStatusDlg>(GetTopLevelParent(), m_strings);
    }
    m_pBatteryDlg->SetConnected(m_bPelnoConnected);
    // Already running: a second modal run must not start.
    if (m_pBatteryDlg->IsWindow()) {
        return;
    }
    // The local pointer keeps the dialog alive if OnDestroy drops the member during the modal run.
    // The control itself may be destroyed in that time as well, so the token is checked before any
    // member is touched.
    const std::shared_ptr<BatteryStatusDlg> run = m_pBatteryDlg;
    const std::weak_ptr<void> alive = AliveToken();
    run->DoModalFor(*this);
    if (!alive.expired()) {
        m_pBatteryDlg.reset();
    }
}

void CVardleCtrl::OpenLastErrors(int iTab) {
    if (!m_pLastErrorsDlg) {
        m_pLastErrorsDlg = std::make_shared<CLastErrorsDlg>(GetTopLevelParent());
    }
    CLastErrorsDlg& dlg = *m_pLastErrorsDlg;
    dlg.SetOwner(this);
    dlg.SetHelpFile(platform::PathJoin(m_szAppPath, "Help/Pelno2.hlp"));
    // The dialog keeps copies, so every text is handed over at each opening. If it is already on
    // screen, these calls update it in place and bring the requested tab forward.
    dlg.SetListText(0, m_errors.GetListText(), iTab);
    dlg.SetCurrentText(0, m_errors.GetCurrent(), iTab);
    dlg.SetListText(1, m_warnings.GetListText(), iTab);
    dlg.SetCurrentText(1, m_warnings.GetCurrent(), iTab);
    dlg.SetTitle(0, m_errors.GetTitle());
    dlg.SetTitle(1, m_warnings.GetTitle());
    dlg.SetConnected(m_bPelnoConnected);
    if (!dlg.IsWindow()) {
        // The modal run starts from the message queue, so an analyser report that leads here is
        // finished first instead of waiting for the dialog to close.
        PostMessage(UM_SHOW_LAST_ERRORS, 0, 0);
    }
}

intptr_t CVardleCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case UM_SHOW_LAST_ERRORS:
            // Several requests may be queued; only the first runs the dialog.
            if (m_pLastErrorsDlg && !m_pLastErrorsDlg->IsWindow()) {
                // As in OpenBatteryStatus, the copy keeps the dialog alive through its run, and
                // the token tells whether the control still exists afterwards.
                const std::shared_ptr<CLastErrorsDlg> run = m_pLastErrorsDlg;
                const std::weak_ptr<void> alive = AliveToken();
                run->DoModal();
                if (!alive.expired()) {
                    m_pLastErrorsDlg.reset();
                }
            }
            return 0;
        case UM_SHOW_MESSAGE_BOX:
            // Narrowing to 16 bits restores the sign of a negative id that was widened for
            // posting.
            ShowMessageBox(static_cast<int16_t>(wParam));
            return 0;
        case UM_CLOSE_CONNECTION:
            m_events.ShutDown();
            return 0;
        case UM_SAVE_ERROR_LOG:
            WriteErrorLog();
            return 0;
        case platform::WM_SIZE:
            OnSize(static_cast<int>(platform::LoWord(static_cast<uintptr_t>(lParam))),
                   static_cast<int>(platform::HiWord(static_cast<uintptr_t>(lParam))));
            return 0;
        case platform::WM_SETFOCUS:
            // The strip does not keep the focus itself but hands it to the battery button, whose
            // focus change then marks the strip as focused.
            if (m_pBatteryButton && m_pBatteryButton->IsWindow()) {
                m_pBatteryButton->SetFocus();
            }
            return 0;
        case platform::WM_KILLFOCUS:
            OnKillFocus();
            return 0;
        case platform::WM_RBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
        case platform::WM_CONTEXTMENU: {
            const auto point = static_cast<uintptr_t>(lParam);
            // The signed casts keep coordinates left of or above the strip negative.
            DoContextMenu(static_cast<int16_t>(platform::LoWord(point)),
                          static_cast<int16_t>(platform::HiWord(point)));
            return 0;
        }
        case platform::WM_DESTROY:
            // Our own clean-up comes first, while the window still exists, and the base class
            // handles the message after it.
            OnDestroy();
            return Window::WindowProc(msg, wParam, lParam);
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}

// --- PC power and idle time-outs ------------------------------------------

int CVardleCtrl::ReadPCPowerStatus() {
    platform::PowerStatus status;
    // Stays -1 after a successful read. A failed one sets -4, and ResetPowerRecord sets -2.
    m_iReadResult = -1;
    if (!m_services.power.GetPowerStatus(status)) {
        // The old record is kept, but neither the dialog nor the strip may present it as valid.
        m_bValidDlg = m_bValidStrip = 0;
        m_iReadResult = -4;
        return 0;
    }
    m_power = status;
    m_bValidDlg = m_bValidStrip = 1;
    m_iMains = status.acLineStatus;
    // The result is 1 only when the mains state is known and the battery state below is 1, 2, 4 or
    // 8.
    int result = (m_iMains == 0 || m_iMains == 1) ? 1 : 0;

    m_iCharging = 0;
    const int flag = status.batteryFlag;
    switch (flag) {
        case 1:
        case 2:
        case 4:
        case 8:
            m_iBatteryState = flag;
            m_iCharging = flag == 8 ? 1 : 0;
            break;
        case 9:
        case 10:
        case 11:
        case 12:
            // The value 8 is the charging bit, added to the level. Flag 10 therefore gives state 2
            // with charging 1, whereas a plain 8 is kept as a state of its own.
            m_iBatteryState = flag - 8;
            m_iCharging = 1;
            break;
        case 128:
            m_iBatteryState = 128;
            m_bValidDlg = m_bValidStrip = 0;
            if (m_iMains == 1) {
                return 0;
            }
            break;
        case 255:
            m_iBatteryState = 255;
            m_bValidDlg = m_bValidStrip = 0;
            break;
        default:
            m_bValidDlg = m_bValidStrip = 0;
            m_iBatteryState = -1;
            break;
    }
    // 255 is the system's value for an unknown charge and becomes -1.
    m_fChargePercent = status.batteryLifePercent == 255 ? -1.0f : status.batteryLifePercent;

    // The period counts 3.2-second intervals and shrinks with the charge: 40 is 128 seconds, 20 is
    // 64, 10 is 32 and 1 is 3.2. A charging battery at state 1 or 2 gets twice the time.
    switch (m_iBatteryState) {
        case 1:
            m_iDisablingPeriod = m_iCharging ? 40 : 20;
            break;
        case 8:
            m_iDisablingPeriod = 40;
            break;
        case 2:
            m_iDisablingPeriod = m_iCharging ? 20 : 10;
            break;
        case 4:
            m_iDisablingPeriod = 1;
            break;
        default:
            m_iDisablingPeriod = 1;
            result = 0;
            break;
    }
    return result;
}

void CVardleCtrl::ResetPowerRecord() {
    m_power = platform::PowerStatus{0, 0, 0, 0, 0};
    m_iMains = m_iBatteryState = m_iCharging = 0;
    m_fChargePercent = 0;
    m_iReadResult = -2;
    // 140 intervals of 3.2 seconds are 448 seconds.
    m_iDisablingPeriod = 140;
    // 255 and -1 are the system's own values for "unknown", so they replace the zeros set above.
    m_power.acLineStatus = m_power.batteryFlag = m_power.batteryLifePercent = 255;
    m_power.batteryLifeTime = m_power.batteryFullLifeTime = -1;
    m_bValidDlg = m_bValidStrip = 0;
    m_bTimeOutsDisabled = 0;
}

void CVardleCtrl::UpdatePCIndicator() {
    switch (m_power.batteryFlag) {
        case 2:
        case 10:
            m_iPCColour = 3;
            break;
        case 4:
        case 12:
            m_iPCColour = 1;
            // Flag 4 is critical and not charging. Flag 12, critical but charging, turns the panel
            // red without stopping anything.
            if (m_power.batteryFlag == 4 && m_iMains != 1) {
                // Critical on battery power: give the PC its own time-outs back.
                RestoreTimeOuts();
                m_events.Stop();
            }
            break;
        default:  // 1, 9, no system battery on mains, anything else
            m_iPCColour = 2;
            break;
    }
    // Comes last because it overrides the colour chosen above. Flags 128 and 255, for example,
    // pick green in the default case, but ReadPCPowerStatus marked them invalid, so the panel ends
    // unlit.
    if (!m_bValidStrip) {
        m_iPCColour = 0;
    }
    Redraw();
}

// Index 0 takes a new reading and returns 1 whether or not it succeeded. The other indexes return
// what the last reading stored, so a caller asks for 0 first. An index without a value, such as 3,
// gives fErrVal.
float CVardleCtrl::GetPCBatteryProperties(int16_t iIDX, float fErrVal) {
    switch (iIDX) {
        case 0:
            ReadPCPowerStatus();
            return 1.0f;
        case 1:
            return static_cast<float>(m_iCharging);
        case 2:
            return m_fChargePercent;
        case 4:
            return static_cast<float>(m_iBatteryState);
        case 5:
            return static_cast<float>(m_iMains);
        case 6:
            return static_cast<float>(m_iDisablingPeriod);
        default:
            return fErrVal;
    }
}

bool CVardleCtrl::ReadReplacedTimeOuts() {
    platform::IdleTimeOuts& idle = m_services.idle;
    int value = 0;
    const bool battery = idle.Read(platform::IDLE_GET_BATTERY_TIMEOUT, value);
    // The replacement value is the control's own. Saving it would make RestoreTimeOuts write it
    // back as if it were the PC's setting, so the earlier saved value is kept.
    if (battery && value != kReplacedTimeOut) {
        m_iSavedBatteryTimeOut = value;
        m_bTimeOutsDisabled = 0;
    } else {
        m_bTimeOutsDisabled = 1;
    }
    const bool external = idle.Read(platform::IDLE_GET_EXTERNAL_TIMEOUT, value);
    if (external && value != kReplacedTimeOut) {
        m_iSavedExternalTimeOut = value;
        m_bTimeOutsDisabled = 0;
    } else {
        m_bTimeOutsDisabled = 1;
    }
    // Tells whether both reads succeeded, not whether the time-outs are replaced.
    return battery && external;
}

int CVardleCtrl::ReadIdleTimeOuts() {
    const bool both = ReadReplacedTimeOuts();
    int value = 0;
    const bool third = m_services.idle.Read(platform::IDLE_GET_THIRD_TIMEOUT, value);
    if (third && value != kReplacedTimeOut) {
        m_iSavedThirdTimeOut = value;
    }
    // The disabled flag stays as the two reads left it: the time-outs are
    // disabled only while the replaced values are in force. Every read
    // succeeding says nothing of that, and the Battery Status dialog must
    // not say "ON" while the PC is not kept awake.
    return both && third ? 1 : 0;
}

int CVardleCtrl::ReplaceTimeOuts() {
    platform::IdleTimeOuts& idle = m_services.idle;
    // The three results are collected before they are combined, so a failed write does not keep
    // the others from being tried. The PC's own values must have been saved by then, which the
    // constructor does through ReadIdleTimeOuts.
    const bool a = idle.Write(platform::IDLE_SET_BATTERY_TIMEOUT, kReplacedTimeOut, 0);
    const bool b = idle.Write(platform::IDLE_SET_EXTERNAL_TIMEOUT, kReplacedTimeOut, 0);
    const bool c = idle.Write(platform::IDLE_SET_THIRD_TIMEOUT, kReplacedThirdTimeOut, 0);
    return (a && b && c) ? 1 : 0;
}

int CVardleCtrl::RestoreTimeOuts() {
    platform::IdleTimeOuts& idle = m_services.idle;
    // Writes the values last saved by the read methods; again each write is tried even if another
    // fails.
    const bool a = idle.Write(platform::IDLE_SET_BATTERY_TIMEOUT, m_iSavedBatteryTimeOut, 1);
    const bool b = idle.Write(platform::IDLE_SET_EXTERNAL_TIMEOUT, m_iSavedExternalTimeOut, 1);
    const bool c = idle.Write(platform::IDLE_SET_THIRD_TIMEOUT, m_iSavedThirdTimeOut, 1);
    return (a && b && c) ? 1 : 0;
}

int CVardleCtrl::StartBatteryTimeOutDisable() {
    // A connection begins: the log was emptied for it.
    m_services.idle.BeginConnection();
    const int read = ReadPCPowerStatus();
    UpdatePCIndicator();
    // The time-outs are replaced only after a usable power reading. Without one the result is 0
    // and no failure is reported.
    if (read && ReplaceTimeOuts()) {
        return 1;
    }
    // A lock still on its way has not failed: what comes of it is told then.
    if (read && !m_services.idle.Pending()) {
        m_services.idle.ReportFailure(m_services.idle.FailureText());
    }
    Redraw();
    return 0;
}

int CVardleCtrl::EndBatteryTimeOutDisable() {
    if (RestoreTimeOuts()) {
        // Reading back after the restore brings the disabled flag in line with the values now in
        // force.
        ReadIdleTimeOuts();
        return 1;
    }
    return 0;
}

BatteryStatusValues CVardleCtrl::GetBatteryStatusValues() const {
    // Copies the stored state without taking a new reading, so the values are as old as the last
    // call that stored them.
    BatteryStatusValues v;
    v.pc = m_power;
    v.pcValid = m_bValidDlg != 0;
    v.currentBattery = m_iCurrentBat;
    v.leftVoltage = m_fLeftBat;
    v.rightVoltage = m_fRightBat;
    v.lastKnown = m_bStale;
    v.savedBatteryTimeOut = m_iSavedBatteryTimeOut;
    v.savedExternalTimeOut = m_iSavedExternalTimeOut;
    v.disablingPeriod = m_iDisablingPeriod;
    v.disabled = m_bTimeOutsDisabled;
    return v;
}

// --- error log --------------------------------------------------------------

std::string CVardleCtrl::BuildErrorLogText() const {
    const platform::DateTime now = platform::LocalNow(m_ui.Loop().GetClock());
    const platform::OsVersionInfo& os = m_services.os;
    // A line of 80 underscores closes the user details and each of the two logs.
    const std::string separator = "\r\n" + std::string(80, '_') + "\r\n";
    std::string text =
        platform::Format("Error Log Generated %02d/%02d/%d %02d::%02d::%02d\r\n", now.month,
                         now.day, now.year, now.hour, now.minute, now.second);
    text += os.name + " " +
            platform::Format("OS Version\t%d.%d.%d.%d [%s]\r\n", os.platformId, os.major, os.minor,
                             os.build, os.servicePack.c_str());
    text += platform::Format("\r\nUser Details\r\nUser\t%s\r\nEmail\t%s\r\n", m_szUserName.c_str(),
                             m_szUserEmail.c_str());
    text += separator;
    // Both lists go in exactly as the Last Errors dialog shows them, heading and line breaks
    // included.
    text += "Error Log\r\n" + m_errors.GetListText() + separator;
    text += "Warning Log\r\n" + m_warnings.GetListText() + separator;
    return text;
}

bool CVardleCtrl::WriteErrorLog() {
    platform::FileDialogRequest request;
    request.open = false;
    request.title = "Save Log file as...";
    request.filter = "Error Log Files (*.txt)|*.txt||";
    request.defaultExt = "txt";
    request.initialFolder = m_szUserDir;
    // Suggests the user's name followed by "_Log", in the user's own folder.
    request.fileName = m_szUserName + "_Log";
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_CREATEPROMPT |
                    platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const std::optional<std::string> chosen = m_ui.GetHost().FileDialog(request);
    // A cancelled dialog and an empty name both end here, before anything is written or announced.
    if (!chosen || chosen->empty()) {
        return false;
    }
    // Fixed before writing, so that the file, the failure message and the event all use the same
    // path.
    const std::string path = CFileHelper::EnsureExtension(*chosen, "txt");
    const std::string text = BuildErrorLogText();
    try {
        // An older log of that name is replaced only by a whole new one.
        platform::WriteFileAtomically(path, text);
    } catch (const platform::FileException& e) {
        // Say so instead of handing the main window a log that is not there:
        // it would add its part to it and report the log as processed.
        MessageBox(platform::Format(Str(349).c_str(), path.c_str()) + "\r\n" +
                       CFileHelper::GetWriteFailureText(e),
                   Str(57344), platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    // Raised after the write has succeeded, because whoever handles the event is given a path to a
    // finished file.
    m_events.GetLogInfo(path, 0);
    return true;
}

// --- window -----------------------------------------------------------------

void CVardleCtrl::Layout() {
    // Everything is measured from the font: c is the text height, and a, b and cc are the widths
    // of three sample strings for the message, the mode and a voltage. Square, message and mode
    // are placed from the left edge, the remaining panels from the right, so any spare width opens
    // up between the two groups.
    const platform::Font font;  // the drawing context's current font
    const int c = font.Extent(Str(259)).cy;
    const int a = font.Width(Str(260));
    const int b = font.Width(Str(261));
    const int cc = font.Width(Str(262));
    m_iPreferredHeight = c + 10;
    // The minimum width keeps both groups apart. With c 13, a 200, b 100 and cc 40 it is 454: the
    // mode panel ends at 306 and the battery button starts at 311.
    const int w = std::max(m_iWindowWidth, a + b + 2 * cc + 4 * c + 22);
    m_iStripWidth = w;

    Panels& p = m_panels;
    p.square = {2, 2, c + 7, c + 8};
    p.errorsButton = p.square;
    p.errorsButton.Deflate(2, 2);
    p.message = {c + 7, 3, a + 3, c + 7};
    p.mode = {p.message.right, 3, p.message.right + b + 3, c + 7};
    // Each panel from here on is placed against the one to its right, so the order of these lines
    // matters. In the same example pc starts at 433, right at 389, left at 348 and source at 330.
    p.pc = {w - c - 8, 3, w - 3, c + 7};
    p.right = {p.pc.left - cc - 4, 3, p.pc.left - 4, c + 7};
    p.left = {p.right.left - cc - 1, 3, p.right.left - 1, c + 7};
    p.source = {p.left.left - c - 5, 3, p.left.left - 1, c + 7};
    p.batteryButton = {p.source.left - c - 5, 3, p.source.left - 1, c + 7};
    p.batteryButton.Inflate(1, 1);
}

void CVardleCtrl::OnSize(int cx, int /*cy*/) {
    // The width offered is only a wish. If it is below the minimum, Layout returns a wider strip
    // and the window is resized to match; a strip offered 300 with a minimum of 454 ends at 454.
    m_iWindowWidth = cx;
    Layout();
    m_bRelayout = false;
    m_iWindowWidth = m_iStripWidth;
    m_iWindowHeight = m_iPreferredHeight;
    // Needs the rectangles that Layout has just computed.
    PlaceButtons();
    // The strip sets its own size; the same size again sends nothing.
    const platform::Rect r = GetWindowRect();
    MoveWindow(platform::Rect{r.left, r.top, r.left + m_iWindowWidth, r.top + m_iWindowHeight});
    Redraw();
}

void CVardleCtrl::OnDraw(platform::Canvas& dc) {
    // With a layout pending, this call measures and returns without painting, and leaves
    // m_bChanged as it is.
    if (m_bRelayout) {
        Layout();
        m_bRelayout = false;
        return;
    }
    using platform::Rect;
    const platform::Brush black = platform::Brush::Solid(0);
    const platform::Color face = ColourOf(0);
    const unsigned left = platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE;
    const unsigned centre = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;
    const Panels& p = m_panels;
    const platform::Color oldBk = dc.GetBkColor();

    const Rect strip{0, 0, m_iStripWidth, m_iPreferredHeight};
    dc.FillSolidRect(strip, face);
    dc.FrameRect(strip, black);

    dc.FillSolidRect(p.square, ColourOf(m_iMessageColour));
    dc.FrameRect(p.square, black);

    dc.FillSolidRect(p.message, face);
    Rect r = p.message;
    // Three pixels keep the text off the frame.
    r.left += 3;
    dc.DrawText(m_szMessage, r, left);
    dc.FrameRect(Rect(p.message).Inflate(1, 1), black);

    dc.FillSolidRect(p.mode, face);
    r = p.mode;
    r.left += 3;
    dc.DrawText(m_szModeName, r, left);
    dc.FrameRect(Rect(p.mode).Inflate(0, 1, 1, 1), black);

    auto panel = [&](const Rect& rect, int colour, const std::string& text) {
        dc.FillSolidRect(rect, ColourOf(colour));
        dc.DrawText(text, rect, centre);
        dc.FrameRect(rect, black);
    };
    // The clamp keeps the index inside the five-entry text table whatever the colour member holds.
    panel(p.pc, m_iPCColour, Str(kIndicatorText[std::clamp(m_iPCColour, 0, 4)]));
    panel(p.right, m_iRightColour, m_szRightText);
    panel(p.left, m_iLeftColour, m_szLeftText);

    // Filled and framed one pixel larger than the panel, while the text below is centred in the
    // panel itself.
    const Rect source = Rect(p.source).Inflate(1, 1);
    dc.FillSolidRect(source, ColourOf(m_iSourceColour));
    dc.FrameRect(source, black);
    dc.DrawText(m_szSourceText, p.source, centre);
    // Hands the canvas back with the background colour it came with.
    dc.SetBkColor(oldBk);

    // The two child buttons paint over the strip.
    auto button = [&](Rect rect, const std::string& caption, bool focused) {
        // The rectangle is a copy, because drawing the edge with BF_ADJUST shrinks it. Caption and
        // focus mark then fall inside the raised border, and the stored layout is untouched.
        dc.FillSolidRect(rect, face);
        dc.DrawEdge(rect, platform::EDGE_RAISED, platform::BF_RECT | platform::BF_ADJUST);
        dc.DrawText(caption, rect, centre);
        if (focused) {
            dc.DrawFocusRect(rect.Deflate(1, 1));
        }
        dc.SetBkColor(oldBk);
    };
    button(p.errorsButton, Str(317), m_bFocus && GetFocusedButton() == IDC_ERRORS_BUTTON);
    button(p.batteryButton, Str(288), m_bFocus && GetFocusedButton() == IDC_BATTERY_BUTTON);

    if (m_bFocus) {
        dc.DrawFocusRect(Rect(strip).Deflate(1, 1));
    }
    // Cleared at the very end, once everything that was marked as changed has been painted.
    m_bChanged = false;
}

void CVardleCtrl::OnCreate() {
    // The buttons start small; the first layout puts them in place.
    const platform::Rect small{0, 0, 10, 10};
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    // Each button keeps a reference to this control and calls it directly, so the control must
    // outlive both.
    m_pErrorsButton = std::make_unique<CVardleButton>(*this, IDC_ERRORS_BUTTON);
    m_pErrorsButton->Create(*this, IDC_ERRORS_BUTTON, small, style, Str(317));
    m_pBatteryButton = std::make_unique<CVardleButton>(*this, IDC_BATTERY_BUTTON);
    m_pBatteryButton->Create(*this, IDC_BATTERY_BUTTON, small, style, Str(288));
}

void CVardleCtrl::PlaceButtons() {
    if (m_pErrorsButton && m_pErrorsButton->IsWindow()) {
        m_pErrorsButton->MoveWindow(m_panels.errorsButton);
    }
    if (m_pBatteryButton && m_pBatteryButton->IsWindow()) {
        m_pBatteryButton->MoveWindow(m_panels.batteryButton);
    }
}

void CVardleCtrl::OnDestroy() {
    if (m_pLastErrorsDlg) {
        // Ending a dialog lets its modal loop return; the function running it holds its own
        // pointer, so dropping the member here does not delete it too early.
        m_pLastErrorsDlg->EndDialog(platform::IDCANCEL);
        m_pLastErrorsDlg.reset();
    }
    if (m_pBatteryDlg) {
        m_pBatteryDlg->EndDialog(platform::IDCANCEL);
        m_pBatteryDlg.reset();
    }
    // The user's details are not kept once the window has gone.
    m_szUserDir.clear();
    m_szUserName.clear();
    m_szUserEmail.clear();
}

CVardleButton* CVardleCtrl::GetButton(int iId) const {
    if (iId == IDC_BATTERY_BUTTON) {
        return m_pBatteryButton.get();
    }
    if (iId == IDC_ERRORS_BUTTON) {
        return m_pErrorsButton.get();
    }
    return nullptr;
}

// Returns 0 when neither button has the focus, which the key handling treats like the battery
// button.
int CVardleCtrl::GetFocusedButton() const {
    if (m_pBatteryButton && m_pBatteryButton->HasFocus()) {
        return IDC_BATTERY_BUTTON;
    }
    if (m_pErrorsButton && m_pErrorsButton->HasFocus()) {
        return IDC_ERRORS_BUTTON;
    }
    return 0;
}

void CVardleCtrl::OnSetFocus() {
    SetFocus();
}

void CVardleCtrl::OnKillFocus() {
    // Focus passing to one of the two buttons sets the flag again through OnButtonFocus.
    m_bFocus = false;
    Redraw();
}

void CVardleCtrl::OnButtonFocus(bool bFocus) {
    m_bFocus = bFocus;
    Redraw();
}

// Reached directly from a button's mouse release and also from its click notification. The battery
// dialog runs modally inside this call, whereas the Last Errors dialog is merely requested.
void CVardleCtrl::OnButtonClicked(int iId) {
    if (iId == IDC_BATTERY_BUTTON) {
        OpenBatteryStatus();
    } else if (iId == IDC_ERRORS_BUTTON) {
        OpenLastErrors(0);
    }
}

bool CVardleCtrl::DoCommand(int iId) {
    if (iId == ID_BATTERY_STATUS) {
        OpenBatteryStatus();
        return true;
    }
    if (iId == ID_VIEW_ERRORS) {
        OpenLastErrors(0);
        return true;
    }
    // False tells the caller that the id is not one of the strip's commands.
    return false;
}

platform::Point CVardleCtrl::ScreenOrigin() const {
    platform::Point origin{0, 0};
    // Window rectangles are relative to the parent, so the offsets are added up from the strip to
    // the first top-level window, which is included in the sum.
    for (const platform::Window* w = this; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        origin.x += w->GetWindowRect().left;
        origin.y += w->GetWindowRect().top;
    }
    return origin;
}

void CVardleCtrl::DoContextMenu(int x, int y) {
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::VardleContextMenu());
    platform::Menu* popup = menu->GetSubMenu(0);
    if (!popup) {
        return;
    }
    const platform::Point origin = ScreenOrigin();
    // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command, and 0 means
    // that nothing was chosen. The point is given relative to the strip and converted to the
    // screen here.
    const uint32_t chosen = popup->TrackPopupMenu(
        platform::TPM_LEFTALIGN | platform::TPM_RIGHTBUTTON | platform::TPM_RETURNCMD, origin.x + x,
        origin.y + y, *this);
    if (chosen != 0) {
        DoCommand(static_cast<int>(chosen));
    }
}

// Returning true consumes the message; with false it goes on to normal handling.
bool CVardleCtrl::PreTranslateMessage(platform::Msg& msg) {
    switch (msg.message) {
        case platform::WM_KEYDOWN:
            return PreTranslateKeyDown(static_cast<unsigned>(msg.wParam));
        case platform::WM_SYSCHAR:
            return PreTranslateSysChar(static_cast<char>(msg.wParam));
        case platform::WM_SYSKEYDOWN:
            // The layer delivers Alt+letter as the key itself, with no character after it.
            return msg.wParam == kVkI && PreTranslateSysChar('I');
        default:
            return false;
    }
}

bool CVardleCtrl::PreTranslateKeyDown(unsigned vk) {
    switch (vk) {
        case kVkReturn:
        case kVkSpace:
            // Return and Space open the errors when that button has the focus, and otherwise the
            // battery status.
            OnButtonClicked(GetFocusedButton() == IDC_ERRORS_BUTTON ? IDC_ERRORS_BUTTON
                                                                    : IDC_BATTERY_BUTTON);
            return true;
        case kVkLeft:
        case kVkDown:
        case kVkUp:
        case kVkRight: {
            // Left and Down step backwards through the tab order, Up and Right forwards. The key
            // is consumed even when there is no control to move to.
            const bool previous = vk == kVkLeft || vk == kVkDown;
            platform::Window* focus = GetFocus();
            if (platform::Window* next = GetNextDlgTabItem(focus, previous)) {
                next->SetFocus();
            }
            return true;
        }
        case kVkApps:
            // The key opens the menu only while the strip has the focus, at a fixed point 100
            // pixels from its left edge.
            if (m_bFocus) {
                DoContextMenu(100, 0);
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool CVardleCtrl::PreTranslateSysChar(char ch) {
    if (ch == '?') {
        OpenBatteryStatus();
        return true;
    }
    if (ch == 'I' || ch == 'i') {
        OpenLastErrors(0);
        return true;
    }
    return false;
}
