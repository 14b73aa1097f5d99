// StrokeCut: crossings per stroke segment and ring edge, chords by parity along the stroke, pieces traced
// round the rings (material on the right) and across the chords.
#include "geometry/StrokeCut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "base/ScratchArena.h"
#include "geometry/MathHelper.h"
#include "geometry/SliceHelper.h"

namespace {

struct Crossing {
    size_t ring, edge;  // walked edge: from walked point edge to edge + 1
    size_t segment;     // stroke segment: from stroke point segment to segment + 1
    double along;       // parameter along the stroke segment
    double onEdge;      // parameter along the walked edge, unrounded
    // Order among crossings at one point (a ring point exactly on the segment's line): where each would
    // lie were the line moved a hair to the right, off the point (which counts as left).
    double tie;
    double edgeTie;  // the same along the edge, for a stroke point exactly on the edge's line
    Vector2fRef point;
    int partner = -1;  // the other end of its chord, or -1 when no chord ends here
    size_t chord = SIZE_MAX;
};

bool Before(const Crossing& x, const Crossing& y) {
    if (x.segment != y.segment) return x.segment < y.segment;
    if (x.along != y.along) return x.along < y.along;
    return x.tie < y.tie;
}

// Whether two open polylines (given as point runs) cross; neighbouring segments are not compared.
bool RunsCross(const PointList& a, const PointList& b, bool same) {
    for (size_t i = 1; i < a.size(); ++i)
        for (size_t j = same ? i + 2 : 1; j < b.size(); ++j) {
            const Vec2 a0 = a[i - 1]->vector, a1 = a[i]->vector, b0 = b[j - 1]->vector, b1 = b[j]->vector;
            // Segments meeting at a shared end are neighbours on the same run.
            if (a[i - 1] == b[j - 1] || a[i - 1] == b[j] || a[i] == b[j - 1] || a[i] == b[j]) continue;
            // Only a proper crossing: runs may touch where they meet a ring at one point.
            if (MathHelper::Orient(a0, a1, b0) * MathHelper::Orient(a0, a1, b1) < 0 &&
                MathHelper::Orient(b0, b1, a0) * MathHelper::Orient(b0, b1, a1) < 0)
                return true;
        }
    return false;
}

// For a straight cut one probe does: the ring point farthest from the line.
std::vector<Vec2> Farthest(const std::vector<Vec2>& ring, const PointList& stroke) {
    const Vec2d a(stroke.front()->vector), dir = Vec2d(stroke.back()->vector) - a;
    Vec2 best = ring.front();
    double far = -1;
    for (Vec2 p : ring) {
        const double d = std::fabs(dir.Cross(Vec2d(p) - a));
        if (d > far) far = d, best = p;
    }
    return {best};
}

// Three points spread round a ring (all of a shorter one).
std::vector<Vec2> Probes(const std::vector<Vec2>& ring) {
    if (ring.size() <= 3) return ring;
    return {ring[0], ring[ring.size() / 3], ring[2 * ring.size() / 3]};
}

}  // namespace

