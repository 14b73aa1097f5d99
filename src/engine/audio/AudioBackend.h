// AudioBackend: where sound goes. Voices are started, paused and stopped by id; playback position
// and end of clip are tracked by AudioSource on the frame clock, so every backend behaves alike.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
public:
    using VoiceId = uint64_t;
    static constexpr VoiceId kNoVoice = 0;

    virtual ~AudioBackend() = default;
    virtual std::string_view GetName() const = 0;

    // Decodes the file at path (already resolved); nullptr (with a log line) when it cannot.
    virtual std::shared_ptr<const AudioClip> LoadClip(const std::string& file, std::string name,
                                                      std::string resourcePath) = 0;
    // Starts clip at startSeconds; kNoVoice when no voice could be had. Ids are never reused.
    virtual VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) = 0;
    // All of these ignore a voice that has already ended or was never started.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
};

}  // namespace engine
