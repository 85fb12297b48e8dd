#pragma once

#include <cstdint>
#include <string>

#include "controls/recording/EditorFileSteps.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/ui/Dialog.h"

class ISettingsRepair;

// The treatment editor: the groups of a treatment file (.trt), each with a
// name, a description and ten items that mark records during a recording.
// All edits go into a working copy of the group shown, which is written
// into the file when the person saves.
//
// The caller sets the file, the slot and id of the group to open, the help
// file and the user's folder, and runs it, optionally naming the item to show
// first; after IDOK it reads the file, slot and id of the group shown then
// (and the group itself, with the item shown).
class TreatmentEditor : public platform::Dialog {
public:
    // Controls of the template.
    static constexpr uint32_t kIdGroups = 265;
    static constexpr uint32_t kIdGroupName = 266;
    static constexpr uint32_t kIdAdd = 267;
    static constexpr uint32_t kIdDelete = 269;
    static constexpr uint32_t kIdGroupDescription = 270;
    static constexpr uint32_t kIdItems = 264;
    static constexpr uint32_t kIdItemName = 268;
    static constexpr uint32_t kIdItemEnabled = 274;
    static constexpr uint32_t kIdItemDescription = 322;
    static constexpr uint32_t kIdHelp = 214;
    // Menu 215.
    static constexpr uint32_t kCmdNew = 32771;
    static constexpr uint32_t kCmdOpen = 32770;
    static constexpr uint32_t kCmdSave = 32778;
    static constexpr uint32_t kCmdSaveAs = 32779;
    static constexpr uint32_t kCmdClose = 32772;
    static constexpr uint32_t kCmdAdd = 32773;
    static constexpr uint32_t kCmdDelete = 32774;
    static constexpr uint32_t kCmdDetails = 32776;
    static constexpr uint32_t kCmdHelp = 32777;
    // The group name lost the focus: check it (wparam its id).
    static constexpr uint32_t UM_CHECK_NAME = 0x536;
    static constexpr uint32_t kHelpContext = 20030;
    static constexpr int kMaxNameChars = 24;
    static constexpr int kMaxDescriptionChars = 79;

    // What unsaved changes are asked about before.
    enum class Purpose { Open, New, Save, OK, Cancel };
    using FileKind = EditorFileKind;

    explicit TreatmentEditor(platform::Window* parent);

    // IDOK or IDCANCEL; firstItem 0-9 is the item shown first (else item 1).
    int Run(ISettingsRepair* repair, int firstItem = 0);

    // Given before the run; file, slot and id change with the group shown.
    std::string m_szTrtFile;
    int m_iIndex = 0;
    int m_iId = 0;
    int m_bUseStoredIndex = 1;
    std::string m_szHelpFile;
    std::string m_szUserDir;

    // The group shown (with the edits) and its current item.
    const TreatmentGroup& GetGroup() const { return m_group; }
    int GetCurrentItem() const { return m_iItem; }
    int IsModified() const { return m_bModified; }
    const CTreatmentFile& GetFile() const { return m_File; }

    // The editor's steps.
    void LoadGroup(int index, int id, int useStoredIndex);
    void ShowGroup(int item);
    // 6 go on, 7 go on without saving, 2 stop.
    int AskSave(int ask, Purpose purpose);

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnClose(); }
    void OnCancel() override { EndDialog(platform::IDCANCEL); }
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;

private:
    bool FileExists() const;
    void MakeDefaultGroup();
    int SaveGroup();
    int ChooseFile(FileKind kind, std::string& chosen);
    void SetTitle();
    void SetAddDeleteState();
    void ShowItem();
    void MarkModified();
    int Box(const std::string& text, unsigned type);
    const std::string& Text(uint32_t id) const;

    // Commands.
    void OnAdd();
    void OnDelete();
    void OnNew();
    void OnOpen();
    void OnSaveAs();
    void OnGroupChosen();
    void OnItemChosen();
    void OnItemEnabled();
    void OnClose();

    // Edits: taken when they lose the focus, and before every command.
    bool CommitEdits();
    bool CommitGroupName();
    void CommitText(uint32_t id);

    ISettingsRepair* m_pRepair = nullptr;
    CTreatmentFile m_File;
    CEntryNameCombo m_GroupList;
    TreatmentGroup m_group;
    int m_iItem = 0;
    int m_bModified = 0;
    std::string m_szCaptionName;
    // Set while the editor fills its controls or checks the name itself.
    int m_bValidating = 0;
};
