/*
 * Shows the errors and the warnings on two tabs that share one edit control, one current-text
 * field and the window title. The setters store what the status control hands over, whether or not
 * the window exists; ShowTab then copies the selected kind's strings into the shared controls.
 * OnInitDialog makes the first copy, and later setter calls repeat it while the dialog runs.
 * Requests to the owner are posted after a check that it still exists.
 */
#include "controls/status/CLastErrorsDlg.h"

#include "platform/ui/Button.h"
#include "resources/dialogs/VardleDialogs.h"

namespace {

constexpr uint32_t kVkE = 'E';
constexpr uint32_t kVkW = 'W';

}  // namespace

CLastErrorsDlg::CLastErrorsDlg(platform::Window* pParentWnd)
    : Dialog(res::dialogs::VardleLastErrors(), pParentWnd) {
    OnCommand(IDOK_BUTTON, platform::BN_CLICKED, [this] { EndDialog(platform::IDOK); });
    OnCommand(IDC_HELP_BUTTON, platform::BN_CLICKED, [this] { OnHelp(); });
    OnCommand(IDC_CLOSE_CONNECTION, platform::BN_CLICKED, [this] { OnCloseConnection(); });
    OnCommand(IDC_SAVE_LOG, platform::BN_CLICKED, [this] { OnSaveLog(); });
    OnNotify(IDC_TAB, platform::TCN_SELCHANGE, [this](platform::NMHDR&) {
        ShowTab(m_tab.GetCurSel() == 1 ? 1 : 0);
        return intptr_t{0};
    });
    // The list is never the focus: it passes it on.
    OnCommand(IDC_LIST, platform::EN_SETFOCUS, [this] { NextDlgCtrl(); });
    On(platform::WM_HELP, [this](uintptr_t, intptr_t) {
        OnHelp();
        return intptr_t{1};
    });
    On(platform::WM_SHOWWINDOW, [this](uintptr_t wParam, intptr_t lParam) {
        OnShowWindow(wParam != 0, lParam);
        return intptr_t{0};
    });
}

void CLastErrorsDlg::SetOwner(platform::Window* pOwner) {
    // The raw pointer alone cannot tell whether the owner has been destroyed. The weak token can,
    // so both are set together and the token is checked before the pointer is used.
    m_pOwner = pOwner;
    m_ownerAlive = pOwner ? pOwner->AliveToken() : std::weak_ptr<void>();
}

void CLastErrorsDlg::SetHelpFile(const std::string& szHelpFile) {
    m_szHelpFile = szHelpFile;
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
    // Before the window exists the text is just kept, and OnInitDialog shows it. Afterwards a new
    // text also brings its tab forward and shows the window.
    if (IsWindow()) {
        ShowTab(m_iTab);
        ShowWindow(platform::SW_SHOW);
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
        ShowWindow(platform::SW_SHOW);
    }
}

void CLastErrorsDlg::SetTitle(int iKind, const std::string& szTitle) {
    (iKind == 1 ? m_szWarningsTitle : m_szErrorsTitle) = szTitle;
    // A new title leaves the selected tab as it is; ShowTab is called to refresh the caption.
    if (IsWindow()) {
        ShowTab(m_iTab);
    }
}

void CLastErrorsDlg::SetConnected(int bConnected) {
    m_bConnected = bConnected;
    if (IsWindow()) {
        if (platform::Window* close = GetDlgItem(IDC_CLOSE_CONNECTION)) {
            close->EnableWindow(bConnected != 0);
        }
    }
}

void CLastErrorsDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_LIST, m_list);
    platform::DDX_Control(dx, IDC_TAB, m_tab);
}

bool CLastErrorsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    GetDlgItem(IDC_CLOSE_CONNECTION)->EnableWindow(m_bConnected != 0);
    // The tabs must exist before ShowTab selects one of them.
    m_tab.InsertItem(0, "&Errors");
    m_tab.InsertItem(1, "&Warnings");
    ShowTab(m_iTab);
    return true;
}

