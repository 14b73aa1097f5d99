// PhonePluginHelper: the bridge to the phone's native plugin (vibration and level analytics) and
// the vibration switch saved under "isVibrate". A vibration closes a 20 ms cool-down; the switch
// and the cool-down are kept apart so changing the switch during a cool-down sticks.
#pragma once
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "services/NativeBridge.h"

class PhonePluginHelper : public engine::ComponentT<PhonePluginHelper>,
                          public PlainSingleton<PhonePluginHelper> {
public:
    static constexpr std::string_view kTypeName = "PhonePluginHelper";

    bool isVibrate = true;  // the player's switch

    void InitPhonePlugin();
    void SetIsVibrate(bool isOn);
    void OnVibrate(int time, int loop, int iosFeedType);
    void OnExplodeVibrate();
    void SetLevel(int level);
    void MissionOnBegin(const std::string& level);
    void MissionOnCompleted(const std::string& level);
    void MissionOnFailed(const std::string& level, const std::string& reason);
    void OnPurchase(const std::string& item);

    bool IsCoolingDown() const { return isTime; }
    // The bridge the calls go to: installed for the whole process (the game installs the desktop
    // stand-in beside its preference store; a phone build or a test its own), else one that logs.
    static void InstallBridge(std::shared_ptr<NativeBridge> bridge);
    static std::shared_ptr<NativeBridge> GetBridge();

    void Awake() override;
    void Update() override;
    void OnDestroy() override { UnregisterInstance(); }

private:
    NativeBridge::Handle GetActivityHandle();
    void Send(const std::string& method, const std::vector<NativeBridge::Arg>& args);

    NativeBridge::Handle playerClassHandle = 0;
    NativeBridge::Handle activityHandle = 0;
    bool isTime = false;
    float timer = 0;
    float targetTime = 20;  // cool-down in milliseconds
};
