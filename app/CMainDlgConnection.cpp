// Connecting to and disconnecting from the analyser, the connection's timers
// and the PC's battery.
#include "app/CMainDlg.h"
#include "lib/records/CRecordFile.h"

// Opens, watches and closes the link to the analyser. Connecting resets the session, checks the PC
// battery, opens the port, sends "Q" and starts the watchdog, which counts ticks until online
// becomes 1 or the wait runs out. Failures are posted as UM_CONNECTION_ERROR with a code, and
// OnConnectionError turns the person's answer into a reconnect, a disconnect or an add-on request.
// Disconnecting first ends whatever operation runs, then clears the session and closes the port;
// lost data and a resume from suspend force it without asking. The methods share online,
// connecting, watchdogTicks and the two timer ids.
int CMainDlg::ConnectInstrument() {
    ResetSessionState(1);
    connecting = 1;
    firmwareSupportsTuning = 0;
    pendingText.clear();
    storedCommand.clear();
    queuedCommand.clear();
    heldAlarmLines.clear();
    awaitedAnswer = 0;
    vardleCtrl.StatusMode(0);
    watchdogTicks = 0;
    transferOn = 0;
    sendBlock2Wanted = 0;
    sendBlock4Wanted = 0;
    blockRequestWaiting = 0;
    requestedBlock = 100;
    // ResetSessionState has just left 100 here, the value at which blocks 2 and 3 go on into a
    // response curve; a new connection starts from 0 instead.
    transferStep = 0;
    online = 0;

    mendraCtrl.SetPelnoConnected(0);
    nimbrelCtrl.SetPelnoConnected(0);
    plotwickCtrl.ResetGraph();
    brevikCtrl.SetPelnoConnected(0);
    vardleCtrl.SetPelnoConnected(0);
    recordingCtrl.SetPelnoConnected(0);
    SetConnectingMenus();

    if (addOnType == 1) {
        glimmetCtrl.DoGlmMenuItem(1003);
        ResetTuningStates(1, 1, 0);
    }

    if (!CheckPCBattery()) {
        MessageBox("Cannot Connect\r\nPC Battery Status too bad to continue.", platform::MB_OK);
        return 0;
    }

    const int result = OpenPort();
    if (result == 1) {
        // The first tick comes after 500 ms and the later ones every 1000 ms, so the eleventh
        // tick, the first above 10, falls about 10.5 seconds after this line.
        StartTimer(kWatchdogTimer, 500);
        SendCommand("Q");
        vardleCtrl.StatusMode(1);
        pcSleepAllowed = 0;
        vardleCtrl.StartBatteryTimeOutDisable();
        return 1;
    }
    int code = 1;
    if (result == 5) {
        code = 55;
    } else if (result == 2) {
        code = 56;
    }
    // A port that does not open still returns 1, since the posted message reports it. A return of
    // 0 means that the battery check refused.
    PostToSelf(UM_CONNECTION_ERROR, static_cast<uintptr_t>(code), 0);
    return 1;
}

int CMainDlg::DisconnectInstrument(int noAsk) {
    // This must come before the port closes and the state is reset: ending a setup operation sends
    // "Q", and the choice of what to end reads setupOperation, which the reset clears. With noAsk
    // set it cannot refuse, so a forced disconnect goes through.
    if (!EndCurrentOperation(noAsk)) {
        return 0;
    }
    if (port && port->isOpen != 0) {
        SendCommand("Q");
    }
    StopTimer(kWatchdogTimer);
    StopTimer(kNoDataTimer);
    // The partial reset keeps the received values and the recording state, which a full reset
    // clears when the next connection starts.
    ResetSessionState(0);
    ClosePort();
    SetDisconnectedMenus();

    online = 0;
    mendraCtrl.SetPelnoConnected(0);
    mendraCtrl.PelnoStatus(-1, -1, 0);
    nimbrelCtrl.SetPelnoConnected(0);
    brevikCtrl.SetPelnoConnected(0);
    plotwickCtrl.PelnoMode(-1);
    recordingCtrl.SetPelnoConnected(0);
    mendraCtrl.ToOff(0);
    vardleCtrl.ToOff(0);
    vardleCtrl.SetPelnoConnected(0);
    vardleCtrl.EndBatteryTimeOutDisable();
    pcSleepAllowed = 0;
    host_.KeepScreenOn(false);

    PostToSelf(UM_ADDON_CONNECT, 0, 0);
    vardleCtrl.DisplayUserName(mendraCtrl.GetSzUserName());
    CloseConnectionLog();
    return 1;
}

