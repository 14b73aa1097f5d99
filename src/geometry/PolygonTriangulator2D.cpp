// PolygonTriangulator2D: ring preparation and the conversion to the triangulator's input.
#include "geometry/PolygonTriangulator2D.h"

#include <algorithm>
#include <cmath>

#include "geometry/AdvancedTriangulator.h"
#include "geometry/Pair3f.h"

MeshData PolygonTriangulator2D::Triangulate(Polygon& polygon, Vec2 uvScale, float precision) {
    PreparePolygon(polygon, precision);
    for (const PolygonRef& hole : polygon.holesList) PreparePolygon(*hole, precision);
    return TriangulateAdvanced(polygon, uvScale);
}

void PolygonTriangulator2D::PreparePolygon(Polygon& polygon, float precision) {
    const std::vector<Pair3f> triples = Pair3f::GetList(polygon.Points(), true);
    const size_t n = triples.size();
    // x of each middle point, for a cheap first test; refreshed whenever points move.
    std::vector<float> xs(n);
    auto refresh = [&] {
        for (size_t i = 0; i < n; ++i) xs[i] = triples[i].B->vector.x;
    };
    refresh();
    // Usually no two points are that close: a sweep over the points sorted by x shows it in n log n, and
    // only then is the pairwise pass (whose moves depend on its order) run.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    auto sortKey = [&](size_t i) { return std::isnan(xs[i]) ? INFINITY : xs[i]; };  // keeps the order strict
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sortKey(a) < sortKey(b); });
    bool anyClose = false;
    for (size_t k = 0; k < n && !anyClose; ++k)
        for (size_t m = k + 1; m < n && !(sortKey(order[m]) - sortKey(order[k]) > 2.0f * precision); ++m) {
            const Pair3f& a = triples[order[k]];
            const Pair3f& b = triples[order[m]];
            if (a.B != b.B && Vector2f::Distance(*a.B, *b.B) < precision) {
                anyClose = true;
                break;
            }
        }
    if (!anyClose) return;
    auto separate = [](const Pair3f& t) {
        t.B->Push(Vector2f::Atan2(*t.A, *t.B), 0.001f);
        t.B->Push(Vector2f::Atan2(*t.B, *t.C), -0.001f);
    };
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // Points this far apart on one axis are never within precision.
            if (std::fabs(xs[i] - xs[j]) > 2.0f * precision) continue;
            const Pair3f& a = triples[i];
            const Pair3f& b = triples[j];
            if (a.B == b.B || Vector2f::Distance(*a.B, *b.B) >= precision) continue;
            separate(a);
            separate(b);
            refresh();
        }
    }
}

namespace {

void AddVertex(Vec2 p, Vec2 uvScale, std::vector<Vec3f>& vertices, std::vector<Vec2>& uvs) {
    vertices.push_back({p.x, p.y, 0.0f});
    uvs.push_back({p.x / uvScale.x + 0.5f, p.y / uvScale.y + 0.5f});
}

}  // namespace

MeshData PolygonTriangulator2D::TriangulateAdvanced(Polygon& polygon, Vec2 uvScale) {
    polygon.Normalize();
    AdvancedTriangulator::Polygon input;
    auto convert = [&](const PointList& ring, std::vector<Vec3f>& vertices, std::vector<Vec2>& uvs) {
        vertices.reserve(ring.size());
        uvs.reserve(ring.size());
        for (const Vector2fRef& p : ring) AddVertex(p->vector, uvScale, vertices, uvs);
    };
    convert(polygon.Points(), input.outside, input.outsideUVs);
    for (const PolygonRef& hole : polygon.holesList) {
        input.holes.emplace_back();
        input.holesUVs.emplace_back();
        convert(hole->Points(), input.holes.back(), input.holesUVs.back());
    }
    return AdvancedTriangulator::CreateMesh(input);
}

MeshData PolygonTriangulator2D::FromTriangles(const std::vector<Vec2>& points,
                                              const std::vector<int>& counterClockwise, Vec2 uvScale) {
    AdvancedTriangulator::Polygon input;
    for (Vec2 p : points) AddVertex(p, uvScale, input.outside, input.outsideUVs);
    std::vector<int> clockwise(
        counterClockwise.begin(),
        counterClockwise.end() - static_cast<std::ptrdiff_t>(counterClockwise.size() % 3));
    for (size_t t = 0; t < clockwise.size(); t += 3) std::swap(clockwise[t + 1], clockwise[t + 2]);
    return AdvancedTriangulator::CreateMesh(input, clockwise);
}
