// Handlers of the controls' events. Those whose workflows are not built yet
// do nothing; each says which workflow brings it.
#include "app/CMainDlg.h"

#include <exception>

#include "platform/core/FileException.h"

void CMainDlg::OnMendraDoRequestBatchRespEditor(const std::string& /*szRsbFile*/,
                                                int16_t /*iPluginType*/, int16_t /*iPluginIDX*/,
                                                int16_t /*iPluginID*/,
                                                const std::string& /*szPluginFile*/) {
    // Comes with the menu and editor workflows.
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
