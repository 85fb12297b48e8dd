/*
 * Connects the About dialog's buttons and text fields: OK closes it, Help goes through the owning
 * control, and DoDataExchange pairs four text members with their fields.
 */
#include "controls/users/CAboutPelnoDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "resources/dialogs/MendraInfoDialogs.h"

const platform::DialogTemplate& CAboutPelnoDlg::Template() {
    return res::dialogs::AboutPelno();
}

CAboutPelnoDlg::CAboutPelnoDlg(platform::Ui& ui, CMendraCtrl& ctrl)
    : Dialog(Template(), ui), m_ctrl(ctrl) {
    OnCommand(IDC_OK, platform::BN_CLICKED, [this] { OnOK(); });
    // The button and the dialog's help context use the same topic, so both must change together.
    OnCommand(IDC_HELP, platform::BN_CLICKED,
              [this] { m_ctrl.ShowHelp(CMendraCtrl::kAboutPelnoHelp); });
    SetHelpContext(m_ctrl.GetHelpPath(), CMendraCtrl::kAboutPelnoHelp);
}

void CAboutPelnoDlg::DoDataExchange(platform::DataExchange& dx) {
    // Fill the text members before the dialog opens, as this exchange is what puts them on screen.
    platform::DDX_Text(dx, IDC_MEMORY, m_szMemory);
    platform::DDX_Text(dx, IDC_TIME, m_szTime);
    platform::DDX_Text(dx, IDC_DETAILS, m_szDetails);
    platform::DDX_Text(dx, IDC_FIRMWARE, m_szFirmware);
}
