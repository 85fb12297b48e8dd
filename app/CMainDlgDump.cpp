// The data dump (P lines, one per "P" request) with the live data panel's
// events, and the tuning lines (T lines, one per tuning step and a final
// result).
#include <string>

#include "app/CMainDlg.h"
#include "link/CDumpLine.h"
#include "link/CTuningLine.h"

namespace {

constexpr int kDumpFileCreated = 6;
constexpr int kDumpFileFailed = 7;
constexpr int kDumpCancelled = -9999;

constexpr int kModeDump = 30;
constexpr int kModeData = 40;
constexpr int kModeLedTuning = 101;
constexpr int kModeAddOnTuning = 102;
constexpr int kStatusAddOnTuning = 71;
constexpr int kStatusLedTuning = 70;

constexpr int kTuneDone = 60;
constexpr int kTuneIdle = 70;

// The A/D value with which the analyser marks the add-on module's tuning.
constexpr double kAddOnTuningAd = 250.0;
constexpr int kAddOnTuningType = 8;

int16_t Short(int value) {
    return static_cast<int16_t>(value);
}

}  // namespace

void CMainDlg::OnMendraDoStartDataDump() {
    nimbrelCtrl.UserDir(mendraCtrl.GetSzUserDir());
    const int r = nimbrelCtrl.StartDataDump(block8.serialNumber, block8.instrumentType,
                                            block8.firmwareVersion);
    if (r == kDumpFileCreated) {
        dumpStarted = 1;
        LockMenus(1);
        nimbrelCtrl.DoMaxMin(0);
        dumpReceived = 0;
        dumpEnded = 0;
        dumpExpected = 0;
        SendCommand("P");
    } else if (r == kDumpFileFailed) {
        MessageBox("Errors occured creating Data Dump File", platform::MB_OK);
    }
}

int CMainDlg::OnPLine(std::string_view body) {
    const CDumpLine::Kind kind = CDumpLine::Classify(body);
    if (kind == CDumpLine::kEmpty) {
        return 0;
    }
    instrumentMode = kModeDump;
    switch (kind) {
        case CDumpLine::kCount:
            if (dumpEnded == 1) {
                // An answer to a request made before the dump ended.
                return 1;
            }
            dumpExpected = CDumpLine::Count(body);
            plotwickCtrl.GraphToDump(Short(dumpExpected));
            if (dumpEnded == 0) {
                SendCommand("P");
            }
            return 1;
        case CDumpLine::kEnd:
            setupOperation = -1;
            instrumentMode = -1;
            if (dumpEnded == 1) {
                // The dump ended before (cancelled or a disconnect): its
                // file is closed and must not be reported complete again.
                return 1;
            }
            EndDataDump(0);
            return 1;
        case CDumpLine::kRecord:
            if (dumpEnded == 1) {
                // A record still on its way when the dump ended: the file is
                // closed, and asking for more would restart the transfer.
                return 1;
            }
            break;
        default:
            EndDataDump(1);
            return 0;
    }
    ++dumpReceived;
    if (ParseFixedRecord('P', body) != 1) {
        EndDataDump(1);
        return 0;
    }
    PushDumpValues();
    if (!nimbrelCtrl.DataDumpProgress(Short(dumpReceived), Short(dumpExpected))) {
        EndDataDump(1);
        PostToSelf(UM_STOP_RECORDING, 0, 0);
        return 1;
    }
    SendCommand("P");
    return 1;
}

void CMainDlg::EndDataDump(int cancelled) {
    dumpEnded = 1;
    dumpStarted = 0;
    plotwickCtrl.DumpComplete();
    if (addOnType == 1) {
        glimmetCtrl.DoGlmMenuItem(1003);
    }
    LockMenus(0);
    if (!cancelled) {
        nimbrelCtrl.DataDumpComplete(Short(dumpReceived), Short(dumpExpected));
    } else {
        dumpReceived = kDumpCancelled;
        dumpExpected = kDumpCancelled;
        nimbrelCtrl.DataDumpComplete(kDumpCancelled, kDumpCancelled);
        SendCommand("Q");
    }
    dumpExpected = 0;
}

// ---- events of the live data panel ----

void CMainDlg::OnNimbrelDoSendNewControlValues(const std::string& szNewBLine4) {
    // The request poll sends "S" and then this line.
    storedCommand = szNewBLine4;
    sendBlock4Wanted = 1;
    sendBlock2Wanted = 0;
    requestedBlock = 100;
    blockRequestWaiting = 0;
}

void CMainDlg::OnNimbrelDoFullInfo() {
    mendraCtrl.DoQuickInfo();
}

void CMainDlg::OnNimbrelDoRequestControlValues() {
    // The request poll asks the analyser in data mode. Values on their way
    // or kept for data mode come without another request.
    if (online == 1 && panelValues != kPanelValuesAsked && panelValues != kPanelValuesKept) {
        panelValues = kPanelValuesWanted;
    }
}

void CMainDlg::OnNimbrelOnMaxMin(int16_t /*iLeft*/, int16_t /*iTop*/, int16_t iWidth,
                                 int16_t /*iHeight*/, int16_t bMaximized) {
    if (bMaximized != -1) {
        int16_t left = 0;
        int16_t top = 0;
        int16_t right = 0;
        int16_t bottom = 0;
        plotwickCtrl.GetPosition(0, left, top, right, bottom);
        // Both panels side by side must fit over the graph.
        if (right - left < recordingCtrl.GetDimension(0) + iWidth) {
            recordingCtrl.DoMaxMin(0);
        }
    }
    PlaceRecordingPanel();
}

