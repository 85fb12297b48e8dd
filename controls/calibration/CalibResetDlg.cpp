/*
 * Supplies the template, text and help context for this confirmation; its behaviour is inherited
 * unchanged.
 */
#include "controls/calibration/CalibResetDlg.h"

#include "resources/dialogs/ZerovaDialogs.h"

CalibResetDlg::CalibResetDlg(platform::Window* parent, const res::StringTable& strings)
    : CalibStartDlg(res::dialogs::ZerovaCalibReset(), parent, strings.Get(212), kHelpContext) {}
