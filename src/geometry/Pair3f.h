// Pair3f: a point of an outline with its previous and next points (all shared references).
#pragma once
#include <vector>

#include "geometry/Vector2f.h"

class Pair3f {
public:
    Vector2fRef A;  // previous
    Vector2fRef B;  // the point itself
    Vector2fRef C;  // next

    Pair3f(Vector2fRef a, Vector2fRef b, Vector2fRef c) : A(std::move(a)), B(std::move(b)), C(std::move(c)) {}

    // One triple per point in list order; neighbours wrap around. A point's place is found by identity
    // (first occurrence), so a point listed twice gets the neighbours of its first place both times.
    // connect has no effect; it is kept for symmetry with Pair2f::GetList.
    static std::vector<Pair3f> GetList(const PointList& list, bool connect = true);
};
