/*
 * Edits the treatment groups of one file, one group at a time. m_group is the working copy behind
 * the controls; m_File holds the index table and the group as loaded, and takes m_group back in
 * SaveGroup. Moving to another group or file first commits pending text and may offer a save, then
 * runs LoadGroup followed by ShowGroup, which fills the controls from what LoadGroup left.
 * m_bValidating is raised while the dialog fills its controls or checks a name, so that focus
 * messages arriving meanwhile do not start another commit.
 */
#include "controls/recording/TreatmentEditor.h"

#include "controls/recording/ISettingsRepair.h"
#include "lib/records/CValueParser.h"
#include "lib/records/ComboNameList.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CIndexedFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "resources/dialogs/BatchEditorDialogs.h"

using platform::Format;

namespace {

constexpr const char* kFilter = "Treatment Files (*.trt)|*.trt||";
constexpr EditorFileTitles kTitles{26, 24, 25, 23};

}  // namespace

TreatmentEditor::TreatmentEditor(platform::Window* parent)
    : platform::Dialog(res::dialogs::TreatmentEditor(), parent),
      m_File(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock()) {
    // Handles the name check posted on focus loss. By now the focus has settled, so the control it
    // went to can be asked for. OK and Cancel are left out: OnClose commits the name itself, and
    // Cancel must not be held up by a bad name.
    On(UM_CHECK_NAME, [this](uintptr_t, intptr_t) {
        const platform::Window* focus = GetFocus();
        // Stays 0 when the focus is nowhere or is not on a direct child of this dialog; the name
        // is then checked as usual.
        const uint32_t to =
            focus != nullptr && focus->GetParent() == this ? focus->GetDlgCtrlID() : 0;
        if (m_bValidating == 0 && to != platform::IDOK && to != platform::IDCANCEL) {
            CommitGroupName();
        }
        return intptr_t{1};
    });
}

int TreatmentEditor::Run(ISettingsRepair* repair, int firstItem) {
    m_pRepair = repair;
    // An item number out of range starts the dialog on the first item.
    m_iItem = firstItem >= 0 && firstItem < TreatmentGroup::kItems ? firstItem : 0;
    return DoModal();
}

const std::string& TreatmentEditor::Text(uint32_t id) const {
    return EditorText(id);
}

int TreatmentEditor::Box(const std::string& text, unsigned type) {
    return EditorBox(*this, text, type);
}

bool TreatmentEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(m_szHelpFile, kHelpContext);
    m_bValidating = 0;
    m_GroupList.SubclassDlgItem(kIdGroups, *this);
    for (auto [id, limit] :
         {std::pair{kIdGroupName, kMaxNameChars}, std::pair{kIdItemName, kMaxNameChars},
          std::pair{kIdGroupDescription, kMaxDescriptionChars},
          std::pair{kIdItemDescription, kMaxDescriptionChars}}) {
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->SetLimitText(limit);
        }
    }
    const int firstItem = m_iItem;
    LoadGroup(m_iIndex, m_iId, m_bUseStoredIndex);
    ShowGroup(firstItem);
    return true;
}

// ---------------------------------------------------------------------------
// Loading and saving

bool TreatmentEditor::FileExists() const {
    return EditorFileExists(m_szTrtFile);
}

// Gives m_File a default group in slot 0 with a cleared index table and a count of 0. The caption
// set here also stops LoadGroup from deriving one from the path.
void TreatmentEditor::MakeDefaultGroup() {
    m_File.currentIndex = 0;
    m_File.ClearIndexTable();
    m_File.SetDefaultGroup(0);
    m_File.count = 0;
    m_szCaptionName = Text(303);
}

