// Registration of the audio component types.
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() { ComponentRegistry::Instance().Register<AudioSource>(); }

}  // namespace engine
