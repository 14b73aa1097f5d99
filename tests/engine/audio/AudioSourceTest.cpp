// AudioSource playback rules and AudioSystem clip loading, observed through the silent backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestUtil.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {

using engine::AudioSource;
using Kind = engine::SilentAudioBackend::Event::Kind;
using Names = std::vector<std::string>;

// Plays short generated WAV files through AudioSource and AudioSystem and checks what reaches the
// backend. Most tests use the silent backend, which records its events and the voices that are
// sounding or paused, so a test can tell a new start from a resumed voice. Source time moves on
// with scene.Frame, so positions can be worked out from the number of frames. The last tests open
// the default backend and the real mixer, where there are no recorded events to look at and only
// the sources' and voices' own answers count.
constexpr float kDt = 1.0f / 60.0f;

// Fixture with a half-second clip "Tone", a two-second clip "Long", and one source that has no
// clip yet, so each test chooses when to set and play it.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        pftest::WriteWav(dir.path / "Audio" / "Tone.wav", 0.5);
        pftest::WriteWav(dir.path / "Audio" / "Long.wav", 2.0);
        resources =
            scene.AddService(std::make_unique<engine::Resources>(std::vector<std::string>{dir.Str()}));
        auto backendOwned = std::make_unique<engine::SilentAudioBackend>();
        // The pointer is taken before the backend is moved into the audio system, and stays good
        // as long as the scene that owns that system.
        backend = backendOwned.get();
        audio = scene.AddService(std::make_unique<engine::AudioSystem>(std::move(backendOwned)));
        source = scene.CreateObject("speaker")->AddComponent<AudioSource>();
        tone = audio->LoadClip(*resources, "Audio/Tone");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use tone
        // without checking it.
        ASSERT_TRUE(tone);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }
    size_t CountEvents(Kind k) const {
        size_t n = 0;
        for (auto& e : backend->GetEvents()) n += e.kind == k;
        return n;
    }

    // Declared before the scene and so destroyed after it: the files outlive everything that was
    // loaded from them.
    pftest::ScratchDir dir;
    engine::Scene scene;
    engine::Resources* resources = nullptr;
    engine::SilentAudioBackend* backend = nullptr;
    engine::AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<const engine::AudioClip> tone;
};

TEST_F(AudioSourceTest, ClipsLoadOnceByPathWithTheirNameAndLength) {
    EXPECT_EQ(tone->GetName(), "Tone");
    EXPECT_NEAR(tone->GetLength(), 0.5f, 1e-3f);
    // Compares pointers: a second load returns the same clip object, not an equal copy.
    EXPECT_EQ(audio->LoadClip(*resources, "Audio/Tone"), tone);
    EXPECT_EQ(audio->LoadClip(*resources, "Audio/Missing"), nullptr);
    // A path that steps out of the resource root gives null, just as a missing clip does.
    EXPECT_EQ(audio->LoadClip(*resources, "../Audio/Tone"), nullptr);
    auto all = audio->LoadFolder(*resources, "Audio");
    ASSERT_EQ(all.size(), 2u);
    // The folder comes back in name order, although Tone was written first. The entry for Tone is
    // the clip already loaded.
    EXPECT_EQ(all[0]->GetName(), "Long");
    EXPECT_EQ(all[1], tone);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumesIt) {
    source->SetClip(tone);
    source->Play();
    Frames(6);
    source->Pause();
    float held = source->GetTime();
    EXPECT_NEAR(held, 6 * kDt, 1e-4f);
    // Six more frames pass while paused, and the time must not move from 6/60 = 0.1 s.
    Frames(6);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FLOAT_EQ(source->GetTime(), held);
    EXPECT_EQ(backend->GetPaused(), Names{"Tone"});

    source->Play();  // resumes: the same voice goes on, no new start
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(CountEvents(Kind::Play), 1u);
    EXPECT_EQ(CountEvents(Kind::Resume), 1u);
    EXPECT_EQ(backend->GetSounding(), Names{"Tone"});
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopStopsAtItsEndAndALoopingOneGoesOn) {
    source->SetClip(tone);
    source->Play();
    Frames(29);  // 0.483 s
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);  // 0.5 s
    EXPECT_FALSE(source->IsPlaying());
    // Running out puts the position back to 0, so the next Play begins at the start.
    EXPECT_FLOAT_EQ(source->GetTime(), 0.0f);
    EXPECT_TRUE(backend->GetSounding().empty());

    source->SetLoop(true);
    source->Play();
    Frames(45);
    EXPECT_TRUE(source->IsPlaying());
    // 45 frames are 0.75 s; less one pass of the 0.5 s clip, that leaves 0.25 s.
    EXPECT_NEAR(source->GetTime(), 45 * kDt - 0.5f, 1e-3f);
    EXPECT_EQ(CountEvents(Kind::Play), 2u);  // the backend loops the voice itself
}