void TreatmentEditor::LoadGroup(int index, int id, int useStoredIndex) {
    m_szCaptionName.clear();
    m_bModified = 0;
    if (m_szTrtFile.empty()) {
        MakeDefaultGroup();
    } else {
        m_File.path = m_szTrtFile;
        if (m_File.LoadOrReport(index, id, useStoredIndex, 1) != 1) {
            // Kept before the second load, so that the message tells why the first one failed.
            const int status = m_File.status;
            if (CTreatmentFile::IsFixableStatus(status)) {
                // The group asked for is gone: the file's own current group
                // stands in for it.
                if (m_File.LoadOrReport(0, 0, 1, 1) == 1) {
                    m_bModified = 1;
                    Box(CTreatmentFile::GetStatusText(status), platform::MB_OK);
                }
            } else {
                // The default group is set up first, so there is something to show when no repair
                // object is present or the repair fails.
                MakeDefaultGroup();
                std::string repaired;
                if (m_pRepair != nullptr &&
                    m_pRepair->FixTrtFile(m_szTrtFile, repaired, m_szUserDir, std::string()) == 1 &&
                    !repaired.empty()) {
                    m_szTrtFile = repaired;
                    m_File.path = repaired;
                    if (m_File.LoadOrReport(0, 0, 1, 1) == 1) {
                        // Drops the default group's caption, so the name is taken from the
                        // repaired file below.
                        m_szCaptionName.clear();
                    } else {
                        MakeDefaultGroup();
                    }
                }
                // Set whether or not the repair worked, because the group shown did not come from
                // a normal load of the file asked for.
                m_bModified = 1;
            }
        }
    }
    // The group's own Index and Id replace the ones asked for, in the dialog and in m_File alike,
    // so a later save goes to the slot that was loaded.
    m_group = m_File.current;
    m_iId = m_group.Id;
    m_File.currentId = m_group.Id;
    m_iIndex = m_group.Index;
    m_File.currentIndex = m_group.Index;
    if (m_szCaptionName.empty()) {
        m_szCaptionName = CFileHelper::GetNameFromPath(m_szTrtFile);
    }
}

void TreatmentEditor::ShowGroup(int item) {
    // Setting the texts and lists below must not be taken for edits by the user.
    m_bValidating = 1;
    ComboNameList names(m_GroupList);
    m_File.FillGroupCombo(names, m_iIndex);
    m_iItem = item >= 0 && item < TreatmentGroup::kItems ? item : 0;
    ShowItem();
    SetDlgItemText(kIdGroupName, m_group.Name.Get());
    SetDlgItemText(kIdGroupDescription, m_group.Description.Get());
    if (auto* items = GetDlgItemAs<platform::ListBox>(kIdItems)) {
        items->ResetContent();
        for (int k = 0; k < TreatmentGroup::kItems; ++k) {
            const int at = items->AddString(m_group.ItemName[static_cast<size_t>(k)].Get());
            // OnItemChosen reads the item number back from this data.
            items->SetItemData(at, k);
        }
        items->SetCurSel(m_iItem);
    }
    SetAddDeleteState();
    SetTitle();
    m_bValidating = 0;
}

void TreatmentEditor::ShowItem() {
    const auto k = static_cast<size_t>(m_iItem);
    SetDlgItemText(kIdItemName, m_group.ItemName[k].Get());
    SetDlgItemText(kIdItemDescription, m_group.ItemDescription[k].Get());
    // Only the value 1 counts as enabled. A disabled item still shows its texts, but its fields
    // are locked and CommitText passes over them.
    const bool enabled = m_group.ItemEnabled[k] == 1;
    CheckDlgButton(kIdItemEnabled, enabled ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    for (uint32_t id : {kIdItemName, kIdItemDescription}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(enabled);
        }
    }
}

void TreatmentEditor::SetTitle() {
    // Text 201 is a format that takes two strings, the caption and the modified mark; the mark is
    // empty when nothing has changed.
    SetWindowText(Format(Text(201).c_str(), m_szCaptionName.c_str(),
                         m_bModified != 0 ? Text(31502).c_str() : ""));
}

void TreatmentEditor::MarkModified() {
    m_bModified = 1;
    SetTitle();
}

void TreatmentEditor::SetAddDeleteState() {
    ::SetAddDeleteState(*this, {kIdAdd, kIdDelete, kCmdAdd, kCmdDelete}, !m_szTrtFile.empty(),
                        m_File.count);
}

