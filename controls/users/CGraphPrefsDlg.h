#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/records/CValueParser.h"
#include "lib/settings/CGraphVarTable.h"
#include "lib/settings/CSetFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CMendraCtrl;

// "Graphing Preferences": what the live graphs show for one set. A time plot
// shows up to four variables against time, a data plot one variable against
// another; an add-on module may offer two variables of its own (13 and 14).
//
// The caller puts a copy of the set's graph block into m_Graph, lets the
// add-on fill the plot definitions (SetPlotDefinition), sets m_HelpFile and
// runs RunModal; after IDOK with m_bModified set it takes m_Graph back.
class CGraphPrefsDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 201;
    static constexpr uint32_t kCheckMessage = 0x565;
    static constexpr int kHelpContext = 10250;
    static constexpr int kNone = 1000;
    static constexpr int kTimePlot = 0;
    static constexpr int kDataPlot = 1;
    static constexpr int kTimeSlots = 4;
    static constexpr int kDataSlots = 2;

    // Control ids of the template.
    static constexpr uint32_t kIdMaxY = 213;
    static constexpr uint32_t kIdMinY = 214;
    static constexpr uint32_t kIdTimeSpan = 215;
    static constexpr uint32_t kIdTitle = 216;
    static constexpr uint32_t kIdVarList = 217;
    static constexpr uint32_t kIdPlotType = 218;
    static constexpr uint32_t kIdMinX = 219;
    static constexpr uint32_t kIdMaxX = 220;
    static constexpr uint32_t kIdYGroup = 224;
    static constexpr uint32_t kIdXGroup = 225;
    static constexpr uint32_t kIdFontSize = 278;
    static constexpr uint32_t kIdDetailsGroup = 292;
    static constexpr uint32_t kIdDetailsText = 293;
    static constexpr uint32_t kIdPluginOptions = 374;
    static constexpr uint32_t kIdOK = 326;
    static constexpr uint32_t kIdCancel = 327;
    static constexpr uint32_t kIdHelp = 261;
    static constexpr uint32_t kIdFirstAddOnBox = 372;
    static constexpr uint32_t kIdSecondAddOnBox = 373;

    explicit CGraphPrefsDlg(platform::Ui& ui);
    explicit CGraphPrefsDlg(platform::Window* parent);

    // Both add-on plot definitions become empty (type 1000).
    void ClearPlotDefinitions();
    // One add-on variable as the add-on reported it.
    void SetPlotDefinition(int addOnType, int requestedType, int returnedType, int maxAllowed,
                           int minAllowed, int defaultMax, int defaultMin,
                           const std::string& shortName, const std::string& longName,
                           const std::string& units);
    const PlotDefinitions& GetPlotDefinitions() const { return m_PlotDefs; }

    // IDOK or IDCANCEL. A plot type other than 0 or 1 opens the time plot;
    // a preselected variable other than 0 to 15 is none (1000).
    int RunModal(CMendraCtrl& ctrl, int addOnType, int addOnIndex, int addOnId,
                 const std::string& addOnFile, int plotType, int preselected);

    // The check-box of a variable type, and the variable of a box (1000 for
    // any other id).
    static uint32_t BoxOfVar(int type);
    static int VarOfBox(uint32_t box);

    // Given by the caller, read back after IDOK.
    SetGraphBlock m_Graph;
    std::string m_HelpFile;
    int m_bModified = 0;

    // State for tests.
    int GetPlotType() const { return m_iPlotType; }
    int GetSlotCount() const { return m_iSlotCount; }
    int GetSlotBox(int slot) const { return m_Slots[static_cast<size_t>(slot)]; }
    int GetCurrentSlot() const { return m_iCurrentSlot; }
    const SetGraphBlock& GetAcceptedBlock() const { return m_Accepted; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    CGraphVarTable Table() const { return CGraphVarTable(m_PlotDefs); }
    void SlotsFromBlock();
    void SlotsToBlock();
    void Rebuild(int select);
    void PlotTypeLayout();
    void ShowCurrentSlot();
    void EnableRules();
    void CheckUsedBoxes();
    int SlotVar(int slot) const;
    // Maximum and minimum of the current slot (data plot: Y or X) in a block.
    int16_t& RangeRef(SetGraphBlock& block, uint32_t edit);
    int RangeVar(uint32_t edit) const;
    int CheckRange(uint32_t edit, int warn, int afterFocusLoss);
    int FullCheck();
    int FinalCheck();
    void CompactTimeSlots();
    std::string& TitleRef();

    void OnBoxClicked(uint32_t box);
    void OnVarListChange();
    void OnPlotTypeChange();
    void OnRangeChange(uint32_t edit);
    void OnTitleKillFocus();
    void OnTimeSpanChange();
    void OnFontSizeCloseUp();
    void OnPluginOptions();
    void DoOK();
    void DoCancel();
    void OpenHelp();
    int FocusId() const;
    const std::string& Str(uint32_t id) const;
    int Warn(const std::string& text);

    CMendraCtrl* m_pCtrl = nullptr;
    CValueParser m_Parser;
    PlotDefinitions m_PlotDefs;
    SetGraphBlock m_Accepted;
    int m_iPlotType = kTimePlot;
    int m_iPreselected = kNone;
    int m_iAddOnType = 0;
    int m_iAddOnId = 0;
    int m_iAddOnIndex = 0;
    std::string m_szAddOnFile;
    std::array<int, kTimeSlots> m_Slots{kNone, kNone, kNone, kNone};
    int m_iSlotCount = 0;
    int m_iCurrentSlot = 0;
    uint32_t m_iLastBox = 0;
    int m_bValidating = 0;
    int m_bInChange = 0;
    int m_bRefreshing = 0;
    uint32_t m_iLastRangeField = 0;
    platform::ComboBox m_PlotTypeList;
    platform::ComboBox m_VarList;
    platform::ComboBox m_TimeSpanList;
    platform::ComboBox m_FontSizeList;
};
