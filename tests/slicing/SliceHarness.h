// Scene harness of the slicing tests: a scene with physics, input, tweens and a headless renderer, a
// controller, hooks that play the game side (playing, with a budget) and record what the kit asks of it,
// objects built from JSON templates, and frames stepped with scripted pointer input in world coordinates.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/JsonValue.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "slicing/Cleavix.h"
#include "slicing/CleavixController.h"
#include "slicing/ColliderPolygons.h"
#include "slicing/Max2D.h"
#include "slicing/SliceGameHooks.h"
#include "slicing/SlicingComponents.h"

namespace slicing_test {

using namespace engine;

// The game side as the tests see it: the playing flag, a slice budget and a lead, with every call but the
// queries recorded in order.
class RecordingHooks : public ComponentT<RecordingHooks>, public SliceGameHooks {
public:
    static constexpr std::string_view kTypeName = "RecordingHooks";
    bool playing = true;
    int slices = 3;
    bool leadWalking = false;
    std::vector<std::string> calls;
    Vec2 scissorA, scissorB;

    void Awake() override { SliceGameHooks::Install(*GetScene(), this); }
    void OnDestroy() override {
        if (&SliceGameHooks::Of(GetScene()) == this) SliceGameHooks::Install(*GetScene(), nullptr);
    }
    bool IsPlaying() override { return playing; }
    int GetSliceCount() override { return slices; }
    void HideTipsButton() override { calls.push_back("HideTipsButton"); }
    bool StartLeadIfIdle() override {
        calls.push_back("StartLeadIfIdle");
        if (leadWalking) return false;
        leadWalking = true;
        return true;
    }
    void SubSliceCount() override {
        calls.push_back("SubSliceCount");
        --slices;
    }
    void ShowScissor(Vec2 a, Vec2 b, float) override {
        calls.push_back("ShowScissor");
        scissorA = a;
        scissorB = b;
    }
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

class SliceScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    SliceScene() {
        Log::SetQuiet(true);
        ProcessState::Reset();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterSlicingComponents();
        resources = scene.AddService(std::make_unique<Resources>(Resources::DefaultRoots()));
        input = scene.AddService(std::make_unique<Input>());
        scene.AddService(std::make_unique<TweenSystem>());
        world = scene.AddService(std::make_unique<PhysicsWorld>());
        renderer = scene.AddService(Renderer::CreateSoftware(540, 960));
        TextureCache::Of(scene).Put("Test/plank", Texture::MakeSolid(512, 64, 200, 150, 90));

        hooks = scene.CreateObject("Game")->AddComponent<RecordingHooks>();
        controller = scene.CreateObject("Controller")->AddComponent<CleavixController>();
        controller->sliceType = CleavixController::SliceType::Linear;
        controller->addForce = false;
    }
    ~SliceScene() override { ProcessState::Reset(); }

    // An object from its JSON form, added as a scene root.
    GameObject* Build(const std::string& json) {
        JsonError jerr;
        auto parsed = ParseJson(json, &jerr);
        EXPECT_TRUE(parsed) << jerr.message;
        if (!parsed) return nullptr;
        std::string error;
        auto tree = resources->BuildObject(*parsed, "test", "object", &error);
        EXPECT_TRUE(tree) << error;
        return tree ? scene.AddRoot(std::move(tree)) : nullptr;
    }
    // A sprite plank of the usual size (5.12 x 0.64) named Board, kinematic unless told otherwise.
    GameObject* Plank(const std::string& name, Vec2 pos, const std::string& extra = "",
                      const std::string& bodyType = "Kinematic") {
        return Build(R"({"name":")" + name + R"(", "position":[)" + std::to_string(pos.x) + "," +
                     std::to_string(pos.y) +
                     R"(], "tag":"plank", "components":[
              {"type":"SpriteRenderer","sprite":"Test/plank","sortingLayerName":"Plank"},
              {"type":"Rigidbody2D","bodyType":")" +
                     bodyType + R"("},
              {"type":"BoxCollider2D","size":[5.12,0.64]},
              {"type":"Cleavix")" +
                     extra + "}]}");
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    void Pointer(InputEvent::Type type, Vec2 world) {
        input->QueuePointer(type, Input::WorldToCanvas(world));
    }
    // Press at a, drag through the middle, release at b: three frames; the slice happens in the last.
    void Swipe(Vec2 a, Vec2 b) {
        Pointer(InputEvent::Type::Down, a);
        Frame();
        Pointer(InputEvent::Type::Move, (a + b) * 0.5f);
        Frame();
        Pointer(InputEvent::Type::Up, b);
        Frame();
    }

    static float Area(GameObject* o) {
        PolygonRef p = ColliderPolygons::CreateFromCollider(*o);
        return p ? p->GetArea() : 0.0f;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (GameObject* o : objects) out.push_back(o->GetName());
        return out;
    }
    // Live objects tagged "plank", in scene order.
    std::vector<GameObject*> Planks() const { return scene.FindAllWithTag("plank"); }

    Scene scene;
    Resources* resources = nullptr;
    Input* input = nullptr;
    PhysicsWorld* world = nullptr;
    Renderer* renderer = nullptr;
    RecordingHooks* hooks = nullptr;
    CleavixController* controller = nullptr;
};

}  // namespace slicing_test
