// PolygonTriangulator2D: ring preparation and the conversion to the triangulator's input.
#include "geometry/PolygonTriangulator2D.h"

#include <cmath>

#include "geometry/AdvancedTriangulator.h"
#include "geometry/Pair3f.h"

MeshData PolygonTriangulator2D::Triangulate(Polygon& polygon, Vec2f uvScale) {
    PreparePolygon(polygon);
    for (const PolygonRef& hole : polygon.holesList) PreparePolygon(*hole);
    return TriangulateAdvanced(polygon, uvScale);
}

void PolygonTriangulator2D::PreparePolygon(Polygon& polygon) {
    const std::vector<Pair3f> triples = Pair3f::GetList(polygon.Points(), true);
    auto separate = [](const Pair3f& t) {
        t.B->Push(Vector2f::Atan2(*t.A, *t.B), 0.001f);
        t.B->Push(Vector2f::Atan2(*t.B, *t.C), -0.001f);
    };
    for (const Pair3f& a : triples) {
        for (const Pair3f& b : triples) {
            if (a.B == b.B) continue;
            // Cheap reject first: points this far apart on one axis are never within precision.
            if (std::fabs(a.B->vector.x - b.B->vector.x) > 2.0f * precision) continue;
            if (Vector2f::Distance(*a.B, *b.B) >= precision) continue;
            separate(a);
            separate(b);
        }
    }
}

MeshData PolygonTriangulator2D::TriangulateAdvanced(Polygon& polygon, Vec2f uvScale) {
    polygon.Normalize();
    AdvancedTriangulator::Polygon input;
    auto convert = [&](const PointList& ring, std::vector<Vec3f>& vertices, std::vector<Vec2f>& uvs) {
        vertices.reserve(ring.size());
        uvs.reserve(ring.size());
        for (const Vector2fRef& p : ring) {
            vertices.push_back({p->vector.x, p->vector.y, 0.0f});
            uvs.push_back({p->vector.x / uvScale.x + 0.5f, p->vector.y / uvScale.y + 0.5f});
        }
    };
    convert(polygon.Points(), input.outside, input.outsideUVs);
    for (const PolygonRef& hole : polygon.holesList) {
        input.holes.emplace_back();
        input.holesUVs.emplace_back();
        convert(hole->Points(), input.holes.back(), input.holesUVs.back());
    }
    return AdvancedTriangulator::CreateMesh(input);
}
