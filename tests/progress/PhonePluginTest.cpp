// Phone plugin bridge: the vibration switch, the cool-down, and the calls by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "base/ProcessState.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNativeBridge.h"
#include "services/PhonePluginHelper.h"

namespace {

// Checks the phone plugin against a bridge that records each call, and the desktop bridge against
// real files in the temporary directory. The fixture installs the recorder, a listener and an
// in-memory store first; Create then adds the plugin, whose start-up reads the stored switch and
// announces it by event. Tests compare the recorded calls, the stored switch and the announced
// values. The two desktop bridge tests use no fixture and read back the lines, sizes and
// permissions of the files written.
class RecordingBridge : public NativeBridge {
public:
    struct Call {
        std::string method;
        std::vector<Arg> args;
    };
    std::vector<Call> calls;
    // Count the lookups, so that a test can tell whether the plugin keeps its handles or fetches
    // them again for each call.
    int classFetches = 0, activityFetches = 0;
    Handle FindPlayerClass() override {
        ++classFetches;
        return 7;
    }
    Handle GetCurrentActivity(Handle) override {
        ++activityFetches;
        return 8;
    }
    // The class handle is 7 and the activity handle 8, so this check fails if the plugin passes
    // the wrong one of the two.
    void Call(Handle activity, const std::string& method, const std::vector<Arg>& args) override {
        EXPECT_EQ(activity, 8);
        calls.push_back({method, args});
    }
};

class PhonePluginTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // Points into the scene, which owns the store as a service; valid for as long as the scene is.
    engine::MemoryPrefsStore* store = nullptr;
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    PhonePluginHelper* plugin = nullptr;
    std::vector<bool> initVibrate;

    // The reset comes first so that nothing from an earlier test remains. The bridge and the
    // listener must be in place before Create, because the plugin announces its switch during
    // start-up.
    void SetUp() override {
        ProcessState::Reset();
        PhonePluginHelper::InstallBridge(bridge);
        EventUtil::AddListener("INIT_VIBRATE", EventHandler::Make(this, "v", [this](const EventArgs& e) {
                                   initVibrate.push_back(e.Bool(0));
                               }));
        auto owned = std::make_unique<engine::MemoryPrefsStore>();
        // The raw pointer has to be taken before the move below leaves the unique_ptr empty.
        store = owned.get();
        scene.AddService<engine::PrefsStore>(std::move(owned));
    }
    void TearDown() override {
        // The bridge is installed for the whole process and not for one plugin, so it must be
        // taken out again before the next test.
        PhonePluginHelper::InstallBridge(nullptr);
        ProcessState::Reset();
    }
    // Each call adds another object to the same scene and leaves the pointer on the newest plugin.
    void Create() {
        plugin = scene.CreateObject("PhonePluginHelper")->AddComponent<PhonePluginHelper>();
        plugin->InitPhonePlugin();
    }
    size_t Vibrations() const {
        return static_cast<size_t>(std::count_if(bridge->calls.begin(), bridge->calls.end(),
                                                 [](auto& c) { return c.method == "OnVibrator"; }));
    }
};

TEST_F(PhonePluginTest, SwitchReadsAbsentAsOnAndOnlyOneAsOn) {
    struct Case {
        int stored;  // -1: absent
        bool expect;
    };
    // The stored 2 shows that the switch is on for exactly 1 and not for any nonzero number; an
    // absent key counts as on.
    for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        // All four cases share one store and one event list, so both are emptied before the next
        // plugin is created.
        store->Clear();
        if (c.stored >= 0) store->SetInt("isVibrate", c.stored);
        initVibrate.clear();
        Create();
        EXPECT_EQ(plugin->isVibrate, c.expect) << c.stored;
        EXPECT_EQ(initVibrate, std::vector<bool>{c.expect});
        if (c.stored < 0) {
            // With the key absent, the default is used without being written, so the store stays
            // empty.
            EXPECT_EQ(store->Size(), 0u);
        }
    }
}

TEST_F(PhonePluginTest, CoolDownLetsOnlyTheFirstOfTwoQuickVibrationsThrough) {
    Create();
    plugin->OnVibrate(120, -1, 0);
    // No frame passes between the two calls, so the second falls inside the cool-down and is
    // dropped, not queued.
    plugin->OnVibrate(120, -1, 0);
    EXPECT_EQ(Vibrations(), 1u);
    ASSERT_EQ(bridge->calls[0].args.size(), 2u);
    EXPECT_EQ(std::get<int32_t>(bridge->calls[0].args[0]), 120);
    EXPECT_EQ(std::get<int32_t>(bridge->calls[0].args[1]), -1);
    scene.Frame(1 / 60.f);  // the first frame starts it; the cool-down has not run yet
    scene.Frame(1 / 60.f);
    scene.Frame(1 / 60.f);
    EXPECT_FALSE(plugin->IsCoolingDown());
    plugin->OnVibrate(120, -1, 0);
    EXPECT_EQ(Vibrations(), 2u);
}

