// SdlAudioBackend: sound through SDL2_mixer, one mixer channel per voice.
// Open() fails where no audio device can be opened (no sound card and no SDL_AUDIODRIVER);
// the caller then falls back to the silent backend, since the mixer does not.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // nullptr (with a log line) when the device cannot be opened.
    static std::unique_ptr<SdlAudioBackend> Open(int channels = 16);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view GetName() const override { return "sdl_mixer"; }
    std::shared_ptr<const AudioClip> LoadClip(const std::string& file, std::string name,
                                              std::string resourcePath) override;
    VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

private:
    SdlAudioBackend() = default;
    // The channel playing voice, or -1 when it has ended or its channel went to another voice.
    int ChannelOf(VoiceId voice) const;
    void ReleaseChannel(int channel);

    struct ChannelState {
        VoiceId voice = kNoVoice;
        // A chunk viewing the clip's samples from a start offset; the mixer cannot seek a chunk.
        Mix_Chunk* offsetChunk = nullptr;
        std::shared_ptr<void> clipData;  // keeps the clip's samples alive while they play
    };
    std::vector<ChannelState> channels;
    VoiceId nextId = 1;
    int frequency = 0;
    int frameBytes = 0;
    bool subsystemStarted = false;
};

}  // namespace engine
