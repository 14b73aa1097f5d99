// Polygon: containment, orientation, area, bounds, hole crossings and the preset and collider shapes.
#include "geometry/Polygon.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "geometry/MathHelper.h"

namespace {
// Answers containment, winding, area and crossing questions about an outline with holes, and
// builds preset polygons. Containment, area, Normalize and ToOffset recurse through holesList, so
// a hole's own holes count too and no polygon may end up inside its own hole tree. The makers fill
// a fresh polygon point by point and leave the winding as built, so code that needs clockwise
// rings calls Normalize first. ToOffset and Normalize work on the shared points and lists in
// place, which every holder of them sees.
constexpr float kDeg2Rad = 0.0174532924f;
// Beyond this the single-precision angle sum stops advancing near 360 and the loop would never end.
constexpr int kMaxRoundVertices = 1 << 16;
int RoundVertices(int pointsCount) {
    if (pointsCount < 1) pointsCount = Polygon::defaultCircleVerticesCount;
    return std::clamp(pointsCount, 1, kMaxRoundVertices);
}
}  // namespace

bool Polygon::PointInPoly(Vec2 point) const {
    if (PointInHole(point)) return false;
    return MathHelper::PointInPoly(point, *pointsList);
}

// Recurses through the hole's PointInPoly. With nested squares of half-width 5, 3 and 1, the point
// (0, 0) lies in the innermost, so the middle one does not contain it; nullptr comes back and the
// outermost PointInPoly decides by its outline alone.
PolygonRef Polygon::PointInHole(Vec2 point) const {
    for (const auto& hole : holesList)
        if (hole->PointInPoly(point)) return hole;
    return nullptr;
}

bool Polygon::PolyInPoly(const Polygon& poly) const {
    for (const auto& hole : holesList)
        if (MathHelper::PolyIntersectPoly(*poly.pointsList, *hole->pointsList)) return false;
    return MathHelper::PolyInPoly(*pointsList, *poly.pointsList);
}

PolygonRef Polygon::ToOffset(const Vector2f& pos) {
    // The result adopts this same list, so moving the points below moves the result as well. Each
    // point object must occur once in the tree, or it is shifted twice.
    auto result = Make(pointsList);
    for (auto& p : *pointsList) p->Inc(pos);
    for (auto& hole : holesList) result->AddHole(hole->ToOffset(pos));
    return result;
}

bool Polygon::IsClockwise() const {
    const PointList& pts = *pointsList;
    const size_t n = pts.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i == 0 ? n - 1 : i - 1]->vector;
        const Vec2 b = pts[i]->vector;
        // Twice the trapezoid area under each edge, starting with the closing edge. The ring
        // (0,0), (0,1), (1,1), (1,0) sums to 2, so it is clockwise with y up; an empty or flat
        // ring sums to 0 and counts as not clockwise.
        sum += (static_cast<double>(b.x) - a.x) * (static_cast<double>(b.y) + a.y);
    }
    return sum > 0.0;
}

void Polygon::Normalize() {
    if (!IsClockwise()) std::reverse(pointsList->begin(), pointsList->end());
    for (auto& hole : holesList) hole->Normalize();
}

float Polygon::GetArea() const {
    const PointList& pts = *pointsList;
    const size_t n = pts.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i == 0 ? n - 1 : i - 1]->vector;
        const Vec2 b = pts[i]->vector;
        area += (b.x - a.x) * (b.y + a.y) * 0.5f;
    }
    for (const auto& hole : holesList) area -= hole->GetArea();
    return std::fabs(area);
}

Rect2f Polygon::GetBounds() const { return MathHelper::GetListBounds(*pointsList); }

PolygonList Polygon::LineIntersectHoles(const Pair2f& pair) const {
    PolygonList result;
    for (const auto& hole : holesList)
        if (MathHelper::LineIntersectPoly(pair, *hole->pointsList)) result.push_back(hole);
    return result;
}

bool Polygon::SliceIntersectPoly(const PointList& slice) const {
    if (MathHelper::SliceIntersectPoly(slice, *pointsList)) return true;
    for (const auto& hole : holesList)
        if (MathHelper::SliceIntersectPoly(slice, *hole->pointsList)) return true;
    return false;
}

PolygonList Polygon::SliceIntersectHoles(const PointList& slice) const {
    PolygonList result;
    for (const auto& hole : holesList)
        if (MathHelper::SliceIntersectPoly(slice, *hole->pointsList)) result.push_back(hole);
    return result;
}

