// Public entry of the constrained Delaunay triangulator: input checks, triangulation, result.
#include "triangulate/CdtSweep.h"

#include <cmath>
#include <utility>

#include "triangulate/DelaunayBuilder.h"
#include "triangulate/RingSet.h"
#include "triangulate/SmallRing.h"

namespace tri {
namespace {

// Inputs up to this many points keep their storage from one call to the next.
constexpr size_t kKeptPoints = 1 << 14;

// Fourth powers of coordinate differences (in-circle tests) must stay finite.
constexpr double kMaxCoordinate = 1e50;

bool Usable(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

}  // namespace

CdtSweep::CdtSweep(std::vector<Point> outline) { rings.push_back(std::move(outline)); }

void CdtSweep::AddHole(std::vector<Point> hole) { rings.push_back(std::move(hole)); }

void CdtSweep::AddSteinerPoint(Point p) { steiner.push_back(p); }

Result CdtSweep::Triangulate() {
    Result result;
    // Per thread, so that small inputs, the common case, allocate nothing but their result.
    struct Workspace {
        RingSet set;
        DelaunayBuilder builder;
    };
    thread_local Workspace ws;
    size_t total = steiner.size();
    for (const auto& r : rings) total += r.size();
    // The storage of a large input is kept while large inputs follow each other (fresh pages for
    // each would cost a tenth of the work) and given back at the first small one, so that in the
    // common case a long-lived workspace holds only a small one.
    if (total <= kKeptPoints) {
        ws.set.ReleaseIfLarger(kKeptPoints);
        ws.builder.ReleaseIfLarger(kKeptPoints);
    }
    struct Clear {
        RingSet& set;
        ~Clear() { set.Clear(); }
    } clear{ws.set};
    RingSet& set = ws.set;
    set.points.reserve(total);
    set.ringNext.reserve(total);
    set.ringPrev.reserve(total);
    set.rings.reserve(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        const std::string name = r == 0 ? std::string("outline") : "hole " + std::to_string(r - 1);
        for (const Point& p : rings[r]) {
            if (!Usable(p)) {
                result.error = name + " has a non-finite coordinate or one above 1e50";
                return result;
            }
        }
        if (set.AddRing(rings[r]) < 3) {
            result.error = name + " has fewer than 3 distinct points";
            return result;
        }
    }
    for (const Point& p : steiner) {
        if (!Usable(p)) {
            result.error = "Steiner point has a non-finite coordinate or one above 1e50";
            return result;
        }
        set.AddFree(p);
    }

    if (TriangulateSmallRing(set, result.triangles)) {
        result.ok = true;
        return result;
    }
    DelaunayBuilder& builder = ws.builder;
    result.ok = builder.Prepare(set, result.error) && builder.Run(result.error) &&
                builder.CollectInside(result.triangles, result.error);
    if (!result.ok) result.triangles.clear();
    return result;
}

}  // namespace tri
