/*
 * Reports a failed connection to the PELNO or to an add-on and returns the person's choice as the
 * dialog's result. SetPortError and SetAddOnError store the state, UpdateTexts turns it into
 * title, problem, solution and visible buttons, and the button handlers read the same state to
 * pick the result. An analyser error takes precedence: the add-on's error counts only while
 * m_iError is kNoError.
 */
#include "controls/users/ConfirmConnectDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "lib/records/CPluginTexts.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraLoginDialogs.h"

namespace {

constexpr uint32_t kIdTitle = 389;
constexpr uint32_t kIdProblem = 280;
constexpr uint32_t kIdSolution = 281;
constexpr uint32_t kIdRetry = 282;
constexpr uint32_t kIdComPort = 283;
constexpr uint32_t kIdWorkOffline = 284;
constexpr uint32_t kIdContinueWithout = 390;
constexpr uint32_t kIdHelp = 309;

}  // namespace

ConfirmConnectDlg::ConfirmConnectDlg(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::ConfirmConnect(), ctrl.GetUi()), m_ctrl(ctrl) {
    OnCommand(kIdRetry, platform::BN_CLICKED, [this] { OnRetry(); });
    OnCommand(kIdComPort, platform::BN_CLICKED, [this] { OnComPort(); });
    OnCommand(kIdWorkOffline, platform::BN_CLICKED, [this] { EndDialog(kWorkOffline); });
    OnCommand(kIdContinueWithout, platform::BN_CLICKED, [this] {
        // Going on without the add-on makes sense only when the analyser itself is connected; in
        // other states the click does nothing and the dialog stays open.
        if (m_iError == kNoError && m_iAddOnError != kNoError) {
            EndDialog(kContinueWithout);
        }
    });
    OnCommand(kIdHelp, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
    On(platform::WM_HELP, [this](uintptr_t, intptr_t) {
        m_ctrl.ShowHelp(kHelpContext);
        return intptr_t{1};
    });
}

const std::string& ConfirmConnectDlg::Str(uint32_t id) const {
    return m_ctrl.Strings().Get(id);
}

// Only stores the state, as SetAddOnError does. A dialog that is already open shows the new values
// once UpdateTexts has run.
void ConfirmConnectDlg::SetPortError(int16_t iComPort, int16_t iError) {
    m_iComPort = iComPort;
    m_iError = iError;
}

void ConfirmConnectDlg::SetAddOnError(int16_t iAddOnType, int16_t iAddOnPort, int16_t iAddOnError) {
    m_iAddOnType = iAddOnType;
    m_iAddOnPort = iAddOnPort;
    m_iAddOnError = iAddOnError;
}

void ConfirmConnectDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, kIdWorkOffline, m_WorkOffline);
    platform::DDX_Control(dx, kIdContinueWithout, m_ContinueWithout);
    platform::DDX_Text(dx, kIdProblem, m_szProblem);
    platform::DDX_Text(dx, kIdSolution, m_szSolution);
    platform::DDX_Text(dx, kIdTitle, m_szTitle);
}

bool ConfirmConnectDlg::OnInitDialog() {
    // The base class goes first so that the dialog's controls are ready when UpdateTexts switches
    // the buttons.
    platform::Dialog::OnInitDialog();
    UpdateTexts();
    return true;
}

void ConfirmConnectDlg::OnCancel() {
    // Escape means working offline.
    EndDialog(kWorkOffline);
}

// Ends the dialog without a choice by the person; no button or key here gives kConnected.
void ConfirmConnectDlg::CloseOnConnect() {
    EndDialog(kConnected);
}

// The result tells the caller which connection to try again. With both errors set it is the
// analyser's; with neither, the dialog stays open.
void ConfirmConnectDlg::OnRetry() {
    if (m_iError != kNoError) {
        EndDialog(kRetryAnalyser);
    } else if (m_iAddOnError != kNoError) {
        EndDialog(kRetryAddOn);
    }
}

// Chooses between analyser and add-on in the same order as OnRetry, but asks for another port
// instead of another try.
void ConfirmConnectDlg::OnComPort() {
    if (m_iError != kNoError) {
        EndDialog(kComPortAnalyser);
    } else if (m_iAddOnError != kNoError) {
        EndDialog(kComPortAddOn);
    }
}

