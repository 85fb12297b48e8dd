/*
 * Collects the choices for an extended diagnostics run and shows what equipment it needs.
 * CDiagInfoDlg starts with all tests chosen, and its click handlers keep the check boxes
 * consistent while the person changes them. The result fields are filled together in OnOkButton,
 * just before the dialog ends. CEquipmentDlg opens modally on top and swaps its text with the
 * radio button.
 */
#include "controls/diagnostics/CDiagInfoDlg.h"

#include "platform/ui/DataExchange.h"
#include "resources/DiagnosticsStrings.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

// In the order of the list; the first entry is the one preselected, so it has to be the one with 0
// minutes.
const struct {
    const char* text;
    int minutes;
} kExtendedZeros[] = {
    {"No Extended Zero", 0},       {"10 min. Extended Zero", 10}, {"20 min. Extended Zero", 20},
    {"30 min. Extended Zero", 30}, {"1 hour Extended Zero", 60},
};

}  // namespace

CDiagInfoDlg::CDiagInfoDlg(platform::Window* pParent)
    : Dialog(res::dialogs::DiagnosticsInformation(), pParent) {
    OnCommand(IDC_OK, platform::BN_CLICKED, [this] { OnOkButton(); });
    // Ends without reading the controls, so the choices on screen do not reach the result fields.
    OnCommand(IDC_CANCEL, platform::BN_CLICKED, [this] { EndDialog(platform::IDCANCEL); });
    OnCommand(IDC_ANALYSER, platform::BN_CLICKED, [this] { OnAnalyserClicked(); });
    OnCommand(IDC_CUVETTE, platform::BN_CLICKED, [this] { OnCuvetteClicked(); });
    OnCommand(IDC_COMMENT, platform::EN_SETFOCUS, [this] { OnCommentFocus(); });
    OnCommand(IDC_EQUIPMENT, platform::BN_CLICKED, [this] {
        CEquipmentDlg equipment(this);
        equipment.DoModal();
    });
    // "&?" opens nothing.
    OnCommand(IDC_WHAT, platform::BN_CLICKED, [] {});
}

void CDiagInfoDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_EXTENDED_ZERO, m_extendedZero);
    platform::DDX_Control(dx, IDC_TEMPERATURE, m_temperature);
    platform::DDX_Control(dx, IDC_LIGHT, m_light);
    platform::DDX_Control(dx, IDC_CUVETTE, m_cuvette);
    platform::DDX_Control(dx, IDC_COMMENT, m_comment);
    platform::DDX_Control(dx, IDC_ANALYSER, m_analyser);
}

bool CDiagInfoDlg::OnInitDialog() {
    // The base call comes first: the members used below stand for controls only once
    // DoDataExchange has attached them.
    const bool bFocus = Dialog::OnInitDialog();
    m_comment.SetWindowText(kPlaceholder);
    m_bPlaceholder = true;
    Comment.clear();
    for (int id : {IDC_ANALYSER, IDC_CUVETTE, IDC_LIGHT, IDC_TEMPERATURE}) {
        CheckDlgButton(static_cast<uint32_t>(id), 1);
    }
    m_extendedZero.ResetContent();
    for (const auto& zero : kExtendedZeros) {
        // The minutes travel as item data, so OnOkButton needs no table lookup: the "1 hour" item
        // gives 60 directly.
        m_extendedZero.SetItemData(m_extendedZero.AddString(zero.text), zero.minutes);
    }
    m_extendedZero.SetCurSel(0);
    ExtendedZeroMinutes = 0;
    m_extendedZero.EnableWindow(true);
    return bFocus;
}

void CDiagInfoDlg::OnCommentFocus() {
    // Only the placeholder goes: text the person typed stays.
    if (!m_bPlaceholder) {
        return;
    }
    m_comment.SetWindowText("");
    m_bPlaceholder = false;
    // Emptying the box does not count as typing; OnOkButton takes the comment only if the edit was
    // modified after this.
    m_comment.SetModify(false);
}

void CDiagInfoDlg::EnableBox(int id, bool enable) {
    // An id without a control is passed over.
    if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
        w->EnableWindow(enable);
    }
}

