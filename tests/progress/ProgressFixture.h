// A scene with the progression managers over an in-memory (or file) store, recording every event.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "core/GameStartup.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/Scene.h"
#include "progress/BgManager.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/LotteryManager.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"

// Builds a scene with the progression managers over a given store, runs its first frame and
// records the events as text. Start may be called again within a test: it drops the old scene,
// resets the process-wide state and registers the listeners before new managers exist, so start-up
// events are recorded too. Take hands over the recorded events and empties the list, which lets a
// test look at one step at a time. The accessors reach the managers through their singletons, so
// they are for use after Start.
class ProgressFixture : public ::testing::Test {
protected:
    std::unique_ptr<engine::Scene> scene;
    // The store and input pointers refer to services owned by the scene. Start renews them, and
    // they dangle once the scene is reset.
    engine::PrefsStore* store = nullptr;
    engine::Input* input = nullptr;
    std::vector<std::string> events;

    static void ResetSingletons() { ProcessState::Reset(); }

    void SetUp() override { ResetSingletons(); }
    void TearDown() override {
        // The scene goes first, so its components are torn down while the process-wide state they
        // used is still there.
        scene.reset();
        ResetSingletons();
    }

    // Builds the scene over the store and runs the first frame (the start-up table).
    void Start(std::unique_ptr<engine::PrefsStore> s = std::make_unique<engine::MemoryPrefsStore>(),
               uint64_t seed = 1) {
        scene.reset();
        ResetSingletons();
        for (auto code : Config::allEventCodes) {
            // An event becomes its type followed by its arguments, such as SET_GOLD_COUNT[600];
            // one without arguments, such as INIT_UI, is the bare type.
            EventUtil::AddListener(code, EventHandler::Make(this, code, [this](const EventArgs& e) {
                                       events.push_back(e.type + (e.args ? e.ArgsToString() : ""));
                                   }));
        }
        scene = std::make_unique<engine::Scene>();
        // Seeded before any manager exists, so that random choices made during start-up repeat
        // from run to run.
        scene->random.Seed(seed);
        store = scene->AddService<engine::PrefsStore>(std::move(s));
        input = scene->AddService(std::make_unique<engine::Input>());
        auto root = std::make_unique<engine::GameObject>("GameRoot");
        root->AddComponent<GameRoot>();
        // The tests expect the start-up events in this same order: skins, stars, gold, background,
        // keys.
        root->AddComponent<SkinsManager>();
        root->AddComponent<StarsManager>();
        root->AddComponent<GoldManager>();
        root->AddComponent<BgManager>();
        root->AddComponent<KeyManager>();
        auto lottery = std::make_unique<engine::GameObject>("LotteryManager");
        lottery->AddComponent<LotteryManager>();
        std::vector<std::unique_ptr<engine::GameObject>> roots;
        roots.push_back(std::move(root));
        roots.push_back(std::move(lottery));
        scene->AddRoots(std::move(roots));
        scene->Frame(1 / 60.f);
    }
    void Frame() { scene->Frame(1 / 60.f); }
    std::vector<std::string> Take() {
        // Swapping with an empty vector returns the events and clears the list in one step.
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    static SkinsManager& Skins() { return *SkinsManager::GetInstance(); }
    static StarsManager& Stars() { return *StarsManager::GetInstance(); }
    static GoldManager& Gold() { return *GoldManager::GetInstance(); }
    static KeyManager& Keys() { return *KeyManager::GetInstance(); }
    static BgManager& Bg() { return *BgManager::GetInstance(); }
    static LotteryManager& Lottery() { return *LotteryManager::GetInstance(); }
};
