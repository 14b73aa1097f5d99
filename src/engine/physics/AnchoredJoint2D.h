// AnchoredJoint2D: base of joints that tie their object's Rigidbody2D to another body (or to the
// world) at an anchor point. Adding one gives its object a Rigidbody2D if it has none.
//
// Common settings (JSON): "anchor": [0,0] (in the object's local space), "connectedAnchor": [0,0]
// (in the connected body's object's local space, or world space without a connected body),
// "autoConfigureConnectedAnchor": true (the connected anchor is placed where the anchor is when
// the joint is built), "enableCollision": false, "connectedBody": "name or root/child path"
// (looked up in the scene when the joint starts).
// The Box2D joint is built at the next physics step and rebuilt whenever the connected body is
// re-pointed or either body is recreated. A connected body that goes away leaves the joint pinned
// to the world where its anchor is.
#pragma once
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Joint;
class b2World;
struct b2Vec2;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class Scene;

class AnchoredJoint2D : public Component {
public:
    AnchoredJoint2D() = default;
    AnchoredJoint2D(const AnchoredJoint2D&) = default;
    ~AnchoredJoint2D() override;

    Vec2 anchor{};
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    Rigidbody2D* GetConnectedBody() const { return connectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // The Rigidbody2D on this joint's object.
    Rigidbody2D* GetAttachedRigidbody() const;
    b2Joint* GetB2Joint() const { return joint; }
    // World positions of the two anchor points.
    Vec2 GetWorldAnchor() const;
    Vec2 GetWorldConnectedAnchor() const;

    // Every anchored joint of the scene in tree order (roots in order, depth first, components in
    // order); inactive objects included.
    static std::vector<AnchoredJoint2D*> FindAll(const Scene& scene);

protected:
    struct BuildInfo {
        b2Body* bodyA;
        b2Body* bodyB;
        Vec2 localAnchorA;
        Vec2 localAnchorB;
        float referenceAngle;  // radians
    };
    virtual b2Joint* CreateB2Joint(b2World& world, const BuildInfo& info) = 0;
    // Pushes settings that Box2D can change in place (limits, motors); called every step.
    virtual void UpdateB2Joint() {}

private:
    friend class PhysicsWorld;

    Weak<Rigidbody2D> connectedBody;
    std::string connectedBodyPath;

    NotCopied<Weak<PhysicsWorld>> world;
    NotCopied<b2Joint*> joint{nullptr};
    NotCopied<b2Body*> builtA{nullptr};
    NotCopied<b2Body*> builtB{nullptr};
    NotCopied<bool> dirty{true};
    NotCopied<Vec2> builtAnchor;
    NotCopied<Vec2> builtConnectedAnchor;
    NotCopied<bool> builtCollision{false};
};

}  // namespace engine
