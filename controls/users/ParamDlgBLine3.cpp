/*
 * Shows the probe and chamber definition of a parameter set and lets a custom cuvette be edited,
 * while a predefined chamber is displayed with its fields disabled. m_Definition must be filled
 * before the dialog opens, because OnInitDialog reads it and Refresh builds the lists, the
 * enabling and the texts from it. ShowField carries values from the definition to the screen, and
 * CheckField carries typed text back through range checks. Two flags follow the edits: m_bModified
 * is for the caller, and m_bNothingToSave decides whether closing asks about a save. Save copies
 * the definition into a CHqvFile and has it written.
 */
#include "controls/users/ParamDlgBLine3.h"

#include <algorithm>
#include <cctype>

#include "controls/users/CCustomCuvetteDlg.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Ui.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsIntFormat = 19001;
constexpr uint32_t kIdsReal2Format = 19002;
constexpr uint32_t kIdsReal5Format = 19007;
constexpr uint32_t kIdsCaption = 42;
constexpr uint32_t kIdsPARFactorError = 43;
constexpr uint32_t kIdsTransFactorError = 44;
constexpr uint32_t kIdsMaxPARError = 45;
constexpr uint32_t kIdsDeltaCoolError = 47;
constexpr uint32_t kIdsFlowFactorError = 48;
constexpr uint32_t kIdsFlowZeroError = 49;
constexpr uint32_t kIdsAreaError = 58;
constexpr uint32_t kIdsVolumeError = 59;
constexpr uint32_t kIdsPredefined = 85;
constexpr uint32_t kIdsCustom = 86;
constexpr uint32_t kIdsMaxCoolError = 93;
constexpr uint32_t kIdsRadFactorError = 94;
constexpr uint32_t kIdsSaveQuestion = 98;
constexpr uint32_t kIdsReservedDescription = 101;
constexpr uint32_t kIdsNoDescription = 102;
constexpr uint32_t kIdsReservedName = 103;
constexpr uint32_t kIdsNoName = 104;
// Name and description of the undefined custom cuvette, which a saved one
// may not take.
constexpr uint32_t kIdsOther = 20007;
constexpr uint32_t kIdsUndefinedCustom = 20036;

// OnInitDialog sets these as typing limits on the two text fields. CheckText tests no length of
// its own.
constexpr int kNameChars = 24;
constexpr int kDescriptionChars = 49;
// This and the next constant are values of ProbeBaseType. Refresh treats 1 to 3 as cuvettes, so
// the groups do not overlap. kLargeCanopy is compared with ChamberBaseType instead.
constexpr int kClosedChamber = 5;
constexpr int kOpenChamber = 4;
// The 100 litre canopy chamber may run without a flow factor.
constexpr int kLargeCanopy = 20;

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// keep characters above 127 from reaching std::tolower as negative numbers, which it does not
// accept. Bytes are compared one by one.
bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Guards the index into PARFactors and TransmissionFactors. A type outside 0 to 3 must not be used
// as an index, so callers put 0 in its place and take the factor from elsewhere.
bool IsLightType(int lightType) {
    return lightType >= 0 && lightType <= 3;
}

}  // namespace

ParamDlgBLine3::ParamDlgBLine3(platform::Window* parent)
    : CParamDialog(res::dialogs::ChamberParameters(), parent, kCheckMessage, kHelpContext) {
    // Opening a menu does not take the focus from an edit field, so the fields are checked here,
    // before a menu command can work with the definition.
    On(platform::WM_INITMENUPOPUP, [this](uintptr_t, intptr_t) {
        CompleteCheck(true);
        return intptr_t{0};
    });
    OnCommand(kIdChamberBase, platform::CBN_SELCHANGE, [this] { OnChamberBase(); });
    OnCommand(kIdLightType, platform::CBN_SELCHANGE, [this] { ApplyLightType(); });
}

std::string ParamDlgBLine3::Str(uint32_t id) const {
    return Strings().Get(id);
}