// At least one of the two sets of tests stays chosen; the light and
// temperature boxes belong to the cuvette's.
void CDiagInfoDlg::OnAnalyserClicked() {
    if (IsDlgButtonChecked(IDC_ANALYSER)) {
        m_extendedZero.EnableWindow(true);
        return;
    }
    // CheckDlgButton sends no click, so OnCuvetteClicked does not run and its work on the two
    // boxes is done here. They may be disabled from an earlier moment when the cuvette was off.
    CheckDlgButton(IDC_CUVETTE, 1);
    m_extendedZero.EnableWindow(false);
    EnableBox(IDC_LIGHT, true);
    EnableBox(IDC_TEMPERATURE, true);
}

void CDiagInfoDlg::OnCuvetteClicked() {
    if (IsDlgButtonChecked(IDC_CUVETTE)) {
        EnableBox(IDC_LIGHT, true);
        EnableBox(IDC_TEMPERATURE, true);
        return;
    }
    CheckDlgButton(IDC_ANALYSER, 1);
    m_extendedZero.EnableWindow(true);
    // The boxes are disabled but keep their check marks, so the earlier choice is back when the
    // cuvette is chosen again.
    EnableBox(IDC_LIGHT, false);
    EnableBox(IDC_TEMPERATURE, false);
}

void CDiagInfoDlg::OnOkButton() {
    // Cleared first, so a set of tests that is not chosen reports 0 throughout.
    AnalyserTests = 0;
    CuvetteTests = 0;
    LightUnitTests = 0;
    TemperatureTests = 0;
    ExtendedZeroMinutes = 0;
    if (IsDlgButtonChecked(IDC_ANALYSER)) {
        AnalyserTests = 1;
        const int chosen = m_extendedZero.GetCurSel();
        // The list has no edit field, so it always holds a choice; none
        // would mean no extended zero rather than a length of -1.
        ExtendedZeroMinutes =
            chosen == platform::CB_ERR ? 0 : static_cast<int>(m_extendedZero.GetItemData(chosen));
    }
    if (IsDlgButtonChecked(IDC_CUVETTE)) {
        CuvetteTests = 1;
        // Read only under the cuvette's check: a disabled light box may still be checked and must
        // then give 0.
        LightUnitTests = IsDlgButtonChecked(IDC_LIGHT) ? 1 : 0;
        TemperatureTests = IsDlgButtonChecked(IDC_TEMPERATURE) ? 1 : 0;
    }
    Comment.clear();
    // Both tests are needed: the placeholder is not a comment, and neither is a box that was
    // entered but left untouched.
    if (!m_bPlaceholder && m_comment.GetModify()) {
        Comment = m_comment.GetWindowText();
    }
    EndDialog(platform::IDOK);
}

CEquipmentDlg::CEquipmentDlg(platform::Window* pParent)
    : Dialog(res::dialogs::EquipmentRequired(), pParent) {
    // Both buttons share one handler, which finds out for itself which of them is checked.
    for (int id : {IDC_ANALYSER_TESTS, IDC_CUVETTE_TESTS}) {
        OnCommand(static_cast<uint32_t>(id), platform::BN_CLICKED,
                  [this] { UpdateInstructions(); });
    }
}

void CEquipmentDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, IDC_INSTRUCTIONS, m_szInstructions);
}

bool CEquipmentDlg::OnInitDialog() {
    const bool bFocus = Dialog::OnInitDialog();
    CheckRadioButton(IDC_ANALYSER_TESTS, IDC_CUVETTE_TESTS, IDC_ANALYSER_TESTS);
    // Checking a button from code sends no click, so the first text has to be fetched here.
    UpdateInstructions();
    return bFocus;
}

void CEquipmentDlg::UpdateInstructions() {
    const uint32_t checked = GetCheckedRadioButton(IDC_ANALYSER_TESTS, IDC_CUVETTE_TESTS);
    // With neither button checked the text already shown stays.
    if (checked != IDC_ANALYSER_TESTS && checked != IDC_CUVETTE_TESTS) {
        return;
    }
    m_szInstructions =
        res::DiagnosticsStringTable().Get(checked == IDC_ANALYSER_TESTS ? 291u : 292u);
    // False copies from the member to the control, so m_szInstructions must be set before this.
    UpdateData(false);
}