// Decides whether the caller may leave the group. IDYES means go on, with the group saved if that
// was needed; IDCANCEL means stay. With ask set to 1 any other answer of the user is passed on
// unsaved, while 0 saves without a question.
int TreatmentEditor::AskSave(int ask, Purpose purpose) {
    if (purpose == Purpose::Cancel) {
        return platform::IDYES;
    }
    // A refused group name stops the action before anything is saved.
    if (!CommitEdits()) {
        return platform::IDCANCEL;
    }
    if (!NeedsSave(m_bModified != 0, FileExists(),
                   purpose == Purpose::Open || purpose == Purpose::New)) {
        return platform::IDYES;
    }
    if (ask == 1) {
        const int answer = AskToSave(*this, 271);
        if (answer != platform::IDYES) {
            return answer;
        }
    }
    // A save that fails or is called off counts as a cancel, so the caller does not move on and
    // lose the edits.
    return SaveGroup() == 1 ? platform::IDYES : platform::IDCANCEL;
}

int TreatmentEditor::SaveGroup() {
    // A group without a file needs a path first. Declining the file dialog ends the save with 0.
    if (m_szTrtFile.empty()) {
        std::string chosen;
        if (!ChooseFile(FileKind::Save, chosen)) {
            return 0;
        }
        m_szTrtFile = chosen;
    }
    m_File.current = m_group;
    m_File.currentIndex = m_iIndex;
    m_File.currentId = m_group.Id;
    m_File.path = m_szTrtFile;
    if (m_File.DoSave(0) != 1) {
        Box("Save failed", platform::MB_OK);
        return 0;
    }
    // Cleared only after the write succeeded, so a failed save leaves the group marked as
    // modified.
    m_bModified = 0;
    m_szCaptionName = CFileHelper::GetNameFromPath(m_szTrtFile);
    SetTitle();
    SetAddDeleteState();
    return 1;
}

int TreatmentEditor::ChooseFile(FileKind kind, std::string& chosen) {
    return ChooseEditorFile(*this, kind, kTitles, kFilter, m_szUserDir, chosen);
}

// ---------------------------------------------------------------------------
// Edits

bool TreatmentEditor::CommitEdits() {
    // During a fill or a name check there is nothing to commit, and true keeps the caller from
    // being blocked.
    if (m_bValidating != 0) {
        return true;
    }
    // These three texts are stored without a check. The group name can be refused, so it comes
    // last and decides the result.
    CommitText(kIdItemName);
    CommitText(kIdItemDescription);
    CommitText(kIdGroupDescription);
    return CommitGroupName();
}

// Takes the typed group name into m_group, the index table and the group list, which must agree.
// Returns false when the name is refused.
bool TreatmentEditor::CommitGroupName() {
    const std::string text = GetDlgItemText(kIdGroupName);
    // An unchanged name is not checked again, so a name that came with the file does not block the
    // user.
    if (text == m_group.Name.Get()) {
        return true;
    }
    // A message shown by the checks would take the focus and send another EN_KILLFOCUS; the flag
    // keeps that from starting a second check.
    m_bValidating = 1;
    int result = m_GroupList.CheckName(text, 1);
    if (result == CValueParser::kGood) {
        result = m_GroupList.CheckNameUnique(text, m_iIndex, 1);
    }
    m_bValidating = 0;
    if (result == CValueParser::kGood) {
        m_group.Name.Set(text);
        CIndexedFile::SetEntry(m_File.indexTable, m_iIndex, m_group.Name.Get());
        m_GroupList.ReplaceSelText(m_group.Name.Get());
        MarkModified();
        return true;
    }
    // After kWarnedOk the typed name stays with the focus on it, ready to be corrected. Any other
    // refusal puts the stored name back.
    if (result == CValueParser::kWarnedOk) {
        GotoDlgCtrl(GetDlgItem(kIdGroupName));
    } else {
        SetDlgItemText(kIdGroupName, m_group.Name.Get());
    }
    return false;
}

