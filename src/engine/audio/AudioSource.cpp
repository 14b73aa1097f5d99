// AudioSource: playback state on the frame clock, mirrored into one backend voice.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& o)
    : ComponentT<AudioSource>(o),
      clipPath(o.clipPath),
      clip(o.clip),
      playOnAwake(o.playOnAwake),
      loop(o.loop),
      volume(o.volume) {}

AudioSource::~AudioSource() { StopVoice(); }

void AudioSource::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(
        s, {Field::Clip("clip"), Field::Bool("playOnAwake"), Field::Bool("loop"), Field::Number("volume")});
    clipPath = s["clip"].AsString(clipPath);
    playOnAwake = s["playOnAwake"].AsBool(playOnAwake);
    loop = s["loop"].AsBool(loop);
    volume = std::clamp(s["volume"].AsFloat(volume), 0.0f, 1.0f);
}

void AudioSource::Awake() {
    Scene* scene = GetScene();
    if (!scene) return;
    if (AudioSystem* sys = scene->GetService<AudioSystem>()) {
        system = Weak<AudioSystem>(sys);
        sys->AddSource(this);
        if (!clip && !clipPath.empty())
            if (auto* res = scene->GetService<Resources>()) clip = sys->LoadClip(*res, clipPath);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip && !*playing) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (AudioSystem* sys = system->Get()) sys->RemoveSource(this);
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* sys = system->Get();
    return sys ? &sys->GetBackend() : nullptr;
}

void AudioSource::StartVoice() { StartVoiceAt(*time); }

void AudioSource::StartVoiceAt(float start) {
    StopVoice();
    if (AudioBackend* b = Backend(); b && clip) {
        voice = b->Play(*clip, start, loop, volume);
        voiceFromOffset = start > 0;
    }
}

void AudioSource::StopVoice() {
    if (*voice != AudioBackend::kNoVoice)
        if (AudioBackend* b = Backend()) b->Stop(*voice);
    voice = AudioBackend::kNoVoice;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> c) {
    Stop();
    clip = std::move(c);
}

void AudioSource::Play() {
    // A disabled source stays silent, as it would be stopped on disabling anyway.
    if (!clip || (GetGameObject() && !IsActiveAndEnabled())) return;
    if (*playing && *paused) {
        UnPause();
        return;
    }
    playing = true;
    paused = false;
    StartVoice();
}

void AudioSource::Pause() {
    if (!*playing || *paused) return;
    paused = true;
    if (AudioBackend* b = Backend(); b && *voice != AudioBackend::kNoVoice) b->Pause(*voice);
}

void AudioSource::UnPause() {
    if (!*playing || !*paused) return;
    paused = false;
    if (*voice == AudioBackend::kNoVoice) {
        StartVoice();  // the position was moved while paused
    } else if (AudioBackend* b = Backend()) {
        b->Resume(*voice);
    }
}

void AudioSource::Stop() {
    StopVoice();
    playing = false;
    paused = false;
    time = 0.0f;
}

void AudioSource::SetTime(float seconds) {
    float len = clip ? clip->GetLength() : 0.0f;
    float t = std::max(0.0f, seconds);
    if (len > 0) t = std::min(t, len);
    time = t;
    if (!*playing) return;
    if (*paused)
        StopVoice();  // UnPause starts a voice at the new position
    else
        StartVoice();  // a jump while sounding
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioBackend* b = Backend(); b && *voice != AudioBackend::kNoVoice) b->SetVolume(*voice, volume);
}

void AudioSource::Advance(float dt) {
    if (!*playing || *paused || !clip) return;
    float len = clip->GetLength();
    time = *time + dt;
    if (len <= 0 || *time < len) return;
    if (!loop) {
        Stop();
        return;
    }
    time = std::fmod(*time, len);
    // The backend loops a voice by itself only when it started at the clip's beginning, so a
    // voice begun mid-clip is replaced by one from the start (less than a frame late).
    if (*voiceFromOffset) StartVoiceAt(0.0f);
}

}  // namespace engine
