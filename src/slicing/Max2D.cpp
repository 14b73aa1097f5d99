// Max2D: stroke geometry (quads, caps, dashes, hairlines) submitted through the renderer's immediate mode.
#include "slicing/Max2D.h"

#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;
using Primitive = Renderer::Primitive;

namespace {

// Turns segments, outlines and filled shapes into vertices for the renderer's immediate mode.
// Outline calls such as DrawLine and DrawPolygon hand a list of segments to Segments, which picks
// textured quads or hairlines by the smooth flag and adds the black border. The _Matrix methods
// only emit vertices and need a batch of the matching primitive already open. Width, colour and
// flags stay from one call to the next, so a caller sets what it depends on before drawing.
constexpr float kHalfPi = 1.5707964f;

Vec2 V(const Vector2f& p) { return p.vector; }
Vec2 Unit(float angle) { return {std::cos(angle), std::sin(angle)}; }

// A texture already present is kept, and one whose load gave null is tried again on the next
// Check.
void FillTexture(Material& m, Scene* scene, const char* path) {
    if (!m.mainTexture && scene) m.mainTexture = LoadTexture(scene, path);
}

}  // namespace

// The materials hold textures, so the texture registry must outlive them: made first.
Max2D::Max2D(Scene* s) : scene(s) { (void)Texture::White(); }

Max2D& Max2D::Of(Scene& scene) {
    if (Max2D* m = scene.GetService<Max2D>()) return *m;
    return *scene.AddService(std::make_unique<Max2D>(&scene));
}

// Sets everything together because the scene's one pen still carries what the last caller left. A
// later Pen call changes it for earlier holders of the reference too.
Max2D& Max2D::Pen(Scene& scene, Renderer& renderer, float width, Color color, bool smooth) {
    Max2D& pen = Of(scene);
    pen.SetTarget(&renderer);
    pen.SetLineWidth(width);
    pen.SetColor(color);
    pen.SetSmooth(smooth);
    pen.SetBorder(false);
    return pen;
}

void Max2D::Check() {
    // The line materials are made as a pair: if either is missing, both are replaced.
    if (!LineMaterial() || !LineEndMaterial()) {
        LineMaterial() = std::make_shared<Material>("Legacy Shaders/Transparent/VertexLit");
        LineEndMaterial() = std::make_shared<Material>("Legacy Shaders/Transparent/VertexLit");
        // The right half of the disc caps a line, its centre column where the cap meets the line. Without
        // texture wrapping that half is reached by mirroring u into [0.5, 1].
        LineEndMaterial()->mainTextureScale = {-0.5f, 1};
        // With this scale and offset u becomes 1 - 0.5u: 0 lands on 1, the disc's rim, and 1 lands
        // on 0.5, its centre column.
        LineEndMaterial()->mainTextureOffset = {1, 0};
        LineMaterial()->SetFloat("_ZWrite", 0);
        LineEndMaterial()->SetFloat("_ZWrite", 0);
    }
    FillTexture(*LineMaterial(), scene, "Textures/LineTexture");
    FillTexture(*LineEndMaterial(), scene, "Textures/LineEndTexture");
    if (!DefaultMaterial()) {
        DefaultMaterial() = std::make_shared<Material>("Hidden/Internal-Colored");
        DefaultMaterial()->SetInt("_SrcBlend", 5);
        DefaultMaterial()->SetInt("_DstBlend", 10);
        DefaultMaterial()->SetInt("_Cull", 0);
        DefaultMaterial()->SetInt("_ZWrite", 0);
    }
}

// Smooth lines take the colour from _Emission. The copy in setColor serves hairlines and fills as
// vertex colour, and lets a border pass restore _Emission afterwards.
void Max2D::SetColor(Color color) {
    Check();
    LineMaterial()->SetColor("_Emission", color);
    LineEndMaterial()->SetColor("_Emission", color);
    setColor = color;
}

// The result is half the width of a smooth stroke: size 1 gives 0.2, a stroke 0.4 across. Sizes
// below 0.05 end at the floor.
void Max2D::SetLineWidth(float size) { lineWidth = std::max(0.01f, size / 5.0f); }

// ---- Batch members ---------------------------------------------------------------------------

