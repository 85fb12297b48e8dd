/*
 * Lets a person edit the recording setup held in the dialog's public members. OnInitDialog shows
 * the members, the command handlers write each choice straight back and set m_bChanged, and the
 * number edits go through ValidateEdit before their value is taken. OnOK checks all the numbers
 * and, if treatments are used, the treatment file before it closes. Treatment editing happens
 * outside: the request goes out through the owning control and the choice returns through
 * NewTrtInfo while the dialog stays open. Cancel does not restore the members, so the caller must
 * ignore them unless the result is OK.
 */
#include "controls/soil/CClosedSystemSetupDlg.h"

#include "controls/soil/CBrevikCtrl.h"
#include "controls/soil/CGraphOptionsDlg.h"
#include "controls/soil/CheckedValue.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "resources/BrevikStrings.h"
#include "resources/dialogs/BrevikDialogs.h"

namespace {

using namespace res::brevik;

// The edits that OnInitDialog fills through ShowValue. Each needs its own case in LimitsOf and
// ValueOf, except the CO2 change, which is the default there.
constexpr uint32_t kEdits[] = {CClosedSystemSetupDlg::IDC_VOLUME, CClosedSystemSetupDlg::IDC_AREA,
                               CClosedSystemSetupDlg::IDC_CO2_CHANGE,
                               CClosedSystemSetupDlg::IDC_MAX_TIME,
                               CClosedSystemSetupDlg::IDC_TEMPERATURE};

// The soil chamber as the probe of the chamber list.
constexpr int kSoilProbe = 5;

}  // namespace

CClosedSystemSetupDlg::CClosedSystemSetupDlg(platform::Window* parent, CBrevikCtrl& owner,
                                             const res::StringTable& strings)
    : CFieldCheckDialog(res::dialogs::BrevikClosedSystemSetup(), parent, UM_VALIDATE_SETUP_EDIT,
                        IDC_OK, IDC_CANCEL,
                        {IDC_VOLUME, IDC_AREA, IDC_CO2_CHANGE, IDC_MAX_TIME, IDC_TEMPERATURE}),
      m_owner(owner),
      m_strings(strings) {
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { WinHelp(m_szHelpFile, kHelpContext); });
    OnCommand(IDC_FILE_MODE, platform::CBN_SELCHANGE, [this] { OnFileModeChanged(); });
    OnCommand(IDC_UNITS_GRAMS, platform::BN_CLICKED, [this] { OnUnits(0); });
    OnCommand(IDC_UNITS_MOLES, platform::BN_CLICKED, [this] { OnUnits(1); });
    OnCommand(IDC_USE_TREATMENTS, platform::BN_CLICKED, [this] { OnUseTreatments(); });
    OnCommand(IDC_TREATMENT, platform::BN_CLICKED, [this] { RequestTreatmentEditor(); });
    OnCommand(IDC_DATA_FILE, platform::BN_CLICKED, [this] { OnDataFile(); });
    OnCommand(IDC_NEW_MEASUREMENT, platform::BN_CLICKED, [this] { OnNewMeasurement(); });
    OnCommand(IDC_GRAPHING, platform::BN_CLICKED, [this] { OnGraphingOptions(); });
}

