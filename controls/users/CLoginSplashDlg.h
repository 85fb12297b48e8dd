#pragma once

#include "platform/ui/Dialog.h"

class CMendraCtrl;

// The start-up splash: Login, Quit and Help.
class CLoginSplashDlg : public platform::Dialog {
public:
    static constexpr int kLogin = 286;
    static constexpr int kHelpContext = 10254;

    explicit CLoginSplashDlg(CMendraCtrl& ctrl);

protected:
    bool OnInitDialog() override;

private:
    CMendraCtrl& m_ctrl;
};
