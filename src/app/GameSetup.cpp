// GameSetup: one place that knows every library of the game.
#include "app/GameSetup.h"

#include "base/Log.h"
#include "core/CoreComponents.h"
#include "core/EventUtil.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "progress/ProgressComponents.h"
#include "services/PhonePluginHelper.h"

void GameSetup::RegisterComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreComponents();
    RegisterProgressComponents();
    engine::ComponentRegistry::Instance().Register<PhonePluginHelper>();
}

bool GameSetup::InstallServices(engine::App& app, std::unique_ptr<engine::PrefsStore> store) {
    engine::Scene& scene = app.GetScene();
    if (!store) store = engine::SqlitePrefsStore::OpenDefault(app.GetOptions().prefsPath);
    scene.AddService<engine::PrefsStore>(std::move(store));
    if (app.GetOptions().logEvents) EventUtil::EnableDispatchLog(true);
    return true;
}
