// The analyser's parameter blocks as it reports them in B lines.
#include "app/CMainDlg.h"
#include "link/CNumberedBody.h"

namespace {

constexpr int kMaxFields = 32;
constexpr int kMeasuringMode = 40;
constexpr int kAnnouncedCommandMode = 100;

// Block 4's control values on the live data panel.
void LoadPanelControlValues(CNimbrel& panel, const Block4Values& b) {
    const auto f = [](int32_t n) { return static_cast<float>(n); };
    panel.LoadControlValues(b.leafArea, b.flow, f(b.co2Set), f(b.h2oSet), f(b.temperatureSet),
                            f(b.parSet), b.co2Type, b.h2oType);
}

int16_t Short(float value) {
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

// Temperature control class of a set point: the recording's parameters
// change only when it moves between classes.
int TemperatureClass(int32_t setPoint) {
    if (setPoint == 0) {
        return 0;
    }
    return setPoint == 50 ? 50 : 25;
}

}  // namespace

int CMainDlg::OnBLine(std::string_view body) {
    if (body.empty()) {
        // The analyser asks for the line it should take.
        awaitedAnswer = 0;
        if (!storedCommand.empty()) {
            SendCommand(storedCommand);
        }
        return 1;
    }
    const auto block = CNumberedBody::Split(body, 1, 8);
    if (!block) {
        return 0;
    }
    switch (block->number) {
        case 1:
            return OnBlock1(block->values);
        case 2:
            return OnBlock2(block->values);
        case 3:
            return OnBlock3(block->values);
        case 4:
            return OnBlock4(block->values);
        case 5:
            return OnBlock5(block->values);
        case 6:
            return OnBlock6(block->values);
        case 7:
            return OnBlock7(block->values);
        default:
            return OnBlock8(block->values);
    }
}

int CMainDlg::OnBlock1(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 5) {
        return 0;
    }
    Block1Values& b = block1;
    b.zeroType = Short(v[0]);
    b.averaging = Short(v[1]);
    b.sampleFlow = Short(v[2]);
    b.pumpMode = Short(v[3]);
    b.recordInterval = Short(v[4]);
    nimbrelCtrl.ParameterValues(12, b.sampleFlow);
    nimbrelCtrl.ParameterValues(13, b.pumpMode);
    mendraCtrl.QInfoB1(b.zeroType, b.averaging, b.sampleFlow, b.pumpMode, b.recordInterval);
    return 1;
}

int CMainDlg::OnBlock2(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 8) {
        return 0;
    }
    Block2Values& b = block2;
    b.probeType = Short(v[0]);
    probePresent = static_cast<int32_t>(v[1]);
    block2Awaited = 0;
    b.calibration = Short(v[2]);
    b.transmission = v[3];
    b.resistance = v[4];
    b.parType = Short(v[5]);
    b.lightType = Short(v[6]);
    b.fraction = v[7];

    nimbrelCtrl.ParameterValues(25, b.lightType);
    for (const int16_t index : {int16_t{36}, int16_t{37}}) {
        const float value = mendraCtrl.GetParameterValue(index, -1.0f);
        if (value != -1.0f) {
            nimbrelCtrl.ParameterValues(index, value);
        }
    }
    mendraCtrl.QInfoB2(b.probeType, static_cast<int16_t>(probePresent), b.calibration,
                       b.transmission, b.resistance, b.parType, b.lightType, b.fraction);
    nimbrelCtrl.LoadBLine2Values(b.probeType, static_cast<int16_t>(probePresent), b.calibration,
                                 b.transmission, b.resistance, b.parType, b.lightType, b.fraction);

    if (transferStep == 100 && recordTimer.IsResponseType()) {
        if (recordTimer.firstSettle) {
            requestedBlock = 3;
            blockRequestWaiting = 1;
            storedCommand = mendraCtrl.GetPreparedB3ForRecording();
            SendCommand("S");
        } else {
            recordTimer.responseLevelRequested = 1;
            storedCommand = "4";
            SendCommand("B");
        }
    }
    return 1;
}

int CMainDlg::OnBlock3(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 7) {
        return 0;
    }
    Block3Values& b = block3;
    b.coolerDelta = v[0];
    b.maxCooling = v[1];
    b.maxLight = v[2];
    b.radiationFactor = v[3];
    b.zeroFlow = v[4];
    b.flowFactor = v[5];
    b.parFactor = v[6];
    mendraCtrl.QInfoB3(b.coolerDelta, b.maxCooling, b.maxLight, b.radiationFactor, b.zeroFlow,
                       b.flowFactor, b.parFactor);
    nimbrelCtrl.ParameterValues(32, static_cast<float>(static_cast<int32_t>(b.maxLight)));
    if (transferStep == 100 && recordTimer.IsResponseType()) {
        storedCommand = "4";
        recordTimer.responseLevelRequested = 1;
        SendCommand("B");
    }
    return 1;
}

