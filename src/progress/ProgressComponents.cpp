// ProgressComponents: type names of the progression managers.
#include "progress/ProgressComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "progress/BgManager.h"
#include "progress/GoldManager.h"
#include "progress/KeyManager.h"
#include "progress/LotteryManager.h"
#include "progress/SkinsManager.h"
#include "progress/StarsManager.h"

// Registers the six progression manager classes with the engine's shared component registry, one
// call per type, so a new manager needs its header included and its own line here.
void RegisterProgressComponents() {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<GoldManager>();
    r.Register<KeyManager>();
    r.Register<StarsManager>();
    r.Register<SkinsManager>();
    r.Register<LotteryManager>();
    r.Register<BgManager>();
}
