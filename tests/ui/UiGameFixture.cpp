// The headless game for interface tests.
#include "UiGameFixture.h"

#include <fstream>

#include "app/GameSetup.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "level/LevelFixture.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"
#include "progress/LotteryManager.h"
#include "services/NativeBridge.h"
#include "services/PhonePluginHelper.h"
#include "ui/UIEvent.h"

// Runs the game without a window for a test and records what it does. After SetUp a test queues
// input; Boot writes that queue to a file, installs the services over an in-memory store and loads
// the scene, and RunTo then steps frames, running hooks and noting sounds. Events reach their list
// through the dispatch logger, and plugin calls through this bridge, which turns each call into a
// line of text. Other methods look up widgets by path or search those lists, and TearDown drops
// the app and resets the managers.
class RecordingPluginBridge : public NativeBridge {
public:
    std::vector<std::string> calls;
    Handle FindPlayerClass() override { return 1; }
    Handle GetCurrentActivity(Handle) override { return 2; }
    // A call of MissionOnFailed with 1 and "Reset Game" becomes "MissionOnFailed 1,Reset Game"; a
    // call with no arguments is the bare name.
    void Call(Handle, const std::string& method, const std::vector<Arg>& args) override {
        std::string line = method;
        for (size_t i = 0; i < args.size(); ++i) {
            line += i ? "," : " ";
            if (auto* n = std::get_if<int32_t>(&args[i]))
                line += std::to_string(*n);
            else
                line += std::get<std::string>(args[i]);
        }
        calls.push_back(line);
    }
};

namespace {
// Called on both sides of a test, as the managers are singletons that outlive the app and would
// carry state from one test into the next.
void ResetGame() {
    // The level tests' list of managers, and the lottery, which only the whole game has.
    LevelFixture::ResetSingletons();
    LotteryManager::ResetForTests();
}
}  // namespace

