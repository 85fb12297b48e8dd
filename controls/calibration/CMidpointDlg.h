#pragma once

#include <cstdint>

#include "controls/calibration/CalibStartDlg.h"
#include "platform/ui/PictureStatic.h"

// "CO2 Midpoint Functions": the start of the CO2 midpoint (function 12) or,
// under the caption "MaxC Determination", of the maximum-CO2 determination
// (function 20); any other code is taken as the midpoint. The T-piece the
// analyser needs is pictured.
class CMidpointDlg : public CalibStartDlg {
public:
    static constexpr uint32_t kIdTitle = 243;
    static constexpr uint32_t kIdPicture = 230;
    static constexpr int kMidpoint = 12;
    static constexpr int kMaxC = 20;
    static constexpr uint32_t kHelpMidpoint = 35510;
    static constexpr uint32_t kHelpMaxC = 35610;

    explicit CMidpointDlg(platform::Window* parent);

    int m_iFunction = kMidpoint;

    const platform::PictureStatic& Picture() const { return m_picture; }

protected:
    bool OnInitDialog() override;

private:
    platform::PictureStatic m_picture;
};
