#pragma once

#include <functional>

#include "lib/records/CValueParser.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// The end of a number edit's check, from the parser's result: a good value
// is taken (changed set when it differs from the held one) and the edit
// counts as unmodified; after a warning the person cancelled the held value
// is shown again, after one they confirmed the focus goes back to the edit
// for correcting. True when the value was good.
template <class T>
bool TakeCheckedValue(platform::Dialog& dialog, platform::Window& edit, int result, T value,
                      T& held, int& changed, const std::function<void()>& showHeld) {
    if (result == CValueParser::kGood) {
        if (value != held) {
            held = value;
            changed = 1;
        }
        if (auto* e = dynamic_cast<platform::Edit*>(&edit)) {
            e->SetModify(false);
        }
        return true;
    }
    if (result == CValueParser::kWarnedCancel) {
        showHeld();
    } else {
        dialog.GotoDlgCtrl(&edit);
    }
    return false;
}
