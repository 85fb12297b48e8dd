/*
 * Edits the graph settings of a KFL definition in a private copy, m_fields, which the caller fills
 * before Run and takes back through CopyGraphFields after OK. Typed values go through CheckField,
 * which works out the allowed range from the partner value, stores what passes and sets
 * m_bChanged. The two data fields serve two plots: DataPlotType decides whether they show and
 * check the PhiPsii pair or the Etr pair. A change of plot therefore has to settle the typed text
 * before it switches the type.
 */
#include "controls/fluorescence/CKflGraphOptionsDlg.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "resources/KflEditorStrings.h"
#include "resources/dialogs/KflEditorDialogs.h"

namespace {

using namespace res::dialogs;

constexpr int32_t kFlTop = 5000;
constexpr int32_t kAxisTop = 1000;
constexpr int32_t kAxisBottom = -1000;
// Distance from the partner value used to work out an integer field's range.
constexpr int32_t kGap = 10;
constexpr float kPhiGap = 0.1f;
constexpr float kPhiLowestTop = 0.9f;
constexpr float kPhiTop = 1.0f;

}  // namespace

CKflGraphOptionsDlg::CKflGraphOptionsDlg(platform::Window* parent)
    : CFieldCheckDialog(KflGraphingOptions(), parent, kCheckFieldMessage, IDC_KG_OK, IDC_KG_CANCEL,
                        {IDC_KG_FL_MAX, IDC_KG_FL_MIN, IDC_KG_PN_MAX, IDC_KG_PN_MIN,
                         IDC_KG_DATA_MAX, IDC_KG_DATA_MIN}),
      m_parser(parent->GetUi()->GetHost(), res::KflEditorStringTable()) {
    // Built only for its default record, so that m_fields holds usable values until the caller
    // sets its own.
    CKflFile defaults(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock());
    m_fields = defaults.current;
}

// Covers just the fields this dialog edits, with the pairs of both plots, and leaves the rest of
// the target alone. A setting added to the dialog must be added here too, or it would be lost
// after OK.
void CKflGraphOptionsDlg::CopyGraphFields(const KflDefinition& from, KflDefinition& to) {
    to.GraphSpan = from.GraphSpan;
    to.FlMax = from.FlMax;
    to.FlMin = from.FlMin;
    to.AverageFluorescence = from.AverageFluorescence;
    to.DataPlotType = from.DataPlotType;
    to.PnMin = from.PnMin;
    to.PnMax = from.PnMax;
    to.PhiPsiiMin = from.PhiPsiiMin;
    to.PhiPsiiMax = from.PhiPsiiMax;
    to.EtrMin = from.EtrMin;
    to.EtrMax = from.EtrMax;
}

int CKflGraphOptionsDlg::Run(const std::string& helpPath) {
    m_szHelpPath = helpPath;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

bool CKflGraphOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    if (auto* span = GetDlgItemAs<platform::ComboBox>(IDC_KG_SPAN)) {
        span->ResetContent();
        int minutes = 2;
        for (int k = 0; k < 3; ++k) {
            // Item data 0, 1 and 2 stand for 2, 3 and 4 minutes, so GraphSpan holds a step and not
            // a number of minutes.
            span->SetItemData(span->AddString(platform::Format("%d minutes", minutes++)), k);
        }
        // A stored span outside 0 to 2 shows no selection, and the value stays as it is until the
        // person picks one.
        span->SetCurSel(m_fields.GraphSpan >= 0 && m_fields.GraphSpan <= 2 ? m_fields.GraphSpan
                                                                           : -1);
    }
    for (uint32_t id : {IDC_KG_FL_MAX, IDC_KG_FL_MIN, IDC_KG_PN_MAX, IDC_KG_PN_MIN}) {
        ShowField(id);
    }
    CheckDlgButton(IDC_KG_AVERAGE, m_fields.AverageFluorescence == 1 ? 1 : 0);
    ShowDataPlot();
    m_bChanged = 0;
    m_bValidating = 0;
    return true;
}

void CKflGraphOptionsDlg::ShowDataPlot() {
    CheckDlgButton(IDC_KG_PHIPSII, m_fields.DataPlotType == 0 ? 1 : 0);
    CheckDlgButton(IDC_KG_ETR, m_fields.DataPlotType == 1 ? 1 : 0);
    SetDlgItemText(IDC_KG_DATA_BOX, m_fields.DataPlotType == 0   ? "phiPSII"
                                    : m_fields.DataPlotType == 1 ? "ETR"
                                                                 : "!!UNKNOWN!!");
    // Both plots share these two edits, so their text is written again whenever the plot changes.
    ShowField(IDC_KG_DATA_MAX);
    ShowField(IDC_KG_DATA_MIN);
}

