// Rigidbody2D: puts its object under 2D physics as a dynamic, kinematic or static Box2D body.
//
// Settings (JSON, all optional):
//   {"type":"Rigidbody2D", "bodyType":"Dynamic"|"Kinematic"|"Static", "mass":1, "useAutoMass":false,
//    "gravityScale":1, "linearDrag":0, "angularDrag":0.05, "freezeRotation":false}
// Angles and angular velocities are in degrees (per second), counter-clockwise positive, like the
// transforms. With useAutoMass false (the default) the body weighs `mass` whatever its colliders'
// size; with it true the mass comes from the colliders' areas times their density.
// A kinematic body whose transform is moved (tweens, parents) is driven to it over the next step,
// so what rests on it is carried; one given a velocity moves by it and updates its transform.
// A dynamic body whose transform is set from outside is moved there at the next step.
#pragma once
#include <string_view>

#include "base/EnumNames.h"
#include "base/Vec2.h"
#include "engine/physics/Frame2D.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
inline constexpr auto kRigidbodyType2DNames =
    MakeEnumNames<RigidbodyType2D>("Dynamic", "Kinematic", "Static");
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public ComponentT<Rigidbody2D> {
public:
    static constexpr std::string_view kTypeName = "Rigidbody2D";
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

    RigidbodyType2D GetBodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    Vec2 GetVelocity() const;
    void SetVelocity(Vec2 v);
    float GetAngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    float GetGravityScale() const { return gravityScale; }
    void SetGravityScale(float s);
    float GetMass() const;  // the body's mass in use (auto mass included)
    void SetMass(float m);  // also switches auto mass off
    bool GetUseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool on);
    float GetLinearDrag() const { return linearDrag; }
    void SetLinearDrag(float d);
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d);
    bool GetFreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool on);

    // Force: a continuous force for the next physics step (dv = F * step / m). Impulse: dv = F / m at
    // once. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Kinematic bodies: reach this world position / rotation (degrees) over the next step.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // The body's world pose (its object's transform before the body exists).
    Vec2 GetPosition() const;
    float GetRotation() const;  // degrees
    Vec2 GetWorldCenterOfMass() const;
    bool IsAwake() const;
    void WakeUp();

    b2Body* GetB2Body() const { return body; }  // nullptr until the next physics step after enabling

private:
    friend class PhysicsWorld;
    void ApplyMass();

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    bool useAutoMass = false;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    // Run-time state.
    NotCopied<b2Body*> body{nullptr};
    NotCopied<Weak<PhysicsWorld>> world;
    NotCopied<Vec2> pendingVelocity;          // used until the body exists
    NotCopied<float> pendingAngularVelocity;  // radians per second
    NotCopied<Vec2> pendingForce;
    NotCopied<Vec2> pendingImpulse;
    NotCopied<float> pendingTorque;
    NotCopied<Pose2D> syncedPose;   // the transform's pose as last seen by the world
    NotCopied<Pose2D> writtenPose;  // the body's pose as last written to the transform
    NotCopied<bool> hasMoveTarget{false};
    NotCopied<Pose2D> moveTarget;
    NotCopied<bool> driven{false};             // swept toward a target in the current step
    NotCopied<bool> drivenByTransform{false};  // ... and that target was its transform
    NotCopied<Vec2> userVelocity;
    NotCopied<float> userAngularVelocity;
    NotCopied<bool> massDirty{true};
};

}  // namespace engine
