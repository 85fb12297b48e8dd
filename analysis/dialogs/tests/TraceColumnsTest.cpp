// A trace reduced to a screen's worth of points draws what all its points
// draw: per pixel column the same extremes, the columns joined from the same
// last vertex to the same first one, and markers on the same ground.
#include "analysis/dialogs/TraceColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Point;
using platform::Rect;

struct Column {
    Point first;
    Point last;
    int top = 0;
    int bottom = 0;
    bool operator==(const Column&) const = default;
};

// What a line through the vertices sets in each column.
std::map<int, Column> Columns(const std::vector<Point>& vertices) {
    std::map<int, Column> columns;
    for (const Point& p : vertices) {
        auto [it, added] = columns.try_emplace(p.x, Column{p, p, p.y, p.y});
        it->second.last = p;
        it->second.top = std::min(it->second.top, p.y);
        it->second.bottom = std::max(it->second.bottom, p.y);
    }
    return columns;
}

// The vertices as drawn before: all of them, a repeat of the one before
// left out.
std::vector<Point> AllVertices(const std::vector<Point>& points) {
    std::vector<Point> all;
    for (const Point& p : points) {
        if (all.empty() || all.back() != p) {
            all.push_back(p);
        }
    }
    return all;
}

// A column of n points that wander up and down over about `spread` pixels.
std::vector<Point> Noisy(int columns, int perColumn, int spread) {
    std::vector<Point> points;
    unsigned seed = 7;
    for (int x = 0; x < columns; ++x) {
        for (int i = 0; i < perColumn; ++i) {
            seed = seed * 1103515245u + 12345u;
            points.push_back({100 + x, 200 + x % 9 + static_cast<int>((seed >> 16) % spread)});
        }
    }
    return points;
}

TEST(TraceColumns, DrawWhatAllThePointsDraw) {
    struct Case {
        std::string what;
        std::vector<Point> points;
        // Bands, at least this many where the noise may leave a gap.
        size_t bands;
        bool atLeast = false;
    };
    const Case cases[] = {
        {"one point a column", {{0, 5}, {1, 7}, {2, 3}, {3, 3}}, 0},
        {"repeats of a point", {{0, 5}, {0, 5}, {1, 7}, {1, 7}, {1, 5}}, 0},
        {"a dense column",
         {{10, 30}, {10, 25}, {10, 40}, {10, 20}, {10, 33}, {10, 22}, {10, 21}, {10, 24},
          {10, 23}, {10, 26}, {10, 27}, {10, 28}, {10, 29}, {10, 31}, {10, 32}, {10, 34},
          {10, 35}, {10, 36}, {10, 37}, {10, 38}, {10, 39}, {10, 31}, {11, 12}},
         1},
        {"a column of scattered pixels",
         {{4, 0}, {4, 10}, {4, 20}, {4, 11}, {4, 30}, {4, 2}, {5, 50}},
         0},
        {"four points a column, the lowest first", {{0, 9}, {0, 1}, {0, 5}, {0, 4}, {1, 0}}, 0},
        {"a long noisy trace", Noisy(300, 40, 8), 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TraceColumns columns(3);
        for (const Point& p : c.points) {
            columns.Add(p);
        }
        columns.Finish();
        const std::vector<Point> all = AllVertices(c.points);
        const std::vector<Point>& kept = columns.Vertices();

        // The same extremes in each column, and the same first and last
        // vertex, so the joins between columns are the same lines.
        EXPECT_EQ(Columns(kept), Columns(all));
        // Kept in the order they came: a subsequence of all of them.
        auto at = all.begin();
        for (const Point& p : kept) {
            at = std::find(at, all.end(), p);
            ASSERT_NE(at, all.end()) << p.x << "," << p.y;
        }
        EXPECT_LE(kept.size(), 4 * Columns(all).size());

        // Markers: each on a vertex; each vertex has one or lies in a band of
        // its column, and every row of a band holds a vertex, so the band
        // covers what their circles cover.
        const std::set<std::pair<int, int>> vertexPixels = [&] {
            std::set<std::pair<int, int>> s;
            for (const Point& p : all) {
                s.insert({p.x, p.y});
            }
            return s;
        }();
        std::set<std::pair<int, int>> covered;
        for (const Point& m : columns.Markers()) {
            EXPECT_TRUE(vertexPixels.count({m.x, m.y})) << m.x << "," << m.y;
            covered.insert({m.x, m.y});
        }
        if (c.atLeast) {
            EXPECT_GE(columns.Bands().size(), c.bands);
        } else {
            EXPECT_EQ(columns.Bands().size(), c.bands);
        }
        for (const Rect& band : columns.Bands()) {
            const int x = band.left + 3;
            EXPECT_EQ(band.Width(), 6);
            for (int y = band.top; y <= band.bottom; ++y) {
                EXPECT_TRUE(vertexPixels.count({x, y})) << x << "," << y;
                covered.insert({x, y});
            }
            EXPECT_TRUE(covered.count({x, band.top}) && covered.count({x, band.bottom}));
        }
        EXPECT_EQ(covered, vertexPixels);
        // The ends of each band carry markers.
        for (const Rect& band : columns.Bands()) {
            const auto& mk = columns.Markers();
            const int x = band.left + 3;
            EXPECT_NE(std::find(mk.begin(), mk.end(), Point{x, band.top}), mk.end());
            EXPECT_NE(std::find(mk.begin(), mk.end(), Point{x, band.bottom}), mk.end());
        }
    }
}

}  // namespace
