// PhysicsWorld: fixed stepping, component-to-Box2D synchronisation, write-back and callbacks.
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// A kinematic body moved further than this in one step jumps there instead of sweeping (Box2D
// clamps a step's travel at b2_maxTranslation and b2_maxRotation).
constexpr float kMaxDriveDistance = 0.75f * b2_maxTranslation;
// With Box2D's usual b2_maxRotation of half pi this is 67.5 degrees in one step; the quarter held
// back keeps a swept turn clear of the clamp, which would leave the body short of its target.
constexpr float kMaxDriveAngle = 0.75f * b2_maxRotation;

// The cast back fits because RebuildFixtures stores a plain Collider2D pointer in the fixture's
// user data; a fixture whose user data is zero gives null, which callers test for.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool Doomed(const Component* c) {
    return c->IsDestroyRequested() || c->GetGameObject()->IsDestroyRequested();
}

// Takes off or adds whole turns until the angle lies within -pi to pi: 3.5 becomes 3.5 - 6.283 =
// -2.783, the short way round. The input must be finite, since an infinity would not leave the
// loop.
float WrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    // Erasing in place keeps the order of the rest, which decides the order of body creation and
    // syncing; swapping with the last element would change results. An absent pointer is ignored.
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// The physics components themselves ignore callbacks: objects with nothing else need no delivery.
bool HasListeners(const GameObject* o) {
    // SendSide passes null here for a collider without a rigidbody.
    if (!o) return false;
    for (const auto& c : o->GetAllComponents()) {
        const Component* p = c.get();
        if (!dynamic_cast<const Collider2D*>(p) && !dynamic_cast<const Rigidbody2D*>(p) &&
            !dynamic_cast<const AnchoredJoint2D*>(p))
            return true;
    }
    return false;
}

// Calls f on the enabled components of obj in list order. The callback may destroy the object or
// change its component list, so object, list and size are fetched again on each turn, and no
// iterator is held across a call.
template <class F>
void SendToObject(GameObject* obj, F&& f) {
    Weak<GameObject> w(obj);
    for (size_t i = 0;; ++i) {
        GameObject* o = w.Get();
        if (!o || o->IsDestroyRequested()) return;
        const auto& comps = o->GetAllComponents();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;
        f(c);
    }
}
}  // namespace

// Passes Box2D's contact events on to the world. They arrive in the middle of b2World::Step, when
// bodies and fixtures may not be changed, and also while fixtures or bodies are being destroyed;
// so OnBegin and OnEnd just count and queue, and Deliver calls the components later.
class PhysicsWorld::ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(PhysicsWorld& w) : owner(w) {}
    void BeginContact(b2Contact* c) override { owner.OnBegin(c); }
    void EndContact(b2Contact* c) override { owner.OnEnd(c); }

private:
    PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld()
    : recorder(std::make_unique<ContactRecorder>(*this)),
      world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    world->SetContactListener(recorder.get());
    b2BodyDef bd;
    // A default b2BodyDef is a static body at the origin with angle zero, so the ground's local
    // coordinates equal world coordinates; SyncJoints relies on that.
    ground = world->CreateBody(&bd);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world: leave them nothing that points into it.
    for (Collider2D* c : colliders) {
        // The fixtures and bodies are freed with the b2World below, so the pointers are dropped
        // without destroying anything one by one.
        c->fixtures->clear();
        c->fixtureBody = nullptr;
        c->ownBody = nullptr;
        c->world->Reset();
    }
    for (Rigidbody2D* rb : bodies) {
        rb->body = nullptr;
        rb->world->Reset();
    }
    for (AnchoredJoint2D* j : joints) {
        j->joint = nullptr;
        j->world->Reset();
    }
    world->SetContactListener(nullptr);
    world.reset();
}

Vec2 PhysicsWorld::GetGravity() const {
    b2Vec2 g = world->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world->SetGravity({g.x, g.y}); }

