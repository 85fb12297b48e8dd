#pragma once

#include <vector>

#include "platform/gfx/Geometry.h"

// A trace of the time view reduced to a screen's worth of points. The
// vertices come in x order, one pixel column after another; of each column
// it keeps the first, the lowest, the highest and the last, in the order they
// came: a line through these sets the same pixels as a line through all of
// them (inside a column the line runs up and down between the extremes, and
// each column is joined to the next from its last vertex to the next one's
// first). A marker sits on each vertex: where a column holds more vertices
// than it keeps, the markers of the vertices between become bands, the
// ground that their circles cover, with markers at each band's ends.
class TraceColumns {
public:
    // The radius of the markers.
    explicit TraceColumns(int radius) : m_radius(radius) {}

    // The next vertex; one equal to the one before adds nothing.
    void Add(platform::Point p);
    // The last column.
    void Finish();

    const std::vector<platform::Point>& Vertices() const { return m_vertices; }
    // Filled in the markers' brush, under the markers.
    const std::vector<platform::Rect>& Bands() const { return m_bands; }
    const std::vector<platform::Point>& Markers() const { return m_markers; }

private:
    void EndColumn();

    int m_radius;
    std::vector<platform::Point> m_column;
    std::vector<int> m_ys;
    std::vector<platform::Point> m_vertices;
    std::vector<platform::Rect> m_bands;
    std::vector<platform::Point> m_markers;
};
