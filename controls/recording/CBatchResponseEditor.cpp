/*
 * Edits a batch response file: a name, a description and a fixed set of levels, each with a
 * response, an optional treatment and options. LoadFile reads szRsbFile into m_file, ShowFile
 * picks the level to show, and RefreshLevel fills the controls from it. The handlers change the
 * level at m_iCurrentLevel, mark the file modified and redraw its row. The Open, New, Check,
 * Update and Test commands and closing go through SaveIfNeeded first, while Save and Save As
 * validate directly. The caller sets szRsbFile before RunModal, and an empty path starts a new
 * file.
 */
#include "controls/recording/CBatchResponseEditor.h"

#include "controls/recording/CBatchLevelOptionsDlg.h"
#include "controls/recording/CBatchTestDlg.h"
#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/EditorFileSteps.h"
#include "controls/recording/ISettingsRepair.h"
#include "controls/recording/ResponseEditor.h"
#include "controls/recording/TreatmentEditor.h"
#include "lib/settings/ByteFields.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "resources/dialogs/BatchEditorDialogs.h"

using platform::Format;

namespace {

constexpr const char* kFilter = "Batch Resp. Files (*.rsb)|*.rsb||";
constexpr EditorFileTitles kTitles{35, 36, 37, 34};
constexpr const char* kKflSettings =
    "Please review the settings in the Response Files.\r\nWhen using the KFL, Light Type must be "
    "LED and 'Use Sensor' must be enabled.";
constexpr uint32_t kSelectedAndFocused = platform::LVIS_SELECTED | platform::LVIS_FOCUSED;

// The level's options as its row shows them: "P, Z, AS, *3, TRT".
std::string OptionsText(const BatchLevel& level) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += text.empty() ? part : ", " + part;
    };
    if (level.ShowPrompt == 1) {
        add("P");
    }
    if (level.ForceZero == 1) {
        add("Z");
    }
    // One of the two settle marks is added for each level, so the text of an enabled row is never
    // empty.
    add(level.AutoSettle == 1 ? "AS" : "MS");
    if (level.RepeatCount > 0) {
        add(Format("*%d", level.RepeatCount));
    }
    if (level.UseTreatment == 1) {
        add("TRT");
    }
    return text;
}

}  // namespace

CBatchResponseEditor::CBatchResponseEditor(platform::Window* parent)
    : platform::Dialog(res::dialogs::BatchResponseEditor(), parent),
      m_file(parent->GetUi()->GetHost(), parent->GetUi()->Loop().GetClock()) {}

int CBatchResponseEditor::RunModal(CRecordingCtrl* control, int pluginType, int pluginID,
                                   int pluginIDX, const std::string& pluginFile) {
    m_pControl = control;
    // Without a control there is no repair object either. OnPlugin and OnDetails then do nothing,
    // while the response and treatment editors are handed the null pointer.
    m_pRepair = control != nullptr ? control->GetRepair() : nullptr;
    m_iPluginType = pluginType;
    m_iPluginID = pluginID;
    m_iPluginIDX = pluginIDX;
    m_szPluginFile = pluginFile;
    return DoModal();
}

const std::string& CBatchResponseEditor::Text(uint32_t id) const {
    return EditorText(id);
}

int CBatchResponseEditor::Box(const std::string& text, unsigned type) {
    return EditorBox(*this, text, type);
}

