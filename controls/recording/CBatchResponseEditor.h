#pragma once

#include <cstdint>
#include <string>

#include "lib/settings/CBatchResponseFile.h"
#include "platform/ui/Dialog.h"

class CRecordingCtrl;
class ISettingsRepair;
class ResponseEditor;

// The batch response editor: a batch-response file (.rsb) of ten levels,
// each running one response with its treatment and options. The person
// picks a level in the list and sets whether it runs, its response (through
// the response editor), its treatment (through the treatment editor) and its
// options; the file is checked, tested and saved from the menu.
//
// The caller sets the help file, the user's folder and the file, and runs
// it; after IDOK it reads the file.
class CBatchResponseEditor : public platform::Dialog {
public:
    // Controls of the template.
    static constexpr uint32_t kIdName = 333;
    static constexpr uint32_t kIdDescription = 334;
    static constexpr uint32_t kIdLevels = 373;
    static constexpr uint32_t kIdEnable = 339;
    static constexpr uint32_t kIdOptions = 341;
    static constexpr uint32_t kIdPlugin = 371;
    static constexpr uint32_t kIdRspFile = 337;
    static constexpr uint32_t kIdRspName = 250;
    static constexpr uint32_t kIdResponse = 338;
    static constexpr uint32_t kIdTrtFile = 319;
    static constexpr uint32_t kIdTrtName = 251;
    static constexpr uint32_t kIdTreatment = 340;
    static constexpr uint32_t kIdUseTreatment = 354;
    static constexpr uint32_t kIdTrtItem = 355;
    static constexpr uint32_t kIdOK = 332;
    static constexpr uint32_t kIdCancel = 331;
    static constexpr uint32_t kIdHelp = 342;
    // Menu 228.
    static constexpr uint32_t kCmdNew = 32797;
    static constexpr uint32_t kCmdOpen = 32785;
    static constexpr uint32_t kCmdSave = 32788;
    static constexpr uint32_t kCmdSaveAs = 32789;
    static constexpr uint32_t kCmdCheckFile = 32794;
    static constexpr uint32_t kCmdUpdate = 32795;
    static constexpr uint32_t kCmdTest = 32796;
    static constexpr uint32_t kCmdClose = 32786;
    static constexpr uint32_t kCmdDetails = 32793;
    static constexpr uint32_t kCmdHelp = 32787;
    static constexpr uint32_t kHelpContext = 20023;
    static constexpr int kMaxNameChars = 39;
    static constexpr int kMaxDescriptionChars = 99;
    // The block handed to the details view: head, ten levels, current level.
    static constexpr size_t kDetailsBlockSize = 16096;

    // What unsaved changes are asked about before.
    enum Operation { kOpen = 0, kCheck = 1, kSaveAs = 2, kNew = 3, kClose = 4, kCancel = 5 };
    // The file dialogs.
    enum FileKind { kBrowseOpen = 0, kBrowseSave = 1, kBrowseSaveAs = 2, kBrowseNew = 4 };

    explicit CBatchResponseEditor(platform::Window* parent);

    // IDOK or IDCANCEL. The add-on module (type 0 none, 1 KFL) decides what
    // a level's response may be.
    int RunModal(CRecordingCtrl* control, int pluginType, int pluginID, int pluginIDX,
                 const std::string& pluginFile);

    std::string szHelpFile;
    std::string szUserDir;
    std::string szRsbFile;

    // The file and the editor's state, for tests.
    const CBatchResponseFile& GetFile() const { return m_file; }
    int IsModified() const { return m_bModified; }
    int GetCurrentLevel() const { return m_iCurrentLevel; }
    // The head block, the ten level blocks and the current level.
    std::string DetailsBlock() const;

    // The editor's steps.
    void LoadFile();
    void ShowFile(int level, int refresh);
    void RefreshLevel();
    void ShowLevelRow(int level);
    // 6 go on, 7 go on without saving, 2 stop.
    int SaveIfNeeded(int ask, int operation);

protected:
    bool OnInitDialog() override;
    // Enter presses "&OK" (the default button); Escape and the close box do
    // nothing.
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;

private:
    BatchLevel& Level() { return m_file.levels[static_cast<size_t>(m_iCurrentLevel)]; }
    bool FileExists() const;
    void SetCaption();
    void MarkModified();
    void SelectRow(int level);
    void ShowResponse();
    void ShowTreatment();
    int ValidateForSave(int showDetails);
    int SaveFile();
    int BrowseBatchFile(int kind);
    int Box(const std::string& text, unsigned type);
    const std::string& Text(uint32_t id) const;

    // The level list and the level's commands.
    void OnLevelChanged(int item);
    // The response editor on the current level's response; true on OK.
    bool RunResponseEditor(ResponseEditor& editor);
    void FixLevelResponse();
    void SetLevelResponse(const std::string& file, int index, int id, const std::string& name);
    void OnResponse();
    void OnTreatment();
    void OnEnable();
    void OnUseTreatment();
    void OnOptions();
    void OnPlugin();

    // The file's commands.
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnCheckFile();
    void OnUpdate();
    void OnTest();
    void OnNew();
    void OnDetails();

    // The name and description, taken when their edits lose the focus and
    // before every command.
    void CommitEdits();

    CRecordingCtrl* m_pControl = nullptr;
    ISettingsRepair* m_pRepair = nullptr;
    CBatchResponseFile m_file;
    int m_bModified = 0;
    int m_iCurrentLevel = 0;
    std::string m_szSaveAsFile;
    std::string m_szTitleName;
    int m_iPluginType = 0;
    int m_iPluginID = 0;
    int m_iPluginIDX = 0;
    std::string m_szPluginFile;
    // Set while the editor selects rows itself.
    int m_bSelecting = 0;
};