// The ground body is left out: a new world holds one Box2D body and reports 0.
size_t PhysicsWorld::GetBodyCount() const { return static_cast<size_t>(world->GetBodyCount()) - 1; }

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p) const {
    for (Collider2D* c : colliders)
        if (c->OverlapPoint(p)) return c;
    return nullptr;
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    // Registering twice is harmless: ScanScene may meet a body that has already added itself, and
    // a second list entry would have it synchronised twice per step. The Box2D body is made later,
    // in SyncBodies.
    if (rb->world->Get() == this) return;
    rb->world = Weak<PhysicsWorld>(this);
    bodies.push_back(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    EraseOne(bodies, rb);
    DestroyBody(rb);
    rb->world->Reset();
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (c->world->Get() == this) return;
    c->world = Weak<PhysicsWorld>(this);
    // Every registration gets a new id, so a collider that is disabled and enabled again forms new
    // pairs. Its old pair keeps the old key and can still deliver its exit.
    c->id = nextColliderId++;
    c->shapeDirty = true;
    colliders.push_back(c);
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    EraseOne(colliders, c);
    // Destroying touching fixtures reports the end of their contacts to OnEnd, which queues the
    // exit callbacks for the next delivery, or for the one now running.
    ClearFixtures(c);
    DestroyOwnBody(c);
    c->world->Reset();
}

void PhysicsWorld::AddJoint(AnchoredJoint2D* j) {
    if (j->world->Get() == this) return;
    j->world = Weak<PhysicsWorld>(this);
    j->dirty = true;
    joints.push_back(j);
}

void PhysicsWorld::RemoveJoint(AnchoredJoint2D* j) {
    EraseOne(joints, j);
    ReleaseJoint(j);
    j->world->Reset();
}

void PhysicsWorld::ScanScene(Scene& scene) {
    // Components enabled before the world joined the scene.
    scanned = true;
    for (Rigidbody2D* rb : scene.FindComponents<Rigidbody2D>())
        if (rb->IsActiveAndEnabled()) AddBody(rb);
    for (Collider2D* c : scene.FindComponents<Collider2D>())
        if (c->IsActiveAndEnabled()) AddCollider(c);
    for (AnchoredJoint2D* j : scene.FindComponents<AnchoredJoint2D>())
        if (j->IsActiveAndEnabled()) AddJoint(j);
}

// ---- Box2D objects ----

void PhysicsWorld::CreateBody(Rigidbody2D* rb) {
    Pose2D pose = Pose2D::Of(rb->GetTransform());
    b2BodyDef bd;
    switch (rb->bodyType) {
        case RigidbodyType2D::Kinematic:
            bd.type = b2_kinematicBody;
            break;
        case RigidbodyType2D::Static:
            bd.type = b2_staticBody;
            break;
        default:
            bd.type = b2_dynamicBody;
            break;
    }
    bd.position = {pose.position.x, pose.position.y};
    bd.angle = pose.angle;
    // Velocity set before the Box2D body existed waits in the pending fields; it is handed over
    // here once and cleared below. A static body takes none.
    if (rb->bodyType != RigidbodyType2D::Static) {
        bd.linearVelocity = {rb->pendingVelocity->x, rb->pendingVelocity->y};
        bd.angularVelocity = rb->pendingAngularVelocity;
    }
    bd.linearDamping = rb->linearDrag;
    bd.angularDamping = rb->angularDrag;
    bd.gravityScale = rb->gravityScale;
    bd.fixedRotation = rb->freezeRotation;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body = world->CreateBody(&bd);
    pristine = false;
    // Two reference poses are kept. syncedPose is the transform's side, by which SyncBodies
    // notices that the transform was moved; writtenPose is the body's side, by which WriteBack
    // notices that Box2D moved it.
    rb->syncedPose = pose;
    rb->writtenPose = Pose2D{{bd.position.x, bd.position.y}, bd.angle};
    rb->pendingVelocity = Vec2{};
    rb->pendingAngularVelocity = 0.0f;
    // The fixtures are attached later in the step, so the mass can be settled only after
    // SyncColliders.
    rb->massDirty = true;
}

void PhysicsWorld::DestroyBody(Rigidbody2D* rb) {
    b2Body* b = rb->body;
    if (!b) return;
    // Box2D deletes a body's joints along with it. Releasing them first clears the components'
    // joint pointers, which would otherwise dangle.
    ReleaseJointsOn(b);
    // Colliders on this body go back to looking for one at the next step.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (Collider2D* c = ColliderOf(f)) {
            // DestroyBody below frees the fixtures, so the collider just forgets them. Destroying
            // them here would break the walk through the list.
            c->fixtures->clear();
            c->fixtureBody = nullptr;
            c->attached->Reset();
            c->shapeDirty = true;
        }
    }
    world->DestroyBody(b);  // ends its contacts through the recorder
    rb->body = nullptr;
}

void PhysicsWorld::ClearFixtures(Collider2D* c) {
    b2Body* b = c->fixtureBody;
    if (b) {
        for (b2Fixture* f : *c->fixtures) b->DestroyFixture(f);
        // The body has lost the share of mass these fixtures gave it, so ApplyMass has to run
        // again before the next Box2D step.
        if (Rigidbody2D* rb = c->attached->Get()) rb->massDirty = true;
    }
    c->fixtures->clear();
    c->fixtureBody = nullptr;
    c->attached->Reset();
    c->shapeDirty = true;
}

void PhysicsWorld::DestroyOwnBody(Collider2D* c) {
    if (!c->ownBody) return;
    // The fixtures must go before the body that owns them, or the collider would keep pointers to
    // freed fixtures. Fixtures that sit on another body are left alone.
    if (c->fixtureBody == c->ownBody) ClearFixtures(c);
    world->DestroyBody(c->ownBody);
    c->ownBody = nullptr;
}

