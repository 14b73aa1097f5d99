// ComplexSlicer: free-hand cuts: the stroke is split into portions through the material, and each portion
// is cut as an outline split, a hole opening, a bite from a hole or a join of two holes.
#include "geometry/ComplexSlicer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "geometry/MathHelper.h"
#include "geometry/SliceHelper.h"
#include "geometry/StrokeCut.h"
#include "geometry/VectorList2f.h"

namespace {

// Moves a portion end by precision away from its neighbour.
void PushAway(Vector2f& end, const Vector2f& neighbour, float distance) {
    end.Push(Vector2f::Atan2(end, neighbour), distance);
}

// A crossing of a ring edge with the stroke, and the stroke segment it lies on.
struct StrokeCrossing {
    Vector2fRef point;
    size_t segment;
};

// Crossings of edge (a, b) with each stroke segment, stroke order, computed on the stroke segment.
std::vector<StrokeCrossing> EdgeCrossings(const Vector2f& a, const Vector2f& b, const PointList& slice) {
    std::vector<StrokeCrossing> result;
    for (size_t i = 1; i < slice.size(); ++i) {
        float t;
        const Vec2 sa = slice[i - 1]->vector, sb = slice[i]->vector;
        if (MathHelper::CrossParam(sa, sb, a.vector, b.vector, t))
            result.push_back({MakePoint(MathHelper::PointOn(sa, sb, t)), i - 1});
    }
    return result;
}

// The stroke's inside points run from the crossing they are attached to. Which end that is follows from
// the stroke itself (the entry crossing lies on the earliest crossing segment), not from distances, which
// mislead on strokes that wander back towards their start.
PointList Oriented(const PointList& forward, bool fromEntry) {
    PointList list = forward;
    if (!fromEntry) std::reverse(list.begin(), list.end());
    return list;
}

// Some edge of the closed ring crossed by the stroke three or more times.
bool EdgeCrossedThrice(const PointList& ring, const PointList& slice) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (MathHelper::CountLineIntersectSlice(ring[i == 0 ? n - 1 : i - 1]->vector, ring[i]->vector,
                                                slice) >= 3)
            return true;
    return false;
}

// Two stroke segments that are not neighbours cross: the portion loops over itself.
bool CrossesItself(const PointList& slice) {
    for (size_t i = 1; i < slice.size(); ++i)
        for (size_t j = i + 2; j < slice.size(); ++j)
            if (MathHelper::Cross(slice[i - 1]->vector, slice[i]->vector, slice[j - 1]->vector,
                                  slice[j]->vector))
                return true;
    return false;
}

