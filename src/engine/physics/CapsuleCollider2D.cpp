// CapsuleCollider2D: a rectangle between two end circles, sized by the scaled size.
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>

#include "engine/physics/PhysicsJson.h"

namespace engine {

// Loads size and direction, then builds a capsule from a polygon and two end circles, or one
// circle when the straight part is negligible. Width and height are scaled along their own axes
// before the radius is taken, so the ends stay round under non-uniform scale.
void CapsuleCollider2D::Load(const JsonValue& s, LoadContext& context) {
    Collider2D::Load(s, context);
    context.Fields(s, {Field::Vec2("size"), Field::Enum("direction", kCapsuleDirection2DNames.Span())});
    physics_json::ReadVec2(s, "size", size);
    direction = kCapsuleDirection2DNames.Read(s["direction"], direction);
}

void CapsuleCollider2D::BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) {
    float sx = toBody.ScaleX(), sy = toBody.ScaleY();
    // The negated test also refuses NaN scales, and it protects the divisions below.
    if (!(sx > 0 && sy > 0)) {
        RefuseShape("zero scale");
        return;
    }
    Vec2 ux{toBody.a / sx, toBody.b / sx}, uy{toBody.c / sy, toBody.d / sy};
    float w = std::fabs(size.x) * sx, h = std::fabs(size.y) * sy;
    bool vertical = direction == CapsuleDirection2D::Vertical;
    // Vertical size (0.5, 1) at scale 1 gives r = 0.25 and halfLength = (1 - 0.5) * 0.5 = 0.25.
    float r = (vertical ? w : h) * 0.5f;
    float halfLength = std::max(0.0f, ((vertical ? h : w) - 2 * r) * 0.5f);
    Vec2 axis = vertical ? uy : ux;
    Vec2 c = toBody.Apply(offset);
    if (halfLength <= 0.005f) {
        AddCircle(c, r, out);
        return;
    }
    Vec2 perp{-axis.y, axis.x};
    Vec2 e = axis * halfLength, p = perp * r;
    AddPolygon({c - e - p, c + e - p, c + e + p, c - e + p}, out);
    AddCircle(c + e, r, out);
    AddCircle(c - e, r, out);
}

}  // namespace engine
