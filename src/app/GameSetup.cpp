// GameSetup: one place that knows every library of the game.
#include "app/GameSetup.h"

#include "base/Log.h"
#include "core/CoreComponents.h"
#include "core/EventUtil.h"
#include "demo/DemoComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/effects/EffectComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "level/LevelComponents.h"
#include "progress/ProgressComponents.h"
#include "services/ServiceComponents.h"
#include "ui/UiEventComponents.h"

void GameSetup::RegisterComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreComponents();
    RegisterProgressComponents();
    engine::RegisterAudioComponents();
    RegisterServiceComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterEffectComponents();
    RegisterLevelComponents();
    RegisterDemoComponents();
    RegisterUiEventComponents();
}

bool GameSetup::InstallServices(engine::App& app, std::unique_ptr<engine::PrefsStore> store) {
    engine::Scene& scene = app.GetScene();
    const engine::AppOptions& o = app.GetOptions();
    if (!store) store = engine::SqlitePrefsStore::OpenDefault(o.prefsPath);
    scene.AddService<engine::PrefsStore>(std::move(store));
    scene.AddService(std::make_unique<engine::TweenSystem>());
    scene.AddService(std::make_unique<engine::PhysicsWorld>());
    // Headless runs never touch a sound device.
    scene.AddService(
        std::make_unique<engine::AudioSystem>(o.headless ? std::make_unique<engine::SilentAudioBackend>()
                                                         : engine::AudioSystem::CreateDefaultBackend()));
    if (!engine::InstallPlatform(app)) return false;
    if (o.logEvents) EventUtil::EnableDispatchLog(true);
    return true;
}