void CKflGraphOptionsDlg::ShowField(uint32_t id) {
    const KflDefinition& f = m_fields;
    // The Etr pair is shown as whole numbers and the other with two decimals, so 0.5 reads 0.50.
    const bool etr = f.DataPlotType == 1;
    std::string text;
    switch (id) {
        case IDC_KG_FL_MAX:
            text = platform::Format("%d", f.FlMax);
            break;
        case IDC_KG_FL_MIN:
            text = platform::Format("%d", f.FlMin);
            break;
        case IDC_KG_PN_MAX:
            text = platform::Format("%d", f.PnMax);
            break;
        case IDC_KG_PN_MIN:
            text = platform::Format("%d", f.PnMin);
            break;
        case IDC_KG_DATA_MAX:
            text = etr ? platform::Format("%d", f.EtrMax)
                       : platform::Format("%.2f", static_cast<double>(f.PhiPsiiMax));
            break;
        case IDC_KG_DATA_MIN:
            text = etr ? platform::Format("%d", f.EtrMin)
                       : platform::Format("%.2f", static_cast<double>(f.PhiPsiiMin));
            break;
        default:
            return;
    }
    SetDlgItemText(id, text);
    if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
        // The text now matches the stored value, so the edit counts as untouched.
        edit->SetModify(false);
    }
}

int CKflGraphOptionsDlg::CheckField(uint32_t id, bool fromFocusLoss) {
    const int focus = FocusId();
    // Moving to OK or Cancel skips a check raised by the lost focus: DoOK checks the six fields
    // itself, and Cancel discards them.
    if (fromFocusLoss == 1 &&
        (focus == static_cast<int>(IDC_KG_OK) || focus == static_cast<int>(IDC_KG_CANCEL))) {
        return 1;
    }
    KflDefinition& f = m_fields;
    const std::string text = GetDlgItemText(id);
    int result = CValueParser::kBad;
    const bool phi = f.DataPlotType == 0 && (id == IDC_KG_DATA_MAX || id == IDC_KG_DATA_MIN);
    if (phi) {
        const bool top = id == IDC_KG_DATA_MAX;
        // With PhiPsiiMin at 0.30 the maximum may run from 0.40 to 1.00.
        const float lowest = top ? std::min(f.PhiPsiiMin + kPhiGap, kPhiLowestTop) : 0.0f;
        // The floor of 0.1 keeps the minimum's range from closing up: PhiPsiiMax at 0.05 would
        // otherwise put its top at -0.05, below its bottom of 0.
        const float highest = top ? kPhiTop : std::max(f.PhiPsiiMax - kPhiGap, kPhiGap);
        result = m_parser.CheckFloat(text, highest, lowest,
                                     top ? res::IDS_KFL_PHIPSII_MAX : res::IDS_KFL_PHIPSII_MIN, 1);
        if (result == CValueParser::kGood) {
            float& stored = top ? f.PhiPsiiMax : f.PhiPsiiMin;
            const float value = m_parser.GetFloat(text);
            // Only a different value counts as a change, so leaving a field as it was does not set
            // m_bChanged.
            if (value != stored) {
                stored = value;
                m_bChanged = 1;
            }
        }
    } else {
        int32_t* stored = nullptr;
        int32_t lowest = 0;
        int32_t highest = 0;
        uint32_t warning = 0;
        // Each case picks the stored value, its range and its warning, and the single check after
        // the switch does the rest.
        switch (id) {
            case IDC_KG_FL_MAX:
                // With FlMin at 200 the maximum may run from 210 to 5000.
                stored = &f.FlMax, lowest = f.FlMin + kGap, highest = kFlTop;
                warning = res::IDS_KFL_FL_MAX;
                break;
            case IDC_KG_FL_MIN:
                // With FlMax at 500 the minimum may run from 0 to 490.
                stored = &f.FlMin, lowest = 0, highest = f.FlMax - kGap;
                warning = res::IDS_KFL_FL_MIN;
                break;
            case IDC_KG_PN_MAX:
                // The lower bound stops at 990, which leaves a range below the top of 1000: PnMin
                // at 995 would otherwise ask for at least 1005.
                stored = &f.PnMax, lowest = std::min(f.PnMin + kGap, kAxisTop - kGap);
                highest = kAxisTop, warning = res::IDS_KFL_PN_MAX;
                break;
            case IDC_KG_PN_MIN:
                stored = &f.PnMin, lowest = kAxisBottom, highest = std::max(f.PnMax - kGap, kGap);
                warning = res::IDS_KFL_PN_MIN;
                break;
            case IDC_KG_DATA_MAX:
                // The data fields come here for the Etr pair, whose minimum starts at 0, while
                // PnMin may go down to -1000.
                stored = &f.EtrMax, lowest = std::min(f.EtrMin + kGap, kAxisTop - kGap);
                highest = kAxisTop, warning = res::IDS_KFL_ETR_MAX;
                break;
            case IDC_KG_DATA_MIN:
                stored = &f.EtrMin, lowest = 0, highest = std::max(f.EtrMax - kGap, kGap);
                warning = res::IDS_KFL_ETR_MIN;
                break;
            default:
                return 1;
        }
        int32_t value = 0;
        result = m_parser.CheckInt(text, highest, lowest, warning, 1, &value);
        if (result == CValueParser::kGood && value != *stored) {
            *stored = value;
            m_bChanged = 1;
        }
    }
    if (result == CValueParser::kGood) {
        // Writes the stored value back, so that the field shows it in its usual format.
        ShowField(id);
        return 1;
    }
    // kWarnedOk leaves the typed text for correction and returns the focus to it; otherwise the
    // stored value is shown again. Both return 0, which keeps DoOK from closing.
    if (result == CValueParser::kWarnedOk) {
        GotoDlgCtrl(GetDlgItem(id));
    } else {
        ShowField(id);
    }
    return 0;
}

