#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/OffscreenSurface.h"

struct KflDefinition;
namespace platform {
class Window;
}

// One point of the Pn plot: the Pn the host handed over at the start of a
// phiPSII measurement, its results and its status byte.
struct PnPoint {
    float pn = 0.0f;
    float phiPsii = 0.0f;
    float etr = 0.0f;
    uint8_t status = 0;
};

// Net photosynthesis against phiPSII or ETR, one point per completed
// phiPSII measurement. The axes come from the definition's graph options;
// the drawing is cached and only new points are added to it.
class CPnPlot {
public:
    static constexpr int kCapacity = 1000;
    // Points dropped at once when the plot is full.
    static constexpr int kDropped = 10;
    static constexpr int kAxisPhiPsii = 0;
    static constexpr int kAxisEtr = 1;

    virtual ~CPnPlot() = default;

    // The axes and the horizontal choice of a definition; an axis whose two
    // ends are equal keeps its default range.
    void SetOptions(const KflDefinition& definition);
    // 1, or 0 when no room can be had for the points.
    int AddPoint(float pn, float phiPsii, float etr, uint8_t status);
    // Draws the points not yet drawn onto the cached image, made afresh
    // (axes first) when there is none or the area's size changed.
    void Draw(const platform::Window& window, const platform::Rect& area);
    void DiscardImage();
    void ToggleAxis();
    // "Pn/PSII" or "Pn/ETR": this plot's title, or with other 1 the other's.
    std::string Title(int other) const;
    // The title on the button, its right edge x right of the plot's right
    // edge and its top at y + 4.
    void PlaceTitle(platform::Window& button, int x, int y) const;
    void FreePoints();

    int GetCount() const { return m_iCount; }
    const PnPoint& GetPoint(int index) const { return m_points[static_cast<size_t>(index)]; }
    int GetPointsDrawn() const { return m_iDrawn; }
    int GetAxisChoice() const { return m_iAxis; }
    const platform::Rect& GetPlotRect() const { return m_plot; }
    bool HasImage() const { return m_bImage; }
    const platform::OffscreenSurface& Image() const { return m_image; }
    // Where a point is drawn: within the plot rectangle, a value beyond an
    // axis at its edge.
    platform::Point PlacePoint(const PnPoint& point) const;

private:
    struct Axis {
        float minimum;
        float maximum;
        float scale = 1.0f;
    };
    void DrawAxes(const platform::Rect& area);
    const Axis& Horizontal() const { return m_iAxis == kAxisEtr ? m_etr : m_phiPsii; }

    platform::OffscreenSurface m_image;
    bool m_bImage = false;
    std::vector<PnPoint> m_points;
    Axis m_pn{-100.0f, 100.0f};
    Axis m_phiPsii{0.0f, 0.85f};
    Axis m_etr{0.0f, 100.0f};
    int m_iCount = 0;
    int m_iDrawn = 0;
    int m_iAxis = kAxisPhiPsii;
    platform::Rect m_plot{0, 0, 10, 10};
};
