// The triangulator's input as flat point arrays: rings (outline first) and free points.
#pragma once

#include <cstddef>
#include <vector>

#include "triangulate/CdtSweep.h"

namespace tri {

// Point i of the flat array is input point i. A point equal to the one before it in its ring
// (the closing point of a ring written closed, too) is left out of the ring and unused.
class RingSet {
public:
    struct Ring {
        int first;  // a used point of the ring
        int count;  // used points in it
    };

    std::vector<Point> points;
    std::vector<Ring> rings;    // rings[0] is the outline
    int freeStart = 0;          // points from here on are free (Steiner) points
    std::vector<int> ringNext;  // next used point of the same ring, -1 for free or unused points
    std::vector<int> ringPrev;

    // Empties the set, keeping its storage for the next input.
    void Clear();
    // Gives back its storage when it was sized for more than count points.
    void ReleaseIfLarger(size_t count);
    // Appends a ring; returns its count of used points.
    int AddRing(const std::vector<Point>& ring);
    void AddFree(const Point& p);
    bool IsUsed(int i) const { return i >= freeStart || ringNext[i] >= 0; }
};

}  // namespace tri
