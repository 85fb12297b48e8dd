#include "controls/calibration/RangeCheckDlg.h"

#include "lib/records/CValueParser.h"

RangeCheckDlg::RangeCheckDlg(const platform::DialogTemplate& tmpl, platform::Window* parent,
                             uint32_t checkMessage)
    : platform::Dialog(tmpl, parent), m_iCheckMessage(checkMessage) {
    On(checkMessage, [this](uintptr_t wParam, intptr_t) {
        // Going to OK or Cancel: OK checks by itself, Cancel takes nothing.
        if (!m_bClosing && !FocusOn(platform::IDOK) && !FocusOn(platform::IDCANCEL)) {
            CheckEdit(static_cast<uint32_t>(wParam));
        }
        return intptr_t{1};
    });
}

bool RangeCheckDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    if (platform::HiWord(wParam) == platform::EN_KILLFOCUS && IsCheckedEdit(id)) {
        // Checked once the focus change is over.
        if (!m_bClosing) {
            PostMessage(m_iCheckMessage, id, 0);
        }
        return true;
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}

void RangeCheckDlg::OnCancel() {
    m_bClosing = true;
    EndDialog(platform::IDCANCEL);
}

bool RangeCheckDlg::FocusOn(uint32_t id) const {
    const platform::Window* focus = GetFocus();
    return focus != nullptr && focus->GetParent() == this && focus->GetDlgCtrlID() == id;
}

bool RangeCheckDlg::Refuse(int result, uint32_t id) {
    if (result == CValueParser::kWarnedCancel) {
        ShowValue(id);
        return false;
    }
    // Back to the edit: the window the focus went to lets it go first; the
    // edit itself is not told, or it would ask for the check again.
    platform::Window* edit = GetDlgItem(id);
    platform::Window* focus = GetFocus();
    if (focus != nullptr && focus != edit) {
        focus->SendMessage(platform::WM_KILLFOCUS, 0, 0);
    }
    if (edit != nullptr) {
        GotoDlgCtrl(edit);
    }
    return false;
}

void RangeCheckDlg::CloseIfChecked(std::initializer_list<uint32_t> ids) {
    m_bClosing = true;
    bool passed = true;
    for (const uint32_t id : ids) {
        if (!FocusOn(platform::IDCANCEL) && !CheckEdit(id)) {
            passed = false;
            break;
        }
    }
    m_bClosing = false;
    if (passed) {
        EndDialog(platform::IDOK);
    }
}
