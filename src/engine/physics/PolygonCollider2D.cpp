// PolygonCollider2D: path storage, cached convex decomposition and refusal logging.
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/physics/PhysicsJson.h"
#include "engine/physics/PolygonDecomposer.h"

namespace engine {

// Keeps closed paths of local points and turns them into convex polygons for physics shapes. Load,
// SetPathCount and SetPath clear decomposed and mark the shape dirty; the getters and BuildShapes
// then go through Decompose, which works once per edit and caches parts, triangles and the refusal
// text together. BuildShapes shifts the cached parts by offset, maps them into body space and
// hands them to AddPolygon.
void PolygonCollider2D::Load(const JsonValue& s, LoadContext& context) {
    Collider2D::Load(s, context);
    context.Fields(s, {Field::Array("paths"), Field::Array("points")});
    if (s["paths"].IsArray()) {
        paths.clear();
        for (const JsonValue& p : s["paths"].Items()) paths.push_back(physics_json::ReadPoints(p));
    } else if (s["points"].IsArray()) {
        paths.assign(1, physics_json::ReadPoints(s["points"]));
    }
    decomposed = false;
    MarkShapeDirty();
}

void PolygonCollider2D::SetPathCount(size_t count) {
    if (count == paths.size()) return;
    paths.resize(count);
    decomposed = false;
    MarkShapeDirty();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(size_t index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Vec2> kEmpty;
    return index < paths.size() ? paths[index] : kEmpty;
}

// Taking points by value lets a caller pass a path of this same collider: the copy exists before
// resize can move the storage. Index 3 on a single path also creates empty paths 1 and 2, which
// the decomposer skips.
void PolygonCollider2D::SetPath(size_t index, std::vector<Vec2> points) {
    if (index >= paths.size()) paths.resize(index + 1);
    paths[index] = std::move(points);
    decomposed = false;
    MarkShapeDirty();
}

size_t PolygonCollider2D::GetTotalPointCount() const {
    size_t n = 0;
    for (const auto& p : paths) n += p.size();
    return n;
}

void PolygonCollider2D::Decompose() {
    if (decomposed) return;
    // Set before the result is known, so a refusal is cached too and not worked out again until
    // the next edit.
    decomposed = true;
    errorLogged = false;
    PolygonDecomposer::Result r = PolygonDecomposer::Decompose(paths);
    parts = std::move(r.parts);
    triangles = std::move(r.triangles);
    shapeError = r.ok ? std::string() : r.error;
    if (!r.ok) parts->clear(), triangles->clear();
}

const std::vector<std::vector<Vec2>>& PolygonCollider2D::GetConvexParts() {
    Decompose();
    return parts;
}

const std::vector<int>& PolygonCollider2D::GetTriangles() {
    Decompose();
    return triangles;
}

const std::string& PolygonCollider2D::GetShapeError() {
    Decompose();
    return shapeError;
}

namespace {

float Extent(const std::vector<std::vector<Vec2>>& parts) {
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const auto& part : parts)
        for (Vec2 p : part) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

// The body's shape is far smaller than the collider's own paths: a scale near zero, not a sliver.
bool SquashedByScale(const std::vector<std::vector<Vec2>>& local,
                     const std::vector<std::vector<Vec2>>& body) {
    // Extents ignore translation, so the offset does not matter here. A thin bar 4 long turned by
    // 45 degrees still measures about 2.83, above the limit of 2. The negation makes a NaN
    // comparison count as squashed.
    return !(Extent(body) >= 0.5f * Extent(local));
}

}  // namespace

void PolygonCollider2D::BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) {
    Decompose();
    if (!shapeError->empty()) {
        if (!errorLogged) Log::Error(Describe() + ": paths refused, " + *shapeError);
        errorLogged = true;
        return;
    }
    std::vector<std::vector<Vec2>> bodyParts;
    bool anyTakes = false;
    std::vector<Vec2> hull;
    for (const std::vector<Vec2>& part : *parts) {
        std::vector<Vec2>& pts = bodyParts.emplace_back();
        pts.reserve(part.size());
        for (Vec2 p : part) pts.push_back(toBody.Apply(p + offset));
        // One part for which ConvexFor returns false is enough, and later parts are then not
        // tested. The reference pts holds only until the next emplace_back.
        anyTakes = anyTakes || !ConvexFor(pts, hull);
    }
    // A sliver or crumb too thin for any of its parts still collides, as the thin slab it looks like;
    // a shape squashed by its scale (a pop-in from nothing) does not.
    if (!anyTakes && !bodyParts.empty() && !SquashedByScale(*parts, bodyParts)) {
        std::vector<Vec2> all;
        for (const auto& pts : bodyParts) all.insert(all.end(), pts.begin(), pts.end());
        AddPolygon(SlabAround(all), out);
        return;
    }
    for (std::vector<Vec2>& pts : bodyParts) AddPolygon(std::move(pts), out);
}

}  // namespace engine
