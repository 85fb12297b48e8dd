/*
 * Starts either the midpoint or the maximum-CO2 determination: m_iFunction, which the caller sets
 * before DoModal, selects caption and help page when the dialog initialises, while the piping
 * picture is the same for both.
 */
#include "controls/calibration/CMidpointDlg.h"

#include "controls/calibration/CalibPictures.h"
#include "resources/dialogs/ZerovaDialogs.h"

CMidpointDlg::CMidpointDlg(platform::Window* parent)
    : CalibStartDlg(res::dialogs::ZerovaMidpoint(), parent, "", kHelpMidpoint, kIdTitle) {}

bool CMidpointDlg::OnInitDialog() {
    const bool maxC = m_iFunction == kMaxC;
    m_szText = maxC ? "MaxC Determination" : "";
    m_iHelpContext = maxC ? kHelpMaxC : kHelpMidpoint;
    CalibStartDlg::OnInitDialog();
    if (maxC) {
        SetWindowText(m_szText);
    }
    if (m_picture.SubclassDlgItem(kIdPicture, *this)) {
        m_picture.SetPicture(calib::DrawCO2CheckPiping);
    }
    return true;
}
