// The parameters editor as a dialog: its two lists of sets and entries,
// saving them, OK and Cancel, and what it hands to the control.
#include "controls/users/ParametersEditor.h"

#include <cstdlib>

#include "controls/users/CMendraCtrl.h"
#include "controls/users/CRenameDlg.h"
#include "controls/users/SetFileEntries.h"
#include "lib/records/CBLine1Texts.h"
#include "lib/records/ComboNameList.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CKflFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "resources/dialogs/MendraDialogs.h"

using platform::Format;

namespace {

constexpr uint32_t kIdsSaveSet = 60;
constexpr uint32_t kIdsSaveParamsAs = 66;
constexpr uint32_t kIdsSaveParams = 68;
constexpr uint32_t kIdsSettings = 88;
constexpr uint32_t kIdsFlowError = 210;
constexpr uint32_t kIdsAveragingError = 212;
constexpr uint32_t kIdsBoundaryLayerError = 226;
constexpr uint32_t kIdsLeafAreaError = 245;
constexpr uint32_t kIdsStomataError = 295;
constexpr uint32_t kIdsCaption = 31501;
constexpr uint32_t kIdsModified = 31502;
constexpr uint32_t kIdsUnnamed = 31503;
constexpr uint32_t kIdsSettingsFolder = 19008;

// What the names of a set and of an entry keep in their files besides the
// terminator: the rename edit takes no more.
constexpr int kSetNameChars = static_cast<int>(CSetFile::kNameChars) - 1;
constexpr int kEntryNameChars = static_cast<int>(decltype(ParamSet::name)::kChars) - 1;

// The actions that pass the save check.
enum Action { kSwitch, kClose, kCancel };

// An empty path counts as a missing file, which is what sends an unnamed file to the save dialog.
bool FileExists(const std::string& path) {
    return !path.empty() && CFileHelper::FileExists(path, 0) == 1;
}

bool SameFile(const std::string& a, const std::string& b) {
    // Either test is enough: the same text apart from case, or two spellings that SamePath takes
    // for one path.
    return platform::EqualsNoCase(a, b) || platform::SamePath(a, b);
}

int UsedEntries(const std::array<SetNameEntry, CSetFile::kMaxSets>& table) {
    int used = 0;
    // Occupied slots are counted wherever they stand in the table, so gaps between them do not
    // matter.
    for (const SetNameEntry& e : table) {
        used += e.Index != CSetFile::kFreeEntry ? 1 : 0;
    }
    return used;
}

int UsedEntries(const CIndexedFile::IndexTable& table) {
    int used = 0;
    for (const CIndexedFile::Entry& e : table) {
        used += e.index != CIndexedFile::kFreeIndex ? 1 : 0;
    }
    return used;
}

// A number typed into an edit: the whole text must be one.
bool ParseReal(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // strtod leaves end at the start when it converts nothing, so an empty text is refused.
    // Trailing blanks are skipped afterwards: "12 " passes and "12x" does not.
    if (end == begin) {
        return false;
    }
    while (*end == ' ' || *end == '\t') {
        ++end;
    }
    return *end == '\0';
}

}  // namespace

ParametersEditor::ParametersEditor(CMendraCtrl& ctrl)
    : platform::Dialog(res::dialogs::ParametersEditor(), ctrl.GetUi()),
      m_ctrl(ctrl),
      m_ParamFile(ctrl.GetHost(), ctrl.GetClock()),
      m_WorkingSet(ctrl.GetHost(), ctrl.GetClock()),
      m_StoredSet(ctrl.GetHost(), ctrl.GetClock()) {
    // Gives the working copy the file object's initial record, so that it holds something defined
    // before the first load. From then on edits go to the copy, and m_ParamFile.current takes them
    // over only in SaveParameters.
    m_WorkingCopy = m_ParamFile.current;
    using platform::BN_CLICKED;
    using platform::CBN_SELCHANGE;
    using platform::EN_CHANGE;
    OnCommand(kIdSetList, CBN_SELCHANGE, [this] { OnSetSelChange(); });
    OnCommand(kIdSetRename, BN_CLICKED, [this] { OnSetRename(); });
    OnCommand(kIdSetAdd, BN_CLICKED, [this] { OnSetAdd(); });
    OnCommand(kIdSetDelete, BN_CLICKED, [this] { OnSetDelete(); });
    OnCommand(kIdRecordingOptions, BN_CLICKED, [this] { OnRecordingOptions(); });
    OnCommand(kIdParamList, CBN_SELCHANGE, [this] { OnParamSelChange(); });
    OnCommand(kIdParamRename, BN_CLICKED, [this] { OnParamRename(); });
    OnCommand(kIdParamAdd, BN_CLICKED, [this] { OnParamAdd(); });
    OnCommand(kIdParamDelete, BN_CLICKED, [this] { OnParamDelete(); });
    OnCommand(kIdAccessory, CBN_SELCHANGE, [this] { OnAccessoryChange(); });
    OnCommand(kIdLightList, CBN_SELCHANGE, [this] { OnLightChange(); });
    OnCommand(kIdLeafTemp, CBN_SELCHANGE, [this] { OnLeafTempChange(); });
    OnCommand(kIdZeroMode, CBN_SELCHANGE, [this] { OnZeroModeChange(); });
    // The five number edits share one handler; their texts are read and checked later, together,
    // in TakeControls.
    for (uint32_t id :
         {kIdLeafArea, kIdBoundaryLayer, kIdStomata, kIdAnalysisFlow, kIdAveragingLimit}) {
        OnCommand(id, EN_CHANGE, [this] { OnFieldChange(); });
    }
    OnCommand(kIdAveraging, BN_CLICKED, [this] { OnAveraging(); });
    OnCommand(kIdCustomAccessory, BN_CLICKED, [this] { OnCustomAccessory(); });
    OnCommand(kIdSystemSetup, BN_CLICKED, [this] { OnSystemSetup(); });
    OnCommand(kIdCuvetteEnvironment, BN_CLICKED, [this] { OnCuvetteEnvironment(); });
    OnCommand(kIdAnalogOutputs, BN_CLICKED, [this] { OnAnalogOutputs(); });
    OnCommand(kIdPelnoTime, BN_CLICKED, [this] { OnPelnoTime(); });
    OnCommand(kIdHelp, BN_CLICKED, [this] { OnHelp(); });
    OnCommand(kIdOK, BN_CLICKED, [this] { DoOK(); });
    OnCommand(kIdCancel, BN_CLICKED, [this] { DoCancel(); });
}

