// HingeJoint2D: a Box2D revolute joint with optional limits and motor.
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/physics/PhysicsJson.h"

namespace engine {

namespace {
// Maps hinge settings, held in degrees, to a Box2D revolute joint, which works in radians. Load
// fills the fields, CreateB2Joint builds the joint from them, and UpdateB2Joint carries later
// edits into the live joint. Each crossing between the two units goes through this factor, so a
// new angle setting must use it in both the create and update paths.
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.0f;
}

void HingeJoint2D::Load(const JsonValue& s, LoadContext& context) {
    AnchoredJoint2D::Load(s, context);
    context.Fields(s,
                   {Field::Bool("useLimits"), Field::Number("lowerAngle"), Field::Number("upperAngle"),
                    Field::Bool("useMotor"), Field::Number("motorSpeed"), Field::Number("maxMotorTorque")});
    physics_json::ReadBool(s, "useLimits", useLimits);
    physics_json::ReadFloat(s, "lowerAngle", lowerAngle);
    physics_json::ReadFloat(s, "upperAngle", upperAngle);
    physics_json::ReadBool(s, "useMotor", useMotor);
    physics_json::ReadFloat(s, "motorSpeed", motorSpeed);
    physics_json::ReadFloat(s, "maxMotorTorque", maxMotorTorque);
}

float HingeJoint2D::GetJointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(GetB2Joint());
    // Dividing by the factor turns radians back into degrees. A result of 0 can also mean that no
    // joint exists.
    return j ? j->GetJointAngle() / kRadPerDeg : 0.0f;
}

b2Joint* HingeJoint2D::CreateB2Joint(b2World& world, const BuildInfo& info) {
    b2RevoluteJointDef d;
    d.bodyA = info.bodyA;
    d.bodyB = info.bodyB;
    d.localAnchorA = {info.localAnchorA.x, info.localAnchorA.y};
    d.localAnchorB = {info.localAnchorB.x, info.localAnchorB.y};
    // The difference between the body angles that counts as joint angle zero; the limits below are
    // measured from it.
    d.referenceAngle = info.referenceAngle;
    d.collideConnected = enableCollision;
    d.enableLimit = useLimits;
    // Sorting the pair lets the limits be given in either order, while Box2D requires lower <=
    // upper. Angles 90 and -90 become -pi/2 and pi/2.
    d.lowerAngle = std::min(lowerAngle, upperAngle) * kRadPerDeg;
    d.upperAngle = std::max(lowerAngle, upperAngle) * kRadPerDeg;
    d.enableMotor = useMotor;
    d.motorSpeed = motorSpeed * kRadPerDeg;
    d.maxMotorTorque = maxMotorTorque;
    return world.CreateJoint(&d);
}

void HingeJoint2D::UpdateB2Joint() {
    auto* j = static_cast<b2RevoluteJoint*>(GetB2Joint());
    if (!j) return;
    if (j->IsLimitEnabled() != useLimits) j->EnableLimit(useLimits);
    // Sorted and converted exactly as in CreateB2Joint, so unchanged settings compare equal to the
    // joint's stored values and no setter runs.
    float lo = std::min(lowerAngle, upperAngle) * kRadPerDeg,
          hi = std::max(lowerAngle, upperAngle) * kRadPerDeg;
    if (j->GetLowerLimit() != lo || j->GetUpperLimit() != hi) j->SetLimits(lo, hi);
    if (j->IsMotorEnabled() != useMotor) j->EnableMotor(useMotor);
    if (j->GetMotorSpeed() != motorSpeed * kRadPerDeg) j->SetMotorSpeed(motorSpeed * kRadPerDeg);
    if (j->GetMaxMotorTorque() != maxMotorTorque) j->SetMaxMotorTorque(maxMotorTorque);
}

}  // namespace engine
