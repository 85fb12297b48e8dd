/*
 * Declares the page that shows ten flow readings and lets the person set one of five outputs.
 * DLine3 is the way in for readings; the entry side, with its selection, range checks and Apply,
 * runs in CDiagEntryPage, which calls back into the overrides here. The ids of the edits are not
 * in step with those of the radio buttons, so the two have to be paired one by one.
 */
#pragma once

#include <array>

#include "controls/diagnostics/CDiagEntryPage.h"
#include "controls/diagnostics/CValueStatic.h"

// Page 3, "Flows": the analyser's and the cuvette's flows from the D3 lines,
// and one of five flow or gas-control outputs to set.
class CDiagDlgThree : public CDiagEntryPage {
public:
    static constexpr int IDD = 205;
    static constexpr int IDC_STATUS = 218;
    static constexpr int IDC_AN_FLOW = 219;
    static constexpr int IDC_REF_FLOW = 220;
    static constexpr int IDC_SAMPLE_DRIVE = 221;
    static constexpr int IDC_FLOW_MEASURED = 228;
    static constexpr int IDC_APPLY = 231;
    static constexpr int IDC_CO2_CONTROL = 232;
    static constexpr int IDC_FLOW_CONTROL = 234;
    static constexpr int IDC_H2O_CONTROL = 235;
    static constexpr int IDC_CUVETTE_FLOW = 237;
    static constexpr int IDC_FORWARDING_FLOW = 238;
    static constexpr int IDC_FLOW_REQUESTED = 239;
    // Radio buttons 240 to 244 and their edits.
    static constexpr int IDC_ANALYSER_CONTROL = 240;
    static constexpr int IDC_CUVETTE_CONTROL = 241;
    static constexpr int IDC_CUVETTE_FLOW_SET = 242;
    static constexpr int IDC_CO2 = 243;
    static constexpr int IDC_H2O = 244;
    static constexpr int IDC_EDIT_ANALYSER = 222;
    static constexpr int IDC_EDIT_FLOW = 229;
    static constexpr int IDC_EDIT_CUVETTE = 230;
    static constexpr int IDC_EDIT_CO2 = 233;
    static constexpr int IDC_EDIT_H2O = 236;
    // Lies above WM_USER (0x400), clear of the standard window messages.
    static constexpr uint32_t UM_CHECK_FLOW_EDIT = 0x77D;
    static constexpr uint32_t kHelpContext = 30003;

    CDiagDlgThree(platform::Window& parent, CDiagDlg& owner);

    void DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow, float fFlow,
                float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN);

    int GetPageState() const { return m_iState; }

protected:
    bool OnInitDialog() override;
    // Called by CDiagEntryPage::Apply once CheckEdit has passed, so GetStoredValue(iSelection) is
    // the number to use.
    void Send(int iSelection) override;
    // With bLeaving false the question comes from Apply or a radio click; true then lets Apply go
    // on to Send.
    bool CancelPasses(bool bLeaving) const override;
    void OnShowPage(bool bShow) override;

private:
    void Reset();

    // Hides the private m_values of both base classes, which hold other things: pointers to
    // statics in CDiagPage, stored integers in CDiagEntryPage.
    std::array<CValueStatic, 10> m_values;
    int m_iState = 0;
};