TEST_F(AudioSourceTest, SetTimeMovesTheStartAndALoopStartedMidClipComesBackToTheStart) {
    source->SetClip(tone);
    source->SetTime(0.1f);
    source->SetLoop(true);
    source->Play();
    ASSERT_EQ(backend->GetEvents().back().kind, Kind::Play);
    EXPECT_FLOAT_EQ(backend->GetEvents().back().start, 0.1f);
    // Unlike a loop begun at 0, which wraps without a new event, one begun at 0.1 s needs a second
    // Play, or it would repeat from the middle of the clip.
    Frames(25);  // past the end (0.1 + 0.4167): a fresh voice from 0
    ASSERT_EQ(backend->GetEvents().back().kind, Kind::Play);
    EXPECT_FLOAT_EQ(backend->GetEvents().back().start, 0.0f);
    EXPECT_EQ(backend->GetSounding(), Names{"Tone"});

    source->SetTime(5.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(source->GetTime(), tone->GetLength());
}

TEST_F(AudioSourceTest, ANewClipCutsOffTheOldOne) {
    source->SetClip(tone);
    source->Play();
    // Changing the clip stops the old voice but does not start the new one; that takes another
    // Play.
    source->SetClip(audio->LoadClip(*resources, "Audio/Long"));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(backend->GetSounding().empty());
    source->Play();
    EXPECT_EQ(backend->GetSounding(), Names{"Long"});
    EXPECT_EQ(backend->GetPlayed(), (Names{"Tone", "Long"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsASourceMadeFromDataAndDisablingStopsIt) {
    // BuildObject can only make an AudioSource from data once the type is registered.
    engine::RegisterAudioComponents();
    std::string error;
    // The data does not mention playOnAwake, and the source still plays: that is the default, and
    // the second object below has to turn it off.
    JsonValue json = *ParseJson(R"({"name":"m","components":[
        {"type":"AudioSource","clip":"Audio/Long","loop":true,"volume":0.25}]})");
    auto tree = resources->BuildObject(json, "test", "$", &error);
    ASSERT_TRUE(tree) << error;
    engine::GameObject* obj = scene.AddRoot(std::move(tree));
    auto* s = obj->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->GetClip());
    // No frame has run yet, so adding the root was enough to start the clip.
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->GetLoop());
    EXPECT_FLOAT_EQ(backend->GetEvents().back().volume, 0.25f);

    obj->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(backend->GetSounding().empty());

    // Not playing on awake: silent until asked.
    JsonValue quiet =
        *ParseJson(R"({"components":[{"type":"AudioSource","clip":"Audio/Tone","playOnAwake":false}]})");
    auto* q = scene.AddRoot(resources->BuildObject(quiet, "test", "$", &error))->GetComponent<AudioSource>();
    EXPECT_FALSE(q->IsPlaying());
}

TEST_F(AudioSourceTest, AMissingClipIsLoggedOnceAndPlaysNothing) {
    // The capture still receives messages while the log is quiet. Quiet is global, so it is
    // switched back before the checks.
    LogCapture log;
    Log::SetQuiet(true);
    EXPECT_EQ(audio->LoadClip(*resources, "Audio/Nope"), nullptr);
    // The second request for the same path must not log again, and a source given a null clip must
    // take Play without starting a voice.
    source->SetClip(audio->LoadClip(*resources, "Audio/Nope"));
    source->Play();
    Log::SetQuiet(false);
    EXPECT_TRUE(backend->GetSounding().empty());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"no audio clip 'Audio/Nope'"});
}

