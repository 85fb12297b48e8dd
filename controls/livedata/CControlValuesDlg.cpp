/*
 * Fills the set point dialog from its public members, checks what is typed and writes good values
 * back into the same members. OnInitDialog asks m_texts which control kinds apply, and blanks and
 * disables the edits of those that do not. Typed text reaches a member through ValidateField,
 * which runs from the message posted on focus loss and again from OnOK, while list choices go to
 * their members at once. RangeOf and ValueOf give ValidateField the limits and the member for a
 * field id. Members can change before OK, so the caller must ignore them unless DoModal returns
 * IDOK.
 */
#include "controls/livedata/CControlValuesDlg.h"

#include <cmath>

#include "lib/records/CValueParser.h"
#include "platform/core/Text.h"

namespace {

using platform::Rect;
namespace dlg = platform::dlg;

// The field that a panel button opens the dialog on.
uint32_t FieldOfButton(uint32_t button) {
    // An id outside these six gives 0, which OnInitDialog takes as no particular field.
    switch (button) {
        case 1001:
            return CControlValuesDlg::IDC_CO2;
        case 1002:
            return CControlValuesDlg::IDC_H2O;
        case 1003:
            return CControlValuesDlg::IDC_TEMPERATURE;
        case 1004:
            return CControlValuesDlg::IDC_PAR;
        case 1005:
            return CControlValuesDlg::IDC_LEAF_AREA;
        case 1006:
            return CControlValuesDlg::IDC_FLOW;
        default:
            return 0;
    }
}

// The fields that post a check when they lose the focus. An id added here also needs its case in
// RangeOf and ValueOf, whose default is the temperature.
constexpr uint32_t kEdits[] = {CControlValuesDlg::IDC_CO2,  CControlValuesDlg::IDC_H2O,
                               CControlValuesDlg::IDC_FLOW, CControlValuesDlg::IDC_LEAF_AREA,
                               CControlValuesDlg::IDC_PAR,  CControlValuesDlg::IDC_TEMPERATURE};

}  // namespace

const platform::DialogTemplate& CControlValuesDlg::Template() {
    static const platform::DialogTemplate tmpl = [] {
        platform::DialogTemplate t;
        t.id = IDD;
        t.caption = "Pelno Control Values";
        t.style = platform::WS_POPUP | platform::WS_SYSMENU;
        t.rect = Rect{0, 0, 330, 260};
        // A combo's rectangle takes in its dropped list, as in Win32, so the CO2 list runs from 40
        // down to 140, across the rows below it.
        t.controls = {
            dlg::LText("System Set as", IDC_TITLE, Rect{10, 8, 320, 22}),
            dlg::GroupBox("Control Type", dlg::kStatic, Rect{6, 26, 324, 90}),
            dlg::LText("CO2", dlg::kStatic, Rect{14, 42, 60, 56}),
            dlg::Combo(IDC_CO2_TYPE, Rect{64, 40, 318, 140}),
            dlg::LText("H2O", dlg::kStatic, Rect{14, 66, 60, 80}),
            dlg::Combo(IDC_H2O_TYPE, Rect{64, 64, 318, 164}),
            dlg::LText("", IDC_PUMP_TEXT, Rect{10, 96, 160, 110}),
            dlg::LText("Cuvette Flow", dlg::kStatic, Rect{10, 116, 90, 130}),
            dlg::EditText(IDC_FLOW, Rect{94, 114, 150, 130}),
            dlg::LText("&Leaf Area", dlg::kStatic, Rect{170, 116, 240, 130}),
            dlg::EditText(IDC_LEAF_AREA, Rect{244, 114, 318, 130}),
            dlg::GroupBox("Control Setpoints", dlg::kStatic, Rect{6, 136, 324, 222}),
            dlg::LText("CO2", dlg::kStatic, Rect{14, 152, 60, 166}),
            dlg::EditText(IDC_CO2, Rect{64, 150, 120, 166}),
            dlg::LText("H2O", dlg::kStatic, Rect{170, 152, 210, 166}),
            dlg::EditText(IDC_H2O, Rect{214, 150, 270, 166}),
            dlg::LText("", IDC_PAR_TYPE_TEXT, Rect{14, 176, 160, 190}),
            dlg::LText("&PAR", dlg::kStatic, Rect{170, 176, 210, 190}),
            dlg::EditText(IDC_PAR, Rect{214, 174, 270, 190}),
            dlg::LText("Temp", dlg::kStatic, Rect{14, 200, 60, 214}),
            dlg::Combo(IDC_TEMP_MODE, Rect{64, 198, 180, 290}),
            dlg::EditText(IDC_TEMPERATURE, Rect{190, 198, 246, 214}),
            dlg::DefPushButton("&OK", IDC_OK, Rect{40, 230, 110, 252}),
            dlg::PushButton("&Cancel", IDC_CANCEL, Rect{130, 230, 200, 252}),
            dlg::PushButton("&?", IDC_HELP, Rect{220, 230, 290, 252}),
        };
        return t;
    }();
    return tmpl;
}

