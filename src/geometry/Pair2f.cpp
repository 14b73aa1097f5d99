// Pair2f: segment lists of open and closed point lists.
#include "geometry/Pair2f.h"

// Builds segments that share the listed point objects, so moving a point moves the segments that
// end there.
Pair2f Pair2f::Zero() { return Pair2f(MakePoint(0.0f, 0.0f), MakePoint(0.0f, 0.0f)); }

std::vector<Pair2f> Pair2f::GetList(const PointList& list, bool connect) {
    std::vector<Pair2f> result;
    if (list.empty()) return result;
    result.reserve(list.size());
    // For p0, p1, p2 this gives (p2, p0), then (p0, p1), (p1, p2).
    if (connect) result.emplace_back(list.back(), list.front());
    for (size_t i = 1; i < list.size(); ++i) result.emplace_back(list[i - 1], list[i]);
    return result;
}
