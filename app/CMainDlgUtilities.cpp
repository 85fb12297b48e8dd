// The main menu's commands: the analyser utilities with their guards, the
// connection and add-on items, the editors, views and help; the graph's
// events that stand for menu commands.
#include "app/CMainDlg.h"
#include "app/OrvaneStrings.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace menus = res::menus;

namespace {

// CanEnterUtility demands this instrumentMode for every utility except diagnostics started while
// no setup operation runs. OnUpdateParameters accepts it as well.
constexpr int kDataMode = 40;
constexpr int kWarmUpMode = 1;
// Probe mode in which RefreshSetFiles hands the settings file to brevikCtrl instead of the
// recording and graph controls.
constexpr int kSoilChamberProbe = 5;
// Held by setupOperation while no utility runs. CanEnterUtility tests it to choose between
// starting at once and asking to quit the running one.
constexpr int kNoSetupOperation = -1;
constexpr int kDiagnosticsCode = 94;
constexpr int kAddOnModulesHelp = 10350;

// Vardle's message boxes.
constexpr int16_t kBoxTryingToConnect = 80;
constexpr int16_t kBoxMemoryCorrupt = 9;
constexpr int16_t kBoxNoParametersEditor = 79;
constexpr int16_t kBoxNoSettingsEditor = 81;

// Codes that must respect the pause after a zero. CanEnterUtility sends these through
// CheckZeroWait when it finds no recording and no setup operation; 11 has to wait, while 30, used
// for internal recording, does not.
bool IsCalibrationFunction(int code) {
    return code == 11 || code == 12 || code == 13 || code == 27 || code == 51 || code == 105;
}

}  // namespace

// ---- guards ----

int CMainDlg::IsOnlineOrOffer() {
    // Only an existing connection yields 1. The offer below still ends in 0, even if the user
    // accepts it, so the caller drops its command and the user has to choose it again.
    if (online) {
        return 1;
    }
    // An open port with the watchdog running or connecting set means an attempt is already under
    // way, so the user is told to wait instead of being offered another. The null test on port has
    // to come first.
    if (port && port->isOpen != 0 && (watchdogTimerId != 0 || connecting)) {
        vardleCtrl.DoMessageBox(kBoxTryingToConnect);
    } else {
        OfferConnect();
    }
    return 0;
}

// Returns 1 when enough has been counted since the last zero, and otherwise tells the user and
// returns 0. The comparison is strict: a count of 13 is refused and 14 passes.
int CMainDlg::CheckZeroWait() {
    if (recordingCtrl.GetCountSinceZDB() > 13) {
        return 1;
    }
    MessageBox("Less than 20 seconds since last Zero\\DiffBal.\r\nPlease Wait", platform::MB_OK);
    return 0;
}

// Gatekeeper for the utilities: 1 lets the caller go on, 0 means it must stop. It is more than a
// query, because on the way to a nonzero result it may stop a recording or end the running
// operation after asking the user.
int CMainDlg::CanEnterUtility(int code) {
    if (code == kDiagnosticsCode) {
        // With no operation running, diagnostics is decided here alone and does not need Data
        // Mode. Only a parameter transfer holds it back: transferOn, a requestedBlock other than
        // 100, or instrumentMode 15 or 16.
        if (setupOperation == kNoSetupOperation) {
            if (transferOn || requestedBlock != 100 || instrumentMode == 15 ||
                instrumentMode == 16) {
                MessageBox("Please wait until the Parameters Transfer has completed",
                           platform::MB_OK);
                return 0;
            }
            return 1;
        }
        if (MessageBox(strings_.Get(res::IDS_QUIT_UTILITY), platform::MB_YESNO) ==
            platform::IDYES) {
            return EndCurrentOperation(0);
        }
    }
    if (instrumentMode != kDataMode) {
        MessageBox("PELNO is not in Data Mode. Please select this option when it is finished",
                   platform::MB_OK);
        return 0;
    }
    // A running recording is dealt with before setupOperation is looked at. Answering Yes stops it
    // and returns 1 straight away, so the tests further down, the zero wait included, are not
    // reached on this path.
    if (recordTimer.IsActive()) {
        if (MessageBox(strings_.Get(res::IDS_STOP_RECORDING_QUESTION), platform::MB_YESNO) !=
            platform::IDYES) {
            return 0;
        }
        StopRecording(0, recordTimer.recordingType);
        return 1;
    }
    // Nothing to quit, so only calibration codes have one more test. Code 12 gets the answer of
    // CheckZeroWait; code 30 gets 1.
    if (setupOperation == kNoSetupOperation) {
        return IsCalibrationFunction(code) ? CheckZeroWait() : 1;
    }
    if (setupOperation == instrumentMode) {
        MessageBox("Currently in requested mode", platform::MB_OK);
        return 0;
    }
    if (MessageBox(strings_.Get(res::IDS_QUIT_UTILITY), platform::MB_YESNO) != platform::IDYES) {
        return 0;
    }
    // The result of EndCurrentOperation is passed on, so a 0 from it keeps the new utility from
    // starting while the old one has not ended.
    return EndCurrentOperation(0);
}

