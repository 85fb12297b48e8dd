/*
 * Edits six axis limits in m_ranges, where the bounds of each limit come from the held value at
 * the other end of its axis. A control id leads to its bounds through RangeOf and to its storage
 * through ValueOf; ValidateEdit parses the text against the first and has a good number written
 * into the second, so the next check already works with it. The caller fills m_ranges and
 * m_szHelpFile before the dialog runs.
 */
#include "controls/soil/CGraphOptionsDlg.h"

#include "controls/soil/CheckedValue.h"
#include "lib/records/CValueParser.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/BrevikStrings.h"
#include "resources/dialogs/BrevikDialogs.h"

namespace {

constexpr uint32_t kEdits[] = {CGraphOptionsDlg::IDC_CR_MIN, CGraphOptionsDlg::IDC_CR_MAX,
                               CGraphOptionsDlg::IDC_DC_MIN, CGraphOptionsDlg::IDC_DC_MAX,
                               CGraphOptionsDlg::IDC_SR_MIN, CGraphOptionsDlg::IDC_SR_MAX};

// Indexes into the ranges.
constexpr size_t kMaxCr = 0, kMaxDc = 1, kMaxSr = 2, kMinCr = 3, kMinDc = 4, kMinSr = 5;

}  // namespace

CGraphOptionsDlg::CGraphOptionsDlg(platform::Window* parent, const res::StringTable& strings)
    : CFieldCheckDialog(res::dialogs::BrevikGraphOptions(), parent, UM_VALIDATE_GRAPH_EDIT, IDC_OK,
                        IDC_CANCEL,
                        {IDC_CR_MIN, IDC_CR_MAX, IDC_DC_MIN, IDC_DC_MAX, IDC_SR_MIN, IDC_SR_MAX}),
      m_strings(strings) {
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
}

bool CGraphOptionsDlg::OnInitDialog() {
    SetDefID(IDC_OK);
    SetHelpContext(m_szHelpFile, kHelpContext);
    m_bChanged = 0;
    m_bValidating = 0;
    for (uint32_t id : kEdits) {
        ShowValue(id);
    }
    return true;
}

// Bounds come from held values, not from the text on screen. With Cr held at 100..2000, the
// maximum may be 200..2000 and the minimum 0..1900.
CGraphOptionsDlg::Range CGraphOptionsDlg::RangeOf(uint32_t id) const {
    using namespace res::brevik;
    switch (id) {
        case IDC_CR_MAX:
            return {m_ranges[kMinCr] + 100, 2000, kIdCrRangeError};
        case IDC_CR_MIN:
            return {0, m_ranges[kMaxCr] - 100, kIdCrRangeError};
        case IDC_DC_MAX:
            return {m_ranges[kMinDc] + 10, 500, kIdDcRangeError};
        case IDC_DC_MIN:
            return {-500, m_ranges[kMaxDc] - 10, kIdDcRangeError};
        case IDC_SR_MAX:
            return {m_ranges[kMinSr] + 10, 100, kIdSrRangeError};
        default:
            return {-100, m_ranges[kMaxSr] - 10, kIdSrRangeError};
    }
}

// Returns a reference so that TakeCheckedValue can write straight into m_ranges; an id not listed
// here lands on the Sr minimum, as in RangeOf.
int32_t& CGraphOptionsDlg::ValueOf(uint32_t id) {
    switch (id) {
        case IDC_CR_MAX:
            return m_ranges[kMaxCr];
        case IDC_CR_MIN:
            return m_ranges[kMinCr];
        case IDC_DC_MAX:
            return m_ranges[kMaxDc];
        case IDC_DC_MIN:
            return m_ranges[kMinDc];
        case IDC_SR_MAX:
            return m_ranges[kMaxSr];
        default:
            return m_ranges[kMinSr];
    }
}

// Clearing the modify flag makes the next Escape cancel the dialog instead of restoring this edit
// again.
void CGraphOptionsDlg::ShowValue(uint32_t id) {
    SetDlgItemText(id, platform::Format("%d", ValueOf(id)));
    if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
        edit->SetModify(false);
    }
}

bool CGraphOptionsDlg::ValidateEdit(uint32_t id, bool bFromFocusChange) {
    const Window* focus = GetFocus();
    const uint32_t focusId = focus ? focus->GetDlgCtrlID() : 0;
    // Leaving for Cancel needs no check, and leaving for OK is left to OnOK, which checks all six
    // edits itself.
    if (focusId == IDC_CANCEL || (focusId == IDC_OK && bFromFocusChange)) {
        return true;
    }
    Window* edit = GetDlgItem(id);
    if (!edit) {
        return true;
    }
    const Range range = RangeOf(id);
    CValueParser parser(GetUi()->GetHost(), m_strings);
    int32_t value = 0;
    // CheckInt takes the maximum before the minimum, the reverse of the order in Range.
    const int result = parser.CheckInt(edit->GetWindowText(), range.maximum, range.minimum,
                                       range.warningId, 1, &value);
    return TakeCheckedValue(*this, *edit, result, value, ValueOf(id), m_bChanged,
                            [this, id] { ShowValue(id); });
}

int CGraphOptionsDlg::CheckField(uint32_t id, bool afterFocusLoss) {
    return ValidateEdit(id, afterFocusLoss) ? 1 : 0;
}

void CGraphOptionsDlg::OnOK() {
    GotoDlgCtrl(GetDlgItem(IDC_OK));
    // Each maximum is listed before its minimum. Going from 100..500 to 900..1500, a maximum of
    // 1500 taken first allows a minimum up to 1400; against the held 500 it could only reach 400.
    if (CheckFields({IDC_CR_MAX, IDC_CR_MIN, IDC_DC_MAX, IDC_DC_MIN, IDC_SR_MAX, IDC_SR_MIN}) ==
        1) {
        EndDialog(platform::IDOK);
    }
}

void CGraphOptionsDlg::OnCancel() {
    m_bValidating = 1;  // leaving for Cancel never warns
    GotoDlgCtrl(GetDlgItem(IDC_CANCEL));
    EndDialog(platform::IDCANCEL);
}

bool CGraphOptionsDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_ESCAPE) {
        // Escape on an edit with changes takes them back; otherwise it cancels.
        auto* edit = dynamic_cast<platform::Edit*>(GetFocus());
        if (edit && edit->GetParent() == this && edit->GetModify()) {
            ShowValue(edit->GetDlgCtrlID());
            return true;
        }
    }
    return Dialog::PreTranslateMessage(msg);
}
