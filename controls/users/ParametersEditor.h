#pragma once

#include <cstdint>
#include <string>

#include "controls/users/CLeafTempMethodCombo.h"
#include "controls/users/CProbeListCombo.h"
#include "controls/users/CZeroModeCombo.h"
#include "lib/records/CEntryNameCombo.h"
#include "lib/records/CLightUnitCombo.h"
#include "lib/records/CProbeTypeCombo.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/ProbeDefinition.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// The parameters editor: picks the set of the settings file and the entry of
// the parameters file that the analyser runs with, and edits them. All edits
// of the entry go into a working copy that is saved to the parameters file
// only through the save question (or at once where nothing was asked).
//
// The control sets the public members below, calls SetInitialEntries and
// runs DoModal; after IDOK it reads back the parameters file, its index and
// id, the settings file, its index and id, and the graph-modified flag.
// Without showing the dialog, BuildLogText describes a parameter set for the
// control's log.
class ParametersEditor : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 213;
    static constexpr int kHelpContext = 10100;
    static constexpr int kMaxEntries = 10;

    // Control ids of the template.
    static constexpr uint32_t kIdSetList = 408;
    static constexpr uint32_t kIdSetRename = 409;
    static constexpr uint32_t kIdSetAdd = 410;
    static constexpr uint32_t kIdSetDelete = 411;
    static constexpr uint32_t kIdRecordingOptions = 399;
    static constexpr uint32_t kIdGraphingOptions = 429;
    static constexpr uint32_t kIdParamList = 297;
    static constexpr uint32_t kIdParamRename = 407;
    static constexpr uint32_t kIdParamAdd = 299;
    static constexpr uint32_t kIdParamDelete = 300;
    static constexpr uint32_t kIdAccessory = 422;
    static constexpr uint32_t kIdLightList = 376;
    static constexpr uint32_t kIdCustomAccessory = 423;
    static constexpr uint32_t kIdLeafTemp = 413;
    static constexpr uint32_t kIdLeafArea = 412;
    static constexpr uint32_t kIdAddOnList = 375;
    static constexpr uint32_t kIdBoundaryLayer = 414;
    static constexpr uint32_t kIdProbeList = 305;
    static constexpr uint32_t kIdStomata = 415;
    static constexpr uint32_t kIdChamberList = 306;
    static constexpr uint32_t kIdZeroMode = 417;
    static constexpr uint32_t kIdAnalysisFlow = 418;
    static constexpr uint32_t kIdAveraging = 419;
    static constexpr uint32_t kIdAveragingLimit = 420;
    static constexpr uint32_t kIdSystemSetup = 246;
    static constexpr uint32_t kIdCuvetteEnvironment = 248;
    static constexpr uint32_t kIdPelnoTime = 250;
    static constexpr uint32_t kIdAnalogOutputs = 249;
    static constexpr uint32_t kIdAutoUpdate = 332;
    static constexpr uint32_t kIdOK = 326;
    static constexpr uint32_t kIdCancel = 327;
    static constexpr uint32_t kIdHelp = 256;

    // Rows of the accessory list that the template brings.
    static constexpr int kAccessoryRows = 20;
    static constexpr int kRowAddOnModule = 19;

    explicit ParametersEditor(CMendraCtrl& ctrl);
    ~ParametersEditor() override;

    // Keeps the control's current set and entry: neither can be deleted here.
    void SetInitialEntries(const std::string& szSetFile, int iSetIndex, int iSetID,
                           const std::string& szParamFile, int iParamIndex, int iParamID);
    // IDOK or IDCANCEL; bRecording 1 keeps the entry and the lists of sets
    // and entries as they are.
    int DoModal(CMendraCtrl& ctrl, int bRecording);
    // Builds the log text of the working copy (m_szLogText).
    void BuildLogText(CMendraCtrl& ctrl);

    // Given by the control before DoModal, read back after IDOK.
    std::string m_szSetFile;
    int m_iSetIndex = 0;
    int m_iSetID = 0;
    std::string m_szParamFile;
    int m_iParamIndex = 0;
    int m_iParamID = 0;
    // Set when the set's add-on graphs were removed.
    int m_bGraphModified = 0;

    // Given by the control before DoModal.
    int m_bConnected = 0;
    std::string m_szUserDir;
    std::string m_szAppPath;
    int m_iMode = 0;
    // The block-8 memory check and free records; kept for the control.
    int m_iMemoryOK = 0;
    int m_iFreeRecords = 0;
    // The control's add-on type and probe definition when the editor opened:
    // the LED-tuning decision on OK compares against them.
    int m_iPrevPluginType = 0;
    ProbeDefinition m_PrevProbeDefinition;

    // The entry being edited, and the log text.
    ParamSet m_WorkingCopy;
    std::string m_szLogText;

    // State for the control and tests.
    int IsParamsModified() const { return m_bParamsModified; }
    int IsSetModified() const { return m_bSetModified; }
    int IsSoilChamberMode() const { return m_bSoilChamberMode; }
    int GetPluginType() const { return m_iPluginType; }
    const CSetFile& GetWorkingSet() const { return m_WorkingSet; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    // The dialog and its lists.
    void LoadSet(int index, int id);
    // The set alone, without its entry.
    void ReadSet(int index, int id);
    void LoadParameterEntry(int index, int id);
    void CheckPluginLink();
    void UpdateCaption();
    void ApplyListEnabling();
    void ApplyRefreshEnabling();
    int ValidateAll();
    int TakeControls();
    int CheckSave(int action);
    int SaveParameters();
    int SaveSet();
    int ChooseSaveFile(bool parameters, std::string& path);
    int Rename(const std::string& current, int maxChars, CEntryNameCombo& list, intptr_t ownData,
               std::string& newName);
    // The entry chosen in `list` when it is another than `current` and the
    // save check lets the editor switch; else -1 and `current` stays chosen.
    int SwitchTo(CEntryNameCombo& list, int current);
    int IsInUseSet() const;
    int IsInUseEntry() const;
    void DoOK();
    void DoCancel();

    // Commands.
    void OnSetSelChange();
    void OnSetAdd();
    void OnSetDelete();
    void OnSetRename();
    void OnRecordingOptions();
    void OnParamSelChange();
    void OnParamAdd();
    void OnParamDelete();
    void OnParamRename();
    void OnHelp();

    // Editing the working copy.
    ProbeDefinition Definition() const;
    void SetDefinition(const ProbeDefinition& d);
    int ProbeClass() const;
    void RefillLists();
    void Refresh(int bModified);
    void FlowLimits();
    void ShowBlock1Fields();
    void ShowBlock2Fields();
    void ShowValues();
    void ShowTakenBack(const ParamSet& before);
    // A block dialog on the working copy (SetValues and GetValues); after OK
    // with its modified flag the values are taken back and shown.
    template <class BlockDialog>
    void EditInSetDialog(BlockDialog& dlg);
    void ChangeProbeType(int probeType);
    void ApplyChamber(int chamberType, int rebuild);
    void FillLightList(int probeType, int chamberBaseType, int lightType);
    void LightFactors();
    void AddOnLight();
    int EditPluginOptions();
    void FillAccessoryList();
    static std::string AccessoryText(int row);
    int AccessoryRowOf(int chamberType, int pluginType) const;
    void AccessoryOfRow(int row, int& probeType, int& chamberType, int& pluginType) const;
    int CuvetteConstants();
    void SetPluginType(int pluginType);
    void ClearPluginLink();

    void OnAccessoryChange();
    void OnLightChange();
    void OnLeafTempChange();
    void OnZeroModeChange();
    void OnFieldChange();
    void OnAveraging();
    void OnCustomAccessory();
    void OnSystemSetup();
    void OnCuvetteEnvironment();
    void OnAnalogOutputs();
    void OnPelnoTime();

    const std::string& Str(uint32_t id) const;
    int Box(const std::string& text, unsigned type);

    CMendraCtrl& m_ctrl;

    // In the order of the editor's state.
    platform::ComboBox m_AccessoryList;
    CEntryNameCombo m_SetList;
    CLeafTempMethodCombo m_LeafTempList;
    CZeroModeCombo m_ZeroModeList;
    CLightUnitCombo m_LightList;
    platform::ComboBox m_AddOnList;
    CProbeTypeCombo m_ChamberList;
    CProbeListCombo m_ProbeList;
    CEntryNameCombo m_ParamList;
    int m_bAveraging = 0;
    int m_iAveragingLimit = 30;
    int m_iAnalysisFlow = 100;
    float m_fBoundaryLayer = 0.3f;
    float m_fStomatalPercent = 50;
    float m_fLeafArea = 2.5f;
    CMendraCtrl* m_pCtrl = nullptr;
    int m_bRecording = 0;
    CParamFile m_ParamFile;
    int m_bParamsModified = 0;
    CSetFile m_WorkingSet;
    int m_bSetModified = 0;
    int m_bSoilChamberMode = 0;
    int m_iPluginType = 0;
    int m_iPluginID = 0;
    int m_iPluginIndex = 0;
    std::string m_szPluginFile;
    std::string m_szInUseParamFile;
    int m_iInUseParamIndex = -1;
    int m_iInUseParamID = -1;
    std::string m_szInUseSetFile;
    int m_iInUseSetIndex = -1;
    int m_iInUseSetID = -1;
    CSetFile m_StoredSet;
    // Set while the controls are filled, so that their notifications are not
    // taken as the person's edits.
    int m_bFilling = 0;
};