CControlValuesDlg::CControlValuesDlg(platform::Window* pParent, const res::StringTable& strings)
    : platform::Dialog(Template(), pParent), m_strings(strings) {
    OnCommand(IDC_OK, platform::BN_CLICKED, [this] { OnOK(); });
    OnCommand(IDC_CANCEL, platform::BN_CLICKED, [this] { OnCancel(); });
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
    for (uint32_t id : kEdits) {
        // The id is captured by value, because the loop variable is gone by the time the handler
        // runs.
        OnCommand(id, platform::EN_KILLFOCUS, [this, id] { OnEditKillFocus(id); });
    }
    On(UM_VALIDATE_FIELD, [this](uintptr_t wParam, intptr_t) -> intptr_t {
        // The message was posted, so the focus has settled by now and GetFocus names the control
        // the person went to.
        const uint32_t id = static_cast<uint32_t>(wParam);
        // Leaving for Cancel never warns, and OK checks every field itself.
        const Window* focus = GetFocus();
        if (focus && (focus->GetDlgCtrlID() == IDC_CANCEL || focus->GetDlgCtrlID() == IDC_OK)) {
            return 0;
        }
        ValidateField(id);
        return 0;
    });
    OnCommand(IDC_CO2_TYPE, platform::CBN_SELCHANGE, [this] {
        if (m_co2Combo.OnSelChange()) {
            m_iCO2Type = m_co2Combo.GetCurrentMode();
            m_bChanged = 1;
        }
    });
    // The new type counts at once, without waiting for OK: RangeOf reads it for the limit of the
    // water field.
    OnCommand(IDC_H2O_TYPE, platform::CBN_SELCHANGE, [this] {
        if (m_h2oCombo.OnSelChange()) {
            m_iH2OType = m_h2oCombo.GetCurrentMode();
            m_bChanged = 1;
        }
    });
    // The list writes the same member as the temperature edit, so a later ValidateField compares
    // the typed text with the value chosen here.
    OnCommand(IDC_TEMP_MODE, platform::CBN_SELCHANGE, [this] {
        if (m_tempCombo.OnSelChange()) {
            m_fTemp = static_cast<float>(m_tempCombo.GetCurrentValue());
            m_bChanged = 1;
        }
    });
}

int CControlValuesDlg::Available(int kind) const {
    return m_texts.IsControlAvailable(m_iProbeType, m_iPumpMode, m_iParType, m_iProbePresent, kind,
                                      1);
}

// An unavailable field ends up both disabled and blank. ValidateField relies on that pair to pass
// it without a check, so the two must stay together.
void CControlValuesDlg::ShowField(uint32_t id, int kind, const std::string& text) {
    const bool available = Available(kind) != 0;
    if (Window* field = GetDlgItem(id)) {
        field->EnableWindow(available);
        field->SetWindowText(available ? text : std::string());
    }
}

