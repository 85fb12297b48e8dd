/*
 * Fills a dialog once, at opening, with a finished text from the caller, so the text and help file
 * must be set before it is run.
 */
#include "controls/recording/InfoDialog.h"

#include "resources/dialogs/RecordingDialogs.h"

InfoDialog::InfoDialog(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingInformation(), parent) {
    OnCommand(kIdHelp, platform::BN_CLICKED,
              [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); });
}

bool InfoDialog::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    SetDlgItemText(kIdText, m_szText);
    return result;
}
