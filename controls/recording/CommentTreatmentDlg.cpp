/*
 * Runs a dialog that is seeded from its public members and hands the choices back through the same
 * members. The treatment index follows the list as soon as a row is picked, whereas the comment is
 * read from its edit when OK ends the dialog. A caller therefore fills the members before running
 * the dialog and takes them over after IDOK, because a cancelled run may already have changed the
 * index.
 */
#include "controls/recording/CommentTreatmentDlg.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/RecordingDialogs.h"

CommentTreatmentDlg::CommentTreatmentDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::RecordingCommentTreatment(), parent) {
    OnCommand(kIdTreatment, platform::CBN_SELCHANGE, [this] {
        auto* list = GetDlgItemAs<platform::ComboBox>(kIdTreatment);
        const int sel = list != nullptr ? list->GetCurSel() : platform::CB_ERR;
        if (sel != platform::CB_ERR) {
            // The item data is the index into m_treatments, not the row: with entries 0 and 2 in
            // use, the second row gives 2.
            m_iTreatment = static_cast<int>(list->GetItemData(sel));
        }
    });
    OnCommand(kIdClosePrompt, platform::BN_CLICKED, [this] { EndDialog(platform::IDCANCEL); });
    OnCommand(kIdHelp, platform::BN_CLICKED,
              [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); });
}

bool CommentTreatmentDlg::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    if (auto* edit = GetDlgItemAs<platform::Edit>(kIdComment)) {
        edit->SetLimitText(kMaxChars);
        edit->SetWindowText(m_szComment);
    }
    if (auto* list = GetDlgItemAs<platform::ComboBox>(kIdTreatment)) {
        list->ResetContent();
        for (size_t k = 0; k < m_treatments.size(); ++k) {
            if (m_treatments[k].inUse != 1) {
                continue;
            }
            const int item = list->AddString(m_treatments[k].name);
            list->SetItemData(item, static_cast<intptr_t>(k));
            // If the initial index belongs to an entry that is not in use, no row is selected here
            // and m_iTreatment keeps its value until the person picks one.
            if (static_cast<int>(k) == m_iTreatment) {
                list->SetCurSel(item);
            }
        }
    }
    platform::Window* prompt = GetDlgItem(kIdPrompt);
    platform::Window* close = GetDlgItem(kIdClosePrompt);
    const bool hasPrompt = !m_szPrompt.empty();
    if (hasPrompt) {
        SetDlgItemText(kIdPrompt, m_szPrompt);
        SetWindowText(GetWindowText() + " [Batch Response Prompt]");
    }
    for (platform::Window* w : {prompt, close}) {
        if (w != nullptr) {
            w->ShowWindow(hasPrompt ? platform::SW_SHOW : platform::SW_HIDE);
            w->EnableWindow(hasPrompt);
        }
    }
    if (!hasPrompt) {
        // Without a prompt the dialog ends under the treatment list, with the
        // same margin as at its left.
        if (const platform::Window* list = GetDlgItem(kIdTreatment)) {
            const platform::Rect box = list->GetWindowRect();
            platform::Rect rect = GetWindowRect();
            // With box.top 120 and box.left 10 the dialog becomes 130 pixels plus the closed
            // list's height tall.
            rect.bottom = rect.top + box.top + kClosedListHeight + box.left;
            MoveWindow(rect);
        }
    }
    return result;
}

void CommentTreatmentDlg::OnOK() {
    // The text is read while the dialog still runs; Cancel does not come here, so it leaves
    // m_szComment as the caller set it.
    m_szComment = GetDlgItemText(kIdComment);
    EndDialog(platform::IDOK);
}
