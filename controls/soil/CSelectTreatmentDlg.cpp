/*
 * Lets the person pick one enabled treatment and edit the comment. The list is filled from
 * m_treatments when the dialog opens, each item carrying its table index as item data, and the
 * selection handler turns a list position back into that index. A selection goes into m_iSelected
 * at once, while the comment is read from the edit only in OnOK.
 */
#include "controls/soil/CSelectTreatmentDlg.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/BrevikDialogs.h"

CSelectTreatmentDlg::CSelectTreatmentDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::BrevikSelectTreatment(), parent) {
    OnCommand(IDC_OK, platform::BN_CLICKED, [this] { OnOK(); });
    OnCommand(IDC_CANCEL, platform::BN_CLICKED, [this] { OnCancel(); });
    OnCommand(IDC_TREATMENT, platform::CBN_SELCHANGE, [this] {
        auto* list = GetDlgItemAs<platform::ComboBox>(IDC_TREATMENT);
        const int sel = list ? list->GetCurSel() : platform::CB_ERR;
        if (sel != platform::CB_ERR) {
            m_iSelected = static_cast<int>(list->GetItemData(sel));
        }
    });
}

bool CSelectTreatmentDlg::OnInitDialog() {
    SetDefID(IDC_OK);
    if (auto* edit = GetDlgItemAs<platform::Edit>(IDC_COMMENT)) {
        edit->SetWindowText(m_szComment);
        edit->SetModify(false);
    }
    if (auto* list = GetDlgItemAs<platform::ComboBox>(IDC_TREATMENT)) {
        list->ResetContent();
        for (size_t k = 0; k < m_treatments.size(); ++k) {
            if (m_treatments[k].enabled != 1) {
                continue;
            }
            const int item = list->AddString(m_treatments[k].name);
            // Skipped entries make list positions differ from table indexes: with only entries 0
            // and 2 enabled, the second item carries 2.
            list->SetItemData(item, static_cast<intptr_t>(k));
            // When the entry at m_iSelected is not enabled, no item is preselected here.
            if (static_cast<int>(k) == m_iSelected) {
                list->SetCurSel(item);
            }
        }
    }
    return true;
}

void CSelectTreatmentDlg::OnOK() {
    m_szComment = GetDlgItemText(IDC_COMMENT);
    EndDialog(platform::IDOK);
}

bool CSelectTreatmentDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_ESCAPE) {
        // Escape on a changed comment brings back the one the dialog opened with.
        auto* edit = GetDlgItemAs<platform::Edit>(IDC_COMMENT);
        if (edit && edit->HasFocus() && edit->GetModify()) {
            // m_szComment still holds the opening text because only OnOK overwrites it. With the
            // flag cleared, a second Escape goes on to the base class.
            edit->SetWindowText(m_szComment);
            edit->SetModify(false);
            return true;
        }
    }
    return Dialog::PreTranslateMessage(msg);
}
