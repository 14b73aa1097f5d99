// AdsSdk: the advertising SDK the game starts: five calls, two callbacks. The desktop build has no
// such SDK, so a substitute takes the same calls, records them (the key is never logged) and shows
// a house banner drawn by the game, refreshed every 30 s as real banners are.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AdsSdk {
public:
    using InitFinished = std::function<void(bool result, const std::string& msg)>;
    using BannerShown = std::function<void(const std::string& placeId, const std::string& msg)>;
    enum class BannerPosition { Bottom, Top };

    virtual ~AdsSdk() = default;
    virtual void Init(const std::string& androidAppKey, const std::string& iosAppKey, int iosZone) = 0;
    virtual void SetInitFinishedCallback(InitFinished callback) = 0;
    virtual void SetChildDirected(bool childDirected) = 0;
    virtual void ShowBanner(BannerPosition position, const std::string& placementId) = 0;
    virtual void SetBannerShownCallback(BannerShown callback) = 0;
    // Delivers the SDK's pending callbacks on the game's thread; `now` is the real-time clock
    // (simulated in headless runs, so reports stay deterministic).
    virtual void Pump(double now) = 0;

    // The SDK in use: the installed one, else the process's substitute.
    static AdsSdk& Get();
    static void Install(std::unique_ptr<AdsSdk> sdk);
};

class SubstituteAdsSdk : public AdsSdk {
public:
    static constexpr double kRefreshSeconds = 30;

    struct Call {
        std::string method;
        std::vector<std::string> args;  // the key appears as given: tests compare it, logs never see it
    };
    void Init(const std::string& androidAppKey, const std::string& iosAppKey, int iosZone) override;
    void SetInitFinishedCallback(InitFinished callback) override;
    void SetChildDirected(bool childDirected) override;
    void ShowBanner(BannerPosition position, const std::string& placementId) override;
    void SetBannerShownCallback(BannerShown callback) override;
    void Pump(double now) override;

    // A key of 12 lower-case hexadecimal digits is what the real SDK takes; others fail to start.
    static bool IsValidAppKey(const std::string& key);
    const std::vector<Call>& GetCalls() const { return calls; }
    bool IsBannerShowing() const { return showing; }
    int GetShowCount() const { return shows; }
    // --no-banner: the banner is requested and reported as usual but not drawn.
    void SetDrawn(bool on) { drawn = on; }
    bool IsDrawn() const { return drawn; }

private:
    std::vector<Call> calls;
    InitFinished initFinished;
    BannerShown bannerShown;
    bool initPending = false, initResult = false;
    std::string initMessage;
    bool started = false;  // the start succeeded: without it no banner is ever shown
    bool bannerRequested = false, showing = false, drawn = true;
    std::string placement;
    double nextShow = -1;
    int shows = 0;
};
