/*
 * Edits the responses of one indexed response file: the values in a grid, the name, the
 * description and the recording options of the current response. LoadResponse brings a response
 * into m_File.current and refills the controls; edits then change only that record in memory until
 * a save writes it. Add, New, Open, choosing a name and closing with OK go through AskSave, which
 * first commits what is still being typed. m_bUpdating mutes the edit handling while controls are
 * filled, and m_pending marks edits that lost the focus but are not committed yet.
 */
#include "controls/recording/ResponseEditor.h"

#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/EditorFileSteps.h"
#include "controls/recording/ISettingsRepair.h"
#include "controls/recording/ResponseRecordDlg.h"
#include "lib/records/ComboNameList.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CIndexedFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menu.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/ResponseEditorDialogs.h"

using platform::Format;

namespace {

// The position here is also the slot in m_pending: value 0, name 1, description 2. An added edit
// needs the loops over 3 entries and m_pending to grow with it.
constexpr uint32_t kEditIds[] = {ResponseEditor::kIdValue, ResponseEditor::kIdName,
                                 ResponseEditor::kIdDescription};
constexpr int kMaxNameChars = 29;
constexpr int kMaxDescriptionChars = 49;
constexpr const char* kFilter = "Response Files (*.rsp)|*.rsp||";
constexpr EditorFileTitles kTitles{19, 21, 22, 20};

int PendingSlot(uint32_t id) {
    for (int k = 0; k < 3; ++k) {
        if (kEditIds[k] == id) {
            return k;
        }
    }
    return -1;
}

}  // namespace

// The parent must not be null: the initializers take the host and the clock from it.
ResponseEditor::ResponseEditor(platform::Window* parent)
    : platform::Dialog(res::dialogs::ResponseEditor(), parent),
      m_File(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock()),
      m_parser(parent->GetUi()->GetHost(), res::RecordingDialogStringTable(),
               CRecordingCtrl::kCaption) {
    // Second half of a commit that OnCommandMessage starts when an edit loses the focus. The flag
    // is cleared before CommitEdit, so a message box or focus change during the commit cannot run
    // it twice. If CommitPendingEdits came first, the flag is already false and this message does
    // nothing. While m_bUpdating is set, the flag is dropped without a commit.
    On(UM_COMMIT_EDIT, [this](uintptr_t wParam, intptr_t) {
        const int slot = PendingSlot(static_cast<uint32_t>(wParam));
        if (slot >= 0 && m_pending[static_cast<size_t>(slot)]) {
            m_pending[static_cast<size_t>(slot)] = false;
            if (m_bUpdating == 0) {
                CommitEdit(static_cast<uint32_t>(wParam));
            }
        }
        return intptr_t{1};
    });
}

// Takes only the surroundings of the edit. The file, index, id and m_bUseStoredIndex are not
// arguments; OnInitDialog reads them from the members, so they have to be set before this call.
// With a null control there is no repair object, and repairs and details are skipped.
int ResponseEditor::Run(CRecordingCtrl* control, int pluginType, int pluginID, int pluginIDX,
                        const std::string& pluginFile, int bFromBatchEditor) {
    m_pControl = control;
    m_pRepair = control != nullptr ? control->GetRepair() : nullptr;
    m_iPluginType = pluginType;
    m_iPluginID = pluginID;
    m_iPluginIDX = pluginIDX;
    m_szPluginFile = pluginFile;
    m_bFromBatchEditor = bFromBatchEditor;
    return DoModal();
}

platform::Grid* ResponseEditor::GetGrid() const {
    return GetDlgItemAs<platform::Grid>(kIdGrid);
}

const std::string& ResponseEditor::Text(uint32_t id) const {
    return EditorText(id);
}

int ResponseEditor::Box(const std::string& text, unsigned type) {
    return EditorBox(*this, text, type);
}

