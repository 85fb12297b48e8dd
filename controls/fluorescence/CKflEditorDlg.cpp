/*
 * Runs the dialog that edits one definition of a KFL file at a time, with m_File.current as the
 * working copy. The controls and the further dialogs change that record and set m_bModified.
 * Before commands such as New, Open, Add and Close go on, CheckSave takes in the typed text and
 * decides whether the record has to be written. LoadDefinition then brings in the next record and
 * refreshes the title, the lists and the buttons. m_szKflFile is the path being worked on and is
 * copied to m_File.path ahead of loads and saves, while m_iIndex and m_iId carry the selection in
 * from the caller and back out.
 */
#include "controls/fluorescence/CKflEditorDlg.h"

#include <filesystem>
#include <system_error>

#include "controls/fluorescence/CKflGraphOptionsDlg.h"
#include "controls/fluorescence/CLightUnitDlg.h"
#include "lib/records/ComboNameList.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CIndexedFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "resources/dialogs/KflEditorDialogs.h"

namespace {

using namespace res::dialogs;

constexpr const char* kCaption = "Glimmet";
constexpr const char* kFilter = "KFL Files (*.kfl)|*.kfl||";
constexpr const char* kExtension = "kfl";
constexpr const char* kSettingsFolder = "Settings";
// Add is disabled at this count, and New reports the room left: a file with 7 definitions has room
// for 3 more.
constexpr int kMaxDefinitions = 10;

// CheckSave's modes.
constexpr int kModeNew = 0;
// Serves the choice of another name, Add and the Save command; Save passes ask as 0, so no
// question comes up.
constexpr int kModeChange = 1;
constexpr int kModeSaveAs = 2;
constexpr int kModeOpen = 3;
constexpr int kModeClose = 4;
// Checks the fields but neither asks nor saves.
constexpr int kModeCancel = 5;
// ChooseFile's modes.
constexpr int kChooseOpen = 0;
constexpr int kChooseSave = 1;
// The one mode whose answer goes to m_szSaveAsTarget, so that m_szKflFile still names the source
// of the copy.
constexpr int kChooseSaveAs = 2;
constexpr int kChooseNew = 4;

}  // namespace

// The parent must not be null, since the file object takes its host and clock from it.
CKflEditorDlg::CKflEditorDlg(platform::Window* parent, SorvikRepairExports repairExports)
    : CFieldCheckDialog(KflParametersEditor(), parent, kCheckFieldMessage, IDC_KE_OK, IDC_KE_CANCEL,
                        {IDC_KE_NAME, IDC_KE_DESCRIPTION}),
      m_File(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock()),
      m_repairExports(std::move(repairExports)) {}

int CKflEditorDlg::Run(const std::string& helpPath) {
    m_szHelpPath = helpPath;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

int CKflEditorDlg::Box(const std::string& text, unsigned type) {
    return MessageBox(text, kCaption, type);
}

bool CKflEditorDlg::FileExists() const {
    return CFileHelper::FileExists(m_szKflFile, 0) == 1;
}

bool CKflEditorDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // Both combo boxes are attached before anything fills them or reads their selection.
    m_NameList.SubclassDlgItem(IDC_KE_NAMES, *this);
    m_AdaptationList.SubclassDlgItem(IDC_KE_ADAPTATION, *this);
    ComboNameList names(m_NameList);
    m_File.FillNameList(names, m_File.currentIndex);
    if (auto* name = GetDlgItemAs<platform::Edit>(IDC_KE_NAME)) {
        name->SetLimitText(kNameChars);
    }
    if (auto* description = GetDlgItemAs<platform::Edit>(IDC_KE_DESCRIPTION)) {
        description->SetLimitText(kDescriptionChars);
    }
    // Cleared before the load and not after it, because LoadDefinition may set the flag: the
    // dialog opens as modified when the file's current definition replaces the one asked for.
    m_bModified = 0;
    m_bValidating = 0;
    ShowDefinition();
    LoadDefinition(m_iIndex, m_iId, 0);
    return true;
}

