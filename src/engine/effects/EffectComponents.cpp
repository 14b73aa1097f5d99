// Registration of the effect and animation component types.
#include "engine/effects/EffectComponents.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteAnimator.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEffectComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<ParticleSystem>();
    registry.Register<SpriteAnimator>();
}

}  // namespace engine
