#pragma once

#include <cstdint>
#include <vector>

#include "controls/users/CParamDialog.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/records/CControlTypeCombo.h"
#include "lib/records/CH2OControlCombo.h"
#include "lib/records/CTempControlCombo.h"
#include "lib/settings/CParamFile.h"

// "Cuvette Environment": the block-4 control types and set points of a
// parameter set, its cuvette flow and whether the internal air supply runs.
// Works on copies; the caller takes them back after OK with m_bModified set.
class ParamDlgBLine4 : public CParamDialog {
public:
    static constexpr uint32_t IDD = 211;
    static constexpr uint32_t kCheckMessage = 0x562;
    static constexpr int kHelpContext = 10113;

    static constexpr uint32_t kIdCO2Type = 233;
    static constexpr uint32_t kIdH2OType = 234;
    static constexpr uint32_t kIdFlow = 236;
    static constexpr uint32_t kIdAirSupply = 221;
    static constexpr uint32_t kIdCO2 = 237;
    static constexpr uint32_t kIdH2O = 238;
    static constexpr uint32_t kIdPAR = 239;
    static constexpr uint32_t kIdTemperature = 240;
    static constexpr uint32_t kIdTempType = 241;

    explicit ParamDlgBLine4(platform::Window* parent);

    // In: the block-4 values, iPumpMode, iSampleFlow, iPARType, and from the
    // definition its probe base type, probe class and maximum PAR.
    void SetValues(const ParamSet& set);
    // Out: the block-4 values and iPumpMode.
    void GetValues(ParamSet& set) const;

    // Block 4 (fLAR only carried).
    float fLAR = 0;
    float fFlow = 0;
    int32_t iControlC = 0;
    int32_t iControlH = 0;
    int32_t iControlT = 0;
    int32_t iControlP = 0;
    int32_t iCType = 0;
    int32_t iHType = 0;
    int32_t m_iPumpMode = 0;
    // Lower bound of the cuvette flow (+50).
    int32_t m_iSampleFlow = 0;
    int32_t m_iPARType = 0;
    int32_t m_iProbeType = 0;
    int32_t m_iProbeClass = 0;
    int32_t m_iMaxPAR = 0;

protected:
    bool OnInitDialog() override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    int Available(int kind, int extra) const;
    void Refresh();
    void OnAirSupply();
    void OnCO2Type();
    void OnH2OType();
    void OnTempType();
    // A disabled field with an empty text passes unchecked.
    bool SkipDisabledEmpty(uint32_t id) const;

    // Set while the H2O field is checked: showing it then means the person
    // cancelled the warning, and a value above the new maximum comes down.
    bool m_bCheckingH2O = false;
    CBLine4Texts m_Texts;
    CControlTypeCombo m_CO2Combo;
    CH2OControlCombo m_H2OCombo;
    CTempControlCombo m_TempCombo;
};
