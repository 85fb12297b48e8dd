/*
 * Adds two pictures to the start confirmation once the base class has set up its text and help;
 * each drawing routine is handed over only if its control could be subclassed.
 */
#include "controls/calibration/CalibCheckDlg.h"

#include "controls/calibration/CalibPictures.h"
#include "resources/dialogs/ZerovaDialogs.h"

CalibCheckDlg::CalibCheckDlg(platform::Window* parent, const res::StringTable& strings)
    : CalibStartDlg(res::dialogs::ZerovaCalibCheck(), parent, strings.Get(211), kHelpContext) {}

bool CalibCheckDlg::OnInitDialog() {
    CalibStartDlg::OnInitDialog();
    if (m_co2Picture.SubclassDlgItem(kIdCO2Picture, *this)) {
        m_co2Picture.SetPicture(calib::DrawCO2CheckPiping);
    }
    if (m_h2oPicture.SubclassDlgItem(kIdH2OPicture, *this)) {
        m_h2oPicture.SetPicture(calib::DrawH2OCheckConnections);
    }
    return true;
}
