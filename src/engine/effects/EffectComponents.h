// Registration of the effect and animation component types with the component registry.
#pragma once

namespace engine {

// Makes "ParticleSystem" and "SpriteAnimator" known to templates and scenes. Safe to call again.
void RegisterEffectComponents();

}  // namespace engine
