// Max2D: the kit's immediate-mode line drawer (strokes, outlines, joints) on the renderer's immediate
// interface. One per scene (a scene service), holding state like a pen: width, colour, smooth quads or
// hairlines, black borders. Callers set the target renderer before drawing; without a target every draw
// call does nothing. The line materials take their textures from the scene.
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
    // The scene's drawer, made on first use.
    static Max2D& Of(engine::Scene& scene);
    // The scene's drawer aimed at renderer with a borderless pen of that width, colour and smoothness.
    static Max2D& Pen(engine::Scene& scene, engine::Renderer& renderer, float lineWidth, engine::Color color,
                      bool smooth);
    explicit Max2D(engine::Scene* scene);

    // The materials, made by Check: "Textures/LineTexture", "Textures/LineEndTexture" (one half), plain
    // colour.
    std::shared_ptr<engine::Material>& LineMaterial() { return line; }
    std::shared_ptr<engine::Material>& LineEndMaterial() { return lineEnd; }
    std::shared_ptr<engine::Material>& DefaultMaterial() { return plain; }
    float lineWidth = 0.2f;  // half the drawn width of smooth quads
    bool smooth = false;
    bool setBorder = false;
    engine::Color setColor = engine::Color::White();

    void SetTarget(engine::Renderer* renderer) { target = renderer; }
    engine::Renderer* GetTarget() { return target; }
    // Makes the materials when missing (and fills in their textures once a scene can load them).
    void Check();

    void SetColor(engine::Color color);
    // size / 5, floored at 0.01.
    void SetLineWidth(float size);
    void SetSmooth(bool b) { smooth = b; }
    void SetBorder(bool b) { setBorder = b; }

    void DrawLine(const Vector2f& a, const Vector2f& b, float z);
    void DrawLinef(float x0, float y0, float x1, float y1, float z);
    void DrawSmoothLine(const Pair2f& pair, float z);
    // Segments of the list (closed when full), each moved by offset (nullptr: none) and shortened by
    // minVertsDistance / 4 at both ends: a dashed stroke.
    void DrawStrippedLine(const PointList& pointsList, float minVertsDistance, float z, bool full,
                          const Vector2f* offset);
    void DrawLineSquare(const Vector2f& p, float size, float z);
    void DrawLineRectf(float x, float y, float w, float h, float z);
    void DrawSlice(const PointList& list, float z);
    void DrawPolygon(const Polygon& poly, float z);
    void DrawPolygonList(const PolygonList& list, float z);
    void DrawTriangle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& offset,
                      float z);
    void DrawTrianglef(float x0, float y0, float x1, float y1, float x2, float y2, const Vector2f& offset,
                       float z);
    // A filled square of half-size size.
    void DrawSquare(const Vector2f& p, float size, float z);
    void DrawImage(const std::shared_ptr<engine::Material>& material, const Vector2f& pos, const Vec2& size,
                   float z);
    void DrawMesh(const engine::Mesh& mesh, const engine::Transform& transform, const Vector2f& offset,
                  float z);

    // Inside a batch the caller opened: quads (smooth, end caps) or raw line vertices, triangles.
    void DrawLine_Smooth_Matrix(const Pair2f& pair, float z);
    void DrawLineEnd_Smooth_Matrix(const Pair2f& pair, float z);
    void DrawLine_Matrix(const Pair2f& pair, float z);
    void DrawSlice_Matrix(const PointList& list, float z);
    void DrawSlice_Smooth_Matrix(const PointList& list, float z);
    void DrawTriangle_Matrix(float x0, float y0, float x1, float y1, float x2, float y2,
                             const Vector2f& offset, float z);

private:
    void Quad(Vec2 p0, Vec2 uv0, Vec2 p1, Vec2 uv1, Vec2 p2, Vec2 uv2, Vec2 p3, Vec2 uv3, float z);
    void SmoothSegments(const std::vector<Pair2f>& pairs, float z, bool caps);
    void ThinSegments(const std::vector<Pair2f>& pairs, float z, engine::Color color);
    void Segments(const std::vector<Pair2f>& pairs, float z, bool caps);

    engine::Renderer* target = nullptr;
    engine::Scene* scene = nullptr;
    std::shared_ptr<engine::Material> line, lineEnd, plain;
};