// The result is grouped by ring, not sorted along the slice, so a caller that needs cut order has
// to sort it.
PointList Polygon::GetListSliceIntersectPoly(const Pair2f& slice) const {
    PointList result = MathHelper::GetListLineIntersectPoly(slice, *pointsList);
    for (const auto& hole : holesList) {
        PointList more = MathHelper::GetListLineIntersectPoly(slice, *hole->pointsList);
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

PolygonRef Polygon::Create(PolygonType type, float size) {
    auto result = Make();
    switch (type) {
        case PolygonType::Rectangle:
            // Here size is half the side: size 1 spans -1 to 1 on both axes. The corners run
            // counter-clockwise, unlike those of CreateBox.
            result->AddPoint(-size, -size);
            result->AddPoint(size, -size);
            result->AddPoint(size, size);
            result->AddPoint(-size, size);
            break;
        case PolygonType::Circle: {
            const float step = 360.0f / static_cast<float>(RoundVertices(defaultCircleVerticesCount));
            for (float a = 0.0f; a < 360.0f; a += step)
                result->AddPoint(size * std::cos(a * kDeg2Rad), size * std::sin(a * kDeg2Rad));
            break;
        }
        case PolygonType::Pentagon: {
            static constexpr Vec2 kPentagon[] = {{0.0f, 1.0f},
                                                 {-0.9510565f, 0.309017f},
                                                 {-0.5877852f, -0.8090171f},
                                                 {0.5877854f, -0.8090169f},
                                                 {0.9510565f, 0.3090171f}};
            // The table holds corners on the unit circle, so size is the distance from the centre
            // to a corner.
            for (Vec2 v : kPentagon) result->AddPoint(v * size);
            break;
        }
        case PolygonType::Hexagon:
            // Starting at 1 degree turns the hexagon slightly, so no edge is exactly horizontal.
            // The fixed list gives six corners whatever the rounding.
            for (float a : {1.0f, 61.0f, 121.0f, 181.0f, 241.0f, 301.0f})
                result->AddPoint(size * std::cos(a * kDeg2Rad), size * std::sin(a * kDeg2Rad));
            break;
    }
    return result;
}

PolygonRef Polygon::CreateFromPaths(const std::vector<std::vector<Vec2>>& paths, Vec2 offset) {
    auto result = Make();
    if (paths.empty()) return result;
    for (Vec2 v : paths[0]) result->AddPoint(v + offset);
    for (size_t i = 1; i < paths.size(); ++i) {
        auto hole = Make();
        for (Vec2 v : paths[i]) hole->AddPoint(v + offset);
        // Tested against the holes accepted so far, so path order matters: a path crossing an
        // earlier hole's outline is refused.
        if (result->PolyInPoly(*hole))
            result->AddHole(hole);
        else
            Log::Error("Path is not a hole");
    }
    return result;
}

PolygonRef Polygon::CreateBox(Vec2 size, Vec2 offset) {
    auto result = Make();
    // Takes the full size, so (2, 2) reaches 1 to each side of offset. The corners run clockwise.
    const Vec2 h = size * 0.5f;
    result->AddPoint(Vec2{-h.x, -h.y} + offset);
    result->AddPoint(Vec2{-h.x, h.y} + offset);
    result->AddPoint(Vec2{h.x, h.y} + offset);
    result->AddPoint(Vec2{h.x, -h.y} + offset);
    return result;
}

PolygonRef Polygon::CreateCircle(float radius, Vec2 offset, int pointsCount) {
    pointsCount = RoundVertices(pointsCount);
    auto result = Make();
    // A count of 4 gives a step of 90 and points at 0, 90, 180 and 270 degrees; 360 is left out
    // because it would repeat the first point.
    const float step = 360.0f / static_cast<float>(pointsCount);
    for (float a = 0.0f; a < 360.0f; a += step)
        result->AddPoint(Vec2{radius * std::cos(a * kDeg2Rad), radius * std::sin(a * kDeg2Rad)} + offset);
    return result;
}

PolygonRef Polygon::CreateCapsule(Vec2 size, int direction, Vec2 offset, Vec2 localScale, int pointsCount) {
    pointsCount = RoundVertices(pointsCount);
    auto result = Make();
    const float step = 360.0f / static_cast<float>(pointsCount);
    Vec2 r = size * 0.5f;
    if (direction == 0) {
        r.x *= localScale.x / localScale.y;
        // Half the length of the straight part. Size (2, 6) at scale (1, 1) gives radius 1 and h
        // 2, so the shape reaches 3 up and down. When the width is not below the height, h is 0
        // and the two arcs form one circle.
        const float h = size.x < size.y ? (size.y - size.x) * 0.5f : 0.0f;
        float a = 0.0f;
        for (; a < 180.0f; a += step)
            result->AddPoint(Vec2{r.x * std::cos(a * kDeg2Rad), h + r.x * std::sin(a * kDeg2Rad)} + offset);
        // The angle carries on from the upper arc, so the spacing stays even. Changing from +h to
        // -h leaves the gaps that become the straight sides.
        for (; a < 360.0f; a += step)
            result->AddPoint(Vec2{r.x * std::cos(a * kDeg2Rad), r.x * std::sin(a * kDeg2Rad) - h} + offset);
    } else if (direction == 1) {
        r.y *= localScale.y / localScale.x;
        const float h = size.y < size.x ? (size.x - size.y) * 0.5f : 0.0f;
        // Starting at -90 puts the whole right-hand arc in the first loop and the left-hand one in
        // the second.
        float a = -90.0f;
        for (; a < 90.0f; a += step)
            result->AddPoint(Vec2{h + r.y * std::cos(a * kDeg2Rad), r.y * std::sin(a * kDeg2Rad)} + offset);
        for (; a < 270.0f; a += step)
            result->AddPoint(Vec2{r.y * std::cos(a * kDeg2Rad) - h, r.y * std::sin(a * kDeg2Rad)} + offset);
    }
    return result;
}
