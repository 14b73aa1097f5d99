// AudioSystem: backend ownership, the clip cache and the per-frame playback clock.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace engine {

// Chooses a backend, keeps one shared copy of each loaded clip by resource path and advances the
// registered sources after every scene update. Sources are held through weak handles, so one that
// is destroyed turns into an empty handle and is swept out later. On destruction the sources are
// stopped first, then the cached clips are let go, and the backend goes last.
std::unique_ptr<AudioBackend> AudioSystem::CreateDefaultBackend() {
    if (auto sdl = SdlAudioBackend::Open()) return sdl;
    return std::make_unique<SilentAudioBackend>();
}

AudioSystem& AudioSystem::Install(Scene& scene, std::unique_ptr<AudioBackend> b) {
    if (!b) b = CreateDefaultBackend();
    return *scene.AddService(std::make_unique<AudioSystem>(std::move(b)));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> b) : backend(std::move(b)) {
    // Unlike Install, a null backend here means silence at once, with no attempt to open a device.
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system see it gone through their weak handle; stop their voices
    // now, while the backend still exists.
    for (auto& w : sources)
        if (AudioSource* s = w.Get()) s->Stop();
    clips.clear();
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(Resources& resources, std::string_view resourcePath) {
    // The map compares with std::less<>, so the lookup takes the string_view without building a
    // string.
    if (auto it = clips.find(resourcePath); it != clips.end()) return it->second;
    std::string file = resources.Resolve(resourcePath, Resources::ClipExtensions());
    if (file.empty()) {
        resources.NoteMissing("audio clip", resourcePath);
        return nullptr;
    }
    std::string path(resourcePath);
    // "Audio/BGM" gets the name "BGM"; a path without a slash is its own name.
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto clip = backend->LoadClip(file, std::move(name), path);
    // Only successful loads are kept, so a clip that failed is tried again on the next call.
    if (clip) clips.emplace(path, clip);
    return clip;
}

std::vector<std::shared_ptr<const AudioClip>> AudioSystem::LoadFolder(Resources& resources,
                                                                      std::string_view folder) {
    std::vector<std::shared_ptr<const AudioClip>> out;
    for (const std::string& path : resources.ListFolder(folder, Resources::ClipExtensions()))
        if (auto clip = LoadClip(resources, path)) out.push_back(std::move(clip));
    return out;
}

void AudioSystem::AfterUpdate(Scene&, float dt) {
    // Advance may stop a source, never add one; compact dead handles as we go.
    sources.erase(
        std::remove_if(sources.begin(), sources.end(), [](const Weak<AudioSource>& w) { return !w; }),
        sources.end());
    // Size and handle are read afresh at each step, so a source that goes away during an earlier
    // Advance is skipped.
    for (size_t i = 0; i < sources.size(); ++i)
        if (AudioSource* s = sources[i].Get()) s->Advance(dt);
}

void AudioSystem::AddSource(AudioSource* source) {
    // Adding a source twice has no effect; otherwise its clock would run at double speed.
    for (auto& w : sources)
        if (w.Get() == source) return;
    sources.emplace_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const Weak<AudioSource>& w) { return !w || w.Get() == source; }),
                  sources.end());
}

}  // namespace engine
