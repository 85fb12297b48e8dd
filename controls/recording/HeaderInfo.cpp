/*
 * Lets the person edit a comment of limited length, which the caller puts in m_szComment
 * beforehand and which changes only when OK is pressed.
 */
#include "controls/recording/HeaderInfo.h"

#include "platform/ui/Edit.h"
#include "resources/dialogs/RecordingDialogs.h"

HeaderInfo::HeaderInfo(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingHeaderInfo(), parent) {
    OnCommand(kIdHelp, platform::BN_CLICKED,
              [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); });
}

bool HeaderInfo::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    auto* edit = GetDlgItemAs<platform::Edit>(kIdComment);
    if (edit != nullptr) {
        edit->SetLimitText(kMaxChars);
        edit->SetWindowText(m_szComment);
        // The base class has run by now, so this focus is the one that stays.
        GotoDlgCtrl(edit);
    }
    // The focus is placed already.
    return false;
}

void HeaderInfo::OnOK() {
    m_szComment = GetDlgItemText(kIdComment);
    EndDialog(platform::IDOK);
}