void ConfirmConnectDlg::UpdateTexts() {
    // Puts the buttons back to their analyser state first, because an earlier call may have
    // swapped them for an add-on. Before the controls exist the step is skipped and only the texts
    // are made.
    if (m_ContinueWithout.IsWindow()) {
        m_ContinueWithout.EnableWindow(false);
        m_ContinueWithout.ShowWindow(platform::SW_HIDE);
        m_WorkOffline.EnableWindow(true);
        m_WorkOffline.ShowWindow(platform::SW_SHOW);
    }
    // This name remains only when there is neither an analyser error nor an add-on type, and then
    // goes into the add-on texts.
    std::string name = "'Unknown Add-On'";
    if (m_iError != kNoError) {
        m_szTitle = "PELNO Communications Error";
        name = "PELNO";
    } else if (m_iAddOnType != 0) {
        name = CPluginTexts().GetPluginName(m_iAddOnType, 0);
        m_szTitle = platform::Format("%s Communications Error", name.c_str());
        // "Continue without" takes the place of "Work offline" for an add-on. Escape still ends
        // with kWorkOffline, as OnCancel does not look at the buttons.
        if (m_ContinueWithout.IsWindow()) {
            m_ContinueWithout.EnableWindow(true);
            m_ContinueWithout.SetWindowText(platform::Format("Continue without %s", name.c_str()));
            m_ContinueWithout.ShowWindow(platform::SW_SHOW);
            m_WorkOffline.EnableWindow(false);
            m_WorkOffline.ShowWindow(platform::SW_HIDE);
        }
    } else {
        m_szTitle = "Unknown Communications error state";
    }

    // The default advice, kept by errors 0, 1 and 2 and by unknown numbers; the other cases
    // replace it.
    m_szSolution = Str(74);
    switch (m_iError) {
        case 0:
            // The table's texts serve as formats here, so their placeholders must match the
            // arguments in type and order: text 72 gets the name and then the port, text 73 only
            // the port.
            m_szProblem = platform::Format(Str(72).c_str(), name.c_str(), m_iComPort);
            break;
        case 1:
            m_szProblem = platform::Format(Str(73).c_str(), m_iComPort);
            break;
        case 2:
            m_szProblem = platform::Format(Str(99).c_str(), name.c_str());
            break;
        case 3:
            m_szProblem = Str(259);
            m_szSolution = Str(237);
            break;
        case 4:
            m_szProblem = Str(306);
            m_szSolution = Str(307);
            break;
        case 5:
            m_szProblem = Str(105);
            m_szSolution = Str(106);
            break;
        case 55:
            m_szProblem = platform::Format(Str(258).c_str(), m_iComPort);
            m_szSolution = Str(311);
            break;
        case 56:
            m_szProblem = platform::Format(Str(318).c_str(), m_iComPort);
            m_szSolution = Str(319);
            break;
        case 100:
            m_szProblem = Str(312);
            m_szSolution = Str(313);
            break;
        case 101:
            m_szProblem = Str(316);
            m_szSolution = Str(317);
            break;
        case 102:
            m_szProblem = Str(314);
            m_szSolution = Str(315);
            break;
        case kNoError:
            // The analyser is fine, so the add-on's error decides. With m_iAddOnError 55 and port
            // 3, the problem is text 258 with 3 filled in and the solution is text 311.
            UpdateAddOnTexts(name);
            break;
        default:
            m_szProblem = platform::Format("Unknown Connection Error [%d]", m_iError);
            break;
    }
    // Copies the texts to the controls when there is a window; otherwise they wait in the members.
    if (IsWindow()) {
        UpdateData(false);
    }
}

// Called only while m_iError is kNoError. It replaces the solution set by UpdateTexts in every
// case, with the checklist or with a text from the table.
void ConfirmConnectDlg::UpdateAddOnTexts(const std::string& name) {
    const std::string solution = platform::Format(
        "\t\t- Is the Cuvette connected to the PELNO?\r\n\r\n\t\t- Is the Light Unit plugged into "
        "the Cuvette?\r\n\r\n\t\t- Is the %s cable plugged into the interface?\r\n\r\n\t\t- Are "
        "the Pelno/ExtPC and On/Off switches set correctly?\r\n\r\n\t\t- Has the correct Coms Port "
        "been selected?\r\n\r\n",
        name.c_str());
    // Errors 0 and 2 and unknown numbers keep this checklist; 6, 55 and 56 put their own advice in
    // its place.
    m_szSolution = solution;
    switch (m_iAddOnError) {
        case 0:
            m_szProblem = platform::Format(Str(72).c_str(), name.c_str(), m_iAddOnPort);
            break;
        case 2:
            m_szProblem = platform::Format(Str(99).c_str(), name.c_str());
            break;
        case 6:
            m_szProblem = platform::Format(Str(320).c_str(), name.c_str(), m_iAddOnPort);
            m_szSolution = Str(311);
            break;
        case 55:
            m_szProblem = platform::Format(Str(258).c_str(), m_iAddOnPort);
            m_szSolution = Str(311);
            break;
        case 56:
            m_szProblem = platform::Format(Str(318).c_str(), m_iAddOnPort);
            m_szSolution = Str(319);
            break;
        default:
            // For an add-on named X and error 7 this reads "Unknown X Error [7]".
            m_szProblem = platform::Format("Unknown %s Error [%d]", name.c_str(), m_iAddOnError);
            break;
    }
}
