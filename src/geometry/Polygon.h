// Polygon: an outline with holes. Point lists are shared (a polygon built "over" a list adopts it), holes
// are shared Polygon objects, and points are shared Vector2f objects compared by identity.
// Reading a scene object's colliders lives outside this library; it builds on the pure shape makers here.
#pragma once
#include <memory>
#include <vector>

#include "base/EnumNames.h"
#include "geometry/Pair2f.h"
#include "geometry/Rect2f.h"
#include "geometry/Vector2f.h"

class Polygon;
using PolygonRef = std::shared_ptr<Polygon>;
using PolygonList = std::vector<PolygonRef>;

class Polygon {
public:
    enum class ColliderType { Polygon = 0, Box = 1, Circle = 2, Capsule = 3, None = 4 };
    enum class PolygonType { Rectangle = 0, Circle = 1, Pentagon = 2, Hexagon = 3 };
    static constexpr auto kPolygonTypeNames =
        MakeEnumNames<PolygonType>("Rectangle", "Circle", "Pentagon", "Hexagon");

    static constexpr int defaultCircleVerticesCount = 25;

    PointListRef pointsList;  // the outline, closed implicitly
    PolygonList holesList;

    Polygon() : pointsList(std::make_shared<PointList>()) {}
    // Adopts that very list (no copy).
    explicit Polygon(PointListRef list)
        : pointsList(list ? std::move(list) : std::make_shared<PointList>()) {}
    // A polygon over a new list holding these point objects.
    explicit Polygon(PointList points) : pointsList(std::make_shared<PointList>(std::move(points))) {}

    static PolygonRef Make() { return std::make_shared<Polygon>(); }
    static PolygonRef Make(PointListRef list) { return std::make_shared<Polygon>(std::move(list)); }
    static PolygonRef Make(PointList points) { return std::make_shared<Polygon>(std::move(points)); }

    PointList& Points() { return *pointsList; }
    const PointList& Points() const { return *pointsList; }

    void AddPoint(Vector2fRef point) { pointsList->push_back(std::move(point)); }
    void AddPoint(Vec2 v) { pointsList->push_back(MakePoint(v)); }
    void AddPoint(float x, float y) { pointsList->push_back(MakePoint(x, y)); }
    void AddPoints(const PointList& list) { pointsList->insert(pointsList->end(), list.begin(), list.end()); }
    void AddHole(PolygonRef hole) { holesList.push_back(std::move(hole)); }

    // Inside the outline and in no hole (a hole's own holes count as material again).
    bool PointInPoly(const Vector2f& point) const { return PointInPoly(point.vector); }
    bool PointInPoly(Vec2 point) const;
    // The first hole containing the point, or nullptr.
    PolygonRef PointInHole(const Vector2f& point) const { return PointInHole(point.vector); }
    PolygonRef PointInHole(Vec2 point) const;
    // Whether poly's outline lies inside this outline without crossing any hole outline.
    bool PolyInPoly(const Polygon& poly) const;

    // Moves this polygon's points (and its holes' points) by pos in place; answers a polygon over the same
    // lists. Callers pass freshly made polygons.
    PolygonRef ToOffset(const Vector2f& pos);

    bool IsClockwise() const;
    // Outline and every hole made clockwise (y up), reversing lists in place.
    void Normalize();
    // Outline area less the holes' areas.
    float GetArea() const;
    Rect2f GetBounds() const;

    PolygonList LineIntersectHoles(const Pair2f& pair) const;
    bool SliceIntersectPoly(const PointList& slice) const;
    PolygonList SliceIntersectHoles(const PointList& slice) const;
    // Crossings with the outline first, then with each hole in order; computed on the segment.
    PointList GetListSliceIntersectPoly(const Pair2f& slice) const;

    // A preset shape centred on the origin.
    static PolygonRef Create(PolygonType type, float size);

    // Shape makers behind the collider readers; every point gets offset added.
    // Paths: path 0 is the outline; a later path inside it becomes a hole, others are dropped with the
    // error line "Path is not a hole".
    static PolygonRef CreateFromPaths(const std::vector<std::vector<Vec2>>& paths, Vec2 offset);
    static PolygonRef CreateBox(Vec2 size, Vec2 offset);
    // pointsCount below 1 means defaultCircleVerticesCount; the radius is used unscaled.
    static PolygonRef CreateCircle(float radius, Vec2 offset, int pointsCount);
    // direction 0 vertical, 1 horizontal, anything else an empty polygon. localScale is the collider's
    // transform scale, which squashes the rounded ends.
    static PolygonRef CreateCapsule(Vec2 size, int direction, Vec2 offset, Vec2 localScale, int pointsCount);
};
