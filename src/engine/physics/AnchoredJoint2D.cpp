// AnchoredJoint2D: settings, registration and the connected body reference.
#include "engine/physics/AnchoredJoint2D.h"

#include "engine/physics/PhysicsJson.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Keeps the joint's settings and its membership in the PhysicsWorld. Awake makes sure the object
// has a body, OnEnable adds the joint to the scene's PhysicsWorld, and OnDisable and the
// destructor remove it. Start resolves the connected body from its path, and SetConnectedBody
// marks the joint dirty when that body changes.
AnchoredJoint2D::~AnchoredJoint2D() {
    if (PhysicsWorld* w = world->Get()) w->RemoveJoint(this);
}

void AnchoredJoint2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Vec2("anchor"), Field::Vec2("connectedAnchor"),
                       Field::Bool("autoConfigureConnectedAnchor"), Field::Bool("enableCollision"),
                       Field::SceneObject("connectedBody")});
    physics_json::ReadVec2(s, "anchor", anchor);
    physics_json::ReadVec2(s, "connectedAnchor", connectedAnchor);
    physics_json::ReadBool(s, "autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    physics_json::ReadBool(s, "enableCollision", enableCollision);
    connectedBodyPath = s["connectedBody"].AsString(connectedBodyPath);
}

void AnchoredJoint2D::Awake() {
    if (!GetGameObject()->GetComponent<Rigidbody2D>()) GetGameObject()->AddComponent<Rigidbody2D>();
}

void AnchoredJoint2D::OnEnable() {
    if (Scene* s = GetScene())
        if (PhysicsWorld* w = s->GetService<PhysicsWorld>()) w->AddJoint(this);
}

void AnchoredJoint2D::OnDisable() {
    if (PhysicsWorld* w = world->Get()) w->RemoveJoint(this);
}

void AnchoredJoint2D::Start() {
    // A body set from code before Start wins over the path in the settings.
    if (connectedBodyPath.empty() || connectedBody) return;
    if (Scene* s = GetScene())
        if (GameObject* o = s->Find(connectedBodyPath)) SetConnectedBody(o->GetComponent<Rigidbody2D>());
}

void AnchoredJoint2D::SetConnectedBody(Rigidbody2D* body) {
    // Setting the same body again must not mark the joint dirty, or it would be rebuilt for
    // nothing.
    if (connectedBody.Get() == body) return;
    connectedBody = Weak<Rigidbody2D>(body);
    dirty = true;
}

Rigidbody2D* AnchoredJoint2D::GetAttachedRigidbody() const {
    return GetGameObject() ? GetGameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

Vec2 AnchoredJoint2D::GetWorldAnchor() const {
    // Without an object there is no transform, so the local anchor is returned as it is.
    return GetGameObject() ? GetTransform().TransformPoint(Vec3(anchor)).XY() : anchor;
}

Vec2 AnchoredJoint2D::GetWorldConnectedAnchor() const {
    // Read through a weak reference each time, so once the body is gone the result switches to
    // connectedAnchor taken as a world position.
    if (Rigidbody2D* rb = connectedBody.Get())
        return rb->GetTransform().TransformPoint(Vec3(connectedAnchor)).XY();
    return connectedAnchor;
}

std::vector<AnchoredJoint2D*> AnchoredJoint2D::FindAll(const Scene& scene) {
    return scene.FindComponents<AnchoredJoint2D>();
}

}  // namespace engine
