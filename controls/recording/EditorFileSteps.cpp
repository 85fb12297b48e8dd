/*
 * Holds the steps that the settings-file editors share, as free functions without state of their
 * own. An editor passes in its window, ids and file state; the functions set its controls, ask the
 * person or run the matching step. The answers come back as plain return values, so saving,
 * loading and the order of these calls stay with the editor.
 */
#include "controls/recording/EditorFileSteps.h"

#include <optional>

#include "controls/recording/CRecordingCtrl.h"
#include "controls/recording/SettingsFileDialog.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CIndexedFile.h"
#include "platform/ui/Menu.h"
#include "resources/RecordingDialogStrings.h"

const std::string& EditorText(uint32_t id) {
    return res::RecordingDialogStringTable().Get(id);
}

int EditorBox(platform::Window& editor, const std::string& text, unsigned type) {
    return editor.MessageBox(text, CRecordingCtrl::kCaption, type);
}

uint32_t CommandState(bool on) {
    return on ? platform::MF_ENABLED : platform::MF_GRAYED | platform::MF_DISABLED;
}

bool MenuHolds(platform::Menu& popup, uint32_t command) {
    return popup.GetMenuState(command, platform::MF_BYCOMMAND) != platform::kMenuError;
}

void EnableFileMenu(platform::Menu& menu, uint32_t newCommand, uint32_t saveAsCommand,
                    bool fileExists) {
    menu.EnableMenuItem(newCommand, CommandState(fileExists));
    menu.EnableMenuItem(saveAsCommand, CommandState(fileExists));
}

bool EditorFileExists(const std::string& path) {
    // The empty path is ruled out first, so an editor without a file counts as having none on
    // disk.
    return !path.empty() && CFileHelper::FileExists(path, 0) == 1;
}

void SetAddDeleteState(platform::Window& editor, const AddDeleteIds& ids, bool hasPath, int count) {
    const bool add = hasPath && count < CIndexedFile::kMaxRecords;
    // The last entry cannot be deleted: at a count of 1 adding is on and deleting is off. Without
    // a path both are off, whatever the count.
    const bool remove = hasPath && count > 1;
    for (auto [id, on] : {std::pair{ids.addButton, add}, std::pair{ids.deleteButton, remove}}) {
        // An editor may lack one of the buttons or the menu; what is missing is skipped.
        if (platform::Window* w = editor.GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    }
    if (platform::Menu* menu = editor.GetMenu()) {
        menu->EnableMenuItem(ids.addCommand, CommandState(add));
        menu->EnableMenuItem(ids.deleteCommand, CommandState(remove));
    }
}

bool NeedsSave(bool modified, bool fileExists, bool openingOrNew) {
    // An unmodified editor whose file is gone gives true for a step such as closing, but false for
    // opening or starting another file.
    return modified || (!openingOrNew && !fileExists);
}

int AskToSave(platform::Window& editor, uint32_t questionId) {
    const int answer = EditorBox(editor, EditorText(questionId),
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDNO) {
        return platform::IDNO;
    }
    // An answer other than Yes or No counts as Cancel, so changes are not dropped without a clear
    // No.
    return answer == platform::IDYES ? platform::IDYES : platform::IDCANCEL;
}

int ChooseEditorFile(platform::Window& editor, EditorFileKind kind, const EditorFileTitles& titles,
                     const char* filter, const std::string& userDir, std::string& chosen) {
    // Save and SaveAs share one title, as everything that is not Open or New falls through to
    // titles.save.
    const uint32_t title = kind == EditorFileKind::Open  ? titles.open
                           : kind == EditorFileKind::New ? titles.create
                                                         : titles.save;
    const std::optional<std::string> answer =
        ChooseSettingsFile(editor.GetUi()->GetHost(), kind == EditorFileKind::Open,
                           EditorText(title), filter, EditorText(titles.extension), userDir);
    if (!answer) {
        // On cancel the caller's string is left untouched.
        return 0;
    }
    chosen = *answer;
    return 1;
}

bool RunEditorCommand(uint32_t id, std::initializer_list<EditorCommand> commands) {
    for (const EditorCommand& command : commands) {
        // Since 0 marks an absent button or menu command, an id of 0 must match nothing; otherwise
        // it would run the first command that lacks one. The first match ends the search.
        if (id != 0 && (id == command.button || id == command.command)) {
            command.step();
            return true;
        }
    }
    return false;
}