// Guard for work that needs the port closed. A null or closed port passes at once; otherwise the
// user must agree, and the result of DisconnectInstrument decides, so the caller goes on only if
// that is nonzero. The name starts the sentence in the prompt, as in "Review Diagnostics only
// available 'Offline'."
int CMainDlg::OfflineOnly(const std::string& name) {
    if (!port || !port->IsOpen()) {
        return 1;
    }
    if (MessageBox(platform::Format("%s only available 'Offline'.\r\nDisconnect from PELNO?",
                                    name.c_str()),
                   platform::MB_YESNO) != platform::IDYES) {
        return 0;
    }
    return DisconnectInstrument(0);
}

// ---- commands ----

void CMainDlg::OnMenuCommand(uint32_t id) {
    // Short commands are carried out in the switch, longer ones in their own handlers. An id
    // without a case here ends up in OnCalibrationMenuCommand, so a new menu item needs its own
    // case unless it belongs there.
    switch (id) {
        case menus::ID_FILE_DIAGNOSTICS_REPORT:
            if (OfflineOnly("Review Diagnostics")) {
                diagnosticsCtrl.ReadDiagnosticsFile(-100);
            }
            break;
        case menus::ID_UTILITIES_DIAGNOSTICS:
            OnDiagnosticsCommand();
            break;
        case menus::ID_FILE_RECALCULATE:
            OnRecalculateCommand();
            break;
        case menus::ID_FILE_EXPORT:
            OnExportCommand();
            break;
        case menus::ID_CONNECT:
            OnConnectCommand();
            break;
        case menus::ID_DISCONNECT:
            OnDisconnectCommand();
            break;
        case menus::ID_ADDON_CONNECT:
            // Connecting is skipped when glimmetCtrl already reports a connection. The message's
            // first argument tells the two requests apart: 1 to connect, 0 to disconnect.
            if (addOnType == 1 && glimmetCtrl.Connected() == 0) {
                PostToSelf(UM_ADDON_CONNECT, 1, 0);
            }
            break;
        case menus::ID_ADDON_DISCONNECT:
            if (addOnType == 1) {
                PostToSelf(UM_ADDON_CONNECT, 0, 0);
            }
            break;
        case menus::ID_COM_PORT:
            OnComPortCommand();
            break;
        case menus::ID_LED_TUNING_START:
            // Both the settings control and the firmware flag must allow tuning; if either says
            // no, the command does nothing and shows no message.
            if (mendraCtrl.CanLEDTune() != 0 && firmwareSupportsTuning != 0) {
                StartLedTuning(1);
            }
            break;
        case menus::ID_LED_TUNING_RESULTS:
            plotwickCtrl.LEDTuning(102, 0, 0, 0, 0, 0, 0, -1, -1);
            break;
        case menus::ID_SETUP_SETTINGS:
            OnSettingsCommand();
            break;
        case menus::ID_SETUP_SETTINGS_EDITOR:
            OnSettingsEditorCommand();
            break;
        case menus::ID_SETUP_DETAILS:
            OnViewSetupDetails();
            break;
        case menus::ID_GRAPH_PREFERENCES:
            OnGraphPreferences();
            break;
        case menus::ID_GRAPH_RESET:
            plotwickCtrl.ResetGraph();
            if (addOnType == 1) {
                glimmetCtrl.DoGlmMenuItem(1003);
            }
            break;
        case menus::ID_UTILITIES_DIFFBAL:
            // The order matters: && stops at the first 0, so an offline user gets the connection
            // prompt and not the zero wait message as well.
            if (IsOnlineOrOffer() && CheckZeroWait()) {
                SendCommand("Y");
            }
            break;
        case menus::ID_UTILITIES_MEASURE:
            if (IsOnlineOrOffer()) {
                SendCommand("Q");
            }
            break;
        case menus::ID_UTILITIES_INITIALISE:
            OnInitialiseCommand();
            break;
        case menus::ID_UTILITIES_ALARM:
            if (IsOnlineOrOffer()) {
                SendCommand("R");
            }
            break;
        case menus::ID_UTILITIES_RECORDING:
            OnInternalRecordingCommand();
            break;
        case menus::ID_VIEW_QUICK_INFO:
            mendraCtrl.DoQuickInfo();
            break;
        case menus::ID_SETUP_UPDATE_PARAMETERS:
            OnUpdateParameters();
            break;
        case menus::ID_VIEW_ERRORS:
            vardleCtrl.ShowErrWarnings(0);
            break;
        case menus::ID_VIEW_WARNINGS:
            vardleCtrl.ShowErrWarnings(1);
            break;
        case menus::ID_VIEW_TIME_PLOT:
            // The chosen item goes first and its opposite second. OnPlotModeCommand checks the
            // first and unchecks the second, so the two calls mirror each other.
            OnPlotModeCommand(menus::ID_VIEW_TIME_PLOT, menus::ID_VIEW_DATA_PLOT);
            break;
        case menus::ID_VIEW_DATA_PLOT:
            OnPlotModeCommand(menus::ID_VIEW_DATA_PLOT, menus::ID_VIEW_TIME_PLOT);
            break;
        case menus::ID_VIEW_BATTERY:
            OnDoShowBatteryStatus();
            break;
        case menus::ID_HELP_HELP:
            mendraCtrl.GetHelp(-1);
            break;
        case menus::ID_HELP_ABOUT:
            mendraCtrl.AboutPelnoApp("PELNO-2 Remote Control Software",
                                     "For Dravik PELNO-2 IRGA Products", 1, 7, 0);
            break;
        case menus::ID_HELP_DIAGNOSTICS:
            diagnosticsCtrl.DoDiagnosticsHelp(0);
            break;
        case menus::ID_HELP_CALIBRATION:
            zerovaCtrl.DoZerovaHelp(0);
            break;
        case menus::ID_HELP_RECORDING:
            recordingCtrl.GetHelp(0);
            break;
        case menus::ID_HELP_CLOSED_SYSTEMS:
            brevikCtrl.GetHelp(0);
            break;
        case menus::ID_HELP_ADDON_MODULES:
            mendraCtrl.GetHelp(kAddOnModulesHelp);
            break;
        case menus::ID_HELP_ABOUT_PELNO:
            OnAboutPelno();
            break;
        case menus::ID_HELP_ABOUT_ADDON:
            if (addOnType == 1) {
                glimmetCtrl.DoGlmMenuItem(1002);
            }
            break;
        case menus::ID_RECORDING_BEGIN:
        case menus::ID_RECORDING_END:
        case menus::ID_RECORDING_STEADY:
        case menus::ID_RECORDING_SINGLE:
        case menus::ID_RECORDING_PAUSE:
        case menus::ID_RECORDING_COMMENT:
        case menus::ID_RECORDING_LEVEL:
        case menus::ID_RECORDING_MULTIPLE:
        case menus::ID_RECORDING_PLUGIN:
            OnRecordingMenuCommand(id);
            break;
        default:
            OnCalibrationMenuCommand(id);
            break;
    }
}