bool CBatchResponseEditor::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(szHelpFile, kHelpContext);
    if (platform::Window* plugin = GetDlgItem(kIdPlugin)) {
        // Plugin type 1 is the KFL. The same test adds a further check in ValidateForSave and a
        // separate status in ShowLevelRow.
        const bool kfl = m_iPluginType == 1;
        if (kfl) {
            plugin->SetWindowText("KFL Options");
        }
        plugin->ShowWindow(kfl ? platform::SW_SHOW : platform::SW_HIDE);
        plugin->EnableWindow(kfl);
    }
    if (auto* name = GetDlgItemAs<platform::Edit>(kIdName)) {
        name->SetLimitText(kMaxNameChars);
    }
    if (auto* description = GetDlgItemAs<platform::Edit>(kIdDescription)) {
        description->SetLimitText(kMaxDescriptionChars);
    }
    auto* list = GetDlgItemAs<platform::ListView>(kIdLevels);
    if (list != nullptr) {
        // Changes to the list can send item notifications. While this counter is above zero
        // OnNotifyMessage ignores them, so no level change is handled before a file is loaded.
        ++m_bSelecting;
        list->DeleteAllItems();
        while (list->GetColumnCount() > 0) {
            // The remaining columns move down after each removal, so deleting column 0 until none
            // is left clears them all.
            list->DeleteColumn(0);
        }
        list->InsertColumn(0, "Lvl.", platform::LVCFMT_LEFT, 32);
        list->InsertColumn(1, " ", platform::LVCFMT_LEFT, 28);
        list->InsertColumn(2, "Info", platform::LVCFMT_LEFT, 102);
        list->InsertColumn(3, "Status", platform::LVCFMT_LEFT, 100);
        // The rows have to exist before LoadFile, which only writes text into them. Row k stands
        // for level k and is labelled k + 1.
        for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
            list->InsertItem(k, std::to_string(k + 1));
        }
        --m_bSelecting;
    }
    LoadFile();
    GotoDlgCtrl(list);
    // False tells the dialog manager that the focus has been set here, so it does not move it to
    // the default control.
    return false;
}

// ---------------------------------------------------------------------------
// Showing the file

bool CBatchResponseEditor::FileExists() const {
    return EditorFileExists(szRsbFile);
}

// Ends with either the file at szRsbFile or a set of defaults in m_file. When loading fails
// szRsbFile is cleared, so a later save asks for a name, and OnNew uses the empty path to see that
// nothing was loaded.
void CBatchResponseEditor::LoadFile() {
    if (auto* list = GetDlgItemAs<platform::ListView>(kIdLevels)) {
        for (int k = 0; k < list->GetItemCount(); ++k) {
            for (int column = 1; column <= 3; ++column) {
                list->SetItemText(k, column, "");
            }
        }
    }
    bool loaded = false;
    if (!szRsbFile.empty()) {
        m_file.path = szRsbFile;
        if (m_file.Load(1) == 1) {
            loaded = true;
            m_szTitleName = CFileHelper::GetNameFromPath(szRsbFile);
            for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
                ShowLevelRow(k);
            }
        } else {
            szRsbFile.clear();
        }
    }
    if (!loaded) {
        m_file.SetDefaults();
        m_file.path.clear();
        m_szTitleName = Text(303);
    }
    ShowFile(0, loaded ? 1 : 0);
}

void CBatchResponseEditor::ShowFile(int level, int refresh) {
    // An index outside the levels falls back to the first one, so Level() has a valid index from
    // here on.
    m_iCurrentLevel = CBatchResponseFile::IsValidLevel(level) ? level : 0;
    SetDlgItemText(kIdName, m_file.head.Name.Get());
    SetDlgItemText(kIdDescription, m_file.head.Description.Get());
    SelectRow(m_iCurrentLevel);
    // What showing the file changes in it (a first level switched back on)
    // still counts as a change.
    m_bModified = 0;
    RefreshLevel();
    if (refresh == 1) {
        ShowLevelRow(m_iCurrentLevel);
    }
    SetCaption();
}

void CBatchResponseEditor::SetCaption() {
    SetWindowText(Format(Text(333).c_str(), m_szTitleName.c_str(),
                         m_bModified == 1 ? Text(31502).c_str() : ""));
}

void CBatchResponseEditor::MarkModified() {
    m_bModified = 1;
    SetCaption();
}

// Moves only the highlight, not m_iCurrentLevel. OnLevelChanged uses it to put the selection back
// when a move is refused, and the counter keeps that from being taken as another level change.
void CBatchResponseEditor::SelectRow(int level) {
    if (auto* list = GetDlgItemAs<platform::ListView>(kIdLevels)) {
        ++m_bSelecting;
        list->SetItemState(level, kSelectedAndFocused, kSelectedAndFocused);
        list->EnsureVisible(level);
        --m_bSelecting;
    }
}

