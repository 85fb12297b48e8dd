/*
 * Edits the limits of the CO2 and H2O ranges and writes each accepted number straight into
 * m_Ranges. CheckField does the main work: it tests the text against limits built from the
 * opposite end of the same range, stores a good value and hands a refused one to
 * calib::RefuseField. Because those limits follow the values kept at that moment, the order of the
 * checks matters. A value taken before Cancel stays in m_Ranges, so the ranges count for the
 * caller only after OK.
 */
#include "controls/calibration/StoredDBEditor.h"

#include <algorithm>
#include <limits>

#include "controls/calibration/FieldRefusal.h"
#include "platform/core/Text.h"
#include "resources/dialogs/ZerovaDialogs.h"

namespace {

// A limit one margin from a kept value; kept values may come from a damaged
// parameters file, so the sum must not overflow.
int32_t Offset(int32_t value, int32_t by) {
    // Added in 64 bits, then clamped: 2147483600 + 120 gives 2147483647.
    const int64_t sum = int64_t{value} + by;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The parser gets its host through parent, so parent must not be null.
StoredDBEditor::StoredDBEditor(platform::Window* parent, const res::StringTable& strings)
    : CFieldCheckDialog(res::dialogs::ZerovaStoredDBEditor(), parent, UM_CHECK_SDB_RANGE,
                        platform::IDOK, platform::IDCANCEL,
                        {kIdCO2Max, kIdCO2Min, kIdH2OMax, kIdH2OMin}),
      m_parser(parent->GetUi()->GetHost(), strings) {}

bool StoredDBEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Relies on the four edit ids being consecutive, 201 to 204.
    for (uint32_t id = kIdCO2Max; id <= kIdH2OMin; ++id) {
        ShowValue(id);
    }
    m_bChanged = false;
    return true;
}

void StoredDBEditor::ShowValue(uint32_t id) {
    const SdbRanges& r = m_Ranges;
    switch (id) {
        case kIdCO2Max:
        case kIdCO2Min:
            SetDlgItemText(id, platform::Format("%d", id == kIdCO2Max ? r.co2Max : r.co2Min));
            break;
        default:
            SetDlgItemText(
                id, platform::Format("%.2f",
                                     static_cast<double>(id == kIdH2OMax ? r.h2oMax : r.h2oMin)));
            break;
    }
}

int StoredDBEditor::CheckField(uint32_t id, bool afterFocusLoss) {
    // OK with the focus on Cancel: Cancel takes nothing, so nothing needs
    // checking.
    const platform::Window* focus = GetFocus();
    if (!afterFocusLoss && focus != nullptr && focus == GetDlgItem(platform::IDCANCEL)) {
        return 1;
    }
    SdbRanges& r = m_Ranges;
    const std::string text = GetDlgItemText(id);
    int result = CValueParser::kBad;
    switch (id) {
        case kIdCO2Max:
            // The upper limit is passed before the lower. With a kept minimum of 400 the maximum
            // is checked against 2000 and 520; with a kept maximum of 2000 the minimum is checked
            // against 1880 and 0.
            result = m_parser.CheckInt(text, kCO2Top, Offset(r.co2Min, kCO2Margin), 202, 1);
            break;
        case kIdCO2Min:
            result = m_parser.CheckInt(text, Offset(r.co2Max, -kCO2Margin), 0, 203, 1);
            break;
        case kIdH2OMax:
            result = m_parser.CheckFloat(text, kH2OTop, r.h2oMin + kH2OMargin, 204, 1);
            break;
        case kIdH2OMin:
            result = m_parser.CheckFloat(text, r.h2oMax - kH2OMargin, 0.0f, 205, 1);
            break;
        default:
            return 1;
    }
    if (result == CValueParser::kGood) {
        // The copy tells a real change from the same number entered again. The flag is not cleared
        // here, so changing a value and then changing it back still counts.
        const SdbRanges before = r;
        switch (id) {
            case kIdCO2Max:
                r.co2Max = m_parser.GetInt(text);
                break;
            case kIdCO2Min:
                r.co2Min = m_parser.GetInt(text);
                break;
            case kIdH2OMax:
                r.h2oMax = m_parser.GetFloat(text);
                break;
            default:
                r.h2oMin = m_parser.GetFloat(text);
                break;
        }
        if (!(r == before)) {
            m_bChanged = true;
        }
        return 1;
    }
    return calib::RefuseField(*this, result, id, [this, id] { ShowValue(id); });
}

void StoredDBEditor::OnOK() {
    // Each maximum is listed before its minimum. Checked in that order, a range moved from 0-500
    // up to 1000-2000 passes, since the minimum's upper limit is by then 1880 instead of 380.
    if (CheckFields({kIdCO2Max, kIdH2OMax, kIdCO2Min, kIdH2OMin})) {
        EndDialog(platform::IDOK);
    }
}

bool StoredDBEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    if (platform::HiWord(wParam) == platform::BN_CLICKED && platform::LoWord(wParam) == kIdHelp) {
        WinHelp(m_szHelpFile, kHelpContext);
        return true;
    }
    return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
}
