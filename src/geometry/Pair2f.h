// Pair2f: a segment between two shared points (kept by reference, never copied).
#pragma once
#include <vector>

#include "geometry/Vector2f.h"

class Pair2f {
public:
    Vector2fRef A;
    Vector2fRef B;

    Pair2f(Vector2fRef a, Vector2fRef b) : A(std::move(a)), B(std::move(b)) {}

    // A segment between two new points at the origin.
    static Pair2f Zero();
    // Segments between consecutive points. With connect, the closing segment (last, first) comes first;
    // a single point then gives the degenerate segment (p0, p0).
    static std::vector<Pair2f> GetList(const PointList& list, bool connect);
};
