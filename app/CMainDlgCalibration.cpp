// The calibration control's workflows on the main window: the menu commands
// that start and stop its functions, the handlers of its events (each sends
// the analyser its command), and the end of a setup operation.
#include "app/CMainDlg.h"
#include "platform/core/Text.h"
#include "resources/dialogs/OrvaneMenus.h"

namespace menus = res::menus;

namespace {

// Setup operations of the calibration control.
constexpr int kNoOperation = -1;
constexpr int kCalibration = 11;
constexpr int kCalibrationReset = 12;
constexpr int kMidpoint = 13;
constexpr int kCalibrationCheck = 27;
constexpr int kStoredDiffBal = 51;
constexpr int kMaxC = 105;
constexpr int kMaxCEnded = 106;
// The utility code of the calibration start: it needs no wait after a zero.
constexpr int kCalibrationStart = 10;

constexpr float kMidpointFirmware = 1.67f;

}  // namespace

bool CMainDlg::OnCalibrationMenuCommand(uint32_t id) {
    switch (id) {
        case menus::ID_CALIBRATION_START:
            if (IsOnlineOrOffer() && CanEnterUtility(kCalibrationStart)) {
                const Block5Values& b = block5;
                const auto f = [](int32_t n) { return static_cast<float>(n); };
                zerovaCtrl.StartCalibration(f(b.lowCo2), f(b.lowH2o), f(b.highCo2), f(b.highH2o),
                                            f(b.co2Difference), f(b.h2oDifference),
                                            f(b.calibrationCo2), b.calibrationH2o);
            }
            return true;
        case menus::ID_CALIBRATION_RESET_START:
            if (IsOnlineOrOffer() && CanEnterUtility(kCalibrationReset)) {
                zerovaCtrl.StartCalibReset();
            }
            return true;
        case menus::ID_CALIBRATION_CHECK_START:
            if (IsOnlineOrOffer() && CanEnterUtility(kCalibrationCheck)) {
                zerovaCtrl.StartCalibCheck();
            }
            return true;
        case menus::ID_STORED_DIFFBAL_START:
            if (IsOnlineOrOffer()) {
                zerovaCtrl.ParameterFileInfo(mendraCtrl.GetParamFileName(),
                                             mendraCtrl.GetParamIDX(), mendraCtrl.GetParamID());
                zerovaCtrl.StartStoredDiffBal();
            }
            return true;
        case menus::ID_MIDPOINT_START: {
            if (!IsOnlineOrOffer()) {
                return true;
            }
            const float version = block8.firmwareVersion;
            if (!IsEpromAtLeast(version, kMidpointFirmware)) {
                MessageBox(platform::Format("Midpoint Setting is only available for Eprom Version "
                                            "%.02f or greater.\r\nEprom version is %.02f",
                                            static_cast<double>(kMidpointFirmware),
                                            static_cast<double>(version)),
                           platform::MB_OK);
                return true;
            }
            if (CanEnterUtility(kMidpoint)) {
                zerovaCtrl.StartMidpoint();
            }
            return true;
        }
        case menus::ID_MAXC_START:
            if (IsOnlineOrOffer() && CanEnterUtility(kMaxC)) {
                zerovaCtrl.StartDebug();
            }
            return true;
        case menus::ID_STORED_DIFFBAL_STOP:
        case menus::ID_CALIBRATION_STOP:
        case menus::ID_CALIBRATION_CHECK_STOP:
        case menus::ID_CALIBRATION_RESET_STOP:
        case menus::ID_MIDPOINT_STOP:
        case menus::ID_MAXC_STOP:
            // The control asks, and its Quit ends the operation.
            zerovaCtrl.ConfirmQuit();
            return true;
        default:
            return false;
    }
}

void CMainDlg::BeginSetupOperation(int operation) {
    // The menus are greyed first: while the operation is active they stay.
    SetSetupMenus(0, operation);
    setupOperation = operation;
    setupActive = 1;
    Relayout();
}

void CMainDlg::SendBlock5(const std::string& line) {
    // The analyser's S line takes the block; block 5 is then read back, and
    // its arrival starts the function ("C").
    storedCommand = line;
    requestedBlock = 5;
    blockRequestWaiting = 1;
    SendCommand("S");
}

void CMainDlg::EndSetupOperation(int sendQuit) {
    switch (setupOperation) {
        case kCalibration:
        case kCalibrationReset:
        case kMidpoint:
        case kCalibrationCheck:
        case kStoredDiffBal:
            setupOperation = kNoOperation;
            break;
        case kMaxC:
            // The debug lines that still come are taken as its end.
            setupOperation = kMaxCEnded;
            break;
        default:
            // Nothing of the calibration control runs: the analyser is not
            // told to stop what it is not doing.
            sendQuit = 0;
            break;
    }
    setupActive = 0;
    Relayout();
    if (sendQuit) {
        SendCommand("Q");
    }
    SetSetupMenus(1, kNoOperation);
}

void CMainDlg::OnZerovaStartStoredDiffBal() {
    BeginSetupOperation(kStoredDiffBal);
    SendCommand("X");
}

void CMainDlg::OnZerovaSteadyDB() {
    SendCommand("0");
}

void CMainDlg::OnZerovaQuit(int16_t /*iMode*/) {
    EndSetupOperation(1);
}

void CMainDlg::OnZerovaSetBLine5(const std::string& szBLine5) {
    BeginSetupOperation(kCalibration);
    SendBlock5(szBLine5);
}

void CMainDlg::OnZerovaSteadyCalib(const std::string& szCalVal) {
    SendCommand(szCalVal);
}

void CMainDlg::OnZerovaCalibConfirmed(const std::string& szVal) {
    // The analyser ends the function by itself after the choice.
    SendCommand(szVal);
    EndSetupOperation(0);
}

void CMainDlg::OnZerovaStartCalibCheck() {
    BeginSetupOperation(kCalibrationCheck);
    SendCommand("G");
}

void CMainDlg::OnZerovaStartCalibReset() {
    BeginSetupOperation(kCalibrationReset);
    SendCommand("C");
}

void CMainDlg::OnZerovaStartMidpoint() {
    const Block5Values& b = block5;
    const std::string line =
        platform::Format("5,%d,%d,%d,%d,%d,%d,9999,0\r", b.lowCo2, b.lowH2o, b.highCo2, b.highH2o,
                         b.co2Difference, b.h2oDifference);
    BeginSetupOperation(kMidpoint);
    SendBlock5(line);
}

void CMainDlg::OnZerovaDebugChange(int16_t iID, const std::string& szVal) {
    if (iID == '3') {
        SendCommand(szVal);
    } else if (iID == '@') {
        SendCommand("@");
    }
}

void CMainDlg::OnZerovaStartDebug() {
    BeginSetupOperation(kMaxC);
    SendCommand("@");
}
