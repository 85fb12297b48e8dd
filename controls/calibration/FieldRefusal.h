#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/Dialog.h"

namespace calib {

// A number the person was warned about (the number parser's answer to the
// warning): after Cancel, showKept puts the kept value back into the edit;
// after OK the person goes back to the edit to correct it. The window the
// focus went to lets it go first; the edit itself is not told, or it would
// ask for the check again. Always 0: the value is not taken.
int RefuseField(platform::Dialog& dlg, int answer, uint32_t id,
                const std::function<void()>& showKept);

}  // namespace calib
