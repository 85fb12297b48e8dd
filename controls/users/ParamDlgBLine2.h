#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/users/CParamDialog.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/ProbeDefinition.h"

// "System Setup": the measuring system of a parameter set (air supply,
// cuvette flow, PAR from the sensor or entered, the energy factor), with the
// probe and light type shown. Works on copies; the caller takes them back
// after OK with m_bModified set.
class ParamDlgBLine2 : public CParamDialog {
public:
    static constexpr uint32_t IDD = 210;
    static constexpr uint32_t kCheckMessage = 0x560;
    static constexpr int kHelpContext = 10111;

    static constexpr uint32_t kIdProbeType = 380;
    static constexpr uint32_t kIdLightType = 379;
    static constexpr uint32_t kIdAirSupply = 328;
    static constexpr uint32_t kIdFlow = 236;
    static constexpr uint32_t kIdUseSensor = 230;
    static constexpr uint32_t kIdPARValue = 231;
    static constexpr uint32_t kIdEnergyFactor = 227;

    explicit ParamDlgBLine2(platform::Window* parent);

    // The block-2 values, the probe and chamber definition, iPumpMode,
    // fFlow, iSampleFlow, iAVBit, iRecTimeStore and fLAR, in and out.
    void SetValues(const ParamSet& set);
    void GetValues(ParamSet& set) const;

    // Folder of the probe and chamber file (the application folder).
    std::string m_AppPath;

    // Block 2.
    int16_t iProbeType = 0;
    int16_t iLTCal = 0;
    float fTrans = 0;
    float fRB = 0;
    // 0: PAR from the sensor; else the entered PAR in umol/m2/s.
    int16_t iPARType = 0;
    int16_t iLightType = 0;
    float fRSFract = 0;
    // Carried byte for byte; only read here.
    std::array<uint8_t, ProbeDefinition::kSize> probeDefinition{};
    int16_t iPumpMode = 0;
    float fFlow = 0;
    int16_t iSampleFlow = 0;
    int16_t iAVBit = 0;
    int16_t iRecTimeStore = 0;
    float fLAR = 0;

protected:
    bool OnInitDialog() override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    void Refresh();
    void ShowPARSection(int bFlag);
    void RefreshFlowAndAirSupply();
    void OnAirSupply();
    void OnUseSensor();
    // A disabled field left empty gets its stored value before OK checks it.
    void FillDisabledEmpty(uint32_t id);
    ProbeDefinition Definition() const;
};