bool ResponseEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    // The name list has to be attached and the grid set up before LoadResponse, which fills both.
    m_NameList.SubclassDlgItem(kIdNames, *this);
    if (auto* name = GetDlgItemAs<platform::Edit>(kIdName)) {
        name->SetLimitText(kMaxNameChars);
    }
    if (auto* description = GetDlgItemAs<platform::Edit>(kIdDescription)) {
        description->SetLimitText(kMaxDescriptionChars);
    }
    SetUpGrid();
    LoadResponse(m_iIndex, m_iId, m_bUseStoredIndex);
    if (platform::Grid* grid = GetGrid()) {
        grid->EnableWindow(true);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading and saving

bool ResponseEditor::FileExists() const {
    return EditorFileExists(m_szRspFile);
}

// The table is cleared before the default record is made, so no entry of a file loaded earlier
// remains beside it.
void ResponseEditor::MakeDefaultResponse() {
    m_File.currentIndex = 0;
    m_File.ClearIndexTable();
    m_File.SetDefaultRecord(m_iPluginType);
}

// Returns 1 only if the repair answered 1 and also gave a path. The path goes through a local
// string, so a failed repair leaves newPath untouched.
int ResponseEditor::RepairFile(std::string& newPath) {
    std::string path;
    if (m_pRepair == nullptr ||
        m_pRepair->FixRspFile(m_szRspFile, path, m_szUserDir, std::string()) != 1 || path.empty()) {
        return 0;
    }
    newPath = path;
    return 1;
}

// Loads a response and refills the whole dialog. A call such as (5, 0, 0) asks for slot 5, while
// (0, 0, 1) asks for the response the file itself has stored as current. Edits in memory are
// dropped, so callers that want them kept save first. m_bModified ends as 1 if loading had to
// change or replace something.
void ResponseEditor::LoadResponse(int index, int id, int useStoredIndex) {
    m_iIndex = index;
    m_bModified = 0;
    bool exists = FileExists();
    // A default response is prepared first, so there is something to show if no file turns up.
    // Repair is tried only for a path that is set but missing; an empty path is simply a response
    // without a file.
    if (!exists) {
        MakeDefaultResponse();
        m_File.count = 0;
        std::string repaired;
        if (!m_szRspFile.empty() && RepairFile(repaired)) {
            m_szRspFile = repaired;
            exists = true;
        }
    }
    if (exists) {
        m_File.path = m_szRspFile;
        if (m_File.LoadAndCheck(index, id, useStoredIndex, 1) != 1) {
            const int status = m_File.status;
            if (status == kStatusInvalidValues) {
                // On No the values stay as they were read. m_bModified is set to 1 below for
                // either answer.
                if (Box(CResponseFile::GetStatusText(status),
                        platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
                    m_File.FixValues();
                }
            } else if (CIndexedFile::IsIndexError(status)) {
                // The index or id asked for does not suit the file, so its stored response is
                // tried instead. The message uses the status saved above, because this second load
                // works on the same m_File.
                if (m_File.LoadAndCheck(0, 0, 1, 1) == 1) {
                    Box(CResponseFile::GetStatusText(status), platform::MB_OK);
                }
            } else {
                // A repaired file is taken, with its stored current response.
                std::string repaired;
                // Holds the error to report: the first one if no repair was made, or the repaired
                // file's own error if that file fails to load too. Only kStatusOk avoids the
                // defaults.
                int failed = status;
                if (RepairFile(repaired)) {
                    m_szRspFile = repaired;
                    m_File.path = repaired;
                    failed = m_File.LoadAndCheck(0, 0, 1, 1) == 1 ? kStatusOk : m_File.status;
                }
                if (failed != kStatusOk) {
                    MakeDefaultResponse();
                    Box(Format("Response File Contains Errors.\r\n\t%s",
                               CFileHelper::GetStatusText(failed).c_str()) +
                            "\r\nUnable to fix.\r\nUsing Defaults",
                        platform::MB_OK);
                }
            }
            m_bModified = 1;
        }
    }

    Response& r = m_File.current;
    // Index and id are read back because the loaded response can differ from the one asked for: a
    // request of (0, 0, 1) may end at slot 4, and m_iIndex must then be 4.
    m_iIndex = r.Index;
    m_iId = r.Id;
    // Larger light types are folded to 1 before the grid is filled; 3 becomes 1, while 0 and 1
    // stay.
    if (r.LightType > 1) {
        r.LightType = 1;
    }

    // From here to the end, a lost focus queues no commit and CommitPendingEdits returns at once,
    // so text set by the program is not taken for typing.
    m_bUpdating = 1;
    FillGrid();
    RefreshLevelEdits();
    ComboNameList names(m_NameList);
    m_File.FillNameCombo(names, m_iIndex);
    SetDlgItemText(kIdDescription, r.Description.Get());
    SetDlgItemText(kIdName, r.Name.Get());
    EnableStepButtons(true, false);
    SetAddDeleteState();
    SetTitle(false);
    if (platform::Menu* menu = GetMenu()) {
        UpdateFileMenu(*menu);
    }

    // DoRecordingOptions(false) sets m_bModified when the add-on rule changes the response.
    // Without a file on disk that only adjusts a response nobody has saved, so the earlier flag is
    // put back and no save is asked for on that account. With a file, the person is told and shown
    // the options.
    const int modifiedBefore = m_bModified;
    if (DoRecordingOptions(false)) {
        if (FileExists()) {
            Box(std::string("Light Type and/or 'Use Sensor' were ") +
                    "incompatible with KFL.\r\nSettings have been" +
                    " changed.\r\nPlease review Recording Options.",
                platform::MB_OK);
            DoRecordingOptions(true);
        } else {
            m_bModified = modifiedBefore;
        }
    }
    m_bUpdating = 0;
}

// IDCANCEL tells the caller to stop: the person cancelled, a typed value was refused or the save
// failed. IDYES means saved or nothing to save, and another answer means go on without saving.
// With ask 0 it saves without a question.
int ResponseEditor::AskSave(int ask, Purpose purpose) {
    if (!CommitPendingEdits()) {
        return platform::IDCANCEL;
    }
    if (!NeedsSave(m_bModified != 0, FileExists(),
                   purpose == Purpose::Open || purpose == Purpose::New)) {
        return platform::IDYES;
    }
    if (ask == 1) {
        const int answer = AskToSave(*this, 278);
        if (answer != platform::IDYES) {
            return answer;
        }
    }
    if (!SaveResponse()) {
        return platform::IDCANCEL;
    }
    // The flag has to be cleared before SetTitle(false), which returns early while m_bModified is
    // set and would leave the mark in the title.
    m_bModified = 0;
    SetTitle(false);
    SetAddDeleteState();
    return platform::IDYES;
}

// Asks for a file name when there is no file yet, and also when the known path no longer exists on
// disk. Cancelling that choice returns 0 with the path and the response unchanged.
int ResponseEditor::SaveResponse() {
    if (!FileExists()) {
        std::string chosen;
        if (!ChooseFile(FileKind::Save, chosen)) {
            return 0;
        }
        m_szRspFile = chosen;
    }
    m_File.path = m_szRspFile;
    if (m_File.DoSave() == 1) {
        return 1;
    }
    // The edits stay: after a repair they can be saved into the repaired
    // file, or into another one.
    std::string repaired;
    if (RepairFile(repaired)) {
        m_szRspFile = repaired;
    }
    m_bModified = 1;
    Box("Failed to save response.\r\nChanges have been kept.",
        platform::MB_OK | platform::MB_ICONWARNING);
    return 0;
}

int ResponseEditor::ChooseFile(FileKind kind, std::string& chosen) {
    return ChooseEditorFile(*this, kind, kTitles, kFilter, m_szUserDir, chosen);
}

void ResponseEditor::SetTitle(bool marked) {
    // A response changed by loading keeps the title it had.
    if (!marked && m_bModified != 0) {
        return;
    }
    std::string name = CFileHelper::GetExistingFileName(m_szRspFile);
    if (name.empty()) {
        name = Text(303);
    }
    // String 31501 is used as a format and gets three strings in this order: string 297, the file
    // name and the mark. A changed text must keep three matching placeholders.
    SetWindowText(Format(Text(31501).c_str(), Text(297).c_str(), name.c_str(),
                         marked ? Text(31502).c_str() : ""));
}

void ResponseEditor::MarkModified() {
    SetTitle(true);
    m_bModified = 1;
}

// The leading :: selects the free function of the same name; without it the call would find this
// member, which takes no arguments.
void ResponseEditor::SetAddDeleteState() {
    ::SetAddDeleteState(*this, {kIdAdd, kIdDelete, kCmdAdd, kCmdDelete}, !m_szRspFile.empty(),
                        m_File.count);
}

void ResponseEditor::UpdateFileMenu(platform::Menu& menu) {
    EnableFileMenu(menu, kCmdNew, kCmdSaveAs, FileExists());
}

// ---------------------------------------------------------------------------
// Recording options

int ResponseEditor::DoRecordingOptions(bool withDialog) {
    // Returns 1 if the response was changed and 0 if not. The dialog gets copies of the fields, so
    // leaving it without OK does not touch the response.
    Response& r = m_File.current;
    ResponseRecordDlg dialog(this);
    dialog.RepeatsPerLevel = r.RepeatsPerLevel;
    dialog.RecordInterval = r.RecordInterval;
    dialog.ZeroSettleTime = r.ZeroSettleTime;
    dialog.Automatic = r.Automatic;
    dialog.CO2ControlType = r.CO2ControlType;
    dialog.H2OControlType = r.H2OControlType;
    dialog.LightType = r.LightType;
    dialog.PAREntered = r.PAREntered;
    dialog.TempControl = r.TempControl;
    dialog.UseSteadyPn = r.UseSteadyPn;
    dialog.SteadyPnValue = r.SteadyPnValue;
    dialog.iPluginType = m_iPluginType;
    dialog.bPluginEditable = m_bFromBatchEditor ? 0 : 1;
    dialog.pControl = m_pControl;
    dialog.iEditorPluginType = m_iPluginType;
    dialog.iPluginID = m_iPluginID;
    dialog.iPluginIDX = m_iPluginIDX;
    dialog.szPluginFile = m_szPluginFile;
    dialog.szHelpFile = m_szHelpFile;

    // The silent run applies only the add-on rule and copies back only the light type and
    // PAREntered; the other options stay as they are.
    if (!withDialog) {
        if (!dialog.ApplyAddOnRule(false).changed) {
            return 0;
        }
        r.LightType = dialog.LightType;
        r.PAREntered = dialog.PAREntered;
        m_bModified = 1;
        return 1;
    }
    // OK without a change counts as no change, so the response is not marked for saving.
    if (dialog.DoModal() != platform::IDOK || dialog.bModified == 0) {
        return 0;
    }
    r.RepeatsPerLevel = dialog.RepeatsPerLevel;
    r.RecordInterval = dialog.RecordInterval;
    r.ZeroSettleTime = dialog.ZeroSettleTime;
    r.Automatic = dialog.Automatic;
    r.CO2ControlType = dialog.CO2ControlType;
    if (dialog.H2OControlType != r.H2OControlType) {
        // Types 0 and 1 form one group, types above 1 the other. Going from 0 to 1 is taken at
        // once; going from 1 to 2 changes the meaning of the H2O values and needs the person's
        // consent. If it is refused, the old H2O type stays, but the other options are still
        // taken.
        const bool percentBefore = r.H2OControlType <= 1;
        const bool percentAfter = dialog.H2OControlType <= 1;
        if (percentBefore == percentAfter) {
            r.H2OControlType = dialog.H2OControlType;
        } else if (Box(Text(255), platform::MB_OKCANCEL | platform::MB_ICONWARNING) ==
                   platform::IDOK) {
            r.H2OControlType = dialog.H2OControlType;
            // The H2O values are likely to need new values now.
            SetSelection(kRowH2O, 0, kRowH2O, kLastCol);
            if (platform::Grid* grid = GetGrid()) {
                grid->SetRowSelection(true);
            }
            ShowSelectionText(kRowH2O, 0, kLastCol);
        }
    }
    // This has to be worked out before the next lines overwrite the old values it compares with.
    const bool refill = dialog.LightType != r.LightType || dialog.TempControl != r.TempControl;
    r.LightType = dialog.LightType;
    r.PAREntered = dialog.PAREntered;
    r.TempControl = dialog.TempControl;
    r.UseSteadyPn = dialog.UseSteadyPn;
    r.SteadyPnValue = dialog.SteadyPnValue;
    if (refill) {
        // The values are limited before the grid is filled, so the grid shows them as they now
        // are.
        LimitAllValues();
        FillGrid();
    }
    m_bModified = 1;
    return 1;
}

// ---------------------------------------------------------------------------
// Name and description

void ResponseEditor::CommitEdit(uint32_t id) {
    // The results are dropped here. Only CommitPendingEdits passes a refusal on, for callers that
    // must stop.
    switch (id) {
        case kIdValue:
            CommitCellValue(false);
            break;
        case kIdName:
            CommitName();
            break;
        case kIdDescription:
            CommitDescription();
            break;
        default:
            break;
    }
}

// Commits the edits whose posted message has not arrived yet, and also the one that has the focus,
// since a menu command or a key can run without moving the focus. Returns false if a value or name
// was refused; the description cannot refuse.
bool ResponseEditor::CommitPendingEdits() {
    if (m_bUpdating != 0) {
        return true;
    }
    // Read once before the loop, because a refused name moves the focus while the loop runs.
    const platform::Window* focus = GetFocus();
    bool accepted = true;
    for (int k = 0; k < 3; ++k) {
        const uint32_t id = kEditIds[k];
        const platform::Window* edit = GetDlgItem(id);
        if (!m_pending[static_cast<size_t>(k)] && (edit == nullptr || edit != focus)) {
            continue;
        }
        // Cleared first, so that the UM_COMMIT_EDIT still in the queue finds nothing left to do.
        m_pending[static_cast<size_t>(k)] = false;
        if (id == kIdValue) {
            // The commit stands to the left of && so that it runs even after an earlier refusal.
            // With the order reversed, a refused value would keep the name from being committed.
            accepted = CommitCellValue(false) && accepted;
        } else if (id == kIdName) {
            accepted = CommitName() && accepted;
        } else {
            CommitDescription();
        }
    }
    return accepted;
}

// A valid, unique name is stored. On kWarnedOk the typed text stays and the edit gets the focus,
// so it can be corrected; on other refusals the old name is put back. Both kinds return false.
bool ResponseEditor::CommitName() {
    const std::string text = GetDlgItemText(kIdName);
    Response& r = m_File.current;
    const int valid = m_NameList.CheckName(text, 1);
    if (valid == 1) {
        // An unchanged name leaves before the uniqueness check and without marking the response as
        // modified.
        if (text == r.Name.Get()) {
            return true;
        }
        const int unique = m_NameList.CheckNameUnique(text, m_iIndex, 1);
        if (unique == 1) {
            r.Name.Set(text);
            // The name lives in the record, the index table and the combo. All three are changed
            // together, so the list and a later save agree with the record.
            CIndexedFile::SetEntry(m_File.indexTable, m_iIndex, r.Name.Get());
            m_NameList.ReplaceSelText(r.Name.Get());
            MarkModified();
            return true;
        }
        if (unique == CValueParser::kWarnedOk) {
            GotoDlgCtrl(GetDlgItem(kIdName));
            return false;
        }
    } else if (valid == CValueParser::kWarnedOk) {
        GotoDlgCtrl(GetDlgItem(kIdName));
        return false;
    }
    SetDlgItemText(kIdName, r.Name.Get());
    return false;
}

void ResponseEditor::CommitDescription() {
    const std::string text = GetDlgItemText(kIdDescription);
    Response& r = m_File.current;
    // An empty description is not accepted: the old text returns without a message.
    if (text.empty()) {
        SetDlgItemText(kIdDescription, r.Description.Get());
        return;
    }
    if (text != r.Description.Get()) {
        r.Description.Set(text);
        MarkModified();
    }
}

// ---------------------------------------------------------------------------
// Commands

void ResponseEditor::OnAdd() {
    // Adding replaces the record in memory, so unsaved edits are dealt with first. Only IDCANCEL
    // stops here; after No the edits are still in m_File.current and a response based on it takes
    // them over.
    if (AskSave(1, Purpose::Save) == platform::IDCANCEL) {
        return;
    }
    if (m_File.FindFreeIndex() < 0) {
        Box("Current ResponseFile is Full", platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    const int answer =
        Box("Add based on Current Response?", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) {
        return;
    }
    // SetDefaultRecord works on m_File itself, so the record, table and index are copied first.
    // They are put back if the save fails, and the record also serves as the base for the new
    // response.
    const Response previous = m_File.current;
    const CIndexedFile::IndexTable table = m_File.indexTable;
    const int32_t previousIndex = m_File.currentIndex;
    m_File.SetDefaultRecord(m_iPluginType);
    if (answer == platform::IDYES) {
        Response based = previous;
        // Index, Id and Name come from the new record and all else from the old one. Based on slot
        // 2 with a new slot 5, the result must keep 5, or it would pose as the response it was
        // copied from.
        based.Index = m_File.current.Index;
        based.Id = m_File.current.Id;
        based.Name = m_File.current.Name;
        m_File.current = based;
    }
    m_File.path = m_szRspFile;
    if (m_File.DoSave() != 1) {
        // The response shown stays the one the table shows.
        m_File.current = previous;
        m_File.indexTable = table;
        m_File.currentIndex = previousIndex;
        Box("Failed to add response.", platform::MB_OK);
        return;
    }
    LoadResponse(m_File.current.Index, 0, 0);
}

// Does not call AskSave, because the edits belong to the response being removed. The confirmation
// is the only question.
void ResponseEditor::OnDelete() {
    if (Box("Delete Response from file?", platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES) {
        return;
    }
    m_File.path = m_szRspFile;
    if (m_File.DeleteCurrent() != 1) {
        Box("Failed to delete response.", platform::MB_OK);
        return;
    }
    int32_t slot = 0;
    // m_iIndex is still the slot just deleted, and the search for the next response to show starts
    // there. If no used slot is found, the file's stored response is asked for instead.
    if (CIndexedFile::TakeSlot(CIndexedFile::NearestUsedUpThenDown(m_File.indexTable, m_iIndex),
                               slot)) {
        LoadResponse(slot, 0, 0);
    } else {
        LoadResponse(0, 0, 1);
    }
}

void ResponseEditor::OnNew() {
    if (AskSave(1, Purpose::New) == platform::IDCANCEL) {
        return;
    }
    // The question comes only if the present file exists and still has a free slot, where an added
    // response would do. A full or missing file goes straight to the file choice.
    if (FileExists() && m_File.FindFreeIndex() >= 0 &&
        Box(Text(304), platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        return;
    }
    std::string chosen;
    if (!ChooseFile(FileKind::New, chosen)) {
        return;
    }
    // The new file is made through an object of its own, so if that fails, m_File and the response
    // on screen stay as they are.
    CResponseFile created(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    created.path = chosen;
    if (created.RecreateFile(m_iPluginType) != 1) {
        return;
    }
    m_szRspFile = chosen;
    LoadResponse(created.current.Index, created.current.Id, 0);
}

void ResponseEditor::OnOpen() {
    if (AskSave(1, Purpose::Open) == platform::IDCANCEL) {
        return;
    }
    std::string chosen;
    if (!ChooseFile(FileKind::Open, chosen)) {
        return;
    }
    m_szRspFile = chosen;
    m_iIndex = 0;
    // A slot number of the previous file means nothing in this one, so the file's own stored
    // response is shown.
    LoadResponse(0, 0, 1);
}

void ResponseEditor::OnSaveAs() {
    if (!CommitPendingEdits()) {
        return;
    }
    std::string target;
    if (!ChooseFile(FileKind::SaveAs, target)) {
        return;
    }
    // Saving onto the same file would copy it over itself, so after a confirmation this becomes a
    // plain save with no second question.
    if (platform::SamePath(target, m_szRspFile)) {
        if (Box(Text(31), platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
            AskSave(0, Purpose::Save);
        }
        return;
    }
    // The target starts as a copy of the file on disk, and the response as
    // edited goes into the copy: the original file stays as it was.
    std::string content;
    platform::FileException error(platform::FileException::none, m_szRspFile);
    // Without a file on disk the content stays empty and the target starts empty. If reading
    // fails, || skips the write, so the target is not replaced with incomplete content.
    if ((FileExists() && !CIndexedFile::ReadWhole(m_szRspFile, content, error)) ||
        !CIndexedFile::ReplaceContent(target, content, error)) {
        Box("Save as failed", platform::MB_OK);
        return;
    }
    CResponseFile copy(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    copy.path = target;
    // Gives the copy its own index table before the edited record replaces the loaded one. The
    // result is not used, since a target that started empty has no response to load.
    copy.LoadAndCheck(m_iIndex, m_iId, 0, 1);
    copy.current = m_File.current;
    // The copy's index must match the record put into it, so that both name the same slot.
    copy.currentIndex = m_File.current.Index;
    if (copy.DoSave() != 1) {
        Box("Save as failed", platform::MB_OK);
        return;
    }
    // The editor moves to the new file only after the save worked; a failure above leaves it on
    // the old one with the edits kept.
    m_szRspFile = target;
    LoadResponse(m_File.current.Index, m_File.current.Id, 0);
}

void ResponseEditor::OnNameChosen() {
    const int sel = m_NameList.GetCurSel();
    if (sel < 0) {
        return;
    }
    // The item data holds the slot, which need not equal the position in the list. It is read
    // before AskSave, because committing a name there changes the list.
    const auto slot = static_cast<int>(m_NameList.GetItemData(sel));
    if (AskSave(1, Purpose::Save) == platform::IDCANCEL) {
        // The combo already shows the new choice, so it is set back to the response that is still
        // loaded.
        m_NameList.SelectItemData(m_iIndex);
        return;
    }
    LoadResponse(slot, 0, 0);
}

void ResponseEditor::OnDetails() {
    if (m_pRepair != nullptr) {
        m_pRepair->ShowRspDetails(m_szRspFile, m_File.current);
    }
}

void ResponseEditor::OnClose() {
    if (AskSave(1, Purpose::OK) == platform::IDCANCEL) {
        return;
    }
    // The caller reads the final index and id from these members. This also happens after
    // answering No to saving, which still closes with IDOK.
    m_iIndex = m_File.current.Index;
    m_iId = m_File.current.Id;
    if (platform::Grid* grid = GetGrid()) {
        grid->Clear();
        grid->EnableWindow(false);
    }
    EndDialog(platform::IDOK);
}

void ResponseEditor::OnCancel() {
    // Stays set, so neither the focus change while closing nor a commit still in the queue alters
    // the response. The unsaved edits are dropped without a question; what was already saved or
    // added remains in the file.
    m_bUpdating = 1;
    if (platform::Grid* grid = GetGrid()) {
        grid->Clear();
        grid->EnableWindow(false);
    }
    EndDialog(platform::IDCANCEL);
}

// ---------------------------------------------------------------------------
// Messages

void ResponseEditor::OnInitMenuPopup(platform::Menu& popup, uint32_t, bool sysMenu) {
    if (sysMenu) {
        return;
    }
    // The popup is recognised by a command it holds, so the check does not depend on the order of
    // the menus.
    const bool fileMenu = MenuHolds(popup, kCmdNew);
    const bool editMenu = MenuHolds(popup, kCmdAdd);
    if (!fileMenu && !editMenu) {
        return;
    }
    // An edit in progress is committed before a command of these menus runs.
    CommitPendingEdits();
    if (fileMenu) {
        UpdateFileMenu(popup);
    }
}

bool ResponseEditor::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_RETURN) {
        // Enter in a one-line edit commits it instead of closing the editor.
        const platform::Window* focus = GetFocus();
        // Only a direct child of the dialog counts; otherwise 0 stands for no edit. The level
        // edits swallow Enter without a commit, because they already act on each change of their
        // text.
        const uint32_t id =
            focus != nullptr && focus->GetParent() == this ? focus->GetDlgCtrlID() : 0;
        if (id == kIdValue || id == kIdName || id == kIdFirstLevel || id == kIdLastLevel) {
            if (id == kIdValue || id == kIdName) {
                CommitEdit(id);
            }
            return true;
        }
    }
    return platform::Dialog::PreTranslateMessage(msg);
}

bool ResponseEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::EN_KILLFOCUS) {
        const int slot = PendingSlot(id);
        if (slot >= 0) {
            // The commit is posted and not run here, because it can open a message box or move the
            // focus, which must not happen in the middle of a focus change.
            if (m_bUpdating == 0) {
                m_pending[static_cast<size_t>(slot)] = true;
                PostMessage(UM_COMMIT_EDIT, id, 0);
            }
            return true;
        }
    }
    if (code == platform::EN_CHANGE && (id == kIdFirstLevel || id == kIdLastLevel)) {
        OnLevelEditChange(id);
        return true;
    }
    if (id == kIdNames && code == platform::CBN_SELCHANGE) {
        OnNameChosen();
        return true;
    }
    // Menu commands carry the code 0, the same as BN_CLICKED, so buttons and menu items both pass
    // this test.
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    // Handled before the pending edits are committed, so a value that would be refused cannot keep
    // the person from cancelling.
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    switch (id) {
        case kIdFirstLeft:
        case kIdFirstRight:
        case kIdLastLeft:
        case kIdLastRight:
            MoveSelection(id);
            return true;
        // Setting the text is enough here: the edit's EN_CHANGE then takes the same path as typing
        // does. Levels are counted from 1 to 30.
        case kIdFirstToStart:
            SetDlgItemText(kIdFirstLevel, "1");
            return true;
        case kIdLastToEnd:
            SetDlgItemText(kIdLastLevel, "30");
            return true;
        default:
            break;
    }
    // What a command does, it does with the edits committed; a refused
    // value keeps the person in its edit.
    if (!CommitPendingEdits()) {
        return true;
    }
    // Each row joins a button id and a menu command with one action; 0 means that side does not
    // exist. An id that no row handles goes on to the base class.
    return RunEditorCommand(
               id,
               {
                   {kIdOK, kCmdClose, [this] { OnClose(); }},
                   {kIdAdd, kCmdAdd, [this] { OnAdd(); }},
                   {kIdDelete, kCmdDelete, [this] { OnDelete(); }},
                   {0, kCmdNew, [this] { OnNew(); }},
                   {0, kCmdOpen, [this] { OnOpen(); }},
                   {0, kCmdSave, [this] { AskSave(0, Purpose::Save); }},
                   {0, kCmdSaveAs, [this] { OnSaveAs(); }},
                   {0, kCmdDetails, [this] { OnDetails(); }},
                   {kIdHelp, kCmdHelp,
                    [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); }},
                   {kIdRecordingOptions, 0, [this] { DoRecordingOptions(true); }},
                   {kIdPlus, 0, [this] { RunEnterValue(0); }},
                   {kIdMinus, 0, [this] { RunEnterValue(1); }},
                   {kIdEqual, 0, [this] { RunEnterValue(2); }},
                   {kIdOnOff, 0, [this] { RunEditEnable(2); }},
               }) ||
           platform::Dialog::OnCommandMessage(wParam, lParam);
}

bool ResponseEditor::OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    auto* hdr = reinterpret_cast<platform::NMHDR*>(lParam);
    // Only notices from the grid are handled here. Returning true keeps them from the base class,
    // and result is left as the caller set it.
    if (hdr != nullptr && hdr->idFrom == kIdGrid) {
        switch (hdr->code) {
            case platform::GN_MOUSEDOWN:
                OnGridMouseDown(*hdr);
                return true;
            case platform::GN_MOUSEUP:
                OnGridMouseUp();
                return true;
            case platform::GN_ENTERCELL:
                OnGridEnterCell();
                return true;
            case platform::GN_LEAVECELL:
                if (platform::Grid* grid = GetGrid()) {
                    grid->SetBackColorSel(0);
                }
                return true;
            case platform::GN_SELCHANGE:
                return true;
            default:
                break;
        }
    }
    return platform::Dialog::OnNotifyMessage(wParam, lParam, result);
}
