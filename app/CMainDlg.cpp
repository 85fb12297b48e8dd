/*
 * Runs the main window: it creates the hosted controls, lays them out, and turns window messages
 * and menu commands into handler calls. OnInitDialog makes the controls, resets the session, sizes
 * the window and starts the first login; Login then loads the user's settings, picks the
 * soil-chamber or graph view and connects the instrument. The flags awaitingFirstLogin,
 * setupActive, soilChamberMode and addOnType decide which panels Layout shows, so code that
 * changes one calls Relayout afterwards. Leaving goes through DisconnectInstrument, and DoModal
 * then takes down timers, controls and port in that order.
 */
#include "app/CMainDlg.h"

#include <typeinfo>

#include "app/OrvaneStrings.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/OrvaneDialogs.h"

namespace {

constexpr const char* kBoxCaption = "Orvane";

// The add-on panel takes the area divided by 2.8, rounded up to a whole
// pixel (the factor is the single-precision 1/2.8 the layout always used).
int AddOnPanelHeight(int area) {
    // The factor lies just above 5/14, so exact multiples do not truncate to one pixel less. An
    // area of 700 gives 250 with no rounding (3500 divides by 14); 600 gives 214.28, cut to 214
    // and raised to 215.
    const int height = static_cast<int>(area * 0.35714287);
    const bool exactMultiple = (area * 5) % 14 == 0;
    return exactMultiple ? height : height + 1;
}

}  // namespace

CMainDlg::CMainDlg(platform::Ui& ui, const CControlRegistry& registry,
                   const res::StringTable& strings)
    : platform::Dialog(res::dialogs::OrvaneMainDialog(), ui),
      port(std::make_unique<CommPortInfo>()),
      valueParser(ui.GetHost(), strings),
      loop_(ui.Loop()),
      host_(ui.GetHost()),
      registry_(registry),
      strings_(strings) {
    // The port record starts with its line settings zero and its port closed.
    workModeTimer.Reset(addOnType);
}

// Makes its own user-interface context. ownUi sits in a base class, not in a member, because the
// Dialog base needs it during construction and members are built after all bases; CMainDlgOwnUi
// must stay ahead of Dialog in the class's base list.
CMainDlg::CMainDlg(platform::EventLoop& loop, platform::Host& host,
                   const CControlRegistry& registry, const res::StringTable& strings)
    : CMainDlgOwnUi{std::make_unique<platform::Ui>(loop, host)},
      platform::Dialog(res::dialogs::OrvaneMainDialog(), *ownUi),
      port(std::make_unique<CommPortInfo>()),
      valueParser(host, strings),
      loop_(loop),
      host_(host),
      registry_(registry),
      strings_(strings) {
    workModeTimer.Reset(addOnType);
}

CMainDlg::~CMainDlg() {
    StopPowerEvents();
    // The port's threads post to this dialog: they end before anything goes.
    port.reset();
    // The loop lives outside the dialog, so timers left in it would fire for an object that is
    // gone.
    loop_.KillTimers(this);
    // Closed as a disconnect closes it: an empty log does not stay behind.
    CloseConnectionLog();
    // The controls go before the sinks they fire into.
    DestroyControls();
}

// ---- dialog shell ----