void PhysicsWorld::RebuildFixtures(Collider2D* c, b2Body* target, Rigidbody2D* rb, const Frame2D& toBody) {
    ClearFixtures(c);
    std::vector<ColliderShape> shapes;
    c->refusedNow = false;
    // The shapes come back in the target body's space, with the collider's placement relative to
    // the body already worked in through toBody.
    c->BuildShapes(toBody, shapes);
    c->refusalLogged = *c->refusedNow;
    for (const ColliderShape& s : shapes) {
        // CreateFixture copies the shape, so these locals may end with the loop turn. They are
        // declared outside the branches because fd.shape must still point to a live shape when
        // CreateFixture runs.
        b2FixtureDef fd;
        b2PolygonShape poly;
        b2CircleShape circle;
        if (s.circle) {
            circle.m_p = {s.center.x, s.center.y};
            circle.m_radius = s.radius;
            fd.shape = &circle;
        } else {
            // The array has room for b2_maxPolygonVertices points, so BuildShapes must keep each
            // polygon within that count.
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t i = 0; i < s.points.size(); ++i) v[i] = {s.points[i].x, s.points[i].y};
            poly.Set(v, static_cast<int32>(s.points.size()));
            fd.shape = &poly;
        }
        fd.density = std::max(0.0f, c->density);
        fd.friction = std::max(0.0f, c->friction);
        fd.restitution = std::max(0.0f, c->bounciness);
        fd.isSensor = c->isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        c->fixtures->push_back(target->CreateFixture(&fd));
    }
    // Set even when BuildShapes gave no shapes: the collider then counts as built, and
    // SyncColliders does not try again every step until a setting or its frame changes.
    c->fixtureBody = target;
    c->attached = Weak<Rigidbody2D>(rb);
    c->builtFrame = toBody;
    c->builtTrigger = c->isTrigger;
    c->builtOffset = c->offset;
    // The raw setting is remembered, not the clamped one. With a density of -1 the fixture gets 0;
    // had 0 been stored here, the comparison in SyncColliders would differ at every step and
    // rebuild without end.
    c->builtDensity = c->density;
    c->builtFriction = c->friction;
    c->builtBounciness = c->bounciness;
    c->RememberShapeSettings();
    // Must come after ClearFixtures, which raises the flag.
    c->shapeDirty = false;
    if (rb) rb->massDirty = true;
}

void PhysicsWorld::ReleaseJoint(AnchoredJoint2D* j) {
    // Clearing the pointer is enough to have the joint made again: SyncJoints builds one whenever
    // it finds none and both ends are usable.
    if (b2Joint* bj = j->joint) world->DestroyJoint(bj);
    j->joint = nullptr;
    j->builtA = nullptr;
    j->builtB = nullptr;
}

void PhysicsWorld::ReleaseJointsOn(b2Body* body) {
    // The joints are collected first because DestroyJoint unlinks and frees the edges this list is
    // made of.
    std::vector<AnchoredJoint2D*> found;
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        found.push_back(reinterpret_cast<AnchoredJoint2D*>(e->joint->GetUserData().pointer));
    for (AnchoredJoint2D* j : found)
        if (j) ReleaseJoint(j);
}

Rigidbody2D* PhysicsWorld::FindAttachedBody(const Collider2D* c) const {
    // The usual case, asked every step for every collider: the body it was attached to sits on its
    // own object, which comes first in the search; this spares a component scan by dynamic_cast.
    if (Rigidbody2D* known = c->attached->Get(); known && known->GetGameObject() == c->GetGameObject() &&
                                                 known->body && known->world->Get() == this && !Doomed(known))
        return known;
    // The nearest usable body wins, starting at the collider's own object and going up. A
    // rigidbody that has no Box2D body yet or awaits destruction is passed over and the search
    // goes on to the parents, so SyncBodies has to run before this.
    for (GameObject* o = c->GetGameObject(); o; o = o->GetParent()) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        if (rb && rb->body && rb->world->Get() == this && !Doomed(rb)) return rb;
    }
    return nullptr;
}

// ---- stepping ----

void PhysicsWorld::StartOverIfEmpty() {
    // Box2D keeps its broad-phase tree, proxy free lists and last step length after its bodies are
    // gone; they decide the order of new contacts, so what is built next would not run as it does in
    // a new scene. With no Box2D body nothing points into the world: it is made anew, and the step
    // phase starts from zero. While nothing at all is registered the phase stays there, so fixed
    // steps pause too.
    // (Pairs waiting for their exit callbacks name colliders, nothing of Box2D's.)
    if (world->GetBodyCount() > 1 || world->GetJointCount() > 0) return;
    if (!pristine) {
        world->SetContactListener(nullptr);
        // Gravity is read from the old world before the assignment frees it, so a value given to
        // SetGravity survives the restart.
        world = std::make_unique<b2World>(world->GetGravity());
        world->SetContactListener(recorder.get());
        b2BodyDef bd;
        ground = world->CreateBody(&bd);
        // The ground body does not count as something built; otherwise an empty world would be
        // made anew on every frame.
        pristine = true;
        accumulator = 0;
    } else if (bodies.empty() && colliders.empty() && joints.empty()) {
        accumulator = 0;
    }
}

