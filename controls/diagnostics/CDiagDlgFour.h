#pragma once

#include <array>

#include "controls/diagnostics/CDiagEntryPage.h"
#include "controls/diagnostics/CValueStatic.h"

// Page 4, "Auto Cuvette": light and temperature control of an automatic
// cuvette from the D4 lines; its lamps, its temperature-control output and
// heating or cooling to set. Only an automatic cuvette takes the commands.
class CDiagDlgFour : public CDiagEntryPage {
public:
    static constexpr int IDD = 206;
    static constexpr int IDC_STATUS = 245;
    static constexpr int IDC_PAR = 246;
    static constexpr int IDC_LAMP1_READOUT = 248;
    static constexpr int IDC_LAMP2_READOUT = 249;
    static constexpr int IDC_TEMP_CONTROL_READOUT = 251;
    static constexpr int IDC_CUVETTE_TEMPERATURE = 253;
    static constexpr int IDC_HEAT_COOL_TEXT = 256;
    static constexpr int IDC_APPLY = 257;
    static constexpr int IDC_PROBE_LABEL = 286;
    static constexpr int IDC_PAR_LABEL = 287;
    static constexpr int IDC_LAMP1 = 240;
    static constexpr int IDC_LAMP2 = 241;
    static constexpr int IDC_TEMP_CONTROL = 242;
    static constexpr int IDC_HEAT = 254;
    static constexpr int IDC_COOL = 255;
    static constexpr int IDC_EDIT_LAMP1 = 247;
    static constexpr int IDC_EDIT_LAMP2 = 250;
    static constexpr int IDC_EDIT_TEMP_CONTROL = 252;
    static constexpr uint32_t UM_CHECK_CUVETTE_EDIT = 0x77E;
    static constexpr uint32_t kHelpContext = 30004;
    // The probe class of the automatic cuvette.
    static constexpr int kAutoCuvette = 5;
    static constexpr float kHeat = 255.0f;
    static constexpr float kCool = 0.0f;

    CDiagDlgFour(platform::Window& parent, CDiagDlg& owner);

    void DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN, int iTPOL,
                int iProbeClass);

    int GetPageState() const { return m_iState; }
    int GetLastProbeClass() const { return m_iLastProbe; }

protected:
    bool OnInitDialog() override;
    void Send(int iSelection) override;
    bool CancelPasses(bool bLeaving) const override;
    void OnShowPage(bool bShow) override;

private:
    void Reset();
    void EnableOutputs(bool bEnable);

    std::array<CValueStatic, 5> m_values;
    int m_iState = 0;
    int m_iLastProbe = -1;
};
