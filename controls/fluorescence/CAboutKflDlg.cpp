/*
 * Copies the caller's text into the firmware field when the box opens, so m_szText must be set
 * before then.
 */
#include "controls/fluorescence/CAboutKflDlg.h"

#include "resources/dialogs/GlimmetDialogs.h"

CAboutKflDlg::CAboutKflDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::AboutKflModule(), parent) {}

bool CAboutKflDlg::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    m_szShown = m_szText;
    SetDlgItemText(res::dialogs::IDC_KFL_FIRMWARE, m_szShown);
    return result;
}
