// HingeJoint2D: a revolute joint; the bodies share the anchor point and turn freely about it (or
// within limits, or driven by a motor). Without a connected body it pins its body to the world.
// JSON: {"type":"HingeJoint2D", "anchor":[0,0], "connectedAnchor":[0,0], "connectedBody":"path",
//        "autoConfigureConnectedAnchor":true, "enableCollision":false, "useLimits":false,
//        "lowerAngle":0, "upperAngle":0, "useMotor":false, "motorSpeed":0, "maxMotorTorque":10000}
// Angles in degrees, motor speed in degrees per second.
#pragma once
#include "engine/physics/AnchoredJoint2D.h"

namespace engine {

class HingeJoint2D : public ComponentT<HingeJoint2D, AnchoredJoint2D> {
public:
    static constexpr std::string_view kTypeName = "HingeJoint2D";

    bool useLimits = false;
    float lowerAngle = 0;
    float upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;
    float maxMotorTorque = 10000;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    // Current angle of the connected body relative to this one, degrees.
    float GetJointAngle() const;

protected:
    b2Joint* CreateB2Joint(b2World& world, const BuildInfo& info) override;
    void UpdateB2Joint() override;
};

}  // namespace engine
