// Mendra's events that hand a set, an editor or an error on to the other
// controls.
#include "app/CMainDlg.h"

namespace {

constexpr int kSoilChamberProbe = 5;
constexpr int kErrorStopsRecording = 1100;

}  // namespace

void CMainDlg::OnMendraGraphModified() {
    plotwickCtrl.LoadSetGraphPref(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                                  mendraCtrl.GetISetID(), mendraCtrl.GetIPluginType());
}

// While awaitingFirstLogin is 1 the whole event is dropped: neither the chamber mode nor the
// add-on type changes.
void CMainDlg::OnMendraEnterOfflineWorkMode() {
    if (awaitingFirstLogin == 1) {
        return;
    }
    if (mendraCtrl.PelnoProbeMode() == kSoilChamberProbe) {
        // The set's file, index and ID reach brevikCtrl before the chamber mode is switched on.
        brevikCtrl.SetFileInfo(mendraCtrl.GetSzSetFileName(), mendraCtrl.GetISetIndex(),
                               mendraCtrl.GetISetID());
        SetSoilChamberMode(1);
    } else {
        SetSoilChamberMode(0);
    }
    SetAddOnType(mendraCtrl.GetIPluginType());
}

// Errors 1007 and 1006 are first translated for the recording control, to 76 and 75, and then
// still go through the second test. An error 1006 therefore ends in both PelnoSCEC(75, 0) and
// ErrorMode(1006).
void CMainDlg::OnMendraOnError(int16_t iError) {
    if (iError == 1007) {
        recordingCtrl.PelnoSCEC(76, 0);
    } else if (iError == 1006) {
        recordingCtrl.PelnoSCEC(75, 0);
    }
    // A recordingType of -1 means that no recording is running. Error 1100 during a recording
    // posts a stop and does not reach vardleCtrl; without a recording it is passed there like
    // other errors.
    if (recordTimer.recordingType != -1 && iError == kErrorStopsRecording) {
        PostStopRecording(0);
    } else {
        vardleCtrl.ErrorMode(iError);
    }
}

void CMainDlg::OnMendraDoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                             int16_t iSetID, int16_t /*iPluginType*/,
                                             int16_t /*iPluginID*/, int16_t /*iPluginIDX*/,
                                             const std::string& /*szPluginFile*/) {
    // The user directory is handed over before the editor is called, as in the handlers below.
    // Only an answer of 1 refreshes Mendra's settings editor.
    recordingCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    if (recordingCtrl.DoRecordingOptionsForSet(szSetFile, iSetIDX, iSetID, 1) == 1) {
        mendraCtrl.DoRefreshSettingsEditor(4, szSetFile, iSetIDX, iSetID);
    }
}

void CMainDlg::OnMendraDoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX,
                                               int16_t iID, int16_t iPluginType, int16_t iPluginIDX,
                                               int16_t iPluginID, const std::string& szPluginFile) {
    recordingCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    if (recordingCtrl.DoResponseEditor(szRspFile, iIDX, iID, iPluginType, iPluginID, iPluginIDX,
                                       szPluginFile) == 1) {
        // File, index and ID are read back from the control instead of reusing the parameters, so
        // the refresh follows the file the editor reports.
        mendraCtrl.DoRefreshSettingsEditor(1, recordingCtrl.GetSzEditorRspFile(),
                                           recordingCtrl.GetIEditorRspIDX(),
                                           recordingCtrl.GetIEditorRspID());
    }
}

void CMainDlg::OnMendraRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                              int16_t iID) {
    recordingCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    if (recordingCtrl.DoTreatmentEditor(szTrtFile, iIDX, iID) == 1) {
        mendraCtrl.DoRefreshSettingsEditor(2, recordingCtrl.GetSzEditorTrtFile(),
                                           recordingCtrl.GetIEditorTrtFileIDX(),
                                           recordingCtrl.GetIEditorTrtFileID());
    }
}

void CMainDlg::OnMendraDoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX,
                                                int16_t iID) {
    brevikCtrl.SetSzUserDir(mendraCtrl.GetSzUserDir());
    if (brevikCtrl.GkqRecordOptionsForSet(szSetFile, iIDX, iID)) {
        // The first argument tells the four refreshes apart: 4 and 5 for the record options, 1 for
        // the response and 2 for the treatment editor.
        mendraCtrl.DoRefreshSettingsEditor(5, szSetFile, iIDX, iID);
    }
}
