#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/recording/EditorFileSteps.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CResponseFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

class CRecordingCtrl;
class ISettingsRepair;

// The response editor: the responses of a response file (.rsp), each a
// programme of 30 levels of set points with its recording settings. The
// levels are a table (a grid of 6 quantities by 30 levels) in which the
// person selects runs of levels and sets their values; the file commands
// create, open, save and copy response files.
//
// The caller sets the file, the index and id to open, the help file and the
// user's folder, and runs it; after IDOK it reads the file, index and id of
// the response shown then.
class ResponseEditor : public platform::Dialog {
public:
    // Controls of the template.
    static constexpr uint32_t kIdGrid = 225;
    static constexpr uint32_t kIdValue = 222;
    static constexpr uint32_t kIdSelectionText = 224;
    static constexpr uint32_t kIdNames = 227;
    static constexpr uint32_t kIdName = 231;
    static constexpr uint32_t kIdDescription = 233;
    static constexpr uint32_t kIdAdd = 232;
    static constexpr uint32_t kIdDelete = 239;
    static constexpr uint32_t kIdPlus = 228;
    static constexpr uint32_t kIdEqual = 229;
    static constexpr uint32_t kIdMinus = 230;
    static constexpr uint32_t kIdOnOff = 234;
    static constexpr uint32_t kIdFirstLevel = 291;
    static constexpr uint32_t kIdLastLevel = 293;
    static constexpr uint32_t kIdFirstToStart = 329;
    static constexpr uint32_t kIdLastToEnd = 328;
    static constexpr uint32_t kIdFirstLeft = 235;
    static constexpr uint32_t kIdFirstRight = 236;
    static constexpr uint32_t kIdLastLeft = 237;
    static constexpr uint32_t kIdLastRight = 238;
    static constexpr uint32_t kIdRecordingOptions = 258;
    static constexpr uint32_t kIdHelp = 306;
    static constexpr uint32_t kIdOK = 332;
    static constexpr uint32_t kIdCancel = 331;
    // Menu 208.
    static constexpr uint32_t kCmdNew = 32781;
    static constexpr uint32_t kCmdOpen = 32768;
    static constexpr uint32_t kCmdSave = 32780;
    static constexpr uint32_t kCmdSaveAs = 32782;
    static constexpr uint32_t kCmdClose = 32769;
    static constexpr uint32_t kCmdAdd = 32790;
    static constexpr uint32_t kCmdDelete = 32791;
    static constexpr uint32_t kCmdDetails = 32792;
    static constexpr uint32_t kCmdHelp = 32783;
    // An edit lost the focus: commit it (wparam its id).
    static constexpr uint32_t UM_COMMIT_EDIT = 0x52C;
    static constexpr uint32_t kHelpContext = 20020;
    static constexpr int kResponseFileType = 5000;

    // Rows of the table; columns 1-30 are the levels.
    static constexpr int kRowHeader = 0;
    static constexpr int kRowCO2 = 1;
    static constexpr int kRowH2O = 2;
    static constexpr int kRowTemp = 3;
    static constexpr int kRowPAR = 4;
    static constexpr int kRowSettle = 5;
    static constexpr int kRowEnable = 6;
    static constexpr int kLastCol = 30;
    static constexpr int kColWidth = 550;

    // What unsaved changes are asked about before.
    enum class Purpose { Open, New, Save, OK, SaveAs };
    using FileKind = EditorFileKind;

    explicit ResponseEditor(platform::Window* parent);

    // IDOK or IDCANCEL. The add-on module decides what a response may be;
    // opened from the batch response editor its options are not editable.
    int Run(CRecordingCtrl* control, int pluginType, int pluginID, int pluginIDX,
            const std::string& pluginFile, int bFromBatchEditor);

    // Given before the run; file, index and id change with the response
    // shown.
    std::string m_szRspFile;
    int m_iIndex = 0;
    int m_iId = 0;
    int m_bUseStoredIndex = 0;
    std::string m_szHelpFile;
    std::string m_szUserDir;

