// SliceHelper: hole assignment with a bounds check first; a hole point outside a piece's bounds is outside
// the piece, so the full test only runs for holes that may lie inside.
#include "geometry/SliceHelper.h"

#include <algorithm>
#include <cmath>

#include "geometry/MathHelper.h"

// Measures rings, prepares a polygon for cutting, hands holes to the pieces of a cut and removes
// degenerate points from traced rings. Areas are summed in double as a fan of triangles about each
// ring's first point, and rings under three points count as 0. AssignHoles demands full
// containment, while AssignHolesByVote settles for the piece holding the most probe points. Holes
// and outlines are passed on as shared objects, so a change made through one piece shows in the
// others that hold them.
double SignedRingArea(const PointList& ring) {
    if (ring.size() < 3) return 0;
    const double ox = ring[0]->vector.x, oy = ring[0]->vector.y;
    double sum = 0;
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const double ax = ring[i]->vector.x - ox, ay = ring[i]->vector.y - oy;
        const double bx = ring[i + 1]->vector.x - ox, by = ring[i + 1]->vector.y - oy;
        sum += ax * by - bx * ay;
    }
    return 0.5 * sum;
}

namespace {

double RingArea(const PointList& ring) { return std::fabs(SignedRingArea(ring)); }

}  // namespace

void AssignHoles(const PolygonList& pieces, const PolygonList& holes) {
    for (const PolygonRef& piece : pieces) {
        const Rect2f b = piece->GetBounds();
        for (const PolygonRef& hole : holes) {
            // An empty hole has no front point to read.
            if (hole->Points().empty()) continue;
            const Vec2 p = hole->Points().front()->vector;
            // One point outside the bounds already rules out containment; a point on the border
            // goes on to the full test.
            if (p.x < b.x || p.y < b.y || p.x > b.x + b.width || p.y > b.y + b.height) continue;
            // There is no early exit: a hole is added to each piece that contains it, and holes
            // added earlier take part in the piece's next test.
            if (piece->PolyInPoly(*hole)) piece->AddHole(hole);
        }
    }
}

PolygonRef JoinHoles(const PolygonRef& polygon, const PolygonRef& holeA, const PolygonRef& holeB,
                     const PolygonRef& merged) {
    // Shares the outline list with polygon instead of copying it, so reversing or moving one
    // affects both.
    auto piece = Polygon::Make(polygon->pointsList);
    for (const PolygonRef& other : polygon->holesList)
        if (other != holeA && other != holeB) piece->AddHole(other);
    piece->AddHole(merged);
    return piece;
}

bool TooSmallToCut(const Polygon& polygon, const SliceOptions& options) {
    const Rect2f b = polygon.GetBounds();
    // Both sides must be small. With minSize 0.05 a 0.04 by 0.04 chip is left whole, but a 0.01 by
    // 1 sliver is still cut.
    return b.width < options.minSize && b.height < options.minSize;
}

double NormalizeForCut(Polygon& polygon, Rect2f& bounds) {
    // Signed about the first point, counter-clockwise positive: a ring is clockwise when it is negative.
    auto measure = [](PointList& ring, Rect2f* box) {
        // Such a ring keeps its order and leaves the box untouched, so bounds stays all zero for
        // it.
        if (ring.size() < 3) return 0.0;
        const double ox = ring[0]->vector.x, oy = ring[0]->vector.y;
        float minX = ring[0]->vector.x, maxX = minX, minY = ring[0]->vector.y, maxY = minY;
        double sum = 0;
        for (size_t i = 1; i + 1 < ring.size(); ++i) {
            const Vec2 a = ring[i]->vector, b = ring[i + 1]->vector;
            sum += (a.x - ox) * (b.y - oy) - (b.x - ox) * (a.y - oy);
            minX = a.x < minX ? a.x : minX, maxX = a.x > maxX ? a.x : maxX;
            minY = a.y < minY ? a.y : minY, maxY = a.y > maxY ? a.y : maxY;
        }
        // The fan loop takes in points 1 to n - 2 as a, so the last point has to be added to the
        // box here.
        const Vec2 last = ring.back()->vector;
        minX = last.x < minX ? last.x : minX, maxX = last.x > maxX ? last.x : maxX;
        minY = last.y < minY ? last.y : minY, maxY = last.y > maxY ? last.y : maxY;
        if (box) *box = {minX, minY, maxX - minX, maxY - minY};
        // A zero sum also reverses the ring, as Polygon::Normalize does.
        if (!(sum < 0)) std::reverse(ring.begin(), ring.end());
        return std::fabs(0.5 * sum);
    };
    bounds = {};
    double area = measure(polygon.Points(), &bounds);
    for (const PolygonRef& hole : polygon.holesList) {
        area -= measure(hole->Points(), nullptr);
        // Inner rings are only turned clockwise; their area is not added back to the answer.
        for (const PolygonRef& inner : hole->holesList) inner->Normalize();
    }
    return area;
}

