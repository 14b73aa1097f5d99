// Rigidbody2D: settings, run-time setters that reach the Box2D body, and forces.
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <numbers>

#include "engine/physics/PhysicsJson.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Keeps a body's settings as fields and passes changes on to the Box2D body while one exists.
// OnEnable registers with the scene's PhysicsWorld; OnDisable and the destructor remove the body
// through the stored world handle. Without a body, velocities and forces go into pending fields,
// and getters answer from fields or the transform. Callers use degrees, while Box2D and the
// pending and move-target fields use radians. ApplyMass has to follow changes that make Box2D
// recompute its mass data.
constexpr float kRadPerDeg = std::numbers::pi_v<float> / 180.0f;

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* w = world->Get()) w->RemoveBody(this);
}

void Rigidbody2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Enum("bodyType", kRigidbodyType2DNames.Span()), Field::Number("mass"),
                       Field::Bool("useAutoMass"), Field::Number("gravityScale"), Field::Number("linearDrag"),
                       Field::Number("angularDrag"), Field::Bool("freezeRotation")});
    bodyType = kRigidbodyType2DNames.Read(s["bodyType"], bodyType);
    physics_json::ReadFloat(s, "mass", mass);
    physics_json::ReadBool(s, "useAutoMass", useAutoMass);
    physics_json::ReadFloat(s, "gravityScale", gravityScale);
    physics_json::ReadFloat(s, "linearDrag", linearDrag);
    physics_json::ReadFloat(s, "angularDrag", angularDrag);
    physics_json::ReadBool(s, "freezeRotation", freezeRotation);
    // The negated test also catches NaN, which a plain mass <= 0 would let through.
    if (!(mass > 0)) mass = 1;
}

void Rigidbody2D::OnEnable() {
    if (Scene* s = GetScene())
        if (PhysicsWorld* w = s->GetService<PhysicsWorld>()) w->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = world->Get()) w->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType) return;
    bodyType = type;
    if (b2Body* b = body) {
        b->SetType(ToB2(type));
        b->SetAwake(true);
        // SetType makes Box2D recompute the mass from the fixtures, so a mass set by hand has to
        // be applied again.
        ApplyMass();
    }
}

Vec2 Rigidbody2D::GetVelocity() const {
    if (b2Body* b = body) {
        b2Vec2 v = b->GetLinearVelocity();
        return {v.x, v.y};
    }
    return pendingVelocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (b2Body* b = body) {
        // Once a body exists, a velocity meant for a static one is dropped, not stored for a later
        // change of type.
        if (bodyType != RigidbodyType2D::Static) b->SetLinearVelocity({v.x, v.y});
    } else {
        pendingVelocity = v;
    }
}

float Rigidbody2D::GetAngularVelocity() const {
    // Both sources hold radians per second: a pending 3.14159 comes back as about 180.
    float w = pendingAngularVelocity;
    if (b2Body* b = body) w = b->GetAngularVelocity();
    return w / kRadPerDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    float w = degreesPerSecond * kRadPerDeg;
    if (b2Body* b = body) {
        if (bodyType != RigidbodyType2D::Static) b->SetAngularVelocity(w);
    } else {
        pendingAngularVelocity = w;
    }
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale = s;
    if (b2Body* b = body) b->SetGravityScale(s);
}

float Rigidbody2D::GetMass() const {
    // Box2D reports a mass of 0 for static and kinematic bodies, so those answer with the
    // configured value.
    if (b2Body* b = body; b && bodyType == RigidbodyType2D::Dynamic) return b->GetMass();
    return mass;
}

