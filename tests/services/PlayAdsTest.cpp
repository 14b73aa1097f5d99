// The advertising SDK's start-up calls, the banner report to the native plugin, a failed start.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"
#include "core/BuildSettings.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/AdsSdk.h"
#include "services/HouseBanner.h"
#include "services/PhonePluginHelper.h"
#include "services/PlayAds.h"

namespace {

// Stands in for the phone side and keeps only the first argument of OnPurchase calls. The handles
// 1 and 2 are arbitrary but must not be 0, which is the value for "not found".
class PurchaseBridge : public NativeBridge {
public:
    std::vector<std::string> purchases;
    Handle FindPlayerClass() override { return 1; }
    Handle GetCurrentActivity(Handle) override { return 2; }
    void Call(Handle, const std::string& method, const std::vector<Arg>& args) override {
        if (method == "OnPurchase") purchases.push_back(std::get<std::string>(args.at(0)));
    }
};

class PlayAdsTest : public ::testing::Test {
protected:
    engine::Scene scene;
    std::shared_ptr<PurchaseBridge> bridge = std::make_shared<PurchaseBridge>();
    // Owned by AdsSdk once installed, so it must not be used after TearDown replaces the SDK with
    // null.
    SubstituteAdsSdk* sdk = nullptr;

    // Order matters here. The key is set before the build settings are reset, so that they can
    // pick it up, and the bridge and the SDK are installed before the components that use them,
    // because PlayAds makes its first three SDK calls as soon as it is added.
    void Start(const char* key) {
        setenv("PLANKFALL_ADS_APP_KEY", key, 1);
        BuildSettings::ResetForTests();
        EventUtil::Clear();
        GameStartup::ClearForTests();
        PhonePluginHelper::InstallBridge(bridge);
        auto owned = std::make_unique<SubstituteAdsSdk>();
        sdk = owned.get();
        AdsSdk::Install(std::move(owned));
        scene.AddService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        scene.CreateObject("PhonePluginHelper")->AddComponent<PhonePluginHelper>()->InitPhonePlugin();
        scene.CreateObject("PlayAds")->AddComponent<PlayAds>();
    }
    // Frames at the given real time (a headless run's simulated clock).
    void FrameAt(double realTime) {
        // Real time is set by hand and may jump by many seconds, while the frame itself still
        // advances by 1/60 s. The banner's 30 s refresh follows the real time.
        scene.time.realTime = realTime;
        scene.Frame(1 / 60.f);
    }
    void TearDown() override {
        AdsSdk::Install(nullptr);
        PhonePluginHelper::InstallBridge(nullptr);
        unsetenv("PLANKFALL_ADS_APP_KEY");
        BuildSettings::ResetForTests();
        EventUtil::Clear();
    }
};

// Creation alone produces the first three calls. The banner request and its callback wait for the
// first frame, after initialisation has reported success.
TEST_F(PlayAdsTest, FiveCallsInOrderWithTheirArguments) {
    Start("4b7f0e2a9c61");
    using Call = std::pair<std::string, std::vector<std::string>>;
    auto calls = [&] {
        std::vector<Call> out;
        for (const auto& c : sdk->GetCalls()) out.push_back({c.method, c.args});
        return out;
    };
    EXPECT_EQ(calls(), (std::vector<Call>{{"Init", {"4b7f0e2a9c61", "ios", "0"}},
                                          {"SetInitFinishedCallback", {}},
                                          {"SetChildDirected", {"false"}}}))
        << "three calls when created";
    LogCapture log;
    FrameAt(0);
    EXPECT_EQ(calls().size(), 5u);
    EXPECT_EQ(calls()[3], (Call{"ShowBanner", {"bottom", "banner_01"}}));
    EXPECT_EQ(calls()[4], (Call{"SetBannerShownCallback", {}}));
    EXPECT_TRUE(log.Contains("广告SDK初始化成功 --- "));
    EXPECT_FALSE(log.Contains("4b7f0e2a9c61")) << "the key is never logged";
}

// The first showing is reported by 0.1 s. The loop then steps from 0.2 to 29.2 s, just short of
// the refresh, and must add nothing. The frames around 30.2 s and 61 s each cross one refresh,
// which gives three reports in total.
TEST_F(PlayAdsTest, EveryShowingReportsOnePurchase) {
    Start("4b7f0e2a9c61");
    LogCapture log;
    FrameAt(0);  // first frame: the banner is asked for
    FrameAt(0.1);
    EXPECT_EQ(bridge->purchases, std::vector<std::string>{"底部_横幅广告展示"});
    for (double t = 0.2; t < 29.9; t += 1.0) FrameAt(t);
    EXPECT_EQ(bridge->purchases.size(), 1u) << "no report between showings";
    FrameAt(30.2);
    FrameAt(30.3);
    FrameAt(61);
    EXPECT_EQ(bridge->purchases.size(), 3u) << "one report per 30 s refresh";
    EXPECT_EQ(sdk->GetShowCount(), 3);
    EXPECT_EQ(log.Count("底部_横幅广告展示"), 3);
}

TEST_F(PlayAdsTest, AFailedStartOnlyLogs) {
    Start("not-a-key");
    LogCapture log;
    // The frames fall at 0, 40, 80, 120 and 160 s, so several refresh periods pass and a banner
    // would have had ample chance to show.
    for (int i = 0; i < 5; ++i) FrameAt(i * 40.0);
    EXPECT_TRUE(log.Contains("广告SDK初始化失败 --- "));
    EXPECT_TRUE(bridge->purchases.empty());
    EXPECT_FALSE(sdk->IsBannerShowing());
}

// The house banner follows the showings: one message per showing, hidden with --no-banner.
TEST_F(PlayAdsTest, HouseBannerShowsOneMessagePerShowingUnlessHidden) {
    Start("4b7f0e2a9c61");
    engine::GameObject* root = scene.CreateObject("HouseBanner");
    auto* banner = root->AddComponent<HouseBanner>();
    banner->messages = {"first", "second"};
    engine::GameObject* content = scene.CreateObject("content", root);
    // Starting inactive proves that it is the banner component that turns the content on.
    content->SetActive(false);
    auto* text = scene.CreateObject("Text", content)->AddComponent<engine::Text>();
    FrameAt(0);
    FrameAt(0.1);
    FrameAt(0.2);
    EXPECT_TRUE(content->GetActiveSelf());
    EXPECT_EQ(text->GetText(), "first");
    FrameAt(30.2);
    FrameAt(30.3);
    EXPECT_EQ(text->GetText(), "second");
    // Drawing and showing are separate: switching drawing off hides the content, but the SDK's
    // count stays at 2.
    sdk->SetDrawn(false);
    FrameAt(30.4);
    EXPECT_FALSE(content->GetActiveSelf());
    EXPECT_EQ(sdk->GetShowCount(), 2) << "hidden, but still shown to the SDK and reported";
}

}  // namespace
