#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/ui/Window.h"

// What the recording's settings-file editors (responses, treatments, batch
// responses) do alike: their texts and message boxes, the state of their
// file commands, the question before unsaved changes are lost, the file
// dialogs and the running of their commands by id.

// The file dialogs an editor opens.
enum class EditorFileKind { Open, New, Save, SaveAs };

// The titles of an editor's file dialogs and the extension of its files
// (string ids).
struct EditorFileTitles {
    uint32_t open = 0;
    uint32_t create = 0;
    uint32_t save = 0;
    uint32_t extension = 0;
};

// The buttons and menu commands that add and delete an entry.
struct AddDeleteIds {
    uint32_t addButton = 0;
    uint32_t deleteButton = 0;
    uint32_t addCommand = 0;
    uint32_t deleteCommand = 0;
};

// A step of an editor, run by its button, its menu command or both (0 where
// there is none).
struct EditorCommand {
    uint32_t button = 0;
    uint32_t command = 0;
    std::function<void()> step;
};

const std::string& EditorText(uint32_t id);
int EditorBox(platform::Window& editor, const std::string& text, unsigned type);

// Enabled, or grayed where the command needs what is missing.
uint32_t CommandState(bool on);

// Whether a popup menu holds the command: which of the editor's menus it is.
bool MenuHolds(platform::Menu& popup, uint32_t command);

// New and Save As start from the file on disk: without one they are grayed.
void EnableFileMenu(platform::Menu& menu, uint32_t newCommand, uint32_t saveAsCommand,
                    bool fileExists);

// The editor's file is named and on disk.
bool EditorFileExists(const std::string& path);

// Adding needs a free slot in the file, deleting another entry to show.
void SetAddDeleteState(platform::Window& editor, const AddDeleteIds& ids, bool hasPath, int count);

// Whether unsaved changes must be saved (or asked about) first: opening
// another file or starting a new one only loses changes; the other steps
// also need a file on disk.
bool NeedsSave(bool modified, bool fileExists, bool openingOrNew);

// The question before changes are lost: IDYES save them, IDNO go on
// without saving, IDCANCEL stop.
int AskToSave(platform::Window& editor, uint32_t questionId);

// The file chosen in the editor's dialog of that kind; 0 when the person
// cancels.
int ChooseEditorFile(platform::Window& editor, EditorFileKind kind, const EditorFileTitles& titles,
                     const char* filter, const std::string& userDir, std::string& chosen);

// Runs the step that the button or command id names; false when none does.
bool RunEditorCommand(uint32_t id, std::initializer_list<EditorCommand> commands);
