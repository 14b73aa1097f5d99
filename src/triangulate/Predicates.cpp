// Orientation with a floating-point filter and an exact expansion fallback; in-circle with two filters.
#include "triangulate/Predicates.h"

#include <cmath>
#include <limits>

namespace tri {
namespace {

// Wherever long double is (80-bit, quad, or plain double), its own rounding unit sets the bound,
// with a wide margin over the ten roundings of the plain bound.
constexpr long double kInCircleBoundL = 16.0L * std::numeric_limits<long double>::epsilon();

// Error-free transformations (Dekker / Knuth); the target is built without contraction.
inline void TwoSum(double a, double b, double& s, double& e) {
    s = a + b;
    const double bv = s - a;
    const double av = s - bv;
    e = (a - av) + (b - bv);
}

inline void Split(double a, double& hi, double& lo) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

inline void TwoProduct(double a, double b, double& p, double& e) {
    p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// Exact sign of a sum of doubles (at most 12) by grow-expansion: the components stay
// non-overlapping, smallest first, so the last non-zero one carries the sign.
int SignOfSum(const double* terms, int n) {
    double expansion[12];
    int len = 0;
    for (int k = 0; k < n; ++k) {
        double q = terms[k];
        for (int i = 0; i < len; ++i) {
            double s, e;
            TwoSum(q, expansion[i], s, e);
            expansion[i] = e;
            q = s;
        }
        expansion[len++] = q;
    }
    for (int i = len - 1; i >= 0; --i) {
        if (expansion[i] > 0) return 1;
        if (expansion[i] < 0) return -1;
    }
    return 0;
}

}  // namespace

int Predicates::OrientSlow(const Point& a, const Point& b, const Point& c) {
    // Both products vanish exactly when a factor is an exact zero (equal coordinates): common on
    // axis-aligned runs, and cheaper to see here than in the expansion.
    if ((b.x == a.x || c.y == a.y) && (b.y == a.y || c.x == a.x)) return 0;
    return OrientExact(a, b, c);
}

int Predicates::OrientExact(const Point& a, const Point& b, const Point& c) {
    // With exact differences (the usual case) the determinant is a difference of two exact products.
    double acx, acy, bcx, bcy, t0, t1, t2, t3;
    TwoSum(a.x, -c.x, acx, t0);
    TwoSum(a.y, -c.y, acy, t1);
    TwoSum(b.x, -c.x, bcx, t2);
    TwoSum(b.y, -c.y, bcy, t3);
    if (t0 == 0 && t1 == 0 && t2 == 0 && t3 == 0) {
        double terms[4];
        TwoProduct(acx, bcy, terms[0], terms[1]);
        TwoProduct(-acy, bcx, terms[2], terms[3]);
        return SignOfSum(terms, 4);
    }
    // Otherwise det = ax*by - ay*bx + bx*cy - by*cx + cx*ay - cy*ax, summed as an exact expansion.
    double terms[12];
    TwoProduct(a.x, b.y, terms[0], terms[1]);
    TwoProduct(-a.y, b.x, terms[2], terms[3]);
    TwoProduct(b.x, c.y, terms[4], terms[5]);
    TwoProduct(-b.y, c.x, terms[6], terms[7]);
    TwoProduct(c.x, a.y, terms[8], terms[9]);
    TwoProduct(-c.y, a.x, terms[10], terms[11]);
    return SignOfSum(terms, 12);
}

int Predicates::InCircleSlow(const Point& a, const Point& b, const Point& c, const Point& d) {
    // Second try in extended precision before calling it a tie.
    const long double ax = static_cast<long double>(a.x) - d.x, ay = static_cast<long double>(a.y) - d.y;
    const long double bx = static_cast<long double>(b.x) - d.x, by = static_cast<long double>(b.y) - d.y;
    const long double cx = static_cast<long double>(c.x) - d.x, cy = static_cast<long double>(c.y) - d.y;
    const long double al = ax * ax + ay * ay, bl = bx * bx + by * by, cl = cx * cx + cy * cy;
    const long double detL = al * (bx * cy - cx * by) + bl * (cx * ay - ax * cy) + cl * (ax * by - bx * ay);
    const long double permL = (std::fabs(bx * cy) + std::fabs(cx * by)) * al +
                              (std::fabs(cx * ay) + std::fabs(ax * cy)) * bl +
                              (std::fabs(ax * by) + std::fabs(bx * ay)) * cl;
    const long double boundL = kInCircleBoundL * permL;
    if (detL > boundL) return 1;
    if (-detL > boundL) return -1;
    return 0;
}

}  // namespace tri
