#pragma once

#include <map>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/OffscreenSurface.h"

// Draws the labels that mark where a measurement began and ended on the
// live trace: small flags stacked in rows from the top of the chart, each
// with a light-blue line down to the plot's bottom at its sample.
class CFluorMarkerPainter {
public:
    // Label bitmaps, 80 x 14: the start label on the left half (a green tip
    // at its right end), the end label on the right half (a red tip at its
    // left end); what lies outside the labels is transparent.
    static constexpr int kBitmapPhiPsii = 201;
    static constexpr int kBitmapFo = 204;
    static constexpr int kBitmapFs = 205;
    static constexpr int kBitmapFvFm = 206;
    static constexpr int kBitmapFoPrime = 207;
    static constexpr int kBitmapPhiPsr = 221;
    static constexpr int kBitmapError = 223;
    static constexpr int kBitmapWidth = 80;
    static constexpr int kLabelWidth = kBitmapWidth / 2;
    static constexpr int kLabelHeight = 14;
    static constexpr int kRowStep = 17;
    static constexpr int kTopRow = 6;

    CFluorMarkerPainter();
    CFluorMarkerPainter(const CFluorMarkerPainter&) = delete;
    CFluorMarkerPainter& operator=(const CFluorMarkerPainter&) = delete;
    virtual ~CFluorMarkerPainter() = default;

    void Reset();

    // The labels of a measurement's start or end at x; a paired
    // measurement's own label goes with the first phase's start and the
    // second phase's end, the error label below the end of a measurement
    // with a marker.
    void DrawStart(platform::Canvas& dc, int x, int type, int phase, int plotBottom);
    void DrawEnd(platform::Canvas& dc, int x, int type, int phase, int marker, int plotBottom);

    // The bitmap of a calculation type, 0 for a type without one.
    static int BitmapOf(int type);
    const platform::OffscreenSurface* Bitmap(int id) const;

    int GetRowY() const { return m_iRowY; }
    int GetLastRight() const { return m_iLastRight; }
    const platform::Rect& GetLastRect() const { return m_lastRect; }

private:
    // The rectangle of a label at x: in the row it fits, or one row below
    // the last one.
    platform::Rect Place(int x, bool start, bool below, int plotBottom);
    void Label(platform::Canvas& dc, int bitmap, bool start, int x, bool below, int plotBottom);

    std::map<int, platform::OffscreenSurface> m_bitmaps;
    int m_iRowY = -1;
    int m_iLastRight = -1;
    platform::Rect m_lastRect{-1, -1, -1, -1};
};
