// A small game scene for level-play tests: the managers, a play panel at canvas scale, the plank
// container, physics and tweens, over generated templates in a temporary asset folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/Scene.h"

class LevelFixture : public ::testing::Test {
public:
    // Forgets every manager instance, the start-up table and the bus (the whole-game tests use it too).
    static void ResetSingletons();

protected:
    std::filesystem::path assets;
    std::unique_ptr<engine::Scene> scene;
    engine::MemoryPrefsStore* store = nullptr;
    std::vector<std::string> events;
    std::vector<int64_t> eventFrames;

    void SetUp() override;
    void TearDown() override;

    // Writes Levels/levelN and Levels/plankN for every level; `level` may replace the default
    // JSON of the level template (the lead stands on plank-tagged ground that carries it right,
    // the end point a few units further).
    void WriteTemplates(const std::string& levelJson = "", const std::string& plankJson = "");
    void WriteFile(const std::string& resourcePath, const std::string& json);
    // Builds the scene, runs the start-up frame. preset is applied to the store first.
    void Start(std::function<void(engine::PrefsStore&)> preset = nullptr);
    void Frames(int n);
    // Runs frames until pred or the limit; answers whether pred came true.
    bool RunUntil(const std::function<bool()>& pred, int limit);
    int64_t Frame() const { return scene->time.frameCount; }
    size_t Count(const std::string& prefix) const;
    int64_t FrameOf(const std::string& prefix) const;  // first event with that prefix, -1 if none
    void PlayLevel(int level);  // CreateLevel(false) and the playing flag, as the start button does
    engine::GameObject* Lead() const;
};
