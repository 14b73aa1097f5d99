// VectorList2f: sorting by distance, rotation by identity and the crossing-start outline walks.
#include "geometry/VectorList2f.h"

#include <algorithm>

#include "geometry/MathHelper.h"

// Builds reordered lists that go on sharing the original point objects; only crossings become new
// points. Both intersect walks hand their own crossing test to one shared walk, which treats the
// list as a closed ring and runs the test once per edge. An empty list gives an empty result.
PointList VectorList2f::GetListSortedToPoint(const PointList& list, const Vector2f& point) {
    PointList work = list;
    PointList result;
    result.reserve(work.size());
    while (!work.empty()) {
        size_t best = 0;
        float bestDistance = Vector2f::Distance(*work[0], point);
        for (size_t i = 1; i < work.size(); ++i) {
            const float d = Vector2f::Distance(*work[i], point);
            // The strict comparison leaves the earlier point in front on a tie: distances 5, 2, 2
            // come out as the second, third, then first point.
            if (d < bestDistance) bestDistance = d, best = i;
        }
        result.push_back(work[best]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return result;
}

PointList VectorList2f::GetListStartingPoint(const PointList& list, const Vector2fRef& point) {
    PointList result;
    // This compares pointers, so a different point with equal coordinates is not found.
    auto it = std::find(list.begin(), list.end(), point);
    if (it == list.end()) return result;
    result.reserve(list.size());
    result.insert(result.end(), it, list.end());
    result.insert(result.end(), list.begin(), it);
    return result;
}

namespace {
// Shared walk: crossing(a, b, at) says whether edge (a, b) is crossed and where. The crossed edges are
// found first, so the result is built in one go; the closing copy of the first crossing is computed
// afresh, as a second walk round the outline would.
template <class F>
PointList WalkFromCrossing(const PointList& list, F&& crossing) {
    PointList result;
    const size_t n = list.size();
    struct Hit {
        size_t edge;
        Vec2 at;
    };
    Hit firstHits[8];
    std::vector<Hit> moreHits;
    size_t hitCount = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 at;
        // Edge i ends at point i, and edge 0 closes the ring from the last point to the first.
        if (!crossing(*list[i == 0 ? n - 1 : i - 1], *list[i], at)) continue;
        if (hitCount < 8)
            firstHits[hitCount] = {i, at};
        else
            moreHits.push_back({i, at});
        ++hitCount;
    }
    if (hitCount == 0) return result;
    auto hit = [&](size_t k) -> const Hit& { return k < 8 ? firstHits[k] : moreHits[k - 8]; };
    // Exact size: n ring points, the crossings, and the closing copy. Four points crossed on edges
    // 1 and 3 give seven entries: crossing, p1, p2, crossing, p3, p0, crossing.
    result.reserve(n + hitCount + 1);
    const size_t first = hit(0).edge;
    result.push_back(MakePoint(hit(0).at));
    size_t next = 1;
    for (size_t i = first + 1; i < n; ++i) {
        result.push_back(list[i - 1]);
        if (next < hitCount && hit(next).edge == i) result.push_back(MakePoint(hit(next++).at));
    }
    // Edges up to the first hit hold no other crossing, so only their start points are added.
    for (size_t i = 0; i <= first; ++i) result.push_back(list[i == 0 ? n - 1 : i - 1]);
    result.push_back(MakePoint(hit(0).at));
    return result;
}
}  // namespace

PointList VectorList2f::GetListStartingIntersectLine(const PointList& list, const Pair2f& line) {
    const Vec2 la = line.A->vector, lb = line.B->vector;
    return WalkFromCrossing(list, [&](const Vector2f& a, const Vector2f& b, Vec2& at) {
        float t;
        if (!MathHelper::CrossParam(a.vector, b.vector, la, lb, t)) return false;
        at = MathHelper::PointOn(a.vector, b.vector, t);
        return true;
    });
}

PointList VectorList2f::GetListStartingIntersectSlice(const PointList& list, const PointList& slice) {
    return WalkFromCrossing(list, [&](const Vector2f& a, const Vector2f& b, Vec2& at) {
        for (size_t i = 1; i < slice.size(); ++i) {
            float t;
            const Vec2 sa = slice[i - 1]->vector, sb = slice[i]->vector;
            // Here t runs along the stroke segment, not the outline edge, so the point is placed
            // on the stroke. Returning at once limits an edge to one crossing.
            if (MathHelper::CrossParam(sa, sb, a.vector, b.vector, t)) {
                at = MathHelper::PointOn(sa, sb, t);
                return true;
            }
        }
        return false;
    });
}
