// Ring neighbour links of the flat input, skipping zero-length edges.
#include "triangulate/RingSet.h"

namespace tri {

void RingSet::Clear() {
    points.clear();
    rings.clear();
    ringNext.clear();
    ringPrev.clear();
    freeStart = 0;
}

void RingSet::ReleaseIfLarger(size_t count) {
    // Tests capacity rather than size, because Clear leaves capacity behind; the assignment drops
    // the contents too.
    if (points.capacity() > count) *this = RingSet();
}

int RingSet::AddRing(const std::vector<Point>& ring) {
    const int start = static_cast<int>(points.size());
    int first = -1, last = -1, count = 0;
    for (const Point& p : ring) {
        const int i = static_cast<int>(points.size());
        points.push_back(p);
        ringNext.push_back(-1);
        ringPrev.push_back(-1);
        // A repeat keeps its slot, with links at -1, so later indices still match the input; last
        // stays put, so a run of equal points collapses onto its first.
        if (last >= 0 && points[last].x == p.x && points[last].y == p.y) continue;
        if (last >= 0) {
            ringNext[last] = i;
            ringPrev[i] = last;
        } else {
            first = i;
        }
        last = i;
        ++count;
    }
    // A, B, C, A arrives here with count 4 and leaves with last at C and count 3. One step back is
    // enough, since linked neighbours always differ.
    if (count > 1 && points[first].x == points[last].x && points[first].y == points[last].y) {
        const int before = ringPrev[last];
        ringPrev[last] = -1;
        ringNext[before] = -1;
        last = before;
        --count;
    }
    if (count == 1) {
        ringNext[first] = ringPrev[first] = -1;
    } else if (count > 1) {
        ringNext[last] = first;
        ringPrev[first] = last;
    }
    rings.push_back({first < 0 ? start : first, count});
    if (count < 3) {
        // Too small to be a ring: leave every point unused; the caller refuses it.
        for (int i = start; i < static_cast<int>(points.size()); ++i) ringNext[i] = ringPrev[i] = -1;
    }
    // Rings must all come before AddFree: a later ring would move freeStart past the free points,
    // and IsUsed would then reject them.
    freeStart = static_cast<int>(points.size());
    return count;
}

void RingSet::AddFree(const Point& p) {
    points.push_back(p);
    ringNext.push_back(-1);
    ringPrev.push_back(-1);
}

}  // namespace tri
