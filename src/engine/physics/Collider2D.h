// Collider2D: base of the 2D colliders. Its shapes become fixtures of the nearest enabled
// Rigidbody2D on its object or a parent, or of a static body of its own when there is none.
//
// Common settings (JSON): "isTrigger": false, "offset": [0, 0], "density": 1, "friction": 0.4,
// "bounciness": 0. Shapes follow the collider's world transform relative to the body's object
// (position, rotation and non-uniform scale) and are rebuilt when it or a setting changes.
// Fixtures appear at the next physics step after the collider is enabled or changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "engine/physics/Frame2D.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// One convex piece of a collider, in the body's frame, already checked against Box2D's rules.
struct ColliderShape {
    bool circle = false;
    std::vector<Vec2> points;  // polygon, counter-clockwise, 3 to 8 points
    Vec2 center{};             // circle
    float radius = 0;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{};
    float density = 1;
    float friction = 0.4f;
    float bounciness = 0;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

    // The body whose fixtures carry this collider's shapes, nullptr for a collider on a static body
    // of its own. Before its fixtures exist: the enabled Rigidbody2D it is going to join.
    Rigidbody2D* GetAttachedRigidbody() const;
    size_t GetFixtureCount() const { return fixtures->size(); }
    const std::vector<b2Fixture*>& GetFixtures() const { return fixtures; }
    // Whether a world point lies inside one of the collider's fixtures.
    bool OverlapPoint(Vec2 worldPoint) const;
    // Forces a rebuild at the next physics step.
    void MarkShapeDirty() { shapeDirty = true; }
    // Its fixtures wait for the next physics step (new, changed, or not in a world yet). An enabled
    // collider with no fixtures and nothing pending had every shape refused.
    bool IsShapePending() const { return *shapeDirty || !world->Get(); }

protected:
    // Appends this collider's shapes, mapping collider-local points by toBody. Refused shapes are
    // logged and left out.
    virtual void BuildShapes(const Frame2D& toBody, std::vector<ColliderShape>& out) = 0;
    // Type-specific settings differ from those the fixtures were built from.
    virtual bool ShapeSettingsChanged() const = 0;
    virtual void RememberShapeSettings() = 0;
    // "BoxCollider2D on \"name\"", for log lines.
    std::string Describe() const;

    // Shape helpers shared by the collider types: they check Box2D's conditions and log refusals.
    void AddPolygon(std::vector<Vec2> bodyPoints, std::vector<ColliderShape>& out) const;
    void AddCircle(Vec2 bodyCenter, float radius, std::vector<ColliderShape>& out) const;
    // The strictly convex hull Box2D would take for pts (welded, flat corners dropped) in hull, or
    // why there is none. Logs nothing.
    static const char* ConvexFor(std::vector<Vec2> pts, std::vector<Vec2>& hull);
    // A rectangle along the points' main axis, thick enough for Box2D, for a sliver of a shape.
    static std::vector<Vec2> SlabAround(const std::vector<Vec2>& pts);
    // Logs "<Describe()>: shape refused (why)", once while rebuilds keep being refused.
    void RefuseShape(const char* why) const;

private:
    friend class PhysicsWorld;

    NotCopied<Weak<PhysicsWorld>> world;
    NotCopied<uint64_t> id{0};
    NotCopied<std::vector<b2Fixture*>> fixtures;
    NotCopied<b2Body*> fixtureBody{nullptr};
    NotCopied<b2Body*> ownBody{nullptr};
    NotCopied<Pose2D> ownPose;
    NotCopied<Weak<Rigidbody2D>> attached;
    NotCopied<Frame2D> builtFrame;
    NotCopied<bool> shapeDirty{true};
    NotCopied<bool> builtTrigger{false};
    NotCopied<Vec2> builtOffset;
    NotCopied<float> builtDensity{0};
    NotCopied<float> builtFriction{0};
    NotCopied<float> builtBounciness{0};
    // A shape refused once is not logged again while rebuilds keep failing (a scale tween through 0).
    NotCopied<bool> refusalLogged{false};
    mutable NotCopied<bool> refusedNow{false};
};

}  // namespace engine