bool CClosedSystemSetupDlg::OnInitDialog() {
    SetDefID(IDC_OK);
    SetHelpContext(m_szHelpFile, kHelpContext);
    if (auto* modes = GetDlgItemAs<platform::ComboBox>(IDC_FILE_MODE)) {
        modes->ResetContent();
        struct Mode {
            const char* text;
            int32_t data;
        };
        for (const Mode& mode : {Mode{kAppendMode, CBrevikCtrl::kAppendMode},
                                 Mode{kOverwriteMode, CBrevikCtrl::kOverwriteMode},
                                 Mode{kPromptMode, CBrevikCtrl::kPromptMode}}) {
            // The mode is stored as item data, so later code identifies an entry by its data and
            // not by its position or text.
            modes->SetItemData(modes->AddString(mode.text), mode.data);
        }
    }
    // Both flags are cleared before the file mode is checked below, because that check may set
    // m_bChanged again.
    m_bGraphOptionsChanged = 0;
    m_bChanged = 0;
    for (uint32_t id : kEdits) {
        ShowValue(id);
    }
    m_systemType.SubclassDlgItem(IDC_SYSTEM_TYPE, *this);
    m_systemType.Fill(m_szAppPath, kSoilProbe, m_iChamberType, 1);
    // The chamber is shown for information only; its type, volume and area cannot be edited here.
    for (uint32_t id : {IDC_SYSTEM_TYPE, IDC_VOLUME, IDC_AREA}) {
        if (Window* control = GetDlgItem(id)) {
            control->EnableWindow(false);
        }
    }
    if (auto* modes = GetDlgItemAs<platform::ComboBox>(IDC_FILE_MODE)) {
        int found = -1;
        for (int i = 0; i < modes->GetCount(); ++i) {
            if (modes->GetItemData(i) == m_iFileMode) {
                found = i;
            }
        }
        if (found < 0) {
            // A mode the list does not know becomes appending.
            m_iFileMode = CBrevikCtrl::kAppendMode;
            // Marked as changed so that OK carries the corrected mode back to the caller.
            m_bChanged = 1;
            found = 0;
        }
        modes->SetCurSel(found);
    }
    // Any nonzero unit value shows as moles. Both buttons are set explicitly so that exactly one
    // is checked.
    CheckDlgButton(m_iUnits != 0 ? IDC_UNITS_MOLES : IDC_UNITS_GRAMS, 1);
    CheckDlgButton(m_iUnits != 0 ? IDC_UNITS_GRAMS : IDC_UNITS_MOLES, 0);
    CheckDlgButton(IDC_USE_TREATMENTS, m_bUseTreatments ? 1 : 0);
    RefreshFileName();
    RefreshTreatment();
    RefreshEnabling();
    if (platform::Ui* ui = GetUi()) {
        ui->GetHost().BringToFront();
    }
    return true;
}

// The prompt mode is tested first, because a stored file name has no meaning when a new file is
// asked for each time. A file that does not exist yet is shown by the name taken from its path.
std::string CClosedSystemSetupDlg::FileNameText() const {
    if (m_iFileMode == CBrevikCtrl::kPromptMode) {
        return kCreateNewFile;
    }
    if (m_szDataFile.empty()) {
        return kFileNotSet;
    }
    const std::string existing = CFileHelper::GetExistingFileName(m_szDataFile);
    return existing.empty() ? CFileHelper::GetNameFromPath(m_szDataFile) : existing;
}

// Looks at the disk on every call, so the same path can give a different text once the file has
// been created or removed.
std::string CClosedSystemSetupDlg::TreatmentText() const {
    if (!m_bUseTreatments) {
        return kNotUsingTreatments;
    }
    if (m_szTrtFile.empty()) {
        return kTrtFileNotSet;
    }
    if (CFileHelper::FileExists(m_szTrtFile, 0) == 0) {
        return kTrtFileNotFound;
    }
    return CFileHelper::GetExistingFileName(m_szTrtFile);
}

void CClosedSystemSetupDlg::RefreshFileName() {
    SetDlgItemText(IDC_FILE_NAME, FileNameText());
}

void CClosedSystemSetupDlg::RefreshTreatment() {
    SetDlgItemText(IDC_TRT_NAME, TreatmentText());
}

void CClosedSystemSetupDlg::RefreshEnabling() {
    auto enable = [this](uint32_t id, bool on) {
        if (Window* control = GetDlgItem(id)) {
            control->EnableWindow(on);
        }
    };
    // During a session, only New Measurement is enabled in this group. Once the session is given
    // up, that button goes grey and the others open, the treatment button only if treatments are
    // in use.
    const bool free = m_bFileInUse == 0;
    enable(IDC_TREATMENT, free && m_bUseTreatments);
    enable(IDC_DATA_FILE, free);
    enable(IDC_USE_TREATMENTS, free);
    enable(IDC_FILE_MODE, free);
    enable(IDC_NEW_MEASUREMENT, !free);
}

void CClosedSystemSetupDlg::OnFileModeChanged() {
    auto* modes = GetDlgItemAs<platform::ComboBox>(IDC_FILE_MODE);
    if (!modes || modes->GetCurSel() < 0) {
        return;
    }
    const auto mode = static_cast<int32_t>(modes->GetItemData(modes->GetCurSel()));
    // Picking the current mode again does not count as a change, so OK would not cause a needless
    // save.
    if (mode != m_iFileMode) {
        m_iFileMode = mode;
        m_bChanged = 1;
        RefreshFileName();
    }
}