void CMainDlg::OnViewSetupDetails() {
    // The exports are loaded on first use and kept in the member. If loading leaves ShowUsrDetails
    // empty, the next call tries again.
    if (!sorvik.ShowUsrDetails) {
        sorvik = SorvikRepairExports::Load();
    }
    platform::Ui* ui = GetUi() ? GetUi() : ownUi.get();
    const std::string userFile = mendraCtrl.GetSzUserFileName();
    // The null test must stay on the left, because the right side dereferences ui. A missing ui
    // and a failed display both lead to the same message.
    if (ui == nullptr ||
        !CFileRepairer(*ui, appFolder, 0, sorvik).ShowUsrDetails(userFile, appFolder)) {
        MessageBox(platform::Format("The details of\r\n'%s'\r\ncannot be shown.", userFile.c_str()),
                   platform::MB_OK | platform::MB_ICONINFORMATION);
    }
}

void CMainDlg::OnConnectCommand() {
    // With the port already open there is nothing to ask; refreshing the menu brings its items
    // back in line with the real state.
    if (port && port->IsOpen()) {
        UpdateConnectMenu();
        return;
    }
    // Without a port object the question shows Com 0.
    const int comPort = port ? port->comPort : 0;
    std::string text = platform::Format("Connect to PELNO on Com %d?", comPort);
    if (addOnType != 0) {
        const std::string name = CPluginTexts().GetPluginName(addOnType, 0);
        // The add-on line is appended to the finished question, giving for example "Connect to
        // PELNO on Com 3?" followed by "[Add-On=name on Com 4]". The first text is passed as an
        // argument, not as the format.
        text = platform::Format("%s\r\n[Add-On=%s on Com %d]", text.c_str(), name.c_str(),
                                static_cast<int>(mendraCtrl.GetIPluginPort()));
    }
    if (MessageBox(text, platform::MB_YESNO) == platform::IDYES) {
        ConnectInstrument();
    }
}

