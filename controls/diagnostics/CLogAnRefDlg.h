#pragma once

#include "controls/diagnostics/CAnRefListCtrl.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

class CDiagDlgOne;

// "Logging AN/Ref Reads": the analyser's and reference CO2 and H2O reads of
// every D1 line, one kept row per minute or two, and a choice of the valve
// position that page 1 then sends.
class CLogAnRefDlg : public platform::Dialog {
public:
    static constexpr int IDD = 209;
    static constexpr int IDC_LIST = 289;
    static constexpr int IDC_INTERVAL = 291;
    static constexpr int IDC_MODE_TEXT = 293;
    static constexpr int IDC_VALVES = 295;
    static constexpr int IDC_HELP_BUTTON = 277;
    static constexpr uint32_t kHelpContext = 30009;
    // D1 lines between kept rows: about one or two minutes.
    static constexpr int kOneMinute = 37;
    static constexpr int kTwoMinutes = 75;

    // pParent: the diagnostics dialog (it also opens the help).
    explicit CLogAnRefDlg(platform::Window* pParent);

    int RunModal(int iValveMode, CDiagDlgOne* pPage);
    // Only while the dialog has a window.
    void AddReading(int iMode, float fRefCO2, float fAnCO2, float fRefH2O, float fAnH2O,
                    float fRefFlow, float fAnFlow, float fTemperature);

    CAnRefListCtrl& GetList() { return m_list; }
    int GetLinesPerRow() const { return m_iLinesPerRow; }
    int GetValveMode() const { return m_iValveMode; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void ShowModeText();
    void OnIntervalChosen();
    void OnValvesChosen();

    CAnRefListCtrl m_list;
    platform::ComboBox m_valves;
    platform::ComboBox m_interval;
    CDiagDlgOne* m_pPage = nullptr;
    int m_iLinesPerRow = kOneMinute;
    int m_iLineCounter = 100;
    int m_iValveMode = -1;
};
