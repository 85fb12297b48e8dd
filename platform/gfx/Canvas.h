#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Brush.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/Primitive.h"
#include "platform/gfx/Region.h"

namespace platform {

class OffscreenSurface;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Draw-text format flags.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_TOP = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_VCENTER = 0x4;
inline constexpr unsigned DT_BOTTOM = 0x8;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_SINGLELINE = 0x20;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_CALCRECT = 0x400;
inline constexpr unsigned DT_NOPREFIX = 0x800;

// Text-out alignment.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// 3-D edges: inner and outer borders, and which sides.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
inline constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr unsigned BF_LEFT = 0x1;
inline constexpr unsigned BF_TOP = 0x2;
inline constexpr unsigned BF_RIGHT = 0x4;
inline constexpr unsigned BF_BOTTOM = 0x8;
inline constexpr unsigned BF_RECT = 0xF;
inline constexpr unsigned BF_MIDDLE = 0x800;
inline constexpr unsigned BF_ADJUST = 0x2000;

// The drawing surface a window paints on, with the framework's device
// context state: selected pen, brush and font, text and background colours,
// background mode, current position, clipping and viewport origin. Every
// operation is resolved into Primitives in device coordinates and handed to
// the backend (Emit): the recording canvas keeps them for tests, for
// off-screen surfaces and for SVG output.
class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // State. Each Select/Set returns the previous value, so callers can put
    // it back as they do with the framework.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& GetPen() const { return state_.pen; }
    const Brush& GetBrush() const { return state_.brush; }
    const Font& GetFont() const { return state_.font; }
    Color SetTextColor(Color color);
    Color SetBkColor(Color color);
    int SetBkMode(int mode);
    unsigned SetTextAlign(unsigned align);
    Color GetTextColor() const { return state_.textColor; }
    Color GetBkColor() const { return state_.bkColor; }
    int GetBkMode() const { return state_.bkMode; }
    // What is drawn from now on belongs to the picture's overlay (see
    // Primitive::overlay); returns the previous setting.
    bool SetOverlay(bool overlay);

    // Saves the whole state; Restore(id) returns to it (and drops later saves).
    int Save();
    bool Restore(int id = -1);

    // Logical point (0, 0) lands on this device point.
    Point SetViewportOrg(Point origin);
    Point GetViewportOrg() const { return state_.viewport; }

    // Clipping, in logical coordinates at the time of the call.
    void IntersectClipRect(const Rect& r);
    void SelectClipRect(const Rect& r);
    void ResetClip();
    // The clip in logical coordinates; nullopt when nothing is clipped.
    std::optional<Rect> GetClipBox() const;

    // Lines and shapes (current pen for outlines, current brush for fills).
    Point MoveTo(int x, int y);
    Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
    void LineTo(int x, int y);
    void LineTo(Point p) { LineTo(p.x, p.y); }
    Point GetCurrentPosition() const { return state_.position; }
    void Polyline(std::span<const Point> points);
    void Polygon(std::span<const Point> points, int fillMode = 1);
    void Rectangle(const Rect& r);
    void Ellipse(const Rect& r);
    void FillRect(const Rect& r, const Brush& brush);
    void FillSolidRect(const Rect& r, Color color);
    // One-pixel border inside the rectangle, in the brush's colour.
    void FrameRect(const Rect& r, const Brush& brush);
    void FillRgn(const Region& region, const Brush& brush);
    void FrameRgn(const Region& region, const Brush& brush);
    void Draw3dRect(const Rect& r, Color topLeft, Color bottomRight);
    // Draws the edge; with BF_ADJUST, r shrinks to what lies inside it.
    void DrawEdge(Rect& r, unsigned edge, unsigned flags);
    void DrawFocusRect(const Rect& r);

    // Text, in the selected font, with the text colour, and on the background
    // colour when the mode is OPAQUE.
    void TextOut(int x, int y, std::string_view text);
    // Lays the text out in r by the DT_ flags; returns the text's height.
    // With DT_CALCRECT nothing is drawn and r becomes the text's box.
    int DrawText(std::string_view text, Rect& r, unsigned format);
    int DrawText(std::string_view text, const Rect& r, unsigned format) {
        Rect copy = r;
        return DrawText(text, copy, format);
    }
    Size GetTextExtent(std::string_view text) const { return state_.font.Extent(text); }
    TextMetrics GetTextMetrics() const { return state_.font.Metrics(); }

    // Copies an off-screen surface's content (or part of it) to this canvas.
    void BitBlt(int x, int y, int width, int height, const OffscreenSurface& source, int srcX,
                int srcY);

protected:
    // Receives each resolved primitive (device coordinates, clip set).
    virtual void Emit(Primitive primitive) = 0;

private:
    struct State {
        Pen pen = Pen::Solid(1, 0);
        Brush brush = Brush::Solid(0xFFFFFF);
        Font font;
        Color textColor = 0;
        Color bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        Point position;
        Point viewport;
        std::optional<Rect> clip;  // device coordinates
        bool overlay = false;
    };

    Point ToDevice(Point p) const { return p + state_.viewport; }
    Rect ToDevice(const Rect& r) const;
    void Send(Primitive p);
    void EmitText(std::string_view text, Point topLeft, std::optional<Rect> clip);
    void FillDevice(const Rect& deviceRect, Color color);

    State state_;
    std::vector<State> saved_;
};

}  // namespace platform
