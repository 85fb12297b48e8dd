// The request poll, the parameter-block transfer and the Mendra events that
// feed them. The analyser takes no line unasked: "S" announces a parameter
// line, "B" asks for a block, "A" announces a queued command.
#include <string>

#include "app/CMainDlg.h"
#include "platform/ui/Messages.h"

namespace {

constexpr int kNoTransfer = 100;
constexpr int kNoBlockRequested = 100;
constexpr int kTransferEnd = 6;
constexpr int kTransferAfterEnd = 7;

constexpr int kModeData = 40;
constexpr int kModeParameterLine = 16;
constexpr int kModeZero = 5;
constexpr int kModeIdle = 1;

constexpr int kTuneRequested = 50;
constexpr int kTuneDone = 60;
constexpr int kTuneIdle = 70;

constexpr int kSoilChamberProbe = 5;

// The block after step in the transfer's order 2, 1, 3, 4, 5; a step outside
// the order ends the transfer rather than polling for ever.
int NextTransferStep(int step) {
    switch (step) {
        case 2:
            return 1;
        case 1:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return kTransferEnd;
    }
}

bool IsTransferBlock(int step) {
    return step >= 1 && step <= 5;
}

}  // namespace

void CMainDlg::OnSLine() {
    if (!recordTimer.IsResponseType()) {
        TransferNextBlock();
    }
    sendBlock2Wanted = 0;
    sendBlock4Wanted = 0;
    awaitedAnswer = 0;
    SendCommand(storedCommand);
    storedCommand.clear();
    if (rateConfirmed == 0) {
        // Read block 8 again to see whether the rate change took.
        storedCommand = "8";
        SendCommand("B");
    } else if (transferOn == 1) {
        blockRequestWaiting = 1;
    }
}

void CMainDlg::TransferNextBlock() {
    if (rateConfirmed != 1) {
        return;
    }
    if (transferStep == kTransferEnd) {
        transferStep = kTransferAfterEnd;
    }
    if (transferOn == 1 && transferStep < kTransferEnd) {
        if (IsTransferBlock(transferStep)) {
            storedCommand = mendraCtrl.GetNextBLine(static_cast<int16_t>(transferStep));
        }
        transferStep = NextTransferStep(transferStep);
    }
}

void CMainDlg::SendNextRequest() {
    if (rateConfirmed != 1 || !port || !port->IsOpen() || !queuedCommand.empty()) {
        return;
    }
    // Between an "S" or "B" and its answer the analyser wants the line that
    // follows the answer: a request now would cancel that wait, and the
    // answers then coming would be paired with the wrong lines.
    if (AnswerAwaited()) {
        return;
    }
    // During a response curve the S exchange carries the levels' block 4 and
    // does not move the transfer on: announcing the transfer's blocks would
    // repeat for ever. The curve's end starts the transfer again.
    if (transferOn == 1 && transferStep <= 5 && !recordTimer.IsResponseType()) {
        SendCommand("S");
        return;
    }
    if (transferOn == 1 && transferStep == kTransferEnd) {
        // The analyser's empty B line is answered with "0", which ends the
        // exchange.
        storedCommand = "0";
        SendCommand("B");
        // The analyser reports its blocks now; block 2 says whether a
        // cuvette is present.
        block2Awaited = 1;
        transferOn = 0;
        transferStep = kNoTransfer;
        return;
    }
    if (instrumentMode == kModeData && SendHeldAlarmLine()) {
        return;
    }
    if (blockRequestWaiting == 1 && requestedBlock != kNoBlockRequested) {
        const bool modeAllows = instrumentMode == kModeData ||
                                (instrumentMode == kModeParameterLine && requestedBlock != 6);
        if (storedCommand.empty() && modeAllows) {
            storedCommand = std::to_string(requestedBlock);
            SendCommand("B");
            requestedBlock = kNoBlockRequested;
        }
        return;
    }
    if (sendBlock4Wanted) {
        SendCommand("S");
        blockRequestWaiting = 1;
        requestedBlock = 4;
        return;
    }
    if (sendBlock2Wanted) {
        SendCommand("S");
        blockRequestWaiting = 1;
        requestedBlock = 2;
        return;
    }
    if (recordTimer.willAutoZero == 1 && instrumentMode != kModeZero) {
        recordTimer.willAutoZero = 0;
        SendCommand("Z");
        return;
    }
    // The analyser reports block 4 only when asked, and the live panel's "?"
    // wants the values it forgot in a mode since. A parameter line waiting
    // in storedCommand is never given up for it, and a calibration
    // function's own exchanges go first.
    if (instrumentMode == kModeData && panelValues == kPanelValuesWanted && setupOperation == -1 &&
        storedCommand.find('\r') == std::string::npos) {
        panelValues = kPanelValuesAsked;
        panelValuesExchange = 1;
        storedCommand = "4";
        SendCommand("B");
        return;
    }
    if (instrumentMode == kModeData) {
        if (OnALine(0) == 1) {
            return;
        }
        ScheduleAddOnInfoRequest(1, 0);
    }
    if (instrumentMode != kModeData && instrumentMode != kModeIdle) {
        return;
    }
    if (ledTuneState == kTuneRequested) {
        // Whether a cuvette is present is known only from this connection's
        // block 2: deciding before it arrives would refuse a tuning that can
        // be done.
        if (block2Awaited == 1) {
            return;
        }
        const bool refused = probePresent != 1 || statusCode == 73 || statusCode == 76;
        plotwickCtrl.LEDTuning(144, 0, block2.lightType, 0, 0, 0, 0, 0, 0);
        if (refused) {
            if (ledTuneRefusedShown == 0) {
                ledTuneRefusedShown = 1;
                plotwickCtrl.LEDTuning(102, 0, 0, 0, 0, 0, 0, static_cast<int16_t>(probePresent),
                                       static_cast<int16_t>(statusCode));
                LockForTuning(0);
                ledTuneState = kTuneIdle;
                ledTuneCount = 0;
            }
        } else if (ledTuneCount < 0) {
            // The analyser starts LED tuning on its A line.
            LockForTuning(1);
            ledTuneCount = 0;
            SendCommand("A");
            queuedCommand = "4";
            EnableTopMenus(0);
        }
    } else if (ledTuneState == kTuneDone && addOnType == 1 && addOnTuneState == kTuneRequested) {
        if (glimmetCtrl.KFLTune(0, 0, 0, 0, 0) != 102) {
            // A module that is still waking (its link up, no answer yet)
            // cannot tune now but will: the tuning waits for it. Only a
            // module without a link drops it.
            if (glimmetCtrl.Connected() == 1) {
                return;
            }
            addOnTuneCount = 0;
            addOnTuneState = kTuneIdle;
        }
        if (addOnTuneCount < 0) {
            addOnTuneCount = 0;
            SendCommand("A");
            queuedCommand = "6";
            EnableTopMenus(0);
        }
    }
}

