// The recording workflow's entry points that the dialog shell uses.
#include "app/CMainDlg.h"

int CMainDlg::BeginRecording() {
    // Comes with the recording workflow.
    return 0;
}

int CMainDlg::StopRecording(int ask, int recordingType) {
    if (ask == 1) {
        // The control asks "Stop Recording?"; on Yes it fires RecordingStopped,
        // whose handler stops the recording here.
        return recordingCtrl.StartRecording(-1, 0);
    }
    recordingCtrl.StartRecording(-4, 0);
    recordTimer.ClearRecordDue();
    mendraCtrl.Recording(0);
    nimbrelCtrl.RecordingMode(-1);
    int16_t steadyCount = 0;
    nimbrelCtrl.SteadyPN(0, 0, steadyCount);
    plotwickCtrl.RecordingMode(0);
    glimmetCtrl.RecordingMode(-1);
    glimmetCtrl.EnableStatus(3000, 1);
    ResetRecordingState();
    recordingCtrl.ShowWindow(false);
    SetUtilityMenusForRecording(0);
    Relayout();
    if (recordingType == 3 || recordingType == 10) {
        // The analyser gets the user's parameters back after the curve's levels.
        transferOn = 1;
        transferStep = 2;
    }
    if (addOnType == 1 && addOnInfoCount != 0) {
        addOnInfoCount = -1;
        addOnInfoRequest = -8;
    }
    return 1;
}

void CMainDlg::ResetRecordingState() {
    recordFilePath.clear();
    recordTimer.Init();
    workModeTimer.Reset(addOnType);
}

void CMainDlg::SendParametersToRecording(int tempControl) {
    if (tempControl == -99) {
        tempControl = static_cast<int>(mendraCtrl.GetParameterValue(44, -99.0f));
    }
    const auto value = [this](int16_t index) {
        return static_cast<int16_t>(mendraCtrl.GetParameterValue(index, -99.0f));
    };
    recordingCtrl.PelnoParameters(value(36), value(38), value(25), value(24),
                                  static_cast<int16_t>(tempControl));
}

void CMainDlg::PlaceRecordingPanel() {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    plotwickCtrl.GetPosition(0, left, top, right, bottom);

    const bool occupied = setupOperation != -1 || setupActive != 0 || soilChamberMode != 0;
    if (occupied || !recordTimer.IsActive()) {
        recordingCtrl.ShowWindow(false);
        nimbrelCtrl.MoveWindow(left, top, nimbrelCtrl.GetWidth(), bottom - top);
        nimbrelCtrl.ShowWindow(!occupied && awaitingFirstLogin != 1);
        return;
    }
    const int recordingWidth = recordingCtrl.GetDimension(0);
    if ((right - left) - recordingWidth - nimbrelCtrl.GetWidth() < 0 &&
        recordingCtrl.GetMaxMinState() == 1 && nimbrelCtrl.GetMaxMinState() == 1) {
        nimbrelCtrl.DoMaxMin(0);
    }
    recordingCtrl.MoveWindow(left, top, recordingWidth, recordingCtrl.GetDimension(1));
    recordingCtrl.ShowWindow(true);
    nimbrelCtrl.MoveWindow(left + recordingWidth, top, nimbrelCtrl.GetWidth(), bottom - top);
    nimbrelCtrl.ShowWindow(true);
}
