// AudioSource: a component that plays one clip at a time through the scene's AudioSystem.
// The playback position runs on the frame clock (AudioSystem advances it after Update), so a
// headless run hears - and a test sees - exactly the same as a run with sound.
//
// Settings (template JSON):
//   {"type": "AudioSource", "clip": "Audio/BGM", "playOnAwake": true, "loop": true, "volume": 0.8}
//   clip: resource path of the clip (loaded when the component wakes); all members optional.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Putting a clip on the source stops what it was playing and rewinds it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }

    // Plays the clip from the playback position (0 unless SetTime moved it). A paused source
    // resumes where it was; a playing one starts again from the playback position. A source
    // that is disabled or on an inactive object does not play.
    void Play();
    // Holds the playback position; UnPause (or Play) goes on from it.
    void Pause();
    void UnPause();
    // Ends playback and rewinds to 0.
    void Stop();

    // True while playing and not paused.
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }

    // Playback position in seconds, clamped to the clip. Set while playing, it jumps there.
    float GetTime() const { return time; }
    void SetTime(float seconds);

    bool GetLoop() const { return loop; }
    void SetLoop(bool on) { loop = on; }
    bool GetPlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool on) { playOnAwake = on; }
    float GetVolume() const { return volume; }
    void SetVolume(float v);

    // Advances the playback position by dt; a clip that is not looping stops at its end.
    // Called by AudioSystem once per frame.
    void Advance(float dt);

private:
    AudioBackend* Backend() const;
    void StartVoice();
    void StartVoiceAt(float start);
    void StopVoice();

    // Settings.
    std::string clipPath;
    std::shared_ptr<const AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;

    // Run-time state.
    NotCopied<Weak<AudioSystem>> system;
    NotCopied<AudioBackend::VoiceId> voice;
    NotCopied<bool> playing;
    NotCopied<bool> paused;
    NotCopied<bool> voiceFromOffset;  // the backend voice began mid-clip (it cannot loop by itself)
    NotCopied<float> time;
};

}  // namespace engine
