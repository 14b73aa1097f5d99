// Registration of the audio component types with the component registry.
#pragma once

namespace engine {

// Makes "AudioSource" known to templates and scenes. Safe to call more than once.
void RegisterAudioComponents();

}  // namespace engine
