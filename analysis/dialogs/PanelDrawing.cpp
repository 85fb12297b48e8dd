/*
 * Small drawing helpers without state of their own, working on the canvas, font or window passed
 * in.
 */
#include "analysis/dialogs/PanelDrawing.h"

#include "platform/gfx/Brush.h"
#include "platform/gfx/Pen.h"
#include "platform/ui/Messages.h"

namespace panel {

platform::Font ParentFont(const platform::Window& window) {
    if (platform::Window* parent = window.GetParent()) {
        // The font is returned as a copy; without a parent, or when it answers 0, a default font
        // is used.
        if (const intptr_t font = parent->SendMessage(platform::WM_GETFONT); font != 0) {
            return *reinterpret_cast<const platform::Font*>(font);
        }
    }
    return platform::Font{};
}

void FrameBlack(platform::Canvas& dc, const platform::Rect& r) {
    dc.FrameRect(r, platform::Brush::Solid(platform::Rgb(0, 0, 0)));
}

void Line(platform::Canvas& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

std::string Ellipsis(const platform::Font& font, std::string_view text, int width) {
    if (font.Width(text) <= width) {
        return std::string(text);
    }
    std::string cut(text);
    // Drops one char at a time; if nothing fits, "..." alone is returned, whatever its width.
    while (!cut.empty() && font.Width(cut + "...") > width) {
        cut.pop_back();
    }
    return cut + "...";
}

}  // namespace panel
