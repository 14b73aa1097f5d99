// AudioSystem: the scene service that owns the audio backend, loads clips by resource path and
// moves every playing AudioSource's playback position on after Update.
//
// Install with AudioSystem::Install(scene) (the mixer, or silence without a device) or
// Install(scene, std::make_unique<SilentAudioBackend>()); components find it with
// scene->GetService<engine::AudioSystem>().
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class AudioSource;
class Resources;

class AudioSystem : public Object, public SceneSystem {
public:
    // The SDL2_mixer backend, or the silent one when no audio device opens.
    static std::unique_ptr<AudioBackend> CreateDefaultBackend();

    // Adds an AudioSystem service to scene; a null backend means CreateDefaultBackend().
    static AudioSystem& Install(Scene& scene, std::unique_ptr<AudioBackend> backend = nullptr);

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& GetBackend() { return *backend; }

    // The clip at a resource path ("Audio/BGM"), loaded once and shared; nullptr when absent or
    // unreadable. Its name is the path's last part.
    std::shared_ptr<const AudioClip> LoadClip(Resources& resources, std::string_view resourcePath);
    // Every clip directly inside a resource folder, sorted by path.
    std::vector<std::shared_ptr<const AudioClip>> LoadFolder(Resources& resources, std::string_view folder);

    void AfterUpdate(Scene& scene, float dt) override;

    // Called by AudioSource.
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

private:
    std::unique_ptr<AudioBackend> backend;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::vector<Weak<AudioSource>> sources;
};

}  // namespace engine