void UiGameFixture::SetUp() {
    Log::SetQuiet(true);
    log.Clear();
    events.clear();
    sounds.clear();
    script.clear();
    hooks.clear();
    ResetGame();
    GameSetup::RegisterComponents();
    bridge = std::make_shared<RecordingPluginBridge>();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("pf-ui-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir);
    // Parameterised tests have a slash in their names, which makes nested directories, hence
    // create_directories.
    std::filesystem::create_directories(dir);
}

void UiGameFixture::TearDown() {
    EventUtil::SetDispatchLogger(nullptr);
    app.reset();
    PhonePluginHelper::InstallBridge(nullptr);
    ResetGame();
    std::filesystem::remove_all(dir);
    Log::SetQuiet(false);
}

// The target goes into the JSON unescaped, so it must hold no quotes or backslashes. Input has to
// be queued before Boot, which writes the file.
void UiGameFixture::Tap(int64_t frame, const std::string& target) {
    script.push_back("{\"frame\":" + std::to_string(frame) + ",\"type\":\"tap\",\"target\":\"" + target +
                     "\"}");
}

void UiGameFixture::Pointer(int64_t frame, const std::string& type, float x, float y) {
    script.push_back("{\"frame\":" + std::to_string(frame) + ",\"type\":\"" + type +
                     "\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}");
}

void UiGameFixture::PointerOn(int64_t frame, const std::string& type, const std::string& target) {
    script.push_back("{\"frame\":" + std::to_string(frame) + ",\"type\":\"" + type + "\",\"target\":\"" +
                     target + "\"}");
}

void UiGameFixture::Swipe(int64_t frame, float y) {
    Pointer(frame, "down", 300, y);
    Pointer(frame + 3, "move", 600, y);
    Pointer(frame + 6, "up", 800, y);
}

// The hook runs just before the given frame is stepped. Unlike script input it may be added after
// Boot, but not for a frame already passed.
void UiGameFixture::At(int64_t frame, std::function<void()> fn) { hooks.emplace(frame, std::move(fn)); }

void UiGameFixture::WinAt(int64_t frame, int slicesLeft) {
    At(frame, [slicesLeft] {
        // As the lead does on reaching the end point.
        GameRoot::GetInstance()->SetIsPlaying(false);
        // Slices are spent before SucceedLevel because the stars depend on how many are left: from
        // three, a slicesLeft of 0 takes three subtractions. If no more than slicesLeft remain,
        // none is made.
        auto* slices = SliceCountManager::GetInstance();
        while (slices->GetNowSliceCount() > slicesLeft) slices->SubSliceCount();
        LevelManager::GetInstance()->SucceedLevel();
    });
}

void UiGameFixture::Boot(std::function<void(engine::PrefsStore&)> preset) {
    engine::AppOptions options;
    options.headless = true;
    // A small picture: the tests look at widgets, not pixels.
    options.windowWidth = 54;
    options.windowHeight = 96;
    const std::filesystem::path file = dir / "script.json";
    {
        // The block closes the stream, so the script is on disk before LoadInputScript reads it.
        std::ofstream out(file);
        out << "{\"events\":[";
        for (size_t i = 0; i < script.size(); ++i) out << (i ? "," : "") << script[i];
        out << "]}";
    }
    options.inputFile = file.string();
    app = std::make_unique<engine::App>(options);
    auto owned = std::make_unique<engine::MemoryPrefsStore>();
    store = owned.get();
    // The preset goes in before the services are installed, so the game starts from it as from an
    // earlier save.
    if (preset) preset(*store);
    ASSERT_TRUE(GameSetup::InstallServices(*app, std::move(owned)));
    // The game installs its desktop bridge with its services; the test listens in its place.
    PhonePluginHelper::InstallBridge(bridge);
    // Set before LoadScene, so that start-up events are recorded too.
    EventUtil::SetDispatchLogger([this](std::string_view code, const std::vector<EventValue>& args, int) {
        events.push_back({Now(), std::string(code),
                          EventArgs::FormatArgs(args.empty() ? std::nullopt : std::optional(args))});
    });
    ASSERT_TRUE(app->LoadInputScript());
    ASSERT_TRUE(app->LoadScene());
}

void UiGameFixture::RunTo(int64_t frame) {
    auto& audio = Audio();
    // Starts from what has already played, so a later RunTo does not record old sounds twice.
    size_t seen = audio.GetPlayed().size();
    while (Now() < frame) {
        auto [a, b] = hooks.equal_range(Now());
        for (auto it = a; it != b; ++it) it->second();
        ASSERT_TRUE(app->StepFrame()) << "the run stopped at frame " << Now();
        const auto played = audio.GetPlayed();
        // StepFrame has moved Now() on, so the sound belongs to the frame before.
        for (; seen < played.size(); ++seen) sounds.push_back({Now() - 1, played[seen]});
    }
}

engine::GameObject* UiGameFixture::Obj(const std::string& path) const { return app->GetScene().Find(path); }

// A path that finds nothing fails the test, so a misspelt one cannot pass as hidden. An object
// under a hidden parent counts as not shown.
bool UiGameFixture::Shown(const std::string& path) const {
    engine::GameObject* o = Obj(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->GetActiveInHierarchy();
}

engine::Button* UiGameFixture::Btn(const std::string& path) const {
    engine::GameObject* o = Obj(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

std::string UiGameFixture::TextOf(const std::string& path) const {
    engine::GameObject* o = Obj(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetText() : "";
}

float UiGameFixture::ScaleOf(const std::string& path) const {
    engine::GameObject* o = Obj(path);
    return o ? o->transform.GetLocalScale().x : -1;
}

// Counts at most one toggle per direct child, so the result is the number of lit stars, keys or
// steps.
int UiGameFixture::TogglesOn(const std::string& parent) const {
    int n = 0;
    engine::GameObject* p = Obj(parent);
    EXPECT_NE(p, nullptr) << parent;
    for (size_t i = 0; p && i < p->GetChildCount(); ++i)
        if (auto* t = p->GetChild(i)->GetComponentInChildren<engine::Toggle>(true)) n += t->GetIsOn();
    return n;
}

bool UiGameFixture::Pressable(const std::string& path) const {
    engine::Button* b = Btn(path);
    return b && b->GetGameObject()->GetActiveInHierarchy() && b->IsInteractable();
}

UIEvent* UiGameFixture::Ui() const { return app->GetScene().FindComponent<UIEvent>(); }

// Returns the first match only. Empty args match any arguments, and -1 means not sent so far.
int64_t UiGameFixture::EventFrame(const std::string& code, const std::string& args) const {
    for (const Event& e : events)
        if (e.code == code && (args.empty() || e.args == args)) return e.frame;
    return -1;
}

size_t UiGameFixture::EventCount(const std::string& code, const std::string& args) const {
    size_t n = 0;
    for (const Event& e : events) n += e.code == code && (args.empty() || e.args == args);
    return n;
}

int64_t UiGameFixture::SoundFrame(const std::string& clip, int64_t from) const {
    for (const Sound& s : sounds)
        if (s.clip == clip && s.frame >= from) return s.frame;
    return -1;
}

size_t UiGameFixture::SoundCount(const std::string& clip) const {
    size_t n = 0;
    for (const Sound& s : sounds) n += s.clip == clip;
    return n;
}

// Casting to a reference throws if the backend is of another type, rather than handing back null.
engine::SilentAudioBackend& UiGameFixture::Audio() const {
    auto* system = app->GetScene().GetService<engine::AudioSystem>();
    return dynamic_cast<engine::SilentAudioBackend&>(system->GetBackend());
}

std::vector<std::string> UiGameFixture::PluginCalls() const { return bridge->calls; }