int CMainDlg::OnBlock4(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 8) {
        return 0;
    }
    Block4Values received;
    received.leafArea = v[0];
    received.flow = v[1];
    received.co2Set = static_cast<int32_t>(v[2]);
    received.h2oSet = static_cast<int32_t>(v[3]);
    received.temperatureSet = static_cast<int32_t>(v[4]);
    received.parSet = static_cast<int32_t>(v[5]);
    received.co2Type = Short(v[6]);
    received.h2oType = Short(v[7]);
    // Asked for again only for the live panel: the values it had are no news
    // to anyone else (a response curve would settle its level anew, the data
    // file would get another control-values line).
    const bool forThePanel =
        panelValues == kPanelValuesAsked && recordTimer.responseLevelRequested != 1;
    panelValues = kPanelValuesShown;
    const bool news = !forThePanel || !(received == block4);

    Block4Values& b = block4;
    const int classBefore = TemperatureClass(b.temperatureSet);
    b = received;
    LoadPanelControlValues(nimbrelCtrl, b);
    if (!news) {
        return 1;
    }
    const auto f = [](int32_t n) { return static_cast<float>(n); };
    mendraCtrl.QInfoB4(b.leafArea, b.flow, f(b.co2Set), f(b.h2oSet), f(b.temperatureSet),
                       f(b.parSet), b.co2Type, b.h2oType);

    const int classAfter = TemperatureClass(b.temperatureSet);
    if (classAfter != classBefore) {
        SendParametersToRecording(classAfter);
    }
    if (nimbrelCtrl.GetBLine2Wanted()) {
        // The live data control has a new block 2 to send.
        storedCommand = nimbrelCtrl.GetBLine2();
        blockRequestWaiting = 1;
        requestedBlock = 2;
        SendCommand("S");
    }
    switch (recordTimer.recordingType) {
        case -1:
            if (addOnType == 1 && workModeTimer.GetNextState() == 1002) {
                int16_t fs = 0;
                glimmetCtrl.ExchangeGlmData(measured.par, static_cast<int16_t>(b.parSet),
                                            measured.pn, fs);
                glimmetCtrl.RequestedGLMunctionCompleted(1002, 0, 1);
                workModeTimer.SetNextState(199, 0);
            }
            break;
        case 0:
        case 2:
            RestartSettling();
            break;
        case 3:
        case 10:
            if (recordTimer.responseLevelRequested == 1) {
                recordingCtrl.GetNextResponse();
                recordTimer.responseLevelRequested = 0;
            } else {
                RestartSettling();
            }
            break;
        default:
            break;
    }
    return 1;
}

void CMainDlg::LivePanelMode(int mode) {
    // The panel's own request for its values is no mode of the analyser's
    // to show there: the panel goes on naming what the analyser last did.
    if (panelValuesExchange == 1 && mode == 15) {
        return;
    }
    panelValuesExchange = 0;
    // The panel keeps its control values only in data mode, in a dump and
    // for the cuvette key; any other new mode makes it forget them.
    const bool forgets = mode != panelMode && mode != 30 && mode != kMeasuringMode && mode != 60;
    panelMode = mode;
    if (forgets && mode == kAnnouncedCommandMode && panelValues == kPanelValuesShown) {
        // The analyser takes an announced command: none of them changes its
        // block 4, so data mode shows the values kept from it again without
        // asking (with the module, A lines come often).
        panelValues = kPanelValuesKept;
    } else if (forgets && (panelValues == kPanelValuesAsked || panelValues == kPanelValuesWanted)) {
        // The person asked for them: an answer that never came is asked for
        // again once data mode is back.
        panelValues = kPanelValuesWanted;
    } else if (forgets && panelValues != kPanelValuesNone) {
        // Asked for only when the person wants them ("?"): a request after
        // every zero would hold up what the person asks for next.
        panelValues = kPanelValuesForgotten;
    }
    nimbrelCtrl.NimbrelMode(static_cast<int16_t>(mode));
    if (mode == kMeasuringMode && panelValues == kPanelValuesKept) {
        LoadPanelControlValues(nimbrelCtrl, block4);
        panelValues = kPanelValuesShown;
    }
}

int CMainDlg::OnBlock5(std::string_view body) {
    float v[kMaxFields] = {};
    const bool waiting = setupOperation == 11 || setupOperation == 13;
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 8) {
        // A calibration or midpoint waiting for this block cannot go on.
        if (waiting) {
            // Ended as by its Quit: the menus and the panels come back.
            EndSetupOperation(1);
        }
        return 0;
    }
    Block5Values& b = block5;
    b.lowCo2 = static_cast<int32_t>(v[0]);
    b.lowH2o = static_cast<int32_t>(v[1]);
    b.highCo2 = static_cast<int32_t>(v[2]);
    b.highH2o = static_cast<int32_t>(v[3]);
    b.co2Difference = static_cast<int32_t>(v[4]);
    b.h2oDifference = static_cast<int32_t>(v[5]);
    b.calibrationCo2 = static_cast<int32_t>(v[6]);
    b.calibrationH2o = v[7];
    const auto f = [](int32_t n) { return static_cast<float>(n); };
    mendraCtrl.QInfoB5(f(b.lowCo2), f(b.lowH2o), f(b.highCo2), f(b.highH2o), f(b.co2Difference),
                       f(b.h2oDifference), f(b.calibrationCo2), b.calibrationH2o);
    if (waiting) {
        SendCommand("C");
    }
    return 1;
}

int CMainDlg::OnBlock7(std::string_view body) {
    float v[kMaxFields] = {};
    if (body.empty() || valueParser.ParseCommaFields(std::string(body), kMaxFields, v) != 8) {
        return 0;
    }
    KeepCalibrationFactors(v);
    return 1;
}