void Max2D::Quad(Vec2 p0, Vec2 uv0, Vec2 p1, Vec2 uv1, Vec2 p2, Vec2 uv2, Vec2 p3, Vec2 uv3, float z) {
    // The target is not tested here, so callers do that first. A texture coordinate applies to the
    // vertex that follows it, hence TexCoord before AddVertex.
    Renderer& r = *target;
    r.TexCoord(uv0.x, uv0.y), r.AddVertex(p0.x, p0.y, z);
    r.TexCoord(uv1.x, uv1.y), r.AddVertex(p1.x, p1.y, z);
    r.TexCoord(uv2.x, uv2.y), r.AddVertex(p2.x, p2.y, z);
    r.TexCoord(uv3.x, uv3.y), r.AddVertex(p3.x, p3.y, z);
}

void Max2D::DrawLine_Smooth_Matrix(const Pair2f& pair, float z) {
    if (!target) return;
    const float w = lineWidth;
    const float a = Vector2f::Atan2(*pair.A, *pair.B);
    // n is perpendicular to the segment and lineWidth long: from (0, 0) to (10, 0) at 0.2 the quad
    // covers y from -0.2 to 0.2. u runs from B to A, v across the stroke.
    const Vec2 n = Unit(a + kHalfPi) * w;
    const Vec2 A = V(*pair.A), B = V(*pair.B);
    Quad(B + n, {0, 0}, A + n, {1, 0}, A - n, {1, 1}, B - n, {0, 1}, z);
}

void Max2D::DrawLineEnd_Smooth_Matrix(const Pair2f& pair, float z) {
    if (!target) return;
    const float w = lineWidth;
    const float a = Vector2f::Atan2(*pair.A, *pair.B);
    // One quad is laid from A to A + d, the other from B to B - d, so the caps lie outside the
    // stroke as long as the angle points from B to A. u is 1 at the seam and 0 at the outer edge,
    // which fits the mirrored texture set up in Check.
    const Vec2 n = Unit(a + kHalfPi) * w, d = Unit(a) * w;
    const Vec2 A = V(*pair.A), B = V(*pair.B);
    Quad(A + n + d, {0, 0}, A - n + d, {0, 1}, A - n, {1, 1}, A + n, {1, 0}, z);
    Quad(B - n - d, {0, 0}, B + n - d, {0, 1}, B + n, {1, 1}, B - n, {1, 0}, z);
}

void Max2D::DrawLine_Matrix(const Pair2f& pair, float z) {
    if (!target) return;
    target->AddVertex(pair.A->vector.x, pair.A->vector.y, z);
    target->AddVertex(pair.B->vector.x, pair.B->vector.y, z);
}

void Max2D::DrawSlice_Matrix(const PointList& list, float z) {
    // False leaves the list open, with no segment from the last point back to the first.
    for (const Pair2f& p : Pair2f::GetList(list, false)) DrawLine_Matrix(p, z);
}

void Max2D::DrawSlice_Smooth_Matrix(const PointList& list, float z) {
    for (const Pair2f& p : Pair2f::GetList(list, false)) DrawLine_Smooth_Matrix(p, z);
}

void Max2D::DrawTriangle_Matrix(float x0, float y0, float x1, float y1, float x2, float y2,
                                const Vector2f& offset, float z) {
    if (!target) return;
    const Vec2 o = offset.vector;
    target->AddVertex(x0 + o.x, y0 + o.y, z);
    target->AddVertex(x1 + o.x, y1 + o.y, z);
    target->AddVertex(x2 + o.x, y2 + o.y, z);
}

// ---- Segment passes --------------------------------------------------------------------------

void Max2D::SmoothSegments(const std::vector<Pair2f>& pairs, float z, bool caps) {
    // Needs a target and a finished Check. Vertex colour is white because the line colour sits in
    // _Emission. Caps use another material, so they take a second batch.
    Renderer& r = *target;
    r.VertexColor(Color::White());
    r.SetPass(LineMaterial());
    r.Begin(Primitive::Quads);
    for (const Pair2f& p : pairs) DrawLine_Smooth_Matrix(p, z);
    r.End();
    if (!caps) return;
    r.SetPass(LineEndMaterial());
    r.Begin(Primitive::Quads);
    for (const Pair2f& p : pairs) DrawLineEnd_Smooth_Matrix(p, z);
    r.End();
}

