// Geometric sign predicates for the triangulator: exact orientation, filtered in-circle.
#pragma once

#include "triangulate/CdtSweep.h"

namespace tri {

class Predicates {
public:
    // Sign of the turn a -> b -> c: +1 counter-clockwise, -1 clockwise, 0 exactly collinear.
    static int Orient(const Point& a, const Point& b, const Point& c);
    // +1 when d is certainly inside the circle through a, b, c (counter-clockwise), -1 when certainly
    // outside, 0 when on it or too close to tell; the caller then keeps what it has, which ends flip chains.
    static int InCircle(const Point& a, const Point& b, const Point& c, const Point& d);

private:
    static int OrientExact(const Point& a, const Point& b, const Point& c);
};

}  // namespace tri
