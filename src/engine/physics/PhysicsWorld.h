// PhysicsWorld: the scene's 2D physics service on Box2D. Runs fixed steps (scene.time.fixedDeltaTime,
// 0.02 s) from an accumulator on frame time in the physics stage of the frame, and after each step
// delivers contact and trigger callbacks to the components of both objects.
//
// Per step: FixedUpdate of every component; bodies, colliders and joints brought up to date with
// their components and transforms; Box2D step; dynamic (and velocity-moved kinematic) bodies
// written back to their transforms (x, y and the turn about z; z and the other turns are kept);
// callbacks. Collisions: OnCollisionEnter2D on the step a pair of colliders starts touching,
// OnCollisionStay2D on every later step while they touch, OnCollisionExit2D on the step they part
// (also when one of them is disabled or destroyed). Triggers: OnTriggerEnter2D / OnTriggerExit2D.
// Callbacks go to the enabled components of each collider's object and of its body's object when
// that is another one. Objects waiting for destruction receive none; those destroyed before or during
// the physics stage leave the simulation in it, and their partners get the exit callbacks then. The same
// inputs give bit-identical results: every order is creation or tree order. A world left with no
// Box2D body starts over (a new Box2D world, the step phase back at zero), so what is built next
// runs as it would in a new scene, whatever was simulated before; while nothing is registered at
// all, no fixed step runs.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/Vec2.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Frame2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneSystem.h"

class b2Body;
class b2Contact;
class b2World;

namespace engine {

class AnchoredJoint2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Scene;

class PhysicsWorld : public SceneSystem, public Object {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Simulate(Scene& scene, float dt) override;
    // One fixed step now, whatever the accumulator holds.
    void Step(Scene& scene);

    Vec2 GetGravity() const;
    void SetGravity(Vec2 g);
    int velocityIterations = 8;
    int positionIterations = 3;
    int maxStepsPerFrame = 8;  // a longer frame drops the time it cannot catch up

    uint64_t GetStepCount() const { return stepCount; }
    size_t GetBodyCount() const;  // Box2D bodies, static ones of plain colliders included
    b2World& GetB2World() { return *world; }

    // The first collider (in creation order) whose shapes contain the point.
    Collider2D* OverlapPoint(Vec2 worldPoint) const;

    // Called by the components as they are enabled and disabled.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddJoint(AnchoredJoint2D* j);
    void RemoveJoint(AnchoredJoint2D* j);

private:
    class ContactRecorder;
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct PairState {
        Weak<Collider2D> lo, hi;  // lower and higher collider id
        int touching = 0;         // touching Box2D contacts between their fixtures
        bool trigger = false;
        bool reported = false;  // an enter was delivered and no exit yet
        bool reportedTrigger = false;
        uint64_t enteredStep = 0;
    };
    enum class Phase { Enter, Stay, Exit };

    void DoStep(Scene& scene, float h);
    void StartOverIfEmpty();
    void ScanScene(Scene& scene);
    void RemoveDoomed();
    void SyncBodies(float h);
    void SyncColliders();
    void SyncJoints();
    void ApplyPending();
    void WriteBack();

    void CreateBody(Rigidbody2D* rb);
    void DestroyBody(Rigidbody2D* rb);
    void ClearFixtures(Collider2D* c);
    void DestroyOwnBody(Collider2D* c);
    void RebuildFixtures(Collider2D* c, b2Body* target, Rigidbody2D* rb, const Frame2D& toBody);
    void ReleaseJoint(AnchoredJoint2D* j);
    void ReleaseJointsOn(b2Body* body);
    Rigidbody2D* FindAttachedBody(const Collider2D* c) const;

    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);
    void Deliver(bool afterStep);
    void DeliverChanged();
    void Send(Phase phase, Collider2D* lo, Collider2D* hi, bool trigger);
    void SendSide(Phase phase, Collider2D* self, Collider2D* other, bool trigger);
    void FillCollision(Collision2D& col, Phase phase, Collider2D* self, Collider2D* other);
    void IndexContactPoints();

    std::unique_ptr<ContactRecorder> recorder;
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;  // world anchor of joints without a connected body

    std::vector<Rigidbody2D*> bodies;      // enabling order
    std::vector<Collider2D*> colliders;    // enabling order
    std::vector<AnchoredJoint2D*> joints;  // enabling order
    uint64_t nextColliderId = 1;

    std::map<PairKey, PairState> pairs;
    std::vector<PairKey> changed;  // pairs whose touching count moved, in event order
    bool delivering = false;
    Collision2D scratch;  // holds the contact buffer between deliveries
    // Touching points of the last step by collider pair, sorted by pair: read by the callbacks'
    // Collision2D without touching Box2D while callbacks may change it.
    struct PairPoint {
        PairKey key;
        Vec2 point;
        Vec2 normal;  // from the lower-id collider towards the higher
        float separation;
    };
    std::vector<PairPoint> pairPoints;
    bool pairPointsReady = false;
    // Per-step scratch lists, kept to spare allocations.
    struct WriteItem {
        Rigidbody2D* rb;
        int depth;
    };
    std::vector<WriteItem> writeItems;
    std::vector<PairKey> stayKeys;

    double accumulator = 0;
    double simulatedTime = 0;
    uint64_t stepCount = 0;
    bool scanned = false;
    bool pristine = true;  // no Box2D body was made in the world since it was made
};

}  // namespace engine