// --- loading --------------------------------------------------------------------

void CKflEditorDlg::FallBackToDefaults() {
    // With both paths empty the editor holds an unnamed record, and the next Save has to ask for a
    // file first.
    m_szKflFile.clear();
    m_File.path.clear();
    m_File.CreateDefaults(1);
}

// Tries the definition asked for, then the file's own current one if the index was at fault, or a
// repaired copy of the file for other errors, and falls back to defaults if the repair gives
// nothing that loads. An empty path gets the default record. With useStoredIndex at 1 the file's
// stored selection decides, which is why index and id are then passed as 0.
void CKflEditorDlg::LoadDefinition(int32_t index, int32_t id, int useStoredIndex) {
    m_File.path = m_szKflFile;
    if (m_File.LoadOrDefault(index, id, useStoredIndex, 1) == 1) {
        m_bModified = 0;
    } else if (m_szKflFile.empty()) {
        m_File.SetDefaultRecord();
        m_bModified = 0;
    } else if (const int status = m_File.status; CKflFile::IsIndexError(status)) {
        // The definition asked for is gone or was replaced: the one the file
        // names as its current stands in for it.
        if (m_File.LoadOrDefault(0, 0, 1, 1) == 1) {
            // Reports why the first load failed. That status was kept in a local because the
            // second load can change m_File.status.
            Box(CKflFile::GetStatusText(status), platform::MB_OK);
            // Set although nothing was typed, so that the title shows the change and CheckSave
            // treats the replaced selection as something to save.
            m_bModified = 1;
        }
    } else {
        std::string repaired;
        CFileRepairer repairer(*GetUi(), platform::PathParent(m_szHelpPath), 1, m_repairExports);
        bool loaded = false;
        // The repairer hands back the path of its result in repaired. The editor moves to that
        // path only once the file has also loaded, so m_szKflFile keeps the old one until then.
        if (repairer.FixFile(CKflFile::kFileType, m_szKflFile, repaired, m_szUserDir,
                             std::string()) == 1 &&
            !repaired.empty()) {
            m_File.path = repaired;
            if (m_File.LoadOrDefault(0, 0, 1, 1) == 1) {
                m_szKflFile = repaired;
                loaded = true;
            }
        }
        if (!loaded) {
            FallBackToDefaults();
            Box("Unable to create default KFL File", platform::MB_OK);
        }
    }
    // Read back from the file object because a fallback can land on another index or id than the
    // one passed in.
    m_iId = m_File.currentId;
    m_iIndex = m_File.currentIndex;
    UpdateTitle();
    ShowDefinition();
    UpdateAddDelete();
}

void CKflEditorDlg::ShowDefinition() {
    const KflDefinition& d = m_File.current;
    m_AdaptationList.FillInCodeOrder(d.AdaptationType);
    SetDlgItemText(IDC_KE_NAME, d.Name.Get());
    SetDlgItemText(IDC_KE_DESCRIPTION, d.Description.Get());
    for (uint32_t id : {IDC_KE_NAME, IDC_KE_DESCRIPTION}) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            // The modify flag marks text typed since the record was last shown. Escape restores
            // the field while it is set and cancels the dialog when it is not.
            edit->SetModify(false);
        }
    }
    ComboNameList names(m_NameList);
    m_File.FillNameList(names, m_File.currentIndex);
}

void CKflEditorDlg::UpdateTitle() {
    // The disk is asked at each call, so a path whose file has gone is titled like an empty one.
    const std::string name =
        FileExists() ? CFileHelper::GetNameFromPath(m_szKflFile) : std::string("Unnamed File");
    SetWindowText(platform::Format("%s - %s %s", KflParametersEditor().caption.c_str(),
                                   name.c_str(), m_bModified != 0 ? "[Modified]" : ""));
}

void CKflEditorDlg::MarkModified() {
    m_bModified = 1;
    UpdateTitle();
}