// Stores one of the texts that need no check, the item's going to item m_iItem. For any other id
// both pointers stay null and nothing happens.
void TreatmentEditor::CommitText(uint32_t id) {
    const platform::Window* edit = GetDlgItem(id);
    if (edit == nullptr || !edit->IsWindowEnabled()) {
        return;
    }
    const std::string text = GetDlgItemText(id);
    const auto k = static_cast<size_t>(m_iItem);
    WideText<25>* name = id == kIdItemName ? &m_group.ItemName[k] : nullptr;
    WideText<80>* description = id == kIdItemDescription    ? &m_group.ItemDescription[k]
                                : id == kIdGroupDescription ? &m_group.Description
                                                            : nullptr;
    if (name != nullptr && text != name->Get()) {
        name->Set(text);
        if (auto* items = GetDlgItemAs<platform::ListBox>(kIdItems)) {
            // A list box cannot change a row's text in place, so the row is removed and put back.
            // Its item data and the selection go with the old row and have to be set again. This
            // relies on row k holding item k, as ShowGroup fills it.
            items->DeleteString(m_iItem);
            items->InsertString(m_iItem, name->Get());
            items->SetItemData(m_iItem, m_iItem);
            items->SetCurSel(m_iItem);
        }
        MarkModified();
    } else if (description != nullptr && text != description->Get()) {
        description->Set(text);
        MarkModified();
    }
}

// ---------------------------------------------------------------------------
// Commands

void TreatmentEditor::OnItemChosen() {
    auto* items = GetDlgItemAs<platform::ListBox>(kIdItems);
    const int sel = items != nullptr ? items->GetCurSel() : -1;
    // GetCurSel gives -1 when no row is selected.
    if (sel < 0 || sel >= TreatmentGroup::kItems) {
        return;
    }
    // CommitText writes to item m_iItem, so the number may change only after pending text is
    // stored. The field's EN_KILLFOCUS does that before the list reports the new row.
    m_iItem = static_cast<int>(items->GetItemData(sel));
    ShowItem();
}

void TreatmentEditor::OnItemEnabled() {
    const int enabled = IsDlgButtonChecked(kIdItemEnabled) == platform::BST_CHECKED ? 1 : 0;
    int32_t& stored = m_group.ItemEnabled[static_cast<size_t>(m_iItem)];
    for (uint32_t id : {kIdItemName, kIdItemDescription}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(enabled == 1);
        }
    }
    // Only the flag changes; the item's name and description remain stored and return when it is
    // enabled again.
    if (stored != enabled) {
        stored = enabled;
        MarkModified();
    }
}

void TreatmentEditor::OnAdd() {
    // Answering no to the save goes on as well, and the unsaved edits are then still in m_group
    // for a group based on it.
    if (AskSave(1, Purpose::Save) == platform::IDCANCEL) {
        return;
    }
    const int answer = Box("Add based on Current Treatment?",
                           platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) {
        return;
    }
    // The new group is written through a copy: the editor's file object
    // keeps the group shown until the new one is on disk.
    CTreatmentFile adding(m_File);
    if (adding.SelectFreeIndex() != 1) {
        Box("TO DO, a new treatment file needed", platform::MB_OK);
        return;
    }
    adding.currentIndex = adding.newIndex;
    adding.SetDefaultGroup(0);
    if (answer == platform::IDYES) {
        TreatmentGroup based = m_group;
        // The copy keeps the new group's own slot, id and name, so only the contents come from the
        // current treatment.
        based.Index = adding.current.Index;
        based.Id = adding.current.Id;
        based.Name = adding.current.Name;
        adding.current = based;
    }
    adding.path = m_szTrtFile;
    if (adding.DoSave(0) != 1) {
        Box("Save failed", platform::MB_OK);
        return;
    }
    m_iIndex = adding.currentIndex;
    // The new id is not carried over by hand: the group is loaded by its slot, and LoadGroup sets
    // m_iId from it.
    m_iId = 0;
    LoadGroup(m_iIndex, 0, 0);
    ShowGroup(0);
}