void CMainDlg::CreateControls() {
    controlsCreated_ = true;
    // Each control is made in its template place once the window exists.
    platform::Ui* ui = GetUi() ? GetUi() : ownUi.get();
    // Null when the dialog has no window, which ControlContext allows.
    platform::Window* parent = IsWindow() ? this : nullptr;
    const auto context = [&](int id) {
        return MakeControlContext(loop_, host_, ui, parent, static_cast<uint32_t>(id));
    };
    // Create returns null when no factory is registered, and Attach then leaves an empty proxy, so
    // the rest of the dialog can call the controls without asking whether they exist.
    nimbrelCtrl.Attach(registry_.Create<_DNimbrel>(nimbrelSink_, context(IDC_NIMBREL)));
    recordingCtrl.Attach(registry_.Create<_DRecording>(recordingSink_, context(IDC_RECORDING)));
    vardleCtrl.Attach(registry_.Create<_DVardle>(vardleSink_, context(IDC_VARDLE)));
    brevikCtrl.Attach(registry_.Create<_DBrevik>(brevikSink_, context(IDC_BREVIK)));
    plotwickCtrl.Attach(registry_.Create<_DPlotwick>(plotwickSink_, context(IDC_PLOTWICK)));
    mendraCtrl.Attach(registry_.Create<_DMendra>(mendraSink_, context(IDC_MENDRA)));
    diagnosticsCtrl.Attach(
        registry_.Create<_DDiagnostics>(diagnosticsSink_, context(IDC_DIAGNOSTICS)));
    zerovaCtrl.Attach(registry_.Create<_DZerova>(zerovaSink_, context(IDC_ZEROVA)));
    glimmetCtrl.Attach(registry_.Create<_DGlimmet>(glimmetSink_, context(IDC_GLIMMET)));

    // Visibility as the dialog template has it.
    nimbrelCtrl.ShowWindow(false);
    recordingCtrl.ShowWindow(false);
    vardleCtrl.ShowWindow(false);
    brevikCtrl.ShowWindow(false);
    plotwickCtrl.ShowWindow(true);
    mendraCtrl.ShowWindow(true);
    diagnosticsCtrl.ShowWindow(true);
    zerovaCtrl.ShowWindow(true);
    glimmetCtrl.ShowWindow(true);

    // A template place that no control took (the users control has no face)
    // draws nothing: the Tab key passes it by.
    if (IsWindow()) {
        for (int id : {IDC_NIMBREL, IDC_PLOTWICK, IDC_MENDRA, IDC_VARDLE, IDC_DIAGNOSTICS,
                       IDC_BREVIK, IDC_ZEROVA, IDC_RECORDING, IDC_GLIMMET}) {
            platform::Window* place = GetDlgItem(static_cast<uint32_t>(id));
            // The exact type is compared, so a place filled by a class derived from Window keeps
            // its tab stop. The null test must come first, because typeid on a dereferenced null
            // pointer throws.
            if (place != nullptr && typeid(*place) == typeid(platform::Window)) {
                place->ModifyStyle(platform::WS_TABSTOP, 0);
            }
        }
    }
}

void CMainDlg::FocusControl(int id) {
    // Remembered even when the focus cannot be set below, for instance when there is no window
    // yet.
    focusId_ = id;
    platform::Window* control = IsWindow() ? GetDlgItem(static_cast<uint32_t>(id)) : nullptr;
    if (control != nullptr && control->IsWindowVisible() && control->IsWindowEnabled()) {
        control->SetFocus();
    }
}

void CMainDlg::DestroyControls() {
    // Cleared so that the next OnInitDialog creates the controls again. DoModal and the destructor
    // both come through here, and the second pass finds the proxies already empty.
    controlsCreated_ = false;
    nimbrelCtrl.Detach();
    recordingCtrl.Detach();
    vardleCtrl.Detach();
    brevikCtrl.Detach();
    plotwickCtrl.Detach();
    mendraCtrl.Detach();
    diagnosticsCtrl.Detach();
    zerovaCtrl.Detach();
    glimmetCtrl.Detach();
}

void CMainDlg::BindControls() {
    struct Binding {
        CControlSite& site;
        int id;
    };
    const Binding bindings[] = {
        {nimbrelCtrl, IDC_NIMBREL}, {plotwickCtrl, IDC_PLOTWICK},       {mendraCtrl, IDC_MENDRA},
        {vardleCtrl, IDC_VARDLE},   {diagnosticsCtrl, IDC_DIAGNOSTICS}, {brevikCtrl, IDC_BREVIK},
        {zerovaCtrl, IDC_ZEROVA},   {recordingCtrl, IDC_RECORDING},     {glimmetCtrl, IDC_GLIMMET},
    };
    for (const Binding& b : bindings) {
        b.site.SetDlgCtrlID(b.id);
        // A template without this control yields a null window, which unbinds the site; it then
        // just records its place and visibility.
        b.site.Bind(GetDlgItem(static_cast<uint32_t>(b.id)));
    }
}

