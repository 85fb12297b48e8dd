#pragma once

#include <cstdint>
#include <string>

#include "controls/users/CDetailsTabCtrl.h"
#include "controls/users/CFileCaption.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/settings/CSetFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

class CMendraCtrl;

// The settings editor: one set of a settings file with its name and
// description, what it links to (parameters, response, treatment) and how it
// records; the file commands, adding and deleting sets, and the set's graph
// preferences. The links and recording options are edited by other controls
// through the main window, which reports back through RefreshFromControl.
//
// The control assigns m_szAppPath, m_szUserDir and m_szSetFile, calls
// SetInitialSet and runs DoModal; after IDOK it reads the settings file, the
// set index and id, the set's parameters link (GetWorkingSet), and the
// transfer-wanted and graph-modified flags.
class SettingsEditor : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 224;
    static constexpr int kHelpContext = 10200;
    static constexpr uint32_t kCommitMessage = 0x55E;

    // Control ids of the template.
    static constexpr uint32_t kIdOK = 1;
    static constexpr uint32_t kIdCancel = 2;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr uint32_t kIdParamsFile = 265;
    static constexpr uint32_t kIdResponseFile = 266;
    static constexpr uint32_t kIdTreatmentFile = 267;
    static constexpr uint32_t kIdParamsButton = 268;
    static constexpr uint32_t kIdResponseButton = 269;
    static constexpr uint32_t kIdTreatmentButton = 270;
    static constexpr uint32_t kIdDescription = 271;
    static constexpr uint32_t kIdName = 272;
    static constexpr uint32_t kIdEntryList = 273;
    static constexpr uint32_t kIdAdd = 275;
    static constexpr uint32_t kIdDelete = 276;
    static constexpr uint32_t kIdGraphPrefs = 279;
    static constexpr uint32_t kIdRecordingOptions = 340;
    static constexpr uint32_t kIdTreatmentText = 348;
    static constexpr uint32_t kIdParamsText = 349;
    static constexpr uint32_t kIdResponseText = 350;
    static constexpr uint32_t kIdRecordingText = 351;
    static constexpr uint32_t kIdParamsTabs = 363;
    static constexpr uint32_t kIdResponseTabs = 364;
    static constexpr uint32_t kIdTreatmentTabs = 365;
    static constexpr uint32_t kIdResponseGroup = 366;
    static constexpr uint32_t kIdTreatmentGroup = 370;
    // Menu 225.
    static constexpr uint32_t kCmdOpen = 32784;
    static constexpr uint32_t kCmdNew = 32785;
    static constexpr uint32_t kCmdSave = 32786;
    static constexpr uint32_t kCmdSaveAs = 32787;
    static constexpr uint32_t kCmdClose = 32788;
    static constexpr uint32_t kCmdHelp = 32789;
    static constexpr uint32_t kCmdAddSetting = 32792;
    static constexpr uint32_t kCmdDeleteSetting = 32793;
    static constexpr uint32_t kCmdParameters = 32794;
    static constexpr uint32_t kCmdTreatment = 32795;
    static constexpr uint32_t kCmdResponse = 32796;
    static constexpr uint32_t kCmdRecordingOptions = 32797;
    static constexpr uint32_t kCmdGraphingOptions = 32798;
    static constexpr uint32_t kCmdDetails = 32799;

    // What CheckSave is run before.
    enum class Action { Switch, New, Open, Save, SaveAs, Add, OK };

    explicit SettingsEditor(CMendraCtrl& ctrl);
    ~SettingsEditor() override;

    // The control's current set (which cannot be deleted here); the other
    // arguments are not used.
    void SetInitialSet(const std::string& szSetFile, int iSetIndex, int iSetID,
                       const std::string& szParamFile = {}, int iParamIndex = 0, int iParamID = 0);
    // IDOK or IDCANCEL.
    int DoModal(CMendraCtrl& ctrl);
    // Another control changed the set: 1 and 8 response or batch response,
    // 2 treatment, 4 recording options, 5 soil-chamber recording options.
    void RefreshFromControl(int iMode, const std::string& szFile, int iIDX, int iID);

    // Given by the control before DoModal; the settings file changes with
    // New, Open and Save As.
    std::string m_szAppPath;
    std::string m_szUserDir;
    std::string m_szSetFile;

    // Read by the control after the run.
    int m_bTransferWanted = 0;
    int m_bGraphModified = 0;
    int m_bInUse = 0;
    int m_iSetID = 0;
    int m_iSetIndex = 0;
    const CSetFile& GetWorkingSet() const { return m_WorkingSet; }

    // State for tests.
    int IsModified() const { return m_bModified; }
    int IsSoilChamberMode() const { return m_bSoilChamberMode; }
    int GetPluginType() const { return m_iPluginType; }
    const CSetFile& GetStoredSet() const { return m_StoredSet; }
    const CDetailsTabCtrl& GetTabs(uint32_t id) const;

    // The steps of the editor, as the commands run them.
    void LoadSet(int index, int id, int useStoredIndex, int fillList, int rememberLink);
    int CheckSave(int ask, Action action);
    int ValidateEdits(int checkParameters);
    int CommitName(int fromFocusLoss);
    int CommitDescription(int fromFocusLoss);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool OnNotifyMessage(uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    void OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    void CheckParametersLink();
    void ShowParametersPanel();
    void ShowResponsePanel();
    void ShowTreatmentPanel();
    void ShowRecordingText();
    void ShowPanels();
    void EnableAddDelete(int count);
    void UpdateCaption(int force);
    std::string FileText(const std::string& path) const;
    // Enables dialog item `id` where the template has it.
    void EnableItem(uint32_t id, bool enable);
    // The linked file's name in `fileId`; false, with the tabs emptied, while
    // the file is missing.
    bool ShowLinkedFile(CDetailsTabCtrl& tabs, uint32_t fileId, const std::string& path);
    int SaveWorkingSet(Action action);
    int ChooseFile(bool open, const std::string& title, std::string& path);
    int IsInitialSet() const;
    int FocusedId() const;
    void WriteBackStoredCopy();

    void OnEntryListChange();
    void OnNew();
    void OnOpen();
    void OnSave();
    void OnSaveAs();
    void OnAdd();
    void OnDelete();
    void OnRecordingOptions();
    void OnResponse();
    void OnTreatment();
    void OnGraphPrefs();
    void OnDetails();
    void OnHelp();

    const std::string& Str(uint32_t id) const;
    int Box(const std::string& text, unsigned type);

    CMendraCtrl& m_ctrl;
    CMendraCtrl* m_pCtrl = nullptr;
    int m_bModified = 0;
    CSetFile m_WorkingSet;
    CDetailsTabCtrl m_TreatmentTabs;
    CDetailsTabCtrl m_ResponseTabs;
    CDetailsTabCtrl m_ParamsTabs;
    platform::Edit m_NameEdit;
    platform::Edit m_DescriptionEdit;
    CEntryNameCombo m_EntryList;
    int m_bSuppressCommit = 0;
    CFileCaption m_Caption;
    CSetFile m_StoredSet;
    // The stored copy came from the file (it was loaded from or saved to it).
    int m_bStoredFromFile = 0;
    int m_bSoilChamberMode = 0;
    std::string m_szSaveAsTarget;
    std::string m_szRememberedParamFile;
    int m_iRememberedParamIndex = 0;
    int m_iRememberedParamID = 0;
    int m_iInitialSetIndex = -1;
    int m_iInitialSetID = -1;
    int m_iPluginType = 0;
    int m_iPluginID = 0;
    int m_iPluginIndex = 0;
    std::string m_szPluginFile;
};