void CKflEditorDlg::UpdateAddDelete() {
    // The buttons and the menu items follow the same two conditions. With 1 definition Add is on
    // and Delete off; with 10 it is the other way round.
    const bool add = m_File.count < kMaxDefinitions;
    const bool remove = m_File.count > 1;
    for (auto [id, on] : {std::pair{IDC_KE_ADD, add}, std::pair{IDC_KE_DELETE, remove}}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    }
    if (platform::Menu* menu = GetMenu()) {
        const auto state = [](bool on) {
            return on ? platform::MF_ENABLED : platform::MF_GRAYED | platform::MF_DISABLED;
        };
        menu->EnableMenuItem(ID_KE_ADD, state(add));
        menu->EnableMenuItem(ID_KE_DELETE, state(remove));
    }
}

// --- field checks -------------------------------------------------------------------

int CKflEditorDlg::CheckField(uint32_t id, bool fromFocusLoss) {
    // Only the name can be refused, as TakeDescription returns 1 for whatever was typed. An id
    // other than the name's counts as the description, which fits the two ids given to the base
    // class.
    return id == IDC_KE_NAME ? ValidateName(fromFocusLoss ? 1 : 0) : TakeDescription();
}

// Returns 1 to let the person go on and 0 to hold them at the field. The text has to pass
// CheckName and then the uniqueness check before it reaches the record.
int CKflEditorDlg::ValidateName(int fromFocusLoss) {
    const int focus = FocusId();
    // Focus on Cancel skips the check, so that a bad name cannot keep the person from leaving.
    // Focus on OK skips it only when losing the focus raised it, because OnClose runs the field
    // checks itself and a second warning would follow the first.
    if (focus == static_cast<int>(IDC_KE_CANCEL) ||
        (fromFocusLoss == 1 && focus == static_cast<int>(IDC_KE_OK))) {
        return 1;
    }
    KflDefinition& d = m_File.current;
    const std::string text = GetDlgItemText(IDC_KE_NAME);
    int result = m_NameList.CheckName(text, 1);
    if (result == CValueParser::kGood) {
        // An unchanged name ends here, which leaves the modified flag alone.
        if (text == d.Name.Get()) {
            return 1;
        }
        result = m_NameList.CheckNameUnique(text, m_File.currentIndex, 1);
    }
    if (result == CValueParser::kGood) {
        d.Name.Set(text);
        // The name stands in the record, in the index table and in the list, and the three must
        // agree. The table and the list are given what the record now holds instead of the typed
        // text.
        CIndexedFile::SetEntry(m_File.indexTable, m_File.currentIndex, d.Name.Get());
        m_NameList.ReplaceSelText(d.Name.Get());
        MarkModified();
        return 1;
    }
    // After kWarnedOk the person returns to the field with their text still in it; after any other
    // failure the stored name is put back.
    if (result == CValueParser::kWarnedOk) {
        GotoDlgCtrl(GetDlgItem(IDC_KE_NAME));
    } else {
        SetDlgItemText(IDC_KE_NAME, d.Name.Get());
    }
    return 0;
}

int CKflEditorDlg::TakeDescription() {
    const std::string text = GetDlgItemText(IDC_KE_DESCRIPTION);
    // Compared first, so that merely passing through the field does not mark the file as modified.
    if (text != m_File.current.Description.Get()) {
        m_File.current.Description.Set(text);
        MarkModified();
    }
    return 1;
}

int CKflEditorDlg::ValidateFields() {
    return CheckFields({IDC_KE_NAME, IDC_KE_DESCRIPTION});
}

// --- saving ---------------------------------------------------------------------------

