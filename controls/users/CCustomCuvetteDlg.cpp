/*
 * Edits the options of a custom cuvette on top of CParamDialog's field checking. EnableOptions
 * decides from the chamber type and serial number which fields can be used, ShowField writes the
 * members into the fields, and CheckField reads them back within their limits. The serial number
 * is checked as its text changes, and a new value runs EnableOptions again, so the other two
 * fields follow it during typing.
 */
#include "controls/users/CCustomCuvetteDlg.h"

#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsIntFormat = 19001;
constexpr uint32_t kIdsReal2Format = 19002;
constexpr uint32_t kIdsSerialNumberError = 95;
constexpr uint32_t kIdsBoundaryLayerError = 226;
constexpr uint32_t kIdsLeafAreaError = 245;

constexpr int32_t kClosedChamber = 5;

}  // namespace

CCustomCuvetteDlg::CCustomCuvetteDlg(platform::Window* parent)
    : CParamDialog(res::dialogs::CustomCuvetteOptions(), parent, kCheckMessage, kHelpContext) {
    OnCommand(kIdSerialNumber, platform::EN_CHANGE, [this] { OnSerialNumberChange(); });
}

const std::vector<uint32_t>& CCustomCuvetteDlg::CheckOrder() const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<uint32_t> order = {kIdLeafArea, kIdBoundaryLayer, kIdSerialNumber};
    return order;
}

bool CCustomCuvetteDlg::OnInitDialog() {
    CParamDialog::OnInitDialog();
    SetDlgItemText(kIdBasedOn, m_BasedOn);
    EnableOptions();
    return true;
}

// A closed chamber has no options; otherwise a serial number above 0
// switches boundary layer and leaf area on.
void CCustomCuvetteDlg::EnableOptions() {
    const bool closed = m_ProbeBaseType == kClosedChamber;
    GetDlgItem(kIdSerialNumber)->EnableWindow(!closed);
    const bool options = !closed && m_SerialNumber > 0;
    for (uint32_t id : {kIdBoundaryLayer, kIdLeafArea}) {
        GetDlgItem(id)->EnableWindow(options);
        // Runs after EnableWindow because ShowField looks at the enabled state. Going from serial
        // number 12 to 0 blanks both fields, while m_BoundaryLayer and m_LeafArea keep their
        // values and show again once the number is above 0.
        ShowField(id);
    }
}

void CCustomCuvetteDlg::ShowField(uint32_t id) {
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!edit) {
        return;
    }
    std::string text;
    switch (id) {
        case kIdSerialNumber:
            text = platform::Format(Strings().Get(kIdsIntFormat).c_str(), m_SerialNumber);
            break;
        case kIdBoundaryLayer:
        case kIdLeafArea:
            // A switched-off option shows nothing and passes OK unchecked.
            if (edit->IsWindowEnabled()) {
                text = platform::Format(
                    Strings().Get(kIdsReal2Format).c_str(),
                    static_cast<double>(id == kIdLeafArea ? m_LeafArea : m_BoundaryLayer));
            }
            break;
        default:
            return;
    }
    edit->SetWindowText(text);
    edit->SetModify(false);
}

// Lets CheckField pass a field that is both disabled and empty, the state ShowField leaves a
// switched-off option in. A missing control is not skipped.
bool CCustomCuvetteDlg::SkipDisabledEmpty(uint32_t id) const {
    const platform::Window* field = GetDlgItem(id);
    return field && !field->IsWindowEnabled() && field->GetWindowText().empty();
}

void CCustomCuvetteDlg::OnSerialNumberChange() {
    // A change reported while a check is already running is ignored, so the check does not start
    // itself again.
    if (m_bCheckingSerial || m_bValidating) {
        return;
    }
    CheckField(kIdSerialNumber, 1);
}

int CCustomCuvetteDlg::CheckField(uint32_t id, int afterFocusLoss) {
    if (SkipDisabledEmpty(id)) {
        return 1;
    }
    switch (id) {
        case kIdLeafArea:
            return CheckFloatField(id, afterFocusLoss, m_LeafArea, 0.1f, 100.0f, kIdsLeafAreaError);
        case kIdBoundaryLayer:
            return CheckFloatField(id, afterFocusLoss, m_BoundaryLayer, 0.1f, 0.99f,
                                   kIdsBoundaryLayerError);
        case kIdSerialNumber: {
            const int32_t before = m_SerialNumber;
            m_bCheckingSerial = true;
            const int result =
                CheckIntField(id, afterFocusLoss, m_SerialNumber, 0, 2000, kIdsSerialNumberError);
            m_bCheckingSerial = false;
            // EnableOptions rewrites both option fields from their members, so it runs only when a
            // good number differs from the one before. Retyping the same number leaves the text in
            // those fields alone.
            if (result == 1 && m_SerialNumber != before) {
                EnableOptions();
            }
            return result;
        }
        default:
            return 1;
    }
}

bool CCustomCuvetteDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    // The serial number is checked as it is typed, not when it is left.
    if (id == kIdSerialNumber && code == platform::EN_KILLFOCUS) {
        return true;
    }
    if (id == kIdCustomHelp && code == platform::BN_CLICKED) {
        OpenHelp();
        return true;
    }
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

bool CCustomCuvetteDlg::PreTranslateMessage(platform::Msg& msg) {
    // Enter on the help button opens help here and is not passed on, so the base class does not
    // get to treat it as another command.
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN) {
        const platform::Window* focus = GetFocus();
        if (focus && focus->GetDlgCtrlID() == kIdCustomHelp) {
            OpenHelp();
            return true;
        }
    }
    return CParamDialog::PreTranslateMessage(msg);
}
