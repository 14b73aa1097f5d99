// PlayAds: the five SDK calls in their order, and the two callbacks.
#include "services/PlayAds.h"

#include "base/Log.h"
#include "core/BuildSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "services/AdsSdk.h"
#include "services/PhonePluginHelper.h"

// Connects the advertising SDK to the game's log and native plugin. Awake initialises the SDK with
// the app key from the build settings, Start requests the bottom banner, and Update pumps the SDK
// with the scene's real time. Both callbacks go through weak handles, so one that arrives after
// the component has gone does nothing.
void PlayAds::Awake() {
    AdsSdk& sdk = AdsSdk::Get();
    const BuildSettings& settings = BuildSettings::Get(GetScene()->GetService<engine::Resources>());
    sdk.Init(settings.adsAppKey, "ios", 0);
    // The SDK may outlive this component: its callbacks hold a handle, not the component.
    engine::Weak<PlayAds> self(this);
    sdk.SetInitFinishedCallback([self](bool result, const std::string& msg) {
        if (PlayAds* p = self.Get()) p->OnInitFinished(result, msg);
    });
    sdk.SetChildDirected(false);
}

void PlayAds::Start() {
    phonePluginHelper = PhonePluginHelper::GetInstance();
    AdsSdk& sdk = AdsSdk::Get();
    sdk.ShowBanner(AdsSdk::BannerPosition::Bottom, "banner_01");
    engine::Weak<PlayAds> self(this);
    sdk.SetBannerShownCallback([self](const std::string& placeId, const std::string& msg) {
        if (PlayAds* p = self.Get()) p->OnBannerShown(placeId, msg);
    });
}

void PlayAds::Update() { AdsSdk::Get().Pump(GetScene()->time.realTime); }

void PlayAds::OnInitFinished(bool result, const std::string& msg) {
    if (result)
        Log::Info("广告SDK初始化成功 --- " + msg);
    else
        Log::Error("广告SDK初始化失败 --- " + msg);
}

void PlayAds::OnBannerShown(const std::string&, const std::string&) {
    Log::Info(kBannerShownText);
    // The text itself is sent as the purchase item, and the place id is ignored. Without a living
    // helper the showing is only logged.
    if (PhonePluginHelper* helper = phonePluginHelper->Get()) helper->OnPurchase(kBannerShownText);
}
