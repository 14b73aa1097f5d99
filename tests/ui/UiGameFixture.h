// The whole game, headless, through the runner: the main scene over a memory store, driven by an
// input script whose taps name widgets. It records what a test checks: bus events, log lines,
// sounds and native-plugin calls, each with the frame it came in.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/app/App.h"
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {
class Button;
class GameObject;
class SilentAudioBackend;
}  // namespace engine
class UIEvent;
class RecordingPluginBridge;

class UiGameFixture : public ::testing::Test {
protected:
    // Frames of the fixed 60 fps clock: INIT_UI comes in frame 0 and the loading fill ends 4 s
    // later, so the entrance is first shown in frame 239 and the loading panel goes 0.5 s on.
    static constexpr int64_t kEntranceFrame = 239;
    static constexpr int64_t kPanelFrames = 30;  // a pop animation, the frame of the press included

    struct Event {
        int64_t frame;
        std::string code;
        std::string args;  // "[1, 0]" or "none"
    };
    struct Sound {
        int64_t frame;
        std::string clip;
    };

    std::unique_ptr<engine::App> app;
    engine::MemoryPrefsStore* store = nullptr;
    std::shared_ptr<RecordingPluginBridge> bridge;
    LogCapture log;
    std::vector<Event> events;
    std::vector<Sound> sounds;
    std::filesystem::path dir;

    void SetUp() override;
    void TearDown() override;

    // Script lines, added before Boot.
    void Tap(int64_t frame, const std::string& target);
    void Pointer(int64_t frame, const std::string& type, float x, float y);
    void PointerOn(int64_t frame, const std::string& type, const std::string& target);
    // A straight swipe along canvas row y, over 6 frames from x 300 to 800.
    void Swipe(int64_t frame, float y = 1000);
    // Runs fn at the start of that frame, before its input.
    void At(int64_t frame, std::function<void()> fn);
    // The lead reaches the end point at the start of that frame with slicesLeft slices unspent
    // (fewer slices, fewer stars); SET_GAME_SUCCEED follows kAnnounce frames later.
    void WinAt(int64_t frame, int slicesLeft = 3);
    static constexpr int64_t kAnnounce = 29;

    // Loads the main scene over a store prepared by preset.
    void Boot(std::function<void(engine::PrefsStore&)> preset = nullptr);
    // Steps until `frame` frames have run (the next frame to run is `frame`).
    void RunTo(int64_t frame);
    int64_t Now() const { return app->GetFramesRun(); }

    engine::GameObject* Obj(const std::string& path) const;  // from "UI_Canvas/..."
    bool Shown(const std::string& path) const;               // active in the hierarchy
    engine::Button* Btn(const std::string& path) const;
    std::string TextOf(const std::string& path) const;
    float ScaleOf(const std::string& path) const;
    int TogglesOn(const std::string& parent) const;  // children of parent whose toggle is on
    bool Pressable(const std::string& path) const;   // shown and interactable
    std::map<std::string, std::string> Stored() const { return store->Snapshot(); }
    UIEvent* Ui() const;

    // Frame of the first event / sound / log line matching, -1 when none.
    int64_t EventFrame(const std::string& code, const std::string& args = "") const;
    size_t EventCount(const std::string& code, const std::string& args = "") const;
    int64_t SoundFrame(const std::string& clip, int64_t from = 0) const;
    size_t SoundCount(const std::string& clip) const;
    engine::SilentAudioBackend& Audio() const;
    std::vector<std::string> PluginCalls() const;  // "MissionOnFailed 1,Reset Game"

private:
    std::vector<std::string> script;
    std::multimap<int64_t, std::function<void()>> hooks;
};
