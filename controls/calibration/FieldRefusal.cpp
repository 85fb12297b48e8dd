/*
 * Deals with a refused field and returns 0 in each case: a cancelled warning puts the kept value
 * back, while any other answer returns the focus to the field, if it exists.
 */
#include "controls/calibration/FieldRefusal.h"

#include "lib/records/CValueParser.h"

namespace calib {

int RefuseField(platform::Dialog& dlg, int answer, uint32_t id,
                const std::function<void()>& showKept) {
    if (answer == CValueParser::kWarnedCancel) {
        showKept();
        return 0;
    }
    platform::Window* edit = dlg.GetDlgItem(id);
    platform::Window* focus = dlg.GetFocus();
    if (focus != nullptr && focus != edit) {
        focus->SendMessage(platform::WM_KILLFOCUS, 0, 0);
    }
    if (edit != nullptr) {
        dlg.GotoDlgCtrl(edit);
    }
    return 0;
}

}  // namespace calib