double MaterialArea(const Polygon& polygon) {
    // Each ring's area is taken without sign, so winding does not matter: a 10 by 10 outline with
    // a 2 by 2 hole gives 96.
    double area = RingArea(polygon.Points());
    for (const PolygonRef& hole : polygon.holesList) area -= RingArea(hole->Points());
    return area;
}

// Needs one probe list per hole, at the same index.
void AssignHolesByVote(const PolygonList& pieces, const PolygonList& holes,
                       const std::vector<std::vector<Vec2>>& probes) {
    if (holes.empty()) return;
    std::vector<double> areas;
    for (const PolygonRef& piece : pieces) areas.push_back(RingArea(piece->Points()));
    for (size_t h = 0; h < holes.size(); ++h) {
        // The piece count stands for no owner, and a hole without a single vote is given to no
        // piece.
        size_t owner = pieces.size();
        size_t bestVotes = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            size_t votes = 0;
            for (Vec2 p : probes[h]) votes += MathHelper::PointInPoly(p, pieces[i]->Points()) ? 1 : 0;
            // A tie needs votes above 0, so owner is a real index by the time areas[owner] is
            // read. Votes 2, 3, 3 with areas 5, 4, 1 pick the third piece.
            if (votes > bestVotes || (votes == bestVotes && votes > 0 && areas[i] < areas[owner]))
                owner = i, bestVotes = votes;
        }
        if (owner < pieces.size()) pieces[owner]->AddHole(holes[h]);
    }
}

namespace {
// Whether ring[i] repeats its successor or is the tip of an exactly folded spike.
bool Degenerate(const PointList& ring, size_t i, size_t& drop) {
    const size_t n = ring.size();
    const Vec2 p = ring[(i + n - 1) % n]->vector, q = ring[i]->vector, r = ring[(i + 1) % n]->vector;
    if (q == r) {
        drop = (i + 1) % n;
        return true;
    }
    drop = i;
    // Collinear with p and r on the same side of q means a spike. For (0,0), (2,0), (1,0) the
    // product is 2 and q goes; for (0,0), (1,0), (2,0) it is -1 and q stays.
    return tri::Predicates::Orient(Vec2d(p), Vec2d(q), Vec2d(r)) == 0 &&
           (Vec2d(p) - Vec2d(q)).Dot(Vec2d(r) - Vec2d(q)) >= 0;
}
}  // namespace

void DropDegeneratePointsAt(PointList& ring, std::span<const size_t> positions) {
    // Runs from the last position down, because an erase shifts only the points behind it.
    for (size_t k = positions.size(); k-- > 0 && ring.size() >= 3;) {
        // Around each position, until its neighbourhood is clean (each drop may expose the next).
        for (int guard = 0; guard < 8 && ring.size() >= 3; ++guard) {
            const size_t n = ring.size(), p = positions[k] % n;
            bool dropped = false;
            for (size_t i : {(p + n - 1) % n, p, (p + 1) % n}) {
                size_t drop;
                if (Degenerate(ring, i, drop)) {
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(drop));
                    dropped = true;
                    // The remaining indices were worked out for the longer ring, so the search
                    // starts afresh.
                    break;
                }
            }
            if (!dropped) break;
        }
    }
}

void DropDegeneratePoints(PointList& ring) {
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
            const size_t n = ring.size();
            const Vec2 p = ring[(i + n - 1) % n]->vector, q = ring[i]->vector, r = ring[(i + 1) % n]->vector;
            const bool repeat = q == r;
            const bool spike = !repeat && tri::Predicates::Orient(Vec2d(p), Vec2d(q), Vec2d(r)) == 0 &&
                               (Vec2d(p) - Vec2d(q)).Dot(Vec2d(r) - Vec2d(q)) >= 0;
            if (repeat || spike) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(repeat ? (i + 1) % n : i));
                changed = true;
                // Together with the loop's increment this looks at the same slot again, where a
                // new neighbour may have formed another spike; earlier points wait for the next
                // pass.
                if (i > 0) --i;
            }
        }
    }
}