void CMainDlg::DoDataExchange(platform::DataExchange& /*dx*/) {
    BindControls();
}

int CMainDlg::DoModal() {
    const int result = platform::Dialog::DoModal();
    // The window has gone: its timers, its controls, then the port record.
    shown_ = false;
    loop_.KillTimers(this);
    DestroyControls();
    // This releases the port record, so port is null from here on; Login and ApplyUserSettings
    // test it before use.
    PostNcDestroy();
    return result;
}

bool CMainDlg::OnInitDialog() {
    // Set before anything is laid out: while it is 1, Layout keeps every panel hidden.
    awaitingFirstLogin = 1;
    if (!controlsCreated_) {
        CreateControls();
    }
    platform::Dialog::OnInitDialog();
    {
        platform::WaitCursor wait(host_);
        SetPortDefaults();
        ResetSessionState(1);
        ResetTuningStates(1, 0, 0);
        addOnInfoRequest = 0;
        addOnInfoCount = -1;
        watchdogTimerId = 0;

        // Seven of the nine controls are hidden until the login; the users and diagnostics
        // controls keep the visibility that CreateControls gave them.
        nimbrelCtrl.ShowWindow(false);
        plotwickCtrl.ShowWindow(false);
        vardleCtrl.ShowWindow(false);
        brevikCtrl.ShowWindow(false);
        zerovaCtrl.ShowWindow(false);
        recordingCtrl.ShowWindow(false);
        glimmetCtrl.ShowWindow(false);

        nimbrelCtrl.SetSzAppPath(appFolder);
        mendraCtrl.SetSzAppPath(appFolder);
        diagnosticsCtrl.SetSzAppPath(appFolder);
        recordingCtrl.SetSzAppPath(appFolder);
        plotwickCtrl.SetSzAppPath(appFolder);
        brevikCtrl.SetSzAppPath(appFolder);
        zerovaCtrl.SetSzAppPath(appFolder);
        vardleCtrl.SetSzAppPath(appFolder);
        glimmetCtrl.SetSzAppPath(appFolder);

        SetInitialMenuState();
    }
    // Shown maximised: the framework reports the new size.
    ShowWindow(platform::SW_SHOWMAXIMIZED);
    // Must be set before the OnSize call below, which skips the layout as long as the dialog is
    // neither marked as shown nor visible.
    shown_ = true;
    maximised_ = true;
    minimised_ = false;
    OnSize(SIZE_MAXIMIZED, kDefaultClientWidth, kDefaultClientHeight);
    // The layout just done has hidden the status strip because the first login is still pending.
    // It is shown again here at a provisional size; the Relayout in Login gives it its real
    // rectangle.
    vardleCtrl.MoveWindow(0, 0, 10, 100);
    vardleCtrl.ShowWindow(true);

    // Any result but 1 ends the dialog, whether the login returned 0 or ConnectInstrument gave
    // another value.
    if (Login(1) != 1) {
        EndDialog(platform::IDOK);
    }
    return true;
}

// Deliberately empty, as is OnCancel: neither command ends the main window, which closes through
// OnFileExit or EndWithoutQuestions.
void CMainDlg::OnOK() {}

void CMainDlg::OnCancel() {}

void CMainDlg::PostNcDestroy() {
    port.reset();
}

