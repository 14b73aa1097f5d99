// PlankShape: plain segment tests; rings are small (tens of points), so all pairs are checked.
#include "editor/PlankShape.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Judges whether a set of rings makes a usable plank, building everything on the sign of a cross
// product. CheckPlankShape first tests each ring by itself, then each hole against the outline and
// the holes before it, and answers with the first reason it meets. The order matters: the ring
// tests establish enough finite points for the pair tests, and once two borders are known not to
// meet, a single vertex tells whether one ring lies inside the other.
double Cross(Vec2d o, Vec2d a, Vec2d b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The small tolerance lets a point that rounding has moved slightly off a line still count as on
// it.
int Side(double v) {
    constexpr double eps = 1e-12;
    return v > eps ? 1 : v < -eps ? -1 : 0;
}

// This is a bounding box test, enough because SegmentsMeet asks it just for points already found
// to be on the line.
bool OnSegment(Vec2d p, Vec2d a, Vec2d b) {
    return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 &&
           std::min(a.y, b.y) - 1e-12 <= p.y && p.y <= std::max(a.y, b.y) + 1e-12;
}

std::string Name(size_t path) { return path == 0 ? "the outline" : "hole " + std::to_string(path); }

// A ring crosses itself when two edges that are not neighbours meet, when neighbours fold back
// onto each other, or when two of its points coincide.
bool SelfCrossing(const Ring& r) {
    const size_t n = r.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (r[i].x == r[j].x && r[i].y == r[j].y) return true;
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            // Neighbours share an end point and would always meet. A fold back is still caught
            // through the next or previous edge, which touches the folded one; a folded triangle
            // falls to the area test.
            if (neighbours) continue;
            if (SegmentsMeet(r[i], r[(i + 1) % n], r[j], r[(j + 1) % n])) return true;
        }
    }
    return false;
}

// Compares borders alone: a ring wholly inside the other gives false, so PointInRing has to
// follow.
bool RingsMeet(const Ring& a, const Ring& b) {
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return false;
}

double Area(const Ring& r) {
    double s = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Vec2d a = r[i], b = r[(i + 1) % r.size()];
        s += a.x * b.y - b.x * a.y;
    }
    // The sign depends on the ring's direction, so the caller takes the absolute value.
    return s / 2;
}

}  // namespace

bool SegmentsMeet(Vec2d a, Vec2d b, Vec2d c, Vec2d d) {
    const int d1 = Side(Cross(c, d, a)), d2 = Side(Cross(c, d, b));
    const int d3 = Side(Cross(a, b, c)), d4 = Side(Cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // Handles touching ends and overlap along one line; separate segments on the same line fail
    // OnSegment.
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) ||
           (d3 == 0 && OnSegment(c, a, b)) || (d4 == 0 && OnSegment(d, a, b));
}

bool PointInRing(Vec2d p, const Ring& ring) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2d a = ring[i], b = ring[j];
        // Each edge crossed to the right of p flips the answer. Comparing with > at both ends
        // counts a shared vertex once and skips level edges, so the division is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

std::string CheckPlankShape(const std::vector<Ring>& paths) {
    if (paths.empty()) return "the plank has no outline";
    for (size_t k = 0; k < paths.size(); ++k) {
        if (paths[k].size() < 3) return Name(k) + " needs at least 3 points";
        for (const Vec2d& p : paths[k])
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return Name(k) + " has a point that is not a number";
        if (SelfCrossing(paths[k])) return Name(k) + " crosses itself";
        if (std::fabs(Area(paths[k])) < 1e-6) return Name(k) + " has no area";
    }
    for (size_t k = 1; k < paths.size(); ++k) {
        if (RingsMeet(paths[k], paths[0])) return Name(k) + " crosses the outline";
        if (!PointInRing(paths[k][0], paths[0])) return Name(k) + " lies outside the outline";
        for (size_t m = 1; m < k; ++m) {
            if (RingsMeet(paths[k], paths[m]))
                return "holes " + std::to_string(m) + " and " + std::to_string(k) + " cross";
            // Asked both ways, since either hole may be the outer one.
            if (PointInRing(paths[k][0], paths[m]) || PointInRing(paths[m][0], paths[k]))
                return "holes " + std::to_string(m) + " and " + std::to_string(k) +
                       " lie one inside the other";
        }
    }
    return "";
}

}  // namespace editor