// Ends at most one kind of operation, tried in the order setup, recording, dump. Returns 0 only
// when a question was answered against stopping, and the caller must then leave the connection as
// it is.
int CMainDlg::EndCurrentOperation(int noAsk) {
    if (setupOperation == 11 || setupOperation == 12 || setupOperation == 27 ||
        setupOperation == 51) {
        if (!noAsk && MessageBox("Quit System Setup?", platform::MB_YESNO) != platform::IDYES) {
            return 0;
        }
        EndSetupOperation(1);
        return 1;
    }
    if (recordTimer.IsActive()) {
        const int type = recordTimer.recordingType;
        if (noAsk) {
            StopRecording(0, type);
            return 1;
        }
        // With -2 the recording control decides whether the recording may end; 0 keeps it running
        // and so blocks the disconnect.
        if (recordingCtrl.StartRecording(-2, 0)) {
            StopRecording(0, type);
            return 1;
        }
        return 0;
    }
    diagnosticsCtrl.StopDiagnostics();
    // Also a dump whose count has not come yet: its file is closed.
    if (DumpInProgress()) {
        if (!noAsk &&
            MessageBox("Cancel Transfer of Data?", platform::MB_YESNO) != platform::IDYES) {
            return 0;
        }
        EndDataDump(noAsk);
    }
    return 1;
}

void CMainDlg::ResetSessionState(int full) {
    lineCount = 0;
    pressInterval = 1;
    setupOperation = -1;
    statusCode = -1;
    errorCode = -1;
    watchdogTicks = 0;
    initialiseRequested = 0;
    online = 0;
    rateConfirmed = 0;
    rateChangeSent = 0;
    connecting = 1;
    firmwareSupportsTuning = 0;
    handshakeRetries = 0;
    // The page keeps the screen on while the analyser is online, not while
    // a port waits for an analyser that may not be there.
    host_.KeepScreenOn(false);
    probePresent = 0;
    // Together with probePresent at 0 this means "not known yet"; OnBlock2 fills in the probe and
    // clears the flag.
    block2Awaited = 1;
    panelValues = kPanelValuesNone;
    panelValuesExchange = 0;
    setupActive = 0;
    addOnInfoRequest = 0;
    addOnInfoCount = -1;

    nimbrelCtrl.SetPelnoConnected(0);
    mendraCtrl.SetPelnoConnected(0);
    brevikCtrl.SetPelnoConnected(0);
    vardleCtrl.SetPelnoConnected(0);
    recordingCtrl.SetPelnoConnected(0);
    plotwickCtrl.PelnoMode(-1);
    vardleCtrl.ToOff(0);

    // OnBlock2 and OnBlock3 compare against this value before they send the next command of a
    // response curve.
    transferStep = 100;

    if (full) {
        pendingText.clear();
        storedCommand.clear();
        queuedCommand.clear();
        heldAlarmLines.clear();
        awaitedAnswer = 0;
        dumpEnded = 0;
        dumpReceived = 0;
        dumpExpected = 0;
        analyserLeftBattery = 0.0f;
        analyserRightBattery = 0.0f;
        analyserBatteryInUse = 0;
        pcBatteryKnown = 0;
        pcBatteryPercent = 0.0f;
        pcBatteryCharging = 0;
        pcBatteryFlag = 0;
        pcBatteryFactor = 0;
        ClearReceivedValues();
        ResetRecordingState();
    }
}

