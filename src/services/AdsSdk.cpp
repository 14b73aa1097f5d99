// AdsSdk: the installed SDK and the desktop substitute.
#include "services/AdsSdk.h"

namespace {
std::unique_ptr<AdsSdk>& Installed() {
    static std::unique_ptr<AdsSdk> sdk;
    return sdk;
}
}  // namespace

AdsSdk& AdsSdk::Get() {
    static SubstituteAdsSdk substitute;
    return Installed() ? *Installed() : static_cast<AdsSdk&>(substitute);
}

void AdsSdk::Install(std::unique_ptr<AdsSdk> sdk) { Installed() = std::move(sdk); }

bool SubstituteAdsSdk::IsValidAppKey(const std::string& key) {
    if (key.size() != 12) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void SubstituteAdsSdk::Init(const std::string& androidAppKey, const std::string& iosAppKey, int iosZone) {
    calls.push_back({"Init", {androidAppKey, iosAppKey, std::to_string(iosZone)}});
    // A real SDK answers later, from its own thread; the answer comes at the next pump.
    initPending = true;
    initResult = IsValidAppKey(androidAppKey);
    initMessage = initResult ? "substitute SDK ready" : "application key is not 12 lower-case hex digits";
}

void SubstituteAdsSdk::SetInitFinishedCallback(InitFinished callback) {
    calls.push_back({"SetInitFinishedCallback", {}});
    initFinished = std::move(callback);
}

void SubstituteAdsSdk::SetChildDirected(bool childDirected) {
    calls.push_back({"SetChildDirected", {childDirected ? "true" : "false"}});
}

void SubstituteAdsSdk::ShowBanner(BannerPosition position, const std::string& placementId) {
    calls.push_back({"ShowBanner", {position == BannerPosition::Bottom ? "bottom" : "top", placementId}});
    bannerRequested = true;
    placement = placementId;
    nextShow = -1;  // at the next pump
}

void SubstituteAdsSdk::SetBannerShownCallback(BannerShown callback) {
    calls.push_back({"SetBannerShownCallback", {}});
    bannerShown = std::move(callback);
}

void SubstituteAdsSdk::Pump(double now) {
    if (initPending) {
        initPending = false;
        started = initResult;
        if (initFinished) initFinished(initResult, initMessage);
    }
    // The game asks for the banner whatever the start said; an SDK that did not start shows none.
    if (!bannerRequested || !started || initPending) return;
    if (nextShow >= 0 && now < nextShow) return;
    showing = true;
    ++shows;
    nextShow = now + kRefreshSeconds;
    if (bannerShown) bannerShown(placement, "house banner " + std::to_string(shows));
}
