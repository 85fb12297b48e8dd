/*
 * Lets a person set the light unit's gain, its level from 1 to 4 and the beam switch, and ask for
 * tuning. The controls write to the members as they are used, not at OK, and Cancel puts nothing
 * back, so the result of Run tells the two endings apart. Typed gain reaches m_iGain only through
 * ValidateGain, which loss of focus, the arrows and OK all use with slightly different rules.
 * ShowGain is the way back from the member to the field and the arrow buttons.
 */
#include "controls/fluorescence/CLightUnitDlg.h"

#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "resources/GlimmetStrings.h"
#include "resources/dialogs/GlimmetDialogs.h"

namespace {

using namespace res::dialogs;

constexpr uint32_t kWarningId = 201;

// Level 4 shares the default with any other number; OnInitDialog brings the level into 1 to 4
// before asking.
uint32_t LevelButton(int level) {
    switch (level) {
        case 1:
            return IDC_LU_LEVEL1;
        case 2:
            return IDC_LU_LEVEL2;
        case 3:
            return IDC_LU_LEVEL3;
        default:
            return IDC_LU_LEVEL4;
    }
}

}  // namespace

// The parent must not be null, since the parser takes its host from it. The gain is the one field
// handed to the base class for checking.
CLightUnitDlg::CLightUnitDlg(platform::Window* parent)
    : CFieldCheckDialog(LightUnitSettings(), parent, kCheckGainMessage, IDC_LU_OK, IDC_LU_CANCEL,
                        {IDC_LU_GAIN}),
      m_parser(parent->GetUi()->GetHost(), res::GlimmetStringTable()) {}

// Clears the state of an earlier run but not m_bChanged, which keeps whatever value it had before.
int CLightUnitDlg::Run(const std::string& helpPath, int tuningAllowed) {
    m_szHelpPath = helpPath;
    m_bTuningAllowed = tuningAllowed;
    m_bTuneRequested = 0;
    m_bValidating = 0;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

bool CLightUnitDlg::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    // A level outside the range, such as 0, becomes 4 and counts as a change even if the person
    // touches nothing.
    if (m_iModulation < 1 || m_iModulation > 4) {
        m_iModulation = 4;
        m_bChanged = 1;
    }
    CheckRadioButton(IDC_LU_LEVEL1, IDC_LU_LEVEL4, LevelButton(m_iModulation));
    CheckDlgButton(IDC_LU_BEAM, m_iLed == 1 ? 1 : 0);
    ShowGain();
    if (platform::Window* tune = GetDlgItem(IDC_LU_TUNE)) {
        tune->EnableWindow(m_bTuningAllowed != 0);
    }
    return result;
}

// Clearing the modified mark matters to Escape, which uses it to tell typed text from text shown
// here. The arrows follow m_iGain, so at kGainMax Up is disabled and Down stays enabled.
void CLightUnitDlg::ShowGain() {
    SetDlgItemText(IDC_LU_GAIN, platform::Format("%d", m_iGain));
    if (auto* edit = GetDlgItemAs<platform::Edit>(IDC_LU_GAIN)) {
        edit->SetModify(false);
    }
    if (platform::Window* down = GetDlgItem(IDC_LU_DOWN)) {
        down->EnableWindow(m_iGain > kGainMin);
    }
    if (platform::Window* up = GetDlgItem(IDC_LU_UP)) {
        up->EnableWindow(m_iGain < kGainMax);
    }
}

int CLightUnitDlg::CheckField(uint32_t /*id*/, bool fromFocusLoss) {
    return ValidateGain(fromFocusLoss ? 1 : 0);
}

// Returns 1 when the gain was taken or the check was skipped, and 0 when the text was refused.
// typing is 1 when the check comes from loss of focus.
int CLightUnitDlg::ValidateGain(int typing) {
    const int focus = FocusId();
    // Moving to Cancel must not raise a warning about text that is being abandoned. Moving to OK
    // skips the focus check because OnOK makes its own with typing 0; otherwise one wrong gain
    // could be reported twice.
    if (focus == static_cast<int>(IDC_LU_CANCEL) ||
        (typing == 1 && focus == static_cast<int>(IDC_LU_OK))) {
        return 1;
    }
    const std::string text = GetDlgItemText(IDC_LU_GAIN);
    const bool onArrow =
        focus == static_cast<int>(IDC_LU_DOWN) || focus == static_cast<int>(IDC_LU_UP);
    // An empty gain is refused with the message of a wrong one, not in
    // silence.
    int32_t value = 0;
    const int result =
        m_parser.CheckRequiredInt(text, kGainMax, kGainMin, kWarningId, onArrow ? 0 : 1, &value);
    if (result == CValueParser::kGood) {
        if (value != m_iGain) {
            m_iGain = static_cast<int16_t>(value);
        }
        ShowGain();
        m_bChanged = 1;
        return 1;
    }
    // The last accepted gain replaces the refused text. On an arrow the focus stays there so that
    // stepping can go on; otherwise it returns to the field only once OK has been tried, as
    // m_bValidating shows.
    if (onArrow || result == CValueParser::kWarnedCancel) {
        ShowGain();
        if (!onArrow && m_bValidating) {
            GotoDlgCtrl(GetDlgItem(IDC_LU_GAIN));
        }
        return 0;
    }
    // The person confirmed the warning: the text stays for correcting.
    if (platform::Window* edit = GetDlgItem(IDC_LU_GAIN)) {
        edit->SetFocus();
    }
    return 0;
}