void CMainDlg::StartTimer(uint32_t id, int64_t ms) {
    if (id == kWatchdogTimer) {
        // Stopping first lets a running watchdog be restarted with another interval, as the first
        // tick does when it goes from 500 to 1000 ms.
        StopTimer(kWatchdogTimer);
        loop_.SetTimer(this, id, ms, [this, id] { OnTimer(id); });
        watchdogTimerId = id;
    } else if (id == kNoDataTimer) {
        loop_.SetTimer(this, id, ms, [this, id] { OnTimer(id); });
        noDataTimerId = id;
    }
}

// The id fields double as running flags, 0 meaning stopped, so stopping an idle timer does nothing
// and callers need not check.
void CMainDlg::StopTimer(uint32_t id) {
    if (id == kWatchdogTimer && watchdogTimerId != 0) {
        loop_.KillTimer(this, id);
        watchdogTimerId = 0;
    } else if (id == kNoDataTimer && noDataTimerId != 0) {
        loop_.KillTimer(this, id);
        noDataTimerId = 0;
    }
}

void CMainDlg::OnTimer(uint32_t id) {
    if (id == kWatchdogTimer) {
        // Nothing else has to stop the watchdog when the analyser answers: the next tick sees
        // online and ends it.
        if (online == 1) {
            StopTimer(kWatchdogTimer);
            return;
        }
        ++watchdogTicks;
        vardleCtrl.StatusMode(1);
        if (watchdogTicks == 1) {
            StartTimer(kWatchdogTimer, 1000);
        }
        if (connecting == 1) {
            if (watchdogTicks > 10) {
                StopTimer(kWatchdogTimer);
                PostToSelf(UM_CONNECTION_ERROR, 0, 0);
            }
        } else {
            StopTimer(kWatchdogTimer);
            watchdogTicks = 0;
        }
    } else if (id == kNoDataTimer) {
        OnNoData();
    }
}

void CMainDlg::OnNoData() {
    StopTimer(kNoDataTimer);
    // Forced, because a question about a running recording or dump makes no sense once the data
    // has stopped. The error is posted, so its box appears after the teardown.
    DisconnectInstrument(1);
    plotwickCtrl.ResetGraph();
    vardleCtrl.ToOff(0);
    PostToSelf(UM_CONNECTION_ERROR, 2, 0);
}

// Returns 0 only when a reading failed, with pcBatteryError at 0 for the refresh or at the index
// that failed. A refresh that gives neither -1 nor 1 leaves the battery unknown but returns 1, so
// such a PC can still connect.
int CMainDlg::ReadPCBattery() {
    pcBatteryError = -1;
    const float refreshed = vardleCtrl.GetPCBatteryProperties(0, -1.0f);
    if (refreshed == -1.0f) {
        pcBatteryKnown = 0;
        pcBatteryError = 0;
        return 0;
    }
    if (refreshed != 1.0f) {
        pcBatteryKnown = 0;
        return 1;
    }
    pcBatteryKnown = 1;
    // Charging, battery flag, percent left and interval factor, in this order.
    const int16_t order[] = {1, 4, 2, 6};
    for (const int16_t index : order) {
        const float value = vardleCtrl.GetPCBatteryProperties(index, -1.0f);
        // The percentage is -1 when the PC does not report one (no battery):
        // that is a reading, not a failure, or such a PC could never connect.
        if (value == -1.0f && index != 2) {
            pcBatteryError = index;
            return 0;
        }
        switch (index) {
            case 1:
                pcBatteryCharging = static_cast<int>(value);
                break;
            case 4:
                pcBatteryFlag = static_cast<int>(value);
                break;
            case 2:
                pcBatteryPercent = value;
                break;
            default:
                pcBatteryFactor = static_cast<int>(value);
                break;
        }
    }
    return 1;
}