void CMainDlg::OnNimbrelDataDumpMessage(const std::string& szMsg, int16_t bPromptToClear) {
    if (IsMinimised()) {
        BringWindowUp();
    }
    if (!bPromptToClear) {
        MessageBox(szMsg, platform::MB_OK);
        return;
    }
    if (MessageBox(szMsg + "\r\n\tClear Database?\r\n[All Records will be cleared]",
                   platform::MB_YESNOCANCEL) != platform::IDYES) {
        return;
    }
    // Only the analyser in data mode clears its records; offline the "M"
    // would go nowhere.
    if (instrumentMode == kModeData && online) {
        SendCommand("M");
        return;
    }
    MessageBox("Unable to Clear PELNO Memory.\r\nPlease reset PELNO records when in Data Mode",
               platform::MB_OK);
}

// ---- tuning lines ----

int CMainDlg::OnTLine(std::string_view body, int& mode, int& status) {
    CTuningLine::Values v{};
    const int count = CTuningLine::Parse(body, v);
    if (count == 0) {
        return 0;
    }
    if (count != CTuningLine::kStepValues && count != CTuningLine::kResultValues) {
        nimbrelCtrl.ExternalEnable(0);
        return 0;
    }
    plotwickCtrl.PelnoMode(kModeLedTuning);

    if (count == CTuningLine::kResultValues) {
        LockForTuning(0);
        const int ad = CTuningLine::Truncate(v[CTuningLine::kResultAd]);
        if (ad != 255 && ad != 256) {
            return 0;
        }
        const int r =
            plotwickCtrl.LEDTuning(kModeLedTuning, Short(ledTuneCount), Short(ledTuneType),
                                   static_cast<float>(v[CTuningLine::kResultAd]),
                                   static_cast<float>(v[CTuningLine::kParLedA]),
                                   static_cast<float>(v[CTuningLine::kLedB] * 0.0005),
                                   static_cast<float>(v[CTuningLine::kLedC]), -1, -1);
        ledTuneState = r == 1 ? kTuneDone : kTuneIdle;
        EnableTopMenus(1);
        nimbrelCtrl.ExternalEnable(1);
        return 1;
    }

    const double ad = v[CTuningLine::kStepAd];
    const double par = v[CTuningLine::kStepPar];
    const int stepsRemaining = CTuningLine::Truncate(v[CTuningLine::kStepsRemaining]);
    if (!CheckAnalyserBattery(CTuningLine::Truncate(v[CTuningLine::kBattery]),
                              static_cast<float>(v[CTuningLine::kLeftBattery]),
                              static_cast<float>(v[CTuningLine::kRightBattery]))) {
        // The battery check has closed the connection: the tuning ends with it.
        ResetTuningStates(1, 1, 0);
        if (ad == kAddOnTuningAd) {
            glimmetCtrl.KFLTune(2, 0, 0, 0, 0);
        } else {
            plotwickCtrl.LEDTuning(103, 0, 0, 0, 0, 0, 0, 0, 0);
            plotwickCtrl.PelnoMode(-1);
        }
        nimbrelCtrl.ExternalEnable(1);
        SendCommand("Q");
        return 1;
    }
    const int type = CTuningLine::Truncate(v[CTuningLine::kType]);
    if (type == kAddOnTuningType && ad == kAddOnTuningAd) {
        mode = kModeAddOnTuning;
        status = kStatusAddOnTuning;
        return StepAddOnTuning(stepsRemaining, static_cast<float>(ad), static_cast<float>(par),
                               static_cast<float>(v[CTuningLine::kTemperature] * 0.1));
    }
    mode = kModeLedTuning;
    status = kStatusLedTuning;
    // The tuning view takes a reading's status as 1 for a good one: a step
    // with steps still to come is that; the last step, which ends a tuning
    // without the analyser's result, is not.
    const int16_t readingStatus = stepsRemaining > 0 ? 1 : 0;
    plotwickCtrl.LEDTuning(100, Short(ledTuneCount), Short(type), static_cast<float>(ad),
                           static_cast<float>(par), 0, 0, -1, readingStatus);
    measured.par = Short(CTuningLine::Truncate(par));
    SendGraphValues();
    nimbrelCtrl.LEDTuning(Short(CTuningLine::Truncate(par)));
    if (stepsRemaining == 0) {
        ledTuneState = kTuneIdle;
        ledTuneCount = 0;
        SendCommand("Q");
        plotwickCtrl.LEDTuning(102, 0, 0, 0, 0, 0, 0, -1, 0);
        LockForTuning(0);
    } else {
        ++ledTuneCount;
    }
    return 1;
}

void CMainDlg::LockForTuning(int lock) {
    EnableTopMenus(lock ? 0 : 1);
    if (addOnType != 1) {
        return;
    }
    if (lock) {
        glimmetCtrl.EnableStatus(2000, 1);
        nimbrelCtrl.ExternalEnable(0);
    } else {
        glimmetCtrl.EnableStatus(3000, 2);
        nimbrelCtrl.ExternalEnable(1);
    }
}