// Takes typed text first, so the step starts from what the person sees: with 10 stored and an
// acceptable 20 typed, Down gives 19. If the text is refused, m_iGain is unchanged and the step
// starts from 10, giving 9. A step beyond the limits leaves the gain as it is.
void CLightUnitDlg::Step(int delta) {
    ValidateGain(0);
    const int gain = m_iGain + delta;
    if (gain >= kGainMin && gain <= kGainMax) {
        m_iGain = static_cast<int16_t>(gain);
    }
    m_bChanged = 1;
    ShowGain();
}

// Clicking the level already selected does not count as a change.
void CLightUnitDlg::SetLevel(int16_t level) {
    if (level != m_iModulation) {
        m_iModulation = level;
        m_bChanged = 1;
    }
}

void CLightUnitDlg::Close(int result) {
    EndDialog(result);
}

// The dialog stays open while the gain is refused.
void CLightUnitDlg::OnOK() {
    m_bValidating = 1;
    if (ValidateGain(0) == 1) {
        Close(platform::IDOK);
    }
}

void CLightUnitDlg::OnCancel() {
    m_bValidating = 1;
    Close(platform::IDCANCEL);
}

bool CLightUnitDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    // Only loss of focus leads to a check. The field's other notifications end here, so the arrows
    // are not updated during typing.
    if (id == IDC_LU_GAIN) {
        if (code == platform::EN_KILLFOCUS) {
            return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
        }
        return true;
    }
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (id) {
        case IDC_LU_LEVEL1:
            SetLevel(1);
            return true;
        case IDC_LU_LEVEL2:
            SetLevel(2);
            return true;
        case IDC_LU_LEVEL3:
            SetLevel(3);
            return true;
        case IDC_LU_LEVEL4:
            SetLevel(4);
            return true;
        case IDC_LU_BEAM:
            m_iLed = static_cast<int16_t>(IsDlgButtonChecked(IDC_LU_BEAM) ? 1 : 0);
            m_bChanged = 1;
            return true;
        case IDC_LU_DOWN:
            Step(-1);
            return true;
        case IDC_LU_UP:
            Step(1);
            return true;
        case IDC_LU_OK:
        case platform::IDOK:
            OnOK();
            return true;
        case IDC_LU_CANCEL:
        case platform::IDCANCEL:
            OnCancel();
            return true;
        case IDC_LU_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        case IDC_LU_TUNE:
            // Tuning closes the dialog with the same gain check and the same IDOK as the OK
            // button; this flag is what tells the caller the difference.
            m_bTuneRequested = 1;
            OnOK();
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

bool CLightUnitDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    const int focus = FocusId();
    switch (msg.wParam) {
        case platform::VK_F1:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        case platform::VK_RETURN:
            // Enter acts on the focused button for Cancel, the arrows and Help, and means OK
            // everywhere else, including in the gain field.
            switch (focus) {
                case static_cast<int>(IDC_LU_CANCEL):
                    OnCancel();
                    return true;
                case static_cast<int>(IDC_LU_DOWN):
                    Step(-1);
                    return true;
                case static_cast<int>(IDC_LU_UP):
                    Step(1);
                    return true;
                case static_cast<int>(IDC_LU_HELP):
                    WinHelp(m_szHelpPath, kHelpContext);
                    return true;
                default:
                    OnOK();
                    return true;
            }
        case platform::VK_ESCAPE: {
            // The first Escape in an edited gain field only restores the stored gain. ShowGain
            // clears the modified mark, so a second Escape cancels the dialog.
            auto* edit = dynamic_cast<platform::Edit*>(GetFocus());
            if (edit && focus == static_cast<int>(IDC_LU_GAIN) && edit->GetModify()) {
                ShowGain();
                return true;
            }
            OnCancel();
            return true;
        }
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}
