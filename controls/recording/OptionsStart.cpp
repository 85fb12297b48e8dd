/*
 * Edits the recording options of one set and checks them before the set is stored or a recording
 * starts. LoadFromSet copies the set's record into members, the handlers change those members and
 * raise bModified, and OK runs the checks, then SaveToSet, then decides whether the dialog may
 * close. Linked files are chosen in editors opened through the control's IRecordingDialogs, and a
 * check that repairs a file sends the person back to its editor. Since bModified decides whether
 * the set is written, a handler that changes a stored option has to raise it.
 */
#include "controls/recording/OptionsStart.h"

#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/HeaderInfo.h"
#include "controls/recording/SteadyKeypressDlg.h"
#include "lib/records/CRecordFile.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Text.h"
#include "platform/ui/ComboBox.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/RecordingDialogs.h"

using platform::Format;

namespace {

constexpr int kTypeKeyPress = 0;
constexpr int kTypeTimed = 2;
constexpr int kTypeResponse = 3;
constexpr int kTypeBatch = 10;
constexpr int kModeData = 40;
constexpr int kAlwaysPrompt = 1;
constexpr int kQuickCheckFileType = 8000;
constexpr int kResponseFileType = 5000;
constexpr int kTreatmentFileType = 4000;
constexpr size_t kCommentLabelChars = 15;
constexpr const char* kUnknownUser = "Unknown";

// The data-file handling items, in list order, with their data.
struct ActionItem {
    const char* text;
    int action;
};
constexpr ActionItem kActions[] = {
    {"Append to Data File", 0},
    {"Overwrite Data File", 2},
    {"Always prompt for new Data File", 1},
};

// The first n characters of a UTF-8 text (never a part of one).
std::string FirstChars(const std::string& text, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so this test counts
        // first bytes only.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == n) {
                // The cut falls just before the first byte of character n + 1. For n = 2 and the
                // bytes 61 C3 A9 62, i is 3 here, and the two-byte character stays whole.
                return text.substr(0, i);
            }
            ++count;
        }
    }
    // Reached when the text has n characters or fewer.
    return text;
}

