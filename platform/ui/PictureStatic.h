#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gfx/Geometry.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Static.h"

namespace platform {

class Canvas;

// A static of the picture kind names its bitmap instead of a text.
inline constexpr uint32_t SS_BITMAP = 0x000E;

// A static control that shows a picture: the program's own drawing, made for
// the control's size each time it is painted. It takes over a picture static
// of a dialog template (SubclassDlgItem) and paints like a control of the
// program's own, so the front end shows the drawing.
class PictureStatic : public Static {
public:
    // Draws the picture into the rectangle (the control's client area).
    using Painter = std::function<void(Canvas& dc, const Rect& area)>;

    PictureStatic() { SetKind(ControlKind::Custom); }

    void SetPicture(Painter painter) { painter_ = std::move(painter); }
    bool HasPicture() const { return static_cast<bool>(painter_); }

protected:
    void OnDraw(Canvas& dc) override;

private:
    Painter painter_;
};

namespace dlg {

// A picture static showing bitmap bitmapId; its text is the bitmap's name
// ("#212"), as a resource script gives it.
inline ControlTemplate Picture(uint32_t bitmapId, uint32_t id, Rect r, uint32_t extra = 0) {
    return {id, ControlKind::Static, "#" + std::to_string(bitmapId), WS_VISIBLE | SS_BITMAP | extra,
            r};
}

}  // namespace dlg
}  // namespace platform