void PhysicsWorld::Simulate(Scene& scene, float dt) {
    if (!scanned) ScanScene(scene);
    // Goes before the emptiness test, so that a scene whose last objects were just destroyed
    // starts over in this same call.
    RemoveDoomed();
    StartOverIfEmpty();
    const float h = scene.time.fixedDeltaTime > 0 ? scene.time.fixedDeltaTime : 0.02f;
    accumulator += std::max(0.0f, dt);
    int steps = 0;
    // Runs as many whole steps as the time allows: with a step of 0.02, a frame of 0.05 gives two
    // steps and leaves 0.01 for the next. The small tolerance lets a step run when rounding left
    // the sum a hair short.
    while (accumulator + 1e-7 >= h) {
        if (steps >= maxStepsPerFrame) {
            // With 8 steps of 0.02 allowed, a frame of 0.5 simulates 0.16 and drops the other
            // 0.34, so one slow frame does not burden the following ones.
            accumulator = 0;
            break;
        }
        accumulator -= h;
        DoStep(scene, h);
        ++steps;
    }
    // The tolerance in the loop condition can leave a tiny negative remainder.
    accumulator = std::max(0.0, accumulator);
    // What the callbacks destroyed leaves now, so its partners hear of it while it still exists.
    RemoveDoomed();
    Deliver(false);
}

// Shares DoStep with Simulate but neither adds to nor spends the accumulator. Objects destroyed by
// this step's callbacks leave Box2D at the next Step or Simulate.
void PhysicsWorld::Step(Scene& scene) {
    if (!scanned) ScanScene(scene);
    RemoveDoomed();
    DoStep(scene, scene.time.fixedDeltaTime > 0 ? scene.time.fixedDeltaTime : 0.02f);
}

void PhysicsWorld::DoStep(Scene& scene, float h) {
    // FixedUpdate sees the time at which the step begins, so the first step runs at 0. The sum is
    // kept in double and narrowed here, which avoids piling up float error.
    scene.time.fixedTime = static_cast<float>(simulatedTime);
    scene.RunFixedUpdate();
    RemoveDoomed();
    // The order matters: colliders need the bodies and the syncedPose settled here, mass needs the
    // fixtures, impulses need the mass, and joints need the bodies at both ends.
    SyncBodies(h);
    SyncColliders();
    for (Rigidbody2D* rb : bodies)
        if (rb->body && *rb->massDirty) rb->ApplyMass();
    // An impulse changes velocity at once, divided by the current mass, so it must wait until
    // ApplyMass is done.
    ApplyPending();
    SyncJoints();
    world->Step(h, velocityIterations, positionIterations);
    simulatedTime += h;
    ++stepCount;
    // Transforms are written before the callbacks run, so a callback sees the objects where this
    // step put them.
    WriteBack();
    Deliver(true);
}

// Takes the Box2D side of doomed components out of the simulation but leaves the components in the
// lists; the Remove methods erase them there. A collider that is not doomed itself but sat on a
// doomed body looks for another body, or gets its own, at the next SyncColliders.
void PhysicsWorld::RemoveDoomed() {
    for (size_t i = 0; i < joints.size(); ++i)
        if (Doomed(joints[i]) && joints[i]->joint) ReleaseJoint(joints[i]);
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (!Doomed(c)) continue;
        if (c->fixtureBody) ClearFixtures(c);
        DestroyOwnBody(c);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (Doomed(bodies[i])) DestroyBody(bodies[i]);
}

void PhysicsWorld::SyncBodies(float h) {
    for (Rigidbody2D* rb : bodies) {
        rb->driven = false;
        rb->drivenByTransform = false;
        if (Doomed(rb)) continue;
        Pose2D now = Pose2D::Of(rb->GetTransform());
        if (!now.IsFinite()) continue;  // a broken transform never reaches Box2D
        if (!rb->body) {
            CreateBody(rb);
            // A new body already stands at its transform's pose. Only a kinematic one with a move
            // target still has somewhere to go in this step.
            if (rb->bodyType != RigidbodyType2D::Kinematic || !*rb->hasMoveTarget) continue;
        }
        b2Body* b = rb->body;
        // WriteBack stores the pose it leaves in the transform, so a difference here means
        // something else moved it, such as game code or a parent.
        bool moved = !(now == *rb->syncedPose);
        Pose2D target = now;
        bool byTransform = true;
        // A requested move target takes precedence over a change of the transform made in the same
        // step.
        if (rb->bodyType == RigidbodyType2D::Kinematic && *rb->hasMoveTarget && rb->moveTarget->IsFinite()) {
            target = rb->moveTarget;
            moved = true;
            byTransform = false;
        }
        rb->hasMoveTarget = false;
        if (!moved) continue;
        rb->syncedPose = now;
        if (rb->bodyType != RigidbodyType2D::Kinematic) {
            // Dynamic and static bodies jump to the new pose and keep their velocity. SetTransform
            // does not wake a sleeping body, hence the call after it.
            b->SetTransform({target.position.x, target.position.y}, target.angle);
            b->SetAwake(true);
            continue;
        }
        // Kinematic: sweep to the target over this step, so what rests on it is carried along.
        b2Vec2 d{target.position.x - b->GetPosition().x, target.position.y - b->GetPosition().y};
        // Wrapped so the body turns the short way: from 350 to 10 degrees the plain difference is
        // -340, and the wrapped one is 20.
        float da = WrapAngle(target.angle - b->GetAngle());
        if (d.Length() > kMaxDriveDistance || std::fabs(da) > kMaxDriveAngle) {
            // driven stays false here, so WriteBack treats the jump like any other movement and
            // does not touch the velocity.
            b->SetTransform({target.position.x, target.position.y}, target.angle);
            continue;
        }
        // The body's own velocity is set aside for the length of the step and put back by
        // WriteBack. The sweep uses distance over time: 0.1 units in a step of 0.02 is a velocity
        // of 5.
        rb->userVelocity = Vec2{b->GetLinearVelocity().x, b->GetLinearVelocity().y};
        rb->userAngularVelocity = b->GetAngularVelocity();
        b->SetLinearVelocity({d.x / h, d.y / h});
        b->SetAngularVelocity(da / h);
        rb->driven = true;
        rb->drivenByTransform = byTransform;
    }
}

