// CircleCollider2D: one circle; the larger axis scale sets its radius.
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsJson.h"

namespace engine {

void CircleCollider2D::Load(const JsonValue& s, LoadContext& context) {
    Collider2D::Load(s, context);
    context.Fields(s, {Field::Number("radius")});
    physics_json::ReadFloat(s, "radius", radius);
}

void CircleCollider2D::BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) {
    AddCircle(toBody.Apply(offset), radius * std::max(toBody.ScaleX(), toBody.ScaleY()), out);
}

}  // namespace engine
