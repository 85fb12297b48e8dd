/*
 * Runs two dialogs: one to choose the next fluorescence calculation or start an adaptation, and
 * one that explains what the adaptations give. Run copies the caller's values and state into the
 * first dialog, and UpdateButtons derives from the adaptation type, the state flags and the PAR
 * set point which buttons are open. A calculation button closes it through OnCalcButton after the
 * light checks; the adaptation button closes it with the repeat flag set. In the second dialog
 * ShowType sets up the endings of an adaptation, and UpdateChecks shows the measurements that can
 * follow.
 */
#include "controls/fluorescence/CCalcTypeDlg.h"

#include "controls/fluorescence/CGlimmetCtrl.h"
#include "platform/core/Text.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace {

using namespace res::dialogs;
using Flags = CalcStateFlags;

// Indexed by calculation type code, in the order of the type combo: 4 is Fo' and gives
// IDC_CT_FOPRIME. ButtonOf and the click loop both rely on this order.
constexpr uint32_t kCalcButtons[] = {IDC_CT_FO,   IDC_CT_FS,      IDC_CT_FVFM,
                                     IDC_CT_PSII, IDC_CT_FOPRIME, IDC_CT_PSR};

}  // namespace

CCalcTypeDlg::CCalcTypeDlg(platform::Window* parent) : platform::Dialog(CalcType(), parent) {}

int CCalcTypeDlg::Run(CGlimmetCtrl* control, const CalcChoiceValues& values, int currentKind,
                      const CalcStateFlags& state, int tuned, int32_t parSetPoint,
                      const std::string& helpPath) {
    // The two La kinds have no button of their own and are shown as their plain counterparts. Any
    // other kind outside 0 to 5 leaves the type of the previous run in place.
    if (currentKind >= 0 && currentKind <= 5) {
        m_iCalcType = currentKind;
    } else if (currentKind == kFluorTypeLaPsii) {
        m_iCalcType = kFluorTypePsii;
    } else if (currentKind == kFluorTypeLaFoPrime) {
        m_iCalcType = kFluorTypeFoPrime;
    }
    m_pCtrl = control;
    m_values = values;
    // The LED is set on in the dialog's copy, whatever the caller passed.
    m_values.led = 1;
    m_state = state;
    m_bTuned = tuned;
    m_iParSetPoint = parSetPoint;
    m_szHelpPath = helpPath;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

// Returns 0 for a type without a button, including the -1 of an empty combo selection; callers
// test for it before using the id.
uint32_t CCalcTypeDlg::ButtonOf(int type) {
    return type >= 0 && type <= 5 ? kCalcButtons[type] : 0;
}

bool CCalcTypeDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_calcCombo.SubclassDlgItem(IDC_CT_CALC_TYPE, *this);
    m_adaptationCombo.SubclassDlgItem(IDC_CT_ADAPTATION_TYPE, *this);
    // Cleared at each opening because the object may be run again; after OK the caller tells by
    // this flag whether an adaptation or a calculation was asked for.
    m_bRepeatAdaptation = 0;
    m_calcCombo.Fill(m_iCalcType);
    m_adaptationCombo.Fill(m_values.adaptationType);
    SetAdaptationCaption();
    UpdateButtons();
    if (m_state.flags[Flags::kRunning] || m_state.flags[Flags::kSatisfied]) {
        if (const uint32_t id = ButtonOf(m_iCalcType)) {
            MakeDefault(id);
        }
        // False tells the dialog manager that the focus has been set here, so it does not move it
        // to the first control.
        return false;
    }
    return true;
}

// Sets the caption for the adaptation type. For types 0 to 2 UpdateButtons, called after this,
// settles whether the button is enabled; for an unknown type it leaves the button alone, so the
// disabling here holds.
void CCalcTypeDlg::SetAdaptationCaption() {
    platform::Window* button = GetDlgItem(IDC_CT_ADAPTATION);
    switch (m_values.adaptationType) {
        case 0:
            button->SetWindowText("OK");
            button->EnableWindow(true);
            break;
        case 1:
        case 2:
            button->SetWindowText(
                platform::Format("Start %s", CAdaptationCombo::Name(m_values.adaptationType)));
            break;
        default:
            button->EnableWindow(false);
            break;
    }
}

// Makes the button answer Enter and also moves the focus to it, since a focused push button would
// otherwise take Enter for itself.
void CCalcTypeDlg::MakeDefault(uint32_t id) {
    SetDefID(id);
    GotoDlgCtrl(GetDlgItem(id));
}

