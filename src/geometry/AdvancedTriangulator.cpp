// AdvancedTriangulator: sweep-line triangulation with a cleaned retry and an ear-clipping last resort.
#include "geometry/AdvancedTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "base/Log.h"
#include "geometry/EarClipper.h"

namespace {

using Rings = std::vector<std::vector<tri::Point>>;

// Rings without repeated points (anywhere in the set), spikes, straight-on vertices or too few points;
// codes[r][i] is the input code of kept point i of ring r. Holes that fall below three points are dropped.
struct CleanRings {
    Rings rings;
    std::vector<std::vector<int>> codes;
};

struct CodedPoint {
    tri::Point p;
    int code;
};

bool Same(const tri::Point& a, const tri::Point& b) { return a.x == b.x && a.y == b.y; }

// Removes repeats of the next point, back-tracking spikes (a b a) and vertices where the ring runs straight
// on or turns straight back, until none is left.
void Simplify(std::vector<CodedPoint>& ring) {
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3;) {
            const size_t n = ring.size();
            const tri::Point& a = ring[(i + n - 1) % n].p;
            const tri::Point& b = ring[i].p;
            const tri::Point& c = ring[(i + 1) % n].p;
            const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (Same(a, b) || cross == 0.0) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
}

CleanRings Clean(const Rings& input) {
    CleanRings out;
    std::set<std::pair<double, double>> taken;
    int code = 0;
    for (size_t r = 0; r < input.size(); ++r) {
        std::vector<CodedPoint> ring;
        for (const auto& p : input[r]) {
            const int c = code++;
            if (std::isfinite(p.x) && std::isfinite(p.y)) ring.push_back({p, c});
        }
        Simplify(ring);
        // A point already used (by this ring or an earlier one) is left out the second time.
        std::vector<CodedPoint> unique;
        for (const auto& cp : ring)
            if (taken.emplace(cp.p.x, cp.p.y).second) unique.push_back(cp);
        Simplify(unique);
        if (unique.size() < 3) {
            if (r == 0) return {};
            continue;
        }
        std::vector<tri::Point> pts;
        std::vector<int> codes;
        for (const auto& cp : unique) pts.push_back(cp.p), codes.push_back(cp.code);
        out.rings.push_back(std::move(pts));
        out.codes.push_back(std::move(codes));
    }
    return out;
}

tri::Result Run(const Rings& rings) {
    tri::CdtSweep cdt(rings[0]);
    for (size_t i = 1; i < rings.size(); ++i) cdt.AddHole(rings[i]);
    return cdt.Triangulate();
}

// Triangles as input codes; empty only when the outline has no area to cover.
std::vector<int> TriangulateCodes(const Rings& rings) {
    std::vector<int> codes;
    tri::Result first = Run(rings);
    if (first.ok) {
        for (const auto& t : first.triangles) codes.insert(codes.end(), {t.a, t.b, t.c});
        return codes;
    }
    CleanRings clean = Clean(rings);
    if (clean.rings.empty()) return codes;
    std::vector<int> flat;
    for (const auto& c : clean.codes) flat.insert(flat.end(), c.begin(), c.end());
    tri::Result second = Run(clean.rings);
    if (second.ok) {
        for (const auto& t : second.triangles) codes.insert(codes.end(), {flat[t.a], flat[t.b], flat[t.c]});
        return codes;
    }
    Log::Info("Cleavix: triangulation refused (" + first.error + "; cleaned: " + second.error +
              "), ear clipping instead");
    std::vector<std::vector<Vec2>> ear;
    for (const auto& ring : clean.rings) {
        std::vector<Vec2> r;
        for (const auto& p : ring) r.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        ear.push_back(std::move(r));
    }
    for (int i : EarClipper::Triangulate(ear)) codes.push_back(flat[static_cast<size_t>(i)]);
    return codes;
}

}  // namespace

Vec2 AdvancedTriangulator::Polygon::ClosestUV(Vec3f pos) const {
    Vec2 best{};
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    auto consider = [&](const std::vector<Vec3f>& ring, const std::vector<Vec2>& uvs) {
        for (size_t i = 0; i < ring.size() && i < uvs.size(); ++i) {
            const float dx = ring[i].x - pos.x, dy = ring[i].y - pos.y, dz = ring[i].z - pos.z;
            const float d = dx * dx + dy * dy + dz * dz;
            if (!found || d < bestDistance) best = uvs[i], bestDistance = d, found = true;
        }
    };
    consider(outside, outsideUVs);
    for (size_t h = 0; h < holes.size() && h < holesUVs.size(); ++h) consider(holes[h], holesUVs[h]);
    return best;
}

