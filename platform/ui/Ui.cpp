/*
 * Clears a window from the shared focus and the modal stack, where its innermost entry goes.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

namespace platform {

void Ui::PopModal(Window* w) {
    auto it = std::find(modal_.rbegin(), modal_.rend(), w);
    if (it != modal_.rend()) {
        // A reverse iterator's base lies one past its element, hence std::next.
        modal_.erase(std::next(it).base());
    }
}

void Ui::Forget(Window* w) {
    if (focus_ == w) {
        focus_ = nullptr;
    }
    PopModal(w);
}

}  // namespace platform
