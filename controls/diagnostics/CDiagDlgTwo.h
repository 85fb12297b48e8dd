#pragma once

#include <array>

#include "controls/diagnostics/CDiagPage.h"
#include "controls/diagnostics/CValueStatic.h"

// Page 2, "Temperature & HQV State": the temperatures, the radiation or
// humidity sensor and the cuvette state from the D2 lines, and the probe
// class to tell the analyser.
class CDiagDlgTwo : public CDiagPage {
public:
    static constexpr int IDD = 203;
    static constexpr int IDC_STATUS = 216;
    static constexpr int IDC_AMBIENT = 217;
    static constexpr int IDC_BLENDER = 218;
    static constexpr int IDC_RADIATION = 219;
    static constexpr int IDC_CUVETTE_AIR = 220;
    static constexpr int IDC_LEAF = 221;
    static constexpr int IDC_CUVETTE_STATE = 222;
    static constexpr int IDC_FIRST_PROBE = 240;  // 240 to 245: probe class 0 to 5
    static constexpr int IDC_LAST_PROBE = 245;
    static constexpr int IDC_PROBE_GROUP = 280;
    static constexpr int IDC_APPLY = 281;
    static constexpr int IDC_RADIATION_LABEL = 284;
    static constexpr int IDC_LEAF_LABEL = 285;
    static constexpr uint32_t kHelpContext = 30002;
    // The three temperatures of a line without a cuvette.
    static constexpr float kNoCuvette = 80.0f;

    CDiagDlgTwo(platform::Window& parent, CDiagDlg& owner);

    void DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD, int iHQVState,
                int iProbe);

    int GetPageState() const { return m_iState; }
    int GetLastProbeClass() const { return m_iLastProbe; }
    int GetProbeChoice() const { return m_iProbeChoice; }

protected:
    bool OnInitDialog() override;
    bool Apply() override;
    void OnShowPage(bool bShow) override;

private:
    void Reset();
    void ReadProbeChoice();

    std::array<CValueStatic, 5> m_values;
    CApplyButton m_apply;
    int m_iState = 0;
    int m_iLastProbe = 4;
    int m_iLastCuvetteState = -1;
    int m_iProbeChoice = 4;
};