void CClosedSystemSetupDlg::OnUnits(int32_t units) {
    if (units != m_iUnits) {
        m_iUnits = units;
        m_bChanged = 1;
    }
}

void CClosedSystemSetupDlg::OnUseTreatments() {
    const int use = IsDlgButtonChecked(IDC_USE_TREATMENTS) ? 1 : 0;
    if (use != m_bUseTreatments) {
        m_bUseTreatments = use;
        m_bChanged = 1;
    }
    RefreshEnabling();
    RefreshTreatment();
}

void CClosedSystemSetupDlg::RequestTreatmentEditor() {
    m_owner.RequestTreatmentEditor(m_szTrtFile, m_iTrtIndex, m_iTrtId);
}

// Reached through the control's NewTrtInfo, which may be called while the dialog object exists but
// its window does not; the IsWindow test covers that.
void CClosedSystemSetupDlg::NewTrtInfo(const std::string& szTrtFile, int iIndex, int iId) {
    if (!IsWindow()) {
        return;
    }
    if (szTrtFile != m_szTrtFile || iIndex != m_iTrtIndex || iId != m_iTrtId) {
        m_szTrtFile = szTrtFile;
        m_iTrtIndex = static_cast<int16_t>(iIndex);
        m_iTrtId = static_cast<int16_t>(iId);
        m_bChanged = 1;
    }
    // Refreshed even when nothing differs, because the editor may just have created a file that
    // was shown as not found.
    RefreshTreatment();
}

void CClosedSystemSetupDlg::OnDataFile() {
    std::string name;
    // The file selection belongs to the control, and this dialog may be closed by the time it
    // returns, so the window is tested before any member is used.
    if (m_owner.SelectCscFileForSetup(name, 0) == 0 || !IsWindow()) {
        return;
    }
    if (name != m_szDataFile) {
        m_szDataFile = name;
        m_bChanged = 1;
        RefreshFileName();
    }
}

// Only clears the flag in the dialog. The control ends its session in TakeSetupIntoControl, so
// cancelling after a Yes leaves the recording as it was.
void CClosedSystemSetupDlg::OnNewMeasurement() {
    if (MessageBox(kStopRecording, GetWindowText(),
                   platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        return;
    }
    m_bFileInUse = 0;
    m_bChanged = 1;
    RefreshEnabling();
}

void CClosedSystemSetupDlg::OnGraphingOptions() {
    CGraphOptionsDlg dlg(this, m_strings);
    // The graph dialog works on its own copy of the ranges, so cancelling it changes nothing here.
    dlg.m_ranges = m_ranges;
    dlg.m_szHelpFile = m_szHelpFile;
    if (dlg.DoModal() == platform::IDOK && dlg.m_bChanged) {
        m_ranges = dlg.m_ranges;
        m_bGraphOptionsChanged = 1;
        m_bChanged = 1;
    }
}

// Each entry gives minimum, maximum and warning id, in that order. The maximum time, for example,
// must lie between 25 and 300. The default case serves the CO2 change, which may be negative, from
// -500 to 500.
CClosedSystemSetupDlg::Limits CClosedSystemSetupDlg::LimitsOf(uint32_t id) {
    switch (id) {
        case IDC_VOLUME:
            return {10, 100000, kIdVolumeError};
        case IDC_AREA:
            return {1, 100000, kIdAreaError};
        case IDC_TEMPERATURE:
            return {0, 60, kIdTemperatureError};
        case IDC_MAX_TIME:
            return {25, 300, kIdTimeError};
        default:
            return {-500, 500, kIdCO2ChangeError};
    }
}

// Returns a reference so that ValidateEdit can have the member itself updated. An id without a
// case falls to the CO2 change, so a new edit needs a case here and in LimitsOf.
float& CClosedSystemSetupDlg::ValueOf(uint32_t id) {
    switch (id) {
        case IDC_VOLUME:
            return m_fVolume;
        case IDC_AREA:
            return m_fArea;
        case IDC_TEMPERATURE:
            return m_fSystemTemperature;
        case IDC_MAX_TIME:
            return m_fMaxTime;
        default:
            return m_fCO2Change;
    }
}

// Volume and area show one decimal, the others none: an area of 78.54 appears as 78.5 and a time
// of 60 as 60. Clearing the modify flag marks the text as the program's own, which
// PreTranslateMessage relies on for Escape.
void CClosedSystemSetupDlg::ShowValue(uint32_t id) {
    const bool chamber = id == IDC_VOLUME || id == IDC_AREA;
    SetDlgItemText(id,
                   platform::Format(chamber ? "%.1f" : "%.0f", static_cast<double>(ValueOf(id))));
    if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
        edit->SetModify(false);
    }
}