// Covers both the cuvette without an id of its own (equal to kCustomUnsaved) and the saved ones
// above it.
bool ParamDlgBLine3::IsCustom() const {
    return m_Definition.ChamberType >= CHqvFile::kCustomUnsaved;
}

// Refresh also uses this list to disable and to show the fields. A new field needs its id here, a
// case in ShowField and one in CheckField, and its enabling for custom cuvettes in Refresh.
const std::vector<uint32_t>& ParamDlgBLine3::CheckOrder() const {
    static const std::vector<uint32_t> order = {
        kIdName,   kIdDescription, kIdDeltaCool,   kIdFlowZero,  kIdFlowFactor, kIdMaxCool,
        kIdMaxPAR, kIdPARFactor,   kIdTransFactor, kIdRadFactor, kIdArea,       kIdVolume};
    return order;
}

bool ParamDlgBLine3::OnInitDialog() {
    m_ChamberCombo.SubclassDlgItem(kIdChamberBase, *this);
    m_LightCombo.SubclassDlgItem(kIdLightType, *this);
    CParamDialog::OnInitDialog();
    // A predefined chamber cannot be written from here, so its save command is grayed. The test
    // uses the definition as it was handed in.
    if (m_Definition.ChamberType < CHqvFile::kCustomUnsaved) {
        if (platform::Menu* menu = GetMenu()) {
            menu->EnableMenuItem(kIdSave, platform::MF_BYCOMMAND | platform::MF_GRAYED);
        }
    }
    m_bValidating = 0;
    GetDlgItemAs<platform::Edit>(kIdName)->LimitText(kNameChars);
    GetDlgItemAs<platform::Edit>(kIdDescription)->LimitText(kDescriptionChars);
    Refresh(1);
    // Refresh can set m_bModified while it fills the lists, so the flags are reset after it. From
    // here on they stand for what happens in the open dialog.
    m_bModified = 0;
    m_bNothingToSave = 1;
    m_bOK = 0;
    ResetPendingChecks();
    return true;
}

// Rebuilds the whole dialog from m_Definition. The order matters: the lists are filled first, then
// the controls are enabled or disabled, and the light type is applied last because ApplyLightType
// looks at whether its list is enabled.
void ParamDlgBLine3::Refresh(int bReloadNames) {
    ProbeDefinition& d = m_Definition;
    m_ChamberCombo.Fill(m_AppPath, d.ProbeBaseType, d.ChamberBaseType, 0);
    // When this returns 1, the base type is read back from the list's current entry, so that the
    // stored type and the selected one agree.
    if (m_ChamberCombo.RemoveUndefinedCustom() == 1) {
        d.ChamberBaseType =
            static_cast<int32_t>(m_ChamberCombo.GetItemData(m_ChamberCombo.GetCurSel()));
        m_bModified = 1;
    }

    platform::Host& host = GetUi()->GetHost();
    CHqvFile probe(host, m_AppPath);
    probe.SetProbeType(d.ProbeBaseType);
    SetDlgItemText(kIdProbeName, probe.m_ProbeName);

    // OnChamberBase passes 0 here: the names belong to the cuvette and not to its base type, and
    // reading them again would replace a changed name that is not yet in the file.
    if (bReloadNames == 1) {
        // A custom cuvette missing from the file keeps the names it has.
        CHqvFile names(host, m_AppPath);
        if (names.SetChamberType(d.ProbeBaseType, d.ChamberType, d.LightType, 0) == 0) {
            d.Name = names.m_ChamberName;
            d.Description = names.m_ChamberDescription;
        }
        ShowField(kIdName);
        ShowField(kIdDescription);
    }

    m_NameLabel = d.ChamberType > CHqvFile::kCustomUnsaved ? "Name [CC]" : "Name";
    SetDlgItemText(kIdNameLabel, m_NameLabel);

    m_LightCombo.Fill(d.ProbeBaseType, d.ChamberBaseType, d.LightType);

    const bool custom = IsCustom();
    const bool cuvette = d.ProbeBaseType >= 1 && d.ProbeBaseType <= 3;
    auto enable = [this](uint32_t id, bool on) { GetDlgItem(id)->EnableWindow(on); };
    // What can be edited depends on the probe base type. With type 2 it is the cooling, PAR,
    // radiation, transmission and flow fields plus the options button; with type 5 only area and
    // volume; with type 4 and chamber base 20 only the two flow fields. Name, description and base
    // list are open in each case.
    if (custom) {
        enable(kIdName, true);
        enable(kIdDescription, true);
        enable(kIdChamberBase, true);
        enable(kIdArea, d.ProbeBaseType == kClosedChamber);
        enable(kIdVolume, d.ProbeBaseType == kClosedChamber);
        for (uint32_t id : {kIdDeltaCool, kIdMaxCool, kIdMaxPAR, kIdRadFactor, kIdPARFactor,
                            kIdTransFactor, kIdCustomOptions}) {
            enable(id, cuvette);
        }
        const bool flow =
            cuvette || (d.ProbeBaseType == kOpenChamber && d.ChamberBaseType == kLargeCanopy);
        enable(kIdFlowZero, flow);
        enable(kIdFlowFactor, flow);
    } else {
        for (uint32_t id : CheckOrder()) {
            enable(id, false);
        }
        enable(kIdChamberBase, false);
        enable(kIdLightType, false);
        enable(kIdCustomOptions, false);
    }
    // With a predefined chamber there are no edits to give up, so only OK stays enabled.
    enable(kIdCancel, custom);
    SetWindowText(platform::Format(Str(kIdsCaption).c_str(),
                                   Str(custom ? kIdsCustom : kIdsPredefined).c_str()));

    for (uint32_t id : CheckOrder()) {
        ShowField(id);
    }
    ApplyLightType();
    ShowField(kIdVolume);
    ShowField(kIdArea);
}