// Brings the controls in line with the current level. A disabled level keeps its response and
// treatment, and only the buttons for changing them are switched off.
void CBatchResponseEditor::RefreshLevel() {
    BatchLevel& level = Level();
    // The first level always runs.
    if (m_iCurrentLevel == 0 && level.Enabled != 1) {
        level.Enabled = 1;
        MarkModified();
    }
    CheckDlgButton(kIdEnable, level.Enabled == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    if (platform::Window* enable = GetDlgItem(kIdEnable)) {
        // The box is locked on the first level, so OnEnable cannot switch off what the lines above
        // force on.
        enable->EnableWindow(m_iCurrentLevel != 0);
    }
    CheckDlgButton(kIdUseTreatment,
                   level.UseTreatment == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    ShowResponse();
    ShowTreatment();
    for (uint32_t id : {kIdUseTreatment, kIdOptions, kIdResponse, kIdTreatment}) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(level.Enabled == 1);
        }
    }
    ShowLevelRow(m_iCurrentLevel);
}

void CBatchResponseEditor::ShowResponse() {
    const BatchLevel& level = Level();
    SetDlgItemText(kIdRspFile, CFileHelper::GetNameFromPath(level.RspPath.Get()));
    SetDlgItemText(kIdRspName, level.RspName.Get());
}

void CBatchResponseEditor::ShowTreatment() {
    const BatchLevel& level = Level();
    // Both the switch and a path are needed. With the switch off the fields are blank, but the
    // level keeps its treatment for when it is ticked again. The item index counts from 0, so
    // index 2 is shown as "[Item 3]".
    const bool shown = level.UseTreatment == 1 && !level.TrtPath.IsEmpty();
    SetDlgItemText(kIdTrtFile, shown ? CFileHelper::GetNameFromPath(level.TrtPath.Get()) : "");
    SetDlgItemText(kIdTrtName, shown ? level.TrtName.Get() : "");
    SetDlgItemText(kIdTrtItem,
                   shown ? Format("%s [Item %d]\r\n%s", level.TrtItemName.Get().c_str(),
                                  level.TrtItemIndex + 1, level.TrtItemDescription.Get().c_str())
                         : "");
}

void CBatchResponseEditor::ShowLevelRow(int index) {
    auto* list = GetDlgItemAs<platform::ListView>(kIdLevels);
    if (list == nullptr || !CBatchResponseFile::IsValidLevel(index)) {
        return;
    }
    // Cleared first, so that a level just switched off keeps nothing but its number.
    for (int column = 1; column <= 3; ++column) {
        list->SetItemText(index, column, "");
    }
    const BatchLevel& level = m_file.levels[static_cast<size_t>(index)];
    if (level.Enabled != 1) {
        return;
    }
    list->SetItemText(index, 1, "ON");
    list->SetItemText(index, 2, OptionsText(level));
    std::string status = "Err";
    if (m_file.ValidateLevelAt(index, 1, 1) == 1) {
        // Compatibility matters only with the KFL and only once the level itself is valid. With
        // plugin type 1 and bPluginCompatible 0 a valid level reads "KFL Err.", with another
        // plugin type the same level reads "OK".
        status = m_iPluginType == 1 && m_file.bPluginCompatible == 0 ? "KFL Err." : "OK";
    }
    list->SetItemText(index, 3, status);
}