ParametersEditor::~ParametersEditor() = default;

void ParametersEditor::SetInitialEntries(const std::string& szSetFile, int iSetIndex, int iSetID,
                                         const std::string& szParamFile, int iParamIndex,
                                         int iParamID) {
    // Only remembers which set and entry are in use; nothing is loaded here. IsInUseSet and
    // IsInUseEntry compare against these values to refuse a deletion, and an empty path or a -1
    // means that nothing is in use.
    m_szInUseSetFile = szSetFile;
    m_iInUseSetIndex = iSetIndex;
    m_iInUseSetID = iSetID;
    m_szInUseParamFile = szParamFile;
    m_iInUseParamIndex = iParamIndex;
    m_iInUseParamID = iParamID;
}

int ParametersEditor::DoModal(CMendraCtrl& ctrl, int bRecording) {
    m_pCtrl = &ctrl;
    // Must be set before the modal loop starts, because OnInitDialog and the enabling methods read
    // it.
    m_bRecording = bRecording;
    return platform::Dialog::DoModal();
}

const std::string& ParametersEditor::Str(uint32_t id) const {
    return m_ctrl.Strings().Get(id);
}

int ParametersEditor::Box(const std::string& text, unsigned type) {
    return MessageBox(text, {}, type);
}

void ParametersEditor::DoDataExchange(platform::DataExchange& dx) {
    // The loads fill and select through these members, so they have to be bound to their controls
    // before LoadSet runs.
    platform::DDX_Control(dx, kIdAccessory, m_AccessoryList);
    platform::DDX_Control(dx, kIdSetList, m_SetList);
    platform::DDX_Control(dx, kIdLeafTemp, m_LeafTempList);
    platform::DDX_Control(dx, kIdZeroMode, m_ZeroModeList);
    platform::DDX_Control(dx, kIdLightList, m_LightList);
    platform::DDX_Control(dx, kIdAddOnList, m_AddOnList);
    platform::DDX_Control(dx, kIdChamberList, m_ChamberList);
    platform::DDX_Control(dx, kIdProbeList, m_ProbeList);
    platform::DDX_Control(dx, kIdParamList, m_ParamList);
}

bool ParametersEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_ctrl.GetHelpPath(), kHelpContext);
    m_AccessoryList.ResetContent();
    for (int row = 0; row < kAccessoryRows; ++row) {
        // The row number travels as item data, so a row can be identified without relying on its
        // position in the list.
        m_AccessoryList.SetItemData(m_AccessoryList.AddString(AccessoryText(row)), row);
    }
    m_bSoilChamberMode = 0;
    LoadSet(m_iSetIndex, m_iSetID);
    for (uint32_t id : {kIdProbeList, kIdChamberList, kIdAddOnList}) {
        GetDlgItem(id)->ShowWindow(platform::SW_HIDE);
    }
    // What the loads found is the starting point, not a change.
    m_bParamsModified = 0;
    m_bSetModified = 0;
    // This has to follow the load: ApplyRefreshEnabling, called from there, sets the kIdPelnoTime
    // button by the connection alone and would switch it on again.
    if (m_bRecording == 1) {
        for (uint32_t id :
             {kIdParamList, kIdParamAdd, kIdParamDelete, kIdLightList, kIdPelnoTime}) {
            GetDlgItem(id)->EnableWindow(false);
        }
    }
    UpdateCaption();
    return true;
}

// Loading.

void ParametersEditor::LoadSet(int index, int id) {
    // LoadParameterEntry, called below, replaces the working copy with what the file holds, so
    // unsaved edits of the entry are lost. OnRecordingOptions calls ReadSet alone when it has such
    // edits to keep.
    ReadSet(index, id);
    m_bGraphModified = 0;
    // The set's own parameters link is not followed: the editor keeps the
    // entry it holds.
    LoadParameterEntry(m_iParamIndex, m_iParamID);
}

void ParametersEditor::ReadSet(int index, int id) {
    m_iSetIndex = index;
    if (!m_szSetFile.empty()) {
        // The requested entry is tried first. An index error leads to a second read from index 0,
        // and other failures lead to a default set. Both replacements count as modified, because
        // the editor then holds something other than what was asked for.
        if (m_WorkingSet.GetDetails(m_szSetFile, index, id, 0, 1) == 1) {
            m_bSetModified = 0;
        } else if (CIndexedFile::IsIndexError(m_WorkingSet.m_Status) == 1) {
            // Kept because the second GetDetails sets the status anew, while the message must tell
            // why the first read failed.
            const int first = m_WorkingSet.m_Status;
            if (m_WorkingSet.GetDetails(m_szSetFile, 0, 0, 1, 1) == 1) {
                m_bSetModified = 1;
                Box(CSetFile::GetErrorText(first), platform::MB_OK);
            }
        } else {
            m_WorkingSet.SetDefaultSet(1);
            m_bSetModified = 1;
        }
    } else {
        m_WorkingSet.SetDefaultSet(1);
    }
    // The snapshot is what CheckSave writes back to the file when the user cancels or declines to
    // save the set.
    m_StoredSet = m_WorkingSet;
    // Index and id are taken from the set really loaded, since the fallbacks may have ended on
    // another entry than the requested one.
    m_iSetID = m_WorkingSet.m_Set.Id;
    m_iSetIndex = m_WorkingSet.m_Set.Index;
    ComboNameList names(m_SetList);
    m_WorkingSet.FillSetCombo(names, m_iSetIndex);
}

