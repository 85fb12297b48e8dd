#pragma once

#include <cstdint>
#include <vector>

#include "controls/users/CParamDialog.h"
#include "lib/settings/CParamFile.h"

// "Analog Outputs": the ranges of the analyser's CO2 and H2O analog outputs
// of a parameter set (six of the eight block-5 values; the two calibration
// values pass through unchanged).
class ParamDlgBLine5 : public CParamDialog {
public:
    static constexpr uint32_t IDD = 217;
    static constexpr uint32_t kCheckMessage = 0x563;
    static constexpr int kHelpContext = 10114;

    static constexpr uint32_t kIdLowC = 250;
    static constexpr uint32_t kIdHighC = 251;
    static constexpr uint32_t kIdCDiff = 252;
    static constexpr uint32_t kIdLowH = 253;
    static constexpr uint32_t kIdHighH = 254;
    static constexpr uint32_t kIdHDiff = 255;

    explicit ParamDlgBLine5(platform::Window* parent);

    // The eight block-5 values, taken and given back as one unit.
    void SetBlock5(const ParamSet& set);
    void GetBlock5(ParamSet& set) const;

    int32_t fLowC = 0;
    int32_t fLowH = 0;
    int32_t fHighC = 0;
    int32_t fHighH = 0;
    int32_t fCDiff = 0;
    int32_t fHDiff = 0;
    int32_t fCalCO2 = 0;
    float fCalH2O = 0;

protected:
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    int32_t* FieldValue(uint32_t id);
};
