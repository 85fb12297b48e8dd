// The main menu's guards. The menu itself comes with the menu bar; until then
// its state changes do nothing.
#include "app/CMainDlg.h"

#include "app/OrvaneStrings.h"

int CMainDlg::IsOnlineOrOffer() {
    if (online) {
        return 1;
    }
    if (port && port->isOpen != 0 && (watchdogTimerId != 0 || connecting)) {
        vardleCtrl.DoMessageBox(80);
    } else {
        OfferConnect();
    }
    return 0;
}

int CMainDlg::CheckZeroWait() {
    if (recordingCtrl.GetCountSinceZDB() > 13) {
        return 1;
    }
    MessageBox("Less than 20 seconds since last Zero\\DiffBal.\r\nPlease Wait", platform::MB_OK);
    return 0;
}

void CMainDlg::OnMenuCommand(uint32_t /*id*/) {}

void CMainDlg::SetInitialMenuState() {}

void CMainDlg::SetSoilChamberMenus(int /*on*/) {}

void CMainDlg::UpdateLedTuningMenu(int /*on*/) {}

void CMainDlg::SetConnectingMenus() {}

void CMainDlg::SetDisconnectedMenus() {}

void CMainDlg::SetUtilityMenusForRecording(int /*recording*/) {}

void CMainDlg::UpdateConnectMenu() {}

void CMainDlg::ResetAddOnMenu() {}

void CMainDlg::OnDoShowBatteryStatus() {
    vardleCtrl.DoShowBatteryStatus();
}