// Closes every calculation button and clears the hints first, so the branches below need only open
// what applies. It must run again whenever the adaptation type or the flags change.
void CCalcTypeDlg::UpdateButtons() {
    for (uint32_t id : kCalcButtons) {
        GetDlgItem(id)->EnableWindow(false);
    }
    for (uint32_t id : {IDC_CT_FOPRIME_TEXT, IDC_CT_FO_TEXT, IDC_CT_FVFM_TEXT, IDC_CT_FS_TEXT}) {
        SetDlgItemText(id, "");
    }
    auto enable = [this](uint32_t id) { GetDlgItem(id)->EnableWindow(true); };
    const int type = m_values.adaptationType;
    const bool running = m_state.flags[Flags::kRunning] != 0;
    const bool satisfied = m_state.flags[Flags::kSatisfied] != 0;
    if (type == 1 || type == 2) {
        GetDlgItem(IDC_CT_ADAPTATION)->EnableWindow(!running);
        // During dark adaptation Fo can be measured and Fv/Fm ends the adaptation; during far red
        // adaptation the pair is Fs and Fo'. Running is tested before satisfied, so it wins when
        // both are set.
        if (running) {
            const uint32_t calc = type == 1 ? IDC_CT_FO : IDC_CT_FS;
            const uint32_t end = type == 1 ? IDC_CT_FVFM : IDC_CT_FOPRIME;
            enable(calc);
            enable(end);
            SetDlgItemText(type == 1 ? IDC_CT_FO_TEXT : IDC_CT_FS_TEXT, "Calc");
            SetDlgItemText(type == 1 ? IDC_CT_FVFM_TEXT : IDC_CT_FOPRIME_TEXT, "End Adapt");
        } else if (satisfied) {
            enable(IDC_CT_FS);
            enable(IDC_CT_PSII);
            // The paired calculation and Fo' are opened after dark adaptation only, and Fo' also
            // needs a phiPSII result already received.
            if (type == 1) {
                enable(IDC_CT_PSR);
                if (m_state.flags[Flags::kPsii]) {
                    enable(IDC_CT_FOPRIME);
                } else {
                    SetDlgItemText(IDC_CT_FOPRIME_TEXT, "Needs phiPSII");
                }
            }
        } else {
            MakeDefault(IDC_CT_ADAPTATION);
        }
    } else if (type == 0) {
        // The hint stands at the measurement that is ruled out. With a set point of 0, Fs shows
        // "PAR = 0" and Fo is the one to open; with 200, Fo shows "PAR > 0" and Fs opens. The
        // button itself opens once the state is satisfied.
        const bool dark = m_iParSetPoint <= 0;
        SetDlgItemText(dark ? IDC_CT_FS_TEXT : IDC_CT_FO_TEXT, dark ? "PAR = 0" : "PAR > 0");
        GetDlgItem(IDC_CT_ADAPTATION)->EnableWindow(!satisfied);
        if (satisfied) {
            SetDefID(IDC_CT_FS);
            const uint32_t id = dark ? IDC_CT_FO : IDC_CT_FS;
            enable(id);
            GotoDlgCtrl(GetDlgItem(id));
        } else {
            MakeDefault(IDC_CT_ADAPTATION);
        }
    }
}

void CCalcTypeDlg::OnCalcButton(int type) {
    if (type == kFluorTypeFvFm || type == kFluorTypePsii || type == kFluorTypePaired) {
        // These three kinds are all checked against the pulse intensity of the Fv/Fm set. The set
        // point may exceed it by up to 100: with an intensity of 3000, 3100 passes and 3101 is
        // refused. A refusal leaves the dialog open with the type unchanged.
        const int intensity = m_values.calcParams[kFluorTypeFvFm].Intensity;
        if (m_iParSetPoint > intensity + 100) {
            MessageBox(
                platform::Format("Current PELNO Actinic Light Setting [%d]\r\nexceeds "
                                 "Saturating Pulse [%d].\r\n\r\nUnable to perform "
                                 "Calculation",
                                 m_iParSetPoint, intensity));
            return;
        }
        if (!m_bTuned) {
            MessageBox("KFL has not been LED Tuned.\r\n\r\nUnable to perform Calculation");
            return;
        }
    }
    m_iCalcType = type;
    EndDialog(platform::IDOK);
}