void CMainDlg::OnDisconnectCommand() {
    if (!port || !port->IsOpen()) {
        UpdateConnectMenu();
        return;
    }
    // The running operation is ended before the question is asked. A 0 here cancels the
    // disconnect, and a later No keeps the connection open but does not bring the operation back.
    if (!EndCurrentOperation(0)) {
        return;
    }
    if (MessageBox(platform::Format("Close connection to PELNO on Com %d?",
                                    static_cast<int>(port->comPort)),
                   platform::MB_YESNO) == platform::IDYES) {
        DisconnectInstrument(1);
    }
}

void CMainDlg::OnComPortCommand() {
    const std::string userFile = mendraCtrl.GetSzUserFileName();
    // Must be read before DoPreferences, since the dialog can change it and the old value is
    // needed for the comparison afterwards.
    const int oldAddOnPort = mendraCtrl.GetIPluginPort();
    if (userFile.empty()) {
        return;
    }
    if (mendraCtrl.DoPreferences(userFile, 0) != 1) {
        return;
    }
    const int openPort = port ? port->comPort : 0;
    // The analyser port is compared with the one the port object holds, not with the earlier
    // preference, so a setting that already differed counts as changed. An add-on port change
    // counts only when an add-on type is set.
    const bool analyserChanged = mendraCtrl.GetIComPort() != openPort;
    const bool addOnChanged = addOnType != 0 && mendraCtrl.GetIPluginPort() != oldAddOnPort;
    if (!analyserChanged && !addOnChanged) {
        return;
    }
    std::string text;
    if (analyserChanged && addOnChanged) {
        text = "ComPorts have changed.\r\nLogin on new ports?";
    } else if (addOnChanged) {
        text = platform::Format("%s ComPort has changed.\r\nLogin on new port?",
                                CPluginTexts().GetPluginName(addOnType, 0).c_str());
    } else {
        text = "PELNO ComPort has changed.\r\nLogin on new port?";
    }
    if (MessageBox(text, platform::MB_YESNO) != platform::IDYES) {
        return;
    }
    // A full login is needed when the analyser port moved or nobody is online. Otherwise only the
    // add-on is reconnected: with the analyser staying on 3 and the add-on going from 4 to 5,
    // ConnectAddOn gets 3 and 1.
    if (analyserChanged || !online) {
        Login(0);
    } else {
        ConnectAddOn(openPort, 1);
    }
}

void CMainDlg::OnSettingsCommand() {
    // Only response recordings block this editor, whereas OnSettingsEditorCommand refuses during
    // any active recording.
    if (recordTimer.IsActive() && recordTimer.IsResponseType()) {
        vardleCtrl.DoMessageBox(kBoxNoParametersEditor);
        return;
    }
    const int previous = mendraCtrl.GetIPluginType();
    if (mendraCtrl.DoParametersEditors(0) != 1) {
        return;
    }
    const int type = mendraCtrl.GetIPluginType();
    // SetAddOnType runs only on a real change of type. The set files are reloaded either way, as
    // the editor may have changed them without touching the type.
    if (type != previous) {
        SetAddOnType(type);
    }
    RefreshSetFiles();
}

void CMainDlg::OnSettingsEditorCommand() {
    if (recordTimer.IsActive()) {
        vardleCtrl.DoMessageBox(kBoxNoSettingsEditor);
        return;
    }
    if (!mendraCtrl.DoSettingsEditor()) {
        return;
    }
    const int type = mendraCtrl.GetIPluginType();
    // Compared with the add-on type in use, not with a value saved before the editor opened as in
    // OnSettingsCommand.
    if (type != addOnType) {
        SetAddOnType(type);
    }
    RefreshSetFiles();
}

// Passes on the current set, identified by file name, index and ID together, after an editor has
// closed with success. In soil chamber mode brevikCtrl alone receives it; in other modes the
// recording control and the graph do.
void CMainDlg::RefreshSetFiles() {
    const std::string setFile = mendraCtrl.GetSzSetFileName();
    const int16_t index = mendraCtrl.GetISetIndex();
    const int16_t id = mendraCtrl.GetISetID();
    if (mendraCtrl.PelnoProbeMode() == kSoilChamberProbe) {
        brevikCtrl.SetFileInfo(setFile, index, id);
        return;
    }
    recordingCtrl.SetFileInfo(setFile, index, id);
    plotwickCtrl.LoadSetGraphPref(setFile, index, id, mendraCtrl.GetIPluginType());
}

