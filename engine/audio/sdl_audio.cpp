/*
 * Plays clips through SDL_mixer: a clip is converted to 16-bit stereo on first use, kept, and
 * started on a channel of the effects group, with loops tracked by voice number. The engine has a
 * channel of its own, where an effect callback writes the synth's samples over a looping silent
 * buffer. That callback runs on the mixer's audio thread, and revolutions and pitch reach it
 * through the synth's atomics. If the mixer is not open, requests return early and loops get voice
 * 0.
 */
#include "engine/audio/sdl_audio.h"

#include "engine/audio/engine_sound_synth.h"
#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kEngineChannel = 0; // reserved; every other channel is in the effects group
constexpr int kEffectGroup = 1;

// Scales 0..1 to the mixer's integer steps, so 0.5 becomes 64 of 128. The clamp matters below zero
// too: Mix_Volume takes a negative value as a query and would leave the old level.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // The final 0 allows no format changes, so SDL converts for the device and the mixer stays
    // 16-bit stereo, as chunkFor and engineEffect assume.
    if (Mix_OpenAudioDevice(SdlAudio::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) {
        return true;
    }
    // Undoes the init above, so a second attempt can pick another driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

} // namespace

/// A clip converted to the mixer's format, with the chunk that plays it.
struct SdlAudio::Chunk {
    // The chunk points into this buffer without copying it, so it must not be resized once the
    // chunk exists.
    std::vector<std::int16_t> pcm;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
};

std::unique_ptr<SdlAudio> SdlAudio::open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    static bool toldSilent = false;
    if (openMixer()) {
        const char* driver = SDL_GetCurrentAudioDriver();
        // The mixer can open normally and still be inaudible, when the environment selected the
        // dummy driver.
        audio->silent_ = driver && std::string(driver) == "dummy";
        audio->open_ = true;
    } else {
        // Copied now, because later SDL calls may overwrite the error text.
        const std::string reason = SDL_GetError();
        // No sound card: SDL does not fall back by itself, so ask for the dummy driver explicitly.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audio->open_ = openMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        audio->silent_ = true;
        if (!toldSilent) {
            toldSilent = true;
            log::warning("audio: no sound device (" + reason + "); the game runs silently");
        }
    }
    if (audio->open_) {
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(1);
        // Channels 1 to 31, so at most 31 clips and loops sound at once beside the engine.
        Mix_GroupChannels(1, kChannels - 1, kEffectGroup);
        audio->engine_ = std::make_unique<EngineSoundSynth>(kSampleRate);
        audio->engineCarrier_ = std::make_unique<Chunk>();
        // 2048 stereo frames, about 46 ms at 44.1 kHz.
        audio->engineCarrier_->pcm.assign(2 * 2048, 0);
        audio->engineCarrier_->chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(audio->engineCarrier_->pcm.data()),
                              static_cast<Uint32>(audio->engineCarrier_->pcm.size() * sizeof(std::int16_t)));
        Mix_RegisterEffect(kEngineChannel, &SdlAudio::engineEffect, nullptr, audio.get());
    }
    return audio;
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        return;
    }
    // Order matters: playback stops and the effect is dropped before the buffers and the synth
    // they read go away, and the chunks are freed while the mixer is still open.
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(kEngineChannel);
    chunks_.clear();
    engineCarrier_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::engineEffect(int, void* stream, int bytes, void* self) {
    auto* audio = static_cast<SdlAudio*>(self);
    // A stereo frame is two 16-bit samples, so 4096 bytes are 1024 frames.
    audio->engine_->render(static_cast<std::int16_t*>(stream), bytes / 4);
}

SdlAudio::Chunk* SdlAudio::chunkFor(const ClipPtr& clip) {
    auto& slot = chunks_[clip.get()];
    if (!slot) {
        slot = std::make_unique<Chunk>();
        // Nearest-sample resampling to the device rate; clips are made at 44.1 kHz already.
        const double step = static_cast<double>(clip->sampleRate) / kSampleRate;
        // A 22050 Hz clip has step 0.5: 1000 source frames become 2000, and output frames 2 and 3
        // both read source frame 1.
        const auto frames = static_cast<std::size_t>(static_cast<double>(clip->frames()) / step);
        slot->pcm.resize(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            // Callers reject empty clips beforehand; with no frames the subtraction would wrap
            // around.
            const std::size_t src =
                std::min(clip->frames() - 1, static_cast<std::size_t>(static_cast<double>(i) * step));
            for (int c = 0; c < 2; ++c) {
                // A mono clip feeds both sides from its single channel.
                const float s = clip->samples[src * clip->channels + std::min(c, clip->channels - 1)];
                slot->pcm[2 * i + c] =
                    static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            }
        }
        slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->pcm.data()),
                                        static_cast<Uint32>(slot->pcm.size() * sizeof(std::int16_t)));
    }
    return slot.get();
}

int SdlAudio::freeChannel() {
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) {
        // Every channel busy: take over the oldest one-shot, never a loop.
        channel = Mix_GroupOldest(kEffectGroup);
        for (const auto& [voice, loopChannel] : loops_) {
            if (loopChannel == channel) {
                return -1;
            }
        }
        Mix_HaltChannel(channel);
    }
    return channel;
}

void SdlAudio::playOneShot(const ClipPtr& clip, float volume) {
    if (!open_ || !clip || clip->frames() == 0) {
        return;
    }
    Chunk* chunk = chunkFor(clip);
    const int channel = freeChannel();
    if (channel < 0) {
        return;
    }
    // A channel keeps the volume of its last user, so the new one is set before the sound starts.
    Mix_Volume(channel, mixVolume(volume));
    Mix_PlayChannel(channel, chunk->chunk, 0);
}

AudioBackend::VoiceId SdlAudio::startLoop(const ClipPtr& clip, float volume) {
    if (!open_ || !clip || clip->frames() == 0) {
        return 0;
    }
    Chunk* chunk = chunkFor(clip);
    const int channel = freeChannel();
    if (channel < 0) {
        return 0;
    }
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk->chunk, -1) < 0) {
        return 0;
    }
    // Numbers count up from 1 and are not handed out again, so an old voice cannot affect a later
    // loop on the same channel, and 0 stays free to mean no loop.
    const VoiceId voice = nextVoice_++;
    loops_[voice] = channel;
    return voice;
}

void SdlAudio::setLoopVolume(VoiceId voice, float volume) {
    if (auto it = loops_.find(voice); it != loops_.end()) {
        Mix_Volume(it->second, mixVolume(volume));
    }
}

void SdlAudio::stopLoop(VoiceId voice) {
    if (auto it = loops_.find(voice); it != loops_.end()) {
        Mix_HaltChannel(it->second);
        loops_.erase(it);
    }
}

void SdlAudio::setMasterVolume(float volume) {
    if (open_) {
        Mix_MasterVolume(mixVolume(volume));
    }
}

void SdlAudio::setEngineRunning(bool running) {
    if (!open_ || running == engineRunning_) {
        return;
    }
    engineRunning_ = running;
    if (running) {
        Mix_PlayChannel(kEngineChannel, engineCarrier_->chunk, -1);
    } else {
        Mix_HaltChannel(kEngineChannel);
    }
}

void SdlAudio::setEngineInput(float rpm, float pitch, float volume) {
    if (!open_) {
        return;
    }
    // Accepted while the engine is stopped as well, so the values are ready when it starts.
    engine_->setInput(rpm, pitch);
    Mix_Volume(kEngineChannel, mixVolume(volume));
}

} // namespace engine
