// Level-play test scene and its generated templates.
#include "LevelFixture.h"

#include <fstream>

#include "base/Log.h"
#include "base/ProcessState.h"
#include "core/Config.h"
#include "core/CoreComponents.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "core/GameStartup.h"
#include "engine/effects/EffectComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiComponents.h"
#include "level/LevelComponents.h"
#include "level/LevelManager.h"
#include "level/SliceCountManager.h"
#include "progress/BgManager.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/ProgressComponents.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"
#include "services/PhonePluginHelper.h"

namespace fs = std::filesystem;

namespace {
// The lead: a box body, kinematic until it starts.
const char* kSkin = R"({"name":"skin","tag":"lead","components":[
  {"type":"Rigidbody2D","bodyType":"Kinematic","gravityScale":1,"freezeRotation":true},
  {"type":"BoxCollider2D","size":[0.4,0.6],"offset":[0,0.3]},
  {"type":"LeadControl"}]})";

// Canvas pixels under the play panel (scale 0.01): ground from x -500 to 500 at y -100,
// the lead at x -400 standing on it, the end point at x 300.
const char* kLevel = R"({"name":"level","children":[
  {"name":"tipLine","active":false},
  {"name":"scissor","active":false},
  {"name":"leadPoint","position":[-400,-90]},
  {"name":"plankPoint","position":[0,300]},
  {"name":"ground","tag":"plank","position":[0,-120],"components":[
     {"type":"BoxCollider2D","size":[1000,40]}]},
  {"name":"end","tag":"endPoint","position":[300,-40],"components":[
     {"type":"BoxCollider2D","size":[40,120],"isTrigger":true},{"type":"Toggle"}]}]})";

// A plank high above everything, out of the way unless a test drops it.
const char* kPlank = R"({"name":"plank","tag":"plank","components":[
  {"type":"Rigidbody2D","bodyType":"Kinematic"},{"type":"BoxCollider2D","size":[2,0.2]}]})";
}  // namespace

void LevelFixture::ResetSingletons() { ProcessState::Reset(); }

