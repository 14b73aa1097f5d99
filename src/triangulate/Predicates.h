// Geometric sign predicates for the triangulator: exact orientation, filtered in-circle.
#pragma once

#include <cmath>

#include "triangulate/CdtSweep.h"

namespace tri {

class Predicates {
public:
    // Sign of the turn a -> b -> c: +1 counter-clockwise, -1 clockwise, 0 exactly collinear.
    // The floating-point filters are inline: the triangulator calls them millions of times and almost
    // always decides there.
    static int Orient(const Point& a, const Point& b, const Point& c) {
        const double l = (b.x - a.x) * (c.y - a.y);
        const double r = (b.y - a.y) * (c.x - a.x);
        const double det = l - r;
        const double bound = kOrientBound * (std::fabs(l) + std::fabs(r));
        if (det > bound) return 1;
        if (-det > bound) return -1;
        return OrientSlow(a, b, c);
    }
    // +1 when d is certainly inside the circle through a, b, c (counter-clockwise), -1 when certainly
    // outside, 0 when on it or too close to tell; the caller then keeps what it has, which ends flip chains.
    static int InCircle(const Point& a, const Point& b, const Point& c, const Point& d) {
        const double adx = a.x - d.x, ady = a.y - d.y;
        const double bdx = b.x - d.x, bdy = b.y - d.y;
        const double cdx = c.x - d.x, cdy = c.y - d.y;
        const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
        const double cdxady = cdx * ady, adxcdy = adx * cdy;
        const double adxbdy = adx * bdy, bdxady = bdx * ady;
        const double alift = adx * adx + ady * ady;
        const double blift = bdx * bdx + bdy * bdy;
        const double clift = cdx * cdx + cdy * cdy;
        const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
        const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                                 (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                                 (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
        const double bound = kInCircleBound * permanent;
        if (det > bound) return 1;
        if (-det > bound) return -1;
        if (!std::isfinite(det)) return 0;
        return InCircleSlow(a, b, c, d);
    }

private:
    static constexpr double kEps = 1.1102230246251565e-16;  // 2^-53
    static constexpr double kOrientBound = (3.0 + 16.0 * kEps) * kEps;
    static constexpr double kInCircleBound = (10.0 + 96.0 * kEps) * kEps;

    static int OrientSlow(const Point& a, const Point& b, const Point& c);
    static int OrientExact(const Point& a, const Point& b, const Point& c);
    static int InCircleSlow(const Point& a, const Point& b, const Point& c, const Point& d);
};

}  // namespace tri
