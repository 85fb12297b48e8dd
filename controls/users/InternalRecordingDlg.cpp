/*
 * Runs the dialog for the interval at which the analyser records into its own memory. The control
 * fills the public members before a run, OnInitDialog sets the buttons, check box and texts from
 * them, and the handlers write the user's choice back. m_iInterval is the shared state: the check
 * box, edit and group caption all follow it, with 0 meaning off. Apply sends the interval while
 * the dialog stays open, and the memory lines can be redrawn at any moment by SetMemoryStatus.
 */
#include "controls/users/InternalRecordingDlg.h"

#include "controls/users/CMendraCtrl.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraRecordingDialogs.h"

using platform::Format;

namespace {

constexpr uint32_t kIdsIntervalError = 211;
constexpr uint32_t kIdsWholeNumber = 19001;

}  // namespace

InternalRecordingDlg::InternalRecordingDlg(CMendraCtrl& control)
    : CParamDialog(res::dialogs::InternalRecording(), control.GetUi(), kCheckMessage, kHelpContext),
      m_control(control) {}

const std::vector<uint32_t>& InternalRecordingDlg::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdInterval};
    return order;
}

bool InternalRecordingDlg::OnInitDialog() {
    const bool mayAct = m_bMayAct == 1 && m_bConnected == 1;
    // Apply, Clear Memory and Transfer need both flags to be exactly 1. They are tested once, on
    // opening, so a later change of the flags leaves the buttons as they are.
    for (uint32_t id : {kIdApply, kIdClearMemory, kIdTransfer}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(mayAct);
        }
    }
    CheckDlgButton(kIdEnable, m_iInterval != 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    if (platform::Window* edit = GetDlgItem(kIdInterval)) {
        edit->EnableWindow(m_iInterval != 0);
    }
    CParamDialog::OnInitDialog();
    ShowGroupCaption();
    ShowMemory();
    m_bTransfer = 0;
    return true;
}

void InternalRecordingDlg::ShowField(uint32_t id) {
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (id != kIdInterval || edit == nullptr) {
        return;
    }
    // An interval of 0 shows as an empty edit, since 0 means off and lies below the lowest
    // interval that can be entered.
    edit->SetWindowText(m_iInterval == 0
                            ? std::string()
                            : Format(Strings().Get(kIdsWholeNumber).c_str(), m_iInterval));
    edit->SetModify(false);
}

void InternalRecordingDlg::ShowGroupCaption() {
    // The edit holds units of 10 seconds while the caption shows seconds: 6 reads as 60 s, and the
    // maximum of 360 as 3600 s.
    SetDlgItemText(kIdGroup, m_iInterval != 0 ? Format("Pelno Internal Recording = %d s intervals",
                                                       m_iInterval * 10)
                                              : std::string("Pelno Internal Recording = Off"));
}

void InternalRecordingDlg::SetMemoryStatus(int memoryOK, int freeRecords) {
    // The values are stored even while the dialog is closed; the next OnInitDialog shows them
    // through ShowMemory.
    m_bMemoryOK = memoryOK;
    m_iFreeRecords = freeRecords;
    if (IsWindow()) {
        ShowMemory();
    }
}

void InternalRecordingDlg::ShowMemory() {
    if (m_bConnected == 1) {
        SetDlgItemText(kIdMemoryStatus,
                       m_bMemoryOK == 1 ? "Memory Status = OK" : "Memory Status = Corrupt");
        SetDlgItemText(kIdFreeRecords, Format("Free Records  = %03d", m_iFreeRecords));
    } else {
        SetDlgItemText(kIdMemoryStatus, "Memory Status = Off Line");
        SetDlgItemText(kIdFreeRecords, "Free Records  = Off Line");
    }
}

int InternalRecordingDlg::ValidateInterval(int final) {
    const platform::Window* edit = GetDlgItem(kIdInterval);
    // With recording off the edit is disabled and empty, which the range 1 to 360 would reject, so
    // a final check accepts 0 here without looking at the text.
    if (final == 1 && edit != nullptr && !edit->IsWindowEnabled()) {
        if (m_iInterval == 0) {
            return 1;
        }
        if (GetDlgItemText(kIdInterval).empty()) {
            ShowField(kIdInterval);
        }
    }
    // CheckIntField takes the opposite flag: final 1 becomes afterFocusLoss 0. CheckField turns it
    // round the same way.
    const int valid = CheckIntField(kIdInterval, final == 1 ? 0 : 1, m_iInterval, kMinInterval,
                                    kMaxInterval, kIdsIntervalError);
    // The check may have stored a new interval, so the caption is written after it.
    ShowGroupCaption();
    return valid;
}

int InternalRecordingDlg::CheckField(uint32_t id, int afterFocusLoss) {
    if (id != kIdInterval) {
        return 1;
    }
    return ValidateInterval(afterFocusLoss == 1 ? 0 : 1);
}

void InternalRecordingDlg::OnEnable() {
    // Switching on starts from 1, the shortest interval. The earlier number is not kept: 30
    // switched off and on again comes back as 1.
    const int32_t interval = IsDlgButtonChecked(kIdEnable) == platform::BST_CHECKED ? 1 : 0;
    if (platform::Window* edit = GetDlgItem(kIdInterval)) {
        edit->EnableWindow(interval != 0);
    }
    if (interval != m_iInterval) {
        m_iInterval = interval;
        m_bModified = 1;
    }
    ShowField(kIdInterval);
    ShowGroupCaption();
}

void InternalRecordingDlg::OnApply() {
    // Apply checks the interval itself: the check that leaving the edit for
    // the button posted would warn a second time about the same text.
    SkipPendingChecks();
    m_bValidating = 1;
    const int valid = ValidateInterval(1);
    m_bValidating = 0;
    // An interval of 0 passes the check as well, so unchecking the box and pressing Apply sends 0
    // and turns recording off.
    if (valid == 1 && m_bConnected == 1) {
        m_control.SendInternalRecordingBLine1(m_iInterval);
    }
}

void InternalRecordingDlg::OnClearMemory() {
    if (MessageBox("This will clear PELNO Memory.\r\nProceed?", GetUi()->AppTitle(),
                   platform::MB_OKCANCEL | platform::MB_ICONQUESTION) == platform::IDOK) {
        m_control.FireResetPelnoMemory();
    }
}

bool InternalRecordingDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::LoWord(wParam) == kIdEnable && platform::HiWord(wParam) == platform::BN_CLICKED) {
        OnEnable();
        return true;
    }
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

// The buttons that also act on Enter while they have the focus.
bool InternalRecordingDlg::OwnButtonPressed(uint32_t id) {
    switch (id) {
        case kIdApply:
            OnApply();
            return true;
        case kIdTransfer:
            m_bTransfer = 1;
            OkPressed();
            return true;
        case kIdClearMemory:
            OnClearMemory();
            return true;
        case kIdOwnHelp:
            OpenHelp();
            return true;
        default:
            return false;
    }
}