void CMainDlg::OnGraphPreferences() {
    const std::string setFile = mendraCtrl.GetSzSetFileName();
    if (setFile.empty()) {
        return;
    }
    // Index and ID are taken before the dialog opens, so the preferences are edited and then
    // reloaded for the same set.
    const int16_t index = mendraCtrl.GetISetIndex();
    const int16_t id = mendraCtrl.GetISetID();
    if (mendraCtrl.DoGraphPreferences(setFile, index, id, plotwickCtrl.GetGraphMode(),
                                      plotwickCtrl.GetCurVar()) != 1) {
        return;
    }
    plotwickCtrl.LoadSetGraphPref(setFile, index, id, mendraCtrl.GetIPluginType());
    Relayout();
}

void CMainDlg::OnUpdateParameters() {
    if (recordTimer.IsActive() && recordTimer.IsResponseType()) {
        MessageBox("Cannot update parameters while doing Response Curves.", platform::MB_OK);
        return;
    }
    // Sending "B" is allowed in modes 40 and 1 only. The "0" is put in storedCommand before the
    // send, and block2Awaited marks that block 2 is expected.
    if (instrumentMode == kDataMode || instrumentMode == kWarmUpMode) {
        storedCommand = "0";
        SendCommand("B");
        block2Awaited = 1;
        return;
    }
    MessageBox("Cannot update parameters in Data Mode", platform::MB_OK);
}

void CMainDlg::OnInitialiseCommand() {
    if (!IsOnlineOrOffer()) {
        return;
    }
    if (MessageBox(strings_.Get(res::IDS_INITIALISE_WARNING), platform::MB_YESNO) !=
        platform::IDYES) {
        return;
    }
    // The request state is set before "I" is sent, so it is already in place when the analyser
    // answers. The 100 in requestedBlock is also the value CanEnterUtility accepts as no transfer
    // pending.
    blockRequestWaiting = 1;
    requestedBlock = 100;
    initialiseRequested = 70;
    SendCommand("I");
}

void CMainDlg::OnInternalRecordingCommand() {
    // Code 30 is not a calibration function, so no zero wait applies, but Data Mode and the
    // questions about a running recording or operation do.
    if (!CanEnterUtility(30)) {
        return;
    }
    if (soilChamberMode) {
        MessageBox(strings_.Get(res::IDS_NO_DUMP_CLOSED_SYSTEM), platform::MB_OK);
        return;
    }
    mendraCtrl.DoInternalRecordingOptions();
}

void CMainDlg::OnAboutPelno() {
    const Block8Values& b = block8;
    // The values come from the last contents of block8. A result of 0 is treated as failure and
    // brings up the message box.
    if (mendraCtrl.AboutPelno(b.checksum, b.recordPointer, b.freeRecords, FormatTimesAtDownload(),
                              b.serialNumber, b.instrumentType, b.firmwareVersion) == 0) {
        vardleCtrl.DoMessageBox(kBoxMemoryCorrupt);
    }
}

void CMainDlg::OnPlotModeCommand(uint32_t id, uint32_t other) {
    // ToggleGraphMode takes no target mode, it only flips. Choosing the item that is already
    // checked must therefore return here, or the graph would switch away from what the menu shows.
    if (IsMenuItemChecked(id)) {
        return;
    }
    SetMenuItemState(id, 1, 1);
    SetMenuItemState(other, 1, 0);
    plotwickCtrl.ToggleGraphMode();
}

// ---- events that stand for menu commands ----

void CMainDlg::OnPlotwickGraphModeToggled(int16_t iGraphMode) {
    // The value 1000 does not stand for a graph mode: it forwards item 1003 to a type 1 add-on,
    // the same call that follows a graph reset from the menu. Other values update the menu checks.
    if (iGraphMode == 1000) {
        if (addOnType == 1) {
            glimmetCtrl.DoGlmMenuItem(1003);
        }
        return;
    }
    SetGraphModeChecks(iGraphMode);
}

void CMainDlg::OnPlotwickRequestGraphPreferences() {
    OnGraphPreferences();
}

// The graph's font index is passed on unchanged, so these two controls follow the size chosen in
// the graph.
void CMainDlg::OnPlotwickNewGraphFont(int16_t iFontIDX) {
    nimbrelCtrl.NewFontSize(iFontIDX);
    recordingCtrl.NewFontSize(iFontIDX);
}

// Takes the same path as the menu item, so the response curve and mode checks apply to the
// control's request too.
void CMainDlg::OnMendraRequestDataUpdate() {
    OnUpdateParameters();
}
