// SilentAudioBackend: bookkeeping of voices without output.
#include "engine/audio/SilentAudioBackend.h"

#include <SDL.h>

#include "base/Log.h"

namespace engine {

// Keeps a table of started voices and a log of events in place of sound. Play adds a voice and an
// event; Stop, Pause, Resume and SetVolume log only when they apply to a known voice. No clock
// runs here, so a voice stays in the table until Stop removes it. The queries read the table for
// the present state and the log for what was started.
std::shared_ptr<const AudioClip> SilentAudioBackend::LoadClip(const std::string& file, std::string name,
                                                              std::string resourcePath) {
    float length = 0;
    // The size test comes first, so a name shorter than four characters is never read before its
    // start.
    bool isWav = file.size() >= 4 && SDL_strcasecmp(file.c_str() + file.size() - 4, ".wav") == 0;
    if (isWav) {
        // SDL's WAV reader needs no audio device; it tells us the format and so the length.
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
            Log::Error("audio: cannot read '" + file + "': " + SDL_GetError());
            return nullptr;
        }
        // 16-bit mono has 2 bytes a frame, so 88200 bytes at 44100 Hz give 1 second.
        int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
        if (frameBytes > 0 && spec.freq > 0)
            length = static_cast<float>(static_cast<double>(len) / frameBytes / spec.freq);
        SDL_FreeWAV(buf);
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(resourcePath), length);
}

// The clip name comes from the voice table; an id that is not there is logged with an empty name.
void SilentAudioBackend::Record(Event::Kind kind, VoiceId voice, float volume) {
    auto it = voices.find(voice);
    events.push_back({kind, voice, it != voices.end() ? it->second.clip : std::string(), 0, false, volume});
}

AudioBackend::VoiceId SilentAudioBackend::Play(const AudioClip& clip, float startSeconds, bool loop,
                                               float volume) {
    // A length of 0 means it is not known, so any start position is then accepted.
    if (clip.GetLength() > 0 && startSeconds >= clip.GetLength()) return kNoVoice;  // nothing left to play
    VoiceId id = nextId++;
    voices[id] = Voice{clip.GetName(), false};
    events.push_back({Event::Kind::Play, id, clip.GetName(), startSeconds, loop, volume});
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (!voices.count(voice)) return;
    // Logged before the erase, while the clip name can still be looked up.
    Record(Event::Kind::Stop, voice);
    voices.erase(voice);
}

void SilentAudioBackend::Pause(VoiceId voice) {
    auto it = voices.find(voice);
    // Pausing twice logs one event, since only a real change counts.
    if (it == voices.end() || it->second.paused) return;
    Record(Event::Kind::Pause, voice);
    it->second.paused = true;
}

void SilentAudioBackend::Resume(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.paused) return;
    Record(Event::Kind::Resume, voice);
    it->second.paused = false;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!voices.count(voice)) return;
    // The volume is logged as passed in, without clamping.
    Record(Event::Kind::Volume, voice, volume);
}

std::vector<std::string> SilentAudioBackend::GetSounding() const {
    std::vector<std::string> out;
    for (auto& [id, v] : voices)
        if (!v.paused) out.push_back(v.clip);
    return out;
}

std::vector<std::string> SilentAudioBackend::GetPaused() const {
    std::vector<std::string> out;
    for (auto& [id, v] : voices)
        if (v.paused) out.push_back(v.clip);
    return out;
}

// Reads the event log, so ClearEvents empties this list while the voices themselves stay.
std::vector<std::string> SilentAudioBackend::GetPlayed() const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.kind == Event::Kind::Play) out.push_back(e.clip);
    return out;
}

}  // namespace engine
