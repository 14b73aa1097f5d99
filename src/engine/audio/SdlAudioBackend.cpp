// SdlAudioBackend: SDL2_mixer channels as voices.
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {

// Plays clips on SDL2_mixer channels and names each playing sound by a voice id. Open starts the
// audio subsystem, then the device, and sizes the channel table to match the mixer's channels.
// Play lets the mixer pick a channel and records the new id there; the other calls go from id to
// channel through ChannelOf and do nothing when the id is no longer in the table. A channel keeps
// its id and its hold on the samples after the sound runs out, until Stop or the next Play on that
// channel releases them.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int channelCount) {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no audio subsystem (") + SDL_GetError() + "), running silent");
        return nullptr;
    }
    // Set before the device is tried, so that every later return leaves the destructor to balance
    // the subsystem start.
    b->subsystemStarted = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                  "), running silent");
        return nullptr;  // the destructor quits the subsystem
    }
    Uint16 format = 0;
    int ch = 0;
    // The device may differ from what was asked for, so later sums use the real values. A
    // frequency above 0 also tells the destructor that the device was opened.
    Mix_QuerySpec(&b->frequency, &format, &ch);
    // Bytes for one sample on all output channels: 16-bit stereo gives 16 / 8 * 2 = 4.
    b->frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * ch;
    Mix_AllocateChannels(channelCount);
    b->channels.resize(static_cast<size_t>(channelCount));
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (frequency > 0) {
        // Everything is halted before the samples are let go and the device is closed.
        Mix_HaltChannel(-1);
        for (size_t i = 0; i < channels.size(); ++i) ReleaseChannel(static_cast<int>(i));
        Mix_CloseAudio();
    }
    if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> SdlAudioBackend::LoadClip(const std::string& file, std::string name,
                                                           std::string resourcePath) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Error("audio: cannot load '" + file + "': " + Mix_GetError());
        return nullptr;
    }
    // The mixer converts into a buffer sized for the conversion's worst case and keeps all of it:
    // a 22 kHz mono clip played at 44 kHz stereo holds several times its samples. Keep only those.
    if (chunk->allocated && chunk->alen > 0)
        if (auto* tight = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = tight;
    // 176400 bytes at 4 bytes a frame and 44100 Hz make 1 second. The length is that of the
    // converted samples, not of the file.
    float length = frameBytes > 0 && frequency > 0
                       ? static_cast<float>(static_cast<double>(chunk->alen) / frameBytes / frequency)
                       : 0.0f;
    // The chunk is freed when the last holder, a clip or a channel, lets go of it.
    std::shared_ptr<void> data(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<const AudioClip>(std::move(name), std::move(resourcePath), length,
                                             std::move(data));
}

// The offset chunk goes before clipData, because it points into the samples that clipData keeps
// alive.
void SdlAudioBackend::ReleaseChannel(int channel) {
    ChannelState& st = channels[static_cast<size_t>(channel)];
    if (st.offsetChunk) {
        Mix_FreeChunk(st.offsetChunk);  // halts the channel if it still plays it; frees no samples
        st.offsetChunk = nullptr;
    }
    st.clipData.reset();
    st.voice = kNoVoice;
}

AudioBackend::VoiceId SdlAudioBackend::Play(const AudioClip& clip, float startSeconds, bool loop,
                                            float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.GetData().get());
    if (!chunk || frameBytes <= 0) return kNoVoice;
    Mix_Chunk* toPlay = chunk;
    Mix_Chunk* offsetChunk = nullptr;
    if (startSeconds > 0) {
        // Rounding to a whole frame before multiplying keeps the offset on a frame boundary: 0.5 s
        // at 44100 Hz and 4 bytes is 22050 * 4 = 88200.
        Uint32 offset =
            static_cast<Uint32>(std::lround(startSeconds * frequency)) * static_cast<Uint32>(frameBytes);
        if (offset >= chunk->alen) return kNoVoice;
        // This wraps the samples without copying them, so the clip's data must outlive the new
        // chunk.
        offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
        if (!offsetChunk) return kNoVoice;
        toPlay = offsetChunk;
    }
    // A looping voice started at an offset plays the tail once; AudioSource restarts it at 0.
    int loops = loop && !offsetChunk ? -1 : 0;
    // Channel -1 asks for any free one; the call fails when all are busy. A loop count of -1
    // repeats without end, 0 plays once.
    int channel = Mix_PlayChannel(-1, toPlay, loops);
    if (channel < 0 || channel >= static_cast<int>(channels.size())) {
        // No channel has taken over the offset chunk yet, so it has to be freed here.
        if (offsetChunk) Mix_FreeChunk(offsetChunk);
        return kNoVoice;
    }
    ReleaseChannel(channel);  // whatever last used this channel has ended
    ChannelState& st = channels[static_cast<size_t>(channel)];
    st.voice = nextId++;
    st.offsetChunk = offsetChunk;
    st.clipData = clip.GetData();
    // A channel keeps the volume of its last voice, so it is set for each new one; 0.5 becomes 64
    // of the mixer's 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return st.voice;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    // Idle channels hold kNoVoice too, so without this test the search would match one of them.
    if (voice == kNoVoice) return -1;
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].voice == voice) return static_cast<int>(i);
    return -1;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    ReleaseChannel(ch);
}

void SdlAudioBackend::Pause(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::Resume(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace engine
