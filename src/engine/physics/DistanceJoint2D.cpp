// DistanceJoint2D: a Box2D distance joint, rigid or rope-like.
#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsJson.h"

namespace engine {

// Loads the length settings, turns them into a Box2D joint definition, and later copies changed
// fields into the live joint. CreateB2Joint and UpdateB2Joint both raise the length to at least
// b2_linearSlop, so a zero or negative distance still gives a usable joint.
void DistanceJoint2D::Load(const JsonValue& s, LoadContext& context) {
    AnchoredJoint2D::Load(s, context);
    context.Fields(
        s, {Field::Number("distance"), Field::Bool("autoConfigureDistance"), Field::Bool("maxDistanceOnly")});
    physics_json::ReadFloat(s, "distance", distance);
    physics_json::ReadBool(s, "autoConfigureDistance", autoConfigureDistance);
    physics_json::ReadBool(s, "maxDistanceOnly", maxDistanceOnly);
}

b2Joint* DistanceJoint2D::CreateB2Joint(b2World& world, const BuildInfo& info) {
    b2DistanceJointDef d;
    d.bodyA = info.bodyA;
    d.bodyB = info.bodyB;
    d.localAnchorA = {info.localAnchorA.x, info.localAnchorA.y};
    d.localAnchorB = {info.localAnchorB.x, info.localAnchorB.y};
    d.collideConnected = enableCollision;
    // The measured gap overwrites the distance field, so later UpdateB2Joint calls compare against
    // the built length rather than the loaded one. World anchors at (0,0) and (3,4) give 5.
    if (autoConfigureDistance) {
        b2Vec2 a = info.bodyA->GetWorldPoint(d.localAnchorA), b = info.bodyB->GetWorldPoint(d.localAnchorB);
        distance = (b - a).Length();
    }
    d.length = std::max(distance, b2_linearSlop);
    // Rope mode lowers only the minimum: the anchors may come together but not move beyond
    // d.length.
    d.minLength = maxDistanceOnly ? b2_linearSlop : d.length;
    d.maxLength = d.length;
    return world.CreateJoint(&d);
}

void DistanceJoint2D::UpdateB2Joint() {
    auto* j = static_cast<b2DistanceJoint*>(GetB2Joint());
    // Without a live joint there is nothing to update; CreateB2Joint reads the current fields when
    // it runs.
    if (!j) return;
    float length = std::max(distance, b2_linearSlop);
    if (j->GetLength() != length) j->SetLength(length);
    float minLength = maxDistanceOnly ? b2_linearSlop : length;
    if (j->GetMinLength() != minLength) j->SetMinLength(minLength);
    if (j->GetMaxLength() != length) j->SetMaxLength(length);
}

}  // namespace engine
