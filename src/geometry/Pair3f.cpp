// Pair3f: triples of consecutive outline points.
#include "geometry/Pair3f.h"

#include <algorithm>
#include <cstdint>

std::vector<Pair3f> Pair3f::GetList(const PointList& list, bool /*connect*/) {
    std::vector<Pair3f> result;
    const size_t n = list.size();
    result.reserve(n);
    // First place of each point object, found through a sorted (object, place) table.
    auto key = [](const Vector2fRef& p) { return reinterpret_cast<std::uintptr_t>(p.get()); };
    std::vector<std::pair<std::uintptr_t, size_t>> places(n);
    for (size_t k = 0; k < n; ++k) places[k] = {key(list[k]), k};
    std::sort(places.begin(), places.end());
    for (size_t k = 0; k < n; ++k) {
        const auto it =
            std::lower_bound(places.begin(), places.end(), std::make_pair(key(list[k]), size_t{0}));
        const size_t i = it->second;
        const size_t prev = i == 0 ? n - 1 : i - 1;
        const size_t next = i + 1 == n ? 0 : i + 1;
        result.emplace_back(list[prev], list[i], list[next]);
    }
    return result;
}
