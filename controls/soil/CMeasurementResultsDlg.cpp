/*
 * Shows one finished measurement as text and reports the choice through the dialog's end code. The
 * caller sets m_result, the units and the two criteria before running it, because OnInitDialog
 * formats them once through BuildText. BuildText is static and uses only its arguments, so the
 * same text can be made without a dialog.
 */
#include "controls/soil/CMeasurementResultsDlg.h"

#include "platform/core/Text.h"
#include "resources/BrevikStrings.h"
#include "resources/dialogs/BrevikDialogs.h"

CMeasurementResultsDlg::CMeasurementResultsDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::BrevikMeasurementResults(), parent) {
    OnCommand(IDC_RECORD, platform::BN_CLICKED, [this] { EndDialog(platform::IDOK); });
    OnCommand(IDC_CANCEL, platform::BN_CLICKED, [this] { EndDialog(platform::IDCANCEL); });
}

std::string CMeasurementResultsDlg::BuildText(const ClosedSystemResult& result, int iUnits,
                                              float fMaxTime, float fCO2Change) {
    using namespace res::brevik;
    using platform::Format;
    const char* srUnits = iUnits == 0 ? kUnitsGrams : kUnitsMicromoles;
    // Units 0 means grams for both lines; any other value gives micromoles for sr but millimoles
    // for evap.
    const char* evapUnits = iUnits == 0 ? kUnitsGrams : kUnitsMillimoles;
    std::string text = Format(kResultSr, static_cast<double>(result.sr), srUnits);
    text += Format(kResultEvap, static_cast<double>(result.evap), evapUnits);
    text +=
        Format(kResultDeltaCO2, static_cast<double>(result.dC), static_cast<double>(fCO2Change));
    text += Format(kResultDeltaMb, static_cast<double>(result.dW));
    text += Format(kResultTime, static_cast<double>(result.elapsed), static_cast<double>(fMaxTime));
    return text;
}

bool CMeasurementResultsDlg::OnInitDialog() {
    SetDefID(IDC_RECORD);
    SetDlgItemText(IDC_TEXT, BuildText(m_result, m_iUnits, m_fMaxTime, m_fCO2Change));
    GotoDlgCtrl(GetDlgItem(IDC_RECORD));
    // False keeps the focus that was just put on the record button.
    return false;
}
