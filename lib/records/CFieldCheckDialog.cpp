/*
 * Defers the check of a field until the focus has settled. Losing the focus posts a message with
 * the field's id, and its handler calls CheckField unless a validation is running or the focus is
 * now on OK or Cancel. CheckFields runs the same check directly and stops at the first refusal.
 */
#include "lib/records/CFieldCheckDialog.h"

#include <algorithm>

CFieldCheckDialog::CFieldCheckDialog(const platform::DialogTemplate& tmpl, platform::Window* parent,
                                     uint32_t checkMessage, uint32_t okId, uint32_t cancelId,
                                     std::initializer_list<uint32_t> fields)
    : platform::Dialog(tmpl, parent),
      m_checkMessage(checkMessage),
      m_okId(okId),
      m_cancelId(cancelId),
      m_fields(fields) {
    On(m_checkMessage, [this](uintptr_t wParam, intptr_t) {
        if (m_bValidating == 0 && !FocusOnOkOrCancel()) {
            CheckField(static_cast<uint32_t>(wParam), true);
        }
        return intptr_t{1};
    });
}

int CFieldCheckDialog::CheckFields(std::initializer_list<uint32_t> ids) {
    // A refusal may open a box that takes the focus from a field. The flag keeps that loss from
    // posting another check, so it must be reset on both ways out.
    m_bValidating = 1;
    for (uint32_t id : ids) {
        if (!CheckField(id, false)) {
            m_bValidating = 0;
            return 0;
        }
    }
    m_bValidating = 0;
    return 1;
}

bool CFieldCheckDialog::FocusOnOkOrCancel() const {
    const int id = FocusId();
    // Without this test, -1 would be cast to 0xFFFFFFFF and compared as an id.
    return id >= 0 &&
           (static_cast<uint32_t>(id) == m_okId || static_cast<uint32_t>(id) == m_cancelId);
}

int CFieldCheckDialog::FocusId() const {
    const platform::Window* focus = GetFocus();
    return focus && focus->GetParent() == this ? static_cast<int>(focus->GetDlgCtrlID()) : -1;
}

bool CFieldCheckDialog::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    if (platform::HiWord(wParam) == platform::BN_CLICKED && (id == m_okId || id == m_cancelId)) {
        if (id == m_okId) {
            OnOK();
        } else {
            OnCancel();
        }
        return true;
    }
    if (platform::HiWord(wParam) == platform::EN_KILLFOCUS &&
        std::find(m_fields.begin(), m_fields.end(), id) != m_fields.end()) {
        if (m_bValidating == 0) {
            PostMessage(m_checkMessage, id, 0);
        }
        return true;
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}