void LevelFixture::SetUp() {
    // Registration is done once per process and shared by the suites built on this fixture. The
    // flag is not cleared by ResetSingletons, so the component types must outlive that reset.
    static bool registered = false;
    if (!registered) {
        registered = true;
        RegisterCoreComponents();
        RegisterProgressComponents();
        RegisterLevelComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterUiComponents();
        engine::RegisterEffectComponents();
    }
    ResetSingletons();
    // Process id and test name together keep parallel runs and successive tests apart, as in
    // pf_level_1234_TuningTable.
    assets = fs::temp_directory_path() / ("pf_level_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name may have left behind.
    fs::remove_all(assets);
    fs::create_directories(assets / "Levels");
    fs::create_directories(assets / "Skins");
    fs::create_directories(assets / "config");
    WriteFile("config/build", R"({"attributionDevKey":"k","packageId":"p"})");
    // The six skins get the same body, so it does not matter to a test which one is in use.
    for (int k = 1; k <= 6; ++k) WriteFile("Skins/skin" + std::to_string(k), kSkin);
    WriteTemplates();
}

void LevelFixture::TearDown() {
    // The scene goes before the singletons, as in Start, so objects being destroyed can still find
    // the managers and the bus.
    scene.reset();
    ResetSingletons();
    fs::remove_all(assets);
}

void LevelFixture::WriteFile(const std::string& resourcePath, const std::string& json) {
    // The path has no extension and its folder must already exist, since a stream does not create
    // one. The temporary stream closes at the end of the statement, so the file is complete for
    // the next reader.
    std::ofstream(assets / (resourcePath + ".json")) << json;
}

// An empty string selects the default for that template alone. The 30 levels get identical
// content, so levels differ in a test only by their number and tuning. A second call overwrites
// the files of the first.
void LevelFixture::WriteTemplates(const std::string& levelJson, const std::string& plankJson) {
    for (int n = 1; n <= 30; ++n) {
        WriteFile("Levels/level" + std::to_string(n), levelJson.empty() ? kLevel : levelJson);
        WriteFile("Levels/plank" + std::to_string(n), plankJson.empty() ? kPlank : plankJson);
    }
}

// May be called repeatedly within one test: each call drops the old scene, managers and recorded
// events, while the asset files stay.
void LevelFixture::Start(std::function<void(engine::PrefsStore&)> preset) {
    scene.reset();
    ResetSingletons();
    events.clear();
    eventFrames.clear();
    for (auto code : Config::allEventCodes) {
        // Listening starts after the reset, which empties the bus, and before the scene exists, so
        // announcements from the start-up frame are recorded too.
        EventUtil::AddListener(code, EventHandler::Make(this, code, [this](const EventArgs& e) {
                                   // An event is kept as its type followed by its arguments, such
                                   // as SET_SLICE_COUNT[4], or as the bare type when it has none.
                                   // The two lists grow together, so one index serves both.
                                   events.push_back(e.type + (e.args ? e.ArgsToString() : ""));
                                   eventFrames.push_back(scene ? scene->time.frameCount : 0);
                               }));
    }
    scene = std::make_unique<engine::Scene>();
    auto owned = std::make_unique<engine::MemoryPrefsStore>();
    // The scene takes ownership below, so this pointer is valid only until the scene is reset.
    store = owned.get();
    if (preset) preset(*store);
    scene->AddService<engine::PrefsStore>(std::move(owned));
    scene->AddService(std::make_unique<engine::Resources>(std::vector<std::string>{assets.string()}));
    scene->AddService(std::make_unique<engine::Input>());
    scene->AddService(std::make_unique<engine::TweenSystem>());
    scene->AddService(std::make_unique<engine::PhysicsWorld>());

    auto root = std::make_unique<engine::GameObject>("GameRoot");
    root->AddComponent<GameRoot>();
    root->AddComponent<LevelManager>();
    root->AddComponent<StarsManager>();
    root->AddComponent<GoldManager>();
    root->AddComponent<KeyManager>();
    root->AddComponent<SkinsManager>();
    root->AddComponent<BgManager>();
    auto slices = std::make_unique<engine::GameObject>("SliceCountManager");
    slices->AddComponent<SliceCountManager>();
    auto canvas = std::make_unique<engine::GameObject>("UI_Canvas");
    // Makes 100 canvas px one world unit, so a lead point at x -400 lies at world x -4.
    canvas->transform.SetLocalScale({0.01f, 0.01f, 1});
    auto panel = std::make_unique<engine::GameObject>("PlayInterfacePanel");
    panel->SetActive(false);  // hidden at start-up, as the UI does; found all the same
    canvas->AdoptChild(std::move(panel));
    // A root of its own, outside the scaled canvas, so planks keep their world-unit sizes.
    auto planks = std::make_unique<engine::GameObject>("plankParent");
    std::vector<std::unique_ptr<engine::GameObject>> roots;
    roots.push_back(std::move(root));
    roots.push_back(std::move(slices));
    roots.push_back(std::move(canvas));
    roots.push_back(std::move(planks));
    scene->AddRoots(std::move(roots));
    Log::SetQuiet(true);
    // The managers start up in this frame, with the panel still hidden. Logging is silenced for
    // this frame alone.
    scene->Frame(1 / 60.f);
    Log::SetQuiet(false);
    scene->Find("PlayInterfacePanel")->SetActive(true);
}

void LevelFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1 / 60.f);
}

// The condition is tested before each frame, so one that already holds costs no frames, and once
// more after the last frame. A limit of 0 just tests it.
bool LevelFixture::RunUntil(const std::function<bool()>& pred, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        scene->Frame(1 / 60.f);
    }
    return pred();
}

size_t LevelFixture::Count(const std::string& prefix) const {
    // rfind with position 0 matches only at the start. Close the bracket when the value matters:
    // SET_UNLOCKED_LEVEL[1 would also match level 10.
    return static_cast<size_t>(std::count_if(events.begin(), events.end(),
                                             [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

int64_t LevelFixture::FrameOf(const std::string& prefix) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].rfind(prefix, 0) == 0) return eventFrames[i];
    return -1;
}

void LevelFixture::PlayLevel(int level) {
    // The level number must be set first because CreateLevel takes no number and builds the
    // current level.
    LevelManager::GetInstance()->SetNowLevel(level);
    LevelManager::GetInstance()->CreateLevel(false);
    GameRoot::GetInstance()->SetIsPlaying(true);
}

engine::GameObject* LevelFixture::Lead() const { return LevelManager::GetInstance()->GetNowLeadObj(); }