void ParamDlgBLine3::ApplyLightType() {
    ProbeDefinition& d = m_Definition;
    // A disabled list offers no choice, so the stored light type stands. An enabled list without a
    // selection leaves everything as it is.
    if (m_LightCombo.IsWindowEnabled()) {
        if (m_LightCombo.GetCurSel() < 0) {
            return;
        }
        const auto selected = static_cast<int32_t>(m_LightCombo.GetLightType());
        if (selected != d.LightType) {
            m_bModified = 1;
            d.LightType = selected;
        }
    }
    // Light type 2 takes TransmissionFactors[2] and PARFactors[2]. Type 7 is unknown and gets 0.3
    // and 1.0; slot 0 is then only a valid index that is never read.
    const bool known = IsLightType(d.LightType);
    const auto slot = static_cast<size_t>(known ? d.LightType : 0);
    d.Transmission = known ? d.TransmissionFactors[slot] : 0.3f;
    d.fPARX = known ? d.PARFactors[slot] : 1.0f;
    ShowField(kIdTransFactor);
    ShowField(kIdPARFactor);
}

void ParamDlgBLine3::OnChamberBase() {
    const int sel = m_ChamberCombo.GetCurSel();
    if (sel < 0) {
        return;
    }
    const auto chamberBase = static_cast<int32_t>(m_ChamberCombo.GetItemData(sel));
    CHqvFile hqv(GetUi()->GetHost(), m_AppPath);
    // Loads the definition of the chosen base type into hqv. The copy made from it replaces
    // m_Definition only after this cuvette's own values have been put back, since those are still
    // read from the old one.
    hqv.SelectProbe(m_Definition.ProbeBaseType, chamberBase);
    // The constants of the new base type; what makes this cuvette itself
    // stays.
    ProbeDefinition next = hqv.m_Definition;
    next.Name = m_Definition.Name;
    next.Description = m_Definition.Description;
    next.ChamberType = m_Definition.ChamberType;
    next.SerialNumber = m_Definition.SerialNumber;
    next.ProbeBaseType = m_Definition.ProbeBaseType;
    next.BoundaryLayer = m_Definition.BoundaryLayer;
    next.ChamberBaseType = chamberBase;
    m_Definition = next;
    Refresh(0);
    m_bNothingToSave = 0;
    m_bModified = 1;
}

