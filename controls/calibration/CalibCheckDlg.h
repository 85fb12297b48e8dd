#pragma once

#include <cstdint>

#include "controls/calibration/CalibStartDlg.h"
#include "platform/ui/PictureStatic.h"
#include "resources/StringTable.h"

// "Calibration Checking": how the check gases are connected, with a picture
// of each, before the calibration check starts.
class CalibCheckDlg : public CalibStartDlg {
public:
    static constexpr uint32_t kIdCO2Picture = 230;
    static constexpr uint32_t kIdH2OPicture = 231;
    static constexpr uint32_t kHelpContext = 35310;

    CalibCheckDlg(platform::Window* parent, const res::StringTable& strings);

    const platform::PictureStatic& CO2Picture() const { return m_co2Picture; }
    const platform::PictureStatic& H2OPicture() const { return m_h2oPicture; }

protected:
    bool OnInitDialog() override;

private:
    platform::PictureStatic m_co2Picture;
    platform::PictureStatic m_h2oPicture;
};
