// Boost.Geometry as the test oracle: polygons converted from the kit's, validity, areas, half-plane cuts.
#pragma once
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <vector>

#include "geometry/Polygon.h"

namespace oracle {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, true, false>;  // clockwise, open rings
using BMulti = bg::model::multi_polygon<BPolygon>;

inline BPolygon FromPolygon(const Polygon& p) {
    BPolygon out;
    for (const auto& v : p.Points()) out.outer().push_back(BPoint(v->GetX(), v->GetY()));
    for (const auto& h : p.holesList) {
        out.inners().emplace_back();
        for (const auto& v : h->Points()) out.inners().back().push_back(BPoint(v->GetX(), v->GetY()));
    }
    bg::correct(out);
    return out;
}

// Valid for Boost (OGC) and free of the touching rings OGC allows: no coordinate used twice and no vertex
// lying on another edge.
inline bool IsStrictlyValid(const Polygon& p) {
    if (!bg::is_valid(FromPolygon(p))) return false;
    struct E {
        Vec2 a, b;
    };
    std::vector<Vec2> verts;
    std::vector<E> edges;
    auto add = [&](const PointList& ring) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            verts.push_back(ring[i]->vector);
            edges.push_back({ring[j]->vector, ring[i]->vector});
        }
    };
    add(p.Points());
    for (const auto& h : p.holesList) add(h->Points());
    std::vector<std::pair<float, float>> sorted;
    for (Vec2 v : verts) sorted.emplace_back(v.x, v.y);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    // Edges bucketed by a grid over the bounds, so large sets stay quick.
    float minX = sorted.front().first, maxX = sorted.back().first, minY = 1e30f, maxY = -1e30f;
    for (Vec2 v : verts) minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    const int g = 64;
    const float sx = (maxX - minX) / g + 1e-30f, sy = (maxY - minY) / g + 1e-30f;
    auto cell = [&](float x, float y) {
        const int cx = std::clamp(static_cast<int>((x - minX) / sx), 0, g - 1);
        const int cy = std::clamp(static_cast<int>((y - minY) / sy), 0, g - 1);
        return cy * g + cx;
    };
    std::vector<std::vector<size_t>> grid(g * g);
    for (size_t e = 0; e < edges.size(); ++e) {
        const int c0 = cell(std::min(edges[e].a.x, edges[e].b.x), std::min(edges[e].a.y, edges[e].b.y));
        const int c1 = cell(std::max(edges[e].a.x, edges[e].b.x), std::max(edges[e].a.y, edges[e].b.y));
        for (int cy = c0 / g; cy <= c1 / g; ++cy)
            for (int cx = c0 % g; cx <= c1 % g; ++cx) grid[cy * g + cx].push_back(e);
    }
    for (Vec2 v : verts)
        for (size_t e : grid[cell(v.x, v.y)]) {
            const E& ed = edges[e];
            if (ed.a == v || ed.b == v) continue;
            const double o = (static_cast<double>(ed.b.x) - ed.a.x) * (static_cast<double>(v.y) - ed.a.y) -
                             (static_cast<double>(ed.b.y) - ed.a.y) * (static_cast<double>(v.x) - ed.a.x);
            if (o == 0.0 && v.x >= std::min(ed.a.x, ed.b.x) && v.x <= std::max(ed.a.x, ed.b.x) &&
                v.y >= std::min(ed.a.y, ed.b.y) && v.y <= std::max(ed.a.y, ed.b.y))
                return false;
        }
    return true;
}

inline bool IsValid(const Polygon& p) { return IsStrictlyValid(p); }

// The part of p left of the directed line a -> b (a big square on that side of the line).
inline double AreaLeftOf(const BPolygon& p, BPoint a, BPoint b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len = std::hypot(dx, dy);
    const double ux = dx / len * 1e4, uy = dy / len * 1e4;
    BPolygon half;
    // a - u, a + u along the line, then out to the left (normal (-uy, ux)).
    half.outer() = {BPoint(a.x() - ux, a.y() - uy), BPoint(a.x() - ux - uy, a.y() - uy + ux),
                    BPoint(a.x() + ux - uy, a.y() + uy + ux), BPoint(a.x() + ux, a.y() + uy)};
    bg::correct(half);
    BMulti out;
    bg::intersection(p, half, out);
    return bg::area(out);
}

}  // namespace oracle