void ParamDlgBLine3::OnCustomOptions() {
    CCustomCuvetteDlg options(this);
    options.m_HelpFile = m_HelpFile;
    options.m_SerialNumber = m_Definition.SerialNumber;
    options.m_ProbeBaseType = m_Definition.ProbeBaseType;
    options.m_BoundaryLayer = m_Definition.BoundaryLayer;
    options.m_LeafArea = m_Definition.LeafArea;
    options.m_BasedOn = GetDlgItemText(kIdProbeName);
    // The values come back only after OK, with a change reported and a serial number above 0.
    // Otherwise the three fields keep what they had, so they change together or not at all.
    if (options.DoModal() == platform::IDOK && options.m_bModified == 1 &&
        options.m_SerialNumber > 0) {
        m_Definition.SerialNumber = options.m_SerialNumber;
        m_Definition.BoundaryLayer = options.m_BoundaryLayer;
        m_Definition.LeafArea = options.m_LeafArea;
        m_bModified = 1;
        m_bNothingToSave = 0;
    }
}

int ParamDlgBLine3::Save() {
    CHqvFile hqv(GetUi()->GetHost(), m_AppPath);
    // An unsaved cuvette gets its id before the definition is copied into hqv, so the id is
    // written with it. One that already has another id keeps it, and saving again passes the same
    // id.
    if (m_Definition.ChamberType == CHqvFile::kCustomUnsaved) {
        const int id = hqv.GetNextFreeId();
        if (id < 999) {
            MessageBox("Could not get a new index for hqv file", {}, platform::MB_OK);
            // Leaving here does not touch m_bNothingToSave, so a pending change still brings up
            // the save question.
            return 0;
        }
        m_Definition.ChamberType = id;
    }
    hqv.m_Definition = m_Definition;
    const int result = hqv.DoSave();
    m_bNothingToSave = 1;
    if (result != 1) {
        // Not every failure of the file shows a message of its own.
        MessageBox(platform::Format("Could not save the Chamber Constants to\n%s",
                                    hqv.GetFilePath().c_str()),
                   {}, platform::MB_OK | platform::MB_ICONWARNING);
    }
    return result;
}

int ParamDlgBLine3::SaveQuestion() {
    if (m_bNothingToSave == 1) {
        return platform::IDNO;
    }
    return MessageBox(Str(kIdsSaveQuestion), {},
                      platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
}

void ParamDlgBLine3::OkPressed() {
    // A field that fails its check keeps the dialog open. This must come before the save question,
    // so that Save gets checked values.
    if (!CompleteCheck(true)) {
        return;
    }
    if (SaveQuestion() == platform::IDYES) {
        Save();
    }
    m_bOK = 1;
    EndDialog(platform::IDOK);
}

void ParamDlgBLine3::CancelPressed() {
    FocusMove(kIdCancel);
    // The fields are checked only after a Yes, since a No drops the edits anyway. The dialog
    // returns IDCANCEL even when the definition was saved.
    if (SaveQuestion() == platform::IDYES && CompleteCheck(false)) {
        Save();
    }
    EndDialog(platform::IDCANCEL);
}

void ParamDlgBLine3::OnSaveCommand() {
    if (CompleteCheck(true)) {
        Save();
    }
}

bool ParamDlgBLine3::ChecksOnLeaving(uint32_t id) {
    // Name and description are checked only when they were typed into.
    if (id != kIdName && id != kIdDescription) {
        return true;
    }
    const auto* edit = GetDlgItemAs<platform::Edit>(id);
    // ShowField clears the modify flag, so a name or description that was only displayed raises no
    // message when the focus passes through it.
    return edit && edit->GetModify();
}

bool ParamDlgBLine3::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::BN_CLICKED) {  // also a menu command
        switch (id) {
            case kIdSave:
                OnSaveCommand();
                return true;
            default:
                break;
        }
    }
    return CParamDialog::OnCommandMessage(wParam, lParam);
}