int CKflEditorDlg::CheckSave(int ask, int mode) {
    // The fields come first because taking them can set m_bModified, which the cases below read.
    // The result is IDYES to go on, IDNO when the person declined to save and IDCANCEL to stop.
    // OnSaveAs needs IDYES, while the other callers stop only at IDCANCEL, so after No the next
    // load drops the changes.
    if (ValidateFields() != 1) {
        return platform::IDCANCEL;
    }
    const bool exists = FileExists();
    switch (mode) {
        case kModeCancel:
            return platform::IDYES;
        case kModeNew:
        case kModeOpen:
            // Unlike a change of definition or a close, New and Open may leave an unmodified
            // record that has no file yet.
            if (m_bModified == 0) {
                return platform::IDYES;
            }
            break;
        case kModeChange:
        case kModeClose:
            // Without a file on disk the record exists only in memory, so it is saved without the
            // question, even if unmodified. Save then asks for a path.
            if (!exists) {
                return Save() == 1 ? platform::IDYES : platform::IDCANCEL;
            }
            if (m_bModified == 0) {
                return platform::IDYES;
            }
            break;
        case kModeSaveAs:
            // Save As copies the file on disk, so that file must exist and be up to date before
            // the copy can start.
            if (exists && m_bModified == 0) {
                return platform::IDYES;
            }
            break;
        default:
            return platform::IDCANCEL;
    }
    // An unmodified record gets this far only in Save As mode with no file on disk.
    if (m_bModified != 0) {
        // Save and Save As pass 0 here, since choosing them already answers the question.
        if (ask == 1) {
            const int answer = Box("Save changes to KFL Settings?",
                                   platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
            if (answer == platform::IDNO) {
                return platform::IDNO;
            }
            if (answer == platform::IDCANCEL) {
                return platform::IDCANCEL;
            }
        }
    } else if (m_szKflFile.empty() &&
               Box("No KFL File selected.\r\nClose anyway?",
                   platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        return platform::IDNO;
    }
    if (Save() != 1) {
        // A failed save or a dismissed file dialog counts as cancel, so the caller leaves the
        // edited record in place.
        return platform::IDCANCEL;
    }
    m_bModified = 0;
    UpdateTitle();
    // A Save As that had to save first stops there.
    return mode == kModeSaveAs ? platform::IDCANCEL : platform::IDYES;
}

int CKflEditorDlg::Save() {
    // A path is asked for when none is set or when its file has gone. ChooseFile puts the answer
    // in m_szKflFile, so the assignment to m_File.path has to come after it.
    if ((m_szKflFile.empty() || !FileExists()) && ChooseFile(kChooseSave) != 1) {
        return 0;
    }
    m_File.path = m_szKflFile;
    // Index and id are taken from the record itself, so that the selection and the record being
    // saved cannot differ.
    m_File.currentIndex = m_File.current.Index;
    m_File.currentId = m_File.current.Id;
    if (m_File.DoSave() != 1) {
        return 0;
    }
    m_bModified = 0;
    UpdateTitle();
    return 1;
}

// Returns 1 once a path has been stored. On 0, after a dismissed dialog or an unknown mode, both
// path members keep their values.
int CKflEditorDlg::ChooseFile(int mode) {
    platform::FileDialogRequest request;
    request.open = mode == kChooseOpen;
    switch (mode) {
        case kChooseOpen:
            request.title = "Open KFL File...";
            request.flags = platform::OFN_FILEMUSTEXIST | platform::OFN_OVERWRITEPROMPT;
            break;
        case kChooseSave:
        case kChooseSaveAs:
            request.title = "Save KFL File...";
            request.flags = platform::OFN_CREATEPROMPT | platform::OFN_OVERWRITEPROMPT;
            break;
        case kChooseNew:
            request.title = "New KFL File...";
            request.flags = platform::OFN_CREATEPROMPT | platform::OFN_OVERWRITEPROMPT;
            break;
        default:
            return 0;
    }
    request.flags |= platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    request.filter = kFilter;
    request.defaultExt = kExtension;
    request.initialFolder = CFileHelper::JoinPath(m_szUserDir, kSettingsFolder);
    const std::optional<std::string> answer = GetUi()->GetHost().FileDialog(request);
    if (!answer || answer->empty()) {
        return 0;
    }
    const std::string chosen = CFileHelper::EnsureExtension(*answer, kExtension);
    // Cleared at each accepted answer, so a target from an earlier Save As does not outlast the
    // choice of another file.
    m_szSaveAsTarget.clear();
    if (mode == kChooseSaveAs) {
        m_szSaveAsTarget = chosen;
    } else {
        m_szKflFile = chosen;
    }
    return 1;
}

// --- commands -------------------------------------------------------------------------

void CKflEditorDlg::OnNameChosen() {
    const int sel = m_NameList.GetCurSel();
    if (sel < 0) {
        return;
    }
    // The item data holds the definition's index, which need not equal the position in the list.
    const auto index = static_cast<int32_t>(m_NameList.GetItemData(sel));
    // Going on with the definition already open would ask about saving and reload it for nothing.
    if (index == m_File.currentIndex) {
        return;
    }
    if (CheckSave(1, kModeChange) == platform::IDCANCEL) {
        // The combo box already shows the new name by now, so it is set back to the definition
        // that stays open.
        m_NameList.SelectItemData(m_File.currentIndex);
        return;
    }
    // The list supplies only an index. The id is passed as 0, and the actual one is read from
    // m_File after the load.
    LoadDefinition(index, 0, 0);
}

void CKflEditorDlg::OnAdaptationChosen() {
    const int sel = m_AdaptationList.GetCurSel();
    if (sel < 0) {
        return;
    }
    const auto type = static_cast<int16_t>(m_AdaptationList.GetItemData(sel));
    // Choosing the type already set ends here, so the type's defaults are applied only on a real
    // change.
    if (type == m_File.current.AdaptationType) {
        return;
    }
    m_File.current.AdaptationType = type;
    m_File.SetDefaultsForType(type);
    MarkModified();
}

void CKflEditorDlg::OnNew() {
    if (CheckSave(1, kModeNew) == platform::IDCANCEL) {
        return;
    }
    // Asked only while there is room: with 4 definitions the message offers 6 more, and at 10 the
    // file dialog opens at once.
    if (m_File.count < kMaxDefinitions &&
        Box(platform::Format(
                "Current KFL File has room for %d more definitions.\r\nCreate New File?",
                kMaxDefinitions - m_File.count),
            platform::MB_YESNO) == platform::IDNO) {
        return;
    }
    if (ChooseFile(kChooseNew) != 1) {
        return;
    }
    m_File.CreateNewFile(m_szKflFile);
    // Loads by the index and id that CreateNewFile left in m_File, which also refreshes the
    // controls for the new file.
    LoadDefinition(m_File.currentIndex, m_File.currentId, 0);
}

void CKflEditorDlg::OnOpen() {
    if (CheckSave(1, kModeOpen) == platform::IDCANCEL) {
        return;
    }
    if (ChooseFile(kChooseOpen) != 1) {
        return;
    }
    m_File.path = m_szKflFile;
    // The last argument lets the file's stored selection decide which definition opens.
    LoadDefinition(0, 0, 1);
    UpdateTitle();
}

void CKflEditorDlg::OnSaveAs() {
    // With a change pending, CheckSave writes it to the present file and returns IDCANCEL, so the
    // command ends here. Chosen again, it finds nothing modified and reaches the file dialog.
    if (CheckSave(0, kModeSaveAs) != platform::IDYES) {
        return;
    }
    if (ChooseFile(kChooseSaveAs) != 1) {
        return;
    }
    // The same file can be named in another letter case or by another form of its path. Either way
    // there is nothing to copy.
    if (platform::EqualsNoCase(m_szSaveAsTarget, m_szKflFile) ||
        platform::SamePath(m_szSaveAsTarget, m_szKflFile)) {
        return;
    }
    // An existing target is never replaced.
    std::error_code error;
    // With copy_options::none an existing target is an error, and the error_code overload returns
    // file system errors instead of throwing them. The editor then stays with the present file.
    if (!std::filesystem::copy_file(m_szKflFile, m_szSaveAsTarget,
                                    std::filesystem::copy_options::none, error) ||
        error) {
        return;
    }
    m_bModified = 0;
    // The editor moves to the copy only after the copy succeeded. Index and id still hold there,
    // because the contents are the same.
    m_szKflFile = m_szSaveAsTarget;
    m_File.path = m_szKflFile;
    LoadDefinition(m_File.current.Index, m_File.current.Id, 0);
}

void CKflEditorDlg::OnAdd() {
    // The current record is about to be replaced in memory, so its changes are dealt with first.
    if (CheckSave(1, kModeChange) == platform::IDCANCEL) {
        return;
    }
    // Yes starts from the current definition, No from the defaults, and Cancel adds nothing.
    const int answer =
        Box("Add based on Current KFL?", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) {
        return;
    }
    if (m_File.FindFreeIndex() != 1) {
        Box("Unable to add to KFL file", platform::MB_OK);
        return;
    }
    // Serves as the model after Yes, and puts the editor back as it was if the save fails.
    const KflDefinition kept = m_File.current;
    m_File.currentIndex = m_File.newIndex;
    m_File.SetDefaultRecord();
    if (answer == platform::IDYES) {
        KflDefinition based = kept;
        // Index, Id and Name come from the fresh record, so that the new definition does not take
        // over the identity of its model.
        based.Index = m_File.current.Index;
        based.Id = m_File.current.Id;
        based.Name = m_File.current.Name;
        m_File.current = based;
    }
    m_File.SetDefaultName(m_File.currentIndex);
    m_File.path = m_szKflFile;
    if (m_File.DoSave() != 1) {
        // The definition shown stays the one being edited.
        CIndexedFile::FreeEntry(m_File.indexTable, m_File.currentIndex);
        // The new entry is freed while currentIndex still points to it; only then do the record,
        // index and id go back to the kept definition.
        m_File.current = kept;
        m_File.currentIndex = kept.Index;
        m_File.currentId = kept.Id;
        return;
    }
    LoadDefinition(m_File.currentIndex, m_File.currentId, 0);
}

void CKflEditorDlg::OnDelete() {
    // A file keeps at least one definition, so the count is tested here as well as for the button
    // and the menu item.
    if (m_File.count <= 1) {
        Box("Cannot delete only setting from file.", platform::MB_OK);
        return;
    }
    // Unsaved edits go with the definition, so there is no offer to save them.
    if (Box("Delete settings from file?", platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
        platform::IDOK) {
        return;
    }
    m_File.path = m_szKflFile;
    // A neighbour is looked for only after the deletion succeeded, and it is then loaded by its
    // index.
    if (m_File.DeleteCurrentDefinition() == 1 && m_File.SelectNearestDefinition() == 1) {
        LoadDefinition(m_File.currentIndex, 0, 0);
    }
}

void CKflEditorDlg::OnModulationBeam() {
    CLightUnitDlg dlg(this);
    KflDefinition& d = m_File.current;
    dlg.m_iModulation = d.ModulationLevel;
    dlg.m_iLed = d.ModulationBeamOn;
    dlg.m_iGain = d.Gain;
    // The dialog works on its own values. They reach the record only after OK with a change, so
    // Cancel leaves it untouched.
    if (dlg.Run(m_szHelpPath, 0) == platform::IDOK && dlg.m_bChanged != 0) {
        d.ModulationLevel = dlg.m_iModulation;
        d.ModulationBeamOn = dlg.m_iLed;
        d.Gain = dlg.m_iGain;
        MarkModified();
    }
}

void CKflEditorDlg::OnCalcOptions() {
    // The caller may leave the runner unset, and the command then does nothing.
    if (!m_calcOptions) {
        return;
    }
    KflDefinition& d = m_File.current;
    int16_t adaptation = d.AdaptationType;
    // The runner gets local copies, so any result but 1 leaves the record as it was.
    std::array<KflCalcParams, 5> params = d.CalcParams;
    if (m_calcOptions(*this, 0, 100, adaptation, params) == 1) {
        d.AdaptationType = adaptation;
        d.CalcParams = params;
        MarkModified();
    }
}

void CKflEditorDlg::OnGraphingOptions() {
    CKflGraphOptionsDlg dlg(this);
    dlg.m_fields = m_File.current;
    if (dlg.Run(m_szHelpPath) != platform::IDOK) {
        return;
    }
    if (dlg.m_bChanged != 0) {
        // Copies the graph fields alone, so the rest of the dialog's record cannot overwrite the
        // open definition.
        CKflGraphOptionsDlg::CopyGraphFields(dlg.m_fields, m_File.current);
        m_bModified = 1;
    }
    UpdateTitle();
}

void CKflEditorDlg::OnRecordingOptions() {
    CKflRecordingOptionsDlg dlg(this);
    dlg.m_fields = m_File.current;
    dlg.m_calcOptions = m_calcOptions;
    if (dlg.Run(50, 0, m_szHelpPath) == platform::IDOK && dlg.m_bChanged != 0) {
        CKflRecordingOptionsDlg::CopyRecordingFields(dlg.m_fields, m_File.current);
        // The copied fields may include another adaptation type, so the list is set to match the
        // record again.
        m_AdaptationList.Select(m_File.current.AdaptationType);
        MarkModified();
    }
}

void CKflEditorDlg::OnClose() {
    // Takes the focus out of the edits. With it on OK, a name check raised by the lost focus
    // passes at once and the one in CheckSave decides.
    GotoDlgCtrl(GetDlgItem(IDC_KE_OK));
    const int modified = m_bModified;
    const int result = CheckSave(1, kModeClose);
    if (result == platform::IDCANCEL) {
        m_bModified = modified;
        return;
    }
    // The file's index block names the definition chosen now.
    m_File.path = m_szKflFile;
    // Reached after No as well as Yes, so the selection is stored even when the changes were
    // declined.
    m_File.StoreCurrentSelection();
    m_bModified = modified;
    m_iIndex = m_File.currentIndex;
    m_iId = m_File.currentId;
    // IDYES becomes IDOK, so Run returns 1 after a save or with nothing to save, while a declined
    // save passes through as 7.
    EndDialog(result == platform::IDYES ? platform::IDOK : result);
}

void CKflEditorDlg::OnCancelCommand() {
    // Nothing is saved in this mode, so only a refused field can keep the dialog open.
    if (CheckSave(1, kModeCancel) != platform::IDCANCEL) {
        EndDialog(platform::IDCANCEL);
    }
}

// --- messages -------------------------------------------------------------------------

void CKflEditorDlg::OnInitMenuPopup(platform::Menu& popup, uint32_t, bool sysMenu) {
    if (sysMenu) {
        return;
    }
    // The popup is recognised by its contents: asking by command for an item it does not hold
    // gives kMenuError.
    const bool fileMenu =
        popup.GetMenuState(ID_KE_NEW, platform::MF_BYCOMMAND) != platform::kMenuError;
    const bool editMenu =
        popup.GetMenuState(ID_KE_ADD, platform::MF_BYCOMMAND) != platform::kMenuError;
    // Typed text is taken before the menu is used, so its commands work on the record as the
    // person sees it.
    if ((!fileMenu && !editMenu) || ValidateFields() != 1) {
        return;
    }
    if (fileMenu) {
        // New and Save As are offered only while the present file exists on disk.
        const uint32_t state =
            FileExists() ? platform::MF_ENABLED : platform::MF_GRAYED | platform::MF_DISABLED;
        popup.EnableMenuItem(ID_KE_NEW, state);
        popup.EnableMenuItem(ID_KE_SAVE_AS, state);
    }
}

bool CKflEditorDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (id == IDC_KE_NAME || id == IDC_KE_DESCRIPTION) {
        // Losing the focus is the one notification the base class needs for its field check; the
        // others end here.
        if (code == platform::EN_KILLFOCUS) {
            return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
        }
        return true;
    }
    if (id == IDC_KE_NAMES || id == IDC_KE_ADAPTATION) {
        if (code == platform::CBN_SELCHANGE) {
            if (id == IDC_KE_NAMES) {
                OnNameChosen();
            } else {
                OnAdaptationChosen();
            }
        }
        return true;
    }
    // In the Windows convention a menu choice arrives with code 0, the value of BN_CLICKED, so
    // buttons and menu items share the switch below.
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (id) {
        case IDC_KE_OK:
        case ID_KE_CLOSE:
            OnClose();
            return true;
        case IDC_KE_CANCEL:
            OnCancelCommand();
            return true;
        case IDC_KE_ADD:
        case ID_KE_ADD:
            OnAdd();
            return true;
        case IDC_KE_DELETE:
        case ID_KE_DELETE:
            OnDelete();
            return true;
        case ID_KE_NEW:
            OnNew();
            return true;
        case ID_KE_OPEN:
            OnOpen();
            return true;
        case ID_KE_SAVE:
            // Returns IDYES without writing when the file exists and nothing changed; without a
            // file it asks for a path.
            if (CheckSave(0, kModeChange) != platform::IDCANCEL) {
                m_bModified = 0;
                UpdateTitle();
            }
            return true;
        case ID_KE_SAVE_AS:
            OnSaveAs();
            return true;
        case IDC_KE_RECORDING:
            OnRecordingOptions();
            return true;
        case IDC_KE_CALC_OPTIONS:
            OnCalcOptions();
            return true;
        case IDC_KE_MODULATION:
            OnModulationBeam();
            return true;
        case IDC_KE_GRAPHING:
            OnGraphingOptions();
            return true;
        case IDC_KE_HELP:
        case ID_KE_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

// Handles Enter and Escape itself, because OnOK and OnCancel are empty in this class and the
// default handling would do nothing.
bool CKflEditorDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    const int focus = FocusId();
    switch (msg.wParam) {
        case platform::VK_F1:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        case platform::VK_RETURN:
            // While the list is open, Enter belongs to the combo box, which uses it to accept the
            // highlighted name.
            if (focus == static_cast<int>(IDC_KE_NAMES) && m_NameList.GetDroppedState()) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            switch (focus) {
                case static_cast<int>(IDC_KE_CANCEL):
                    OnCancelCommand();
                    return true;
                case static_cast<int>(IDC_KE_HELP):
                    WinHelp(m_szHelpPath, kHelpContext);
                    return true;
                case static_cast<int>(IDC_KE_MODULATION):
                    OnModulationBeam();
                    return true;
                case static_cast<int>(IDC_KE_CALC_OPTIONS):
                    OnCalcOptions();
                    return true;
                default:
                    // Only here: the button's own click would ask a second time.
                    OnClose();
                    return true;
            }
        case platform::VK_ESCAPE: {
            if (focus == static_cast<int>(IDC_KE_NAMES) && m_NameList.GetDroppedState()) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            // The first Escape in an edited field puts the stored text back and clears the modify
            // flag, so a second one cancels the dialog.
            auto* edit = dynamic_cast<platform::Edit*>(GetFocus());
            if (edit != nullptr && edit->GetModify() &&
                (focus == static_cast<int>(IDC_KE_NAME) ||
                 focus == static_cast<int>(IDC_KE_DESCRIPTION))) {
                const KflDefinition& d = m_File.current;
                SetDlgItemText(static_cast<uint32_t>(focus), focus == static_cast<int>(IDC_KE_NAME)
                                                                 ? d.Name.Get()
                                                                 : d.Description.Get());
                edit->SetModify(false);
                return true;
            }
            OnCancelCommand();
            return true;
        }
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}
