// MathHelper: the segment crossing primitive and the crossing, containment and bounds tests built on it.
// Closed outlines (poly, polyA, polyB, polyIn, xy, pointsList) are walked closing edge first; strokes
// (slice) are open polylines.
#pragma once
#include <cmath>

#include "geometry/Pair2f.h"
#include "geometry/Rect2f.h"
#include "geometry/Vector2f.h"
#include "triangulate/Predicates.h"

class MathHelper {
public:
    // Side of p against the directed line a -> b: +1 left, -1 right, from the exact orientation test.
    // A point exactly on the line counts as left, so a vertex on a cut lies on one side for both of its
    // edges and every ring is crossed an even number of times.
    static int Side(Vec2 a, Vec2 b, Vec2 p) {
        return tri::Predicates::Orient(Vec2d(a), Vec2d(b), Vec2d(p)) < 0 ? -1 : 1;
    }

    // Exact sign of the turn a -> b -> p: +1 left, -1 right, 0 on the line.
    static int Orient(Vec2 a, Vec2 b, Vec2 p) {
        return tri::Predicates::Orient(Vec2d(a), Vec2d(b), Vec2d(p));
    }

    // The crossing of two segments, ends inclusive, as the parameter t along s (sA -> sB). Whether they
    // cross comes from the exact orientation of each segment's ends against the other's line, so the
    // answer holds at any angle and scale; only t is computed. Collinear and zero-length segments never
    // cross.
    static bool CrossParam(Vec2 sA, Vec2 sB, Vec2 eA, Vec2 eB, float& t) {
        if (sA == sB || eA == eB) return false;
        if (std::fmax(sA.x, sB.x) < std::fmin(eA.x, eB.x) || std::fmax(eA.x, eB.x) < std::fmin(sA.x, sB.x) ||
            std::fmax(sA.y, sB.y) < std::fmin(eA.y, eB.y) || std::fmax(eA.y, eB.y) < std::fmin(sA.y, sB.y))
            return false;
        const int oA = Orient(sA, sB, eA), oB = Orient(sA, sB, eB);
        if (oA * oB > 0 || (oA == 0 && oB == 0)) return false;
        if (Orient(eA, eB, sA) * Orient(eA, eB, sB) > 0) return false;
        // Float differences and products are exact in double: d is off by one rounding at most.
        const double sx = static_cast<double>(sB.x) - sA.x, sy = static_cast<double>(sB.y) - sA.y;
        const double ex = static_cast<double>(eB.x) - eA.x, ey = static_cast<double>(eB.y) - eA.y;
        const double d = ey * sx - ex * sy;
        if (d == 0) return false;
        const double dx = static_cast<double>(sA.x) - eA.x, dy = static_cast<double>(sA.y) - eA.y;
        const double td = (ex * dy - ey * dx) / d;
        t = static_cast<float>(td < 0 ? 0 : td > 1 ? 1 : td);
        return true;
    }
    static bool Cross(Vec2 sA, Vec2 sB, Vec2 eA, Vec2 eB) {
        float t;
        return CrossParam(sA, sB, eA, eB, t);
    }
    // The crossing point, computed on s.
    static Vec2 PointOn(Vec2 sA, Vec2 sB, float t) {
        return {sA.x + t * (sB.x - sA.x), sA.y + t * (sB.y - sA.y)};
    }

    // A new point where lineS and lineE cross (computed on lineS), or nullptr.
    static Vector2fRef GetPointLineIntersectLine(const Pair2f& lineS, const Pair2f& lineE);
    static bool LineIntersectLine(const Pair2f& lineS, const Pair2f& lineE);
    static bool LineIntersectPoly(const Pair2f& line, const PointList& poly);
    static bool SliceIntersectPoly(const PointList& slice, const PointList& poly);
    static bool PolyIntersectPoly(const PointList& polyA, const PointList& polyB);
    // Whether poly lies inside polyIn.
    static bool PolyInPoly(const PointList& polyIn, const PointList& poly);
    static bool PolyCollidePoly(const PointList& polyA, const PointList& polyB);
    // The stroke taken as closed; segments sharing an end point (by identity) are not compared.
    static bool SliceIntersectItself(const PointList& slice);
    static bool PointInPoly(const Vector2f& point, const PointList& xy);
    static bool PointInPoly(Vec2 point, const PointList& xy);
    static int GetQuad(Vec2 axis, Vec2 vert);
    static int GetQuad(const Vector2f& axis, const Vector2f& vert) {
        return GetQuad(axis.vector, vert.vector);
    }

    // Crossings of line with each outline edge, edge order, computed on line.
    static PointList GetListLineIntersectPoly(const Pair2f& line, const PointList& poly);
    // Crossings of each outline edge with slice, edge order, computed on the edge.
    static PointList GetListPolyIntersectSlice(const PointList& pointsList, const Pair2f& slice);
    // Crossings of each stroke segment with pair, stroke order, computed on the stroke segment.
    static PointList GetListLineIntersectSlice(const Pair2f& pair, const PointList& slice);
    static size_t CountLineIntersectSlice(Vec2 a, Vec2 b, const PointList& slice);
    // Outline points only; an empty list gives (1e10, 1e10, 2e10, 2e10).
    static Rect2f GetListBounds(const PointList& pointsList);
    // v mirrored on a wall at wallAngle (radians), as a new point.
    static Vector2fRef ReflectAngle(const Vector2f& v, float wallAngle);
};