void PhysicsWorld::SyncColliders() {
    for (Collider2D* c : colliders) {
        if (Doomed(c)) continue;
        Rigidbody2D* rb = FindAttachedBody(c);
        b2Body* target;
        Pose2D bodyPose;
        if (rb) {
            // The collider has come under a rigidbody, so the static body it had for itself goes,
            // together with the fixtures on it.
            if (c->ownBody) DestroyOwnBody(c);
            target = rb->body;
            // Taken from the transform side, not from the Box2D body, since the collider's own
            // matrix below is on that side too. Mixing the two would make a body's movement look
            // like a shift of the collider.
            bodyPose = rb->syncedPose;
        } else {
            bodyPose = Pose2D::Of(c->GetTransform());
            // The collider keeps the body and fixtures it had until its transform is finite again.
            if (!bodyPose.IsFinite()) continue;
            // Without a rigidbody the collider gets a static body of its own, the b2BodyDef
            // default, which follows the transform by jumps.
            if (!c->ownBody) {
                b2BodyDef bd;
                bd.position = {bodyPose.position.x, bodyPose.position.y};
                bd.angle = bodyPose.angle;
                c->ownBody = world->CreateBody(&bd);
                pristine = false;
                c->ownPose = bodyPose;
            } else if (!(bodyPose == *c->ownPose)) {
                (*c->ownBody)->SetTransform({bodyPose.position.x, bodyPose.position.y}, bodyPose.angle);
                c->ownPose = bodyPose;
            }
            target = c->ownBody;
        }
        // The collider's placement as seen from its body: with the body at x = 10 and the collider
        // at x = 12, both unrotated, the offset is 2. It stays the same when both move together,
        // so movement alone causes no rebuild, while a change of scale or of the child's local
        // place does.
        Frame2D toBody =
            Frame2D::InverseRigid(bodyPose) * Frame2D::FromAffine(c->GetTransform().GetLocalToWorld());
        bool rebuild = *c->shapeDirty || target != *c->fixtureBody || c->attached->Get() != rb ||
                       c->builtTrigger != c->isTrigger || *c->builtOffset != c->offset ||
                       c->builtDensity != c->density || c->builtFriction != c->friction ||
                       c->builtBounciness != c->bounciness || c->ShapeSettingsChanged() ||
                       !toBody.NearlyEquals(c->builtFrame);
        if (rebuild) RebuildFixtures(c, target, rb, toBody);
    }
}

void PhysicsWorld::ApplyPending() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        // Forces given before the body exists stay pending until it does.
        if (!b) continue;
        if (b->GetType() == b2_dynamicBody) {
            if (*rb->pendingForce != Vec2{})
                b->ApplyForceToCenter({rb->pendingForce->x, rb->pendingForce->y}, true);
            if (*rb->pendingImpulse != Vec2{})
                b->ApplyLinearImpulseToCenter({rb->pendingImpulse->x, rb->pendingImpulse->y}, true);
            if (*rb->pendingTorque != 0) b->ApplyTorque(rb->pendingTorque, true);
        }
        // Cleared for kinematic and static bodies as well, so that nothing saved up acts later if
        // the body becomes dynamic.
        rb->pendingForce = Vec2{};
        rb->pendingImpulse = Vec2{};
        rb->pendingTorque = 0.0f;
    }
}