intptr_t CMainDlg::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case platform::WM_SIZE:
            OnSize(static_cast<unsigned>(wParam), static_cast<int>(platform::LoWord(lParam)),
                   static_cast<int>(platform::HiWord(lParam)));
            return 0;
        case platform::WM_PAINT:
            OnPaint();
            return 0;
        case platform::WM_CLOSE:
            OnClose();
            return 0;
        case WM_POWERBROADCAST:
            return OnPowerBroadcast(wParam, lParam);
        case UM_SERIAL_DATA:
            return OnSerialData(wParam, lParam);
        // A private message needs a case both here and in OnPrivateMessage. Without one here it
        // goes to the base class; without one there it is dropped although 0 is returned.
        case UM_RECORDING_COMPLETED:
        case UM_CONNECTION_ERROR:
        case UM_STOP_RECORDING:
        case UM_DUMP_SAVE_ERROR:
        case UM_PC_POWER_CRITICAL:
        case UM_SHOW_PARAMETER_DETAILS:
        case UM_ADDON_CONNECT:
            OnPrivateMessage(msg, wParam, lParam);
            return 0;
        default:
            return platform::Dialog::WindowProc(msg, wParam, lParam);
    }
}

bool CMainDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    // These two ids keep the base dialog's handling. Any other id is reported as handled, even if
    // OnMenuCommand has no use for it.
    if (id == static_cast<uint32_t>(platform::IDOK) ||
        id == static_cast<uint32_t>(platform::IDCANCEL)) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    OnCommand(id);
    return true;
}

void CMainDlg::OnPrivateMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    switch (msg) {
        case UM_RECORDING_COMPLETED:
            OnRecordingCompleted(static_cast<int>(wParam), static_cast<int>(lParam));
            break;
        case UM_CONNECTION_ERROR:
            OnConnectionError(static_cast<int>(wParam), static_cast<int>(lParam));
            break;
        case UM_STOP_RECORDING:
            OnStopRecording(static_cast<int>(wParam));
            break;
        case UM_DUMP_SAVE_ERROR:
            OnDumpSaveError();
            break;
        case UM_PC_POWER_CRITICAL:
            OnPowerCritical();
            break;
        case UM_SHOW_PARAMETER_DETAILS:
            OnShowParameterDetails();
            break;
        case UM_ADDON_CONNECT:
            OnAddOnConnect(static_cast<int>(wParam), static_cast<int>(lParam));
            break;
        default:
            break;
    }
}

void CMainDlg::OnCommand(uint32_t id) {
    switch (id) {
        case platform::IDOK:
            OnOK();
            break;
        case platform::IDCANCEL:
            OnCancel();
            break;
        case ID_FILE_EXIT:
            OnFileExit();
            break;
        case ID_FILE_LOGIN:
            OnFileLogin();
            break;
        case ID_UTILITIES_ZERO:
            OnUtilitiesZero();
            break;
        default:
            OnMenuCommand(id);
            break;
    }
}

void CMainDlg::PostToSelf(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    // The message is queued, so its handler runs later from the event loop and not inside the
    // caller.
    loop_.PostMessage(selfTarget_, msg, wParam, lParam);
}

int CMainDlg::MessageBox(const std::string& text, unsigned type) {
    return host_.MessageBox(text, kBoxCaption, type);
}

// ---- size and layout ----

void CMainDlg::OnSize(unsigned type, int cx, int cy) {
    // A minimised window is not laid out, and its size is not stored below either, so Relayout
    // goes on using the last real client area.
    if ((shown_ || IsWindowVisible()) && type != SIZE_MINIMIZED) {
        vardleCtrl.SetWidth(static_cast<int16_t>(cx));
        Layout(cx, cy);
    }
    // The framework's part: the window's state and client area.
    minimised_ = type == SIZE_MINIMIZED;
    maximised_ = type == SIZE_MAXIMIZED;
    if (type != SIZE_MINIMIZED) {
        clientWidth_ = cx;
        clientHeight_ = cy;
    }
}

void CMainDlg::Relayout() {
    Layout(clientWidth_, clientHeight_);
}

