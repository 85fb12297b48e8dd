/*
 * Shows an information dialog whose three texts come from public strings and whose title is built
 * from the name. The constructor wires OK and Help, and both the Help button and the dialog's help
 * context lead to the same topic.
 */
#include "controls/users/CAboutProgramDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraInfoDialogs.h"

const platform::DialogTemplate& CAboutProgramDlg::Template() {
    return res::dialogs::AboutProgram();
}

CAboutProgramDlg::CAboutProgramDlg(platform::Ui& ui, CMendraCtrl& ctrl)
    : Dialog(Template(), ui), m_ctrl(ctrl) {
    OnCommand(IDC_OK, platform::BN_CLICKED, [this] { OnOK(); });
    OnCommand(IDC_HELP, platform::BN_CLICKED,
              [this] { m_ctrl.ShowHelp(CMendraCtrl::kAboutProgramHelp); });
    SetHelpContext(m_ctrl.GetHelpPath(), CMendraCtrl::kAboutProgramHelp);
}

bool CAboutProgramDlg::OnInitDialog() {
    // The title is built once here, so m_szName has to be set before opening.
    SetWindowText(platform::Format("About %s", m_szName.c_str()));
    return Dialog::OnInitDialog();
}

void CAboutProgramDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, IDC_NAME, m_szName);
    platform::DDX_Text(dx, IDC_DESCRIPTION, m_szDescription);
    platform::DDX_Text(dx, IDC_VERSION, m_szVersion);
}
