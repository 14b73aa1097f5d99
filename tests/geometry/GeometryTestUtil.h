// Helpers shared by the geometry tests: polygon builders, exact areas and a simplicity check.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Log.h"
#include "geometry/ComplexSlicer.h"
#include "geometry/Polygon.h"

namespace geomtest {

// Keeps the slicers' error lines off the console and captures them.
class SlicerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }
    LogCapture log;
};

inline PolygonRef Ring(const std::vector<Vec2>& pts) {
    auto p = Polygon::Make();
    for (Vec2 v : pts) p->AddPoint(v);
    return p;
}

// Counter-clockwise axis-aligned box.
inline PolygonRef Box(float x0, float y0, float x1, float y1) {
    return Ring({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline double SignedRingArea(const PointList& pts) {
    double s = 0.0;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        s += (static_cast<double>(pts[j]->vector.x) * pts[i]->vector.y -
              static_cast<double>(pts[i]->vector.x) * pts[j]->vector.y);
    return pts.empty() ? 0.0 : s * 0.5;
}

// Outline area less the holes' areas, in double.
inline double PieceArea(const Polygon& p) {
    double a = std::fabs(SignedRingArea(p.Points()));
    for (const auto& h : p.holesList) a -= std::fabs(SignedRingArea(h->Points()));
    return a;
}

inline double TotalArea(const PolygonList& pieces) {
    double a = 0.0;
    for (const auto& p : pieces) a += PieceArea(*p);
    return a;
}

inline double Orient(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

inline bool ProperCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const double d1 = Orient(a, b, c), d2 = Orient(a, b, d), d3 = Orient(c, d, a), d4 = Orient(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// No two edges of the outline and holes cross properly, and every ring has three or more points.
inline bool IsSimple(const Polygon& p) {
    struct E {
        Vec2 a, b;
    };
    std::vector<E> edges;
    auto add = [&](const PointList& ring) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            edges.push_back({ring[j]->vector, ring[i]->vector});
    };
    if (p.Points().size() < 3) return false;
    add(p.Points());
    for (const auto& h : p.holesList) {
        if (h->Points().size() < 3) return false;
        add(h->Points());
    }
    for (size_t i = 0; i < edges.size(); ++i)
        for (size_t j = i + 1; j < edges.size(); ++j)
            if (ProperCross(edges[i].a, edges[i].b, edges[j].a, edges[j].b)) return false;
    return true;
}

inline bool Contains(const PointList& list, const Vector2fRef& p) {
    for (const auto& q : list)
        if (q == p) return true;
    return false;
}

}  // namespace geomtest