void AppendAll(PointList& to, const PointList& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace

Slice2D ComplexSlicer::Slice(const PolygonRef& polygon, const PointList& slice, const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    if (slice.size() < 2 || TooSmallToCut(*polygon, options)) return result;
    StrokeCut::Measures measures;
    measures.area = NormalizeForCut(*polygon, measures.bounds);
    if (options.complexSliceType != SliceType::Regular) {
        Slice2D inside = SlicePolygonInside(polygon, slice, options);
        if (!inside.polygons.empty()) return inside;
    }
    // Strokes that do not cross themselves in the material are cut from their crossings alone.
    const StrokeCut::SameHole sameHole =
        options.complexSliceType == SliceType::Regular     ? StrokeCut::SameHole::Skip
        : options.complexSliceType == SliceType::SliceHole ? StrokeCut::SameHole::Remove
                                                           : StrokeCut::SameHole::Cut;
    switch (StrokeCut::Cut(polygon, measures, slice, sameHole, result, false)) {
        case StrokeCut::Outcome::Cut:
            return result;
        case StrokeCut::Outcome::Whole:
        case StrokeCut::Outcome::Mismatch:
            return Slice2D::Create();
        case StrokeCut::Outcome::Crossing:
            break;
    }

    std::vector<PointList> portions;
    bool inside = polygon->PointInPoly(*slice.front());
    PointList current;
    for (size_t i = 1; i < slice.size(); ++i) {
        const Vector2fRef& a = slice[i - 1];
        const Vector2fRef& b = slice[i];
        PointList crossings = polygon->GetListSliceIntersectPoly(Pair2f(a, b));
        if (crossings.size() > 1) crossings = VectorList2f::GetListSortedToPoint(crossings, *a);
        for (const Vector2fRef& c : crossings) {
            if (!inside) {
                current = PointList{c};
            } else {
                current.push_back(c);
                portions.push_back(current);
            }
            inside = !inside;
        }
        if (inside) current.push_back(b);
    }

    result.AddPolygon(polygon);
    for (PointList& portion : portions) {
        if (portion.size() <= 1) continue;
        AppendAll(result.collisions, portion);
        PushAway(*portion.front(), *portion[1], options.precision);
        PushAway(*portion.back(), *portion[portion.size() - 2], options.precision);
        result.SplitPieces([&](const PolygonRef& p) { return SingleSlice(p, portion, options); });
    }
    result.RemovePolygon(polygon);
    return result;
}

Slice2D ComplexSlicer::SingleSlice(const PolygonRef& polygon, const PointList& slice,
                                   const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    if (slice.empty() || polygon->PointInPoly(*slice.front()) || polygon->PointInPoly(*slice.back()))
        return result;

    const PointList copy = slice;
    PointList collisionSlice;
    int n = 0;
    bool inside = false;
    for (size_t i = 1; i < copy.size(); ++i) {
        const size_t count = polygon->GetListSliceIntersectPoly(Pair2f(copy[i - 1], copy[i])).size();
        if (count == 1) {
            n += 1;
            inside = !inside;
        } else if (count == 2) {
            n += 2;
        } else if (count >= 3) {
            return result;
        }
        if (inside) collisionSlice.push_back(copy[i]);
    }

    // A portion crossing itself has no inside and outside to split along; the loop case is handled before
    // portions are made.
    if (CrossesItself(copy)) return result;
    const PolygonList crossedHoles = polygon->SliceIntersectHoles(copy);
    // A ring edge bitten three or more times has no single reading; such strokes are refused.
    if (EdgeCrossedThrice(polygon->Points(), copy)) return result;
    for (const PolygonRef& hole : crossedHoles)
        if (EdgeCrossedThrice(hole->Points(), copy)) return result;

    const size_t h = crossedHoles.size();
    if (h == 2) return SliceWithTwoHoles(polygon, copy, collisionSlice);
    if (h == 1) return SliceWithOneHole(polygon, copy, collisionSlice, options);
    if (h == 0 && n == 2) return SliceWithoutHoles(polygon, copy, collisionSlice);
    return result;
}

Slice2D ComplexSlicer::SliceWithoutHoles(const PolygonRef& polygon, const PointList& slice,
                                         PointList& collisionSlice) {
    Slice2D result = Slice2D::Create();
    const PointList& outline = polygon->Points();
    const size_t n = outline.size();
    std::vector<std::vector<StrokeCrossing>> crossings(n);
    size_t entrySegment = SIZE_MAX;
    for (size_t i = 0; i < n; ++i) {
        crossings[i] = EdgeCrossings(*outline[i == 0 ? n - 1 : i - 1], *outline[i], slice);
        if (crossings[i].size() >= 3) return result;
        for (const auto& c : crossings[i]) entrySegment = std::min(entrySegment, c.segment);
    }
    const PointList forward = collisionSlice;

    auto p = Polygon::Make(), q = Polygon::Make();
    Polygon* current = p.get();
    for (size_t i = 0; i < n; ++i) {
        const Vector2fRef& a = outline[i == 0 ? n - 1 : i - 1];
        const Vector2fRef& b = outline[i];
        const std::vector<StrokeCrossing>& ips = crossings[i];
        if (ips.size() == 2) {
            // The stroke bites into this one edge: the bite becomes Q.
            const bool lastNearer =
                Vector2f::Distance(*ips.back().point, *a) < Vector2f::Distance(*ips.front().point, *a);
            const StrokeCrossing& nearC = lastNearer ? ips.back() : ips.front();
            const StrokeCrossing& farC = lastNearer ? ips.front() : ips.back();
            collisionSlice = Oriented(forward, nearC.segment == entrySegment);
            current->AddPoint(nearC.point);
            current->AddPoints(collisionSlice);
            current->AddPoint(farC.point);
            current->AddPoint(b);
            q->AddPoints(collisionSlice);
            q->AddPoint(farC.point);
            q->AddPoint(nearC.point);
            current = p.get();
        } else if (ips.size() == 1) {
            const StrokeCrossing& c = ips.front();
            collisionSlice = Oriented(forward, c.segment == entrySegment);
            current->AddPoint(c.point);
            current->AddPoints(collisionSlice);
            current = current == p.get() ? q.get() : p.get();
            current->AddPoint(c.point);
        }
        if (ips.size() != 2) current->AddPoint(b);
    }
    result.AddPolygon(p);
    result.AddPolygon(q);
    AssignHoles(result.polygons, polygon->holesList);
    return result;
}

Slice2D ComplexSlicer::SliceWithOneHole(const PolygonRef& polygon, PointList slice, PointList& collisionSlice,
                                        const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    if (slice.empty()) return result;
    const PolygonRef holeA = polygon->PointInHole(*slice.front());
    const PolygonRef holeB = polygon->PointInHole(*slice.back());
    if (polygon->PointInPoly(*slice.front()) && polygon->PointInPoly(*slice.back())) return result;
    if (holeA != holeB)
        return OpenHole(polygon, slice, collisionSlice, holeA ? holeA : holeB, holeA != nullptr);
    if (options.complexSliceType == SliceType::Regular) return result;
    if (!holeA) {
        Log::Error("Cleavix: This happened when collider had a lot of paths but they were not holes");
        return result;
    }
    return BiteFromHole(polygon, std::move(slice), holeA, options);
}

Slice2D ComplexSlicer::OpenHole(const PolygonRef& polygon, const PointList& slice, PointList& collisionSlice,
                                const PolygonRef& hole, bool strokeStartsInHole) {
    // One end in the hole, the other outside: the stroke opens the hole to the outside.
    Slice2D result = Slice2D::Create();
    std::reverse(hole->Points().begin(), hole->Points().end());
    PointList outer = VectorList2f::GetListStartingIntersectSlice(polygon->Points(), slice);
    PointList inner = VectorList2f::GetListStartingIntersectSlice(hole->Points(), slice);
    if (outer.empty()) {
        Log::Error("Cleavix: " + std::to_string(outer.size()) + " " + std::to_string(inner.size()));
        // Without the outline walk the piece would be the hole alone: keep the object whole.
        return result;
    }
    if (inner.empty()) return result;
    auto piece = Polygon::Make(std::move(outer));
    // From the outline crossing towards the hole: against stroke order when the stroke starts in the hole.
    collisionSlice = Oriented(collisionSlice, !strokeStartsInHole);
    piece->AddPoints(collisionSlice);
    piece->AddPoints(inner);
    std::reverse(collisionSlice.begin(), collisionSlice.end());
    piece->AddPoints(collisionSlice);
    for (const PolygonRef& other : polygon->holesList)
        if (other != hole) piece->AddHole(other);
    result.AddPolygon(piece);
    return result;
}

Slice2D ComplexSlicer::BiteFromHole(const PolygonRef& polygon, PointList slice, const PolygonRef& hole,
                                    const SliceOptions& options) {
    // Both ends in one hole: the stroke bites the material between two stretches of the hole's boundary.
    Slice2D result = Slice2D::Create();
    auto s = Polygon::Make(std::make_shared<PointList>(std::move(slice)));
    auto c = Polygon::Make(PointList(s->Points()));
    CloseBiteLoops(hole->Points(), s->Points(), c->Points());

    const bool sLarger = s->GetArea() > c->GetArea();
    const PolygonRef& larger = sLarger ? s : c;
    const PolygonRef& smaller = sLarger ? c : s;
    for (const PolygonRef& other : polygon->holesList)
        if (other != hole && smaller->PolyInPoly(*other)) smaller->AddHole(other);
    if (options.complexSliceType == SliceType::FillSlicedHole) result.AddPolygon(smaller);

    auto piece = Polygon::Make(polygon->pointsList);
    piece->AddHole(larger);
    for (const PolygonRef& other : polygon->holesList)
        if (other != hole && !larger->PolyInPoly(*other)) piece->AddHole(other);
    result.AddPolygon(piece);
    return result;
}

void ComplexSlicer::CloseBiteLoops(const PointList& ring, PointList& stroke, PointList& copy) {
    const size_t n = ring.size();
    // The hole's crossed edges in ring order, with the stroke segments crossing them.
    std::vector<std::pair<size_t, size_t>> crossed;  // (edge, stroke segment)
    for (size_t i = 0; i < n; ++i)
        for (const auto& x : EdgeCrossings(*ring[i == 0 ? n - 1 : i - 1], *ring[i], stroke))
            crossed.emplace_back(i, x.segment);
    // The stretch of the ring after the first crossed edge (list1), and after the second (list2).
    PointList list1;
    size_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += MathHelper::CountLineIntersectSlice(ring[i == 0 ? n - 1 : i - 1]->vector, ring[i]->vector,
                                                   stroke);
        if (sum == 1) list1.push_back(ring[i]);
    }
    PointList list2;
    sum = 0;
    for (size_t k = 0; k < 2 * n; ++k) {
        const size_t i = k % n;
        sum +=
            MathHelper::CountLineIntersectSlice(ring[i == 0 ? n - 1 : i - 1]->vector, ring[i]->vector, copy);
        if (sum == 2) list2.push_back(ring[i]);
    }
    // Each loop is the stroke followed by a stretch of the hole; the stroke must end where the stretch
    // begins. list1 begins after the first crossed edge, list2 after the second: when that edge is
    // crossed near the stroke's start, the stroke runs reversed.
    auto closeWith = [&](PointList& list, const PointList& stretch, size_t first, size_t second) {
        if (stretch.empty() || list.empty()) return;
        bool reverse;
        // Both crossings on one edge (a bite into that edge): their order is along the edge, and distances
        // to the stretch settle it.
        if (crossed.size() == 2 && crossed[0].first != crossed[1].first &&
            crossed[first].second != crossed[second].second) {
            reverse = crossed[first].second < crossed[second].second;
        } else {
            const Vector2f& start = *stretch.front();
            reverse = Vector2f::Distance(start, *list.front()) < Vector2f::Distance(start, *list.back());
        }
        if (reverse) std::reverse(list.begin(), list.end());
        AppendAll(list, stretch);
    };
    closeWith(stroke, list1, 0, 1);
    closeWith(copy, list2, 1, 0);
}

