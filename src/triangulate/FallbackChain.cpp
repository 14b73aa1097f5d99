// FallbackChain: ring cleaning and the order of the three triangulators.
#include "triangulate/FallbackChain.h"

#include <cmath>
#include <set>
#include <utility>

#include "triangulate/EarClipper.h"

namespace tri {
namespace {

using Rings = std::vector<std::vector<Point>>;

// Removes repeats of the next point, back-tracking spikes (a b a) and vertices where the ring runs straight
// on or turns straight back, until none is left. codes moves along with pts.
void Simplify(std::vector<Point>& pts, std::vector<int>& codes) {
    // Erasing a vertex gives its neighbours new neighbours, and one already passed may now be
    // straight, so whole passes repeat until one erases nothing.
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
            const size_t n = pts.size();
            const Point& a = pts[(i + n - 1) % n];
            const Point& b = pts[i];
            const Point& c = pts[(i + 1) % n];
            const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // In a spike a b a, c equals a, so the cross product is 0 and b goes. The index is not
            // advanced after an erase, so the vertex that slides into its place is tested next.
            if (a == b || cross == 0.0) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

Result Sweep(const Rings& rings) {
    CdtSweep cdt(rings[0]);
    for (size_t i = 1; i < rings.size(); ++i) cdt.AddHole(rings[i]);
    return cdt.Triangulate();
}

}  // namespace

CleanRings Clean(const Rings& input) {
    CleanRings out;
    std::set<std::pair<double, double>> taken;
    int code = 0;
    for (size_t r = 0; r < input.size(); ++r) {
        std::vector<Point> pts;
        std::vector<int> codes;
        for (const Point& p : input[r]) {
            // Counted before the finite test, so dropped points still use up a number: when point
            // 1 of a four-point outline is dropped, the codes are 0, 2, 3 and the first hole
            // starts at 4.
            const int c = code++;
            if (std::isfinite(p.x) && std::isfinite(p.y)) pts.push_back(p), codes.push_back(c);
        }
        // Runs before places are claimed in taken, so a vertex removed here leaves its place free
        // for a later ring.
        Simplify(pts, codes);
        // A point already used (by this ring or an earlier one) is left out the second time.
        std::vector<Point> uniquePts;
        std::vector<int> uniqueCodes;
        for (size_t i = 0; i < pts.size(); ++i)
            if (taken.emplace(pts[i].x, pts[i].y).second)
                uniquePts.push_back(pts[i]), uniqueCodes.push_back(codes[i]);
        // Leaving out a repeat joins its two neighbours, which can form a new spike or straight
        // run.
        Simplify(uniquePts, uniqueCodes);
        if (uniquePts.size() < 3) {
            if (r == 0) return {};
            continue;
        }
        out.rings.push_back(std::move(uniquePts));
        out.codes.push_back(std::move(uniqueCodes));
    }
    return out;
}

ChainResult Triangulate(const Rings& rings, bool trySweep) {
    ChainResult out;
    if (rings.empty() || rings[0].size() < 3) return out;
    if (trySweep) {
        const Result first = Sweep(rings);
        if (first.ok) {
            for (const Triangle& t : first.triangles)
                out.triangles.insert(out.triangles.end(), {t.a, t.b, t.c});
            out.step = ChainResult::Step::Sweep;
            return out;
        }
        out.sweepError = first.error;
    }
    const CleanRings clean = Clean(rings);
    if (clean.rings.empty()) return out;
    // Triangles on the cleaned rings number the kept points ring after ring, so codes joined in
    // that order lead back to input indices: with codes 0, 2, 3 and 4, 5, 6, triangle 0 1 3
    // becomes 0 2 4.
    std::vector<int> flat;
    for (const auto& c : clean.codes) flat.insert(flat.end(), c.begin(), c.end());
    if (trySweep) {
        const Result second = Sweep(clean.rings);
        if (second.ok) {
            for (const Triangle& t : second.triangles)
                out.triangles.insert(out.triangles.end(), {flat[t.a], flat[t.b], flat[t.c]});
            out.step = ChainResult::Step::CleanedSweep;
            return out;
        }
        out.cleanedError = second.error;
    }
    // The ear clipper reports no failure, and the cleaned outline has at least three points here,
    // so no check is needed.
    for (int i : EarClipper::Triangulate(clean.rings)) out.triangles.push_back(flat[static_cast<size_t>(i)]);
    out.step = ChainResult::Step::EarClipping;
    return out;
}

}  // namespace tri
