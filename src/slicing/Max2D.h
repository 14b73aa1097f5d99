// Max2D: the kit's immediate-mode line drawer (strokes, outlines, joints) on the renderer's immediate
// interface. Class-wide state like a pen: width, colour, smooth quads or hairlines, black borders.
// Callers set the target renderer (and the scene whose textures the line materials use) before drawing;
// without a target every draw call does nothing.
#pragma once
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "geometry/Pair2f.h"
#include "geometry/Polygon.h"

namespace engine {
class Mesh;
class Renderer;
class Scene;
class Transform;
}  // namespace engine

class Max2D {
public:
    // The materials, made by Check: "Textures/LineTexture", "Textures/LineEndTexture" (one half), plain
    // colour.
    static std::shared_ptr<engine::Material>& LineMaterial();
    static std::shared_ptr<engine::Material>& LineEndMaterial();
    static std::shared_ptr<engine::Material>& DefaultMaterial();
    static inline float lineWidth = 0.2f;  // half the drawn width of smooth quads
    static inline bool smooth = false;
    static inline bool setBorder = false;
    static inline engine::Color setColor = engine::Color::White();

    static void SetTarget(engine::Renderer* renderer, engine::Scene* scene);
    static engine::Renderer* GetTarget() { return target; }
    // Makes the materials when missing (and fills in their textures once a scene can load them).
    static void Check();

    static void SetColor(engine::Color color);
    // size / 5, floored at 0.01.
    static void SetLineWidth(float size);
    static void SetSmooth(bool b) { smooth = b; }
    static void SetBorder(bool b) { setBorder = b; }

    static void DrawLine(const Vector2f& a, const Vector2f& b, float z);
    static void DrawLinef(float x0, float y0, float x1, float y1, float z);
    static void DrawSmoothLine(const Pair2f& pair, float z);
    // Segments of the list (closed when full), each moved by offset (nullptr: none) and shortened by
    // minVertsDistance / 4 at both ends: a dashed stroke.
    static void DrawStrippedLine(const PointList& pointsList, float minVertsDistance, float z, bool full,
                                 const Vector2f* offset);
    static void DrawLineSquare(const Vector2f& p, float size, float z);
    static void DrawLineRectf(float x, float y, float w, float h, float z);
    static void DrawSlice(const PointList& list, float z);
    static void DrawPolygon(const Polygon& poly, float z);
    static void DrawPolygonList(const PolygonList& list, float z);
    static void DrawTriangle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& offset,
                             float z);
    static void DrawTrianglef(float x0, float y0, float x1, float y1, float x2, float y2,
                              const Vector2f& offset, float z);
    // A filled square of half-size size.
    static void DrawSquare(const Vector2f& p, float size, float z);
    static void DrawImage(const std::shared_ptr<engine::Material>& material, const Vector2f& pos,
                          const Vec2& size, float z);
    static void DrawMesh(const engine::Mesh& mesh, const engine::Transform& transform, const Vector2f& offset,
                         float z);

    // Inside a batch the caller opened: quads (smooth, end caps) or raw line vertices, triangles.
    static void DrawLine_Smooth_Matrix(const Pair2f& pair, float z);
    static void DrawLineEnd_Smooth_Matrix(const Pair2f& pair, float z);
    static void DrawLine_Matrix(const Pair2f& pair, float z);
    static void DrawSlice_Matrix(const PointList& list, float z);
    static void DrawSlice_Smooth_Matrix(const PointList& list, float z);
    static void DrawTriangle_Matrix(float x0, float y0, float x1, float y1, float x2, float y2,
                                    const Vector2f& offset, float z);

    // Back to the initial pen and no target (tests).
    static void Reset();

private:
    static void Quad(Vec2 p0, Vec2 uv0, Vec2 p1, Vec2 uv1, Vec2 p2, Vec2 uv2, Vec2 p3, Vec2 uv3, float z);
    static void SmoothSegments(const std::vector<Pair2f>& pairs, float z, bool caps);
    static void ThinSegments(const std::vector<Pair2f>& pairs, float z, engine::Color color);
    static void Segments(const std::vector<Pair2f>& pairs, float z, bool caps);

    static inline engine::Renderer* target = nullptr;
    static inline engine::Scene* scene = nullptr;
};
