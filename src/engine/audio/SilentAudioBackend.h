// SilentAudioBackend: plays nothing and records every call, for headless runs without an audio
// device and for tests that check what would be heard.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Kind { Play, Stop, Pause, Resume, Volume };
        Kind kind;
        VoiceId voice;
        std::string clip;  // clip name
        float start = 0;   // Play: start position in seconds
        bool loop = false;
        float volume = 1;
    };

    std::string_view GetName() const override { return "silent"; }
    // Reads the length from a WAV header; other formats load with length 0.
    std::shared_ptr<const AudioClip> LoadClip(const std::string& file, std::string name,
                                              std::string resourcePath) override;
    VoiceId Play(const AudioClip& clip, float startSeconds, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<Event>& GetEvents() const { return events; }
    void ClearEvents() { events.clear(); }
    // Names of the clips of voices that are started and not paused, oldest first: what is heard.
    std::vector<std::string> GetSounding() const;
    // Names of the clips of voices that are paused.
    std::vector<std::string> GetPaused() const;
    // Names of the clips started so far, in order.
    std::vector<std::string> GetPlayed() const;

private:
    struct Voice {
        std::string clip;
        bool paused = false;
    };
    void Record(Event::Kind kind, VoiceId voice, float volume = 1);

    VoiceId nextId = 1;
    std::map<VoiceId, Voice> voices;  // ordered by id, i.e. by start
    std::vector<Event> events;
};

}  // namespace engine
