#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Pen.h"

namespace platform {

// One resolved drawing operation, in device coordinates, with everything it
// needs from the canvas state at the time it was drawn.
struct Primitive {
    enum class Kind {
        Polyline,   // points, pen
        Polygon,    // points, pen, brush, fillMode
        Rectangle,  // rect, pen, brush
        Ellipse,    // rect, pen, brush
        Text,       // text at rect.TopLeft(), font, colours; rect is its cell
        FocusRect,  // rect, dotted
    };

    Kind kind = Kind::Polyline;
    std::vector<Point> points;
    Rect rect;
    Pen pen = Pen::Null();
    Brush brush = Brush::Hollow();
    int fillMode = 1;
    std::string text;
    Font font;
    Color textColor = 0;
    Color bkColor = 0xFFFFFF;
    bool opaque = false;  // text drawn on its background colour
    std::optional<Rect> clip;
    // Drawn for a state that changes often (a cursor): the page lays it over
    // the rest of the picture, which then stays the same.
    bool overlay = false;

    bool operator==(const Primitive&) const = default;

    // A rectangle filled with one colour and no outline (FillRect and friends).
    bool IsFill() const { return kind == Kind::Rectangle && pen.IsNull() && !brush.hollow; }
};

}  // namespace platform
