// PhonePluginHelper: vibration switch and cool-down, calls by method name.
#include "services/PhonePluginHelper.h"

#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNativeBridge.h"

namespace {
// Sends game events and vibrations to the native plugin through one bridge shared by the whole
// process, which sits in this static slot. The reporting methods and both vibration methods go
// through Send, which resolves the activity handle before calling the bridge. OnVibrate starts a
// cool-down that Update measures in frame time, and neither vibration method sends anything while
// it runs.
std::shared_ptr<NativeBridge>& BridgeSlot() {
    static std::shared_ptr<NativeBridge> b;
    return b;
}
}  // namespace

// Install the bridge before the first Send: handles already fetched are kept, and they mean
// something only to the bridge that gave them.
void PhonePluginHelper::InstallBridge(std::shared_ptr<NativeBridge> bridge) {
    BridgeSlot() = std::move(bridge);
}

std::shared_ptr<NativeBridge> PhonePluginHelper::GetBridge() {
    // Nothing installed (scene tests): the calls reach the log only, never a file of the user's.
    if (!BridgeSlot()) BridgeSlot() = std::make_shared<DesktopNativeBridge>(std::filesystem::path{});
    return BridgeSlot();
}

void PhonePluginHelper::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::PhonePluginInit, "PhonePluginHelper.InitPhonePlugin", this,
                          [this] { InitPhonePlugin(); });
}

// The kind is tested before the value, so an entry of another kind counts as off. The event goes
// out even without a store.
void PhonePluginHelper::InitPhonePlugin() {
    engine::PrefsStore* store = GetScene() ? GetScene()->GetService<engine::PrefsStore>() : nullptr;
    // Absent means on; present means on only when it is exactly 1.
    isVibrate =
        !store || !store->HasKey("isVibrate") ||
        (store->GetKind("isVibrate") == engine::PrefsStore::Kind::Int && store->GetInt("isVibrate") == 1);
    EventUtil::DispatchEvent(Config::InitVibrate_Code, {isVibrate});
}

void PhonePluginHelper::SetIsVibrate(bool isOn) {
    isVibrate = isOn;
    if (engine::PrefsStore* store = GetScene() ? GetScene()->GetService<engine::PrefsStore>() : nullptr)
        store->SetInt("isVibrate", isOn ? 1 : 0);
}

// Zero means not set, so a failed lookup is tried again on the next Send, while a handle once
// found is reused.
NativeBridge::Handle PhonePluginHelper::GetActivityHandle() {
    auto bridge = GetBridge();
    if (!playerClassHandle) playerClassHandle = bridge->FindPlayerClass();
    if (!activityHandle) activityHandle = bridge->GetCurrentActivity(playerClassHandle);
    return activityHandle;
}

void PhonePluginHelper::Send(const std::string& method, const std::vector<NativeBridge::Arg>& args) {
    NativeBridge::Handle activity = GetActivityHandle();
    GetBridge()->Call(activity, method, args);
}

void PhonePluginHelper::OnVibrate(int time, int loop, int /*iosFeedType*/) {
    // A request during the cool-down is dropped, not queued.
    if (!isVibrate || isTime) return;
    isTime = true;
    timer = 0;
    Send("OnVibrator", {time, loop});
}

void PhonePluginHelper::OnExplodeVibrate() {
    // Respects a running cool-down but starts none, so explosions in quick succession can each
    // vibrate.
    if (isVibrate && !isTime) Send("OnVibrator", {80, -1});
}

void PhonePluginHelper::Update() {
    if (!isTime) return;
    timer += GetScene()->time.deltaTime;
    // targetTime is in milliseconds and timer in seconds: a target of 500 ends on the second frame
    // of 0.25 s.
    if (timer >= targetTime / 1000.0f) {
        timer = 0;
        isTime = false;
    }
}

// The argument type matters, as the JNI bridge builds the signature from it: the level goes as an
// integer here but as a string in the mission calls.
void PhonePluginHelper::SetLevel(int level) { Send("SetLevel", {level}); }
void PhonePluginHelper::MissionOnBegin(const std::string& level) { Send("MissionOnBegin", {level}); }
void PhonePluginHelper::MissionOnCompleted(const std::string& level) { Send("MissionOnCompleted", {level}); }
// Both arguments are strings, so swapping level and reason would still match the signature and go
// unnoticed.
void PhonePluginHelper::MissionOnFailed(const std::string& level, const std::string& reason) {
    Send("MissionOnFailed", {level, reason});
}
void PhonePluginHelper::OnPurchase(const std::string& item) { Send("OnPurchase", {item}); }
