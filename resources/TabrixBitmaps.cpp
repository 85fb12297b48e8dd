/*
 * Draws three small axis and trace pictures from fills, polygons and an ellipse. An unknown id is
 * refused before the surface is touched; a known one resizes and whitens it, draws in black, and
 * puts the earlier pen and brush back.
 */
#include "resources/TabrixBitmaps.h"

#include <array>

namespace res {

using platform::Point;

namespace {

constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
constexpr platform::Color kBlack = platform::Rgb(0, 0, 0);

void Arrow(platform::Canvas& dc, std::array<Point, 3> head) {
    dc.Polygon(head);
}

}  // namespace

bool LoadTabrixBitmap(uint32_t id, platform::OffscreenSurface& surface) {
    using namespace tabrix;
    if (id != kBitmapYAxis && id != kBitmapXAxis && id != kBitmapCurrentTrace) {
        return false;
    }
    surface.Resize({kBitmapSize, kBitmapSize});
    surface.FillSolidRect({0, 0, kBitmapSize, kBitmapSize}, kWhite);
    const platform::Pen oldPen = surface.SelectPen(platform::Pen::Solid(1, kBlack));
    const platform::Brush oldBrush = surface.SelectBrush(platform::Brush::Solid(kBlack));
    // A new id needs a case here as well as in the check above, or it falls to the Y axis arrow.
    switch (id) {
        case kBitmapCurrentTrace:
            surface.Ellipse({3, 3, 13, 13});
            break;
        case kBitmapXAxis:
            // The stroke at the left, the shaft to the right, the head at its end.
            surface.FillSolidRect({2, 3, 4, 13}, kBlack);
            surface.FillSolidRect({4, 7, 10, 9}, kBlack);
            Arrow(surface, {Point{10, 4}, Point{14, 8}, Point{10, 12}});
            break;
        default:  // kBitmapYAxis
            // The X axis picture turned a quarter: (x, y) becomes (y, 16 - x), so its tip (14, 8)
            // lands at (8, 2).
            surface.FillSolidRect({3, 12, 13, 14}, kBlack);
            surface.FillSolidRect({7, 6, 9, 12}, kBlack);
            Arrow(surface, {Point{4, 6}, Point{8, 2}, Point{12, 6}});
            break;
    }
    surface.SelectBrush(oldBrush);
    surface.SelectPen(oldPen);
    return true;
}

}  // namespace res
