// BoxCollider2D: four corners mapped into the body's frame.
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsJson.h"

namespace engine {

// Reads a rectangle's size on top of the shared collider settings and turns it into one polygon.
// Each corner is mapped separately, so rotation and non-uniform scale may leave a parallelogram
// rather than a rectangle.
void BoxCollider2D::Load(const JsonValue& s, LoadContext& context) {
    Collider2D::Load(s, context);
    context.Fields(s, {Field::Vec2("size")});
    physics_json::ReadVec2(s, "size", size);
}

void BoxCollider2D::BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) {
    // A size with one negative component lists the corners clockwise; ConvexFor reverses them.
    Vec2 h = size * 0.5f;
    AddPolygon({toBody.Apply(offset + Vec2{-h.x, -h.y}), toBody.Apply(offset + Vec2{h.x, -h.y}),
                toBody.Apply(offset + Vec2{h.x, h.y}), toBody.Apply(offset + Vec2{-h.x, h.y})},
               out);
}

}  // namespace engine
