// Registration of the device-service component types.
#include "services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/AudioManager.h"
#include "services/EffectManager.h"
#include "services/HouseBanner.h"
#include "services/PhonePluginHelper.h"
#include "services/PlayAds.h"

// Enters the audio, effect, phone plugin, advertising and banner component types in the shared
// registry, one Register call per type, so that scenes can use them.
void RegisterServiceComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<AudioManager>();
    registry.Register<EffectManager>();
    registry.Register<PhonePluginHelper>();
    registry.Register<PlayAds>();
    registry.Register<HouseBanner>();
}
