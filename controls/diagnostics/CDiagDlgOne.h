#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/diagnostics/CDiagPage.h"
#include "controls/diagnostics/CLogAnRefDlg.h"
#include "controls/diagnostics/CStoredZeroDlg.h"
#include "controls/diagnostics/CValueStatic.h"
#include "controls/diagnostics/StoredZeroSet.h"

// Page 1, "Analyser A/D Reads": the analyser's own readings from the D1
// lines, the valves to set, the stored zeros and the read log.
class CDiagDlgOne : public CDiagPage {
public:
    static constexpr int IDD = 202;
    static constexpr int IDC_STATUS = 202;
    static constexpr int IDC_TEMPERATURE = 203;
    static constexpr int IDC_PRESSURE = 204;
    static constexpr int IDC_PRESSURE_DIFF = 205;
    static constexpr int IDC_CO2_REF = 206;
    static constexpr int IDC_CO2_AN = 207;
    static constexpr int IDC_H2O_REF = 208;
    static constexpr int IDC_H2O_AN = 209;
    static constexpr int IDC_MEASURE = 210;
    static constexpr int IDC_DIFFBAL = 211;
    static constexpr int IDC_ZERO = 212;
    static constexpr int IDC_APPLY = 213;
    static constexpr int IDC_STORED_ZEROS = 214;
    static constexpr int IDC_FLOW_AN = 215;
    static constexpr int IDC_FLOW_REF = 216;
    static constexpr int IDC_VALVES_GROUP = 279;
    static constexpr int IDC_RESET_ZEROS = 283;
    static constexpr int IDC_LOG = 288;
    static constexpr uint32_t kHelpContext = 30001;

    // Page states.
    static constexpr int kStateWaiting = 0;
    static constexpr int kStateReceivingZeros = 1;
    static constexpr int kStateConnected = 2;

    CDiagDlgOne(platform::Window& parent, CDiagDlg& owner);
    ~CDiagDlgOne() override;

    void DLine1Std(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                   float fATMP, float fPDIFF, float fAFlow, float fRFlow);
    void DLine1ZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                       int iMonth, int iHour);
    // The stored-zero section of the quick report.
    std::string FormatStoredZeros() const;
    // The read log's valve choice: position 1 to 3, only while the log is open.
    int SetValvesFromLog(int iPosition);
    // Ends the stored-zero dialog and the read log when open.
    void CloseDialogs();

    // What the page holds.
    int GetPageState() const { return m_iState; }
    int GetShownMode() const { return m_iShownMode; }
    int GetValveChoice() const { return m_iValveChoice; }
    const StoredZeroSet& GetZeroSet(int idx) const { return m_storedZeroDlg.GetZeroSet(idx); }
    CStoredZeroDlg& GetStoredZeroDlg() { return m_storedZeroDlg; }
    CLogAnRefDlg* GetLogDlg() const { return m_pLogDlg.get(); }

protected:
    bool OnInitDialog() override;
    bool Apply() override;
    void OnShowPage(bool bShow) override;

private:
    void Reset();
    void ShowZeroMode(int iMode);
    void UpdateStatusLine();
    void ReadValveChoice();
    void OnStoredZeros();
    void OnResetStoredZeros();
    void OnLog();

    std::array<CValueStatic, 9> m_values;
    CApplyButton m_apply;
    int m_iState = kStateWaiting;
    int m_iShownMode = 0;
    int m_iValveChoice = 3;
    // The seven stored sets live in the stored-zero dialog, which stays.
    CStoredZeroDlg m_storedZeroDlg;
    // Shared with its run, which may outlive the page's own handler.
    std::shared_ptr<CLogAnRefDlg> m_pLogDlg;
};