void PhysicsWorld::SyncJoints() {
    for (AnchoredJoint2D* j : joints) {
        if (Doomed(j)) continue;
        Rigidbody2D* own = j->GetAttachedRigidbody();
        b2Body* a = own && own->body && own->world->Get() == this && !Doomed(own) ? *own->body : nullptr;
        Rigidbody2D* conn = j->connectedBody.Get();
        bool connUsable = conn && conn->body && conn->world->Get() == this && !Doomed(conn);
        // A connected body that is unset, not yet built or doomed is replaced by the ground, so
        // the joint then holds to a fixed point in the world.
        b2Body* b = connUsable ? *conn->body : ground;
        // Box2D needs two different bodies for a joint. The component stays registered, and its
        // joint is built in a later step once both ends are usable.
        if (!a || a == b) {
            if (j->joint) ReleaseJoint(j);
            continue;
        }
        // The connected anchor is compared only when it is set by hand; in automatic mode it is a
        // result of the build below. Other settings go through UpdateB2Joint, which runs for new
        // and kept joints alike.
        bool changed = *j->dirty || a != *j->builtA || b != *j->builtB ||
                       j->builtCollision != j->enableCollision || *j->builtAnchor != j->anchor ||
                       (!j->autoConfigureConnectedAnchor && *j->builtConnectedAnchor != j->connectedAnchor);
        if (j->joint && changed) ReleaseJoint(j);
        if (!j->joint) {
            Vec2 worldA = j->GetWorldAnchor();
            // Picks the connected anchor so that both anchors meet at build time. With the own
            // anchor at world (3, 1) and the connected body at (2, 0), unrotated and unscaled, it
            // becomes (1, 1); against the ground it is the world point itself.
            if (j->autoConfigureConnectedAnchor)
                j->connectedAnchor =
                    connUsable ? conn->GetTransform().InverseTransformPoint(Vec3(worldA)).XY() : worldA;
            Vec2 worldB = connUsable ? conn->GetTransform().TransformPoint(Vec3(j->connectedAnchor)).XY()
                                     : j->connectedAnchor;
            b2Vec2 la = a->GetLocalPoint({worldA.x, worldA.y}), lb = b->GetLocalPoint({worldB.x, worldB.y});
            AnchoredJoint2D::BuildInfo info{a, b, {la.x, la.y}, {lb.x, lb.y}, b->GetAngle() - a->GetAngle()};
            b2Joint* bj = j->CreateB2Joint(*world, info);
            // ReleaseJointsOn finds the component through this pointer when one of the bodies is
            // destroyed.
            bj->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
            j->joint = bj;
            j->builtA = a;
            j->builtB = b;
            j->builtAnchor = j->anchor;
            j->builtConnectedAnchor = j->connectedAnchor;
            j->builtCollision = j->enableCollision;
            j->dirty = false;
        }
        j->UpdateB2Joint();
    }
}

void PhysicsWorld::WriteBack() {
    std::vector<WriteItem>& items = writeItems;
    items.clear();
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b) continue;
        if (*rb->driven) {
            // Back to the velocity its owner gave it; a transform that drove it already holds the target.
            b->SetLinearVelocity({rb->userVelocity->x, rb->userVelocity->y});
            b->SetAngularVelocity(rb->userAngularVelocity);
            if (*rb->drivenByTransform) continue;
        }
        if (rb->bodyType == RigidbodyType2D::Static || Doomed(rb)) continue;
        // A body that fell asleep in this step still moved in it: compare poses, not the awake flag.
        Pose2D pose{{b->GetPosition().x, b->GetPosition().y}, b->GetAngle()};
        // Bodies at rest stop here, so their transforms are not rewritten with rounded values.
        if (pose == *rb->writtenPose) continue;
        rb->writtenPose = pose;
        int depth = 0;
        for (GameObject* o = rb->GetGameObject()->GetParent(); o; o = o->GetParent()) ++depth;
        items.push_back({rb, depth});
    }
    // Parents first, so a child's world pose is written last.
    std::stable_sort(items.begin(), items.end(),
                     [](const WriteItem& x, const WriteItem& y) { return x.depth < y.depth; });
    for (const WriteItem& it : items) {
        b2Body* b = it.rb->body;
        Transform& t = it.rb->GetTransform();
        if (GameObject* parent = it.rb->GetGameObject()->GetParent()) {
            // Under a parent scaled to nothing (a pop-in from zero) no local placement gives the pose:
            // keep the transform; the body follows it again once the parent is back.
            Affine m = parent->transform.GetLocalToWorld();
            float det = m.cx.x * m.cy.y - m.cx.y * m.cy.x;
            // Written as a negated test so that a determinant that is not a number is skipped too.
            if (!(std::fabs(det) > 1e-12f)) continue;
        }
        Vec3 p = t.GetPosition();
        t.SetPosition({b->GetPosition().x, b->GetPosition().y, p.z});
        Quat q = t.GetRotation();
        float angle = b->GetAngle();
        if (q.x == 0 && q.y == 0) {
            // With a pure z turn the angle is set outright, so no error builds up over many steps.
            // Box2D uses radians and AxisAngle is given degrees.
            t.SetRotation(Quat::AxisAngle({0, 0, 1}, angle * 180.0f / kPi));
        } else {
            // Turned about x or y too: turn about world z by the change only.
            float delta = WrapAngle(angle - Pose2D::Of(t).angle);
            if (delta != 0) t.SetRotation(Quat::AxisAngle({0, 0, 1}, delta * 180.0f / kPi) * q);
        }
    }
    // Read back after all writes, because writing a parent also moves its children, and a value
    // set through a parent may return slightly rounded. Storing what the transform now reports
    // keeps SyncBodies from taking the write-back for an outside move.
    for (const WriteItem& it : items) it.rb->syncedPose = Pose2D::Of(it.rb->GetTransform());
}