// Any value other than 1 selects the errors tab, so m_iTab stays 0 or 1.
void CLastErrorsDlg::ShowTab(int iTab) {
    m_iTab = iTab == 1 ? 1 : 0;
    const bool errors = m_iTab == 0;
    m_list.SetWindowText(errors ? m_szErrorsText : m_szWarningsText);
    SetWindowText(errors ? m_szErrorsTitle : m_szWarningsTitle);
    SetDlgItemText(IDC_CURRENT, errors ? m_szCurrentError : m_szCurrentWarning);
    SetDlgItemText(IDC_GROUP, errors ? "Last Error" : "Last Warning");
    m_tab.SetCurSel(m_iTab);
    CaretToEnd();
}

void CLastErrorsDlg::CaretToEnd() {
    // The newest entries are at the end: keep them in view.
    if (m_list.IsWindow()) {
        const int end = m_list.GetTextLength();
        m_list.SetSel(end, end);
    }
}

void CLastErrorsDlg::OnShowWindow(bool bShow, intptr_t iStatus) {
    CaretToEnd();
    // The ShowWindow calls below can send WM_SHOWWINDOW again, and m_bShowing stops that from
    // recursing. A dialog that has ended must be allowed to hide, so it is left alone.
    if (m_bShowing || HasEnded()) {
        return;
    }
    m_bShowing = true;
    if (iStatus == SW_PARENTCLOSING) {
        // The owner was minimised: out of the way until it comes back.
        ShowWindow(platform::SW_HIDE);
    } else if (iStatus == SW_PARENTOPENING) {
        ShowWindow(platform::SW_RESTORE);
        GotoDlgCtrl(GetDlgItem(IDOK_BUTTON));
    } else if (!bShow) {
        // Nobody else hides this dialog while it runs.
        ShowWindow(platform::SW_SHOW);
    }
    m_bShowing = false;
}

bool CLastErrorsDlg::PreTranslateMessage(platform::Msg& msg) {
    int wanted = -1;
    if (msg.message == platform::WM_SYSKEYDOWN) {
        // A key-down message carries the virtual key, which is the capital letter; the character
        // message below can carry either case.
        wanted = msg.wParam == kVkE ? 0 : msg.wParam == kVkW ? 1 : -1;
    } else if (msg.message == platform::WM_SYSCHAR) {
        const uintptr_t c = msg.wParam;
        wanted = (c == 'E' || c == 'e') ? 0 : (c == 'W' || c == 'w') ? 1 : -1;
    }
    if (wanted >= 0) {
        if (wanted != m_iTab) {
            ShowTab(wanted);
        }
        // The key is consumed even when its tab is already showing, so it goes no further.
        return true;
    }
    return Dialog::PreTranslateMessage(msg);
}

void CLastErrorsDlg::OnHelp() {
    WinHelp(m_szHelpFile, kHelpContext);
}

void CLastErrorsDlg::OnCloseConnection() {
    if (MessageBox("Close connection to PELNO?", "PELNO-2",
                   platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDNO) {
        return;
    }
    // The question box ran its own message loop, so the owner may have gone since the button was
    // pressed.
    if (m_pOwner && !m_ownerAlive.expired() && m_pOwner->IsWindow()) {
        m_pOwner->PostMessage(UM_CLOSE_CONNECTION, 0, 0);
        // Disabled at once so that the request is not posted twice; SetConnected sets the button's
        // state again.
        GetDlgItem(IDC_CLOSE_CONNECTION)->EnableWindow(false);
    }
}

void CLastErrorsDlg::OnSaveLog() {
    if (m_pOwner && !m_ownerAlive.expired() && m_pOwner->IsWindow()) {
        m_pOwner->PostMessage(UM_SAVE_ERROR_LOG, 0, 0);
    }
}
