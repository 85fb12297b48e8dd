/*
 * Shows a read-only block of settings text and offers a way to ask for more. The text may be set
 * before or during the modal run: SetText keeps it in m_szText, and either OnInitDialog or SetText
 * itself copies it to the edit. Button clicks go through OnCommandMessage, while Escape is caught
 * earlier, in PreTranslateMessage. The owner must set m_bConnected before DoModal, because it is
 * read once, on opening.
 */
#include "controls/livedata/CControlSettingsInfoDlg.h"

namespace {

using platform::Rect;
namespace dlg = platform::dlg;

}  // namespace

const platform::DialogTemplate& CControlSettingsInfoDlg::Template() {
    static const platform::DialogTemplate tmpl = [] {
        platform::DialogTemplate t;
        t.id = IDD;
        t.caption = "Control Settings";
        t.style = platform::WS_POPUP | platform::WS_SYSMENU;
        t.rect = Rect{0, 0, 300, 330};
        t.controls = {
            dlg::EditText(IDC_TEXT, Rect{8, 8, 292, 290},
                          platform::ES_MULTILINE | platform::ES_READONLY |
                              platform::ES_AUTOVSCROLL | platform::WS_VSCROLL),
            dlg::DefPushButton("&OK", IDC_OK, Rect{8, 298, 88, 322}),
            dlg::PushButton("&Full Info", IDC_FULL_INFO, Rect{110, 298, 190, 322}),
            dlg::PushButton("&Help", IDC_HELP, Rect{212, 298, 292, 322}),
        };
        return t;
    }();
    return tmpl;
}

CControlSettingsInfoDlg::CControlSettingsInfoDlg(platform::Window* pParent,
                                                 std::function<void()> onFullInfo)
    : platform::Dialog(Template(), pParent), m_onFullInfo(std::move(onFullInfo)) {}

void CControlSettingsInfoDlg::SetText(const std::string& text) {
    m_szText = text;
    // Before the window exists there is no edit to fill, so the stored text waits for
    // OnInitDialog.
    if (IsWindow()) {
        SetDlgItemText(IDC_TEXT, m_szText);
    }
}

bool CControlSettingsInfoDlg::OnInitDialog() {
    SetDlgItemText(IDC_TEXT, m_szText);
    GetDlgItem(IDC_FULL_INFO)->EnableWindow(m_bConnected != 0);
    SetDefID(IDC_OK);
    GotoDlgCtrl(GetDlgItem(IDC_OK));
    // False tells the framework that the focus is already placed, so OK keeps it.
    return false;
}

bool CControlSettingsInfoDlg::PreTranslateMessage(platform::Msg& msg) {
    // The full-info button carries the cancel id, so Escape closes here
    // rather than through that id.
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_ESCAPE) {
        EndDialog(platform::IDCANCEL);
        return true;
    }
    return platform::Dialog::PreTranslateMessage(msg);
}

bool CControlSettingsInfoDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    // The high word carries the notification code and the low word the control id, so other
    // notices from these ids go to the base.
    if (platform::HiWord(wParam) != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (platform::LoWord(wParam)) {
        case IDC_OK:
            EndDialog(platform::IDOK);
            return true;
        case IDC_FULL_INFO:
            // Calling an empty std::function throws, hence the test. Returning true keeps id 2,
            // the cancel id, from the base class.
            if (m_onFullInfo) {
                m_onFullInfo();
            }
            return true;
        case IDC_HELP:
            WinHelp(m_szHelpFile, kHelpContext);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}