StrokeCut::Outcome StrokeCut::Cut(const PolygonRef& polygon, const Measures& measures,
                                  const PointList& strokeIn, SameHole sameHole, Slice2D& result,
                                  bool endsOnly) {
    // The cut's own lists live in one buffer on the stack: a cut of a game-sized polygon then asks the
    // heap only for what it returns.
    alignas(std::max_align_t) unsigned char buffer[4096];
    ScratchArena arena(buffer, sizeof buffer);
    const ScratchAllocator<char> scratch(arena);
    // A stroke point on a ring point is two coincidences at once, which the side rule cannot order: such a
    // point is moved off by two float steps (a copy; the stroke keeps its own).
    PointList moved;
    const Rect2f box = measures.bounds;
    for (size_t i = 0; i < strokeIn.size(); ++i) {
        const Vec2 v = strokeIn[i]->vector;
        // The far bounds are a sum, rounded: a little slack keeps the outermost ring points in.
        const float hiX = box.x + box.width, hiY = box.y + box.height;
        if (v.x < box.x || v.y < box.y || v.x > hiX + 1e-6f * std::fabs(hiX) ||
            v.y > hiY + 1e-6f * std::fabs(hiY))
            continue;
        bool onRing = false;
        auto check = [&](const PointList& ring) {
            for (const Vector2fRef& q : ring) onRing = onRing || q->vector == v;
        };
        check(polygon->Points());
        for (const PolygonRef& hole : polygon->holesList) check(hole->Points());
        if (onRing) {
            if (moved.empty()) moved = strokeIn;
            const float inf = std::numeric_limits<float>::infinity();
            moved[i] = MakePoint(std::nextafter(std::nextafter(v.x, inf), inf),
                                 std::nextafter(std::nextafter(v.y, inf), inf));
        }
    }
    const PointList& stroke = moved.empty() ? strokeIn : moved;

    // The rings as walked: every ring with the material on its right (the outline clockwise, holes
    // against their clockwise order).
    ScratchVector<const PointList*> rings({&polygon->Points()}, scratch);
    for (const PolygonRef& hole : polygon->holesList) rings.push_back(&hole->Points());
    auto walked = [&](size_t ring, size_t k) -> const Vector2fRef& {
        const PointList& r = *rings[ring];
        return ring == 0 ? r[k] : r[r.size() - 1 - k];
    };

    // An edge crosses a stroke segment when its ends lie on different sides of the segment's line and the
    // segment's ends on different sides of the edge's line.
    ScratchVector<Crossing> crossings(scratch);
    crossings.reserve(16);
    for (size_t s = 0; s + 1 < stroke.size(); ++s) {
        const Vec2 la = stroke[s]->vector, lb = stroke[s + 1]->vector;
        if (la == lb) continue;
        const Vec2d A(la), dir = Vec2d(lb) - A;
        const double len2 = dir.Dot(dir);
        const Vec2 lo{la.x < lb.x ? la.x : lb.x, la.y < lb.y ? la.y : lb.y},
            hi{la.x < lb.x ? lb.x : la.x, la.y < lb.y ? lb.y : la.y};
        for (size_t ring = 0; ring < rings.size(); ++ring) {
            const size_t n = rings[ring]->size();
            if (n < 3) continue;
            // The side test with the segment's direction worked out once; the exact test decides only
            // where the filter cannot.
            auto side = [&](Vec2 p) {
                const double l = dir.x * (static_cast<double>(p.y) - A.y),
                             r = dir.y * (static_cast<double>(p.x) - A.x);
                const double det = l - r, bound = 3.3306690738754716e-16 * (std::fabs(l) + std::fabs(r));
                if (det > bound) return 1;
                if (-det > bound) return -1;
                return MathHelper::Side(la, lb, p);
            };
            Vec2 prev = walked(ring, 0)->vector;
            int prevSide = side(prev);
            for (size_t k = 0; k < n; ++k) {
                const Vec2 next = walked(ring, (k + 1) % n)->vector;
                const int nextSide = side(next);
                const bool apart = (prev.x < lo.x && next.x < lo.x) || (prev.x > hi.x && next.x > hi.x) ||
                                   (prev.y < lo.y && next.y < lo.y) || (prev.y > hi.y && next.y > hi.y);
                if (prevSide != nextSide && !apart &&
                    MathHelper::Side(prev, next, la) != MathHelper::Side(prev, next, lb)) {
                    const Vec2d p(prev), q(next);
                    const double dp = dir.Cross(p - A), dq = dir.Cross(q - A);
                    double u = dp / (dp - dq);
                    u = u < 0 ? 0 : u > 1 ? 1 : u;
                    const Vec2d at = p + (q - p) * u;
                    double tie = 0;
                    if (dp == 0 || dq == 0) {
                        const Vec2d v = dp == 0 ? p : q, w = dp == 0 ? q : p;
                        tie = (w - v).Dot(dir) / std::fabs(dir.Cross(w - v));
                    }
                    double edgeTie = 0;
                    const Vec2d e = q - p;
                    const bool aOn = MathHelper::Orient(prev, next, la) == 0;
                    if (aOn || MathHelper::Orient(prev, next, lb) == 0) {
                        const Vec2d v = aOn ? A : Vec2d(lb), w = aOn ? Vec2d(lb) : A;
                        edgeTie = (w - v).Dot(e) / std::fabs(e.Cross(w - v));
                    }
                    crossings.push_back(
                        {ring, k, s, (at - A).Dot(dir) / len2, u, tie, edgeTie, MakePoint(Vec2(at))});
                }
                prev = next;
                prevSide = nextSide;
            }
        }
    }
    if (crossings.size() < 2) return Outcome::Whole;
    ScratchVector<size_t> order(crossings.size(), scratch);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return Before(crossings[x], crossings[y]); });

    // Every crossing toggles between material and none, so chords pair up along the stroke from the state
    // at its start. Chords too short to matter (grazing a vertex) are left out.
    const double tiny = 1e-6 * std::fmax(box.width, box.height);
    struct Chord {
        size_t from, to;
        PointList run;  // from's point, the stroke points between, to's point
    };
    ScratchVector<Chord> chords(scratch);
    chords.reserve(order.size() / 2);
    const Vec2 start = stroke.front()->vector;
    bool inside = !(start.x < box.x || start.y < box.y || start.x > box.x + box.width ||
                    start.y > box.y + box.height) &&
                  polygon->PointInPoly(start);
    for (size_t i = 0; i < order.size(); ++i) {
        if (inside && i > 0) {
            Crossing& c0 = crossings[order[i - 1]];
            Crossing& c1 = crossings[order[i]];
            Chord chord{order[i - 1], order[i], {}};
            chord.run.reserve(2 + c1.segment - c0.segment);
            chord.run.push_back(c0.point);
            double length = 0;
            Vec2 last = c0.point->vector;
            for (size_t s = c0.segment + 1; s <= c1.segment; ++s) {
                length += Vec2::Distance(last, stroke[s]->vector);
                last = stroke[s]->vector;
                chord.run.push_back(stroke[s]);
            }
            length += Vec2::Distance(last, c1.point->vector);
            chord.run.push_back(c1.point);
            const bool sameHoleChord = c0.ring == c1.ring && c0.ring > 0;
            if (length > tiny && !(sameHoleChord && sameHole == SameHole::Skip)) {
                c0.partner = static_cast<int>(order[i]);
                c1.partner = static_cast<int>(order[i - 1]);
                c0.chord = c1.chord = chords.size();
                chords.push_back(std::move(chord));
            }
        }
        inside = !inside;
    }
    if (chords.empty()) return Outcome::Whole;
    // Chords can only cross where the stroke crosses itself; their rounded crossing points alone could
    // seem to where two chords meet at one ring point.
    const bool loops = stroke.size() > 3 && RunsCross(stroke, stroke, true);
    for (size_t i = 0; loops && i < chords.size(); ++i) {
        if (chords[i].run.size() > 3 && RunsCross(chords[i].run, chords[i].run, true))
            return Outcome::Crossing;
        for (size_t j = i + 1; j < chords.size(); ++j)
            if ((chords[i].run.size() > 2 || chords[j].run.size() > 2) &&
                RunsCross(chords[i].run, chords[j].run, false))
                return Outcome::Crossing;
    }
    double area = measures.area;

    // Fragments: each ring's stretch from one chord end to the next, in walking order.
    struct Fragment {
        size_t ring, from, to;  // crossings
        bool wraps;             // the ring's last fragment, back to its first crossing
        bool used = false;
    };
    ScratchVector<ScratchVector<size_t>> onRing(rings.size(), ScratchVector<size_t>(scratch), scratch);
    for (size_t i = 0; i < crossings.size(); ++i)
        if (crossings[i].partner >= 0) onRing[crossings[i].ring].push_back(i);
    ScratchVector<Fragment> fragments(scratch);
    fragments.reserve(crossings.size());
    ScratchVector<size_t> fragmentFrom(crossings.size(), SIZE_MAX, scratch);
    for (size_t ring = 0; ring < rings.size(); ++ring) {
        ScratchVector<size_t>& list = onRing[ring];
        // Along the ring: by edge, then along the edge (a stroke may cross one edge more than once).
        std::sort(list.begin(), list.end(), [&](size_t x, size_t y) {
            const Crossing &cx = crossings[x], &cy = crossings[y];
            if (cx.edge != cy.edge) return cx.edge < cy.edge;
            // Two segments meeting at a stroke point on the edge's line cross it at that one point, where
            // the computed parameters differ by rounding only.
            const bool atStrokePoint =
                cx.edgeTie != 0 && cy.edgeTie != 0 && std::fabs(cx.onEdge - cy.onEdge) < 1e-12;
            if (!atStrokePoint && cx.onEdge != cy.onEdge) return cx.onEdge < cy.onEdge;
            if (cx.edgeTie != cy.edgeTie) return cx.edgeTie < cy.edgeTie;
            return x < y;
        });
        for (size_t k = 0; k < list.size(); ++k) {
            fragmentFrom[list[k]] = fragments.size();
            fragments.push_back({ring, list[k], list[(k + 1) % list.size()], k + 1 == list.size()});
        }
    }

    // Faces: along a fragment to its end, across that chord, on along the fragment starting there. With
    // the material on the right, faces going clockwise are pieces; the others are holes (joined or grown).
    PolygonList pieces, newHoles, bites;
    std::vector<std::vector<Vec2>> newProbes;
    const bool straight = stroke.size() == 2;
    ScratchVector<double> pieceAreas(scratch);  // of the outlines, as traced
    // For a straight cut: the side every ring point keeps to.
    ScratchVector<int> pieceSides(scratch), biteSides(scratch);
    for (Fragment& start : fragments) {
        if (start.used) continue;
        // Its size first, so that the points go in without growing the list.
        size_t size = 0;
        for (const Fragment* g = &start;;) {
            const size_t n = rings[g->ring]->size(), first = crossings[g->from].edge,
                         last = crossings[g->to].edge;
            const Crossing& end = crossings[g->to];
            size += 2 + ((first == last && g->wraps) ? n : (last + n - first) % n) +
                    chords[end.chord].run.size() - 2;
            g = &fragments[fragmentFrom[static_cast<size_t>(end.partner)]];
            if (g == &start) break;
        }
        PointList face;
        face.reserve(size);
        ScratchVector<size_t> fresh(scratch);  // where crossing and stroke points went in, ascending
        fresh.reserve(16);
        bool bite = false;
        Fragment* f = &start;
        while (!f->used) {
            f->used = true;
            const size_t n = rings[f->ring]->size();
            const size_t first = crossings[f->from].edge, last = crossings[f->to].edge;
            fresh.push_back(face.size());
            face.push_back(crossings[f->from].point);
            size_t count = (last + n - first) % n;
            if (first == last && f->wraps) count = n;
            // Walked points first + 1 .. first + count, in at most two runs of the list.
            const PointList& r = *rings[f->ring];
            const size_t from = (first + 1) % n, head = std::min(count, n - from);
            if (f->ring == 0) {
                face.insert(face.end(), r.begin() + static_cast<std::ptrdiff_t>(from),
                            r.begin() + static_cast<std::ptrdiff_t>(from + head));
                face.insert(face.end(), r.begin(), r.begin() + static_cast<std::ptrdiff_t>(count - head));
            } else {
                face.insert(face.end(), r.rbegin() + static_cast<std::ptrdiff_t>(from),
                            r.rbegin() + static_cast<std::ptrdiff_t>(from + head));
                face.insert(face.end(), r.rbegin(), r.rbegin() + static_cast<std::ptrdiff_t>(count - head));
            }
            const Crossing& end = crossings[f->to];
            fresh.push_back(face.size());
            face.push_back(end.point);
            const Chord& chord = chords[end.chord];
            const Crossing& other = crossings[static_cast<size_t>(end.partner)];
            if (other.ring == end.ring && end.ring > 0) bite = true;
            // Across the chord's inner stroke points, in the direction of travel.
            for (size_t k = 1; k + 1 < chord.run.size(); ++k) fresh.push_back(face.size() + k - 1);
            if (chord.from == f->to)
                face.insert(face.end(), chord.run.begin() + 1, chord.run.end() - 1);
            else
                face.insert(face.end(), chord.run.rbegin() + 1, chord.run.rend() - 1);
            f = &fragments[fragmentFrom[static_cast<size_t>(end.partner)]];
        }
        auto ring = Polygon::Make(std::move(face));
        DropDegeneratePointsAt(ring->Points(), fresh);
        const double signedArea = SignedRingArea(ring->Points());
        if (signedArea < 0) {
            const bool removed = bite && sameHole == SameHole::Remove;
            (removed ? bites : pieces).push_back(ring);
            if (!removed) pieceAreas.push_back(-signedArea);
            int side = 0;
            const PointList& pts = ring->Points();
            for (size_t i = 0, next = 0; straight && i < pts.size(); ++i) {
                while (next < fresh.size() && fresh[next] < i) ++next;
                if (next < fresh.size() && fresh[next] == i) continue;
                side = MathHelper::Side(stroke[0]->vector, stroke[1]->vector, pts[i]->vector);
                break;
            }
            (removed ? biteSides : pieceSides).push_back(side);
        } else {
            // Its ring points (not the crossings and stroke points, which lie on a chord) probe where it
            // goes.
            std::vector<Vec2> ringPoints;
            const PointList& pts = ring->Points();
            for (size_t i = 0, next = 0; i < pts.size() && ringPoints.size() < 64; ++i) {
                while (next < fresh.size() && fresh[next] < i) ++next;
                if (next < fresh.size() && fresh[next] == i) continue;
                ringPoints.push_back(pts[i]->vector);
            }
            if (ringPoints.empty()) ringPoints.push_back(pts.front()->vector);
            std::reverse(ring->Points().begin(), ring->Points().end());
            newHoles.push_back(ring);
            newProbes.push_back(straight ? Farthest(ringPoints, stroke) : Probes(ringPoints));
        }
    }
    // An outline no chord touches stays the outline of a piece, as it is.
    if (onRing[0].empty()) {
        pieces.push_back(Polygon::Make(polygon->pointsList));
        pieceAreas.push_back(std::fabs(SignedRingArea(polygon->Points())));
        pieceSides.push_back(0);
    }
    PolygonList holes;
    std::vector<std::vector<Vec2>> probes;
    for (size_t ring = 1; ring < rings.size(); ++ring)
        if (onRing[ring].empty() && !rings[ring]->empty()) {
            holes.push_back(polygon->holesList[ring - 1]);
            std::vector<Vec2> pts;
            pts.reserve(rings[ring]->size());
            for (const Vector2fRef& p : *rings[ring]) pts.push_back(p->vector);
            probes.push_back(straight ? Farthest(pts, stroke) : Probes(pts));
        }
    holes.insert(holes.end(), newHoles.begin(), newHoles.end());
    probes.insert(probes.end(), newProbes.begin(), newProbes.end());
    // Material that joins a hole takes the holes inside it along.
    PolygonList owners = pieces;
    if (!bites.empty()) owners.insert(owners.end(), bites.begin(), bites.end());
    pieceSides.insert(pieceSides.end(), biteSides.begin(), biteSides.end());
    // A straight cut leaves every traced piece on one side: an untouched hole goes to the one piece on
    // its side, when there is one (an untouched outline may lie on both).
    size_t untouched = 0;
    for (size_t ring = 1; ring < rings.size(); ++ring)
        untouched += onRing[ring].empty() && !rings[ring]->empty();
    PolygonList voted;
    std::vector<std::vector<Vec2>> votedProbes;
    for (size_t h = 0; h < holes.size(); ++h) {
        size_t owner = owners.size(), candidates = 0;
        if (straight && h < untouched) {
            const int side = MathHelper::Side(stroke[0]->vector, stroke[1]->vector, probes[h][0]);
            for (size_t i = 0; i < owners.size(); ++i)
                if (pieceSides[i] == side || pieceSides[i] == 0) owner = i, ++candidates;
        }
        if (candidates == 1) {
            owners[owner]->AddHole(holes[h]);
        } else {
            voted.push_back(holes[h]);
            votedProbes.push_back(probes[h]);
        }
    }
    AssignHolesByVote(owners, voted, votedProbes);
    double removed = 0;
    for (const PolygonRef& b : bites) removed += MaterialArea(*b);
    area -= removed;

    // Debris far below any collider's size (a chord grazing a vertex) is dropped; when that leaves the
    // polygon as it was, it stays whole.
    double sum = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        double material = pieceAreas[i];
        for (const PolygonRef& h : pieces[i]->holesList) material -= std::fabs(SignedRingArea(h->Points()));
        if (pieces[i]->Points().size() >= 3 && material > 1e-9 * area) {
            result.AddPolygon(pieces[i]);
            sum += material;
        }
    }
    if (result.polygons.size() == 1 && result.polygons[0]->holesList.size() == polygon->holesList.size() &&
        removed == 0) {
        result.polygons.clear();
        return Outcome::Whole;
    }
    if (!(std::fabs(sum - area) <= 1e-4 * area)) {
        Log::Error("Cleavix: ERROR Split: pieces do not add up to the polygon");
        result.polygons.clear();
        return Outcome::Mismatch;
    }
    for (const Chord& chord : chords) {
        if (endsOnly) {
            result.AddCollision(chord.run.front());
            result.AddCollision(chord.run.back());
        } else {
            result.collisions.insert(result.collisions.end(), chord.run.begin(), chord.run.end());
        }
    }
    return Outcome::Cut;
}
