// GameSetup: one place that knows every library of the game.
#include "app/GameSetup.h"

#include <cstdio>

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
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiComponents.h"
#include "level/LevelComponents.h"
#include "progress/ProgressComponents.h"
#include "services/AdsSdk.h"
#include "services/DesktopNativeBridge.h"
#include "services/PhonePluginHelper.h"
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
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterUiEventComponents();
}

std::vector<std::string> GameSetup::CheckAssets(const std::vector<std::string>& roots) {
    RegisterComponents();
    engine::Resources resources(roots);
    // Input scripts and build settings sit beside the templates but are no object trees.
    return resources.CheckContent({"solutions", "config"});
}

bool GameSetup::InstallServices(engine::App& app, std::unique_ptr<engine::PrefsStore> store) {
    engine::Scene& scene = app.GetScene();
    const engine::AppOptions& o = app.GetOptions();
    if (!store) store = engine::SqlitePrefsStore::OpenDefault(o.prefsPath);
    // Analytics go beside the store in use (--prefs or the default one); a store in memory
    // (solver, tests, an unusable file) keeps them in the log.
    auto* file = dynamic_cast<engine::SqlitePrefsStore*>(store.get());
    // A file of another program named on the command line is a mistake worth stopping for.
    if (file && file->IsRefused() && !o.prefsPath.empty()) {
        std::fprintf(stderr, "plankfall: --prefs %s is not a preference store of this game; not used\n",
                     o.prefsPath.c_str());
        return false;
    }
    PhonePluginHelper::InstallBridge(std::make_shared<DesktopNativeBridge>(
        DesktopNativeBridge::AnalyticsFileBeside(file && file->IsPersistent() ? file->GetPath() : "")));
    scene.AddService<engine::PrefsStore>(std::move(store));
    scene.AddService(std::make_unique<engine::TweenSystem>());
    scene.AddService(std::make_unique<engine::PhysicsWorld>());
    // Headless runs never touch a sound device.
    scene.AddService(
        std::make_unique<engine::AudioSystem>(o.headless ? std::make_unique<engine::SilentAudioBackend>()
                                                         : engine::AudioSystem::CreateDefaultBackend()));
    if (!engine::InstallPlatform(app)) return false;
    if (o.logEvents) EventUtil::EnableDispatchLog(true);
    if (auto* ads = dynamic_cast<SubstituteAdsSdk*>(&AdsSdk::Get())) ads->SetDrawn(!o.noBanner);
    return true;
}
