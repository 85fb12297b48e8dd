#include "platform/ui/PictureStatic.h"

namespace platform {

void PictureStatic::OnDraw(Canvas& dc) {
    // Nothing to show until the owner gives the drawing: an empty frame
    // rather than a picture of something else.
    if (painter_) {
        painter_(dc, GetClientRect());
    }
}

}  // namespace platform
