#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

/// Synthesises a small four-cylinder petrol engine in real time: firing pulses at two per revolution,
/// shaped by exhaust and body resonances, with combustion noise and cycle-to-cycle variation. The
/// revolutions are set from the game thread and followed smoothly on the audio thread.
class EngineSoundSynth {
public:
    explicit EngineSoundSynth(int sampleRate);

    /// Target revolutions per minute and pitch factor (1 = natural); safe from any thread.
    void setInput(float rpm, float pitch);
    /// Renders `frames` stereo frames of interleaved 16-bit samples, replacing what `out` held.
    void render(std::int16_t* out, int frames);
    /// Renders mono float samples in [-1, 1] (same sound; for tests and offline rendering).
    void renderFloat(float* out, int frames);

private:
    float next();

    float sampleRate_;
    std::atomic<float> targetRpm_{900};
    std::atomic<float> targetPitch_{1};
    float rpm_ = 900;
    float phase_ = 0;    // 0..1 within one firing interval
    int cylinder_ = 0;   // which cylinder fires next, for the per-cylinder variation
    float strength_ = 1; // loudness of the current firing
    std::uint32_t noise_ = 0x1234567u;
    // Filter states: exhaust resonance, body resonance, output low-pass, DC blocker.
    float r1a_ = 0, r1b_ = 0, r2a_ = 0, r2b_ = 0, lp_ = 0, dcIn_ = 0, dcOut_ = 0;
};

} // namespace engine
