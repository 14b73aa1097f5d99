// AudioManager: the game's music and sound effects, looked up by clip name, and the sound switch.
// It sits on a scene object with at least two AudioSources: the first plays music, the second
// effects. Services it uses from the scene: engine::AudioSystem, engine::Resources and
// engine::PrefsStore (each may be missing; the manager then stays silent or unsaved).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AudioManager : public engine::ComponentT<AudioManager>, public PlainSingleton<AudioManager> {
public:
    static constexpr std::string_view kTypeName = "AudioManager";
    static constexpr const char* kSoundKey = "isSound";
    static constexpr const char* kAudioFolder = "Audio";
    // The one clip that starts a little way in.
    static constexpr const char* kLaunchClip = "Lauching";
    static constexpr float kLaunchClipStart = 0.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reads the sound switch ("isSound": absent -> on, otherwise on only for the integer 1) and
    // publishes "INIT_SOUND" with it.
    void InitAudioManager();
    // Sets and saves the switch as 1 or 0. Leaves the music alone: callers pause or restart it.
    void SetIsSound(bool isOn);
    // Puts a clip on the music source and plays it (looping) when sound is on. Unknown name: nothing.
    void PlayBGAudio(const std::string& audioName);
    void PauseBGAudio();
    // Plays the music source again; a paused track resumes where it was.
    void ReStartBGAudio();
    // Plays a clip on the effect source when sound is on, cutting off the effect still sounding.
    // Unknown name: nothing.
    void PlayAudioEffect(const std::string& audioEffectName);

    bool isSound = true;

    // Read access for tools and tests.
    const std::map<std::string, std::shared_ptr<const engine::AudioClip>>& GetSoundDictionary() const {
        return *_soundDictionary;
    }
    engine::AudioSource* GetBgAudioSource() const { return bgAudioSource->Get(); }
    engine::AudioSource* GetEffectAudioSource() const { return audioSourceEffect->Get(); }

private:
    void LoadAudio();

    engine::NotCopied<std::map<std::string, std::shared_ptr<const engine::AudioClip>>> _soundDictionary;
    engine::NotCopied<std::vector<engine::Weak<engine::AudioSource>>> audioSources;
    engine::NotCopied<engine::Weak<engine::AudioSource>> bgAudioSource;
    engine::NotCopied<engine::Weak<engine::AudioSource>> audioSourceEffect;
};