TEST_F(PhonePluginTest, SwitchingOffDuringACoolDownSticks) {
    Create();
    plugin->OnVibrate(120, -1, 0);
    // The switch changes while the cool-down is still running, which is the moment when its end
    // could overwrite the choice.
    plugin->SetIsVibrate(false);
    // Five frames are more than the three after which the previous test finds the cool-down over.
    for (int i = 0; i < 5; ++i) scene.Frame(1 / 60.f);
    EXPECT_FALSE(plugin->isVibrate) << "the end of the cool-down must not switch vibration back on";
    EXPECT_EQ(store->GetInt("isVibrate"), 0);
    plugin->OnVibrate(120, -1, 0);
    // The explosion vibration obeys the same switch: the count stays at 1 here and reaches 2 once
    // the switch is on again.
    plugin->OnExplodeVibrate();
    EXPECT_EQ(Vibrations(), 1u);
    plugin->SetIsVibrate(true);
    EXPECT_EQ(store->GetInt("isVibrate"), 1);
    plugin->OnExplodeVibrate();
    EXPECT_EQ(Vibrations(), 2u);
}

TEST_F(PhonePluginTest, CallsPassTheirArgumentsAndFetchTheActivityOnce) {
    Create();
    plugin->SetLevel(7);
    plugin->MissionOnBegin("7");
    plugin->MissionOnCompleted("7");
    plugin->MissionOnFailed("8", "Reset Game");
    // Text outside ASCII has to reach the bridge unchanged.
    plugin->OnPurchase("底部_横幅广告展示");
    ASSERT_EQ(bridge->calls.size(), 5u);
    EXPECT_EQ(bridge->calls[0].method, "SetLevel");
    EXPECT_EQ(std::get<int32_t>(bridge->calls[0].args[0]), 7);
    EXPECT_EQ(bridge->calls[3].method, "MissionOnFailed");
    EXPECT_EQ(std::get<std::string>(bridge->calls[3].args[1]), "Reset Game");
    EXPECT_EQ(std::get<std::string>(bridge->calls[4].args[0]), "底部_横幅广告展示");
    // Five calls went out over one class lookup and one activity lookup, so the handles are kept
    // after first use.
    EXPECT_EQ(bridge->classFetches, 1);
    EXPECT_EQ(bridge->activityFetches, 1);
}

TEST(DesktopNativeBridgeTest, AppendsOneJsonLinePerCall) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("pf_analytics_" + std::to_string(::getpid()));
    // The directory is gone before the bridge is built, so the bridge has to create it itself.
    fs::remove_all(dir);
    DesktopNativeBridge b(dir / "analytics.jsonl");
    b.Call(2, "MissionOnBegin", {std::string("3")});
    // Integers must appear bare in the JSON, while the string of the call above is quoted.
    b.Call(2, "OnVibrator", {120, -1});
    std::ifstream in(dir / "analytics.jsonl");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    // rfind with position 0 tests for a prefix. The comparison stops at the time, which differs on
    // every run.
    EXPECT_EQ(l1.rfind(R"({"method":"MissionOnBegin","args":["3"],"time":)", 0), 0u) << l1;
    EXPECT_EQ(l2.rfind(R"({"method":"OnVibrator","args":[120,-1],"time":)", 0), 0u) << l2;
    // The file must be readable and writable by its owner and by nobody else; the mask limits the
    // comparison to the permission bits.
    EXPECT_EQ(fs::status(dir / "analytics.jsonl").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::remove_all(dir);
}

TEST(DesktopNativeBridgeTest, RotatesAtTheLimitKeepingOnePreviousFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pf_rotate_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "analytics.jsonl", previous = dir / "analytics.jsonl.1";
    DesktopNativeBridge b(file);
    Log::SetQuiet(true);
    const std::string big(1000, 'x');
    int calls = 0;
    // Three times past the limit: never more than the two files, each within the limit.
    while (calls < 3500) {
        b.Call(2, "MissionOnBegin", {big});
        ++calls;
        // Checked after each call, so even a brief overrun just before a rotation would be caught.
        ASSERT_LE(fs::file_size(file), DesktopNativeBridge::kMaxAnalyticsBytes);
    }
    Log::SetQuiet(false);
    ASSERT_TRUE(fs::exists(previous));
    EXPECT_LE(fs::file_size(previous), DesktopNativeBridge::kMaxAnalyticsBytes);
    // A line is a little over 1000 bytes, so a file rotated only when the next line no longer fits
    // ends within 1100 bytes of the limit.
    EXPECT_GT(fs::file_size(previous), DesktopNativeBridge::kMaxAnalyticsBytes - 1100) << "rotated early";
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    // Just the current and the previous file remain, so a later rotation has to replace the
    // earlier previous file.
    EXPECT_EQ(files, 2u);
    // Every line whole: the newest file starts on a line of its own.
    std::ifstream in(file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind(R"({"method":"MissionOnBegin")", 0), 0u);
    fs::remove_all(dir);
}

}  // namespace