bool CControlValuesDlg::OnInitDialog() {
    // The combo members must be tied to their windows before they are filled, selected or enabled
    // further down.
    m_co2Combo.SubclassDlgItem(IDC_CO2_TYPE, *this);
    m_h2oCombo.SubclassDlgItem(IDC_H2O_TYPE, *this);
    m_tempCombo.SubclassDlgItem(IDC_TEMP_MODE, *this);
    m_tempCombo.SetBuddyEdit(GetDlgItem(IDC_TEMPERATURE));
    SetDefID(IDC_OK);

    SetDlgItemText(IDC_TITLE, platform::Format(m_strings.Get(212).c_str(), m_szProbeName.c_str()));

    // The PAR field starts from the PAR type where the cuvette takes it as
    // the light level.
    if (m_iProbeType >= 4 && m_iParType >= 1) {
        // The member changes along with the text, so ValidateField later finds the two equal and
        // does not count this as an edit.
        m_fPAR = static_cast<float>(m_iParType);
    }
    ShowField(IDC_PAR, CBLine4Texts::kPAR, platform::Format("%.0f", static_cast<double>(m_fPAR)));
    ShowField(IDC_LEAF_AREA, CBLine4Texts::kLeafArea,
              platform::Format("%.2f", static_cast<double>(m_fLeafArea)));
    ShowField(IDC_FLOW, CBLine4Texts::kFlow,
              platform::Format("%.0f", static_cast<double>(m_fFlow)));
    ShowField(IDC_CO2, CBLine4Texts::kCO2AndH2O,
              platform::Format("%.0f", static_cast<double>(m_fCO2)));
    ShowField(IDC_H2O, CBLine4Texts::kCO2AndH2O,
              platform::Format("%.0f", static_cast<double>(m_fH2O)));

    const bool gases = Available(CBLine4Texts::kCO2AndH2O) != 0;
    m_co2Combo.FillModes();
    m_co2Combo.SelectMode(m_iCO2Type);
    m_co2Combo.EnableWindow(gases);
    m_h2oCombo.FillModes();
    m_h2oCombo.SelectMode(m_iH2OType);
    m_h2oCombo.EnableWindow(gases);

    const bool temperature = Available(CBLine4Texts::kTemperature) != 0;
    // The buddy follows the list's enabling, so enable first.
    m_tempCombo.EnableWindow(temperature);
    GetDlgItem(IDC_TEMPERATURE)->EnableWindow(temperature);
    // The cast drops the fraction, so 25.6 reaches the list as 25.
    m_tempCombo.FillModes(static_cast<int>(m_fTemp));
    if (!temperature) {
        m_tempCombo.UpdateBuddyEdit(0);
    }

    SetDlgItemText(IDC_PAR_TYPE_TEXT,
                   m_texts.GetPARControlText(m_iProbeType, m_iParType, m_iProbePresent));
    SetDlgItemText(IDC_PUMP_TEXT, m_strings.Get(m_iPumpMode != 0 ? 276 : 277));

    uint32_t focus = FieldOfButton(m_iButton);
    Window* target = focus ? GetDlgItem(focus) : nullptr;
    // The edit can be off while its list is on; the list then takes the focus in its place.
    if (focus == IDC_TEMPERATURE && target && !target->IsWindowEnabled()) {
        target = &m_tempCombo;
    }
    if (target && target->IsWindowEnabled()) {
        GotoDlgCtrl(target);
        return false;
    }
    // True leaves the first focus to the framework, here because no button named a usable field.
    return true;
}

void CControlValuesDlg::OnEditKillFocus(uint32_t id) {
    // The check is posted, not run here, since a warning box in the middle of a focus change would
    // move the focus again. m_bClosing stops the posts that closing after OK would cause.
    if (!m_bClosing && IsWindow()) {
        PostMessage(UM_VALIDATE_FIELD, id, 0);
    }
}

