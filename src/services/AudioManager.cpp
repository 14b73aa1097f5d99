// AudioManager: clip lookup, the two sources and the saved sound switch.
#include "services/AudioManager.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

// Loads the clips of one folder into a map keyed by clip name and plays them through two audio
// sources, one for music and one for effects. Awake registers the instance and hands
// InitAudioManager to GameStartup, Start fills the map and binds the sources, and the play methods
// then look a clip up and drive its source. isSound gates PlayBGAudio and PlayAudioEffect, while
// pausing and restarting the music do not consult it.
void AudioManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::AudioInit, "AudioManager.InitAudioManager", this,
                          [this] { InitAudioManager(); });
}

void AudioManager::OnDestroy() { UnregisterInstance(); }

void AudioManager::Start() {
    LoadAudio();
    audioSources->clear();
    for (engine::AudioSource* s : GetGameObject()->GetComponents<engine::AudioSource>())
        audioSources->emplace_back(s);
    // Returning early leaves both source references unassigned, so the play methods stop at their
    // null tests.
    if (audioSources->size() < 2) {
        Log::Error("AudioManager needs two AudioSources on its object, found " +
                   std::to_string(audioSources->size()));
        return;
    }
    // Component order on the object decides the roles: swapped, the music would sit on the source
    // that does not loop.
    bgAudioSource = (*audioSources)[0];
    audioSourceEffect = (*audioSources)[1];
    engine::AudioSource* bg = bgAudioSource->Get();
    bg->SetPlayOnAwake(true);
    bg->SetLoop(true);
    engine::AudioSource* fx = audioSourceEffect->Get();
    fx->SetPlayOnAwake(false);
    fx->SetLoop(false);
}

void AudioManager::LoadAudio() {
    _soundDictionary->clear();
    engine::Scene* scene = GetScene();
    auto* audio = scene ? scene->GetService<engine::AudioSystem>() : nullptr;
    auto* resources = scene ? scene->GetService<engine::Resources>() : nullptr;
    if (!audio || !resources) return;
    // Two clips with the same name share one entry, and the later one wins.
    for (auto& clip : audio->LoadFolder(*resources, kAudioFolder))
        (*_soundDictionary)[clip->GetName()] = clip;
}

void AudioManager::InitAudioManager() {
    engine::Scene* scene = GetScene();
    auto* prefs = scene ? scene->GetService<engine::PrefsStore>() : nullptr;
    isSound = true;
    if (prefs && prefs->HasKey(kSoundKey)) {
        // A value of another kind is damaged: GetInt logs it and the default (on) stands.
        isSound = prefs->GetInt(kSoundKey, 1) == 1;
    }
    // Sent even when there is no store, so listeners still receive the default.
    EventUtil::DispatchEvent(Config::InitSound_Code, {EventValue(isSound)});
}

void AudioManager::SetIsSound(bool isOn) {
    isSound = isOn;
    engine::Scene* scene = GetScene();
    if (auto* prefs = scene ? scene->GetService<engine::PrefsStore>() : nullptr)
        prefs->SetInt(kSoundKey, isOn ? 1 : 0);
}

void AudioManager::PlayBGAudio(const std::string& audioName) {
    auto it = _soundDictionary->find(audioName);
    if (it == _soundDictionary->end()) return;
    engine::AudioSource* bg = bgAudioSource->Get();
    if (!bg) return;
    // The clip is set before the sound test, so a track chosen while sound is off is the one
    // ReStartBGAudio plays later.
    bg->SetClip(it->second);
    if (isSound) bg->Play();
}

void AudioManager::PauseBGAudio() {
    if (engine::AudioSource* bg = bgAudioSource->Get()) bg->Pause();
}

void AudioManager::ReStartBGAudio() {
    if (engine::AudioSource* bg = bgAudioSource->Get()) bg->Play();
}

void AudioManager::PlayAudioEffect(const std::string& audioEffectName) {
    if (!isSound) return;
    auto it = _soundDictionary->find(audioEffectName);
    if (it == _soundDictionary->end()) return;
    engine::AudioSource* fx = audioSourceEffect->Get();
    if (!fx) return;
    fx->SetClip(it->second);  // stops the effect still sounding
    // The start time is written for every effect, otherwise the launch clip's 0.1 offset could
    // carry over to the next one.
    fx->SetTime(audioEffectName == kLaunchClip ? kLaunchClipStart : 0.0f);
    fx->Play();
}