void CMainDlg::Layout(int width, int height) {
    // A worked case: height 740 with a strip of 40 leaves an area of 700. With add-on type 1 and a
    // negative GetHeight the panel takes 250, leaving 450. The graph then spans 0 to 450, the
    // strip 450 to 490 and the add-on panel 490 to 740, so the three fill the window exactly.
    const int vardleHeight = vardleCtrl.GetPreferredHeight();
    int area = height - vardleHeight;

    const bool hideGraph = soilChamberMode != 0 || setupActive != 0 || awaitingFirstLogin == 1;
    int addOnHeight = 0;
    if (!hideGraph && addOnType == 1) {
        addOnHeight = glimmetCtrl.GetHeight();
        // A negative height asks for the computed share. Zero, the answer of an empty proxy, is
        // kept and takes no room.
        if (addOnHeight < 0) {
            addOnHeight = AddOnPanelHeight(area);
        }
        area -= addOnHeight;
    }

    vardleCtrl.SetWidth(static_cast<int16_t>(width));

    plotwickCtrl.MoveWindow(0, 0, width, area);
    plotwickCtrl.ShowWindow(!hideGraph);
    PlaceRecordingPanel();

    // The calibration panel needs setupActive, the soil-chamber panel soilChamberMode; either flag
    // also hides the graph through hideGraph, and none of them appears before the first login.
    const bool showZerova = setupActive != 0 && awaitingFirstLogin != 1;
    if (showZerova) {
        zerovaCtrl.MoveWindow(0, 0, width, area);
    }
    zerovaCtrl.ShowWindow(showZerova);
    const bool showBrevik = soilChamberMode != 0 && awaitingFirstLogin != 1;
    if (showBrevik) {
        brevikCtrl.MoveWindow(0, 0, width, area);
    }
    brevikCtrl.ShowWindow(showBrevik);

    // The graph, calibration and soil-chamber panels share one rectangle, so
    // the strip goes below it whichever of them is shown.
    vardleCtrl.MoveWindow(0, area, width, vardleHeight);
    vardleCtrl.ShowWindow(awaitingFirstLogin != 1);

    if (addOnType == 1) {
        glimmetCtrl.MoveWindow(0, area + vardleHeight, width, addOnHeight);
        glimmetCtrl.ShowWindow(!hideGraph);
    } else {
        glimmetCtrl.ShowWindow(false);
    }
}

void CMainDlg::OnPaint() {
    // Painting is the framework's; a minimised window shows only the icon.
}

// ---- login and user ----

int CMainDlg::Login(int autoLogin) {
    // Logs in a user and connects the instrument. The result is 0 if the person keeps the current
    // user, the recording does not stop or both login calls fail; otherwise it is what
    // ConnectInstrument returns.
    if (mendraCtrl.UserLoggedIn()) {
        if (MessageBox(strings_.Get(res::IDS_LOGOUT_CURRENT_USER), platform::MB_OKCANCEL) !=
            platform::IDOK) {
            return 0;
        }
    }
    if (port && port->isOpen != 0) {
        if (recordTimer.IsActive()) {
            // A 0 from StopRecording abandons the login with the current user and connection still
            // in place.
            if (StopRecording(1, recordTimer.recordingType) == 0) {
                return 0;
            }
        }
        instrumentMode = -1;
    }
    // This comes before the login itself, so a login cancelled below does not bring back the
    // earlier connection.
    DisconnectInstrument(0);

    // DoUserLogin is tried only when DoUserLoginEx fails; autoLogin reaches the first call alone.
    if (!mendraCtrl.DoUserLoginEx(appFolder, static_cast<int16_t>(autoLogin))) {
        if (!mendraCtrl.DoUserLogin(appFolder)) {
            return 0;
        }
    }

    ApplyUserSettings();
    plotwickCtrl.ResetGraph();
    if (addOnType == 1) {
        glimmetCtrl.DoGlmMenuItem(1003);
    }
    if (awaitingFirstLogin == 1) {
        // Cleared before Relayout, because Layout hides the panels as long as the flag is 1.
        awaitingFirstLogin = 0;
        Relayout();
    }
    recordingCtrl.PelnoSCEC(0, 1);
    SendParametersToRecording(-99);

    if (mendraCtrl.PelnoProbeMode() == 5) {
        SetSoilChamberMode(1);
    } else {
        SetSoilChamberMode(0);
        UpdateLedTuningMenu(0);
    }
    // ApplyUserSettings has set the type already, but SetSoilChamberMode has called ResetAddOnMenu
    // since, so it is applied again before connecting.
    SetAddOnType(mendraCtrl.GetIPluginType());
    return ConnectInstrument();
}

