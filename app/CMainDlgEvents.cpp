// Handlers of the controls' events. Those whose workflows are not built yet
// do nothing; each says which workflow brings it.
#include "app/CMainDlg.h"

#include <exception>

#include "platform/core/FileException.h"

void CMainDlg::OnMendraGetPluginGraphParams(int16_t /*iPluginType*/, int16_t& iVarIdx,
                                            int16_t& iMax, int16_t& iMin, int16_t& iDefaultMax,
                                            int16_t& iDefaultMin, std::string& szShort,
                                            std::string& szLong, std::string& szUnits) {
    // Only a connected fluorescence module describes its variables; 1000 marks
    // the definition as none.
    if (addOnType == 1 && glimmetCtrl.Connected() == 1 &&
        glimmetCtrl.GetGraphingParams(iVarIdx, iMax, iMin, iDefaultMax, iDefaultMin, szShort,
                                      szLong, szUnits) == 1) {
        return;
    }
    iVarIdx = 1000;
}

void CMainDlg::OnMendraDoRequestBatchRespEditor(const std::string& /*szRsbFile*/,
                                                int16_t /*iPluginType*/, int16_t /*iPluginIDX*/,
                                                int16_t /*iPluginID*/,
                                                const std::string& /*szPluginFile*/) {
    // Comes with the menu and editor workflows.
}

void CMainDlg::OnMendraDoEditPluginOptions(int16_t /*iPluginType*/, int16_t /*iEditOption*/,
                                           std::string& /*bsPluginFile*/, int32_t& /*iID*/,
                                           int32_t& /*iIDX*/, int32_t& /*iResult*/,
                                           const std::string& /*szUserDir*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnMendraGetOverRiddenBLineValue(int16_t /*sPluginType*/, int16_t /*sBLine*/,
                                               int16_t /*sVarIDX*/, float& /*pfVal*/,
                                               int16_t& /*psResult*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnMendraGetPluginLog(int16_t /*iPluginType*/, const std::string& /*szPluginFile*/,
                                    int16_t /*iPluginID*/, int16_t /*iPluginIDX*/,
                                    std::string& /*pszResult*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnDiagnosticsSetD1Valves(const std::string& /*szValve*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsGetDiagScreen(const std::string& /*szScreen*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsSetD3Flows(const std::string& /*szVar*/, const std::string& /*szVal*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsSetD4Values(const std::string& /*szAction*/,
                                        const std::string& /*szVal*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsQuitDiagnostics() {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsSetD2Probe(const std::string& /*szProbe*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnDiagnosticsResetStoredZeros(const std::string& /*szResetStr*/) {
    // Comes with the diagnostics workflow.
}

void CMainDlg::OnGlimmetOnMaxMin(int16_t /*iHeight*/) {
    Relayout();
}

void CMainDlg::OnGlimmetFluorRecordDone(const std::string& /*szFluorData*/, int16_t /*iRecordType*/,
                                        int16_t /*iPhase*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetConnectionChange(int16_t /*sOnOff*/, int32_t /*lReason*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetWorkModeProgress(int16_t /*iWorkMode*/, int16_t /*iAction*/,
                                         int16_t /*iPhase*/, int16_t /*bAborted*/,
                                         int16_t /*iAbortReason*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetFluorLogEvent(int16_t /*iLogType*/, const std::string& /*szLogData*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetFluorTakeRecord(int16_t /*iRecordType*/, int16_t /*iPahse*/,
                                        int32_t& /*lResult*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetRequestEnterWorkMode(int16_t /*iWorkMode*/, int16_t /*bEnter*/,
                                             int16_t /*iWorkModeType*/, int16_t /*iWorkModePhase*/,
                                             int32_t& plResult, std::string& /*pszMessage*/) {
    plResult = 0;  // the control does not preset it
    // Comes with the add-on workflow.
}

void CMainDlg::OnGlimmetFunctionFailed(int16_t /*sKFLFunction*/, int16_t /*sKFLAction*/,
                                       int16_t /*sKFLPhase*/, int32_t& /*psActionTaken*/) {
    // Comes with the add-on workflow.
}

void CMainDlg::OnBrevikAlarmLine(int16_t /*iHigh*/) {
    // Comes with the soil-chamber workflow.
}

void CMainDlg::OnBrevikForceZero() {
    // Comes with the soil-chamber workflow.
}

void CMainDlg::OnBrevikRequestTreatmentEditor(const std::string& /*szTrtFile*/, int16_t /*iIDX*/,
                                              int16_t /*iID*/) {
    // Comes with the soil-chamber workflow.
}

void CMainDlg::OnBrevikGkqCycle(int16_t /*iStart*/) {
    // Comes with the soil-chamber workflow.
}

void CMainDlg::OnBrevikGetQuickCheck(int16_t /*iFileType*/, std::string& /*szTabrixName*/,
                                     int32_t& /*iResult*/, int32_t& /*iFileChanged*/,
                                     int16_t /*iEditorType*/, int16_t /*iEditorSpecific*/) {
    // Comes with the soil-chamber workflow.
}

void CMainDlg::OnVardleOnBatteryTimeOutDisabled(int16_t /*iSecondsLeft*/) {
    DisconnectInstrument(1);
    vardleCtrl.DoMessageBox(101);
}

void CMainDlg::OnVardleGetHelp(int16_t iContext) {
    mendraCtrl.GetHelp(iContext);
}

void CMainDlg::OnVardleCheckBatteryShutDown() {
    DisconnectInstrument(1);
    vardleCtrl.DoMessageBox(101);
}

void CMainDlg::OnVardleShutDown() {
    DisconnectInstrument(1);
}

void CMainDlg::OnVardleStop() {
    EndCurrentOperation(0);
}

void CMainDlg::OnVardleBatteryStatusChange(int16_t /*iIDX*/, float /*fVal*/) {
    ReadPCBattery();
}

void CMainDlg::OnVardleGetLogInfo(const std::string& szLogFile, int16_t iMode) {
    // The users control appends its quick information and parameters. Every
    // failure says the log may be incomplete: a user sending it in for
    // support must not believe it whole.
    std::string problem;
    try {
        mendraCtrl.GetLogDetails(szLogFile, iMode);
        return;
    } catch (const platform::FileException& e) {
        problem = std::string("Exception writing log file - ") + e.what();
    } catch (const std::exception& e) {
        problem = std::string("Problem writing log file - ") + e.what();
    } catch (...) {
        problem = "Exception writing log file - unknown error";
    }
    MessageBox(problem + "\r\nLog may be incomplete.", platform::MB_OK);
}