// The limits come from the current members and can shift while the dialog is open. With water type
// 0 an entry of 90 is held against 100, but after a switch to type 3 OK holds the same entry
// against 75.
CControlValuesDlg::Range CControlValuesDlg::RangeOf(uint32_t id) const {
    switch (id) {
        case IDC_CO2:
            return {0, 2000, 214, false};
        case IDC_H2O:
            return {0, m_iH2OType == 3 || m_iH2OType == 4 ? 75.0 : 100.0, 217, false};
        case IDC_FLOW:
            // The lower limit lies 50 above the whole part of the sample flow: 200.7 gives a range
            // of 250 to 470.
            return {std::floor(static_cast<double>(m_fSampleFlow)) + 50, 470, 221, false};
        case IDC_LEAF_AREA:
            return {0.1, m_iProbeType == 3 ? 999.9 : 99.9, 219, true};
        case IDC_PAR:
            return {0, std::floor(static_cast<double>(m_fMaxPAR)), 220, false};
        default:
            return {1, 49, 218, false};
    }
}

// Hands out a reference, so that ValidateField can compare with the member and write to it through
// one name.
float& CControlValuesDlg::ValueOf(uint32_t id) {
    switch (id) {
        case IDC_CO2:
            return m_fCO2;
        case IDC_H2O:
            return m_fH2O;
        case IDC_FLOW:
            return m_fFlow;
        case IDC_LEAF_AREA:
            return m_fLeafArea;
        case IDC_PAR:
            return m_fPAR;
        default:
            return m_fTemp;
    }
}

// Takes a good entry into its member and returns true. After a warning, a cancel puts the old
// value back in the field, and other results send the focus there. Both return false, so OnOK
// stays open even when the old value has been restored.
bool CControlValuesDlg::ValidateField(uint32_t id) {
    Window* field = GetDlgItem(id);
    if (!field) {
        return true;
    }
    const std::string text = field->GetWindowText();
    if (!field->IsWindowEnabled() && text.empty()) {
        return true;
    }
    const Range range = RangeOf(id);
    CValueParser parser(GetUi()->GetHost(), m_strings);
    float value = 0;
    int result = 0;
    // Both parser calls take the maximum before the minimum, the reverse of the order in Range.
    if (range.real) {
        result = parser.CheckFloat(text, static_cast<float>(range.maximum),
                                   static_cast<float>(range.minimum), range.warningId, 1);
        value = parser.GetFloat(text);
    } else {
        int32_t number = 0;
        result = parser.CheckInt(text, static_cast<int32_t>(range.maximum),
                                 static_cast<int32_t>(range.minimum), range.warningId, 1, &number);
        value = static_cast<float>(number);
    }
    float& held = ValueOf(id);
    if (result == CValueParser::kGood) {
        // The caller sends nothing without m_bChanged, so an entry equal to the held value leaves
        // the flag alone.
        if (value != held) {
            held = value;
            m_bChanged = 1;
        }
        return true;
    }
    if (result == CValueParser::kWarnedCancel) {
        // Back to the value the field had.
        SetDlgItemText(
            id, platform::Format(id == IDC_LEAF_AREA ? "%.2f" : "%.0f", static_cast<double>(held)));
    } else {
        GotoDlgCtrl(field);
    }
    return false;
}

void CControlValuesDlg::OnOK() {
    // The order in which bad fields are reported. The first one ends the loop, so later fields
    // wait for the next OK.
    static constexpr uint32_t kOrder[] = {IDC_CO2,       IDC_H2O, IDC_FLOW,
                                          IDC_LEAF_AREA, IDC_PAR, IDC_TEMPERATURE};
    for (uint32_t id : kOrder) {
        if (!ValidateField(id)) {
            return;
        }
    }
    // Set before EndDialog, so that focus lost while closing posts no further check.
    m_bClosing = true;
    EndDialog(platform::IDOK);
}