void ParametersEditor::LoadParameterEntry(int index, int id) {
    // Taken before the load overwrites it, to notice below that an entry with a plug-in has given
    // way to one without.
    const int previousPluginType = m_iPluginType;
    m_ParamFile.path = m_szParamFile;
    // Four ways lead on from here: the entry loads; its index is wrong and index 0 is tried
    // instead; the file itself fails and is handed to the repair; or there is no path and defaults
    // are used. The code after the branches runs for all of them.
    if (m_ParamFile.LoadOrDefault(index, id, 0, 1) == 1) {
        m_bParamsModified = 0;
        m_WorkingCopy = m_ParamFile.current;
    } else if (CIndexedFile::IsIndexError(m_ParamFile.status) == 1) {
        // The status of the first attempt is saved for the message, as the second load replaces
        // it.
        const int first = m_ParamFile.status;
        if (m_ParamFile.LoadOrDefault(0, 0, 1, 1) == 1) {
            Box(m_ParamFile.GetIndexErrorText(first), platform::MB_OK);
            m_bParamsModified = 1;
            m_WorkingCopy = m_ParamFile.current;
        }
    } else if (!m_szParamFile.empty()) {
        std::string newPath;
        m_ctrl.GetFileRepair().FixFile(kFileTypeParameters, m_szParamFile, newPath, m_szUserDir,
                                       "");
        // An empty path back from FixFile means that there is no replacement. The editor then goes
        // on with defaults and without a path, so that a later save asks for a file name. The same
        // happens when the replacement cannot be loaded.
        if (!newPath.empty()) {
            m_szParamFile = newPath;
            m_ParamFile.path = newPath;
            if (m_ParamFile.LoadOrDefault(index, id, 0, 1) == 1) {
                m_bParamsModified = 0;
            } else {
                m_szParamFile.clear();
                m_ParamFile.CreateDefaults(0);
                m_bParamsModified = 1;
            }
        } else {
            m_ParamFile.CreateDefaults(0);
            m_bParamsModified = 1;
            m_szParamFile.clear();
        }
        m_WorkingCopy = m_ParamFile.current;
    } else {
        m_ParamFile.CreateDefaults(1);
        // Defaults without a file are not a change. Closing then reaches the question in CheckSave
        // about no file being selected, which an entry marked as modified would never get to.
        m_bParamsModified = 0;
        m_WorkingCopy = m_ParamFile.current;
    }
    // The load may have ended on another entry than the requested one, so both values are read
    // back from the file object.
    m_iParamID = m_ParamFile.currentId;
    m_iParamIndex = m_ParamFile.currentIndex;
    // Decides which of the two recording options events OnRecordingOptions fires.
    m_bSoilChamberMode = Definition().ProbeBaseType == 5 ? 1 : 0;

    m_iPluginType = static_cast<int16_t>(m_WorkingCopy.addOnType);
    if (m_iPluginType == CMendraCtrl::kPluginFluorescence) {
        CheckPluginLink();
    } else if (m_iPluginType == 0 && previousPluginType != 0) {
        // Plots that belong to a plug-in make no sense for an entry without one. m_bGraphModified
        // remembers the removal, because OnRecordingOptions reads the set from its file again and
        // then has to repeat it.
        if (m_WorkingSet.RemovePluginPlots() == 1) {
            m_bParamsModified = 1;
            m_bGraphModified = 1;
        }
    }
    // Read only now, since CheckPluginLink may have pointed the entry at a repaired file.
    m_iPluginID = m_ParamFile.current.addOnId;
    m_iPluginIndex = m_ParamFile.current.addOnIndex;
    m_szPluginFile = m_ParamFile.current.addOnFile.Get();

    UpdateCaption();
    RefillLists();
    ComboNameList names(m_ParamList);
    m_ParamFile.FillNameCombo(names, m_iParamIndex);
    ApplyListEnabling();
    ShowValues();
}

void ParametersEditor::CheckPluginLink() {
    platform::Host& host = m_ctrl.GetHost();
    IMendraFileRepair& repair = m_ctrl.GetFileRepair();
    ParamSet& entry = m_ParamFile.current;
    CKflFile kfl(host, m_ctrl.GetClock());
    kfl.path = entry.addOnFile.Get();
    // A link that loads needs nothing more. An index error is only reported and the link stays as
    // it is; other failures go to the repair, and the link changes only if the replacement file
    // can be loaded.
    if (kfl.LoadOrDefault(entry.addOnIndex, entry.addOnId, 0, 1) == 1) {
        return;
    }
    if (CIndexedFile::IsIndexError(kfl.status) == 1) {
        std::string text;
        repair.MinorFileError(kFileTypeModule, kfl.status, text);
        return;
    }
    std::string newPath;
    repair.FixFile(kFileTypeModule, kfl.path, newPath, m_szUserDir, "");
    if (newPath.empty()) {
        return;
    }
    CKflFile repaired(host, m_ctrl.GetClock());
    repaired.path = newPath;
    // The old index and id belong to the file that failed, so the replacement is read from index 0
    // and the link takes the index and id found there.
    if (repaired.LoadOrDefault(0, 0, 1, 1) != 1) {
        return;
    }
    entry.addOnFile.Set(newPath);
    entry.addOnIndex = repaired.currentIndex;
    entry.addOnId = repaired.currentId;
    entry.addOnType = CMendraCtrl::kPluginFluorescence;
    // The new link is written at once, without a question and without setting m_bParamsModified,
    // so Cancel does not take it back.
    m_ParamFile.DoSave();
    // The working copy follows, so that saving it later keeps the repair.
    m_WorkingCopy.addOnFile = entry.addOnFile;
    m_WorkingCopy.addOnIndex = entry.addOnIndex;
    m_WorkingCopy.addOnId = entry.addOnId;
    m_WorkingCopy.addOnType = entry.addOnType;
}

