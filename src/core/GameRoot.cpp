// GameRoot: SDK start at creation, the start-up table at the first frame.
#include "core/GameRoot.h"

#include "base/Log.h"
#include "core/AttributionSdk.h"
#include "core/BuildSettings.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

// Awake hands the attribution SDK its key, the app id and this object's name before Init, and
// Start later runs the registered steps one by one.
void GameRoot::Awake() {
    RegisterInstance();
    isPlaying = false;
    engine::Resources* res = GetScene() ? GetScene()->GetService<engine::Resources>() : nullptr;
    const BuildSettings& settings = BuildSettings::Get(res);
    AttributionSdk& sdk = AttributionSdk::Get();
    sdk.SetDevKey(settings.attributionDevKey);
    sdk.SetAppId(settings.packageId);
    sdk.Init(settings.attributionDevKey, GetGameObject()->GetName());
}

void GameRoot::Start() {
    // GetEntries returns a copy, so a step may register entries while this loop runs.
    for (const auto& entry : GameStartup::GetEntries()) {
        Log::Info("start-up " + std::to_string(static_cast<int>(entry.step)) + ": " + entry.name);
        entry.run();
    }
    EventUtil::DispatchEvent(Config::InitUI_Code, {});
}

// After this GetInstance answers nullptr, even if another root exists.
void GameRoot::OnDestroy() { MarkQuitting(); }
