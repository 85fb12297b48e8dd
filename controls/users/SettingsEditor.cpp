/*
 * Runs the modal editor for a set file: it loads one set, shows its fields and its linked
 * parameter, response and treatment files, and saves or discards the edits. Edits go into
 * m_WorkingSet, while m_StoredSet keeps the set as last loaded or saved, ready to be written back.
 * LoadSet brings a set on screen; switching, opening, creating, adding and OK run CheckSave first,
 * where 2 means stay. Recording, response and treatment options are edited elsewhere, through
 * events fired on the owning CMendraCtrl, and RefreshFromControl takes their results in.
 */
#include "controls/users/SettingsEditor.h"

#include "controls/users/CGraphPrefsDlg.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/SetFileEntries.h"
#include "lib/records/CPluginTexts.h"
#include "lib/records/ComboNameList.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CIndexedFile.h"
#include "lib/settings/CKflFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "lib/settings/INameList.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/Paths.h"
#include "platform/ui/Menu.h"
#include "resources/dialogs/MendraEditorDialogs.h"

namespace {

// Kinds of file named to IMendraFileRepair: MinorFileError gets one for a bad index, FixFile for a
// file that has to be replaced.
constexpr int kFileTypeParams = 3000;
constexpr int kFileTypeAddOn = 13000;
// Compared with ProbeBaseType of the linked parameters. A match turns on m_bSoilChamberMode, which
// changes the panels, the recording text and the event that OnRecordingOptions fires.
constexpr int kSoilChamberProbe = 5;
// RecordingType values that use the Response link. With 3 the path, index and id of the link all
// count; with 10 only the path does.
constexpr int kRecordingResponse = 3;
constexpr int kRecordingBatch = 10;
// What the set's name keeps in the file besides its terminator.
constexpr int kNameChars = static_cast<int>(CSetFile::kNameChars) - 1;
constexpr int kDescriptionChars = 49;
constexpr uint32_t kIdsSaveChanges = 60;
constexpr uint32_t kIdsTitle = 290;
constexpr uint32_t kIdsFileExists = 31504;
constexpr uint32_t kIdsSettingsFolder = 19008;
constexpr uint32_t kIdsAutomaticResponse = 30403;
constexpr uint32_t kIdsManualResponse = 30404;
constexpr unsigned kQuestion = platform::MB_ICONQUESTION;

// A linked file that did not load: its status in the tabs.
void ShowLoadFailure(CDetailsTabCtrl& tabs, int status) {
    const std::string text = CFileHelper::GetStatusText(status);
    tabs.SetTexts(text, text, text, "");
}

// Two empty paths count as the same file. One empty and one filled path do not, and SamePath is
// asked only when both are filled.
bool SameFile(const std::string& a, const std::string& b) {
    return a == b || (!a.empty() && !b.empty() && platform::SamePath(a, b));
}

}  // namespace

