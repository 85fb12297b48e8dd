/*
 * Draws two connection diagrams on a grid of 100 by 100 that is stretched over whatever area the
 * caller passes. Each drawing function first creates a sketch, which clears the area and sets the
 * text state, then adds the shared analyser and lastly its own blocks, tubes and labels. The
 * coordinates must agree between these steps, because tubes meet blocks only through matching grid
 * numbers.
 */
#include "controls/calibration/CalibPictures.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace calib {

namespace {

using platform::Brush;
using platform::Canvas;
using platform::Color;
using platform::Pen;
using platform::Point;
using platform::Rect;

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kGrey = 0xC0C0C0;
constexpr Color kTube = 0x808000;   // teal
constexpr Color kCable = 0x000080;  // dark red
// The lowest byte is red and the highest of the three is blue, so this is red FF, green C0, blue
// 80: a light orange.
constexpr Color kBottle = 0x80C0FF;

// Places the drawing on a 100 x 100 grid over the area.
class Sketch {
public:
    // Painting starts here: creating a sketch wipes the area, so it must come before any other
    // drawing. The canvas is held by reference and must outlive the sketch.
    Sketch(Canvas& dc, const Rect& area) : dc_(dc), area_(area) {
        dc_.FillSolidRect(area_, kWhite);
        dc_.FrameRect(area_, Brush::Solid(kGrey));
        dc_.SetBkMode(platform::TRANSPARENT);
        dc_.SetTextColor(kBlack);
        dc_.SelectFont(platform::Font{"Sans Serif", 9});
    }

    Point At(int x, int y) const {
        // Multiplying before dividing keeps the integer arithmetic precise: with left 20 and width
        // 300, x = 62 gives 20 + 18600 / 100 = 206.
        return {area_.left + x * area_.Width() / 100, area_.top + y * area_.Height() / 100};
    }
    Rect Box(int left, int top, int right, int bottom) const {
        const Point a = At(left, top);
        const Point b = At(right, bottom);
        return {a.x, a.y, b.x, b.y};
    }
    void Block(int left, int top, int right, int bottom, Color fill, const std::string& label) {
        const Rect r = Box(left, top, right, bottom);
        dc_.SelectPen(Pen::Solid(1, kBlack));
        dc_.SelectBrush(Brush::Solid(fill));
        dc_.Rectangle(r);
        // The text follows the rectangle, whose fill would otherwise cover it.
        dc_.DrawText(label, r,
                     platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    }
    void Path(std::initializer_list<Point> grid, Color colour, int width) {
        std::vector<Point> points;
        for (const Point& p : grid) {
            points.push_back(At(p.x, p.y));
        }
        dc_.SelectPen(Pen::Solid(width, colour));
        dc_.Polyline(points);
    }
    void Label(int left, int top, int right, int bottom, const std::string& text) {
        dc_.DrawText(text, Box(left, top, right, bottom),
                     platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE);
    }

private:
    Canvas& dc_;
    Rect area_;
};

// The analyser on the right with its two inlets.
void Analyser(Sketch& s) {
    // The left edge at x = 62 is where both diagrams end their inlet tubes, at y = 40 and y = 72;
    // the two labels sit just above those heights. Moving the block means moving the tubes too.
    s.Block(62, 18, 96, 82, kGrey, "PELNO");
    s.Label(40, 28, 62, 36, "Ref");
    s.Label(40, 60, 62, 68, "An");
}

}  // namespace

void DrawCO2CheckPiping(Canvas& dc, const Rect& area) {
    Sketch s(dc, area);
    Analyser(s);
    // The bottle with its regulator.
    s.Block(6, 40, 22, 90, kBottle, "CO2");
    // The regulator stands on the bottle's top edge at y = 40, and the tube below starts at the
    // middle of its own top, (14, 32).
    s.Block(10, 32, 18, 40, kGrey, "");
    // From the regulator to the T-piece, then to both inlets.
    s.Path({{14, 32}, {14, 24}, {32, 24}, {32, 56}}, kTube, 3);
    s.Path({{32, 40}, {62, 40}}, kTube, 3);
    s.Path({{32, 56}, {32, 72}, {62, 72}}, kTube, 3);
    // The surplus goes to air.
    s.Path({{32, 72}, {32, 92}}, kTube, 3);
    s.Label(34, 84, 60, 96, "Vent");
    s.Label(20, 4, 56, 14, "T-Piece");
    // A thin pointer leads from the label down to just above the branch at (32, 40).
    s.Path({{34, 14}, {33, 38}}, kBlack, 1);
}

void DrawH2OCheckConnections(Canvas& dc, const Rect& area) {
    Sketch s(dc, area);
    Analyser(s);
    s.Block(4, 30, 34, 80, kBottle, "Calibrator");
    // The electrical connection comes first.
    s.Path({{19, 30}, {19, 10}, {79, 10}, {79, 18}}, kCable, 2);
    s.Label(30, 1, 70, 9, "Electrical");
    // Then its air to the inlets.
    s.Path({{34, 40}, {62, 40}}, kTube, 3);
    s.Path({{34, 72}, {62, 72}}, kTube, 3);
}

}  // namespace calib
