#include "analysis/dialogs/TraceColumns.h"

#include <algorithm>
#include <array>

using platform::Point;
using platform::Rect;

namespace {

// Markers on neighbouring pixels cover a band between them without a gap.
constexpr int kJoiningGap = 1;

}  // namespace

void TraceColumns::Add(Point p) {
    if (!m_column.empty()) {
        if (p == m_column.back()) {
            return;
        }
        if (p.x != m_column.back().x) {
            EndColumn();
        }
    }
    m_column.push_back(p);
}

void TraceColumns::Finish() {
    if (!m_column.empty()) {
        EndColumn();
    }
}

void TraceColumns::EndColumn() {
    const size_t n = m_column.size();
    size_t lowest = 0;
    size_t highest = 0;
    for (size_t i = 1; i < n; ++i) {
        // Screen y grows downwards: the lowest value has the largest y.
        if (m_column[i].y > m_column[lowest].y) {
            lowest = i;
        }
        if (m_column[i].y < m_column[highest].y) {
            highest = i;
        }
    }
    std::array<size_t, 4> kept{0, std::min(lowest, highest), std::max(lowest, highest), n - 1};
    size_t keptCount = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        if (k > 0 && kept[k] == kept[k - 1]) {
            continue;
        }
        ++keptCount;
        const Point p = m_column[kept[k]];
        if (m_vertices.empty() || m_vertices.back() != p) {
            m_vertices.push_back(p);
        }
    }
    if (keptCount == n) {
        m_markers.insert(m_markers.end(), m_column.begin(), m_column.end());
        m_column.clear();
        return;
    }
    // The markers' pixels in runs: a run with room between its ends is a
    // band; its ends, the first and the last vertex carry the markers.
    const int x = m_column.front().x;
    m_ys.clear();
    for (const Point& p : m_column) {
        m_ys.push_back(p.y);
    }
    std::sort(m_ys.begin(), m_ys.end());
    m_ys.erase(std::unique(m_ys.begin(), m_ys.end()), m_ys.end());
    m_markers.push_back(m_column.front());
    for (size_t i = 0; i < m_ys.size();) {
        size_t j = i;
        while (j + 1 < m_ys.size() && m_ys[j + 1] - m_ys[j] <= kJoiningGap) {
            ++j;
        }
        const int top = m_ys[i];
        const int bottom = m_ys[j];
        if (bottom - top >= 2) {
            m_bands.push_back(Rect{x - m_radius, top, x + m_radius, bottom});
        }
        m_markers.push_back({x, top});
        if (bottom != top) {
            m_markers.push_back({x, bottom});
        }
        i = j + 1;
    }
    m_markers.push_back(m_column.back());
    m_column.clear();
}