int CMainDlg::CheckPCBattery() {
    if (!ReadPCBattery()) {
        return 0;
    }
    // Flag 4 refuses only while the PC is not charging; on the charger the same flag lets the
    // connection go on.
    if (pcBatteryFlag == 4 && pcBatteryCharging != 1) {
        PostToSelf(UM_PC_POWER_CRITICAL);
        return 0;
    }
    if (pcBatteryKnown) {
        pressInterval = static_cast<unsigned>(IdlePressInterval());
    }
    return 1;
}

int CMainDlg::IdlePressInterval() {
    // A factor of 5 gives an interval of 10; with no battery reading the fixed 50 is used.
    return pcBatteryKnown ? 2 * pcBatteryFactor : 50;
}

void CMainDlg::BringWindowUp() {
    if (minimised_) {
        minimised_ = false;
        // The size from before minimising is replayed through OnSize, after the flag is cleared,
        // so the layout runs as for an ordinary resize.
        OnSize(maximised_ ? SIZE_MAXIMIZED : SIZE_RESTORED, clientWidth_, clientHeight_);
    }
}

void CMainDlg::LetThePCSleep() {
    // pcSleepAllowed makes this happen once per wait, however often the error box returns;
    // ConnectInstrument clears it when it blocks sleep again.
    if (port && port->IsOpen() && online == 0 && pcSleepAllowed == 0) {
        pcSleepAllowed = 1;
        vardleCtrl.EndBatteryTimeOutDisable();
    }
}

void CMainDlg::OnConnectionError(int code, int addOn) {
    StopTimer(kWatchdogTimer);
    BringWindowUp();
    int16_t result = 0;
    // The box is about the add-on only if one is configured and the message names it; otherwise it
    // is about the analyser's port.
    if (addOnType == 0 || addOn == 0) {
        // Nothing answers: an analyser switched off must not keep the PC
        // awake for as long as nobody answers the box. The port stays open;
        // an analyser that answers after all takes it up again (online).
        LetThePCSleep();
        result = mendraCtrl.DoConnectionConfirmation(static_cast<int16_t>(port ? port->comPort : 0),
                                                     static_cast<int16_t>(code), 0, 0, 0);
    } else {
        result = mendraCtrl.DoConnectionConfirmation(0, 0, 1, mendraCtrl.GetIPluginPort(),
                                                     static_cast<int16_t>(code));
    }
    switch (result) {
        case -1:
            watchdogTicks = 0;
            break;
        case -100:
            break;
        case 200:
        case 300:
            Reconnect();
            break;
        case 250:
            // With the analyser online only the add-on is tried again, so a working connection is
            // not torn down for it. Answer 350 does the same, but reconnects where this one
            // disconnects.
            if (online) {
                PostToSelf(UM_ADDON_CONNECT, 1, 0);
            } else {
                DisconnectInstrument(1);
            }
            break;
        case 350:
            if (online) {
                PostToSelf(UM_ADDON_CONNECT, 1, 0);
            } else {
                Reconnect();
            }
            break;
        case 600:
            PostToSelf(UM_ADDON_CONNECT, 0, 0);
            break;
        default:
            DisconnectInstrument(1);
            break;
    }
}

void CMainDlg::Reconnect() {
    // The port number may change only after the old port is closed, hence the disconnect before
    // comPort is set.
    DisconnectInstrument(1);
    if (port) {
        port->comPort = static_cast<uint8_t>(mendraCtrl.GetIComPort());
    }
    if (ConnectInstrument()) {
        StartTimer(kWatchdogTimer, 500);
    }
}