void Max2D::ThinSegments(const std::vector<Pair2f>& pairs, float z, Color color) {
    Renderer& r = *target;
    // The plain material is shared by all hairlines and fills, so the colour travels with the
    // vertices.
    r.SetPass(DefaultMaterial());
    r.VertexColor(color);
    r.Begin(Primitive::Lines);
    for (const Pair2f& p : pairs) DrawLine_Matrix(p, z);
    r.End();
}

// A black pass at twice the width first when borders are on, then the coloured one.
void Max2D::Segments(const std::vector<Pair2f>& pairs, float z, bool caps) {
    if (!target || pairs.empty()) return;
    Check();
    if (smooth) {
        if (setBorder) {
            // At lineWidth 0.2 the black pass reaches 0.4 to each side and the coloured one covers
            // the inner 0.2, leaving a rim of 0.2. Width and both colours must be put back first,
            // as the second pass reads them again.
            const float w = lineWidth;
            lineWidth = w * 2;
            LineMaterial()->SetColor("_Emission", Color::Black());
            LineEndMaterial()->SetColor("_Emission", Color::Black());
            SmoothSegments(pairs, z, caps);
            lineWidth = w;
            LineMaterial()->SetColor("_Emission", setColor);
            LineEndMaterial()->SetColor("_Emission", setColor);
        }
        SmoothSegments(pairs, z, caps);
    } else {
        if (setBorder) ThinSegments(pairs, z, Color::Black());
        ThinSegments(pairs, z, setColor);
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

void Max2D::DrawLine(const Vector2f& a, const Vector2f& b, float z) {
    DrawLinef(a.vector.x, a.vector.y, b.vector.x, b.vector.y, z);
}

void Max2D::DrawLinef(float x0, float y0, float x1, float y1, float z) {
    Segments({Pair2f(MakePoint(x0, y0), MakePoint(x1, y1))}, z, false);
}

// Draws smooth quads without border or caps, whatever the pen's flags say.
void Max2D::DrawSmoothLine(const Pair2f& pair, float z) {
    if (!target) return;
    Check();
    SmoothSegments({pair}, z, false);
}

void Max2D::DrawStrippedLine(const PointList& pointsList, float minVertsDistance, float z, bool full,
                             const Vector2f* offset) {
    if (!target) return;
    Check();
    // At minVertsDistance 1 each end loses 0.25: a segment of length 2 leaves a dash of 1.5, and
    // the gap around a shared point is 0.5 along the line.
    const float cut = minVertsDistance * 0.25f;
    const Vec2 o = offset ? offset->vector : Vec2{};
    std::vector<Pair2f> dashes;
    for (const Pair2f& p : Pair2f::GetList(pointsList, full)) {
        Vec2 a = V(*p.A) + o, b = V(*p.B) + o;
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 2 * cut) continue;  // nothing left of a segment shorter than its two trims
        const Vec2 d = (b - a) * (1.0f / len);
        dashes.emplace_back(MakePoint(a + d * cut), MakePoint(b - d * cut));
    }
    if (dashes.empty()) return;
    // Only this black pass has caps, so the border also shows beyond the ends of a dash while the
    // coloured part ends flat.
    if (setBorder) {
        const float w = lineWidth;
        lineWidth = w * 2;
        LineMaterial()->SetColor("_Emission", Color::Black());
        LineEndMaterial()->SetColor("_Emission", Color::Black());
        SmoothSegments(dashes, z, true);
        lineWidth = w;
        LineMaterial()->SetColor("_Emission", setColor);
        LineEndMaterial()->SetColor("_Emission", setColor);
    }
    SmoothSegments(dashes, z, false);
}

// p is the centre and size the full side, unlike in DrawSquare: size 2 reaches 1 to each side of
// p.
void Max2D::DrawLineSquare(const Vector2f& p, float size, float z) {
    DrawLineRectf(p.vector.x - size / 2, p.vector.y - size / 2, size, size, z);
}

void Max2D::DrawLineRectf(float x, float y, float w, float h, float z) {
    auto seg = [](float x0, float y0, float x1, float y1) {
        return Pair2f(MakePoint(x0, y0), MakePoint(x1, y1));
    };
    // The smooth branch sends the four sides as one batch straight to SmoothSegments. Only the
    // hairline branch goes through Segments, so setBorder acts there alone.
    if (smooth) {
        if (!target) return;
        Check();
        // bottom, left, right, top
        SmoothSegments({seg(x, y, x + w, y), seg(x, y, x, y + h), seg(x + w, y, x + w, y + h),
                        seg(x, y + h, x + w, y + h)},
                       z, false);
    } else {
        // bottom, right, top, left
        DrawLinef(x, y, x + w, y, z);
        DrawLinef(x + w, y, x + w, y + h, z);
        DrawLinef(x + w, y + h, x, y + h, z);
        DrawLinef(x, y + h, x, y, z);
    }
}

void Max2D::DrawSlice(const PointList& list, float z) {
    for (const Pair2f& p : Pair2f::GetList(list, false)) DrawLine(*p.A, *p.B, z);
}

// The outline is closed and drawn with caps at the segment ends. Holes are polygons themselves and
// are drawn the same way, to any depth.
void Max2D::DrawPolygon(const Polygon& poly, float z) {
    Segments(Pair2f::GetList(poly.Points(), true), z, true);
    for (const PolygonRef& hole : poly.holesList) DrawPolygon(*hole, z);
}

void Max2D::DrawPolygonList(const PolygonList& list, float z) {
    for (const PolygonRef& p : list) DrawPolygon(*p, z);
}

void Max2D::DrawTriangle(const Vector2f& a, const Vector2f& b, const Vector2f& c, const Vector2f& offset,
                         float z) {
    DrawTrianglef(a.vector.x, a.vector.y, b.vector.x, b.vector.y, c.vector.x, c.vector.y, offset, z);
}

void Max2D::DrawTrianglef(float x0, float y0, float x1, float y1, float x2, float y2, const Vector2f& offset,
                          float z) {
    // A fill: smooth, lineWidth and setBorder play no part.
    if (!target) return;
    Check();
    target->SetPass(DefaultMaterial());
    target->VertexColor(setColor);
    target->Begin(Primitive::Triangles);
    DrawTriangle_Matrix(x0, y0, x1, y1, x2, y2, offset, z);
    target->End();
}

void Max2D::DrawSquare(const Vector2f& p, float size, float z) {
    if (!target) return;
    Check();
    const float x = p.vector.x, y = p.vector.y;
    const Vector2f none(0, 0);
    target->SetPass(DefaultMaterial());
    target->VertexColor(setColor);
    target->Begin(Primitive::Triangles);
    DrawTriangle_Matrix(x - size, y - size, x + size, y - size, x + size, y + size, none, z);
    DrawTriangle_Matrix(x - size, y - size, x + size, y + size, x - size, y + size, none, z);
    target->End();
}

// The caller brings the material, so Check is not needed, and white vertex colour adds no tint.
// pos is the centre of the picture.
void Max2D::DrawImage(const std::shared_ptr<Material>& material, const Vector2f& pos, const Vec2& size,
                      float z) {
    if (!target) return;
    const Vec2 c = pos.vector, h = size * 0.5f;
    target->SetPass(material);
    target->VertexColor(Color::White());
    target->Begin(Primitive::Quads);
    Quad({c.x - h.x, c.y - h.y}, {0, 0}, {c.x + h.x, c.y - h.y}, {1, 0}, {c.x + h.x, c.y + h.y}, {1, 1},
         {c.x - h.x, c.y + h.y}, {0, 1}, z);
    target->End();
}

void Max2D::DrawMesh(const Mesh& mesh, const Transform& transform, const Vector2f& offset, float z) {
    if (!target) return;
    Check();
    const Affine m = transform.GetLocalToWorld();
    target->SetPass(DefaultMaterial());
    target->VertexColor(setColor);
    target->Begin(Primitive::Triangles);
    for (int i : mesh.triangles) {
        if (i < 0 || static_cast<size_t>(i) >= mesh.vertices.size()) continue;
        // Vertices go to world space first, so offset is in world units. The transformed z gives
        // way to the argument, which flattens the mesh onto one plane.
        Vec3 p = m.Apply(mesh.vertices[static_cast<size_t>(i)]);
        target->AddVertex(p.x + offset.vector.x, p.y + offset.vector.y, z);
    }
    target->End();
}