bool CCalcTypeDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (id == IDC_CT_CALC_TYPE || id == IDC_CT_ADAPTATION_TYPE) {
        // Other combo notifications are taken as handled without any action, so they do not reach
        // the button code below.
        if (code != platform::CBN_SELCHANGE) {
            return true;
        }
        if (id == IDC_CT_CALC_TYPE) {
            m_iCalcType = m_calcCombo.GetSelectedCode();
            // Cancel becomes the default first, so Enter does not start the former calculation if
            // the new selection has no button.
            SetDefID(IDC_CT_CANCEL);
            if (const uint32_t button = ButtonOf(m_iCalcType)) {
                MakeDefault(button);
            }
        } else {
            const int type = m_adaptationCombo.GetSelectedCode();
            if (type >= 0 && type <= 2) {
                m_values.adaptationType = static_cast<int16_t>(type);
                // The flags describe the adaptation chosen before. Clearing them in the dialog's
                // copy closes the calculation buttons and offers the start of the new adaptation.
                m_state.flags[Flags::kRunning] = 0;
                m_state.flags[Flags::kSatisfied] = 0;
                SetAdaptationCaption();
                UpdateButtons();
            }
        }
        return true;
    }
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    for (int type = 0; type <= 5; ++type) {
        if (id == kCalcButtons[type]) {
            OnCalcButton(type);
            return true;
        }
    }
    switch (id) {
        case IDC_CT_CALC_OPTIONS:
        case IDC_CT_KFL_OPTIONS:
            if (m_pCtrl != nullptr) {
                // The options dialog works on a copy, which replaces the values only when the
                // control returns 1; on any other result the edits are dropped.
                CalcChoiceValues edited = m_values;
                if (m_pCtrl->RunOptionsDialog(id == IDC_CT_CALC_OPTIONS ? 1 : 2, edited,
                                              m_iCalcType) == 1) {
                    m_values = edited;
                }
            }
            return true;
        case IDC_CT_EXPLAIN: {
            CCalcExplainDlg explain(this);
            explain.Run(m_values.adaptationType);
            return true;
        }
        case IDC_CT_ADAPTATION:
            // Both this button and a calculation button end with IDOK; the flag is what sets them
            // apart for the caller.
            m_bRepeatAdaptation = 1;
            EndDialog(platform::IDOK);
            return true;
        case IDC_CT_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        case IDC_CT_CANCEL:
        case platform::IDCANCEL:
            EndDialog(platform::IDCANCEL);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

// --- the explanation ------------------------------------------------------------

CCalcExplainDlg::CCalcExplainDlg(platform::Window* parent)
    : platform::Dialog(CalcExplain(), parent) {}

int CCalcExplainDlg::Run(int adaptationType) {
    // An unknown type falls back to dark adaptation, because ShowType uses the type as an index
    // into its descriptions.
    m_iAdaptationType = adaptationType >= 0 && adaptationType <= 2 ? adaptationType : 1;
    return DoModal();
}

// Kinds 3 and 4 give fewer values after far red adaptation than after dark, and "Error" with no
// adaptation. Kind 100 stands for no ending measurement and gives an empty text.
std::string CCalcExplainDlg::Gives(int kind, int adaptationType) {
    switch (kind) {
        case 0:
            return "Fo [If PAR = 0]";
        case 1:
            return "Fs [If PAR > 0]";
        case 2:
            return "Fo,Fm,Fv,Fv/Fm";
        case 3:
            if (adaptationType == 0) {
                break;
            }
            return adaptationType == 1 ? "Fs,Fm',phiPS2,qP,qNP,NPQ,ETR" : "Fs,Fm',phiPS2,qP,ETR";
        case 4:
            if (adaptationType == 0) {
                break;
            }
            return adaptationType == 1 ? "Fo',Fv',Fv'/Fm'" : "Fo'";
        case 5:
            return "phiPSII   \t[Fs,Fm',phiPSII,pP,pNP,NPQ,ETR]\r\nFo' Prime\t[Fo',Fv',Fv'/Fm']";
        case 100:
            return "";
        default:
            break;
    }
    return "Error";
}

bool CCalcExplainDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_typeCombo.SubclassDlgItem(IDC_CE_TYPE, *this);
    m_typeCombo.Fill(m_iAdaptationType);
    ShowType(m_iAdaptationType);
    return true;
}

