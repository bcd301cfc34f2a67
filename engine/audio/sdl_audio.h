#pragma once

#include "engine/audio/audio_backend.h"

#include <map>
#include <memory>

namespace engine {

class EngineSoundSynth;

/// Sound through SDL2_mixer at 44.1 kHz, 16-bit stereo. Without a usable sound device it retries with
/// SDL's dummy driver and runs silently, saying so once in the log; it never fails. `SDL_AUDIODRIVER=disk`
/// writes the mixed output to `SDL_DISKAUDIOFILE` in real time.
class SdlAudio final : public AudioBackend {
public:
    /// Opens the device; always returns a working backend (silent if no device could be opened).
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playOneShot(const ClipPtr& clip, float volume) override;
    VoiceId startLoop(const ClipPtr& clip, float volume) override;
    void setLoopVolume(VoiceId voice, float volume) override;
    void stopLoop(VoiceId voice) override;
    void setEngineRunning(bool running) override;
    void setEngineInput(float rpm, float pitch, float volume) override;
    void setMasterVolume(float volume) override;
    bool silent() const override { return silent_; }
    /// True when the mixer is open (a real device or the dummy driver).
    bool mixing() const { return open_; }

    /// The output sample rate.
    static constexpr int kSampleRate = 44100;

private:
    struct Chunk;
    SdlAudio() = default;
    Chunk* chunkFor(const ClipPtr& clip);
    int freeChannel();
    static void engineEffect(int channel, void* stream, int bytes, void* self);

    bool open_ = false;
    bool silent_ = true;
    bool engineRunning_ = false;
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    std::map<VoiceId, int> loops_; // voice -> mixer channel
    VoiceId nextVoice_ = 1;
    std::unique_ptr<Chunk> engineCarrier_; // silent loop the engine sound is written over
    std::unique_ptr<EngineSoundSynth> engine_;
};

} // namespace engine
