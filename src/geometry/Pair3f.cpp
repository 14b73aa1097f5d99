// Pair3f: triples of consecutive outline points.
#include "geometry/Pair3f.h"

#include <algorithm>

std::vector<Pair3f> Pair3f::GetList(const PointList& list, bool /*connect*/) {
    std::vector<Pair3f> result;
    const size_t n = list.size();
    result.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(std::find(list.begin(), list.end(), list[k]) - list.begin());
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const size_t next = i + 1 == n ? 0 : i + 1;
        result.emplace_back(list[prev], list[i], list[next]);
    }
    return result;
}
