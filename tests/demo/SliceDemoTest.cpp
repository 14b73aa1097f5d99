// The slicing demo scene: it loads, plays, cuts its planks with one straight swipe, and the number keys
// switch the controller's mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Log.h"
#include "core/CoreComponents.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "core/GameStartup.h"
#include "demo/BackgroundManager.h"
#include "demo/DemoComponents.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "slicing/CleavixController.h"
#include "slicing/Rope2D.h"
#include "slicing/SlicingComponents.h"

namespace {

using namespace engine;

// Loads the "demo" scene into a fresh engine scene, drives it with queued pointer and key events
// and fixed 1/60 s frames, and checks what its objects then report. The constructor clears the
// global state, registers the component types, adds the services and hands the loaded roots to the
// scene, so each test starts from the same place. Tests first assert that the load worked and run
// at least one frame before they read the singletons. Input takes effect in a frame, so the order
// is queue, Frames, then look.
class SliceDemo : public ::testing::Test {
protected:
    SliceDemo() {
        Log::SetQuiet(true);
        GameRoot::ResetForTests();
        GameStartup::ClearForTests();
        EventUtil::Clear();
        CleavixController::ResetStrokes();
        // Registration comes before LoadScene, which builds objects whose components are named in
        // data and have to be known by then.
        RegisterCoreComponents();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        RegisterUiComponents();
        RegisterSlicingComponents();
        RegisterDemoComponents();
        resources = scene.AddService(std::make_unique<Resources>(Resources::DefaultRoots()));
        input = scene.AddService(std::make_unique<Input>());
        scene.AddService(std::make_unique<TweenSystem>());
        scene.AddService(std::make_unique<PhysicsWorld>());
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string error;
        // A constructor cannot use ASSERT, which returns from the function, so the result is kept
        // and each test asserts it before touching the scene.
        loaded = resources->LoadScene("demo", roots, &error);
        EXPECT_TRUE(loaded) << error;
        // The roots go in last, when the services they may look up are already in place.
        scene.AddRoots(std::move(roots));
    }
    // The body runs before the members are destroyed, so the root is reset while the scene still
    // exists.
    ~SliceDemo() override { GameRoot::ResetForTests(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    // Sorted so that a test does not depend on the order in which the scene finds objects.
    // Duplicates stay in, so an extra piece shows up in the comparison.
    std::vector<std::string> PlankNames() const {
        std::vector<std::string> out;
        for (GameObject* o : scene.FindAllWithTag("plank")) out.push_back(o->GetName());
        std::sort(out.begin(), out.end());
        return out;
    }

    Scene scene;
    // Both pointers are borrowed: the scene took over the services and destroys them with itself.
    Resources* resources = nullptr;
    Input* input = nullptr;
    bool loaded = false;
};

TEST_F(SliceDemo, OneSwipeCutsTheThreePlanksItCrosses) {
    ASSERT_TRUE(loaded);
    Frames(2);
    ASSERT_NE(GameRoot::GetInstance(), nullptr);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    ASSERT_NE(CleavixController::instance, nullptr);
    EXPECT_EQ(CleavixController::instance->sliceType, CleavixController::SliceType::Linear);
    EXPECT_EQ(scene.Find("Rope")->GetComponent<Rope2D>()->GetNodes().size(), 4u)
        << "nodes at 0, 0.5, 1.0 and 1.5 below the top";

    // x stays at 640 while y runs from 300 to 1560, a straight vertical stroke. Each event gets a
    // frame of its own, so the stroke is seen to begin, go on and end.
    input->QueuePointer(InputEvent::Type::Down, {640, 300});
    Frames(1);
    input->QueuePointer(InputEvent::Type::Move, {640, 900});
    Frames(1);
    input->QueuePointer(InputEvent::Type::Up, {640, 1560});
    Frames(1);
    // Three planks become two numbered pieces each and lose their old names; the crate is not
    // crossed and keeps its own, which makes 3 x 2 + 1 = 7.
    EXPECT_EQ(PlankNames(), (std::vector<std::string>{"AnchoredBoard (1)", "AnchoredBoard (2)", "Board (1)",
                                                      "Board (2)", "Crate", "Plate (1)", "Plate (2)"}));
    // The anchored plank keeps its pinned piece fixed; the freed piece falls.
    int falling = 0;
    // A piece counts as falling when it has a Rigidbody2D. The sum would be 2 if both came loose
    // and 0 if both stayed pinned; which of the two falls is left open.
    for (const char* name : {"AnchoredBoard (1)", "AnchoredBoard (2)"})
        falling += scene.Find(name)->GetComponent<Rigidbody2D>() != nullptr;
    EXPECT_EQ(falling, 1);
}

TEST_F(SliceDemo, NumberKeysSwitchTheMode) {
    ASSERT_TRUE(loaded);
    Frames(1);
    // Linear is the mode the scene starts in, so "1" comes last: tried first, it would pass even
    // if the key did nothing.
    const std::pair<const char*, CleavixController::SliceType> keys[] = {
        {"2", CleavixController::SliceType::Complex}, {"3", CleavixController::SliceType::Point},
        {"4", CleavixController::SliceType::Polygon}, {"5", CleavixController::SliceType::Explode},
        {"6", CleavixController::SliceType::Create},  {"1", CleavixController::SliceType::Linear}};
    for (auto [key, mode] : keys) {
        input->QueueKey(key);
        Frames(1);
        EXPECT_EQ(CleavixController::instance->sliceType, mode) << key;
    }
}

TEST_F(SliceDemo, NSwitchesTheSkyAndTheKeyHelpSaysSo) {
    ASSERT_TRUE(loaded);
    Frames(1);
    ASSERT_NE(BackgroundManager::instance, nullptr) << "the demo scene has a sky";
    auto* help = scene.Find("KeyHelp")->GetComponent<Text>();
    ASSERT_NE(help, nullptr);
    // Reads the text anew at each call, so it sees what the last frame wrote.
    auto shows = [&](const char* text) { return help->GetText().find(text) != std::string::npos; };
    EXPECT_TRUE(shows("N  day / night")) << help->GetText();
    EXPECT_TRUE(shows("1-6  slice mode")) << help->GetText();
    EXPECT_TRUE(shows("sky: day")) << help->GetText();
    // The sky starts at day, so night comes first and the second press has to switch back.
    for (auto [state, text] : {std::pair{BackgroundManager::DayState::night, "sky: night"},
                               std::pair{BackgroundManager::DayState::day, "sky: day"}}) {
        input->QueueKey("N");
        Frames(1);
        EXPECT_EQ(BackgroundManager::GetDayState(), state);
        EXPECT_TRUE(shows(text)) << help->GetText();
    }
    input->QueueKey("3");
    Frames(1);
    EXPECT_TRUE(shows("mode: Point")) << help->GetText();
}

}  // namespace