intptr_t CMainDlg::OnPowerBroadcast(uintptr_t event, intptr_t /*data*/) {
    if (!port || port->isOpen == 0) {
        return 1;
    }
    switch (event) {
        case 9:  // battery low
            PostToSelf(UM_PC_POWER_CRITICAL);
            break;
        case 10:  // power status change
            CheckPCBattery();
            break;
        case 7:   // resume from suspend
        case 18:  // automatic resume
            // The link is not trusted to have survived the suspend: it is closed without asking
            // and code 3 is posted, from where the person can reconnect.
            DisconnectInstrument(1);
            PostToSelf(UM_CONNECTION_ERROR, 3, 0);
            break;
        default:
            break;
    }
    return 1;
}

bool CMainDlg::HearPowerEvents(platform::PowerEventSource& source) {
    StopPowerEvents();
    powerEvents_ = &source;
    platform::EventLoop& loop = loop_;
    const platform::MessageTarget& target = MessageWindow();
    // The callback only posts, so the event is handled later from the message loop and not inside
    // the source's call. It holds references to the loop and the window, and the source is not
    // owned here: all three must live until StopPowerEvents.
    return source.Start([&loop, &target](int event) {
        loop.PostMessage(target, WM_POWERBROADCAST, static_cast<uintptr_t>(event), 0);
    });
}

void CMainDlg::StopPowerEvents() {
    if (powerEvents_) {
        powerEvents_->Stop();
        powerEvents_ = nullptr;
    }
}

void CMainDlg::OnPowerCritical() {
    // The request is posted, so the port may be closed by the time it is handled; then there is
    // nothing to end and no box is shown.
    if (!port || port->isOpen == 0) {
        return;
    }
    BringWindowUp();
    DisconnectInstrument(1);
    MessageBox(
        "PC Power has gone Critical.\r\nConnection to PELNO has been closed.\r\nCharge batteries "
        "before continuing.",
        platform::MB_OK);
}

void CMainDlg::OnStopRecording(int reason) {
    // The writer that failed said only that it failed: the file and the
    // cause are asked of the system while the disk is as it was then.
    std::string where;
    if (reason == 0 && !recordFilePath.empty()) {
        where =
            "\r\n'" + recordFilePath + "'\r\n" + CRecordFile::DescribeAppendFailure(recordFilePath);
    }
    StopRecording(0, -1);
    stopRecordingPending = 0;
    BringWindowUp();
    const char* text = "An Error occured while Recording.";
    if (reason == 0) {
        MessageBox("An Error occured saving Recording Data." + where, platform::MB_OK);
        return;
    }
    if (reason == 3) {
        text = "An Error occured loading Response Curve.";
    } else if (reason == 10) {
        text = "An Error occured during Response Curve.";
    }
    MessageBox(text, platform::MB_OK);
}

void CMainDlg::OnDumpSaveError() {
    BringWindowUp();
    MessageBox("An Error occured saving data during a Data Dump.", platform::MB_OK);
}

void CMainDlg::OnShowParameterDetails() {
    mendraCtrl.DoParametersDetails();
}

void CMainDlg::OnAddOnConnect(int connect, int reason) {
    ConnectAddOn(port ? port->comPort : 0, connect);
    if (reason == 10200) {
        MessageBox("Unable to load KFL Parameters", platform::MB_OK);
    }
}

void CMainDlg::OnRecordingCompleted(int kind, int type) {
    if (addOnType == 1 && kind == 1) {
        // The curve ends with the module's terminal measurement when it
        // wants one.
        if (TerminalModuleRecord(1) != 0) {
            return;
        }
        recordingCtrl.PluginAction(1, 199, 105, 0, 0);
    } else if (addOnType == 1 && kind == 2) {
        MessageBox("Recording Completed.", platform::MB_OK);
        StopRecording(0, type);
    }
    // Noted before the recording state is reset, so that the final StopRecording still gets the
    // type that was running.
    const int notedType = recordTimer.recordingType;
    ResetRecordingState();
    BringWindowUp();
    // When the control wants the curve again, the finished recording is closed before
    // BeginRecording starts the next.
    if (recordingCtrl.RestartResponse()) {
        StopRecording(0, -1);
        BeginRecording();
    } else {
        StopRecording(0, notedType);
    }
}
