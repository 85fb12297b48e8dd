/*
 * Shows a short text on the current recording session. The caller fills the public members before
 * the dialog opens; OnInitDialog then builds the text from them once, so later changes do not
 * appear.
 */
#include "controls/soil/CClosedSystemInfoDlg.h"

#include "platform/core/Text.h"
#include "resources/BrevikStrings.h"
#include "resources/dialogs/BrevikDialogs.h"

CClosedSystemInfoDlg::CClosedSystemInfoDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::BrevikClosedSystemInfo(), parent) {
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
}

std::string CClosedSystemInfoDlg::BuildText() const {
    if (m_bFileReady == 0) {
        return res::brevik::kNoRecordsTaken;
    }
    return platform::Format(res::brevik::kRecordsTaken, m_iTotalRecords, m_szTreatmentName.c_str(),
                            m_iTreatmentRecords);
}

bool CClosedSystemInfoDlg::OnInitDialog() {
    SetHelpContext(m_szHelpFile, kHelpContext);
    SetDlgItemText(IDC_TEXT, BuildText());
    // Focus is set by hand, so the function returns false to keep the dialog from choosing a
    // default control.
    GotoDlgCtrl(GetDlgItem(platform::IDOK));
    return false;
}