Slice2D ComplexSlicer::SliceWithTwoHoles(const PolygonRef& polygon, const PointList& slice,
                                         PointList& collisionSlice) {
    Slice2D result = Slice2D::Create();
    if (slice.empty()) return result;
    const PolygonRef holeA = polygon->PointInHole(*slice.front());
    const PolygonRef holeB = polygon->PointInHole(*slice.back());
    // Both ends must lie in two different holes; one hole twice cannot be joined with itself.
    if (!holeA || !holeB || holeA == holeB) {
        Log::Error("Cleavix: ERROR Split");
        return result;
    }
    PointList walkA = VectorList2f::GetListStartingIntersectSlice(holeA->Points(), slice);
    PointList walkB = VectorList2f::GetListStartingIntersectSlice(holeB->Points(), slice);
    if (walkA.empty() || walkB.empty()) return result;
    auto merged = Polygon::Make(std::move(walkA));
    // holeA holds the stroke's start, so its crossing is the entry one.
    merged->AddPoints(collisionSlice);
    merged->AddPoints(walkB);
    std::reverse(collisionSlice.begin(), collisionSlice.end());
    merged->AddPoints(collisionSlice);

    result.AddPolygon(JoinHoles(polygon, holeA, holeB, merged));
    return result;
}

Slice2D ComplexSlicer::SlicePolygonInside(const PolygonRef& polygon, const PointList& slice,
                                          const SliceOptions& options) {
    Slice2D result = Slice2D::Create();
    auto loop = Polygon::Make();
    bool inside = false;
    for (size_t i = 1; i < slice.size(); ++i) {
        const Vector2fRef& a1 = slice[i - 1];
        const Vector2fRef& b1 = slice[i];
        for (size_t j = 1; j < slice.size(); ++j) {
            const Vector2fRef& a2 = slice[j - 1];
            const Vector2fRef& b2 = slice[j];
            if (a1 == a2 || b1 == b2 || a1 == b2 || b1 == a2) continue;
            float t;
            if (!MathHelper::CrossParam(a1->vector, b1->vector, a2->vector, b2->vector, t)) continue;
            inside = !inside;
            // The loop closes on the crossing it started from: the second copy of that crossing (computed
            // on the other segment, so off by rounding) would only add a zero-length, self-touching edge.
            if (inside) loop->AddPoint(MathHelper::PointOn(a1->vector, b1->vector, t));
        }
        if (inside) loop->AddPoint(b1);
    }

    for (const PolygonRef& hole : polygon->holesList)
        if (hole->PolyInPoly(*loop)) return result;
    if (loop->Points().size() < 3 || !polygon->PolyInPoly(*loop)) return result;

    PolygonList kept;
    for (const PolygonRef& hole : polygon->holesList) {
        if (loop->PolyInPoly(*hole))
            loop->AddHole(hole);
        else
            kept.push_back(hole);
    }
    polygon->holesList = std::move(kept);
    polygon->AddHole(loop);
    result.AddPolygon(polygon);
    if (options.complexSliceType == SliceType::FillSlicedHole) result.AddPolygon(loop);
    return result;
}
