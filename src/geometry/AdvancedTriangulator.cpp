// AdvancedTriangulator: the triangulation chain's answer turned into a mesh, with UVs from the input
// vertices.
#include "geometry/AdvancedTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/Log.h"
#include "triangulate/FallbackChain.h"

namespace {

// Triangles as input codes, clockwise in y-up space (the rings come y-flipped); empty only when the
// outline has no area to cover.
std::vector<int> TriangulateCodes(const std::vector<std::vector<tri::Point>>& rings) {
    tri::ChainResult r = tri::Triangulate(rings);
    // Ear clipping is the step taken after the sweep refused both the rings and their cleaned
    // form; the log keeps both reasons, while the triangles are used all the same.
    if (r.step == tri::ChainResult::Step::EarClipping)
        Log::Info("Cleavix: triangulation refused (" + r.sweepError + "; cleaned: " + r.cleanedError +
                  "), ear clipping instead");
    return std::move(r.triangles);
}

}  // namespace

Vec2 AdvancedTriangulator::Polygon::ClosestUV(Vec3f pos) const {
    Vec2 best{};
    float bestDistance = std::numeric_limits<float>::infinity();
    bool found = false;
    auto consider = [&](const std::vector<Vec3f>& ring, const std::vector<Vec2>& uvs) {
        // Stops at the shorter of the two lists, so a vertex without a UV is passed over.
        for (size_t i = 0; i < ring.size() && i < uvs.size(); ++i) {
            const float dx = ring[i].x - pos.x, dy = ring[i].y - pos.y, dz = ring[i].z - pos.z;
            const float d = dx * dx + dy * dy + dz * dz;
            // The first vertex is taken whatever its distance, even an infinite one. The strict
            // comparison then keeps the earlier vertex on a tie.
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
        // Successive calls append to the same list, so codes run on across rings: after an outline
        // of 4 points the first hole starts at code 4.
        codeToPosition.push_back(v);
    }
    return result;
}

MeshData AdvancedTriangulator::CreateMesh(const Polygon& polygon) {
    const auto& out = polygon.outside;
    // A lone triangle, open or closed by repeating its first point, needs no triangulation.
    if (polygon.holes.empty() && (out.size() == 3 || (out.size() == 4 && out[3] == out[0])))
        return CreateTriangle(polygon);

    std::vector<Vec3f> codeToPosition;
    std::vector<std::vector<tri::Point>> rings;
    rings.push_back(ConvertPoints(out, codeToPosition));
    // Holes must follow the outline in the order of polygon.holes, because the overload taking
    // codes rebuilds the same numbering.
    for (const auto& hole : polygon.holes) rings.push_back(ConvertPoints(hole, codeToPosition));
    // Fewer than three outline points give no codes and so an empty mesh.
    return CreateMesh(polygon, out.size() < 3 ? std::vector<int>{} : TriangulateCodes(rings));
}

MeshData AdvancedTriangulator::CreateMesh(const Polygon& polygon, const std::vector<int>& codes) {
    std::vector<Vec3f> codeToPosition(polygon.outside);
    for (const auto& hole : polygon.holes)
        codeToPosition.insert(codeToPosition.end(), hole.begin(), hole.end());
    // Maps each code to its mesh vertex, -1 while unused. Codes 4 2 0 4 0 1 create vertices from
    // 4, 2, 0 and 1, with indices 0 1 2 0 2 3. Input vertices in no triangle are left out, and two
    // codes at the same place stay separate vertices.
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
    // Keeps whole triangles only: 7 indices are cut to 6.
    indices.resize(indices.size() / 3 * 3);
    // Every vertex here is an input vertex, so its nearest input vertex is the first one at the very same
    // place: look that up instead of scanning all of them (ClosestUV's answer, found in n log n).
    std::vector<std::pair<std::pair<float, float>, int>> firstAt;
    firstAt.reserve(codeToPosition.size());
    // Adding 0.0f turns -0.0 into 0.0 and leaves other values alone. z is not part of the key; it
    // is checked at the lookup below.
    for (size_t k = 0; k < codeToPosition.size(); ++k)
        firstAt.push_back({{codeToPosition[k].x + 0.0f, codeToPosition[k].y + 0.0f}, static_cast<int>(k)});
    // The stable sort keeps equal positions in code order, so lower_bound lands on the lowest
    // code, the same vertex that wins ties in ClosestUV.
    std::stable_sort(firstAt.begin(), firstAt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> flatUV;
    flatUV.reserve(codeToPosition.size());
    // Joined in code order, outline then holes, so that with one UV per vertex flatUV[k] belongs
    // to code k.
    flatUV.insert(flatUV.end(), polygon.outsideUVs.begin(), polygon.outsideUVs.end());
    for (const auto& h : polygon.holesUVs) flatUV.insert(flatUV.end(), h.begin(), h.end());
    std::vector<Vec2> uv;
    uv.reserve(vertices.size());
    for (const Vec3f& v : vertices) {
        const std::pair<float, float> key{v.x + 0.0f, v.y + 0.0f};
        auto it =
            std::lower_bound(firstAt.begin(), firstAt.end(), key,
                             [](const auto& e, const std::pair<float, float>& k) { return e.first < k; });
        // The shortcut holds only when both points lie at z 0, since the key ignores z, and when
        // there are as many UVs as vertices; otherwise the codes and UVs would not line up. In
        // other cases the full scan of ClosestUV decides.
        const bool exact = it != firstAt.end() && it->first == key && v.z == 0.0f &&
                           codeToPosition[static_cast<size_t>(it->second)].z == 0.0f &&
                           static_cast<size_t>(it->second) < flatUV.size() &&
                           flatUV.size() == codeToPosition.size();
        uv.push_back(exact ? flatUV[static_cast<size_t>(it->second)] : polygon.ClosestUV(v));
    }
    return CreateMesh(std::move(vertices), std::move(indices), std::move(uv));
}

MeshData AdvancedTriangulator::CreateTriangle(const Polygon& polygon) {
    // The min keeps the end iterator inside a shorter outline, which then answers an empty mesh. A
    // closing fourth point is dropped.
    std::vector<Vec3f> vertices(polygon.outside.begin(),
                                polygon.outside.begin() + std::min<size_t>(3, polygon.outside.size()));
    if (vertices.size() < 3) return {};
    std::vector<Vec2> uv;
    for (const Vec3f& v : vertices) uv.push_back(polygon.ClosestUV(v));
    // The vertices keep the outline's own order, so the triangle winds the way the outline does.
    return CreateMesh(std::move(vertices), {0, 1, 2}, std::move(uv));
}

MeshData AdvancedTriangulator::CreateMesh(std::vector<Vec3f> vertices, std::vector<int> indices,
                                          std::vector<Vec2> uv) {
    MeshData mesh;
    mesh.vertices = std::move(vertices);
    mesh.triangles = std::move(indices);
    mesh.uv = std::move(uv);
    // An empty mesh keeps its default bounds, as there is no first vertex to start from.
    if (!mesh.vertices.empty()) {
        mesh.boundsMin = mesh.boundsMax = {mesh.vertices[0].x, mesh.vertices[0].y};
        // Reads mesh.vertices because the parameter has been moved from. The bounds cover x and y
        // only.
        for (const Vec3f& v : mesh.vertices) {
            mesh.boundsMin = {std::min(mesh.boundsMin.x, v.x), std::min(mesh.boundsMin.y, v.y)};
            mesh.boundsMax = {std::max(mesh.boundsMax.x, v.x), std::max(mesh.boundsMax.y, v.y)};
        }
    }
    return mesh;
}
