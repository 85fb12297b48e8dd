#include "controls/status/CLastErrorsDlg.h"

CLastErrorsDlg::CLastErrorsDlg(platform::EventLoop& loop, platform::Host& host)
    : m_loop(loop), m_host(host) {}

void CLastErrorsDlg::SetOwner(platform::MessageTarget* pOwner) {
    m_pOwner = pOwner;
    m_ownerAlive = pOwner ? pOwner->AliveToken() : std::weak_ptr<void>();
}

void CLastErrorsDlg::SetListText(int iKind, const std::string& szText, int iTab) {
    if (iKind == 0) {
        m_szErrorsText = szText;
    } else if (iKind == 1) {
        m_szWarningsText = szText;
    } else {
        return;
    }
    m_iTab = iTab == 1 ? 1 : 0;
    if (IsWindow()) {
        ShowTab(m_iTab);
    }
}

void CLastErrorsDlg::SetCurrentText(int iKind, const std::string& szText, int iTab) {
    if (iKind == 0) {
        m_szCurrentError = szText;
    } else if (iKind == 1) {
        m_szCurrentWarning = szText;
    } else {
        return;
    }
    m_iTab = iTab == 1 ? 1 : 0;
    if (IsWindow()) {
        ShowTab(m_iTab);
    }
}

void CLastErrorsDlg::SetTitle(int iKind, const std::string& szTitle) {
    (iKind == 1 ? m_szWarningsTitle : m_szErrorsTitle) = szTitle;
    if (IsWindow()) {
        ShowTab(m_iTab);
    }
}

void CLastErrorsDlg::SetConnected(int bConnected) {
    m_bConnected = bConnected;
    if (IsWindow()) {
        m_bCloseEnabled = bConnected != 0;
    }
}

int CLastErrorsDlg::DoModal() {
    if (m_pFrame) {
        return -1;
    }
    platform::RunFrame frame;
    m_pFrame = &frame;
    m_bCloseEnabled = m_bConnected != 0;
    ShowTab(m_iTab);
    const int code = m_loop.Run(frame);
    m_pFrame = nullptr;
    return code;
}

void CLastErrorsDlg::EndDialog(int code) {
    if (m_pFrame) {
        m_pFrame->End(code);
    }
}

void CLastErrorsDlg::ShowTab(int iTab) {
    m_iTab = iTab == 1 ? 1 : 0;
    if (m_iTab == 0) {
        m_szListShown = m_szErrorsText;
        m_szCaption = m_szErrorsTitle;
        m_szCurrentShown = m_szCurrentError;
        m_szGroupCaption = "Last Error";
    } else {
        m_szListShown = m_szWarningsText;
        m_szCaption = m_szWarningsTitle;
        m_szCurrentShown = m_szCurrentWarning;
        m_szGroupCaption = "Last Warning";
    }
}

void CLastErrorsDlg::OnHelp() {
    m_host.Help(m_szHelpFile, platform::HELP_CONTEXT, kHelpContext);
}

void CLastErrorsDlg::OnCloseConnection() {
    if (m_host.MessageBox("Close connection to PELNO?", "PELNO-2",
                          platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDNO) {
        return;
    }
    if (m_pOwner && !m_ownerAlive.expired()) {
        m_loop.PostMessage(*m_pOwner, UM_CLOSE_CONNECTION, 0, 0);
        m_bCloseEnabled = false;
    }
}

void CLastErrorsDlg::OnSaveLog() {
    if (m_pOwner && !m_ownerAlive.expired()) {
        m_loop.PostMessage(*m_pOwner, UM_SAVE_ERROR_LOG, 0, 0);
    }
}

void CLastErrorsDlg::OnSelChangeTab(int iTab) {
    ShowTab(iTab);
}

bool CLastErrorsDlg::OnSysChar(char ch) {
    if ((ch == 'E' || ch == 'e')) {
        if (m_iTab != 0) {
            ShowTab(0);
        }
        return true;
    }
    if ((ch == 'W' || ch == 'w')) {
        if (m_iTab != 1) {
            ShowTab(1);
        }
        return true;
    }
    return false;
}

void CLastErrorsDlg::OnEnter(int focusedId) {
    if (focusedId == IDC_HELP_BUTTON) {
        OnHelp();
    } else {
        OnOK();
    }
}

bool CLastErrorsDlg::OnKeyDown(unsigned vk) {
    if (vk == 112) {  // F1
        OnHelp();
        return true;
    }
    return false;
}