void CMainDlg::EnableTopMenus(int enable) {
    EnableTopMenus(enable, enable, enable);
}

void CMainDlg::OnMendraSetBLine1(const std::string& szBLINE1) {
    storedCommand = szBLINE1;
    requestedBlock = 1;
    SendCommand("S");
}

void CMainDlg::OnMendraSetBLine2(const std::string& szBLINE2) {
    storedCommand = szBLINE2;
    requestedBlock = 2;
    SendCommand("S");
}

void CMainDlg::OnMendraSetBLine3(const std::string& szBLine3) {
    storedCommand = szBLine3;
    requestedBlock = 3;
    SendCommand("S");
}

void CMainDlg::OnMendraSetBLine4(const std::string& szBLINE4) {
    storedCommand = szBLINE4;
    requestedBlock = 4;
    SendCommand("S");
}

void CMainDlg::OnMendraSetBLine5(const std::string& szBLine5) {
    storedCommand = szBLine5;
    requestedBlock = 5;
    SendCommand("S");
}

void CMainDlg::OnMendraSetBLine6(const std::string& szBLINE6) {
    storedCommand = szBLINE6;
    requestedBlock = 6;
    SendCommand("S");
}

void CMainDlg::OnMendraStartParameterBlockTransfer(int16_t iLEDTuneRequired) {
    if (awaitingFirstLogin == 1) {
        return;
    }
    if (mendraCtrl.PelnoProbeMode() == kSoilChamberProbe) {
        SetSoilChamberMode(1);
        brevikCtrl.SetFileInfo(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                               mendraCtrl.GetISetID());
    } else {
        SetSoilChamberMode(0);
        const int canTune = firmwareSupportsTuning == 0 ? -1 : mendraCtrl.CanLEDTune();
        if (canTune == -1) {
            ResetTuningStates(1, 0, 1);
            UpdateLedTuningMenu(0);
        } else {
            EnableTopMenus(1);
            if (iLEDTuneRequired == 2) {
                UpdateLedTuningMenu(1);
                ResetTuningStates(1, addOnType == 1 ? 1 : 0, 0);
            } else if (iLEDTuneRequired == 4) {
                UpdateLedTuningMenu(1);
            } else {
                ResetTuningStates(1, 0, 1);
                UpdateLedTuningMenu(0);
            }
        }
    }
    recordingCtrl.PelnoSCEC(0, 1);
    SendParametersToRecording(-99);
    SetAddOnType(mendraCtrl.GetIPluginType());
    transferOn = 1;
    transferStep = 2;
}

void CMainDlg::OnMendraResetPelnoMemory() {
    if (online) {
        SendCommand("M");
    }
}