// Caption and enabling.

void ParametersEditor::UpdateCaption() {
    std::string name = CFileHelper::GetExistingFileName(m_szParamFile);
    const size_t dot = name.rfind('.');
    // Only the part after the last dot goes: "a.b.prm" becomes "a.b". A name that is empty after
    // this gets the unnamed text.
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    if (name.empty()) {
        name = Str(kIdsUnnamed);
    }
    const bool modified = m_bParamsModified == 1 || m_bSetModified == 1;
    std::string caption = Format(Str(kIdsCaption).c_str(), Str(kIdsSettings).c_str(), name.c_str(),
                                 modified ? Str(kIdsModified).c_str() : "");
    if (m_bRecording == 1) {
        caption += " [Recording]";
    }
    SetWindowText(caption);
}

void ParametersEditor::ApplyListEnabling() {
    const bool editable = m_bRecording == 0;
    const int sets = UsedEntries(m_WorkingSet.m_IndexTable);
    const int entries = UsedEntries(m_ParamFile.indexTable);
    // More than one entry is required, so the buttons never offer to delete the last one. Adding
    // stops once the used entries reach kMaxEntries. Outside m_bRecording 0 all four buttons are
    // off.
    GetDlgItem(kIdSetDelete)->EnableWindow(editable && sets > 1);
    GetDlgItem(kIdSetAdd)->EnableWindow(editable && sets < kMaxEntries);
    GetDlgItem(kIdParamAdd)->EnableWindow(editable && entries < kMaxEntries);
    GetDlgItem(kIdParamDelete)->EnableWindow(editable && entries > 1);
    ApplyRefreshEnabling();
}

void ParametersEditor::ApplyRefreshEnabling() {
    GetDlgItem(kIdPelnoTime)->EnableWindow(m_bConnected != 0);
    GetDlgItem(kIdAutoUpdate)->EnableWindow(m_bConnected != 0);
    // Ticked again on each call, so an untick by the user lasts until the next refresh of the
    // enabling.
    CheckDlgButton(kIdAutoUpdate, 1);
    const int probe = m_WorkingCopy.iProbeType;
    // The probe type comes from the working copy, so the button follows the edited entry and not
    // the one in the file.
    GetDlgItem(kIdCuvetteEnvironment)->EnableWindow(probe != 4 && probe != 5);
}

// Taking the controls and saving.

int ParametersEditor::TakeControls() {
    struct RealField {
        uint32_t id;
        float minimum;
        float maximum;
        uint32_t message;
        float* value;
    };
    const RealField reals[] = {
        {kIdLeafArea, 0.1f, 999.9f, kIdsLeafAreaError, &m_fLeafArea},
        {kIdBoundaryLayer, 0.1f, 0.99f, kIdsBoundaryLayerError, &m_fBoundaryLayer},
        {kIdStomata, 0.0f, 100.0f, kIdsStomataError, &m_fStomatalPercent},
    };
    // Fields are checked in table order and the first refused one ends the method with its message
    // and the focus. Fields before it have already been stored in their members by then, but the
    // working copy is untouched.
    for (const RealField& f : reals) {
        // Compared as the reals that are stored, so that a bound typed as it
        // is shown passes.
        double typed = 0;
        const bool parsed = ParseReal(GetDlgItemText(f.id), typed);
        // As a float, 0.1f lies slightly above the double 0.1, so a typed 0.1 would fall below the
        // minimum if it were compared without this conversion.
        const auto value = static_cast<float>(typed);
        if (!parsed || value < f.minimum || value > f.maximum) {
            Box(Format(Str(f.message).c_str(), static_cast<double>(f.minimum),
                       static_cast<double>(f.maximum)),
                platform::MB_OK);
            GetDlgItem(f.id)->SetFocus();
            return 0;
        }
        *f.value = value;
    }
    struct IntField {
        uint32_t id;
        int minimum;
        int maximum;
        uint32_t message;
        int* value;
    };
    // The lower bound of the flow depends on the probe class, so it is asked for at each check.
    const int minFlow = CBLine1Texts().GetMinAnalysisFlow(ProbeClass());
    std::vector<IntField> ints = {{kIdAnalysisFlow, minFlow, 100, kIdsFlowError, &m_iAnalysisFlow}};
    m_bAveraging = IsDlgButtonChecked(kIdAveraging);
    if (m_bAveraging == 1) {
        // The limit is checked only while averaging is on; a wrong number in an unused field must
        // not block saving.
        ints.push_back({kIdAveragingLimit, 1, 999, kIdsAveragingError, &m_iAveragingLimit});
    }
    for (const IntField& f : ints) {
        double value = 0;
        // The cast drops the fraction, so only whole numbers compare equal: 250.0 passes, while
        // 2.5 becomes 2 and is refused.
        const bool whole = ParseReal(GetDlgItemText(f.id), value) &&
                           value == static_cast<double>(static_cast<long>(value));
        if (!whole || value < f.minimum || value > f.maximum) {
            Box(Format(Str(f.message).c_str(), f.minimum, f.maximum), platform::MB_OK);
            GetDlgItem(f.id)->SetFocus();
            return 0;
        }
        *f.value = static_cast<int>(value);
    }
    if (m_bAveraging == 0) {
        // Averaging that is off is stored as a limit of 1, whatever the edit shows.
        m_iAveragingLimit = 1;
    }
    return 1;
}