std::vector<tri::Point> AdvancedTriangulator::ConvertPoints(const std::vector<Vec3f>& points,
                                                            std::vector<Vec3f>& codeToPosition) {
    std::vector<tri::Point> result;
    result.reserve(points.size());
    for (const Vec3f& v : points) {
        // y flipped so the triangles come back clockwise in y-up space.
        result.push_back({static_cast<double>(v.x), -static_cast<double>(v.y)});
        codeToPosition.push_back(v);
    }
    return result;
}

MeshData AdvancedTriangulator::CreateMesh(const Polygon& polygon) {
    const auto& out = polygon.outside;
    if (polygon.holes.empty() && (out.size() == 3 || (out.size() == 4 && out[3] == out[0])))
        return CreateTriangle(polygon);

    std::vector<Vec3f> codeToPosition;
    Rings rings;
    rings.push_back(ConvertPoints(out, codeToPosition));
    for (const auto& hole : polygon.holes) rings.push_back(ConvertPoints(hole, codeToPosition));
    const std::vector<int> codes = out.size() < 3 ? std::vector<int>{} : TriangulateCodes(rings);

    std::vector<int> indexOfCode(codeToPosition.size(), -1);
    std::vector<Vec3f> vertices;
    std::vector<int> indices;
    indices.reserve(codes.size());
    for (int code : codes) {
        if (code < 0 || static_cast<size_t>(code) >= codeToPosition.size()) continue;  // never made here
        int& index = indexOfCode[static_cast<size_t>(code)];
        if (index < 0) {
            index = static_cast<int>(vertices.size());
            vertices.push_back(codeToPosition[static_cast<size_t>(code)]);
        }
        indices.push_back(index);
    }
    indices.resize(indices.size() / 3 * 3);
    // Every vertex here is an input vertex, so its nearest input vertex is the first one at the very same
    // place: look that up instead of scanning all of them (ClosestUV's answer, found in n log n).
    std::vector<std::pair<std::pair<float, float>, int>> firstAt;
    firstAt.reserve(codeToPosition.size());
    for (size_t k = 0; k < codeToPosition.size(); ++k)
        firstAt.push_back({{codeToPosition[k].x + 0.0f, codeToPosition[k].y + 0.0f}, static_cast<int>(k)});
    std::stable_sort(firstAt.begin(), firstAt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> flatUV;
    flatUV.reserve(codeToPosition.size());
    flatUV.insert(flatUV.end(), polygon.outsideUVs.begin(), polygon.outsideUVs.end());
    for (const auto& h : polygon.holesUVs) flatUV.insert(flatUV.end(), h.begin(), h.end());
    std::vector<Vec2> uv;
    uv.reserve(vertices.size());
    for (const Vec3f& v : vertices) {
        const std::pair<float, float> key{v.x + 0.0f, v.y + 0.0f};
        auto it =
            std::lower_bound(firstAt.begin(), firstAt.end(), key,
                             [](const auto& e, const std::pair<float, float>& k) { return e.first < k; });
        const bool exact = it != firstAt.end() && it->first == key && v.z == 0.0f &&
                           codeToPosition[static_cast<size_t>(it->second)].z == 0.0f &&
                           static_cast<size_t>(it->second) < flatUV.size() &&
                           flatUV.size() == codeToPosition.size();
        uv.push_back(exact ? flatUV[static_cast<size_t>(it->second)] : polygon.ClosestUV(v));
    }
    return CreateMesh(std::move(vertices), std::move(indices), std::move(uv));
}

MeshData AdvancedTriangulator::CreateTriangle(const Polygon& polygon) {
    std::vector<Vec3f> vertices(polygon.outside.begin(),
                                polygon.outside.begin() + std::min<size_t>(3, polygon.outside.size()));
    if (vertices.size() < 3) return {};
    std::vector<Vec2> uv;
    for (const Vec3f& v : vertices) uv.push_back(polygon.ClosestUV(v));
    return CreateMesh(std::move(vertices), {0, 1, 2}, std::move(uv));
}

MeshData AdvancedTriangulator::CreateMesh(std::vector<Vec3f> vertices, std::vector<int> indices,
                                          std::vector<Vec2> uv) {
    MeshData mesh;
    mesh.vertices = std::move(vertices);
    mesh.triangles = std::move(indices);
    mesh.uv = std::move(uv);
    if (!mesh.vertices.empty()) {
        mesh.boundsMin = mesh.boundsMax = {mesh.vertices[0].x, mesh.vertices[0].y};
        for (const Vec3f& v : mesh.vertices) {
            mesh.boundsMin = {std::min(mesh.boundsMin.x, v.x), std::min(mesh.boundsMin.y, v.y)};
            mesh.boundsMax = {std::max(mesh.boundsMax.x, v.x), std::max(mesh.boundsMax.y, v.y)};
        }
    }
    return mesh;
}
