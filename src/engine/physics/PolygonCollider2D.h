// PolygonCollider2D: one or more closed paths of local points (plus `offset`), filled even-odd:
// path 0 is normally the outline, paths inside it holes, paths outside it further solid parts.
// Concave shapes and holes are split into convex fixtures of at most 8 vertices. Paths with fewer
// than 3 points, zero area, repeated points or crossing edges are refused with a log line and the
// collider then has no fixtures.
// JSON: {"type":"PolygonCollider2D", "paths":[[[x,y],...],...], "offset":[0,0], "isTrigger":false}
//       ("points":[[x,y],...] is read as a single path)
#pragma once
#include <string>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D : public ComponentT<PolygonCollider2D, Collider2D> {
public:
    static constexpr std::string_view kTypeName = "PolygonCollider2D";

    void Load(const JsonValue& settings, engine::LoadContext& context) override;

    size_t GetPathCount() const { return paths.size(); }
    // New paths are empty; dropped ones are gone.
    void SetPathCount(size_t count);
    // An empty path for an index out of range.
    const std::vector<Vec2>& GetPath(size_t index) const;
    void SetPath(size_t index, std::vector<Vec2> points);  // grows the path count if needed
    size_t GetTotalPointCount() const;

    // Convex parts of the current paths (path coordinates, offset not applied); empty when the
    // paths were refused. Decomposes on demand.
    const std::vector<std::vector<Vec2>>& GetConvexParts();
    // Why the current paths were refused, empty when they are fine.
    const std::string& GetShapeError();
    // The filled region as triangles over the paths' points numbered path after path, three per triangle,
    // counter-clockwise; empty when the paths were refused. Made with the convex parts, so a mesh of the
    // same paths need not triangulate again.
    const std::vector<int>& GetTriangles();

protected:
    void BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) override;
    bool ShapeSettingsChanged() const override { return false; }  // path edits mark the shape dirty
    void RememberShapeSettings() override {}

private:
    void Decompose();

    std::vector<std::vector<Vec2>> paths;
    NotCopied<bool> decomposed{false};
    NotCopied<std::vector<std::vector<Vec2>>> parts;
    NotCopied<std::vector<int>> triangles;
    NotCopied<std::string> shapeError;
    NotCopied<bool> errorLogged{false};
};

}  // namespace engine