void CMainDlg::ApplyUserSettings() {
    if (port) {
        // Stored in eight bits, so port numbers up to 255 fit. Login runs this before
        // ConnectInstrument, so the record already holds the new user's port.
        port->comPort = static_cast<uint8_t>(mendraCtrl.GetIComPort());
    }
    vardleCtrl.DisplayUserName(mendraCtrl.GetSzUserName());
    plotwickCtrl.LoadSetGraphPref(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                                  mendraCtrl.GetISetID(), mendraCtrl.GetIPluginType());
    brevikCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    brevikCtrl.SetFileInfo(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                           mendraCtrl.GetISetID());
    vardleCtrl.SetUserDetails(mendraCtrl.GetSzUserDir(), mendraCtrl.GetSzUserName(),
                              mendraCtrl.GetSzUserEmail());
    recordingCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    diagnosticsCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    SetAddOnType(mendraCtrl.GetIPluginType());
}

void CMainDlg::SetSoilChamberMode(int on) {
    ResetAddOnMenu();
    if (on) {
        SetSoilChamberMenus(1);
        plotwickCtrl.LEDTuning(103, 0, 0, 0, 0, 0, 0, 0, 0);
        brevikCtrl.ProbeMode(5);
        // The order matters: Layout chooses the panel by this flag, and FocusControl gives the
        // focus only to a visible window, so the flag comes first, then Relayout, then the focus.
        soilChamberMode = 1;
        Relayout();
        FocusControl(IDC_BREVIK);
        UpdateLedTuningMenu(0);
        // The chamber has no LED light unit: a tuning asked for here would be
        // refused by the request poll, whose refusal would come unasked.
        ResetTuningStates(1, 0, 1);
    } else {
        SetSoilChamberMenus(0);
        brevikCtrl.ProbeMode(-1);
        soilChamberMode = 0;
        Relayout();
        FocusControl(IDC_NIMBREL);
    }
}

void CMainDlg::OfferConnect() {
    // Any answer but Yes leaves everything as it is. Yes starts a full login, not just a
    // reconnection.
    if (MessageBox(strings_.Get(res::IDS_OFFER_CONNECT), platform::MB_YESNO) == platform::IDYES) {
        Login(0);
    }
}

// ---- commands ----

void CMainDlg::OnFileExit() {
    // A zero result from DisconnectInstrument keeps the dialog open; the window's close message
    // takes this same path through OnClose.
    if (DisconnectInstrument(0)) {
        EndDialog(platform::IDOK);
    }
}

void CMainDlg::EndWithoutQuestions() {
    // Nothing waits for the person any more: boxes and dialogs that are open
    // end as their Cancel does, and those that come get that answer at once.
    host_.EndAllWaits();
    // The operation in progress ends without asking (a recording stops as
    // its Stop does: every record taken is in its file already), and the
    // analyser is let go: its log closed, what keeps the PC awake released.
    DisconnectInstrument(1);
    // Unlike in OnFileExit, the result of the disconnect is not tested, so the dialog ends in
    // either case.
    EndDialog(platform::IDOK);
}

void CMainDlg::OnClose() {
    OnFileExit();
}

void CMainDlg::OnFileLogin() {
    Login(0);
}

void CMainDlg::OnUtilitiesZero() {
    // CheckZeroWait runs only if the first test passes, and the command is sent only when both do.
    if (IsOnlineOrOffer() && CheckZeroWait()) {
        SendCommand("Z");
    }
}
