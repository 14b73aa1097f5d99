// Determinism: a busy scene run twice in this process, and once in a fresh child process, ends with
// bit-identical body poses.
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"

namespace physics_test {
namespace {

constexpr const char* kHashEnv = "PF_PHYSICS_HASH_OUT";

uint64_t Mix(uint64_t h, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

struct Pile {
    std::vector<GameObject*> all, pieces;
    GameObject* sweeper = nullptr;
};

// A pile of boxes, balls and concave pieces on a ground with walls, a hinge, a kinematic sweeper.
Pile BuildPile(Scene& scene) {
    Pile pile;
    auto make = [&](const char* name, Vec2 pos, std::optional<RigidbodyType2D> type) {
        GameObject* o = scene.CreateObject(name);
        pile.all.push_back(o);
        o->transform.SetPosition(Vec3(pos));
        if (type) o->AddComponent<Rigidbody2D>()->SetBodyType(*type);
        return o;
    };
    make("ground", {0, 0}, std::nullopt)->AddComponent<BoxCollider2D>()->size = {12, 1};
    make("left", {-6, 5}, std::nullopt)->AddComponent<BoxCollider2D>()->size = {1, 10};
    make("right", {6, 5}, std::nullopt)->AddComponent<BoxCollider2D>()->size = {1, 10};
    GameObject* sweeper = make("sweeper", {-4, 1}, RigidbodyType2D::Kinematic);
    sweeper->AddComponent<BoxCollider2D>()->size = {0.3f, 1};
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 36; ++i) {
        Vec2 p{-4.5f + (i % 9) * 1.1f + 0.03f * (i % 4), 2 + (i / 9) * 1.3f};
        GameObject* o = make("piece", p, RigidbodyType2D::Dynamic);
        o->transform.SetEulerAngles({0, 0, 7.0f * i});
        switch (i % 3) {
            case 0:
                o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.4f + 0.05f * (i % 5)};
                break;
            case 1:
                o->AddComponent<CircleCollider2D>()->radius = 0.3f + 0.02f * (i % 4);
                break;
            default: {
                auto* pc = o->AddComponent<PolygonCollider2D>();
                pc->SetPath(0, {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0}, {0, 0}, {0, 0.4f}, {-0.4f, 0.4f}});
                o->GetComponent<Rigidbody2D>()->SetUseAutoMass(true);
            }
        }
        pieces.push_back(o);
    }
    pieces[5]->AddComponent<HingeJoint2D>()->anchor = {0.3f, 0};
    pile.pieces = pieces;
    pile.sweeper = sweeper;
    return pile;
}

uint64_t RunBuilt(Scene& scene, const Pile& pile) {
    uint64_t h = 1469598103934665603ull;
    for (int f = 0; f < 240; ++f) {
        pile.sweeper->transform.SetPosition({-4 + 0.03f * f, 1, 0});
        scene.Frame(1.0f / 60.0f);
    }
    for (GameObject* o : pile.pieces) {
        Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        h = Mix(Mix(Mix(h, rb->GetPosition().x), rb->GetPosition().y), rb->GetRotation());
        h = Mix(Mix(h, o->transform.GetPosition().x), o->transform.GetPosition().y);
    }
    return h;
}

uint64_t RunPile(int emptyFramesFirst = 0) {
    Scene scene;
    scene.AddService(std::make_unique<PhysicsWorld>());
    for (int i = 0; i < emptyFramesFirst; ++i) scene.Frame(1.0f / 60.0f);
    return RunBuilt(scene, BuildPile(scene));
}

TEST(PhysicsDeterminism, SameSceneTwiceInOneProcessIsBitIdentical) {
    uint64_t a = RunPile();
    uint64_t b = RunPile();
    EXPECT_EQ(a, b);
}

// What a world simulated before leaves nothing behind once its bodies are gone: a pile built in its
// place (in the same frame, as a level is reset) or after frames with nothing (as the next level
// follows a won one) runs as in a new scene.
TEST(PhysicsDeterminism, APileBuiltAfterAnotherRunsAsInANewScene) {
    const uint64_t fresh = RunPile(), freshAfterEmpty = RunPile(1);
    Scene scene;
    scene.AddService(std::make_unique<PhysicsWorld>());
    Pile pile = BuildPile(scene);
    RunBuilt(scene, pile);
    for (GameObject* o : pile.all) scene.Destroy(o);
    pile = BuildPile(scene);
    EXPECT_EQ(RunBuilt(scene, pile), fresh) << "built in the same frame";
    for (int gap : {1, 7}) {
        for (GameObject* o : pile.all) scene.Destroy(o);
        for (int i = 0; i < gap; ++i) scene.Frame(1.0f / 60.0f);
        pile = BuildPile(scene);
        EXPECT_EQ(RunBuilt(scene, pile), freshAfterEmpty) << "built after " << gap << " empty frames";
    }
}

// Run by the next test in a child process; does nothing in an ordinary run.
TEST(PhysicsDeterminism, ChildWritesItsHash) {
    const char* out = std::getenv(kHashEnv);
    if (!out) GTEST_SKIP() << "only run as the child of SameSceneInAnotherProcessIsBitIdentical";
    std::ofstream(out) << RunPile() << "\n";
}

TEST(PhysicsDeterminism, SameSceneInAnotherProcessIsBitIdentical) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = 0;
    std::string out = ::testing::TempDir() + "physics_hash_" + std::to_string(getpid()) + ".txt";
    std::string cmd = std::string(kHashEnv) + "='" + out + "' '" + exe +
                      "' --gtest_filter=PhysicsDeterminism.ChildWritesItsHash > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    uint64_t child = 0;
    std::ifstream(out) >> child;
    std::remove(out.c_str());
    EXPECT_EQ(child, RunPile());
}

}  // namespace
}  // namespace physics_test