    // The response and the table, for the batch editor and tests.
    const CResponseFile& GetResponseFile() const { return m_File; }
    const Response& GetResponse() const { return m_File.current; }
    int IsModified() const { return m_bModified; }
    int GetCurrentRow() const { return m_iCurRow; }
    int GetCurrentCol() const { return m_iCurCol; }
    bool IsAllSelected() const { return m_bAllSelected; }
    platform::Grid* GetGrid() const;

    // The editor's steps.
    void LoadResponse(int index, int id, int useStoredIndex);
    // 6 go on, 7 go on without saving, 2 stop.
    int AskSave(int ask, Purpose purpose);
    void FillGrid();
    void LimitAllValues();
    // The smallest and largest value of a table row, and its refusal message.
    void GetLimit(int row, int& minimum, int& maximum) const;
    uint32_t GetLimitMessage(int row) const;
    std::string CellText(int row, int level) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnClose(); }
    void OnCancel() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    // Files.
    int RepairFile(std::string& newPath);
    void MakeDefaultResponse();
    bool FileExists() const;
    int SaveResponse();
    int ChooseFile(FileKind kind, std::string& chosen);
    void SetTitle(bool marked);
    void SetAddDeleteState();
    void UpdateFileMenu(platform::Menu& menu);
    int DoRecordingOptions(bool withDialog);
    int Box(const std::string& text, unsigned type);
    const std::string& Text(uint32_t id) const;

    // Commands.
    void OnAdd();
    void OnDelete();
    void OnNew();
    void OnOpen();
    void OnSaveAs();
    void OnNameChosen();
    void OnDetails();
    void OnClose();

    // Edits: committed when they lose the focus, or before a command.
    void CommitEdit(uint32_t id);
    bool CommitPendingEdits();
    bool CommitName();
    void CommitDescription();
    void MarkModified();

    // The level table.
    void SetUpGrid();
    float& LevelValue(int level, int row);
    float LevelValue(int level, int row) const;
    bool IsRowEditable(int row) const;
    std::string RowLabel(int row) const;
    std::string SelectionText(int row, int anchorCol, int endCol) const;
    void ShowSelectionText(int row, int anchorCol, int endCol);
    void ShowCellValue(bool enable, bool focus);
    void EnableStepButtons(bool valueButtons, bool onOff);
    void SetMoveButtons();
    void RefreshLevelEdits();
    void NormaliseSelection();
    void SelectionAction(bool dialogsAllowed);
    void SetSelection(int row, int col, int endRow, int endCol);
    void EnsureAnchorVisible();
    bool CommitCellValue(bool duringSelection);
    void EnableLevel(int level);
    void RewriteCell(int row, int level);
    void RunEnterValue(int mode);
    void ApplyStep(int start, int step, int mode);
    void RunEditEnable(int mode);
    void AfterRowRun(bool anchorWasLabel);
    void MoveSelection(uint32_t button);
    void OnLevelEditChange(uint32_t id);
    void ResetAllValues();
    bool CheckLimits(int row);
    void OnGridMouseDown(const platform::NMHDR& hdr);
    void OnGridMouseUp();
    void OnGridEnterCell();

    CRecordingCtrl* m_pControl = nullptr;
    ISettingsRepair* m_pRepair = nullptr;
    CResponseFile m_File;
    CValueParser m_parser;
    CEntryNameCombo m_NameList;
    int m_iPluginType = 0;
    int m_iPluginID = 0;
    int m_iPluginIDX = 0;
    std::string m_szPluginFile;
    int m_bFromBatchEditor = 0;
    int m_bModified = 0;
    int m_bUpdating = 0;
    // Edits whose commit is posted and not yet done.
    std::array<bool, 3> m_pending{};

    // The table: the current cell, the all-selected flag, the guard of the
    // editor's own selection changes and the pointer's last position.
    int m_iCurRow = kRowCO2;
    int m_iCurCol = 1;
    bool m_bAllSelected = false;
    int m_bSelChanging = 0;
    int m_iPointerX = 0;
    int m_iPointerY = 0;
    // A value refused while the person selects in the grid: the selection
    // goes back to this cell when the pointer is released.
    bool m_bSelectionRefused = false;
    int m_iRefusedRow = kRowCO2;
    int m_iRefusedCol = 1;
};
