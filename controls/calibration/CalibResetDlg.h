#pragma once

#include <cstdint>

#include "controls/calibration/CalibStartDlg.h"
#include "resources/StringTable.h"

// "Set Calibration to Factory Default": the start of the calibration reset.
class CalibResetDlg : public CalibStartDlg {
public:
    static constexpr uint32_t kHelpContext = 35410;

    CalibResetDlg(platform::Window* parent, const res::StringTable& strings);
};
