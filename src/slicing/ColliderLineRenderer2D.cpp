// ColliderLineRenderer2D: outline capture and drawing.
#include "slicing/ColliderLineRenderer2D.h"

#include "base/JsonValue.h"
#include "engine/scene/GameObject.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/Max2D.h"

// Captures the collider outline once in Start, in local space, and redraws it on each render
// through the object's current transform. The line therefore follows movement, but not later
// changes to the collider.
void ColliderLineRenderer2D::Load(const JsonValue& s, engine::LoadContext& context) {
    using engine::Field;
    context.Fields(s, {Field::Color("color"), Field::Number("lineWidth"), Field::Bool("smooth")});
    if (s.Has("color")) color = engine::Color::FromJson(s["color"], color);
    lineWidth = s["lineWidth"].AsFloat(lineWidth);
    smooth = s["smooth"].AsBool(smooth);
}

void ColliderLineRenderer2D::Start() {
    PolygonRef p = ColliderPolygons::CreateFromCollider(*GetGameObject());
    // An object without a collider yields null; an empty polygon replaces it so GetPolygon can
    // still dereference.
    poly = p ? p : Polygon::Make();
}

void ColliderLineRenderer2D::OnRender(engine::Renderer& renderer) {
    if (!*poly || (*poly)->Points().empty()) return;
    Max2D::SetTarget(&renderer, GetScene());
    Max2D::SetLineWidth(lineWidth);
    Max2D::SetColor(color);
    Max2D::SetSmooth(smooth);
    Max2D::SetBorder(false);
    const engine::Transform& t = GetGameObject()->transform;
    // The offset shifts the line slightly in z: an object at z 2 draws at 1.999.
    Max2D::DrawPolygon(*ColliderPolygons::ToWorldSpace(**poly, t), t.GetPosition().z + lineOffset);
}