void TreatmentEditor::OnDelete() {
    if (!CommitEdits()) {
        return;
    }
    if (Box("Delete Treatment from file?", platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
        platform::IDOK) {
        return;
    }
    // Kept so that a failed delete can undo what MarkCurrentUnused did to the table.
    const CIndexedFile::IndexTable table = m_File.indexTable;
    m_File.path = m_szTrtFile;
    m_File.currentIndex = m_iIndex;
    m_File.MarkCurrentUnused();
    // The neighbour is chosen before the delete, as its slot is the one shown afterwards. Without
    // a neighbour the delete is not tried.
    if (m_File.SelectNeighbourGroup() != 1 || m_File.DeleteCurrentGroup(1) != 1) {
        m_File.indexTable = table;
        return;
    }
    m_iIndex = m_File.newIndex;
    m_iId = 0;
    LoadGroup(m_iIndex, 0, 0);
    // The file's stored group becomes the neighbour shown now.
    m_File.WriteIndexBlock();
    ShowGroup(0);
}

void TreatmentEditor::OnNew() {
    if (AskSave(1, Purpose::New) == platform::IDCANCEL) {
        return;
    }
    std::string chosen;
    if (!ChooseFile(FileKind::New, chosen)) {
        return;
    }
    // A separate file object is used, so a failed creation leaves the editor's path and group
    // unchanged.
    CTreatmentFile created(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    created.currentIndex = 0;
    created.SetDefaultGroup(0);
    created.ClearIndexTable();
    if (created.CreateNewFile(chosen) != 1) {
        return;
    }
    m_szTrtFile = chosen;
    m_iIndex = 0;
    m_iId = 0;
    LoadGroup(0, 0, 0);
    ShowGroup(0);
}

void TreatmentEditor::OnOpen() {
    if (AskSave(1, Purpose::Open) == platform::IDCANCEL) {
        return;
    }
    std::string chosen;
    if (!ChooseFile(FileKind::Open, chosen)) {
        return;
    }
    m_szTrtFile = chosen;
    m_iIndex = 0;
    m_iId = 0;
    // The last argument asks for the group the file has stored as its current one, where OnNew
    // goes straight to slot 0.
    LoadGroup(0, 0, 1);
    ShowGroup(0);
}

void TreatmentEditor::OnSaveAs() {
    if (!CommitEdits()) {
        return;
    }
    std::string target;
    if (!ChooseFile(FileKind::SaveAs, target)) {
        return;
    }
    // Copying a file onto itself makes no sense, so the same path becomes a plain save once the
    // user agrees.
    if (platform::SamePath(target, m_szTrtFile)) {
        if (Box(Text(31504), platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
            SaveGroup();
        }
        return;
    }
    // The target starts as a copy of the file on disk and takes the group as
    // edited: the original file stays as it was.
    CTreatmentFile copy(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    copy.path = target;
    // Stays 0 when reading or copying fails, which leads to the message below with the editor
    // still on its old file.
    int saved = 0;
    if (FileExists()) {
        std::string content;
        platform::FileException error(platform::FileException::none, m_szTrtFile);
        // The target is written only after the whole source has been read.
        if (CIndexedFile::ReadWhole(m_szTrtFile, content, error) &&
            CIndexedFile::ReplaceContent(target, content, error)) {
            // Loading gives the copy the target's data first; the edited group then replaces the
            // loaded one before the save.
            copy.LoadOrReport(m_iIndex, m_iId, 0, 1);
            copy.current = m_group;
            copy.currentIndex = m_iIndex;
            copy.currentId = m_group.Id;
            saved = copy.DoSave(1);
        }
    } else {
        // With no file on disk there is nothing to copy, so the target is created from the edited
        // group.
        copy.current = m_group;
        copy.currentIndex = m_iIndex;
        copy.currentId = m_group.Id;
        saved = copy.CreateNewFile(target);
    }
    if (saved != 1) {
        Box("Save as failed", platform::MB_OK);
        return;
    }
    m_szTrtFile = target;
    // Passed on so that the user stays on the same item after the reload, where the other commands
    // go back to the first.
    const int item = m_iItem;
    LoadGroup(m_iIndex, m_group.Id, 0);
    ShowGroup(item);
}

void TreatmentEditor::OnGroupChosen() {
    const int sel = m_GroupList.GetCurSel();
    if (sel < 0) {
        return;
    }
    // The item data holds the slot in the file, which need not equal the row in the list.
    const auto slot = static_cast<int>(m_GroupList.GetItemData(sel));
    // Choosing the shown group again must not reload it, since that would drop unsaved edits.
    if (slot == m_iIndex) {
        return;
    }
    // Goes on only after IDYES, while OnAdd, OnNew and OnOpen stop only at IDCANCEL. The list has
    // already moved to the new row, so it is set back to the group still shown.
    if (AskSave(1, Purpose::Save) != platform::IDYES) {
        m_GroupList.SelectItemData(m_iIndex);
        return;
    }
    m_iIndex = slot;
    m_iId = 0;
    LoadGroup(slot, 0, 0);
    ShowGroup(0);
}

void TreatmentEditor::OnClose() {
    if (AskSave(1, Purpose::OK) == platform::IDCANCEL) {
        return;
    }
    // Written even when the group itself needed no save, so the file records the group shown last
    // as its current one.
    if (FileExists()) {
        m_File.path = m_szTrtFile;
        m_File.currentIndex = m_iIndex;
        m_File.currentId = m_group.Id;
        m_File.WriteIndexBlock();
    }
    m_iId = m_group.Id;
    EndDialog(platform::IDOK);
}

// ---------------------------------------------------------------------------
// Messages

void TreatmentEditor::OnInitMenuPopup(platform::Menu& popup, uint32_t, bool sysMenu) {
    if (sysMenu) {
        return;
    }
    // A popup is recognised by a command it holds, not by its position.
    const bool fileMenu = MenuHolds(popup, kCmdNew);
    const bool editMenu = MenuHolds(popup, kCmdAdd);
    if (fileMenu) {
        EnableFileMenu(popup, kCmdNew, kCmdSaveAs, FileExists());
    }
    if (fileMenu || editMenu) {
        // An edit in progress is taken before a command of these menus runs.
        CommitEdits();
    }
}

bool TreatmentEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    // The group name is checked through a posted message, because a refusal may move the focus,
    // which should not happen while it is still changing. The other texts cannot be refused and
    // are stored at once.
    if (code == platform::EN_KILLFOCUS) {
        if (m_bValidating == 0) {
            if (id == kIdGroupName) {
                PostMessage(UM_CHECK_NAME, id, 0);
            } else if (id == kIdItemName || id == kIdItemDescription || id == kIdGroupDescription) {
                CommitText(id);
            }
        }
        return true;
    }
    if (id == kIdGroups && code == platform::CBN_SELCHANGE) {
        OnGroupChosen();
        return true;
    }
    if (id == kIdItems && code == platform::LBN_SELCHANGE) {
        OnItemChosen();
        return true;
    }
    // Menu commands arrive with code 0, the same value as BN_CLICKED, so they pass this test
    // together with button clicks.
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    // Each entry pairs a control with the menu command that does the same; 0 stands where there is
    // no counterpart. What the table does not handle goes to the base class.
    return RunEditorCommand(
               id,
               {
                   {platform::IDOK, kCmdClose, [this] { OnClose(); }},
                   {platform::IDCANCEL, 0, [this] { OnCancel(); }},
                   {kIdItemEnabled, 0, [this] { OnItemEnabled(); }},
                   {kIdAdd, kCmdAdd, [this] { OnAdd(); }},
                   {kIdDelete, kCmdDelete, [this] { OnDelete(); }},
                   {0, kCmdNew, [this] { OnNew(); }},
                   {0, kCmdOpen, [this] { OnOpen(); }},
                   {0, kCmdSave, [this] { AskSave(0, Purpose::Save); }},
                   {0, kCmdSaveAs, [this] { OnSaveAs(); }},
                   {0, kCmdDetails,
                    [this] {
                        // Pending edits are committed first, so the details show the group as it
                        // reads on the screen; a refused name cancels the command.
                        if (m_pRepair != nullptr && CommitEdits()) {
                            m_pRepair->ShowTrtDetails(m_szTrtFile, m_group);
                        }
                    }},
                   {kIdHelp, kCmdHelp,
                    [this] { WinHelp(m_szHelpFile, kHelpContext, platform::HELP_CONTEXT); }},
               }) ||
           platform::Dialog::OnCommandMessage(wParam, lParam);
}