// Counts by the same first-byte test as FirstChars, so that the length check in CommentLabel
// agrees with the cut.
size_t CharCount(const std::string& text) {
    size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// bBeginRecording starts as the opposite of bForSet: 1 when about to record, 0 when a set is
// edited. The title, the comment button, the file dialog and the question before saving depend on
// it.
OptionsStart::OptionsStart(CRecordingCtrl& control, const OptionsDialogSetup& setup)
    : platform::Dialog(res::dialogs::RecordingOptions(), &control),
      pControl(&control),
      bForSet(setup.bForSet),
      bBeginRecording(setup.bForSet ? 0 : 1),
      szSetFile(setup.setFile),
      iSetIDX(setup.setIDX),
      iSetID(setup.setID),
      szUserDir(setup.userDir),
      szHelpFile(setup.helpFile),
      m_control(control),
      m_host(control.GetUi()->GetHost()) {
    OnCommand(kIdOK, platform::BN_CLICKED, [this] { OnOKPressed(); });
    OnCommand(kIdCancel, platform::BN_CLICKED, [this] { EndDialog(platform::IDCANCEL); });
    for (uint32_t id : {kIdHelp, kCmdHelp}) {
        OnCommand(id, 0, [this] { m_host.Help(szHelpFile, platform::HELP_CONTEXT, kHelpContext); });
    }
    OnCommand(kIdDataFile, platform::BN_CLICKED, [this] { ChooseDatFile(); });
    OnCommand(kIdDataFileAction, platform::CBN_SELCHANGE, [this] { OnDataFileAction(); });
    OnCommand(kIdEditComment, platform::BN_CLICKED, [this] { OnEditComment(); });
    OnCommand(kIdUseTreatments, platform::BN_CLICKED, [this] { OnUseTreatments(); });
    OnCommand(kIdTreatmentEditor, platform::BN_CLICKED, [this] { RunTreatmentEditor(); });
    OnCommand(kIdKeyPress, platform::BN_CLICKED,
              [this] { OnTypeClicked(kIdKeyPress, kTypeKeyPress); });
    OnCommand(kIdTimed, platform::BN_CLICKED, [this] { OnTypeClicked(kIdTimed, kTypeTimed); });
    OnCommand(kIdResponse, platform::BN_CLICKED,
              [this] { OnTypeClicked(kIdResponse, kTypeResponse); });
    OnCommand(kIdBatch, platform::BN_CLICKED, [this] { OnTypeClicked(kIdBatch, kTypeBatch); });
    OnCommand(kIdKeypressOptions, platform::BN_CLICKED, [this] { RunKeypressOptions(); });
    OnCommand(kIdTimedOptions, platform::BN_CLICKED, [this] { RunTimedOptions(); });
    OnCommand(kIdResponseEditor, platform::BN_CLICKED, [this] { RunResponseEditor(); });
    OnCommand(kIdBatchEditor, platform::BN_CLICKED, [this] { RunBatchEditor(); });
}

int OptionsStart::RunModal(CRecordingCtrl* control, int forSet) {
    pControl = control;
    bForSet = forSet;
    return DoModal();
}

// Does nothing unless the modal loop is running, so the owner may call it at any time while the
// object exists.
void OptionsStart::Close() {
    if (IsModalRunning()) {
        EndDialog(platform::IDCANCEL);
    }
}

int OptionsStart::Box(const std::string& text, unsigned type) {
    return m_host.MessageBox(text, CRecordingCtrl::kCaption, type);
}

void OptionsStart::EnableItem(uint32_t id, bool enable) {
    // A control that the dialog does not hold is skipped, so callers need not test for it.
    if (platform::Window* w = GetDlgItem(id)) {
        w->EnableWindow(enable);
    }
}

void OptionsStart::ShowItem(uint32_t id, bool show) {
    if (platform::Window* w = GetDlgItem(id)) {
        w->ShowWindow(show ? platform::SW_SHOW : platform::SW_HIDE);
    }
}

std::string OptionsStart::HelpFolder() const {
    return CFileHelper::GetFolderFromPath(szHelpFile, 1);
}

// The caller gives the file and entry; the add-on and folder values come from the dialog, so the
// editors work with the same module. The initialiser is positional and must follow the order of
// EditorRequest's members: two swapped ints would still compile.
EditorRequest OptionsStart::Request(const std::string& file, int index, int id) const {
    return EditorRequest{file,       index,        id,        iPluginType, iPluginID,
                         iPluginIDX, szPluginFile, szUserDir, szHelpFile};
}

// ---------------------------------------------------------------------------
// Opening and loading

bool OptionsStart::OnInitDialog() {
    const bool result = platform::Dialog::OnInitDialog();
    SetHelpContext(szHelpFile, kHelpContext);
    bModified = 0;
    // The header comment can be edited only when a recording is about to begin.
    EnableItem(kIdEditComment, bBeginRecording != 0);
    SetWindowText(GetWindowText() +
                  (bBeginRecording ? " [Begin Recording Mode]" : " [Editing Mode]"));
    if (auto* list = GetDlgItemAs<platform::ComboBox>(kIdDataFileAction)) {
        list->ResetContent();
        for (const ActionItem& item : kActions) {
            const int index = list->AddString(item.text);
            // The action is kept as item data because it differs from the row: row 1 carries
            // action 2 and row 2 carries action 1.
            list->SetItemData(index, item.action);
        }
    }
    // Must come after the list is filled: LoadFromSet looks for the stored action among the rows,
    // and with an empty list it would fall back to 0.
    LoadFromSet();
    return result;
}

void OptionsStart::SetSetFile(const std::string& setFile, int setIDX, int setID) {
    szSetFile = setFile;
    iSetIDX = setIDX;
    iSetID = setID;
    // Before the window exists the members are enough, as OnInitDialog loads the set later. With
    // an open window the new set is shown at once, and unsaved choices for the former one are
    // dropped.
    if (IsWindow()) {
        LoadFromSet();
    }
}

void OptionsStart::LoadAddOnInfo(int32_t index, int32_t id, const std::string& file) {
    CParamFile params(m_host, m_control.GetUi()->Loop().GetClock());
    params.path = file;
    if (!file.empty() && params.LoadOrDefault(index, id, 0, 1) == 1) {
        // The type is in the low 16 bits: a stored 0x00020001 gives 1.
        iPluginType = params.current.addOnType & 0xFFFF;
        iPluginID = params.current.addOnId;
        iPluginIDX = params.current.addOnIndex;
        szPluginFile = params.current.addOnFile.Get();
    } else {
        // Without a file, or when it cannot be loaded, all four values are cleared, so that the
        // module of a set shown earlier does not linger.
        iPluginType = 0;
        iPluginID = 0;
        iPluginIDX = 0;
        szPluginFile.clear();
    }
}

void OptionsStart::LoadFromSet() {
    CSetFile set(m_host, m_control.GetUi()->Loop().GetClock());
    // On failure the set's defaults are shown.
    set.GetDetails(szSetFile, iSetIDX, iSetID, 0, 1);
    const SetRecord& s = set.m_Set;

    // The type is set here, before SetRecordingType is called below. A type that is none of the
    // four is shown as a response recording.
    switch (s.RecordingType) {
        case kTypeKeyPress:
        case kTypeTimed:
        case kTypeResponse:
        case kTypeBatch:
            iRecordingType = s.RecordingType;
            break;
        default:
            iRecordingType = kTypeResponse;
            break;
    }
    // Only 200 and 201 have a radio button, so another stored value becomes 201.
    if (s.DataMode == 200 || s.DataMode == 201) {
        iDataMode = s.DataMode;
    } else {
        iDataMode = 201;
        bModified = 1;
    }
    CheckRadioButton(kIdRealTime, kIdCurrent, iDataMode == 200 ? kIdRealTime : kIdCurrent);

    bUseTreatments = s.UseTreatments;
    szTreatmentFile = s.Treatment.Path;
    iTreatmentIDX = s.Treatment.Index;
    iTreatmentID = s.Treatment.Id;
    szResponseFile = s.Response.Path;
    // Index and id are cut to signed 16 bits: a stored 65535 becomes -1.
    iResponseIDX = static_cast<int16_t>(s.Response.Index);
    iResponseID = static_cast<int16_t>(s.Response.Id);

    // Needed before SetRecordingType, which enables and shows the key-press options by
    // iPluginType.
    LoadAddOnInfo(s.Params.Index, s.Params.Id, s.Params.Path);
    EnableItem(kIdKeypressOptions, false);
    ShowItem(kIdKeypressOptions, iPluginType == 1);

    // iRecordingType already equals the argument, so this call only sets the controls and returns
    // before the part that would clear the files just loaded.
    SetRecordingType(iRecordingType);
    const uint32_t radio = iRecordingType == kTypeKeyPress ? kIdKeyPress
                           : iRecordingType == kTypeTimed  ? kIdTimed
                           : iRecordingType == kTypeBatch  ? kIdBatch
                                                           : kIdResponse;
    CheckRadioButton(kIdKeyPress, kIdBatch, radio);
    ShowTreatmentControls();

    szDatFile = s.DataFile;
    iDatFileAction = s.DataFileMode;
    bool known = false;
    if (auto* list = GetDlgItemAs<platform::ComboBox>(kIdDataFileAction)) {
        for (int k = 0; k < list->GetCount(); ++k) {
            if (list->GetItemData(k) == iDatFileAction) {
                list->SetCurSel(k);
                known = true;
            }
        }
        // A stored action that no row carries becomes 0, the first row, so that the member and the
        // list show the same choice.
        if (!known) {
            iDatFileAction = 0;
            bModified = 1;
            list->SetCurSel(0);
        }
    }
    // With a prompt for each new file there is no name to choose in advance.
    EnableItem(kIdDataFile, iDatFileAction != kAlwaysPrompt);
    ShowSetLabel();
    ShowDataFileLabel();
    ShowTreatmentLabel();
    ShowCommentLabel();

    iRecordsPerBlock = s.RecordsPerBlock;
    fBlockFrequency = s.BlockFrequency;
    iSettleTime = s.SettleTime;
    fRecordInterval = s.RecordInterval;
    fSteadyPnValue = s.SteadyPnValue;
    iUseSteadyPn = s.UseSteadyPn;
    // Corrections of the load are not changes of the person.
    bModified = 0;
}

void OptionsStart::ShowTreatmentControls() {
    CheckDlgButton(kIdUseTreatments,
                   bUseTreatments ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    EnableItem(kIdTreatmentEditor, bUseTreatments != 0);
}

// Works in two parts: the controls are set for the type on each call, but the links are cleared
// and bModified raised only when the type differs from the current one. A second click on the same
// type therefore loses nothing.
void OptionsStart::SetRecordingType(int type) {
    // All four are switched off first, so at most the one that belongs to the type is on
    // afterwards.
    for (uint32_t id : {kIdKeypressOptions, kIdResponseEditor, kIdTimedOptions, kIdBatchEditor}) {
        EnableItem(id, false);
    }
    EnableItem(kIdUseTreatments, true);
    switch (type) {
        case kTypeKeyPress:
            EnableItem(kIdKeypressOptions, iPluginType == 1);
            ShowItem(kIdKeypressOptions, iPluginType == 1);
            break;
        case kTypeTimed:
            EnableItem(kIdTimedOptions, true);
            break;
        case kTypeResponse:
            EnableItem(kIdResponseEditor, true);
            break;
        case kTypeBatch:
            EnableItem(kIdBatchEditor, true);
            // A batch recording takes no treatment file from this dialog; the change to it clears
            // the link and the check mark below.
            EnableItem(kIdUseTreatments, false);
            break;
        default:
            break;
    }
    if (type == iRecordingType) {
        return;
    }
    // The linked files of one kind mean nothing to another.
    if (type == kTypeResponse) {
        // Response and batch recordings keep different kinds of file in szResponseFile, so a
        // change to either clears it. A change to key press or timed leaves it: from response to
        // timed the name stays, and back to response it is cleared.
        szResponseFile.clear();
        iResponseIDX = 0;
        iResponseID = 0;
    } else if (type == kTypeBatch) {
        szTreatmentFile.clear();
        iTreatmentIDX = 0;
        iTreatmentID = 0;
        bUseTreatments = 0;
        szResponseFile.clear();
        iResponseIDX = 0;
        iResponseID = 0;
    }
    // Set before the labels are refreshed, because ShowTreatmentLabel reads it and leaves the
    // label blank for a batch recording.
    iRecordingType = type;
    bModified = 1;
    ShowTreatmentControls();
    ShowSetLabel();
    ShowDataFileLabel();
    ShowTreatmentLabel();
}

// ---------------------------------------------------------------------------
// Labels

void OptionsStart::ShowSetLabel() {
    CSetFile set(m_host, m_control.GetUi()->Loop().GetClock());
    // When the set cannot be read, the label keeps its former text.
    if (set.GetDetails(szSetFile, iSetIDX, iSetID, 1, 1) == 1) {
        SetDlgItemText(kIdSetName, CFileHelper::GetNameFromPath(szSetFile));
    }
}

void OptionsStart::ShowDataFileLabel() {
    const res::StringTable& strings = res::RecordingDialogStringTable();
    std::string text;
    // With the prompt action the label stays empty. Otherwise it tells apart no name, a file on
    // disk and a name whose file does not exist yet.
    if (iDatFileAction != kAlwaysPrompt) {
        if (szDatFile.empty()) {
            text = strings.Get(19005);
        } else if (CFileHelper::FileExists(szDatFile, 0)) {
            text = CFileHelper::GetNameFromPath(szDatFile);
        } else {
            text = CFileHelper::GetNameFromPath(szDatFile) + " [New]";
        }
    }
    SetDlgItemText(kIdDataFileName, text);
}

void OptionsStart::ShowTreatmentLabel() {
    const res::StringTable& strings = res::RecordingDialogStringTable();
    std::string text;
    // Treatments are tested in this order because a missing name or file matters only while
    // treatments are in use.
    if (iRecordingType != kTypeBatch) {
        if (!bUseTreatments) {
            text = "[Not Using Treatments]";
        } else if (szTreatmentFile.empty()) {
            text = strings.Get(19005);
        } else if (!CFileHelper::FileExists(szTreatmentFile, 0)) {
            text = strings.Get(19004);
        } else {
            text = CFileHelper::GetNameFromPath(szTreatmentFile);
        }
    }
    SetDlgItemText(kIdTreatmentName, text);
}

std::string OptionsStart::CommentLabel(const std::string& comment) {
    if (comment.empty()) {
        return "No Header Comment";
    }
    // Counts characters, not bytes, over the whole comment. A comment of 15 characters is shown in
    // full; one of 16 on a single line is shown as its first 15 with the mark behind them.
    if (CharCount(comment) <= kCommentLabelChars) {
        return comment;
    }
    return FirstChars(CRecordFile::GetFirstLine(comment), kCommentLabelChars) + "... [More]";
}

void OptionsStart::ShowCommentLabel() {
    SetDlgItemText(kIdComment, CommentLabel(szHeaderComment));
}

// ---------------------------------------------------------------------------
// The person's changes

void OptionsStart::OnTypeClicked(uint32_t id, int type) {
    // The type is changed before an editor opens, so that the editor is given the links as they
    // are after clearing and not a file of the former kind.
    SetRecordingType(type);
    // The editor follows only when the radio button ended up checked.
    if (IsDlgButtonChecked(id) != platform::BST_CHECKED) {
        return;
    }
    switch (type) {
        case kTypeKeyPress:
            // Key-press options exist only with add-on type 1; without it the click just selects
            // the type.
            if (iPluginType == 1) {
                RunKeypressOptions();
            }
            break;
        case kTypeTimed:
            RunTimedOptions();
            break;
        case kTypeResponse:
            RunResponseEditor();
            break;
        case kTypeBatch:
            RunBatchEditor();
            break;
        default:
            break;
    }
}

void OptionsStart::OnUseTreatments() {
    const int use = IsDlgButtonChecked(kIdUseTreatments) == platform::BST_CHECKED ? 1 : 0;
    // bModified is raised only when the state really changes.
    if (use != bUseTreatments) {
        bUseTreatments = use;
        bModified = 1;
    }
    EnableItem(kIdTreatmentEditor, use != 0);
    ShowTreatmentLabel();
    // Switching treatments on without a file leads straight to the editor. If the person cancels
    // there, the check mark stays and CheckTreatmentFile refuses the empty name at OK.
    if (use && szTreatmentFile.empty()) {
        RunTreatmentEditor();
    }
}

void OptionsStart::OnDataFileAction() {
    auto* list = GetDlgItemAs<platform::ComboBox>(kIdDataFileAction);
    const int sel = list != nullptr ? list->GetCurSel() : platform::CB_ERR;
    if (sel == platform::CB_ERR) {
        return;
    }
    const int action = static_cast<int>(list->GetItemData(sel));
    // Picking the current row again is not a change and does not lead to a question about saving.
    if (action != iDatFileAction) {
        iDatFileAction = action;
        bModified = 1;
    }
    if (action == kAlwaysPrompt) {
        // The name is dropped for good: going back to append or overwrite shows the label for no
        // file until one is chosen.
        szDatFile.clear();
    }
    ShowDataFileLabel();
    EnableItem(kIdDataFile, action != kAlwaysPrompt);
}

// A cancel returns 0 and leaves szDatFile alone; a choice overwrites it and returns 1. Neither the
// label nor bModified is touched, so the caller has to see to both, as ChooseDatFile does.
int OptionsStart::BrowseDatFile(const std::string& initialName) {
    platform::FileDialogRequest request;
    request.open = bBeginRecording == 0;
    request.title = "Select data file...";
    request.filter = "Data Files (*.dat)|*.dat||";
    request.defaultExt = res::RecordingDialogStringTable().Get(29);
    request.initialFolder =
        CFileHelper::JoinPath(szUserDir, res::RecordingDialogStringTable().Get(19009));
    request.fileName = initialName;
    request.flags = bBeginRecording ? platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST
                                    : platform::OFN_OVERWRITEPROMPT | platform::OFN_HIDEREADONLY |
                                          platform::OFN_PATHMUSTEXIST | platform::OFN_CREATEPROMPT;
    const std::optional<std::string> chosen = m_host.FileDialog(request);
    if (!chosen) {
        return 0;
    }
    szDatFile = CFileHelper::EnsureExtension(*chosen, request.defaultExt);
    return 1;
}

// Takes a new name, lets the control's quick check judge a file that already exists, and then
// keeps, replaces, clears or restores the name by the answer.
void OptionsStart::ChooseDatFile() {
    // BrowseDatFile overwrites szDatFile, so the name and flag are kept for the answers that go
    // back to them.
    const std::string previous = szDatFile;
    const int previousModified = bModified;
    if (BrowseDatFile(std::string()) == 0) {
        return;
    }
    if (iDatFileAction != kAlwaysPrompt) {
        bModified = 1;
    }
    // A file that is not on disk has nothing to check and is accepted as a new one.
    if (!CFileHelper::FileExists(szDatFile, 0)) {
        ShowDataFileLabel();
        return;
    }
    std::string name = szDatFile;
    int32_t iResult = 0;
    int32_t iFileChanged = kFileUnchanged;
    // The answer comes back through the arguments: iResult is the verdict, iFileChanged tells what
    // happened to the file, and name may then hold another path. They start as 0, unchanged and
    // the chosen path.
    m_control.FireQuickCheck(kQuickCheckFileType, name, iResult, iFileChanged, 4,
                             bForSet ? 100 : 101);
    if (iResult == kCheckOk) {
        if (iFileChanged == kFileUnchanged) {
            ShowDataFileLabel();
            return;
        }
        std::string question;
        if (iFileChanged == kFileRenamed) {
            question = Format("Use new filename?\r\n'%s'", name.c_str());
        } else if (iFileChanged == kFileLastSplit) {
            question = Format(
                "'%s'\r\nThis file is the last in a series of 'split' files.\r\nIt is not "
                "reccomended to continue using this file.\r\n\tUse Anyway?",
                name.c_str());
        }
        // A change that is neither a rename nor a last split file has no question to ask, so the
        // name is cleared and must be chosen anew.
        if (question.empty()) {
            szDatFile.clear();
            bModified = 1;
        } else if (Box(question, platform::MB_YESNO) == platform::IDYES) {
            // Takes the name from the check, which after a rename differs from the one picked in
            // the file dialog.
            szDatFile = name;
            bModified = 1;
        } else {
            szDatFile = previous;
        }
    } else if (iResult == kCheckEmptied) {
        szDatFile.clear();
        bModified = 1;
    } else if (iResult == kCheckKeep) {
        // Name and flag both go back, as if the file dialog had been cancelled.
        szDatFile = previous;
        bModified = previousModified;
    }
    // A result that matches none of the branches keeps the chosen name.
    ShowDataFileLabel();
}

// The comment is not among the values that CopyChoicesTo writes to the set, so a change does not
// raise bModified. The control reads it through GetHeaderComment.
void OptionsStart::OnEditComment() {
    HeaderInfo dialog(this);
    dialog.m_szComment = szHeaderComment;
    dialog.m_szHelpFile = szHelpFile;
    if (dialog.DoModal() == platform::IDOK) {
        szHeaderComment = dialog.m_szComment;
        ShowCommentLabel();
    }
}

// ---------------------------------------------------------------------------
// Editors

void OptionsStart::RunKeypressOptions() {
    IRecordingDialogs* dialogs = m_control.GetDialogs();
    if (dialogs == nullptr) {
        return;
    }
    // No settings file is involved: the options belong to the add-on module, which Request names.
    EditorRequest request = Request({}, 0, 0);
    // The result is not used, so no option here changes and bModified stays as it was.
    dialogs->RunKeypressOptions(request);
}

// Copies six options into the dialog and back. A new timed option has to be added in both
// directions here as well as in LoadFromSet and CopyChoicesTo, or an edit of it would be lost.
void OptionsStart::RunTimedOptions() {
    SteadyKeypressDlg dialog(this);
    dialog.m_iRecordsPerBlock = iRecordsPerBlock;
    dialog.m_fBlockFrequency = fBlockFrequency;
    dialog.m_iSettleTime = iSettleTime;
    dialog.m_fRecordInterval = fRecordInterval;
    dialog.m_fSteadyPnValue = fSteadyPnValue;
    dialog.m_iUseSteadyPn = iUseSteadyPn;
    dialog.m_iRecordingType = iRecordingType;
    dialog.m_szHelpFile = szHelpFile;
    // OK alone is not enough: without m_bModified nothing is copied back, and an unchanged dialog
    // does not mark the set as modified.
    if (dialog.Run(pControl, iPluginType, iPluginID, iPluginIDX, szPluginFile) == platform::IDOK &&
        dialog.m_bModified) {
        iRecordsPerBlock = dialog.m_iRecordsPerBlock;
        fBlockFrequency = dialog.m_fBlockFrequency;
        iSettleTime = dialog.m_iSettleTime;
        fRecordInterval = dialog.m_fRecordInterval;
        fSteadyPnValue = dialog.m_fSteadyPnValue;
        iUseSteadyPn = dialog.m_iUseSteadyPn;
        bModified = 1;
    }
}

void OptionsStart::RunResponseEditor() {
    IRecordingDialogs* dialogs = m_control.GetDialogs();
    if (dialogs == nullptr) {
        return;
    }
    EditorRequest request = Request(szResponseFile, iResponseIDX, iResponseID);
    if (dialogs->RunResponseEditor(request) != platform::IDOK) {
        return;
    }
    // Compared before it is stored, so that confirming the same entry leaves bModified alone.
    if (request.file != szResponseFile || request.index != iResponseIDX ||
        request.id != iResponseID) {
        szResponseFile = request.file;
        // Cut to signed 16 bits as in LoadFromSet.
        iResponseIDX = static_cast<int16_t>(request.index);
        iResponseID = static_cast<int16_t>(request.id);
        bModified = 1;
    }
}

void OptionsStart::RunBatchEditor() {
    IRecordingDialogs* dialogs = m_control.GetDialogs();
    if (dialogs == nullptr) {
        return;
    }
    // A batch recording uses the file as a whole, so the entry is given as 0 and only a change of
    // the file counts afterwards.
    EditorRequest request = Request(szResponseFile, 0, 0);
    if (dialogs->RunBatchResponseEditor(request) != platform::IDOK) {
        return;
    }
    if (request.file != szResponseFile) {
        szResponseFile = request.file;
        bModified = 1;
    }
}

void OptionsStart::RunTreatmentEditor() {
    IRecordingDialogs* dialogs = m_control.GetDialogs();
    if (dialogs == nullptr) {
        return;
    }
    EditorRequest request = Request(szTreatmentFile, iTreatmentIDX, iTreatmentID);
    if (dialogs->RunTreatmentEditor(request) != platform::IDOK) {
        return;
    }
    // Kept before szTreatmentFile is overwritten, as the test for the label below would otherwise
    // find both names equal.
    const bool fileChanged = request.file != szTreatmentFile;
    if (fileChanged || request.index != iTreatmentIDX || request.id != iTreatmentID) {
        szTreatmentFile = request.file;
        iTreatmentIDX = request.index;
        iTreatmentID = request.id;
        bModified = 1;
    }
    // The label names the file and not the entry, so another entry of the same file needs no
    // refresh.
    if (fileChanged) {
        ShowTreatmentLabel();
    }
}

// ---------------------------------------------------------------------------
// OK: checks, saving

void OptionsStart::CopyChoicesTo(SetRecord& s) const {
    // Writes just the options this dialog edits. Other fields of the record, such as its Params
    // link, keep what the caller has in them, so the record must be loaded before it is passed in.
    s.DataFile = szDatFile;
    s.DataFileMode = iDatFileAction;
    s.RecordingType = iRecordingType;
    s.DataMode = iDataMode;
    s.UseTreatments = bUseTreatments;
    s.Treatment = SetFileLink{iTreatmentIDX, iTreatmentID, szTreatmentFile};
    s.Response = SetFileLink{iResponseIDX, iResponseID, szResponseFile};
    s.RecordsPerBlock = iRecordsPerBlock;
    s.BlockFrequency = fBlockFrequency;
    s.SettleTime = iSettleTime;
    s.RecordInterval = fRecordInterval;
    s.SteadyPnValue = fSteadyPnValue;
    s.UseSteadyPn = iUseSteadyPn;
}

// The checks come before saving because they may replace a linked file and raise bModified.
// SaveToSet then answers in three ways: 1 goes on, 0 keeps the dialog open, and a negative value
// ends it with Cancel.
void OptionsStart::OnOKPressed() {
    if (!CheckOptions()) {
        return;
    }
    const int saved = SaveToSet();
    if (saved == 0) {
        return;
    }
    if (saved < 0) {
        EndDialog(platform::IDCANCEL);
        return;
    }
    // Editing a set ends here, while a recording also needs the instrument in data mode. Otherwise
    // the dialog stays open after the message; the options are saved by then, so the next OK does
    // not ask about them again unless something changes.
    if (bForSet || m_control.GetInstrumentMode() == kModeData) {
        EndDialog(platform::IDOK);
        return;
    }
    Box("Please wait until PELNO is in Data Mode", platform::MB_OK);
}

int OptionsStart::SaveToSet() {
    // With nothing changed the set is neither asked about nor written.
    if (!bModified) {
        return 1;
    }
    // A person who edits a set expects OK to store it, so the question is asked only before a
    // recording.
    if (bBeginRecording) {
        const int answer = Box(res::RecordingDialogStringTable().Get(254),
                               platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL) {
            return 0;
        }
        if (answer == platform::IDNO) {
            // No ends the dialog with Cancel, so a recording does not begin with options that
            // differ from those in the set.
            return -1;
        }
    }
    CSetFile set(m_host, m_control.GetUi()->Loop().GetClock());
    // The record is read again just before it is changed, so that fields this dialog does not edit
    // are written back with their current values.
    if (set.GetDetails(szSetFile, iSetIDX, iSetID, 0, 1) != 1) {
        return -1;
    }
    CopyChoicesTo(set.m_Set);
    if (set.DoSave() != 1) {
        // Nothing was saved: the options stay as they were in the set.
        Box(Format("Unable to save the Recording Options to\r\n'%s'", szSetFile.c_str()),
            platform::MB_OK);
        // bModified is still set, so the next OK tries to save again.
        return 0;
    }
    bModified = 0;
    return 1;
}

// Returns 1 when the files that the type needs are in order. Each failing check shows its own
// message, so the caller just stays open.
int OptionsStart::CheckOptions() {
    switch (iRecordingType) {
        case kTypeBatch:
            return CheckBatchResponseFile();
        case kTypeResponse:
            if (!CheckResponseFile()) {
                return 0;
            }
            // Treatments are checked after the response file has passed, so the person meets one
            // problem at a time.
            return bUseTreatments ? CheckTreatmentFile() : 1;
        case kTypeKeyPress:
        case kTypeTimed:
            return bUseTreatments ? CheckTreatmentFile() : 1;
        default:
            Box("Invalid recording Mode", platform::MB_OK);
            return 0;
    }
}

// Tests only that a file is named and on disk; its contents are not read here.
int OptionsStart::CheckBatchResponseFile() {
    if (szResponseFile.empty()) {
        Box("No Batch Response File stipulated.", platform::MB_OK);
        return 0;
    }
    if (!CFileHelper::FileExists(szResponseFile, 0)) {
        Box(Format("Batch Response File\r\n'%s'\r\nnot found.", szResponseFile.c_str()),
            platform::MB_OK);
        return 0;
    }
    return 1;
}

// Returns 1 only when the chosen entry loads as it stands. A repaired file also gives 0, because
// the person has to look it over first; the next OK runs the whole check again with the new path.
int OptionsStart::CheckResponseFile() {
    if (szResponseFile.empty()) {
        Box("No Response File.\r\nPlease Select a Response File before continuing.",
            platform::MB_OK);
        return 0;
    }
    if (!CFileHelper::FileExists(szResponseFile, 0)) {
        Box(Format("Response File\r\n'%s'\r\nnot found", szResponseFile.c_str()), platform::MB_OK);
        return 0;
    }
    const platform::Clock& clock = m_control.GetUi()->Loop().GetClock();
    CResponseFile response(m_host, clock);
    response.path = szResponseFile;
    if (response.LoadAndCheck(iResponseIDX, iResponseID, 0, 1) == 1) {
        return 1;
    }
    ISettingsRepair* repair = m_control.GetRepair();
    const int status = response.status;
    // These three are explained, by the repair library or else by a plain status text, and no
    // repair is tried. Other statuses go on to FixRspFile.
    if (status == 19 || status == 90 || status == 91) {
        std::string text;
        if (repair != nullptr) {
            repair->MinorFileError(kResponseFileType, status, text, HelpFolder());
        } else {
            Box(CFileHelper::GetStatusText(status), platform::MB_OK);
        }
        return 0;
    }
    std::string newPath;
    // Without a repair library the result is the same as a failed repair.
    if (repair == nullptr ||
        repair->FixRspFile(szResponseFile, newPath, szUserDir, kUnknownUser) != 1) {
        Box("Unresolved Response File errors", platform::MB_OK);
        return 0;
    }
    // The new path is taken over before the reload, so it stays, marked as a change, even if the
    // repaired file does not load.
    szResponseFile = newPath;
    bModified = 1;
    CResponseFile again(m_host, clock);
    again.path = szResponseFile;
    // The former index and id are not used for the repaired file. It is loaded with 0 and 0, and
    // the entry that this load arrives at becomes the chosen one.
    if (again.LoadAndCheck(0, 0, 1, 1) != 1) {
        Box("Unresolved Response File errors", platform::MB_OK);
        return 0;
    }
    iResponseIDX = static_cast<int16_t>(again.current.Index);
    iResponseID = static_cast<int16_t>(again.current.Id);
    Box("Please Verify that the Response File is correct", platform::MB_OK);
    // Runs after the link is updated, as the editor's request is built from it. What the person
    // picks there is checked at the next OK.
    RunResponseEditor();
    return 0;
}

// Follows the steps of CheckResponseFile, except that a named file missing from disk is handed to
// the repair library instead of being refused at once.
int OptionsStart::CheckTreatmentFile() {
    if (szTreatmentFile.empty()) {
        Box("Use Treatments is selected, but no Treatment file specified.", platform::MB_OK);
        return 0;
    }
    const platform::Clock& clock = m_control.GetUi()->Loop().GetClock();
    ISettingsRepair* repair = m_control.GetRepair();
    if (CFileHelper::FileExists(szTreatmentFile, 0)) {
        CTreatmentFile treatments(m_host, clock);
        treatments.path = szTreatmentFile;
        if (treatments.LoadOrReport(iTreatmentIDX, iTreatmentID, 0, 1) == 1) {
            return 1;
        }
        const int status = treatments.status;
        // Here two statuses are explained without a repair; other failures leave this block and
        // reach FixTrtFile together with the missing file.
        if (status == 90 || status == 91) {
            std::string text;
            if (repair != nullptr) {
                repair->MinorFileError(kTreatmentFileType, status, text, HelpFolder());
            } else {
                Box(CFileHelper::GetStatusText(status), platform::MB_OK);
            }
            return 0;
        }
    }
    std::string newPath;
    if (repair == nullptr ||
        repair->FixTrtFile(szTreatmentFile, newPath, szUserDir, kUnknownUser) != 1) {
        Box("Unresolved Treatment File errors", platform::MB_OK);
        return 0;
    }
    // Taken over and marked as a change before the reload, so the new path stays even when the
    // reload fails.
    szTreatmentFile = newPath;
    bModified = 1;
    CTreatmentFile again(m_host, clock);
    again.path = szTreatmentFile;
    if (again.LoadOrReport(0, 0, 1, 1) != 1) {
        Box("Unresolved Treatment File errors", platform::MB_OK);
        return 0;
    }
    // The entry found by the reload replaces the former one before the editor opens, since Request
    // passes it on.
    iTreatmentIDX = again.currentIndex;
    iTreatmentID = again.currentId;
    Box("Please Verify that the Treatment File is correct", platform::MB_OK);
    RunTreatmentEditor();
    // A repaired file still answers 0, so nothing is saved or recorded until the person presses OK
    // again.
    return 0;
}
