// VectorList2f: sorting by distance, rotation by identity and the crossing-start outline walks.
#include "geometry/VectorList2f.h"

#include <algorithm>

#include "geometry/MathHelper.h"

PointList VectorList2f::GetListSortedToPoint(const PointList& list, const Vector2f& point) {
    PointList work = list;
    PointList result;
    result.reserve(work.size());
    while (!work.empty()) {
        size_t best = 0;
        float bestDistance = Vector2f::Distance(*work[0], point);
        for (size_t i = 1; i < work.size(); ++i) {
            const float d = Vector2f::Distance(*work[i], point);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        result.push_back(work[best]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return result;
}

PointList VectorList2f::GetListStartingPoint(const PointList& list, const Vector2fRef& point) {
    PointList result;
    auto it = std::find(list.begin(), list.end(), point);
    if (it == list.end()) return result;
    result.reserve(list.size());
    result.insert(result.end(), it, list.end());
    result.insert(result.end(), list.begin(), it);
    return result;
}

namespace {
// Shared walk: crossing(a, b) answers the crossing point of edge (a, b) or nullptr.
template <class F>
PointList WalkFromCrossing(const PointList& list, F&& crossing) {
    PointList result;
    const size_t n = list.size();
    bool collecting = false;
    for (size_t i = 0; i < n; ++i) {
        const Vector2fRef& a = list[i == 0 ? n - 1 : i - 1];
        const Vector2fRef& b = list[i];
        Vector2fRef ip = crossing(*a, *b);
        if (collecting) result.push_back(a);
        if (ip) {
            result.push_back(std::move(ip));
            collecting = true;
        }
    }
    if (!collecting) return result;
    for (size_t i = 0; i < n; ++i) {
        const Vector2fRef& a = list[i == 0 ? n - 1 : i - 1];
        const Vector2fRef& b = list[i];
        result.push_back(a);
        if (Vector2fRef ip = crossing(*a, *b)) {
            result.push_back(std::move(ip));
            break;
        }
    }
    return result;
}
}  // namespace

PointList VectorList2f::GetListStartingIntersectLine(const PointList& list, const Pair2f& line) {
    const Vec2f la = line.A->vector, lb = line.B->vector;
    return WalkFromCrossing(list, [&](const Vector2f& a, const Vector2f& b) -> Vector2fRef {
        float t;
        if (!MathHelper::CrossParam(a.vector, b.vector, la, lb, t)) return nullptr;
        return MakePoint(MathHelper::PointOn(a.vector, b.vector, t));
    });
}

PointList VectorList2f::GetListStartingIntersectSlice(const PointList& list, const PointList& slice) {
    return WalkFromCrossing(list, [&](const Vector2f& a, const Vector2f& b) -> Vector2fRef {
        for (size_t i = 1; i < slice.size(); ++i) {
            float t;
            const Vec2f sa = slice[i - 1]->vector, sb = slice[i]->vector;
            if (MathHelper::CrossParam(sa, sb, a.vector, b.vector, t)) return MakePoint(MathHelper::PointOn(sa, sb, t));
        }
        return nullptr;
    });
}
