// AudioManager: the sound switch and its stored value, and what is heard for each sequence of
// calls (the silent backend records every voice).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Log.h"
#include "base/ProcessState.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestUtil.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "services/AudioManager.h"

namespace {

using Kind = engine::SilentAudioBackend::Event::Kind;
using Names = std::vector<std::string>;
// At this step 90 frames make 1.5 s, past the end of the 1.0 s BGM clip, and 40 frames make about
// 0.67 s, past the end of a 0.5 s effect. The waits in the cases below are chosen against those
// two lengths.
constexpr float kDt = 1.0f / 60.0f;

// The scene ends up owning the services, so backend and prefs are only views into it and must not
// be used once it is gone. Tests seed prefs first, then call Make, then InitAudioManager, because
// the stored switch is read during that last call.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is reached through a static instance, which outlives a single test, so
        // process-wide state is reset at both ends. The reset comes before the listener is added
        // further down.
        ProcessState::Reset();
        // The lengths matter to the play cases: BGM must be able to loop within 90 frames, and an
        // effect must still be sounding after 10 frames but finished after 40.
        pftest::WriteWav(dir.path / "Audio" / "BGM.wav", 1.0);
        for (const char* name : {"Btn_OnClick", "Succeed", "Star", "Lauching"})
            pftest::WriteWav(dir.path / "Audio" / (std::string(name) + ".wav"), 0.5);
        // The scratch folder is the only resource root, so the dictionary can hold just the five
        // clips written above and none of the game's own.
        scene.AddService(std::make_unique<engine::Resources>(std::vector<std::string>{dir.Str()}));
        auto b = std::make_unique<engine::SilentAudioBackend>();
        // The plain pointer has to be taken before the move below, which leaves b empty.
        backend = b.get();
        scene.AddService(std::make_unique<engine::AudioSystem>(std::move(b)));
        // The store is registered under the PrefsStore interface, not its concrete type. The cast
        // back is valid because the object is created right here, and it gives the tests Size
        // along with the setters used for seeding.
        prefs = static_cast<engine::MemoryPrefsStore*>(
            scene.AddService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>()));
        // The listener is in place before any manager exists, so an announcement made at any point
        // in start-up lands in initSound. Each one adds an entry, so a repeated announcement shows
        // up as a longer list.
        EventUtil::AddListener(Config::InitSound_Code,
                               EventHandler::Make(this, "init", [this](const EventArgs& e) {
                                   // A fatal assertion returns from this lambda only. It guards
                                   // the read of argument 0 on the next line, while the test
                                   // itself carries on and is marked failed.
                                   ASSERT_EQ(e.Count(), 1u);
                                   initSound.push_back(e.Bool(0));
                               }));
    }
    void TearDown() override { ProcessState::Reset(); }

    // The manager's object as the scene holds it: two sources, then the manager; one frame so
    // that every component has started.
    AudioManager* Make() {
        // The sources are added before the manager so that both are already on the object when it
        // starts. A test that needs the stored switch applied must still call InitAudioManager
        // itself.
        engine::GameObject* obj = scene.CreateObject("AudioManager");
        obj->AddComponent<engine::AudioSource>();
        obj->AddComponent<engine::AudioSource>();
        auto* m = obj->AddComponent<AudioManager>();
        scene.Frame(kDt);
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kDt);
    }

    // Declared before the scene, so it is destroyed after it: the clips stay on disk for as long
    // as the scene lives.
    pftest::ScratchDir dir;
    engine::Scene scene;
    engine::SilentAudioBackend* backend = nullptr;
    engine::MemoryPrefsStore* prefs = nullptr;
    std::vector<bool> initSound;
};

// Keys are file names without the extension. The expected list is in byte order, which puts "BGM"
// before "Btn_OnClick" because 'G' sorts below 't', so the comparison also relies on the
// dictionary being iterated in that order.
TEST_F(AudioManagerTest, RegistersAsTheInstanceAndLoadsEveryClipOfTheFolder) {
    AudioManager* m = Make();
    EXPECT_EQ(AudioManager::GetInstance(), m);
    Names names;
    for (auto& [name, clip] : m->GetSoundDictionary()) names.push_back(name);
    EXPECT_EQ(names, (Names{"BGM", "Btn_OnClick", "Lauching", "Star", "Succeed"}));
    // This check is fatal because the lines below dereference both pointers.
    ASSERT_TRUE(m->GetBgAudioSource() && m->GetEffectAudioSource());
    EXPECT_TRUE(m->GetBgAudioSource()->GetLoop());
    EXPECT_TRUE(m->GetBgAudioSource()->GetPlayOnAwake());
    EXPECT_FALSE(m->GetEffectAudioSource()->GetLoop());
    EXPECT_FALSE(m->GetEffectAudioSource()->GetPlayOnAwake());
}