SettingsEditor::SettingsEditor(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::SettingsEditor(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_WorkingSet(ctrl.GetHost(), ctrl.GetClock()),
      m_StoredSet(ctrl.GetHost(), ctrl.GetClock()) {
    // A name or description is committed once the focus change is over.
    On(kCommitMessage, [this](uintptr_t wParam, intptr_t) {
        // wParam is the control id OnCommandMessage put into the posted message. The argument 1
        // marks a focus loss, which lets the commit be skipped when the focus went to OK.
        if (wParam == kIdName) {
            CommitName(1);
        } else if (wParam == kIdDescription) {
            CommitDescription(1);
        }
        return intptr_t{1};
    });
}

SettingsEditor::~SettingsEditor() = default;

const std::string& SettingsEditor::Str(uint32_t id) const {
    return m_ctrl.Strings().Get(id);
}

int SettingsEditor::Box(const std::string& text, unsigned type) {
    return MessageBox(text, m_ctrl.GetUi().AppTitle(), type);
}

// Only the index and id are kept, and OnInitDialog reads them, so the call has to come before
// DoModal. The set file itself comes from m_szSetFile.
void SettingsEditor::SetInitialSet(const std::string& /*szSetFile*/, int iSetIndex, int iSetID,
                                   const std::string& /*szParamFile*/, int /*iParamIndex*/,
                                   int /*iParamID*/) {
    m_iInitialSetIndex = iSetIndex;
    m_iInitialSetID = iSetID;
}

int SettingsEditor::DoModal(CMendraCtrl& ctrl) {
    m_pCtrl = &ctrl;
    return platform::Dialog::DoModal();
}

// An id that is neither the response nor the treatment tabs gets the parameters tabs.
const CDetailsTabCtrl& SettingsEditor::GetTabs(uint32_t id) const {
    if (id == kIdResponseTabs) {
        return m_ResponseTabs;
    }
    if (id == kIdTreatmentTabs) {
        return m_TreatmentTabs;
    }
    return m_ParamsTabs;
}

// The order matters: the base class runs first, then the controls are attached and the tabs set
// up, and only then does LoadSet fill them. The last argument of LoadSet is 1 here and nowhere
// else, so the parameters link remembered is the one the dialog opened with.
bool SettingsEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_EntryList.SubclassDlgItem(kIdEntryList, *this);
    m_NameEdit.SubclassDlgItem(kIdName, *this);
    m_DescriptionEdit.SubclassDlgItem(kIdDescription, *this);
    m_ParamsTabs.SubclassDlgItem(kIdParamsTabs, *this);
    m_ResponseTabs.SubclassDlgItem(kIdResponseTabs, *this);
    m_TreatmentTabs.SubclassDlgItem(kIdTreatmentTabs, *this);

    m_ParamsTabs.Setup(GetDlgItem(kIdParamsText), 0, 0);
    m_ResponseTabs.Setup(GetDlgItem(kIdResponseText), 2, 0);
    m_TreatmentTabs.Setup(GetDlgItem(kIdTreatmentText), 1, 0);
    m_NameEdit.LimitText(kNameChars);
    m_DescriptionEdit.LimitText(kDescriptionChars);
    m_Caption.SetTitle(Str(kIdsTitle));
    m_iSetIndex = m_iInitialSetIndex;
    m_iSetID = m_iInitialSetID;
    m_bSoilChamberMode = 0;
    m_bTransferWanted = 0;
    LoadSet(m_iInitialSetIndex, m_iInitialSetID, 0, 1, 1);
    return true;
}

// Loading and showing a set.

void SettingsEditor::LoadSet(int index, int id, int useStoredIndex, int fillList,
                             int rememberLink) {
    // Index and id are only a request. Both members are read again from the set that loaded, so
    // after a fallback they name the set on screen and not the one asked for.
    m_iSetIndex = index;
    m_bStoredFromFile = 0;
    if (!m_szSetFile.empty()) {
        if (m_WorkingSet.GetDetails(m_szSetFile, index, id, useStoredIndex, 1) == 1) {
            m_bModified = 0;
            m_bStoredFromFile = 1;
        } else if (CIndexedFile::IsIndexError(m_WorkingSet.m_Status) == 1) {
            // The status is kept before the second GetDetails, which runs on the same object. The
            // fallback asks for index 0 and id 0 with the stored-index flag on. If it loads, the
            // set counts as modified, so CheckSave will offer to save it.
            const int first = m_WorkingSet.m_Status;
            if (m_WorkingSet.GetDetails(m_szSetFile, 0, 0, 1, 1) == 1) {
                m_bModified = 1;
                m_bStoredFromFile = 1;
                Box(CSetFile::GetErrorText(first), platform::MB_OK);
            }
        } else {
            // Any other load error shows a default set. m_bStoredFromFile stays 0, which keeps
            // WriteBackStoredCopy from writing that default to the file.
            m_WorkingSet.SetDefaultSet(1);
            m_bModified = 1;
        }
    } else {
        m_WorkingSet.SetDefaultSet(1);
    }
    // Saves go to the file the editor names, whatever the load found.
    m_WorkingSet.m_Path = m_szSetFile;
    // Copied after m_Path is set, because WriteBackStoredCopy saves this object without giving it
    // a path. It is also copied before CheckParametersLink, so changes made there are not part of
    // the stored state.
    m_StoredSet = m_WorkingSet;
    m_iSetID = m_WorkingSet.m_Set.Id;
    m_iSetIndex = m_WorkingSet.m_Set.Index;
    if (fillList == 1) {
        ComboNameList names(m_EntryList);
        m_WorkingSet.FillSetCombo(names, m_iSetIndex);
    }
    if (rememberLink == 1) {
        // Taken before CheckParametersLink, which can replace Params.Path. OnOK compares against
        // these values, so a link repaired while the dialog opens counts as a changed link there.
        m_szRememberedParamFile = m_WorkingSet.m_Set.Params.Path;
        m_iRememberedParamIndex = m_WorkingSet.m_Set.Params.Index;
        m_iRememberedParamID = m_WorkingSet.m_Set.Params.Id;
    }
    // Has to run before ShowPanels, since it works out m_bSoilChamberMode and the panels choose
    // their content by it.
    CheckParametersLink();
    ShowPanels();
    m_bSuppressCommit = 1;
    m_NameEdit.SetWindowText(m_WorkingSet.m_Set.Name);
    m_DescriptionEdit.SetWindowText(m_WorkingSet.m_Set.Description);
    m_bSuppressCommit = 0;
    m_bGraphModified = 0;
    EnableAddDelete(m_WorkingSet.m_SetCount);
    UpdateCaption(1);
}

// Loads the parameters entry the set links to, in order to learn the probe kind and the add-on
// type, and offers a repair when the parameters file or its add-on file does not load. With no
// path or a missing file it returns early, and soil chamber mode stays 0.
void SettingsEditor::CheckParametersLink() {
    const int wasSoil = m_bSoilChamberMode;
    m_bSoilChamberMode = 0;
    SetFileLink& link = m_WorkingSet.m_Set.Params;
    if (link.Path.empty()) {
        if (wasSoil == 1) {
            EnableItem(kIdGraphPrefs, true);
        }
        return;
    }
    if (CFileHelper::FileExists(link.Path, 0) != 1) {
        return;
    }
    IMendraFileRepair& repair = m_ctrl.GetFileRepair();
    CParamFile loaded(m_ctrl.GetHost(), m_ctrl.GetClock());
    CParamFile repaired(m_ctrl.GetHost(), m_ctrl.GetClock());
    CParamFile* entryFile = &loaded;
    loaded.path = link.Path;
    if (loaded.LoadOrDefault(link.Index, link.Id, 0, 1) != 1) {
        // A bad index is only reported, since the file itself could be read. Other failures go on
        // to FixFile, which may supply a replacement path.
        if (CIndexedFile::IsIndexError(loaded.status) == 1) {
            std::string text;
            repair.MinorFileError(kFileTypeParams, loaded.status, text);
            return;
        }
        std::string newPath;
        if (repair.FixFile(kFileTypeParams, link.Path, newPath, m_szUserDir, "") != 1 ||
            newPath.empty()) {
            return;
        }
        repaired.path = newPath;
        if (repaired.LoadOrDefault(link.Index, link.Id, 0, 1) != 1) {
            return;
        }
        // The link takes the new path only after the same index and id have loaded from it, so a
        // replacement that does not fit leaves the link as it was. From here on entryFile points
        // to the replacement, and the add-on check below reads and saves that one.
        link.Path = newPath;
        m_WorkingSet.RemovePluginPlots();
        entryFile = &repaired;
    }
    CParamFile& params = *entryFile;
    const ProbeDefinition definition = ProbeDefinition::Read(params.current.probeDefinition.data());
    m_bSoilChamberMode = definition.ProbeBaseType == kSoilChamberProbe ? 1 : 0;
    // m_iPluginType still holds the type from the last check or panel. Going from an add-on to
    // none, say from kPluginFluorescence to 0, strips the plug-in plots from the working set, and
    // the set is marked modified only when RemovePluginPlots returns 1.
    const int before = m_iPluginType;
    m_iPluginType = static_cast<int16_t>(params.current.addOnType);
    if (before != 0 && m_iPluginType == 0 && m_WorkingSet.RemovePluginPlots() == 1) {
        m_bModified = 1;
        m_bGraphModified = 1;
    }
    if (m_iPluginType != CMendraCtrl::kPluginFluorescence) {
        return;
    }
    ParamSet& entry = params.current;
    CKflFile kfl(m_ctrl.GetHost(), m_ctrl.GetClock());
    kfl.path = entry.addOnFile.Get();
    if (kfl.LoadOrDefault(entry.addOnIndex, entry.addOnId, 0, 1) == 1) {
        return;
    }
    if (CKflFile::IsIndexError(kfl.status)) {
        std::string text;
        repair.MinorFileError(kFileTypeAddOn, kfl.status, text);
        return;
    }
    std::string newPath;
    if (repair.FixFile(kFileTypeAddOn, entry.addOnFile.Get(), newPath, m_szUserDir, "") != 1 ||
        newPath.empty()) {
        return;
    }
    CKflFile repairedKfl(m_ctrl.GetHost(), m_ctrl.GetClock());
    repairedKfl.path = newPath;
    // The replacement is loaded with index 0 and id 0, and the entry then takes the index and id
    // that load settled on. The old pair belonged to the old add-on file.
    if (repairedKfl.Load(0, 0, 1) == 1) {
        entry.addOnFile.Set(newPath);
        entry.addOnIndex = repairedKfl.currentIndex;
        entry.addOnId = repairedKfl.currentId;
        entry.addOnType = CMendraCtrl::kPluginFluorescence;
        // Writes the parameters file at once, not the set file. Cancelling the dialog later does
        // not undo it, because WriteBackStoredCopy restores only the set.
        params.DoSave();
    }
}

void SettingsEditor::EnableItem(uint32_t id, bool enable) {
    if (platform::Window* item = GetDlgItem(id)) {
        item->EnableWindow(enable);
    }
}

// The file caption is set in either case. False means the path is empty or the file is missing;
// the tabs are then already blank and the caller has nothing left to load.
bool SettingsEditor::ShowLinkedFile(CDetailsTabCtrl& tabs, uint32_t fileId,
                                    const std::string& path) {
    SetDlgItemText(fileId, FileText(path));
    if (path.empty() || CFileHelper::FileExists(path, 0) != 1) {
        tabs.SetTexts("", "", "", "");
        return false;
    }
    return true;
}

std::string SettingsEditor::FileText(const std::string& path) const {
    CFileCaption caption;
    caption.SetFile(path);
    return caption.GetFileText();
}

// Repaints everything that depends on the links or on soil chamber mode. ShowParametersPanel also
// refreshes the m_iPlugin members and m_szPluginFile, which later go out with the recording and
// response events and to the graph dialog.
void SettingsEditor::ShowPanels() {
    EnableItem(kIdGraphPrefs, m_bSoilChamberMode == 0);
    ShowParametersPanel();
    ShowResponsePanel();
    ShowTreatmentPanel();
    ShowRecordingText();
}

void SettingsEditor::ShowParametersPanel() {
    EnableItem(kIdParamsButton, false);
    const SetFileLink& link = m_WorkingSet.m_Set.Params;
    if (!ShowLinkedFile(m_ParamsTabs, kIdParamsFile, link.Path)) {
        return;
    }
    CParamFile params(m_ctrl.GetHost(), m_ctrl.GetClock());
    params.path = link.Path;
    if (params.LoadOrDefault(link.Index, link.Id, 0, 1) != 1) {
        ShowLoadFailure(m_ParamsTabs, params.status);
        return;
    }
    const ParamSet& p = params.current;
    const ProbeDefinition definition = ProbeDefinition::Read(p.probeDefinition.data());
    CHqvFile hqv(m_ctrl.GetHost(), m_szAppPath);
    // The probe name is read straight after SetProbeType and before SetChamberType runs on the
    // same object, which then supplies the chamber name and light suffix for the second line.
    hqv.SetProbeType(p.iProbeType);
    std::string details = hqv.m_ProbeName;
    hqv.SetChamberType(p.iProbeType, definition.ChamberType, p.iLightType, 0);
    details += "\r\n" + hqv.m_ChamberName + hqv.m_LightSuffix;
    const int addOnType = static_cast<int16_t>(p.addOnType);
    // Only a fluorescence add-on is carried further. For any other type m_iPluginType becomes 0,
    // even if CheckParametersLink had stored that type; index, id and file keep their earlier
    // values and mean nothing while the type is 0.
    if (addOnType == CMendraCtrl::kPluginFluorescence) {
        m_iPluginType = addOnType;
        m_iPluginIndex = p.addOnIndex;
        m_iPluginID = p.addOnId;
        m_szPluginFile = p.addOnFile.Get();
        details += "\r\n\t[Add-On = " + CPluginTexts().GetPluginName(addOnType, 0) + "]";
    } else {
        m_iPluginType = 0;
    }
    m_ParamsTabs.SetTexts(p.name.Get(), p.description.Get(), details, "");
}

void SettingsEditor::ShowResponsePanel() {
    const SetRecord& s = m_WorkingSet.m_Set;
    const int type = s.RecordingType;
    // Soil chamber mode switches the response off whatever the recording type. Outside it, types 3
    // and 10 show a response, while type 4, for example, leaves the tabs and the button disabled.
    const bool off =
        m_bSoilChamberMode == 1 || (type != kRecordingResponse && type != kRecordingBatch);
    const std::string title = m_bSoilChamberMode == 0 && type == kRecordingResponse ? "Response"
                              : m_bSoilChamberMode == 0 && type == kRecordingBatch
                                  ? "Batch Response"
                                  : "No Response File";
    if (off) {
        SetDlgItemText(kIdResponseGroup, title);
        SetDlgItemText(kIdResponseFile, "");
        m_ResponseTabs.Enable(0);
        EnableItem(kIdResponseButton, false);
        return;
    }
    EnableItem(kIdResponseButton, true);
    m_ResponseTabs.Enable(1);
    const SetFileLink& link = s.Response;
    if (!ShowLinkedFile(m_ResponseTabs, kIdResponseFile, link.Path)) {
        return;
    }
    SetDlgItemText(kIdResponseGroup, title);
    // A response entry is picked from its file by index and id. A batch response, further down, is
    // loaded by path alone and shows the name and description from its file head.
    if (type == kRecordingResponse) {
        CResponseFile responses(m_ctrl.GetHost(), m_ctrl.GetClock());
        responses.path = link.Path;
        if (responses.LoadAndCheck(link.Index, link.Id, 0, 1) != 1) {
            ShowLoadFailure(m_ResponseTabs, responses.status);
            return;
        }
        const Response& r = responses.current;
        m_ResponseTabs.SetTexts(r.Name.Get(), r.Description.Get(),
                                Str(r.Automatic == 1 ? kIdsAutomaticResponse : kIdsManualResponse),
                                "[Enabled]");
        return;
    }
    CBatchResponseFile batch(m_ctrl.GetHost(), m_ctrl.GetClock());
    batch.path = link.Path;
    if (batch.Load(1) != 1) {
        ShowLoadFailure(m_ResponseTabs, batch.status);
        return;
    }
    m_ResponseTabs.SetTexts(batch.head.Name.Get(), batch.head.Description.Get(), "", "[Enabled]");
}

void SettingsEditor::ShowTreatmentPanel() {
    const SetRecord& s = m_WorkingSet.m_Set;
    const int type = s.RecordingType;
    const bool responseType = type == kRecordingResponse || type == kRecordingBatch;
    SetDlgItemText(kIdTreatmentGroup,
                   responseType && m_bSoilChamberMode == 0 ? "No Treatment File" : "Treatment");
    // Each mode has its own treatment switch: SoilUseTreatments in soil chamber mode,
    // UseTreatments otherwise. Type 10 outside soil mode turns treatments off even with
    // UseTreatments at 1; type 3 with UseTreatments at 1 leaves them on.
    const bool off = m_bSoilChamberMode == 1 ? s.SoilUseTreatments == 0
                                             : (type == kRecordingBatch || s.UseTreatments == 0);
    if (off) {
        m_TreatmentTabs.SetTexts("", "", "", "");
        m_TreatmentTabs.Enable(0);
        SetDlgItemText(kIdTreatmentFile, "");
        EnableItem(kIdTreatmentButton, false);
        return;
    }
    EnableItem(kIdTreatmentButton, true);
    m_TreatmentTabs.Enable(1);
    const SetFileLink& link = s.Treatment;
    if (!ShowLinkedFile(m_TreatmentTabs, kIdTreatmentFile, link.Path)) {
        return;
    }
    CTreatmentFile treatments(m_ctrl.GetHost(), m_ctrl.GetClock());
    treatments.path = link.Path;
    if (treatments.LoadOrReport(link.Index, link.Id, 0, 1) != 1) {
        ShowLoadFailure(m_TreatmentTabs, treatments.status);
        return;
    }
    m_TreatmentTabs.SetTexts(treatments.current.Name.Get(), treatments.current.Description.Get(),
                             "[Enabled]", "");
}

void SettingsEditor::ShowRecordingText() {
    SetDlgItemText(kIdRecordingText, m_bSoilChamberMode == 1 ? m_WorkingSet.GetDeltaCO2Text()
                                                             : m_WorkingSet.GetRecordingText());
}

void SettingsEditor::EnableAddDelete(int count) {
    // The last set in a file cannot be deleted: a count of 1 disables Delete and leaves Add on,
    // and a count of kMaxSets does the opposite. The menu items follow the buttons.
    const bool del = count > 1;
    const bool add = count < CSetFile::kMaxSets;
    EnableItem(kIdDelete, del);
    EnableItem(kIdAdd, add);
    if (platform::Menu* menu = GetMenu()) {
        menu->EnableMenuItem(kCmdDeleteSetting, del ? platform::MF_ENABLED
                                                    : platform::MF_GRAYED | platform::MF_DISABLED);
        menu->EnableMenuItem(kCmdAddSetting, add ? platform::MF_ENABLED
                                                 : platform::MF_GRAYED | platform::MF_DISABLED);
    }
}

// ChangeModified reports whether the modified mark changed, and without a change the window text
// is left alone. Callers pass force 1 when the file name or the set may have changed while the
// mark did not.
void SettingsEditor::UpdateCaption(int force) {
    m_Caption.SetFile(m_szSetFile);
    const int changed = m_Caption.ChangeModified(m_bModified);
    if (changed == 1 || force == 1) {
        SetWindowText(m_Caption.GetCaption());
    }
}

// Name, description and saving.

int SettingsEditor::CommitName(int fromFocusLoss) {
    // With the focus on Cancel the name is not checked, so a bad name cannot block leaving. With
    // the focus on OK the posted commit is skipped, because OnOK reaches this method again through
    // ValidateEdits with fromFocusLoss 0 and any message appears just once.
    const int focus = FocusedId();
    if (focus == static_cast<int>(kIdCancel) ||
        (focus == static_cast<int>(kIdOK) && fromFocusLoss == 1)) {
        return 1;
    }
    const std::string text = m_NameEdit.GetWindowText();
    const auto backToName = [this] {
        if (platform::Window* f = GetFocus()) {
            f->SendMessage(platform::WM_KILLFOCUS, 0, 0);
        }
        // The old flag value is restored and not simply cleared, because ValidateEdits calls in
        // here with suppression already on and needs it to stay on.
        const int suppress = m_bSuppressCommit;
        m_bSuppressCommit = 1;
        m_NameEdit.SetFocus();
        m_bSuppressCommit = suppress;
    };
    const int valid = m_EntryList.CheckName(text, 1);
    // kWarnedOk leaves the typed text in place and puts the focus back on it for correction. Any
    // other failure restores the last accepted name. Both return 0, which stops the command that
    // asked for validation.
    if (valid == CValueParser::kWarnedOk) {
        backToName();
        return 0;
    }
    if (valid != 1) {
        m_NameEdit.SetWindowText(m_WorkingSet.m_Set.Name);
        return 0;
    }
    // An unchanged name ends here, before the uniqueness check, so leaving the field untouched
    // neither warns nor marks the set modified.
    if (text == m_WorkingSet.m_Set.Name) {
        return 1;
    }
    const int unique = m_EntryList.CheckNameUnique(text, m_iSetIndex, 1);
    if (unique == 1) {
        m_WorkingSet.m_Set.Name = text;
        m_bModified = 1;
        // The list shows set names, so the selected row is renamed together with the set.
        m_EntryList.ReplaceSelText(text);
        UpdateCaption(0);
        return 1;
    }
    if (unique == CValueParser::kWarnedOk) {
        backToName();
        return 0;
    }
    m_NameEdit.SetWindowText(m_WorkingSet.m_Set.Name);
    return 0;
}

// Skips under the same focus conditions as CommitName. A description has no rules to break, so
// this returns 1 on every path and cannot stop a command.
int SettingsEditor::CommitDescription(int fromFocusLoss) {
    const int focus = FocusedId();
    if (focus == static_cast<int>(kIdCancel) ||
        (focus == static_cast<int>(kIdOK) && fromFocusLoss == 1)) {
        return 1;
    }
    const std::string text = m_DescriptionEdit.GetWindowText();
    if (text != m_WorkingSet.m_Set.Description) {
        m_WorkingSet.m_Set.Description = text;
        m_bModified = 1;
        UpdateCaption(0);
    }
    return 1;
}

int SettingsEditor::ValidateEdits(int checkParameters) {
    // Message boxes and focus moves during validation would otherwise post further commits of the
    // same fields. The flag is cleared again on the way out, whatever the result.
    m_bSuppressCommit = 1;
    // The description is committed only if the name was accepted.
    int ok = CommitName(0) == 1 && CommitDescription(0) == 1 ? 1 : 0;
    // CheckSave asks for this check, so a set whose parameters file is missing or not named holds
    // back every command that goes through CheckSave. OnInitMenuPopup passes 0 and checks the text
    // fields only.
    if (ok == 1 && checkParameters == 1) {
        const std::string& params = m_WorkingSet.m_Set.Params.Path;
        if (params.empty()) {
            Box("No Parameters File Specified.", platform::MB_OK);
            ok = 0;
        } else if (CFileHelper::FileExists(params, 0) != 1) {
            Box("Specified Parameters File does not exist.", platform::MB_OK);
            ok = 0;
        }
    }
    m_bSuppressCommit = 0;
    return ok;
}

// The result steers the caller: 2 means stop and stay on this set, IDYES and IDNO mean go on. With
// ask 0 a modified set is saved without a question.
int SettingsEditor::CheckSave(int ask, Action action) {
    if (ValidateEdits(1) != 1) {
        return 2;
    }
    const bool fileExists = CFileHelper::FileExists(m_szSetFile, 0) == 1;
    // An unchanged set needs no write if its file exists, or if Open or New is about to bring in
    // another file. In the remaining case, such as OK with no file yet, the code falls through and
    // SaveWorkingSet asks for a path.
    if (m_bModified == 0 && (action == Action::Open || action == Action::New || fileExists)) {
        return platform::IDYES;
    }
    if (ask == 1 && m_bModified == 1) {
        const int answer = Box(Str(kIdsSaveChanges), platform::MB_YESNOCANCEL | kQuestion);
        if (answer == platform::IDCANCEL) {
            return 2;
        }
        if (answer == platform::IDNO) {
            // Saying No needs a write too, because the file may already hold the refused edits:
            // OnRecordingOptions saves the working set before it fires its event.
            WriteBackStoredCopy();
            return platform::IDNO;
        }
    }
    return SaveWorkingSet(action);
}

void SettingsEditor::WriteBackStoredCopy() {
    // Only a set that came from the file goes back into it; a default that
    // stood in for a broken file must not replace what the file holds.
    if (m_bStoredFromFile == 1) {
        m_StoredSet.DoSave();
    }
}

int SettingsEditor::SaveWorkingSet(Action action) {
    // A missing file leads to the file chooser first. Dismissing it, or a failed DoSave, returns
    // 2, and the set then stays modified if it was.
    if (CFileHelper::FileExists(m_szSetFile, 0) != 1) {
        std::string path;
        if (ChooseFile(false, "Save Set File as...", path) != 1) {
            return 2;
        }
        m_szSetFile = path;
    }
    m_WorkingSet.m_Path = m_szSetFile;
    if (m_WorkingSet.DoSave() != 1) {
        return 2;
    }
    m_bModified = 0;
    // The saved state becomes the one Cancel goes back to, so a later Cancel does not undo this
    // save. From now on the stored copy matches the file and may be written back.
    m_StoredSet = m_WorkingSet;
    m_bStoredFromFile = 1;
    UpdateCaption(1);
    return action == Action::SaveAs ? 2 : platform::IDYES;
}

int SettingsEditor::ChooseFile(bool open, const std::string& title, std::string& path) {
    platform::FileDialogRequest request;
    request.open = open;
    request.title = title;
    request.filter = "Settings Files (*.set)|*.set||";
    request.defaultExt = "set";
    request.initialFolder = CFileHelper::JoinPath(m_szUserDir, Str(kIdsSettingsFolder));
    const unsigned common =
        platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;
    request.flags = common | (open ? platform::OFN_FILEMUSTEXIST : platform::OFN_CREATEPROMPT);
    const std::optional<std::string> chosen = m_ctrl.GetHost().FileDialog(request);
    // A dismissed dialog returns 0 and leaves path untouched. On success the name gets the set
    // extension, so a typed name without one still matches the filter.
    if (!chosen || chosen->empty()) {
        return 0;
    }
    path = CFileHelper::EnsureExtension(*chosen, "set");
    return 1;
}

int SettingsEditor::IsInitialSet() const {
    return m_iSetIndex == m_iInitialSetIndex && m_iSetID == m_iInitialSetID ? 1 : 0;
}

int SettingsEditor::FocusedId() const {
    platform::Window* focus = GetFocus();
    // Only direct children of the dialog are recognised. No focus, or a focus inside a nested
    // control, gives -1, which matches neither OK nor Cancel.
    return focus && focus->GetParent() == this ? static_cast<int>(focus->GetDlgCtrlID()) : -1;
}

// Commands.

void SettingsEditor::OnEntryListChange() {
    const int sel = m_EntryList.GetCurSel();
    if (sel < 0) {
        return;
    }
    // The item data is the set index in the file, not the row, since deleted entries can leave
    // gaps. With indexes 0 and 4 in use, row 1 stands for set 4.
    const int index = static_cast<int>(m_EntryList.GetItemData(sel));
    if (CheckSave(1, Action::Switch) == 2) {
        // The list has already moved to the new row, so staying on the old set means selecting
        // that one again.
        m_EntryList.SelectItemData(m_iSetIndex);
        return;
    }
    LoadSet(index, 0, 0, 0, 0);
}

void SettingsEditor::OnNew() {
    if (CheckSave(1, Action::New) == 2) {
        return;
    }
    // While the file still has a free entry the user must confirm that a new file is wanted. A
    // full file goes straight to the chooser.
    if (m_WorkingSet.FindFreeIndex() == 1 &&
        Box("Settings file not full.\r\nCreate new settings file?",
            platform::MB_YESNO | kQuestion) != platform::IDYES) {
        return;
    }
    std::string path;
    if (ChooseFile(false, "Create Set File...", path) != 1) {
        return;
    }
    CSetFile created(m_ctrl.GetHost(), m_ctrl.GetClock());
    // m_szSetFile changes only after the new file was created, so a failure leaves the editor on
    // the old one. The index and id of the created set are then used to load it from disk.
    if (created.CreateDefaultFile(path) != 1) {
        return;
    }
    m_szSetFile = path;
    LoadSet(created.m_Set.Index, created.m_Set.Id, 0, 1, 0);
}

void SettingsEditor::OnOpen() {
    if (CheckSave(1, Action::Open) == 2) {
        return;
    }
    std::string path;
    if (ChooseFile(true, "Open Set File...", path) != 1) {
        return;
    }
    m_szSetFile = path;
    LoadSet(0, 0, 1, 1, 0);
}

void SettingsEditor::OnSave() {
    if (CheckSave(0, Action::Save) != 2) {
        UpdateCaption(1);
    }
}

void SettingsEditor::OnSaveAs() {
    if (CheckSave(0, Action::SaveAs) != platform::IDYES) {
        return;
    }
    std::string target;
    if (ChooseFile(false, "Save Set File as...", target) != 1) {
        return;
    }
    m_szSaveAsTarget = target;
    if (!SameFile(target, m_szSetFile)) {
        try {
            // The whole file is copied, with all its sets, not just the one shown. If reading or
            // writing throws, m_szSetFile is left alone and the editor stays on the old file.
            const std::string bytes = platform::File::ReadAll(m_szSetFile);
            platform::WriteFileAtomically(target, bytes);
        } catch (const platform::FileException& e) {
            Box(platform::Format("Save as failed\r\n'%s'\r\n%s", target.c_str(),
                                 CFileHelper::GetWriteFailureText(e).c_str()),
                platform::MB_OK);
            return;
        }
        m_szSetFile = target;
        // Loads the same index and id again, now from the copy, so the working and stored sets
        // point to the new path. The list is not refilled, since the entries are the same.
        LoadSet(m_iSetIndex, m_iSetID, 0, 0, 0);
        return;
    }
    if (Box(Str(kIdsFileExists), platform::MB_YESNO | platform::MB_ICONWARNING) ==
        platform::IDYES) {
        CheckSave(0, Action::Save);
    }
}

void SettingsEditor::OnAdd() {
    if (CheckSave(1, Action::Add) == 2) {
        return;
    }
    if (m_WorkingSet.FindFreeIndex() != 1) {
        Box("Unable to add new Settings to file.", platform::MB_OK);
        return;
    }
    const int answer =
        Box("Add definition based on Current Settings?", platform::MB_YESNOCANCEL | kQuestion);
    if (answer == platform::IDCANCEL) {
        return;
    }
    // FindFreeIndex leaves its result in m_NextFreeIndex, so the value is good only after the call
    // above returned 1.
    const int freeIndex = m_WorkingSet.m_NextFreeIndex;
    const int oldIndex = m_iSetIndex;
    m_iSetIndex = freeIndex;
    // AddSetEntry changes the index and the set inside m_WorkingSet before it saves. A failed save
    // therefore has to be undone from m_StoredSet, and m_iSetIndex put back with it.
    if (AddSetEntry(m_WorkingSet, freeIndex, answer == platform::IDYES, m_ctrl.GetHost(),
                    m_ctrl.GetClock()) == 1) {
        m_iSetID = m_WorkingSet.m_Set.Id;
        LoadSet(freeIndex, m_iSetID, 0, 1, 0);
    } else {
        // Nothing was added: the set shown stays the one it was.
        m_WorkingSet = m_StoredSet;
        m_iSetIndex = oldIndex;
    }
    EnableAddDelete(m_WorkingSet.m_SetCount);
}

void SettingsEditor::OnDelete() {
    // The set the dialog was opened with stays protected, as the message says, even when another
    // one has been shown in between.
    if (IsInitialSet() == 1) {
        Box("This setting is currently in use.\r\nCannot delete", platform::MB_OK);
        return;
    }
    if (Box("Delete Setting from file?", platform::MB_YESNO | kQuestion) != platform::IDYES) {
        return;
    }
    if (m_WorkingSet.DoDelete() != 1) {
        return;
    }
    const int deleted = m_iSetIndex;
    // The entry has to be released in the index table in memory before NextUsedSetEntry scans it,
    // or the scan would return the deleted entry itself. Deleting 3 with 1 and 5 in use then shows
    // 5.
    m_WorkingSet.SetIndexEntry(deleted, 0);
    const int next = NextUsedSetEntry(m_WorkingSet, deleted);
    LoadSet(next < 0 ? 0 : next, 0, 0, 1, 0);
}

void SettingsEditor::OnRecordingOptions() {
    // The event names the set by file, index and id only, so unsaved edits are written out first
    // for the receiver to find. m_StoredSet is not refreshed here, which lets Cancel or a No still
    // bring back the earlier state.
    if (m_bModified == 1) {
        m_WorkingSet.m_Path = m_szSetFile;
        m_WorkingSet.DoSave();
    }
    if (m_bSoilChamberMode == 1) {
        m_ctrl.FireDoGkqRecordOptionsForSet(m_szSetFile, static_cast<int16_t>(m_iSetIndex),
                                            static_cast<int16_t>(m_iSetID));
        return;
    }
    m_ctrl.FireDoRecordOptionsForSet(
        m_szSetFile, static_cast<int16_t>(m_iSetIndex), static_cast<int16_t>(m_iSetID),
        static_cast<int16_t>(m_iPluginType), static_cast<int16_t>(m_iPluginID),
        static_cast<int16_t>(m_iPluginIndex), m_szPluginFile);
}

void SettingsEditor::OnResponse() {
    const SetRecord& s = m_WorkingSet.m_Set;
    if (s.RecordingType == kRecordingResponse) {
        m_ctrl.FireDoRequestResponseEditor(s.Response.Path, static_cast<int16_t>(s.Response.Index),
                                           static_cast<int16_t>(s.Response.Id),
                                           static_cast<int16_t>(m_iPluginType),
                                           static_cast<int16_t>(m_iPluginIndex),
                                           static_cast<int16_t>(m_iPluginID), m_szPluginFile);
    } else if (s.RecordingType == kRecordingBatch) {
        // A batch response has no index or id to pass, only its path. For a recording type that is
        // neither 3 nor 10 no event is fired.
        m_ctrl.FireDoRequestBatchRespEditor(s.Response.Path, static_cast<int16_t>(m_iPluginType),
                                            static_cast<int16_t>(m_iPluginIndex),
                                            static_cast<int16_t>(m_iPluginID), m_szPluginFile);
    }
}

void SettingsEditor::OnTreatment() {
    const SetFileLink& t = m_WorkingSet.m_Set.Treatment;
    m_ctrl.FireRequestTreatmentEditor(t.Path, static_cast<int16_t>(t.Index),
                                      static_cast<int16_t>(t.Id));
}

void SettingsEditor::OnGraphPrefs() {
    CGraphPrefsDlg dlg(this);
    m_ctrl.QueryPluginGraphParams(static_cast<int16_t>(m_iPluginType), dlg);
    // The plot definitions come from the dialog object, which QueryPluginGraphParams was given
    // just before. The graphs are validated against them in the working set, and only then copied
    // into the dialog, so it opens with the validated ones.
    m_WorkingSet.ValidateGraphs(m_iPluginType == CMendraCtrl::kPluginFluorescence ? 1 : 0,
                                dlg.GetPlotDefinitions());
    dlg.m_Graph = m_WorkingSet.m_Graph;
    dlg.m_HelpFile = m_ctrl.GetHelpPath();
    // The graphs come back only after OK with a real change. Cancel, or OK with nothing altered,
    // leaves the working set and its modified mark alone.
    if (dlg.RunModal(m_ctrl, m_iPluginType, m_iPluginIndex, m_iPluginID, m_szPluginFile, 0,
                     CGraphPrefsDlg::kNone) == platform::IDOK &&
        dlg.m_bModified == 1) {
        m_WorkingSet.m_Graph = dlg.m_Graph;
        m_bModified = 1;
        m_bGraphModified = 1;
    }
    UpdateCaption(0);
}

void SettingsEditor::OnDetails() {
    // The blocks are built from the working set, so the details include edits that are not saved
    // yet.
    CSetFile::MainBytes record{};
    CSetFile::GraphBytes graph{};
    CSetFile::RangeBytes ranges{};
    m_WorkingSet.ToRecord(record);
    m_WorkingSet.ToGraphBlock(graph);
    m_WorkingSet.ToRangeBlock(ranges);
    m_ctrl.GetFileRepair().ShowSetDetails(m_szSetFile, record, graph, ranges, m_szAppPath);
}

void SettingsEditor::OnHelp() {
    m_ctrl.ShowHelp(kHelpContext);
}

void SettingsEditor::OnOK() {
    if (CheckSave(1, Action::OK) == 2) {
        return;
    }
    const SetFileLink& link = m_WorkingSet.m_Set.Params;
    // Wanted when the path, index or id differs from the link remembered at opening. Going from
    // index 2 to 3 in the same file gives 1; switching to another set with the very same link
    // gives 0.
    m_bTransferWanted = !SameFile(link.Path, m_szRememberedParamFile) ||
                                link.Index != m_iRememberedParamIndex ||
                                link.Id != m_iRememberedParamID
                            ? 1
                            : 0;
    m_WorkingSet.m_Path = m_szSetFile;
    // Runs even when CheckSave found nothing to save, so OK writes the index block each time it
    // closes the dialog.
    m_WorkingSet.SaveIndexBlock();
    EndDialog(platform::IDOK);
}

void SettingsEditor::OnCancel() {
    // Closing moves the focus, and the flag keeps that from posting a commit for a set being
    // discarded. The write-back then removes edits that reached the file through
    // OnRecordingOptions; sets saved through SaveWorkingSet are kept.
    m_bSuppressCommit = 1;
    WriteBackStoredCopy();
    EndDialog(platform::IDCANCEL);
}

// What another control changed in the set.

void SettingsEditor::RefreshFromControl(int iMode, const std::string& szFile, int iIDX, int iID) {
    SetRecord& s = m_WorkingSet.m_Set;
    // Marks the set modified only when a value differs, so a report that repeats the current
    // values causes no save question later.
    const auto take = [this](auto& member, const auto& value) {
        if (member != value) {
            member = value;
            m_bModified = 1;
        }
    };
    switch (iMode) {
        case 1:
        case 8:
            take(s.Response.Path, szFile);
            // A batch response uses only the path, so its index and id stay as they were.
            if (s.RecordingType == kRecordingResponse) {
                take(s.Response.Index, iIDX);
                take(s.Response.Id, iID);
            }
            ShowResponsePanel();
            break;
        case 2:
            take(s.Treatment.Path, szFile);
            SetDlgItemText(kIdTreatmentFile, FileText(s.Treatment.Path));
            take(s.Treatment.Id, iID);
            take(s.Treatment.Index, iIDX);
            ShowTreatmentPanel();
            break;
        case 4: {
            // Here the other control left its result in the set file, so the entry is read again
            // into a scratch object. Only the recording, response and treatment fields are taken
            // over; loading into the working set would lose a name, description or graph edited
            // here but not saved. If the read fails, the panels are redrawn from the current
            // values.
            CSetFile scratch(m_ctrl.GetHost(), m_ctrl.GetClock());
            if (scratch.GetDetails(m_szSetFile, m_iSetIndex, m_iSetID, 0, 1) == 1) {
                const SetRecord& n = scratch.m_Set;
                take(s.DataFile, n.DataFile);
                take(s.Response.Path, n.Response.Path);
                take(s.Response.Id, n.Response.Id);
                take(s.Response.Index, n.Response.Index);
                take(s.Treatment.Id, n.Treatment.Id);
                take(s.Treatment.Index, n.Treatment.Index);
                take(s.Treatment.Path, n.Treatment.Path);
                take(s.DataFileMode, n.DataFileMode);
                take(s.RecordingType, n.RecordingType);
                take(s.DataMode, n.DataMode);
                take(s.SettleTime, n.SettleTime);
                take(s.RecordInterval, n.RecordInterval);
                take(s.UseSteadyPn, n.UseSteadyPn);
                take(s.SteadyPnValue, n.SteadyPnValue);
                take(s.BlockFrequency, n.BlockFrequency);
                take(s.RecordsPerBlock, n.RecordsPerBlock);
                take(s.UseTreatments, n.UseTreatments);
                take(s.SoilUseTreatments, n.SoilUseTreatments);
            }
            SetDlgItemText(kIdResponseFile, FileText(s.Response.Path));
            SetDlgItemText(kIdTreatmentFile, FileText(s.Treatment.Path));
            ShowResponsePanel();
            ShowTreatmentPanel();
            ShowRecordingText();
            break;
        }
        case 5: {
            // Same approach as mode 4, for the soil chamber fields. The ranges belong to CSetFile
            // and not to its SetRecord, so they are compared and copied as a whole.
            CSetFile scratch(m_ctrl.GetHost(), m_ctrl.GetClock());
            if (scratch.GetDetails(m_szSetFile, m_iSetIndex, m_iSetID, 0, 1) == 1) {
                const SetRecord& n = scratch.m_Set;
                take(m_WorkingSet.m_Ranges, scratch.m_Ranges);
                take(s.SoilUseTreatments, n.SoilUseTreatments);
                take(s.Treatment.Path, n.Treatment.Path);
                take(s.Treatment.Id, n.Treatment.Id);
                take(s.Treatment.Index, n.Treatment.Index);
                take(s.SoilDeltaCO2, n.SoilDeltaCO2);
                take(s.SoilMaxTime, n.SoilMaxTime);
                take(s.SoilTemperature, n.SoilTemperature);
                take(s.SoilDataFileMode, n.SoilDataFileMode);
                take(s.SoilDataFile, n.SoilDataFile);
                take(s.SoilResultsUnits, n.SoilResultsUnits);
            }
            ShowTreatmentPanel();
            ShowRecordingText();
            break;
        }
        default:
            // An unknown mode changes nothing, so the caption needs no update either.
            return;
    }
    UpdateCaption(0);
}

// Messages.

bool SettingsEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if ((id == kIdName || id == kIdDescription) && code == platform::EN_KILLFOCUS) {
        // Posted, not called, so that FocusedId in the commit sees the control that received the
        // focus. While m_bSuppressCommit is set the focus loss is swallowed without a commit.
        if (m_bSuppressCommit == 0) {
            PostMessage(kCommitMessage, id, 0);
        }
        return true;
    }
    if (id == kIdEntryList) {
        if (code == platform::CBN_SELCHANGE) {
            OnEntryListChange();
        }
        return true;
    }
    // Buttons send BN_CLICKED (0), menus 0 as well.
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (id) {
        case kCmdNew:
            OnNew();
            return true;
        case kCmdOpen:
            OnOpen();
            return true;
        case kCmdSave:
            OnSave();
            return true;
        case kCmdSaveAs:
            OnSaveAs();
            return true;
        // Close in the menu acts as OK: it asks about changes and ends with IDOK. Only the Cancel
        // button goes back to the stored set.
        case kCmdClose:
        case kIdOK:
            OnOK();
            return true;
        case kIdCancel:
            OnCancel();
            return true;
        case kIdAdd:
        case kCmdAddSetting:
            OnAdd();
            return true;
        case kIdDelete:
        case kCmdDeleteSetting:
            OnDelete();
            return true;
        case kIdParamsButton:
        case kCmdParameters:
            return true;
        case kIdRecordingOptions:
        case kCmdRecordingOptions:
            OnRecordingOptions();
            return true;
        case kIdResponseButton:
        case kCmdResponse:
            OnResponse();
            return true;
        case kIdTreatmentButton:
        case kCmdTreatment:
            OnTreatment();
            return true;
        case kIdGraphPrefs:
        case kCmdGraphingOptions:
            OnGraphPrefs();
            return true;
        case kCmdDetails:
            OnDetails();
            return true;
        case kIdHelp:
        case kCmdHelp:
            OnHelp();
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

bool SettingsEditor::OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    // lParam is a pointer to the notification header and is checked for null before use. Only tab
    // changes of the three panels are consumed; everything else goes to the base class.
    const auto* hdr = reinterpret_cast<const platform::NMHDR*>(lParam);
    if (hdr && hdr->code == platform::TCN_SELCHANGE) {
        switch (hdr->idFrom) {
            case kIdParamsTabs:
                m_ParamsTabs.OnSelChange();
                return true;
            case kIdResponseTabs:
                m_ResponseTabs.OnSelChange();
                return true;
            case kIdTreatmentTabs:
                m_TreatmentTabs.OnSelChange();
                return true;
            default:
                break;
        }
    }
    return platform::Dialog::OnNotifyMessage(wParam, lParam, result);
}

void SettingsEditor::OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) {
    if (sysMenu) {
        return;
    }
    // Menus are recognised by a command they contain, not by position: GetMenuState gives
    // kMenuError for a command that is not in the popup.
    const bool fileMenu =
        popup.GetMenuState(kCmdNew, platform::MF_BYCOMMAND) != platform::kMenuError;
    const bool editMenu =
        popup.GetMenuState(kCmdAddSetting, platform::MF_BYCOMMAND) != platform::kMenuError;
    (void)index;
    if (!fileMenu && !editMenu) {
        return;
    }
    // An edit can keep the focus while a menu opens, so no focus loss has committed its text yet.
    // Doing it here lets the chosen command see the current name and description; if the name is
    // refused, the items keep their last state.
    if (ValidateEdits(0) != 1) {
        return;
    }
    const auto enable = [&popup](uint32_t item, bool on) {
        popup.EnableMenuItem(
            item, on ? platform::MF_ENABLED : platform::MF_GRAYED | platform::MF_DISABLED);
    };
    const auto buttonEnabled = [this](uint32_t id) {
        platform::Window* w = GetDlgItem(id);
        return w && w->IsWindowEnabled();
    };
    if (fileMenu) {
        const bool exists = CFileHelper::FileExists(m_szSetFile, 0) == 1;
        // New and Save As need a set file on disk; Save As, for one, copies its bytes.
        enable(kCmdNew, exists);
        enable(kCmdSaveAs, exists);
        return;
    }
    // The buttons hold the state that EnableAddDelete and the panels worked out, so the menu
    // copies it and does not repeat the conditions. A missing button counts as disabled.
    enable(kCmdAddSetting, buttonEnabled(kIdAdd));
    enable(kCmdDeleteSetting, buttonEnabled(kIdDelete));
    enable(kCmdTreatment, buttonEnabled(kIdTreatmentButton));
    enable(kCmdResponse, buttonEnabled(kIdResponseButton));
    enable(kCmdGraphingOptions, m_bSoilChamberMode == 0);
}

bool SettingsEditor::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_F1) {
        OnHelp();
        return true;
    }
    return platform::Dialog::PreTranslateMessage(msg);
}