// Packs the data in memory, unsaved changes included, as the head, the levels in order and the
// current level index as a little-endian 32-bit number. The pointer moves on without bounds
// checks, so kDetailsBlockSize must cover BatchHead::kSize, BatchLevel::kSize for each level and 4
// bytes more.
std::string CBatchResponseEditor::DetailsBlock() const {
    std::string block(kDetailsBlockSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(block.data());
    m_file.head.Write(p);
    p += BatchHead::kSize;
    for (const BatchLevel& level : m_file.levels) {
        level.Write(p);
        p += BatchLevel::kSize;
    }
    le::PutI32(p, m_iCurrentLevel);
    return block;
}

// ---------------------------------------------------------------------------
// Saving

int CBatchResponseEditor::SaveIfNeeded(int ask, int operation) {
    // Typed text is taken first, since it can raise m_bModified and every decision below depends
    // on that flag. The result is IDYES when nothing stands in the way, IDNO when the caller may
    // go on without a save, and IDCANCEL when it must stop.
    CommitEdits();
    // Closing and New are not in this shortcut: even an unmodified file is validated and written
    // again for them, without a question.
    if ((operation == kOpen || operation == kCancel) && m_bModified == 0) {
        return platform::IDYES;
    }
    // Checking, updating and testing an unchanged file need no save.
    if (operation == kCheck && m_bModified == 0 && FileExists()) {
        return platform::IDYES;
    }
    if (ask == 1 && m_bModified == 1) {
        const int answer = AskToSave(*this, 334);
        if (answer != platform::IDYES) {
            // Both No and Cancel go back to the caller. Most callers stop only on IDCANCEL and so
            // carry on after No, but OnTest insists on IDYES.
            return answer;
        }
    }
    if (ValidateForSave(ask) == 1 && SaveFile() == 1) {
        return platform::IDYES;
    }
    // Changes that could not be saved are never dropped on the way.
    return m_bModified == 1 ? platform::IDCANCEL : platform::IDNO;
}

// Runs the file's own check first and, for the KFL, the findings of the test dialog, which is used
// here without being shown through its Run call. The showDetails flag governs only the first error
// list; the KFL message appears either way.
int CBatchResponseEditor::ValidateForSave(int showDetails) {
    if (m_file.ValidateFile(0) != 1) {
        if (showDetails == 1) {
            m_file.ShowErrors();
        }
        return 0;
    }
    if (m_iPluginType == 1) {
        CBatchTestDlg test(this);
        test.iPluginType = m_iPluginType;
        if (test.Test(m_file, 0) != CBatchTestDlg::kNoFindings) {
            Box(kKflSettings, platform::MB_OK);
            return 0;
        }
    }
    return 1;
}

// Does not validate, so callers run ValidateForSave first. A name is asked for only when there is
// no path yet, and the modified flag is cleared only after the write has succeeded.
int CBatchResponseEditor::SaveFile() {
    if (szRsbFile.empty() && !BrowseBatchFile(kBrowseSave)) {
        return 0;
    }
    m_file.path = szRsbFile;
    if (m_file.DoSave(0) != 1) {
        Box("Save failed", platform::MB_OK);
        return 0;
    }
    m_szTitleName = CFileHelper::GetNameFromPath(szRsbFile);
    m_bModified = 0;
    SetCaption();
    ShowLevelRow(m_iCurrentLevel);
    return 1;
}

// Only Save As keeps the choice apart in m_szSaveAsFile. The other kinds overwrite szRsbFile at
// once, so the question about unsaved changes has to come before. Backing out leaves szRsbFile as
// it was.
int CBatchResponseEditor::BrowseBatchFile(int kind) {
    m_szSaveAsFile.clear();
    const EditorFileKind editorKind = kind == kBrowseOpen  ? EditorFileKind::Open
                                      : kind == kBrowseNew ? EditorFileKind::New
                                                           : EditorFileKind::Save;
    std::string chosen;
    if (!ChooseEditorFile(*this, editorKind, kTitles, kFilter, szUserDir, chosen)) {
        return 0;
    }
    if (kind == kBrowseSaveAs) {
        m_szSaveAsFile = chosen;
    } else {
        szRsbFile = chosen;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// The levels

void CBatchResponseEditor::OnLevelChanged(int item) {
    // The caller has checked that the item is a valid level other than the current one. Until
    // m_iCurrentLevel is set, Level() and SelectRow still work on the level being left.
    BatchLevel& next = m_file.levels[static_cast<size_t>(item)];
    // A disabled level opens at once, without checking the level being left or offering a copy of
    // it.
    if (next.Enabled != 1) {
        m_iCurrentLevel = item;
        RefreshLevel();
        return;
    }
    if (m_iCurrentLevel == 0 && m_bModified == 0 && szRsbFile.empty() && next.RspPath.IsEmpty()) {
        // A new file starts with the first level's response.
        SelectRow(m_iCurrentLevel);
        OnResponse();
        return;
    }
    // An enabled level is reached only from a valid one. Otherwise the highlight goes back and the
    // response can be repaired; the move is not resumed, so the row has to be picked again.
    if (m_file.ValidateLevelAt(m_iCurrentLevel, 0, 1) != 1) {
        SelectRow(m_iCurrentLevel);
        FixLevelResponse();
        return;
    }
    const BatchLevel& current = Level();
    // Going from level index 0 to index 3 asks about "[4]" and "[1]". Yes copies the whole level,
    // with treatment, prompt and options. No opens the level as it is, and Cancel stays on the old
    // one.
    if (next.RspPath.IsEmpty() && !current.RspPath.IsEmpty()) {
        const int answer = Box(Format("Base new Batch level [%d] on current level [%d]?", item + 1,
                                      m_iCurrentLevel + 1),
                               platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL) {
            SelectRow(m_iCurrentLevel);
            return;
        }
        if (answer == platform::IDYES) {
            next = current;
            // The level copied from may itself be disabled, and the copy must not switch the new
            // level off.
            next.Enabled = 1;
            MarkModified();
        }
    }
    m_iCurrentLevel = item;
    RefreshLevel();
}

// Starts the editor on the current level's response. The level is not changed here: the choice
// stays in the editor's members, and the caller reads them only when this returns true.
bool CBatchResponseEditor::RunResponseEditor(ResponseEditor& editor) {
    const BatchLevel& level = Level();
    editor.m_szRspFile = level.RspPath.Get();
    editor.m_iIndex = level.RspIndex;
    editor.m_iId = level.RspId;
    editor.m_szHelpFile = szHelpFile;
    editor.m_szUserDir = szUserDir;
    return editor.Run(m_pControl, m_iPluginType, m_iPluginID, m_iPluginIDX, m_szPluginFile, 1) ==
           platform::IDOK;
}

void CBatchResponseEditor::FixLevelResponse() {
    // Only an index error in the response is repaired here. The test uses what m_file holds from
    // its last check, so this has to follow the validation in OnLevelChanged directly.
    if (m_file.status != kStatusOk || !CIndexedFile::IsIndexError(m_file.iRspCheckStatus)) {
        return;
    }
    ResponseEditor editor(this);
    if (!RunResponseEditor(editor)) {
        return;
    }
    const std::string name = editor.GetResponse().Name.Get();
    if (Box("Replace all occurences of old Response Details with new?", platform::MB_OKCANCEL) ==
        platform::IDOK) {
        // Done before SetLevelResponse, while the current level still holds the old details.
        // Answering Cancel skips only this step, and the current level still gets the new
        // response.
        m_file.ReplaceResponse(m_iCurrentLevel, editor.m_szRspFile, editor.m_iIndex, editor.m_iId,
                               name);
    }
    SetLevelResponse(editor.m_szRspFile, editor.m_iIndex, editor.m_iId, name);
    // After the replacement above SetLevelResponse may find nothing different and mark nothing, so
    // the change is marked here.
    MarkModified();
    // The replacement can reach other levels as well, so every row is drawn again.
    for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
        ShowLevelRow(k);
    }
}

// Compares field by field, so picking the same response again leaves the file unmodified.
void CBatchResponseEditor::SetLevelResponse(const std::string& file, int index, int id,
                                            const std::string& name) {
    BatchLevel& level = Level();
    if (level.RspPath.Get() != file) {
        level.RspPath.Set(file);
        MarkModified();
    }
    if (level.RspId != id) {
        level.RspId = id;
        MarkModified();
    }
    if (level.RspIndex != index) {
        level.RspIndex = index;
        MarkModified();
    }
    if (level.RspName.Get() != name) {
        level.RspName.Set(name);
        MarkModified();
    }
    ShowResponse();
    ShowLevelRow(m_iCurrentLevel);
    SetCaption();
}

void CBatchResponseEditor::OnResponse() {
    ResponseEditor editor(this);
    if (!RunResponseEditor(editor)) {
        return;
    }
    SetLevelResponse(editor.m_szRspFile, editor.m_iIndex, editor.m_iId,
                     editor.GetResponse().Name.Get());
}

void CBatchResponseEditor::OnTreatment() {
    const BatchLevel& before = Level();
    TreatmentEditor editor(this);
    editor.m_szTrtFile = before.TrtPath.Get();
    // A level without a treatment slot holds the free marker, which is no position to open the
    // editor at, so it starts at the first one.
    editor.m_iIndex = before.TrtIndex == CIndexedFile::kFreeIndex ? 0 : before.TrtIndex;
    editor.m_iId = before.TrtId;
    editor.m_szHelpFile = szHelpFile;
    editor.m_szUserDir = szUserDir;
    editor.m_bUseStoredIndex = 0;
    if (editor.Run(m_pRepair, before.TrtItemIndex) != platform::IDOK) {
        return;
    }
    BatchLevel& level = Level();
    // The group is a reference into the editor, so it is read while the editor is still in scope.
    const TreatmentGroup& group = editor.GetGroup();
    const int item = editor.GetCurrentItem();
    const auto k = static_cast<size_t>(item);
    const auto take = [this](auto& field, const auto& value) {
        if (field != value) {
            field = value;
            MarkModified();
        }
    };
    const auto takeText = [this](auto& field, const std::string& value) {
        if (field.Get() != value) {
            field.Set(value);
            MarkModified();
        }
    };
    // The level stores its own copies of the group name and the item's state, name and
    // description, so ShowTreatment can show them without opening the treatment file. Each is
    // marked as a change only when it differs.
    takeText(level.TrtPath, editor.m_szTrtFile);
    take(level.TrtIndex, static_cast<int32_t>(editor.m_iIndex));
    take(level.TrtId, static_cast<int32_t>(editor.m_iId));
    takeText(level.TrtName, group.Name.Get());
    take(level.TrtItemIndex, static_cast<int32_t>(item));
    take(level.TrtItemState, group.ItemEnabled[k]);
    takeText(level.TrtItemName, group.ItemName[k].Get());
    takeText(level.TrtItemDescription, group.ItemDescription[k].Get());
    // UseTreatment is not touched here. A treatment chosen with the switch off is stored, but its
    // fields stay blank.
    ShowTreatment();
    ShowLevelRow(m_iCurrentLevel);
    SetCaption();
}

void CBatchResponseEditor::OnEnable() {
    const int enabled = IsDlgButtonChecked(kIdEnable) == platform::BST_CHECKED ? 1 : 0;
    if (Level().Enabled != enabled) {
        Level().Enabled = enabled;
        MarkModified();
    }
    RefreshLevel();
}

void CBatchResponseEditor::OnUseTreatment() {
    const int use = IsDlgButtonChecked(kIdUseTreatment) == platform::BST_CHECKED ? 1 : 0;
    BatchLevel& level = Level();
    if (level.UseTreatment == use) {
        return;
    }
    level.UseTreatment = use;
    MarkModified();
    ShowTreatment();
    ShowLevelRow(m_iCurrentLevel);
    // Ticking the box for a level with no item yet leads straight to choosing one. A level that
    // had a treatment before gets it back without a question.
    if (use == 1 && level.TrtItemName.IsEmpty()) {
        OnTreatment();
    }
}

void CBatchResponseEditor::OnOptions() {
    CBatchLevelOptionsDlg dialog(this);
    dialog.szHelpFile = szHelpFile;
    // The dialog works on a copy, so Cancel leaves the level untouched, and OK without a change
    // does not mark the file modified.
    dialog.level = Level();
    if (dialog.RunModal(m_iCurrentLevel) != platform::IDOK || dialog.bModified != 1) {
        return;
    }
    Level() = dialog.level;
    MarkModified();
    ShowLevelRow(m_iCurrentLevel);
}

void CBatchResponseEditor::OnPlugin() {
    if (m_iPluginType != 0 && m_pControl != nullptr) {
        // Edit type 10: batch response.
        m_pControl->EditPluginOptions(m_iPluginType, 10, m_iPluginID, m_iPluginIDX, m_szPluginFile);
    }
}

// ---------------------------------------------------------------------------
// The file's commands

void CBatchResponseEditor::OnOpen() {
    // After No the unsaved changes are still in m_file. They are lost only when a file is chosen
    // and LoadFile replaces them, so backing out of the chooser keeps them.
    if (SaveIfNeeded(1, kOpen) == platform::IDCANCEL) {
        return;
    }
    if (BrowseBatchFile(kBrowseOpen)) {
        LoadFile();
    }
}

void CBatchResponseEditor::OnSave() {
    CommitEdits();
    if (ValidateForSave(1) == 1) {
        SaveFile();
    }
}

void CBatchResponseEditor::OnSaveAs() {
    CommitEdits();
    if (ValidateForSave(1) != 1 || !BrowseBatchFile(kBrowseSaveAs)) {
        return;
    }
    // Choosing the file's own path is an ordinary save once the overwrite is confirmed.
    if (platform::SamePath(m_szSaveAsFile, szRsbFile)) {
        if (Box(Text(31), platform::MB_YESNO | platform::MB_ICONWARNING) == platform::IDYES) {
            SaveFile();
        }
        return;
    }
    // The file as edited goes to the target only; the original stays as it
    // was on disk.
    CBatchResponseFile target(m_file);
    // The new path is set on the copy, so a failed write leaves m_file, its path and the modified
    // flag alone.
    target.path = m_szSaveAsFile;
    if (target.DoSave(1) != 1) {
        Box("Save as failed", platform::MB_OK);
        return;
    }
    // LoadFile goes back to the first level, so the current one is remembered and shown again
    // after the new file is read in.
    const int level = m_iCurrentLevel;
    szRsbFile = m_szSaveAsFile;
    LoadFile();
    ShowFile(level, 1);
}

void CBatchResponseEditor::OnCheckFile() {
    if (SaveIfNeeded(1, kCheck) == platform::IDCANCEL) {
        return;
    }
    // Reached when a new file was never given a name and the question about saving was answered
    // with No.
    if (szRsbFile.empty()) {
        Box("Batch Response\r\nPlease save batch file", platform::MB_OK);
        return;
    }
    // The file as it is on disk is checked, with every reason told.
    CBatchResponseFile onDisk(GetUi()->GetHost(), GetUi()->Loop().GetClock());
    onDisk.path = szRsbFile;
    if (onDisk.Load(1) != 1) {
        onDisk.ShowErrors();
        return;
    }
    if (onDisk.ValidateFile(0) == 1) {
        Box("Batch Response File contains no errors", platform::MB_OK);
    } else {
        onDisk.ShowErrors();
    }
}

void CBatchResponseEditor::OnUpdate() {
    if (SaveIfNeeded(1, kCheck) != platform::IDCANCEL) {
        ShowFile(m_iCurrentLevel, 1);
    }
}

void CBatchResponseEditor::OnTest() {
    // Stricter than the other commands: the test dialog is given only the path, so after No it
    // would test contents that differ from those in the editor.
    if (SaveIfNeeded(1, kCheck) != platform::IDYES) {
        return;
    }
    CBatchTestDlg dialog(this);
    dialog.RunForEditor(szRsbFile, m_iPluginType);
}

void CBatchResponseEditor::OnNew() {
    if (SaveIfNeeded(1, kNew) == platform::IDCANCEL || !BrowseBatchFile(kBrowseNew)) {
        return;
    }
    // LoadFile clears szRsbFile when the file cannot be read, as with a name not yet on disk. The
    // copy then puts the name back, while m_file keeps the defaults and an empty path until
    // SaveFile sets it.
    const std::string chosen = szRsbFile;
    m_file.SetDefaults();
    m_bModified = 0;
    LoadFile();
    if (szRsbFile.empty()) {
        // A new file keeps the name it was given; saving writes it there.
        szRsbFile = chosen;
        m_szTitleName = CFileHelper::GetNameFromPath(chosen);
        SetCaption();
    }
}

void CBatchResponseEditor::OnDetails() {
    CommitEdits();
    if (m_pRepair != nullptr) {
        m_pRepair->ShowRsbDetails(szRsbFile, DetailsBlock(), m_iCurrentLevel);
    }
}

// Compares the edits with the head in m_file, so whatever replaces the head must go through
// ShowFile before this runs again, or the old text would be written into the new file.
void CBatchResponseEditor::CommitEdits() {
    const std::string name = GetDlgItemText(kIdName);
    if (name != m_file.head.Name.Get()) {
        m_file.head.Name.Set(name);
        MarkModified();
    }
    const std::string description = GetDlgItemText(kIdDescription);
    if (description != m_file.head.Description.Get()) {
        m_file.head.Description.Set(description);
        MarkModified();
    }
}

// ---------------------------------------------------------------------------
// Messages

void CBatchResponseEditor::OnInitMenuPopup(platform::Menu& popup, uint32_t, bool sysMenu) {
    if (sysMenu) {
        return;
    }
    // This handler is called for each popup, and the one holding New is the one to update. Its
    // listed commands share one state, set by whether the file is on disk; Open, Save and Close
    // are left alone.
    if (MenuHolds(popup, kCmdNew)) {
        const uint32_t state = CommandState(FileExists());
        for (uint32_t id : {kCmdNew, kCmdSaveAs, kCmdCheckFile, kCmdUpdate, kCmdTest}) {
            popup.EnableMenuItem(id, state);
        }
    }
    // An edit in progress is taken before a command runs.
    CommitEdits();
}

bool CBatchResponseEditor::OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) {
    auto* hdr = reinterpret_cast<platform::NMHDR*>(lParam);
    if (hdr != nullptr && hdr->idFrom == kIdLevels && hdr->code == platform::LVN_ITEMCHANGED) {
        const auto* nm = reinterpret_cast<const platform::NMLISTVIEW*>(hdr);
        const platform::Window* list = GetDlgItem(kIdLevels);
        // Acts only on a user's move to a new row. The message for the row losing its selection
        // fails the test for both state bits, and the check of the index protects the lookup in
        // OnLevelChanged.
        if (m_bSelecting == 0 && list != nullptr && list->IsWindowEnabled() &&
            (nm->uChanged & platform::LVIF_STATE) != 0 &&
            (nm->uNewState & kSelectedAndFocused) == kSelectedAndFocused &&
            nm->iItem != m_iCurrentLevel && CBatchResponseFile::IsValidLevel(nm->iItem)) {
            OnLevelChanged(nm->iItem);
        }
        return true;
    }
    return platform::Dialog::OnNotifyMessage(wParam, lParam, result);
}

bool CBatchResponseEditor::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::EN_KILLFOCUS && (id == kIdName || id == kIdDescription)) {
        CommitEdits();
        return true;
    }
    // Menu commands also arrive with 0 in the high word, the value of BN_CLICKED, so they pass
    // this test and reach the table below.
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    // Closing and cancelling end the editor unless the person stops at the
    // question about unsaved changes.
    const auto endUnlessStopped = [this](int operation, int result) {
        // After No the editor ends with the same result as after a save, so the result does not
        // tell the caller whether the file was written.
        if (SaveIfNeeded(1, operation) != platform::IDCANCEL) {
            EndDialog(result);
        }
    };
    // Each entry ties a button and a menu command to the same action, with 0 where one of the two
    // does not exist. An id that is not handled goes on to the base dialog.
    return RunEditorCommand(
               id,
               {
                   {kIdOK, kCmdClose, [&] { endUnlessStopped(kClose, platform::IDOK); }},
                   {kIdCancel, 0, [&] { endUnlessStopped(kCancel, platform::IDCANCEL); }},
                   {kIdEnable, 0, [this] { OnEnable(); }},
                   {kIdUseTreatment, 0, [this] { OnUseTreatment(); }},
                   {kIdOptions, 0, [this] { OnOptions(); }},
                   {kIdPlugin, 0, [this] { OnPlugin(); }},
                   {kIdResponse, 0, [this] { OnResponse(); }},
                   {kIdTreatment, 0, [this] { OnTreatment(); }},
                   {0, kCmdNew, [this] { OnNew(); }},
                   {0, kCmdOpen, [this] { OnOpen(); }},
                   {0, kCmdSave, [this] { OnSave(); }},
                   {0, kCmdSaveAs, [this] { OnSaveAs(); }},
                   {0, kCmdCheckFile, [this] { OnCheckFile(); }},
                   {0, kCmdUpdate, [this] { OnUpdate(); }},
                   {0, kCmdTest, [this] { OnTest(); }},
                   {0, kCmdDetails, [this] { OnDetails(); }},
                   {kIdHelp, kCmdHelp,
                    [this] { WinHelp(szHelpFile, kHelpContext, platform::HELP_CONTEXT); }},
               }) ||
           platform::Dialog::OnCommandMessage(wParam, lParam);
}
