#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Window.h"

// What the recalculation's panels share in drawing: the dialog's font, a
// white cell, a one-pixel black frame and a line.
namespace panel {

platform::Font ParentFont(const platform::Window& window);
void FrameBlack(platform::Canvas& dc, const platform::Rect& r);
void Line(platform::Canvas& dc, int x1, int y1, int x2, int y2);
// The text cut to the width with "..." when it does not fit.
std::string Ellipsis(const platform::Font& font, std::string_view text, int width);

}  // namespace panel