bool ParamDlgBLine3::OwnButtonPressed(uint32_t id) {
    // Answers true only for the button handled here; false tells the caller that the id is not one
    // of this dialog's own buttons.
    if (id != kIdCustomOptions) {
        return false;
    }
    OnCustomOptions();
    return true;
}

void ParamDlgBLine3::ShowField(uint32_t id) {
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!edit) {
        return;
    }
    const ProbeDefinition& d = m_Definition;
    auto real = [this](uint32_t format, float value) {
        return platform::Format(Str(format).c_str(), static_cast<double>(value));
    };
    std::string text;
    switch (id) {
        case kIdName:
            text = d.Name;
            break;
        case kIdDescription:
            text = d.Description;
            break;
        case kIdPARFactor:
            text = real(kIdsReal2Format, d.fPARX);
            break;
        case kIdTransFactor:
            text = real(kIdsReal2Format, d.Transmission);
            break;
        case kIdFlowZero:
            text = real(kIdsReal2Format, d.fFlowZero);
            break;
        case kIdMaxCool:
            text = real(kIdsReal2Format, d.fMaxCool);
            break;
        case kIdFlowFactor:
            text = real(kIdsReal5Format, d.fFlowX);
            break;
        case kIdDeltaCool:
            text = real(kIdsReal2Format, d.fDeltaCool);
            break;
        case kIdMaxPAR:
            // fMaxQ is checked as a whole number by CheckIntField, so it takes the integer format
            // and no conversion to double.
            text = platform::Format(Str(kIdsIntFormat).c_str(), d.fMaxQ);
            break;
        case kIdRadFactor:
            text = real(kIdsReal2Format, d.fRadX);
            break;
        case kIdVolume:
            text = real(kIdsReal2Format, d.Volume);
            break;
        case kIdArea:
            text = real(kIdsReal2Format, d.Area);
            break;
        default:
            return;
    }
    edit->SetWindowText(text);
    // Text written by the dialog does not count as typed input; ChecksOnLeaving relies on this
    // flag.
    edit->SetModify(false);
}

int ParamDlgBLine3::CheckText(uint32_t id, int afterFocusLoss) {
    const int focus = FocusTest();
    // Someone on the way to Cancel should not be stopped by a warning. On the way to OK the check
    // can wait, because OkPressed runs CompleteCheck itself.
    if (focus == static_cast<int>(kIdCancel) ||
        (focus == static_cast<int>(kIdOK) && afterFocusLoss == 1)) {
        return 1;
    }
    const bool name = id == kIdName;
    const std::string text = GetDlgItemText(id);
    int answer = 0;
    if (text.empty()) {
        // An empty name offers only OK, so the person is sent back to the field. An empty
        // description and the reserved texts also offer Cancel, which puts the stored text back.
        answer = name ? MessageBox(Str(kIdsNoName), {}, platform::MB_OK | platform::MB_ICONWARNING)
                      : MessageBox(Str(kIdsNoDescription), {},
                                   platform::MB_OKCANCEL | platform::MB_ICONWARNING);
    } else if (EqualNoCase(text, Str(name ? kIdsOther : kIdsUndefinedCustom))) {
        answer = MessageBox(
            platform::Format(Str(name ? kIdsReservedName : kIdsReservedDescription).c_str(),
                             text.c_str()),
            {}, platform::MB_OKCANCEL | platform::MB_ICONWARNING);
    } else {
        // Text equal to the stored one passes without setting the flags, so leaving a field
        // unchanged does not lead to a save question.
        std::string& stored = name ? m_Definition.Name : m_Definition.Description;
        if (text != stored) {
            stored = text;
            m_bModified = 1;
            m_bNothingToSave = 0;
            GetDlgItemAs<platform::Edit>(id)->SetModify(false);
        }
        return 1;
    }
    if (answer == platform::IDCANCEL) {
        ShowField(id);
    } else {
        // Reached when the person wants to correct the entry: the focus goes back to the field,
        // and the 0 returned below reports the failed check.
        FocusDrop();
        FocusMove(id);
    }
    return 0;
}

