// Game root: SDK start at creation, the start-up order at the first frame, the playing flag.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "base/Log.h"
#include "base/ProcessState.h"
#include "core/AttributionSdk.h"
#include "core/BuildSettings.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameRoot.h"
#include "core/GameStartup.h"
#include "engine/prefs/MemoryPrefsStore.h"

namespace {

// Steps in the order they ran, shared by the fake managers and cleared in SetUp.
std::vector<std::string> gSteps;

// Stands in for a manager: adds its start-up step at creation and publishes something.
class FakeManager : public engine::ComponentT<FakeManager> {
public:
    static constexpr std::string_view kTypeName = "FakeManager";
    // Has to be set before Awake, which hands it to Register. The tests set it while the root is
    // still outside the scene.
    GameStartup::Step step = GameStartup::GoldInit;
    void Awake() override {
        GameStartup::Register(step, "Fake" + std::to_string(step), this, [this] {
            gSteps.push_back("step" + std::to_string(step));
            // Carries the step number as its argument, so the recorded events show which step
            // published, for example SET_GOLD_COUNT[3] for step 3.
            EventUtil::DispatchEvent(Config::SetGoldCount_Code, {static_cast<int32_t>(step)});
        });
    }
};

class GameRootTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::App> app;
    std::vector<std::string> events;

    void SetUp() override {
        ProcessState::Reset();
        gSteps.clear();
        GameSetup::RegisterComponents();
        engine::AppOptions options;
        options.headless = true;
        app = std::make_unique<engine::App>(options);
        GameSetup::InstallServices(*app, std::make_unique<engine::MemoryPrefsStore>());
        // Both codes go into one list, so their order relative to each other can be checked. An
        // event without arguments is recorded as its bare type, the others with the arguments
        // appended.
        for (auto code : {Config::InitUI_Code, Config::SetGoldCount_Code}) {
            EventUtil::AddListener(code, EventHandler::Make(this, code, [this](const EventArgs& e) {
                                       events.push_back(e.type + (e.args ? e.ArgsToString() : ""));
                                   }));
        }
    }
    void TearDown() override {
        // The app goes before the reset, so whatever its destruction still does to the
        // process-wide state is wiped as well.
        app.reset();
        ProcessState::Reset();
    }
};

TEST_F(GameRootTest, RunsTheStepsInOrderThenInitUi) {
    auto& scene = app->GetScene();
    auto root = std::make_unique<engine::GameObject>("GameRoot");
    // Added out of order on purpose: the table fixes the order, not creation.
    for (auto step : {GameStartup::KeyInit, GameStartup::AudioInit, GameStartup::SkinInit}) {
        root->AddComponent<FakeManager>()->step = step;
    }
    root->AddComponent<GameRoot>();
    // Adding the root wakes its components: the fake managers register their steps here, but none
    // runs until the first frame.
    scene.AddRoot(std::move(root));
    EXPECT_TRUE(events.empty()) << "nothing is published before the first frame";
    ASSERT_NE(GameRoot::GetInstance(), nullptr);
    EXPECT_FALSE(GameRoot::GetInstance()->GetIsPlaying());

    scene.Frame(1 / 60.f);
    // Step numbers that no manager registered are passed over: 1, 3 and 8 run with nothing between
    // them, and INIT_UI follows the last.
    EXPECT_EQ(gSteps, (std::vector<std::string>{"step1", "step3", "step8"}));
    EXPECT_EQ(events, (std::vector<std::string>{"SET_GOLD_COUNT[1]", "SET_GOLD_COUNT[3]", "SET_GOLD_COUNT[8]",
                                                "INIT_UI"}));
    // The registered steps outlive the first frame's run, so a second frame would show a repeat as
    // more than three entries.
    scene.Frame(1 / 60.f);
    EXPECT_EQ(gSteps.size(), 3u) << "start-up runs once";
}

TEST_F(GameRootTest, StartsTheAttributionSdkWithTheBuildSettingsAtCreation) {
    auto sub = std::make_unique<SubstituteAttributionSdk>();
    // Install takes ownership, so this plain pointer is kept to read the recorded calls. The
    // substitute has to be in place before the root joins the scene, since the calls are expected
    // without any frame being run.
    auto* rec = sub.get();
    AttributionSdk::Install(std::move(sub));
    LogCapture cap;
    auto root = std::make_unique<engine::GameObject>("GameRoot");
    root->AddComponent<GameRoot>();
    app->GetScene().AddRoot(std::move(root));
    // Asserted, not just expected, because the lines below index the three calls.
    ASSERT_EQ(rec->GetCalls().size(), 3u);
    EXPECT_EQ(rec->GetCalls()[0].method, "SetDevKey");
    EXPECT_EQ(rec->GetCalls()[0].args[0], "Qm3TzKw7PbLx9NcVr2HdYe");
    EXPECT_EQ(rec->GetCalls()[1].method, "SetAppId");
    EXPECT_EQ(rec->GetCalls()[1].args[0], BuildSettings::Get(nullptr).packageId);
    EXPECT_EQ(rec->GetCalls()[2].method, "Init");
    EXPECT_EQ(rec->GetCalls()[2].args, (std::vector<std::string>{"Qm3TzKw7PbLx9NcVr2HdYe", "GameRoot"}));
    // Searches for the opening characters of the key, not the whole of it, so a shortened key in a
    // log line fails too.
    for (const auto& l : cap.Lines())
        EXPECT_EQ(l.text.find("Qm3TzKw7"), std::string::npos) << "key logged: " << l.text;
}

TEST_F(GameRootTest, EnvironmentOverridesTheBuildSettings) {
    ::setenv("PLANKFALL_PACKAGE_ID", "org.example.test", 1);
    // Load is called while the variable is set. The variable is removed straight afterwards,
    // before any check, so it can't leak into later tests.
    BuildSettings s = BuildSettings::Load(&app->GetResources());
    ::unsetenv("PLANKFALL_PACKAGE_ID");
    EXPECT_EQ(s.packageId, "org.example.test");
    // A setting with no override keeps its built-in value.
    EXPECT_EQ(s.adsAppKey, "4b7f0e2a9c61");
}

TEST_F(GameRootTest, PlayingFlagAndQuitting) {
    auto root = std::make_unique<engine::GameObject>("GameRoot");
    auto* gr = root->AddComponent<GameRoot>();
    auto* obj = app->GetScene().AddRoot(std::move(root));
    gr->SetIsPlaying(true);
    EXPECT_TRUE(GameRoot::GetInstance()->GetIsPlaying());
    app->GetScene().Destroy(obj);
    // The instance is looked at only after a frame has followed Destroy. From here on gr and obj
    // must not be used, as their object is gone.
    app->GetScene().Frame(1 / 60.f);
    EXPECT_EQ(GameRoot::GetInstance(), nullptr) << "absent once the root is destroyed";
}

}  // namespace