// The stored switch and what start-up makes of it.
struct StoredSwitchCase {
    // Used as the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    // Three situations fit in here: empty means the key is absent, an int is the normal stored
    // form, and a string stands for a value of the wrong type.
    std::optional<std::variant<int, std::string>> stored;
    bool expectedOn;
};

class AudioManagerSwitchTest : public AudioManagerTest,
                               public ::testing::WithParamInterface<StoredSwitchCase> {};

TEST_P(AudioManagerSwitchTest, InitReadsTheStoredSwitchAndAnnouncesIt) {
    const StoredSwitchCase& c = GetParam();
    if (c.stored) {
        // get_if yields null when the string alternative is held, which sends the text case to
        // SetString.
        if (auto* i = std::get_if<int>(&*c.stored))
            prefs->SetInt("isSound", *i);
        else
            prefs->SetString("isSound", std::get<std::string>(*c.stored));
    }
    // Counted after seeding and before the manager exists. In the "Absent" case it is 0, so a
    // default written during start-up would raise it to 1 and fail the last check.
    size_t storedCount = prefs->Size();
    AudioManager* m = Make();
    m->InitAudioManager();
    EXPECT_EQ(m->isSound, c.expectedOn);
    // The braces build a one-element list, not a list of that size, so this asks for exactly one
    // announcement carrying the expected value.
    EXPECT_EQ(initSound, std::vector<bool>{c.expectedOn});
    EXPECT_EQ(prefs->Size(), storedCount) << "reading must not write a default back";
}