// ---- contacts ----

void PhysicsWorld::OnBegin(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    // Box2D may name either collider first, so ordering by id gives the pair one key: ids 7 and 4
    // become (4, 7) both ways.
    if (a->id > b->id) std::swap(a, b);
    PairKey key{a->id, b->id};
    auto [it, fresh] = pairs.try_emplace(key);
    if (fresh) {
        it->second.lo = Weak<Collider2D>(a);
        it->second.hi = Weak<Collider2D>(b);
    }
    it->second.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Counts fixture contacts, not collider pairs. If two fixtures of a collider touch the other
    // one, the count is 2, and the pair parts only after both have ended.
    it->second.touching++;
    changed.push_back(key);
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    if (a->id > b->id) std::swap(a, b);
    PairKey key{a->id, b->id};
    auto it = pairs.find(key);
    if (it == pairs.end()) return;
    it->second.touching = std::max(0, it->second.touching - 1);
    changed.push_back(key);
}

void PhysicsWorld::DeliverChanged() {
    // Index loop: callbacks may end or start contacts (disabling a collider), which appends here.
    for (size_t i = 0; i < changed.size(); ++i) {
        // Copied, not referenced: a callback may append to the list and move its storage.
        PairKey key = changed[i];
        auto it = pairs.find(key);
        if (it == pairs.end()) continue;
        Collider2D* lo = it->second.lo.Get();
        Collider2D* hi = it->second.hi.Get();
        // One of the colliders no longer exists, so there is nobody to name in a callback and the
        // pair is dropped silently.
        if (!lo || !hi) {
            pairs.erase(it);
            continue;
        }
        PairState& ps = it->second;
        // Only the net state counts. If fixtures were rebuilt and touch again within the same
        // step, the count went to 0 and back, and the pair gets neither an exit nor a new enter.
        // Repeated keys in the list are harmless for the same reason.
        bool want = ps.touching > 0;
        if (want && !ps.reported) {
            ps.reported = true;
            // The kind is fixed at the enter, so the exit goes out as the same kind even if
            // isTrigger was changed in between.
            ps.reportedTrigger = ps.trigger;
            ps.enteredStep = stepCount;
            Send(Phase::Enter, lo, hi, ps.reportedTrigger);
        } else if (!want && ps.reported) {
            ps.reported = false;
            Send(Phase::Exit, lo, hi, ps.reportedTrigger);
        }
        it = pairs.find(key);
        // Also removes a pair that touched and parted between two deliveries; it was not reported,
        // so it gets no callbacks.
        if (it != pairs.end() && !it->second.reported && it->second.touching == 0) pairs.erase(it);
    }
    changed.clear();
}

void PhysicsWorld::Deliver(bool afterStep) {
    if (delivering) return;  // the running delivery picks up what a callback caused
    delivering = true;
    // The contact points are indexed again at most once per delivery, when the first enter or stay
    // collision needs them.
    pairPointsReady = false;
    DeliverChanged();
    if (afterStep) {
        std::vector<PairKey>& staying = stayKeys;
        // The keys are copied out first because callbacks may add pairs. Each is looked up again
        // below, since an earlier callback may have parted it. The map's order makes the stays run
        // by collider id.
        staying.clear();
        for (const auto& [key, ps] : pairs)
            if (ps.reported && !ps.reportedTrigger && ps.touching > 0 && ps.enteredStep != stepCount)
                staying.push_back(key);
        for (const PairKey& key : staying) {
            auto it = pairs.find(key);
            if (it == pairs.end() || !it->second.reported || it->second.touching == 0) continue;
            Collider2D* lo = it->second.lo.Get();
            Collider2D* hi = it->second.hi.Get();
            if (lo && hi) Send(Phase::Stay, lo, hi, false);
        }
        // Sends the enters and exits that the stay callbacks caused, without waiting for the next
        // step.
        DeliverChanged();
    }
    delivering = false;
}

void PhysicsWorld::Send(Phase phase, Collider2D* lo, Collider2D* hi, bool trigger) {
    Weak<Collider2D> wlo(lo), whi(hi);
    SendSide(phase, lo, hi, trigger);
    // The first side's callbacks may have destroyed either collider, so both are checked before
    // the second side hears of it.
    if (wlo.Get() && whi.Get()) SendSide(phase, hi, lo, trigger);
}