// The type must be 0 to 2. The ending kind has to be set before UpdateChecks, which reads it
// together with the type.
void CCalcExplainDlg::ShowType(int type) {
    static const char* const kDescriptions[] = {
        "\r\n\r\nAllows only Steady State fluorescence to be measured.",
        "Actinic Light and Modulation Beam are turned off.\r\nAdaptation is ended with an Fv/Fm "
        "or Fo measurement, after which Actinic Light is turned on.",
        "Actinic Light and Modulation Beam are enabled.\r\nAdaptation is ended with an Fo Prime "
        "measurement.",
    };
    m_iAdaptationType = type;
    SetDlgItemText(IDC_CE_DESCRIPTION, platform::Format("\t%s\r\n%s", CAdaptationCombo::Name(type),
                                                        kDescriptions[type]));
    m_typeCombo.Select(type);
    auto* ends = GetDlgItemAs<platform::ComboBox>(IDC_CE_END_KIND);
    ends->ResetContent();
    // Dark adaptation has two endings and starts with Fv/Fm; far red has one, so its list is
    // filled but disabled. With no adaptation the list is empty and the kind is 100.
    if (type == 1) {
        ends->SetItemData(ends->AddString("Fo"), 0);
        ends->SetItemData(ends->AddString("Fv/Fm"), 2);
        ends->SetCurSel(1);
        m_iEndKind = 2;
    } else if (type == 2) {
        ends->SetItemData(ends->AddString("Fo'"), 4);
        ends->SetCurSel(0);
        m_iEndKind = 4;
    } else {
        m_iEndKind = 100;
    }
    ends->EnableWindow(type == 1);
    UpdateChecks();
}

void CCalcExplainDlg::ShowCheck(uint32_t box, uint32_t text, bool shown, bool enabled,
                                const std::string& said) {
    platform::Window* b = GetDlgItem(box);
    b->ShowWindow(shown ? platform::SW_SHOW : platform::SW_HIDE);
    // A hidden box is disabled as well, so it cannot be reached by keyboard.
    b->EnableWindow(shown && enabled);
    platform::Window* t = GetDlgItem(text);
    t->ShowWindow(shown ? platform::SW_SHOW : platform::SW_HIDE);
    t->SetWindowText(shown ? said : "");
}

void CCalcExplainDlg::UpdateChecks() {
    const int type = m_iAdaptationType;
    SetDlgItemText(IDC_CE_GIVES, platform::Format("Gives: %s", Gives(m_iEndKind, type).c_str()));
    for (uint32_t box : {IDC_CE_FO, IDC_CE_FS, IDC_CE_PSII, IDC_CE_FOPRIME, IDC_CE_PSR}) {
        CheckDlgButton(box, 0);
    }
    auto gives = [type](int kind) { return "Gives : " + Gives(kind, type); };
    // Most follow-up measurements depend on ending dark adaptation with Fv/Fm. Ending it with Fo
    // leaves just Fs shown, far red shows Fs and phiPSII, and no adaptation shows Fs and Fo.
    const bool fvfmEnd = type == 1 && m_iEndKind == 2;
    ShowCheck(IDC_CE_FS, IDC_CE_FS_TEXT, true, true, gives(1));
    ShowCheck(IDC_CE_FO, IDC_CE_FO_TEXT, type == 0 || fvfmEnd, true, gives(0));
    // The paired text is a small table of two rows with its own headings, so it goes without the
    // "Gives : " prefix.
    ShowCheck(IDC_CE_PSR, IDC_CE_PSR_TEXT, fvfmEnd, true, Gives(5, type));
    ShowCheck(IDC_CE_PSII, IDC_CE_PSII_TEXT, fvfmEnd || type == 2, true, gives(3));
    ShowCheck(IDC_CE_FOPRIME, IDC_CE_FOPRIME_TEXT, fvfmEnd, false, "Requires phiPSII");
}

bool CCalcExplainDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (id == IDC_CE_TYPE || id == IDC_CE_END_KIND) {
        if (code == platform::CBN_SELCHANGE) {
            if (id == IDC_CE_TYPE) {
                const int type = m_typeCombo.GetSelectedCode();
                if (type >= 0 && type <= 2) {
                    ShowType(type);
                }
            } else {
                auto* ends = GetDlgItemAs<platform::ComboBox>(IDC_CE_END_KIND);
                // Without a selection there is no item data to read, so the ending kind stays as
                // it was.
                if (ends->GetCurSel() >= 0) {
                    m_iEndKind = static_cast<int32_t>(ends->GetItemData(ends->GetCurSel()));
                    UpdateChecks();
                }
            }
        }
        return true;
    }
    if (id == IDC_CE_PSII && code == platform::BN_CLICKED) {
        const bool checked = IsDlgButtonChecked(IDC_CE_PSII) != 0;
        // Ticking phiPSII opens Fo' and replaces its requirement by what it gives; clearing the
        // tick puts both back as UpdateChecks set them.
        GetDlgItem(IDC_CE_FOPRIME)->EnableWindow(checked);
        SetDlgItemText(IDC_CE_FOPRIME_TEXT,
                       checked ? "Gives : " + Gives(4, m_iAdaptationType) : "Requires phiPSII");
        return true;
    }
    return platform::Dialog::OnCommandMessage(wParam, lParam);
}