// Only the integer 1 switches the sound on. Other integers such as 2 and -1 count as off, so the
// test is not "anything but zero", while an absent or unreadable value falls back to on.
INSTANTIATE_TEST_SUITE_P(Stored, AudioManagerSwitchTest,
                         ::testing::Values(StoredSwitchCase{"Absent", std::nullopt, true},
                                           StoredSwitchCase{"One", 1, true},
                                           StoredSwitchCase{"Zero", 0, false},
                                           StoredSwitchCase{"Two", 2, false},
                                           StoredSwitchCase{"MinusOne", -1, false},
                                           // Damaged (text): logged, and the default (on) stands.
                                           StoredSwitchCase{"Text", std::string("1"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Effects consult the switch when they are asked for, but music that is already sounding is not
// stopped by turning the switch off.
TEST_F(AudioManagerTest, SetIsSoundSavesOneOrZeroAndLeavesTheMusicAlone) {
    AudioManager* m = Make();
    m->InitAudioManager();
    m->PlayBGAudio("BGM");
    m->SetIsSound(false);
    EXPECT_FALSE(m->isSound);
    EXPECT_EQ(prefs->GetKind("isSound"), engine::PrefsStore::Kind::Int);
    // The fallback -5 is neither 0 nor 1, so a missing key cannot pass for a saved value.
    EXPECT_EQ(prefs->GetInt("isSound", -5), 0);
    EXPECT_EQ(backend->GetSounding(), Names{"BGM"});
    m->SetIsSound(true);
    EXPECT_EQ(prefs->GetInt("isSound", -5), 1);
}

// One step of a sequence of calls.
struct Step {
    // Sound and Frames take their operand from n, as 0 or 1 and as a frame count. Bgm and Effect
    // take theirs from arg, and Pause and Restart use neither.
    enum Op { Bgm, Effect, Pause, Restart, Sound, Frames } op;
    std::string arg;
    int n = 0;
};
// These small builders let the case table read like a script. Each fills only the operand its
// operation uses and leaves the other at its default.
Step Bgm(std::string n) { return {Step::Bgm, std::move(n)}; }
Step Fx(std::string n) { return {Step::Effect, std::move(n)}; }
Step PauseBg() { return {Step::Pause, {}}; }
Step RestartBg() { return {Step::Restart, {}}; }
Step SoundOn(bool on) { return {Step::Sound, {}, on ? 1 : 0}; }
Step Wait(int frames) { return {Step::Frames, {}, frames}; }

// The three lists separate states that would otherwise look alike. A voice that ended is in played
// only, a paused one is in paused and played, and a resumed one appears in sounding without a
// second entry in played.
struct PlayCase {
    const char* name;
    // Empty leaves the key absent, which start-up treats as on, so the cases that begin with {}
    // run with sound enabled.
    std::optional<int> storedSwitch;
    std::vector<Step> steps;
    Names sounding;  // heard at the end, oldest voice first
    Names paused;
    Names played;  // every voice started, in order
};

class AudioManagerPlayTest : public AudioManagerTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioManagerPlayTest, HearsWhatTheRulesSay) {
    const PlayCase& c = GetParam();
    if (c.storedSwitch) prefs->SetInt("isSound", *c.storedSwitch);
    AudioManager* m = Make();
    m->InitAudioManager();
    // No frame passes between steps unless the script contains a Wait, so calls written next to
    // each other happen within the same frame.
    for (const Step& s : c.steps) {
        switch (s.op) {
            case Step::Bgm:
                m->PlayBGAudio(s.arg);
                break;
            case Step::Effect:
                m->PlayAudioEffect(s.arg);
                break;
            case Step::Pause:
                m->PauseBGAudio();
                break;
            case Step::Restart:
                m->ReStartBGAudio();
                break;
            case Step::Sound:
                m->SetIsSound(s.n != 0);
                break;
            case Step::Frames:
                Frames(s.n);
                break;
        }
    }
    EXPECT_EQ(backend->GetSounding(), c.sounding);
    EXPECT_EQ(backend->GetPaused(), c.paused);
    EXPECT_EQ(backend->GetPlayed(), c.played);
}

// With the switch stored as 0, Bgm starts no voice but the track is remembered: after
// SoundOn(true), RestartBg plays it without being given a name, so played holds a single "BGM".
// "Nope" and "star" show that names must match exactly, case included, and that a miss does not
// disturb what is already sounding.
INSTANTIATE_TEST_SUITE_P(
    Rules, AudioManagerPlayTest,
    ::testing::Values(
        PlayCase{"MusicLoopsPastItsEnd", {}, {Bgm("BGM"), Wait(90)}, {"BGM"}, {}, {"BGM"}},
        PlayCase{"EffectEndsOnItsOwn", {}, {Fx("Star"), Wait(40)}, {}, {}, {"Star"}},
        PlayCase{
            "MusicAndEffectTogether", {}, {Bgm("BGM"), Fx("Star")}, {"BGM", "Star"}, {}, {"BGM", "Star"}},
        PlayCase{"SecondEffectCutsOffTheFirst",
                 {},
                 {Fx("Star"), Fx("Succeed")},
                 {"Succeed"},
                 {},
                 {"Star", "Succeed"}},
        PlayCase{"SameEffectAgainRestarts",
                 {},
                 {Fx("Star"), Wait(10), Fx("Star")},
                 {"Star"},
                 {},
                 {"Star", "Star"}},
        PlayCase{"UnknownEffectIsIgnored", {}, {Fx("Star"), Fx("Nope"), Fx("star")}, {"Star"}, {}, {"Star"}},
        PlayCase{"UnknownMusicKeepsTheTrack", {}, {Bgm("BGM"), Bgm("Nope")}, {"BGM"}, {}, {"BGM"}},
        PlayCase{"SoundOffSilencesEffects", 0, {Fx("Star"), Fx("Btn_OnClick")}, {}, {}, {}},
        PlayCase{"SoundOffMusicIsSilentUntilRestarted", 0, {Bgm("BGM"), Wait(5)}, {}, {}, {}},
        PlayCase{"SwitchingOnThenRestartPlaysTheMusic",
                 0,
                 {Bgm("BGM"), SoundOn(true), RestartBg()},
                 {"BGM"},
                 {},
                 {"BGM"}},
        PlayCase{"SwitchingOffStopsLaterEffects", {}, {SoundOn(false), Fx("Star")}, {}, {}, {}},
        PlayCase{"PauseThenRestartResumesTheSameVoice",
                 {},
                 {Bgm("BGM"), Wait(10), PauseBg(), Wait(10), RestartBg()},
                 {"BGM"},
                 {},
                 {"BGM"}},
        PlayCase{"PausedMusicStaysPaused", {}, {Bgm("BGM"), PauseBg(), Wait(100)}, {}, {"BGM"}, {"BGM"}},
        PlayCase{"EffectsPlayWhileMusicIsPaused",
                 {},
                 {Bgm("BGM"), PauseBg(), Fx("Star")},
                 {"Star"},
                 {"BGM"},
                 {"BGM", "Star"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Twelve frames bring the track to about 0.2 s, and the 30 paused frames would add 0.5 s if the
// position kept moving. No frame runs after the restart, so the time can be compared with the held
// value directly.
TEST_F(AudioManagerTest, PausedMusicResumesWhereItWas) {
    AudioManager* m = Make();
    m->InitAudioManager();
    m->PlayBGAudio("BGM");
    Frames(12);
    m->PauseBGAudio();
    float held = m->GetBgAudioSource()->GetTime();
    Frames(30);
    m->ReStartBGAudio();
    EXPECT_FLOAT_EQ(m->GetBgAudioSource()->GetTime(), held);
    // Without this lower bound the test would also pass if the position had simply stayed at 0.
    EXPECT_GT(held, 0.15f);
}

// "Lauching" sits between two ordinary clips on purpose. "Succeed" comes after it and must start
// at 0 again, so an offset of 0.1 s left behind on the shared effect source would be caught.
TEST_F(AudioManagerTest, EffectsStartAtTheBeginningExceptLauching) {
    AudioManager* m = Make();
    m->InitAudioManager();
    struct {
        const char* clip;
        float start;
    } cases[] = {{"Star", 0.0f}, {"Lauching", 0.1f}, {"Succeed", 0.0f}};
    for (auto& c : cases) {
        m->PlayAudioEffect(c.clip);
        // The newest event has to be the start of the requested clip, so anything recorded for the
        // voice it cuts off must come earlier.
        const auto& e = backend->GetEvents().back();
        ASSERT_EQ(e.kind, Kind::Play) << c.clip;
        EXPECT_EQ(e.clip, c.clip);
        EXPECT_FLOAT_EQ(e.start, c.start) << c.clip;
    }
}

TEST_F(AudioManagerTest, UnknownNamesLeaveNoTraceAtAll) {
    AudioManager* m = Make();
    m->InitAudioManager();
    // Capture begins after start-up, so only lines caused by the three calls below are counted.
    LogCapture log;
    m->PlayAudioEffect("Missing");
    m->PlayBGAudio("Missing");
    m->PlayAudioEffect("");
    EXPECT_TRUE(backend->GetEvents().empty());
    EXPECT_TRUE(log.Lines().empty());
    // An unknown track must not touch the source either, since a clip assigned here could be
    // started later by ReStartBGAudio.
    EXPECT_EQ(m->GetBgAudioSource()->GetClip(), nullptr);
}

// The manager lives in a second scene with no services at all, so the ones the fixture registered
// are out of its reach. With no store to read, the switch stays at its default of on, and the
// later calls only have to return without crashing.
TEST_F(AudioManagerTest, WithoutAudioOrPrefsServicesEverythingIsAQuietNoOp) {
    engine::Scene bare;
    engine::GameObject* obj = bare.CreateObject("AudioManager");
    obj->AddComponent<engine::AudioSource>();
    obj->AddComponent<engine::AudioSource>();
    auto* m = obj->AddComponent<AudioManager>();
    bare.Frame(kDt);
    m->InitAudioManager();
    EXPECT_TRUE(m->isSound);
    m->SetIsSound(false);
    m->PlayBGAudio("BGM");
    m->PlayAudioEffect("Star");
    EXPECT_TRUE(m->GetSoundDictionary().empty());
}

// This runs on the game's real folders and does not use the fixture, so it resets the manager's
// static state itself at the start and the end.
TEST(AudioManagerGameAssetsTest, EveryClipTheGameAsksForIsInTheAudioFolder) {
    AudioManager::ResetForTests();
    engine::Scene scene;
    scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
    engine::AudioSystem::Install(scene, std::make_unique<engine::SilentAudioBackend>());
    engine::GameObject* obj = scene.CreateObject("AudioManager");
    obj->AddComponent<engine::AudioSource>();
    obj->AddComponent<engine::AudioSource>();
    auto* m = obj->AddComponent<AudioManager>();
    scene.Frame(kDt);
    const auto& dict = m->GetSoundDictionary();
    for (const char* name :
         {"BGM", "Btn_OnClick", "Succeed", "Star", "Gold1", "Gold2", "Reward", "Slider", "Lauching"}) {
        // Fatal, because dict.at on the next line throws for a missing name.
        ASSERT_TRUE(dict.count(name)) << name;
        EXPECT_GT(dict.at(name)->GetLength(), 0.1f) << name;  // long enough for "Lauching" to start 0.1 s in
    }
    AudioManager::ResetForTests();
}

}  // namespace