int ParametersEditor::ValidateAll() {
    // Nothing reaches the working copy until each control has passed. The name and plug-in checks
    // come after the copying, so a 0 from them leaves the working copy already updated.
    if (TakeControls() != 1) {
        return 0;
    }
    ParamSet& w = m_WorkingCopy;
    if (w.fLAR != m_fLeafArea) {
        w.fLAR = m_fLeafArea;
    }
    if (w.fRB != m_fBoundaryLayer) {
        w.fRB = m_fBoundaryLayer;
    }
    // The entry stores a fraction and the dialog shows a percentage: 50 is kept as 0.5. Comparing
    // first leaves the stored fraction alone when the percentage is the same, so converting it
    // back and forth adds no rounding.
    if (w.fRSFract * 100.0f != m_fStomatalPercent) {
        w.fRSFract = m_fStomatalPercent * 0.01f;
    }
    if (w.iSampleFlow != m_iAnalysisFlow) {
        w.iSampleFlow = static_cast<int16_t>(m_iAnalysisFlow);
    }
    if (w.iAVBit != m_iAveragingLimit) {
        w.iAVBit = static_cast<int16_t>(m_iAveragingLimit);
    }
    if (m_ParamList.CheckName(w.name.Get(), 1) != 1) {
        return 0;
    }
    if (m_iPluginType != 0) {
        // An entry with a plug-in needs the file its link names, so a missing one stops the save
        // before anything is written.
        if (!FileExists(w.addOnFile.Get())) {
            Box("No valid KFL file set.\r\nPlease check your settings.", platform::MB_OK);
            return 0;
        }
    } else {
        // Without a plug-in the link is emptied, so that the saved entry does not keep pointing at
        // a file it no longer uses.
        w.addOnFile.Set("");
        w.addOnId = 0;
        w.addOnIndex = 0;
    }
    return 1;
}