int ParamDlgBLine3::CheckNumber(uint32_t id, int afterFocusLoss, float& stored, float minimum,
                                float maximum, uint32_t messageId) {
    // Keeps the old value because CheckFloatField writes into stored. Only an accepted value that
    // differs makes the save question necessary; typing the same number again does not.
    const float before = stored;
    const int result = CheckFloatField(id, afterFocusLoss, stored, minimum, maximum, messageId);
    if (result == 1 && stored != before) {
        m_bNothingToSave = 0;
    }
    return result;
}

int ParamDlgBLine3::CheckField(uint32_t id, int afterFocusLoss) {
    ProbeDefinition& d = m_Definition;
    switch (id) {
        case kIdName:
        case kIdDescription:
            return CheckText(id, afterFocusLoss);
        case kIdDeltaCool:
            return CheckNumber(id, afterFocusLoss, d.fDeltaCool, 1.0f, 50.0f, kIdsDeltaCoolError);
        case kIdFlowZero:
            return CheckNumber(id, afterFocusLoss, d.fFlowZero, 0.0f, 50000.0f, kIdsFlowZeroError);
        case kIdFlowFactor:
            // A flow factor of 0 is within the range for chamber base 20. For other base types the
            // range starts at 0.1, so 0.05 is too low there.
            return CheckNumber(id, afterFocusLoss, d.fFlowX,
                               d.ChamberBaseType == kLargeCanopy ? 0.0f : 0.1f, 1000.0f,
                               kIdsFlowFactorError);
        case kIdMaxCool:
            return CheckNumber(id, afterFocusLoss, d.fMaxCool, 100.0f, 255.0f, kIdsMaxCoolError);
        case kIdMaxPAR: {
            const int32_t before = d.fMaxQ;
            const int result =
                CheckIntField(id, afterFocusLoss, d.fMaxQ, 1000, 2000, kIdsMaxPARError);
            if (result == 1 && d.fMaxQ != before) {
                m_bNothingToSave = 0;
            }
            return result;
        }
        case kIdPARFactor:
        case kIdTransFactor: {
            // Kept per light type; the selected one follows.
            const bool par = id == kIdPARFactor;
            const bool known = IsLightType(d.LightType);
            const auto slot = static_cast<size_t>(known ? d.LightType : 0);
            float& selected = par ? d.fPARX : d.Transmission;
            // The check works on a copy, so the factor of the light type and the selected factor
            // change together, and only after a pass. With light type 2, an accepted PAR factor of
            // 1.2 goes into PARFactors[2] and fPARX. With an unknown type only fPARX or
            // Transmission is set.
            float value =
                known ? (par ? d.PARFactors[slot] : d.TransmissionFactors[slot]) : selected;
            const int result =
                par ? CheckNumber(id, afterFocusLoss, value, 0.1f, 5.0f, kIdsPARFactorError)
                    : CheckNumber(id, afterFocusLoss, value, 0.1f, 0.4f, kIdsTransFactorError);
            if (result == 1) {
                if (known) {
                    (par ? d.PARFactors[slot] : d.TransmissionFactors[slot]) = value;
                }
                selected = value;
            }
            return result;
        }
        case kIdRadFactor:
            return CheckNumber(id, afterFocusLoss, d.fRadX, 0.5f, 5.0f, kIdsRadFactorError);
        case kIdArea:
            return CheckNumber(id, afterFocusLoss, d.Area, 1.0f, 100000.0f, kIdsAreaError);
        case kIdVolume:
            return CheckNumber(id, afterFocusLoss, d.Volume, 1.0f, 100000.0f, kIdsVolumeError);
        default:
            return 1;
    }
}
