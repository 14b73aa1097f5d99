// Shared fixture of the physics tests: a scene with a PhysicsWorld, object builders and a contact log.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace physics_test {

// Shoelace area of a ring, positive counter-clockwise.
inline double Area(const std::vector<Vec2>& r) {
    // Collects twice the signed area. The counter-clockwise unit square adds 0 + 1 + 1 + 0 = 2 and
    // returns 1; the same ring clockwise returns -1, and an empty ring returns 0.
    double s = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        Vec2 a = r[i], b = r[(i + 1) % r.size()];
        // Widened before multiplying, so the products aren't rounded to float and the area tests
        // can use tight tolerances.
        s += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return s / 2;
}

using namespace engine;

// Records every contact callback its object receives, with the physics step it came in.
class ContactLog : public ComponentT<ContactLog> {
public:
    static constexpr std::string_view kTypeName = "ContactLog";
    // Holds copies of strings and numbers, no pointers to the other object, so entries can still
    // be read after that object is destroyed.
    struct Entry {
        std::string what;   // enter, stay, exit, tenter, texit
        std::string other;  // the other object's name
        uint64_t step;
        // Zero for triggers, and their normal is left at its default, because a trigger callback
        // passes only a collider.
        size_t contacts;
        Vec2 normal;
    };
    std::vector<Entry> entries;
    // Filled in by PhysicsTest::Log. While it is null, every entry gets step 0, which makes step
    // comparisons meaningless.
    PhysicsWorld* world = nullptr;

    size_t Count(const std::string& what) const {
        size_t n = 0;
        // The comparison gives a bool that adds 0 or 1. The match is on the exact word, so "enter"
        // doesn't count "tenter".
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
    void OnTriggerEnter2D(Collider2D* other) override { AddTrigger("tenter", other); }
    void OnTriggerExit2D(Collider2D* other) override { AddTrigger("texit", other); }

private:
    uint64_t Step() const { return world ? world->GetStepCount() : 0; }
    void Add(const char* what, const Collision2D& c) {
        entries.push_back({what, c.gameObject->GetName(), Step(), c.contacts.size(), c.normal});
    }
    void AddTrigger(const char* what, Collider2D* other) {
        entries.push_back({what, other->GetGameObject()->GetName(), Step(), 0, {}});
    }
};

// googletest builds a new fixture object for each test, so every test gets its own scene and world
// and no bodies carry over.
class PhysicsTest : public ::testing::Test {
protected:
    // The scene takes ownership of the world; the pointer kept here is only for queries and must
    // not be deleted.
    PhysicsTest() { world = scene.AddService(std::make_unique<PhysicsWorld>()); }

    static constexpr float kFrame = 1.0f / 60.0f;

    // With std::nullopt the object gets no Rigidbody2D, which is how the tests make fixed ground.
    // Static is different: it adds the component, so Body() has something to return for joints.
    GameObject* Object(const std::string& name, Vec2 pos, std::optional<RigidbodyType2D> body,
                       GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, parent);
        o->transform.SetPosition(Vec3(pos));
        if (body) o->AddComponent<Rigidbody2D>()->SetBodyType(*body);
        return o;
    }
    // The size is the full width and height: {10, 1} at the origin reaches from y = -0.5 to 0.5.
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, std::optional<RigidbodyType2D> body,
                    GameObject* parent = nullptr) {
        GameObject* o = Object(name, pos, body, parent);
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    GameObject* Ball(const std::string& name, Vec2 pos, float radius, std::optional<RigidbodyType2D> body) {
        GameObject* o = Object(name, pos, body);
        o->AddComponent<CircleCollider2D>()->radius = radius;
        return o;
    }
    GameObject* Polygon(const std::string& name, Vec2 pos, std::vector<std::vector<Vec2>> paths,
                        std::optional<RigidbodyType2D> body) {
        GameObject* o = Object(name, pos, body);
        auto* pc = o->AddComponent<PolygonCollider2D>();
        // The count comes first so that each index exists when its path is set.
        pc->SetPathCount(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) pc->SetPath(i, paths[i]);
        return o;
    }
    // Call this before the run whose callbacks matter, since contacts that came earlier are not in
    // the log.
    ContactLog* Log(GameObject* o) {
        auto* l = o->AddComponent<ContactLog>();
        l->world = world;
        return l;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product such as 11.9999 gives 12 frames and
        // not 11. Run(0.2f) is 12 frames and Run(1.5f) is 90.
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
    }
    static Vec2 Pos(GameObject* o) { return o->transform.GetPosition().XY(); }
    static Rigidbody2D* Body(GameObject* o) { return o->GetComponent<Rigidbody2D>(); }

    Scene scene;
    PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