// Settles unsaved work before the editor moves on. IDCANCEL means stay where you are, after a
// refused value, a cancelled question or a failed save. IDYES means that the set is saved or
// needed no saving, and IDNO that its changes were given up. SwitchTo and the add commands go on
// after both; DoOK treats IDNO as a cancel.
int ParametersEditor::CheckSave(int action) {
    using platform::IDCANCEL;
    using platform::IDNO;
    using platform::IDYES;
    if (action != kCancel && ValidateAll() != 1) {
        return IDCANCEL;
    }
    // The parameters part: 6 (saved or nothing to save) or 7 (not saved)
    // both let the settings part decide.
    bool save = false;
    // An entry that is unmodified but whose file is missing does not stop here. On a switch it
    // falls through to the last branch and is saved without a question, which brings up the file
    // dialog.
    if (action == kCancel || (FileExists(m_szParamFile) && m_bParamsModified == 0)) {
        save = false;
    } else if (m_bParamsModified == 1) {
        const int answer =
            Box(Str(kIdsSaveParams), platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
        if (answer == IDCANCEL) {
            return IDCANCEL;
        }
        // No skips the save but does not end the check: the set is still dealt with below, and the
        // entry stays marked as modified.
        save = answer != IDNO;
    } else if (action == kClose && m_szParamFile.empty()) {
        const int answer = Box("No Parameters File selected.\r\nClose anyway?",
                               platform::MB_YESNO | platform::MB_ICONQUESTION);
        // The question is whether to close anyway, so it is No that leads to saving.
        save = answer != IDYES;
    } else {
        save = true;
    }
    if (save) {
        if (SaveParameters() != 1) {
            return IDCANCEL;
        }
        m_bParamsModified = 0;
        UpdateCaption();
    }

    // The settings part decides the result.
    if (action == kCancel) {
        // What was saved to the set meanwhile is undone.
        if (FileExists(m_StoredSet.m_Path)) {
            m_StoredSet.DoSave();
        }
        return IDNO;
    }
    // A set that is unmodified but has no file skips the question below and goes straight to
    // SaveSet, which asks for a name.
    if (FileExists(m_szSetFile) && m_bSetModified == 0) {
        return IDYES;
    }
    if (m_bSetModified == 1) {
        const int answer =
            Box(Str(kIdsSaveSet), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == IDCANCEL) {
            return IDCANCEL;
        }
        if (answer == IDNO) {
            // Declining puts the snapshot back into the file. Parameters saved further up stay
            // saved, even though DoOK then closes the editor as cancelled.
            if (FileExists(m_StoredSet.m_Path)) {
                m_StoredSet.DoSave();
            }
            return IDNO;
        }
    }
    if (SaveSet() != 1) {
        return IDCANCEL;
    }
    m_bSetModified = 0;
    // The saved state becomes the new snapshot, so that a later cancel returns to it and not to
    // the state before this save.
    m_StoredSet = m_WorkingSet;
    UpdateCaption();
    return IDYES;
}

int ParametersEditor::ChooseSaveFile(bool parameters, std::string& path) {
    platform::FileDialogRequest request;
    request.open = false;
    if (parameters) {
        request.title = Str(kIdsSaveParamsAs);
        request.filter = "Parameters Files (*.prm)|*.prm||";
        request.defaultExt = "prm";
    } else {
        request.title = "Save Set File as...";
        request.filter = "Settings Files (*.set)|*.set||";
        request.defaultExt = "set";
    }
    request.initialFolder = CFileHelper::JoinPath(m_szUserDir, Str(kIdsSettingsFolder));
    request.flags = platform::OFN_CREATEPROMPT | platform::OFN_PATHMUSTEXIST |
                    platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT;
    const std::optional<std::string> chosen = m_ctrl.GetHost().FileDialog(request);
    // A closed dialog and an empty choice both give 0 and leave path as it was, so the caller's
    // file name changes only after a real choice.
    if (!chosen || chosen->empty()) {
        return 0;
    }
    path = CFileHelper::EnsureExtension(*chosen, request.defaultExt);
    return 1;
}

int ParametersEditor::SaveParameters() {
    // A path whose file has disappeared is treated like no path at all: the user picks a new one,
    // and both the editor and the file object take it over.
    if (!FileExists(m_szParamFile)) {
        std::string path;
        if (ChooseSaveFile(true, path) != 1) {
            return 0;
        }
        m_szParamFile = path;
        m_ParamFile.path = path;
    }
    // The file object saves its own current record, so the working copy and its index and id must
    // be put there first. With an index left over from another entry the record could land in the
    // wrong slot.
    m_ParamFile.current = m_WorkingCopy;
    m_ParamFile.currentIndex = m_WorkingCopy.index;
    m_ParamFile.currentId = m_WorkingCopy.id;
    if (m_ParamFile.DoSave() != 1) {
        // A failed write and a cancelled file dialog look the same to CheckSave: it returns
        // IDCANCEL and the editor stays open with its edits.
        return 0;
    }
    m_bParamsModified = 0;
    UpdateCaption();
    return 1;
}

int ParametersEditor::SaveSet() {
    if (!FileExists(m_szSetFile)) {
        std::string path;
        if (ChooseSaveFile(false, path) != 1) {
            return 0;
        }
        m_szSetFile = path;
        m_WorkingSet.m_Path = path;
    }
    // The modified flag is left to the caller, which clears it only after a result of 1.
    return m_WorkingSet.DoSave() == 1 ? 1 : 0;
}

int ParametersEditor::IsInUseSet() const {
    // File, index and id must all agree: a slot emptied and filled again can have the old index
    // under a new id.
    return !m_szInUseSetFile.empty() && m_iInUseSetIndex != -1 && m_iInUseSetID != -1 &&
                   SameFile(m_szSetFile, m_szInUseSetFile) && m_iSetIndex == m_iInUseSetIndex &&
                   m_iSetID == m_iInUseSetID
               ? 1
               : 0;
}

int ParametersEditor::IsInUseEntry() const {
    // The same rule as for the set, applied to the parameters file and its entry.
    return !m_szInUseParamFile.empty() && m_iInUseParamIndex != -1 && m_iInUseParamID != -1 &&
                   SameFile(m_szParamFile, m_szInUseParamFile) &&
                   m_iParamIndex == m_iInUseParamIndex && m_iParamID == m_iInUseParamID
               ? 1
               : 0;
}

// Renaming.

int ParametersEditor::Rename(const std::string& current, int maxChars, CEntryNameCombo& list,
                             intptr_t ownData, std::string& newName) {
    CRenameDlg dlg(this);
    dlg.m_szFirstLabel = "Current entry name:";
    dlg.m_szCurrentName = current;
    dlg.m_szSecondLabel = "Enter new name:";
    dlg.m_iMaxChars = maxChars;
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    const std::string text = dlg.m_szNewName;
    // An unchanged name gives 0 like a cancelled dialog, so the callers do not mark anything as
    // modified. newName is written only when all checks have passed.
    if (list.CheckName(text, 1) != 1 || text == current) {
        return 0;
    }
    // The callers pass the index of the entry being renamed, which is also its item data in the
    // list, so that the uniqueness check can tell it from the others.
    if (list.CheckNameUnique(text, ownData, 1) != 1) {
        return 0;
    }
    newName = text;
    return 1;
}

// Commands of the set.

int ParametersEditor::SwitchTo(CEntryNameCombo& list, int current) {
    // Returns the index to load, or -1 to stay, which covers no selection, the entry already shown
    // and a cancelled save check. The caller does the loading, because the set and the parameters
    // lists load differently.
    const int sel = list.GetCurSel();
    if (sel < 0) {
        return -1;
    }
    // The position in the list need not be the index in the file; the item data holds the index.
    const int index = static_cast<int>(list.GetItemData(sel));
    if (index == current) {
        return -1;
    }
    if (CheckSave(kSwitch) == platform::IDCANCEL) {
        // The list already shows the new choice when this runs, so the old one has to be selected
        // again for the list to match the editor.
        list.SelectItemData(current);
        return -1;
    }
    return index;
}

void ParametersEditor::OnSetSelChange() {
    const int index = SwitchTo(m_SetList, m_iSetIndex);
    if (index >= 0) {
        // The list carries indexes but no ids, so 0 is passed; ReadSet takes the real id from the
        // loaded set.
        LoadSet(index, 0);
    }
}

void ParametersEditor::OnSetAdd() {
    // The open edits are settled first, because the load at the end replaces both the set and the
    // entry.
    if (CheckSave(kSwitch) == platform::IDCANCEL) {
        return;
    }
    if (m_WorkingSet.FindFreeIndex() != 1) {
        Box("Unable to add new Settings to file.", platform::MB_OK);
        return;
    }
    const int answer = Box("Add definition based on Current Settings?",
                           platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) {
        return;
    }
    // Kept for the way back: m_iSetIndex is changed before AddSetEntry has succeeded.
    const int oldIndex = m_iSetIndex;
    const int oldId = m_iSetID;
    const int freeIndex = m_WorkingSet.m_NextFreeIndex;
    m_iSetIndex = freeIndex;
    if (AddSetEntry(m_WorkingSet, freeIndex, answer == platform::IDYES, m_ctrl.GetHost(),
                    m_ctrl.GetClock()) == 1) {
        m_iSetID = m_WorkingSet.m_Set.Id;
        LoadSet(freeIndex, m_iSetID);
    } else {
        // The file keeps what it had; so does the editor.
        LoadSet(oldIndex, oldId);
    }
}

void ParametersEditor::OnSetDelete() {
    if (IsInUseSet() == 1) {
        Box("This setting is currently in use.\r\nCannot delete", platform::MB_OK);
        return;
    }
    if (Box("Delete Setting from file?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES) {
        return;
    }
    if (m_WorkingSet.DoDelete() != 1) {
        return;
    }
    const int deleted = m_iSetIndex;
    // The table in memory is brought up to date before NextUsedSetEntry searches it for the set to
    // show next. If no other is found, nothing is loaded.
    m_WorkingSet.SetIndexEntry(deleted, 0);
    const int next = NextUsedSetEntry(m_WorkingSet, deleted);
    if (next >= 0) {
        LoadSet(next, 0);
    }
}

void ParametersEditor::OnSetRename() {
    std::string name;
    if (Rename(m_WorkingSet.m_Set.Name, kSetNameChars, m_SetList, m_iSetIndex, name) != 1) {
        return;
    }
    // Changes the set in memory and the text in the list; the file gets the new name when the set
    // is saved.
    m_WorkingSet.m_Set.Name = name;
    m_SetList.ReplaceSelText(name);
    m_bSetModified = 1;
    UpdateCaption();
}

void ParametersEditor::OnRecordingOptions() {
    // The set is saved before the recording options change it and is read
    // again afterwards. The entry's edits stay in the editor, unsaved, as
    // they are: the parameters file and the analyser keep what they have
    // until OK saves and sends them, and Cancel drops them. A value that OK
    // would refuse is refused here too, with its message.
    const bool keepEntry = m_bParamsModified == 1;
    if (keepEntry && ValidateAll() != 1) {
        return;
    }
    if (m_bSetModified == 1) {
        // The events below pass a path, an index and an id and not the set itself, so changes
        // still in memory have to be in the file first.
        m_WorkingSet.DoSave();
        m_bSetModified = 0;
    }
    if (m_bSoilChamberMode == 1) {
        // This event carries no plug-in values, unlike the one in the other branch.
        m_ctrl.FireDoGkqRecordOptionsForSet(m_szSetFile, static_cast<int16_t>(m_iSetIndex),
                                            static_cast<int16_t>(m_iSetID));
    } else {
        m_ctrl.FireDoRecordOptionsForSet(
            m_szSetFile, static_cast<int16_t>(m_iSetIndex), static_cast<int16_t>(m_iSetID),
            static_cast<int16_t>(m_iPluginType), static_cast<int16_t>(m_iPluginID),
            static_cast<int16_t>(m_iPluginIndex), m_szPluginFile);
    }
    if (!keepEntry) {
        LoadSet(m_iSetIndex, m_iSetID);
    } else {
        ReadSet(m_iSetIndex, m_iSetID);
        // Add-on graphs that the edited entry took from the set stay away.
        if (m_bGraphModified == 1 && m_iPluginType == 0) {
            // ReadSet has just filled the set from its file, which can bring back plots that had
            // been removed only in memory.
            m_WorkingSet.RemovePluginPlots();
        }
    }
    UpdateCaption();
}

// Commands of the parameters entry.

void ParametersEditor::OnParamSelChange() {
    const int index = SwitchTo(m_ParamList, m_iParamIndex);
    if (index >= 0) {
        LoadParameterEntry(index, 0);
    }
}

void ParametersEditor::OnParamAdd() {
    if (CheckSave(kSwitch) == platform::IDCANCEL) {
        return;
    }
    const int answer = Box("Add based on Current Parameters?",
                           platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) {
        return;
    }
    // Asked for before anything is changed, so a full file leaves the editor as it is.
    if (m_ParamFile.FindFreeIndex() != 1) {
        Box("Unable to add to Parameters file", platform::MB_OK);
        return;
    }
    const int oldIndex = m_iParamIndex;
    const int oldId = m_iParamID;
    const int32_t freeIndex = m_ParamFile.newIndex;
    // Taken before SetDefaultRecord overwrites the record. It comes from the file object and not
    // from the working copy, so edits the user has just declined to save do not get into the new
    // entry.
    const ParamSet copy = m_ParamFile.current;
    m_ParamFile.currentIndex = freeIndex;
    m_ParamFile.SetDefaultRecord();
    if (answer == platform::IDYES) {
        // The copied values replace the whole record, name, id and index included. These three are
        // put back to those of the new entry; otherwise it would carry the identity of the one it
        // was copied from.
        const auto name = m_ParamFile.current.name;
        const int32_t newId = m_ParamFile.current.id;
        m_ParamFile.current = copy;
        m_ParamFile.current.name = name;
        m_ParamFile.current.id = newId;
        m_ParamFile.current.index = freeIndex;
    }
    m_ParamFile.SetDefaultName(freeIndex);
    if (m_ParamFile.DoSave() == 1) {
        m_iParamIndex = freeIndex;
        m_iParamID = m_ParamFile.current.id;
        LoadParameterEntry(m_iParamIndex, m_iParamID);
    } else {
        // The file keeps what it had; so does the editor.
        LoadParameterEntry(oldIndex, oldId);
    }
}

void ParametersEditor::OnParamDelete() {
    if (IsInUseEntry() == 1) {
        Box("This definition is currently in use.\r\nCannot Delete",
            platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    if (Box("Delete Parameter settings from file?",
            platform::MB_OKCANCEL | platform::MB_ICONQUESTION) != platform::IDOK) {
        return;
    }
    // The file object may point at another entry than the editor, and the deletion works on its
    // current one.
    m_ParamFile.currentIndex = m_iParamIndex;
    m_ParamFile.DeleteCurrentRecord();
    // The neighbour is loaded with id 0, as after a choice in the list, and LoadParameterEntry
    // reads back its real id.
    if (m_ParamFile.SelectNearestUsedIndex() == 1) {
        m_iParamIndex = m_ParamFile.currentIndex;
        LoadParameterEntry(m_iParamIndex, 0);
    }
}

void ParametersEditor::OnParamRename() {
    std::string name;
    if (Rename(m_WorkingCopy.name.Get(), kEntryNameChars, m_ParamList, m_iParamIndex, name) != 1) {
        return;
    }
    m_WorkingCopy.name.Set(name);
    if (CIndexedFile::IsValidIndex(m_iParamIndex)) {
        // The table in memory follows as well, so that its name agrees with the list before the
        // entry is saved.
        m_ParamFile.indexTable[static_cast<size_t>(m_iParamIndex)].name = m_WorkingCopy.name.Get();
    }
    // Read back from the field, so that the list shows the name as the entry really stores it.
    m_ParamList.ReplaceSelText(m_WorkingCopy.name.Get());
    m_bParamsModified = 1;
    UpdateCaption();
}

void ParametersEditor::OnHelp() {
    m_ctrl.ShowHelp(kHelpContext);
}

// OK, Cancel and keys.

void ParametersEditor::DoOK() {
    // Taking the focus from the current edit lets it finish its input before CheckSave reads the
    // controls.
    if (auto* ok = GetDlgItem(kIdOK)) {
        ok->SetFocus();
    }
    const int result = CheckSave(kClose);
    if (result == platform::IDCANCEL) {
        return;
    }
    // The set's changes were declined, so the editor ends as cancelled and the control receives no
    // parameters.
    if (result == platform::IDNO) {
        EndDialog(platform::IDCANCEL);
        return;
    }
    // Reached only with IDYES. The control gets the new parameters before the transfer is started
    // or offline work begins, so that whoever handles those events finds them in place.
    m_ParamFile.WriteCurrentIndex();
    m_ctrl.SetCurrentParams(m_WorkingCopy);
    if (m_bConnected != 0) {
        // Without the tick the control still has the new parameters, but no transfer is started
        // from here.
        if (IsDlgButtonChecked(kIdAutoUpdate) == 1) {
            // Old and new probe and plug-in are both passed, since the answer depends on what has
            // changed between them.
            const int16_t ledTune = CHqvFile::GetLedTuneRequired(
                m_PrevProbeDefinition, Definition(), m_iPrevPluginType, m_iPluginType);
            m_ctrl.FireStartParameterBlockTransfer(ledTune);
        }
    } else {
        m_ctrl.FireEnterOfflineWorkMode();
    }
    EndDialog(platform::IDOK);
}

void ParametersEditor::DoCancel() {
    // The result can be ignored: with kCancel the check asks nothing, validates nothing and ends
    // with IDNO.
    CheckSave(kCancel);
    EndDialog(platform::IDCANCEL);
}

void ParametersEditor::OnOK() {
    // An IDOK from elsewhere takes the same way as the OK button.
    DoOK();
}

void ParametersEditor::OnCancel() {
    // The close box does not end the editor: only Cancel does.
}

bool ParametersEditor::PreTranslateMessage(platform::Msg& msg) {
    // Only key presses are looked at here. Returning true marks a key as handled, and keys without
    // a meaning of their own go on to the base class.
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    platform::Window* focus = GetFocus();
    const uint32_t focusId = focus != nullptr ? focus->GetDlgCtrlID() : 0;
    // A combo box whose list is open takes Enter and Escape for itself: they
    // pick or close its list, never end the editor.
    auto* combo = dynamic_cast<platform::ComboBox*>(focus);
    const bool listOpen = combo != nullptr && combo->GetDroppedState();
    switch (msg.wParam) {
        case platform::VK_RETURN:
            // Enter on one of these buttons does what a click would do. Without the kIdCancel
            // case, Enter on Cancel would run DoOK and save.
            switch (focusId) {
                case kIdSystemSetup:
                    OnSystemSetup();
                    return true;
                case kIdCuvetteEnvironment:
                    OnCuvetteEnvironment();
                    return true;
                case kIdAnalogOutputs:
                    OnAnalogOutputs();
                    return true;
                case kIdPelnoTime:
                    OnPelnoTime();
                    return true;
                case kIdHelp:
                    OnHelp();
                    return true;
                case kIdCancel:
                    DoCancel();
                    return true;
                default:
                    break;
            }
            if (listOpen) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            // Enter from other controls counts as OK, including buttons that are not listed above.
            DoOK();
            return true;
        case platform::VK_ESCAPE:
            if (listOpen) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            // Called directly, because OnCancel is empty and Escape would otherwise do nothing.
            DoCancel();
            return true;
        case platform::VK_F1:
            OnHelp();
            return true;
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}