int CClosedSystemSetupDlg::CheckField(uint32_t id, bool /*afterFocusLoss*/) {
    return ValidateEdit(id) ? 1 : 0;
}

bool CClosedSystemSetupDlg::ValidateEdit(uint32_t id) {
    Window* edit = GetDlgItem(id);
    // A control that is missing from the dialog counts as good, so it cannot block OK.
    if (!edit) {
        return true;
    }
    const Limits limits = LimitsOf(id);
    CValueParser parser(GetUi()->GetHost(), m_strings);
    const std::string text = edit->GetWindowText();
    const int result =
        parser.CheckRequiredFloat(text, limits.maximum, limits.minimum, limits.warningId, 1);
    // The member, the changed flag and a way to show the stored value again are handed over
    // together, so the outcome of the check is applied in one place.
    return TakeCheckedValue(*this, *edit, result, parser.GetFloat(text), ValueOf(id), m_bChanged,
                            [this, id] { ShowValue(id); });
}

// Closes the dialog only when every check passes; each early return without EndDialog leaves it
// open for correction.
void CClosedSystemSetupDlg::OnOK() {
    GotoDlgCtrl(GetDlgItem(IDC_OK));
    if (!CheckFields({IDC_VOLUME, IDC_AREA, IDC_TEMPERATURE, IDC_MAX_TIME, IDC_CO2_CHANGE})) {
        return;
    }
    // Without treatments, the treatment file is not looked at, so a missing or empty path does not
    // stop OK.
    if (!m_bUseTreatments) {
        EndDialog(platform::IDOK);
        return;
    }
    const std::string caption = GetWindowText();
    const unsigned warn = platform::MB_OK | platform::MB_ICONEXCLAMATION;
    if (m_szTrtFile.empty()) {
        MessageBox(kNoTreatmentFile, caption, warn);
        return;
    }
    if (CFileHelper::FileExists(m_szTrtFile, 0) == 0) {
        MessageBox(kTreatmentNotFound, caption, warn);
        return;
    }
    CTreatmentFile file(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    file.path = m_szTrtFile;
    // Loads the file to prove that the chosen index and id can be read. The loaded data is
    // dropped; the caller gets only the path, index and id.
    if (file.LoadOrReport(m_iTrtIndex, m_iTrtId, 0, 1)) {
        EndDialog(platform::IDOK);
        return;
    }
    if (CTreatmentFile::IsIndexError(file.status)) {
        // The group is gone from the file: the editor lets the person pick one.
        RequestTreatmentEditor();
        // The dialog stays open, so the editor's choice can arrive through NewTrtInfo and the
        // person can press OK again.
        return;
    }
    MessageBox(kTreatmentErrors, caption, warn);
}

void CClosedSystemSetupDlg::OnCancel() {
    GotoDlgCtrl(GetDlgItem(IDC_CANCEL));
    EndDialog(platform::IDCANCEL);
}

bool CClosedSystemSetupDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_ESCAPE) {
        // Escape on an edit with changes takes them back; otherwise it cancels.
        auto* edit = dynamic_cast<platform::Edit*>(GetFocus());
        // The edit must belong directly to this dialog and hold typed changes. ShowValue puts back
        // the stored value and clears the modify flag, so a second Escape passes on to the base
        // class.
        if (edit && edit->GetParent() == this && edit->GetModify()) {
            ShowValue(edit->GetDlgCtrlID());
            return true;
        }
    }
    return Dialog::PreTranslateMessage(msg);
}
