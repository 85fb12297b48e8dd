/*
 * Exchanges two labels and two names with the dialog's controls; the caller reads the typed name
 * from m_szNewName.
 */
#include "controls/users/CRenameDlg.h"

#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraDialogs.h"

CRenameDlg::CRenameDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::RenameDialog(), parent) {}

void CRenameDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, kIdFirstLabel, m_szFirstLabel);
    platform::DDX_Text(dx, kIdCurrentName, m_szCurrentName);
    platform::DDX_Text(dx, kIdNewName, m_szNewName);
    platform::DDX_Text(dx, kIdSecondLabel, m_szSecondLabel);
}

// A value the caller put in m_szNewName is overwritten here, so m_szCurrentName and m_iMaxChars
// are what must be set before the dialog runs.
bool CRenameDlg::OnInitDialog() {
    // The new name starts as the current one.
    m_szNewName = m_szCurrentName;
    if (m_iMaxChars > 0) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(kIdNewName)) {
            edit->LimitText(m_iMaxChars);
        }
    }
    return platform::Dialog::OnInitDialog();
}
