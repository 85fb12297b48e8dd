#include "controls/users/CLoginSplashDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "resources/dialogs/MendraLoginDialogs.h"

CLoginSplashDlg::CLoginSplashDlg(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::LoginSplash(), ctrl.GetUi()), m_ctrl(ctrl) {
    OnCommand(kLogin, platform::BN_CLICKED, [this] { EndDialog(kLogin); });
    OnCommand(309, platform::BN_CLICKED, [this] { m_ctrl.ShowHelp(kHelpContext); });
}

bool CLoginSplashDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetWindowText("PELNO QVT Login");
    return true;
}
