#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "resources/StringTable.h"

// "Select Calibration Type": a CO2 or an H2O calibration, and its gas: the
// CO2 calibration gas in ppm or the internal calibration, the H2O gas in mb
// or the water vapour calibrator. The caller sets the four values before
// the modal run and reads them and the gas after OK.
class CalibrationDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdCO2 = 204;
    static constexpr uint32_t kIdH2O = 205;
    static constexpr uint32_t kIdCO2Value = 206;
    static constexpr uint32_t kIdH2OValue = 207;
    static constexpr uint32_t kIdVapourCalibrator = 208;
    static constexpr uint32_t kIdInternal = 218;
    static constexpr uint32_t kIdHelp = 224;
    static constexpr uint32_t UM_CHECK_CALIB_VALUE = 0x723;
    static constexpr int kGasCO2 = 1;
    static constexpr int kGasH2O = 2;
    static constexpr int32_t kCO2Min = 100;
    static constexpr int32_t kCO2Max = 2500;
    static constexpr float kH2OMin = 10.0f;
    static constexpr float kH2OMax = 75.0f;

    CalibrationDlg(platform::Window* parent, const res::StringTable& strings);

    // In and out.
    bool m_bInternal = false;
    bool m_bVapourCalibrator = false;
    int32_t m_iCO2Value = 0;  // ppm
    float m_fH2OValue = 0;    // mb
    std::string m_szHelpFile;
    // Out.
    int m_iGas = kGasCO2;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    int CheckField(uint32_t id, bool afterFocusLoss) override;

private:
    void ShowValue(uint32_t id);
    void UpdateEnabling();
    void OnGasClicked();

    const res::StringTable& m_strings;
    CValueParser m_parser;
};