void CKflGraphOptionsDlg::OnPlotType(int32_t type) {
    if (type == m_fields.DataPlotType) {
        return;
    }
    // What was typed for the plot shown so far is taken (or refused) first.
    CheckField(IDC_KG_DATA_MAX, 1);
    CheckField(IDC_KG_DATA_MIN, 1);
    // Must follow both checks, because CheckField reads the type to decide which pair the text
    // belongs to. Switched first, text typed for one plot would be checked against the other's
    // range.
    m_fields.DataPlotType = type;
    m_bChanged = 1;
    ShowDataPlot();
}

void CKflGraphOptionsDlg::DoOK() {
    // With the focus on OK, checks raised by leaving an edit return at once, and the ones below
    // decide.
    GotoDlgCtrl(GetDlgItem(IDC_KG_OK));
    if (CheckFields({IDC_KG_FL_MAX, IDC_KG_FL_MIN, IDC_KG_DATA_MAX, IDC_KG_DATA_MIN, IDC_KG_PN_MIN,
                     IDC_KG_PN_MAX}) == 1) {
        EndDialog(platform::IDOK);
    }
}

bool CKflGraphOptionsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    switch (id) {
        case IDC_KG_FL_MAX:
        case IDC_KG_FL_MIN:
        case IDC_KG_PN_MAX:
        case IDC_KG_PN_MIN:
        case IDC_KG_DATA_MAX:
        case IDC_KG_DATA_MIN:
            if (code == platform::EN_KILLFOCUS) {
                return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
            }
            return true;
        case IDC_KG_SPAN:
            if (code == platform::CBN_SELCHANGE) {
                auto* span = GetDlgItemAs<platform::ComboBox>(IDC_KG_SPAN);
                const int sel = span->GetCurSel();
                if (sel >= 0) {
                    // Takes the step from the item data, in the same 0 to 2 form that OnInitDialog
                    // reads.
                    m_fields.GraphSpan = static_cast<int32_t>(span->GetItemData(sel));
                    m_bChanged = 1;
                }
            }
            return true;
        default:
            break;
    }
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (id) {
        case IDC_KG_AVERAGE: {
            const int32_t average = IsDlgButtonChecked(IDC_KG_AVERAGE) ? 1 : 0;
            // Compared with the stored value, so only a real switch marks the fields as changed.
            if (average != m_fields.AverageFluorescence) {
                m_fields.AverageFluorescence = average;
                m_bChanged = 1;
            }
            return true;
        }
        case IDC_KG_PHIPSII:
            OnPlotType(0);
            return true;
        case IDC_KG_ETR:
            OnPlotType(1);
            return true;
        case IDC_KG_OK:
            DoOK();
            return true;
        case IDC_KG_CANCEL:
            // The focus goes to Cancel first, so that leaving an edit raises no warning about a
            // value that is being dropped. m_fields may hold changes by now, and the caller leaves
            // them uncopied after IDCANCEL.
            GotoDlgCtrl(GetDlgItem(IDC_KG_CANCEL));
            EndDialog(platform::IDCANCEL);
            return true;
        case IDC_KG_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}
