/*
 * Maps three radio buttons to iMode and back, relying on their ids following each other from
 * kIdEnable: mode 2 is 238 + 2 = 240, kIdToggle.
 */
#include "controls/recording/CEditEnableDlg.h"

#include "resources/dialogs/ResponseEditorDialogs.h"

CEditEnableDlg::CEditEnableDlg(platform::Window* parent)
    : platform::Dialog(res::dialogs::ResponseEditEnable(), parent) {
    for (int mode : {kEnable, kDisable, kToggle}) {
        OnCommand(kIdEnable + static_cast<uint32_t>(mode), platform::BN_CLICKED,
                  [this, mode] { iMode = mode; });
    }
}

bool CEditEnableDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // A preset outside 0 to 2 matches no button, so toggle is taken.
    if (iMode < kEnable || iMode > kToggle) {
        iMode = kToggle;
    }
    CheckRadioButton(kIdEnable, kIdToggle, kIdEnable + static_cast<uint32_t>(iMode));
    return true;
}
