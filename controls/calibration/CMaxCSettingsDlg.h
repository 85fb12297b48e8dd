#pragma once

#include <cstdint>
#include <string>

#include "controls/calibration/ButtonsOnlyDlg.h"

// "MaxC Settings": during the maximum-CO2 determination the person switches
// the CO2 valves between 100 % and 50 %, or forces the analyser to zero. The
// caller reads the choice and the valve state after an OK end.
class CMaxCSettingsDlg : public ButtonsOnlyDlg {
public:
    static constexpr uint32_t kIdHelp = 235;
    static constexpr uint32_t kIdCancel = 236;
    static constexpr uint32_t kIdForceZero = 237;
    static constexpr uint32_t kIdValves = 240;
    static constexpr uint32_t kHelpContext = 35610;
    static constexpr int kValvesFull = 255;
    static constexpr int kValvesHalf = 127;
    static constexpr int kNoChoice = -1;
    static constexpr int kForceZero = 3;

    explicit CMaxCSettingsDlg(platform::Window* parent);

    int m_iValveState = kValvesFull;
    int m_iChoice = kNoChoice;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
};