TEST_F(AudioSourceTest, MovingThePositionWhilePausedResumesFromThere) {
    source->SetClip(tone);
    source->Play();
    Frames(3);
    source->Pause();
    source->SetTime(0.3f);
    EXPECT_TRUE(backend->GetSounding().empty());
    source->UnPause();
    // Seeking gave up the paused voice, so UnPause shows up as a new Play at 0.3 s and not as a
    // Resume at the old 0.05 s.
    ASSERT_EQ(backend->GetEvents().back().kind, Kind::Play);
    EXPECT_FLOAT_EQ(backend->GetEvents().back().start, 0.3f);
    EXPECT_EQ(backend->GetSounding(), Names{"Tone"});
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    source->SetClip(tone);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // The whole event list is empty, so Play on a disabled source did not even start a voice and
    // stop it again.
    EXPECT_TRUE(backend->GetEvents().empty());
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoice) {
    source->SetClip(tone);
    source->Play();
    scene.Destroy(source->GetGameObject());
    // Destroy is given one frame to take effect before the check.
    Frames(1);
    EXPECT_TRUE(backend->GetSounding().empty());
}

TEST(AudioBackendTest, TheDefaultBackendAlwaysExists) {
    // With SDL_AUDIODRIVER=dummy (as ctest sets it) the mixer opens; without a device it falls back.
    auto backend = engine::AudioSystem::CreateDefaultBackend();
    ASSERT_TRUE(backend);
    // The backend's name is checked only under the dummy driver. Elsewhere it depends on whether
    // the machine has an audio device.
    if (const char* drv = std::getenv("SDL_AUDIODRIVER"); drv && std::string(drv) == "dummy") {
        EXPECT_EQ(backend->GetName(), "sdl_mixer");
    }
    pftest::ScratchDir dir;
    pftest::WriteWav(dir.path / "t.wav", 0.25, 22050);
    auto clip = backend->LoadClip((dir.path / "t.wav").string(), "t", "t");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->GetLength(), 0.25f, 0.01f);
    auto voice = backend->Play(*clip, 0.1f, false, 0.5f);
    EXPECT_NE(voice, engine::AudioBackend::kNoVoice);
    backend->Pause(voice);
    backend->Resume(voice);
    backend->Stop(voice);
    backend->Stop(voice);  // a second stop of an ended voice is harmless
    EXPECT_EQ(backend->Play(*clip, 1.0f, false, 1.0f), engine::AudioBackend::kNoVoice);  // past its end
}

}  // namespace

namespace {

// The same source rules driven through the real mixer (SDL_AUDIODRIVER=dummy under ctest): voices
// begun mid-clip, looping restarts, pause and seek, all under the sanitizers.
TEST(SdlAudioSourceTest, SourcesDriveTheMixerThroughAWholeRun) {
    // Four channels for the six sources below. Open gives null when there is no device, and the
    // test is then skipped, not failed.
    auto backend = engine::SdlAudioBackend::Open(4);
    if (!backend) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    pftest::ScratchDir dir;
    pftest::WriteWav(dir.path / "Audio" / "Tone.wav", 0.3, 22050);
    engine::Scene scene;
    auto* res = scene.AddService(std::make_unique<engine::Resources>(std::vector<std::string>{dir.Str()}));
    auto& audio = engine::AudioSystem::Install(scene, std::move(backend));
    auto clip = audio.LoadClip(*res, "Audio/Tone");
    ASSERT_TRUE(clip);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 6; ++i) {  // more sources than mixer channels: the extra ones get no voice
        auto* s = scene.CreateObject("s" + std::to_string(i))->AddComponent<engine::AudioSource>();
        s->SetClip(clip);
        // Sources 0, 2 and 4 loop and 1, 3 and 5 do not. The starts run from 0 to 0.25 s in steps
        // of 0.05, all inside the 0.3 s clip.
        s->SetLoop(i % 2 == 0);
        s->SetTime(0.05f * static_cast<float>(i));
        s->Play();
        sources.push_back(s);
    }
    // 60 frames are one second, more than three passes of the clip, so looping voices wrap and the
    // others run out.
    for (int f = 0; f < 60; ++f) {
        scene.Frame(kDt);
        if (f == 10) sources[0]->Pause();
        // The seek falls between pause and resume, so source 0 has to start again from 0.2 s, and
        // a few frames later it wraps.
        if (f == 12) sources[0]->SetTime(0.2f);
        if (f == 14) sources[0]->UnPause();
        // Source 5 is one of the two beyond the four channels, so this also covers removing a
        // source that got no voice. Its pointer is not used after this.
        if (f == 20) scene.Destroy(sources[5]->GetGameObject());
    }
    EXPECT_TRUE(sources[0]->IsPlaying());   // looping
    EXPECT_FALSE(sources[1]->IsPlaying());  // 0.3 s clip from 0.05 s: over
}

}  // namespace