void Rigidbody2D::SetMass(float m) {
    if (!(m > 0)) return;
    mass = m;
    // ApplyMass returns before using mass while this flag is on, so it has to be cleared first.
    useAutoMass = false;
    ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    // The field mass keeps its value, so switching auto mass off later brings the old figure back.
    useAutoMass = on;
    ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag = d;
    if (b2Body* b = body) b->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    if (b2Body* b = body) b->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation = on;
    if (b2Body* b = body) {
        b->SetFixedRotation(on);
        // SetFixedRotation resets the mass data as well, which would otherwise lose an explicit
        // mass.
        ApplyMass();
    }
}

void Rigidbody2D::ApplyMass() {
    b2Body* b = body;
    if (!b) return;
    massDirty = false;
    if (b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' own mass, centre and inertia, so an earlier override does
    // not feed into the scaling. With auto mass this is already the final state.
    b->ResetMassData();
    if (useAutoMass) return;
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0) {
        // Keep the shape's centre and spread of mass, at the requested total.
        float cc = b2Dot(md.center, md.center);
        // Box2D gives the inertia about the body origin, so the centre's share comes off before
        // scaling and goes back on for the new mass. Mass 2, centre (1,0), inertia 5 and a
        // requested mass of 4: 5 - 2 = 3, times 2 is 6, plus 4 gives 10.
        float centroidInertia = md.I - md.mass * cc;
        float k = mass / md.mass;
        md.I = centroidInertia * k + mass * cc;
    } else {
        // There is no fixture mass to scale, so the whole mass sits at the body origin, and with
        // zero inertia the body does not respond to torque.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    b->SetMassData(&md);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (b2Body* b = body) {
        if (mode == ForceMode2D::Force)
            b->ApplyForceToCenter({force.x, force.y}, true);
        else
            b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else if (mode == ForceMode2D::Force) {
        // Calls made before the body exists add up. Forces and impulses have separate sums because
        // Box2D applies a force over a time step and an impulse at once.
        pendingForce = *pendingForce + force;
    } else {
        pendingImpulse = *pendingImpulse + force;
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 p, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    b2Body* b = body;
    // Without a body there is no centre of mass to measure a lever arm from, so only the linear
    // part is kept.
    if (!b) return AddForce(force, mode);
    if (mode == ForceMode2D::Force)
        b->ApplyForce({force.x, force.y}, {p.x, p.y}, true);
    else
        b->ApplyLinearImpulse({force.x, force.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (b2Body* b = body) {
        if (mode == ForceMode2D::Force)
            b->ApplyTorque(torque, true);
        else
            b->ApplyAngularImpulse(torque, true);
    } else if (mode == ForceMode2D::Force) {
        pendingTorque = *pendingTorque + torque;
    }
}

void Rigidbody2D::MovePosition(Vec2 position) {
    // The first request takes the other half of the target from the current pose, so moving alone
    // keeps the angle. An angle already requested through MoveRotation is left as it is.
    if (!*hasMoveTarget) moveTarget = {position, GetRotation() * kRadPerDeg};
    moveTarget->position = position;
    hasMoveTarget = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    // The 0 is only a filler, overwritten on the next line.
    if (!*hasMoveTarget) moveTarget = {GetPosition(), 0};
    moveTarget->angle = degrees * kRadPerDeg;
    hasMoveTarget = true;
}

Vec2 Rigidbody2D::GetPosition() const {
    if (b2Body* b = body) return {b->GetPosition().x, b->GetPosition().y};
    // Without a body the transform's pose answers, and without a GameObject the origin.
    return GetGameObject() ? Pose2D::Of(GetTransform()).position : Vec2{};
}

float Rigidbody2D::GetRotation() const {
    if (b2Body* b = body) return b->GetAngle() / kRadPerDeg;
    return GetGameObject() ? Pose2D::Of(GetTransform()).angle / kRadPerDeg : 0.0f;
}

Vec2 Rigidbody2D::GetWorldCenterOfMass() const {
    if (b2Body* b = body) return {b->GetWorldCenter().x, b->GetWorldCenter().y};
    return GetPosition();
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = body;
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = body) b->SetAwake(true);
}

}  // namespace engine