void PhysicsWorld::SendSide(Phase phase, Collider2D* self, Collider2D* other, bool trigger) {
    GameObject* selfObj = self->GetGameObject();
    Rigidbody2D* selfBody = self->GetAttachedRigidbody();
    GameObject* bodyObj = selfBody ? selfBody->GetGameObject() : nullptr;
    // Leaves before the collision data is filled in when neither object has a component that could
    // listen.
    if (!HasListeners(selfObj) && (bodyObj == selfObj || !HasListeners(bodyObj))) return;
    Weak<Collider2D> wself(self), wother(other);
    auto each = [&](auto&& call) {
        SendToObject(selfObj, call);
        if (bodyObj && bodyObj != selfObj && wself.Get() && wother.Get()) SendToObject(bodyObj, call);
    };
    if (trigger) {
        each([&](Component* c) {
            // Checked for each component, since the one before it may have destroyed the other
            // collider.
            if (!wother.Get()) return;
            if (phase == Phase::Enter) c->OnTriggerEnter2D(other);
            if (phase == Phase::Exit) c->OnTriggerExit2D(other);
        });
        return;
    }
    // One Collision2D per side, reusing the contact buffer; callbacks may read it, not keep it.
    Collision2D collision;
    collision.contacts.swap(scratch.contacts);
    FillCollision(collision, phase, self, other);
    each([&](Component* c) {
        if (!wother.Get() || !wself.Get()) return;
        if (phase == Phase::Enter) c->OnCollisionEnter2D(collision);
        if (phase == Phase::Stay) c->OnCollisionStay2D(collision);
        if (phase == Phase::Exit) c->OnCollisionExit2D(collision);
    });
    // clear keeps the capacity, so swapping the buffer back lets the next delivery reuse its
    // memory.
    collision.contacts.clear();
    scratch.contacts.swap(collision.contacts);
}

void PhysicsWorld::IndexContactPoints() {
    pairPointsReady = true;
    pairPoints.clear();
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b || a == b) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Stored from lower to higher id whichever fixture Box2D calls A: with A of id 7 and B of
        // id 4 the normal is turned round to point from 4 to 7.
        b2Vec2 n = a->id < b->id ? wm.normal : -wm.normal;  // Box2D's normal points from A to B
        PairKey key{std::min(a->id, b->id), std::max(a->id, b->id)};
        for (int32 i = 0; i < c->GetManifold()->pointCount; ++i)
            pairPoints.push_back({key, {wm.points[i].x, wm.points[i].y}, {n.x, n.y}, wm.separations[i]});
    }
    // Sorted so that FillCollision can find a pair by binary search. The stable sort keeps the
    // points of a pair in Box2D's contact order, so contacts[0] does not depend on the sort.
    std::stable_sort(pairPoints.begin(), pairPoints.end(),
                     [](const PairPoint& x, const PairPoint& y) { return x.key < y.key; });
}

void PhysicsWorld::FillCollision(Collision2D& col, Phase phase, Collider2D* self, Collider2D* other) {
    col.gameObject = other->GetGameObject();
    col.collider = other;
    col.rigidbody = other->GetAttachedRigidbody();
    col.thisCollider = self;
    col.thisRigidbody = self->GetAttachedRigidbody();
    col.contacts.clear();
    col.normal = {};
    col.relativeVelocity = {};
    // At an exit the colliders no longer touch, so contacts and normal stay empty.
    if (phase != Phase::Exit) {
        if (!pairPointsReady) IndexContactPoints();
        bool selfIsLo = self->id < other->id;
        PairKey key{std::min(self->id, other->id), std::max(self->id, other->id)};
        auto first = std::lower_bound(pairPoints.begin(), pairPoints.end(), key,
                                      [](const PairPoint& p, const PairKey& k) { return p.key < k; });
        // The stored normal points from lower to higher id and is flipped as needed, so that the
        // receiver gets one pointing from the other collider towards itself.
        for (auto it = first; it != pairPoints.end() && it->key == key; ++it)
            col.contacts.push_back({it->point, selfIsLo ? -it->normal : it->normal, it->separation});
    }
    b2Body* selfBody = self->fixtureBody;
    b2Body* otherBody = other->fixtureBody;
    // Without contact points the velocities are compared at the receiver's centre of mass. A
    // collider whose fixtures are already gone has no body and counts as standing still.
    b2Vec2 at = selfBody ? selfBody->GetWorldCenter() : b2Vec2_zero;
    if (!col.contacts.empty()) {
        col.normal = col.contacts[0].normal;
        at = {col.contacts[0].point.x, col.contacts[0].point.y};
    }
    b2Vec2 vs = selfBody ? selfBody->GetLinearVelocityFromWorldPoint(at) : b2Vec2_zero;
    b2Vec2 vo = otherBody ? otherBody->GetLinearVelocityFromWorldPoint(at) : b2Vec2_zero;
    // The other's velocity as seen from the receiver: a receiver moving at (0, -5) against
    // something at rest gets (0, 5). The velocities are those left after the step.
    col.relativeVelocity = {vo.x - vs.x, vo.y - vs.y};
}

}  // namespace engine
