#include "engine/audio/engine_sound_synth.h"

#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Cylinders differ a little in how hard they fire; this gives the engine its uneven, lumpy voice.
constexpr float kCylinderStrength[4] = {1.0f, 0.84f, 0.95f, 0.78f};

// One step of a state-variable resonator; returns the band-pass output.
float resonate(float x, float& low, float& band, float coeff, float damping) {
    low += coeff * band;
    const float high = x - low - damping * band;
    band += coeff * high;
    return band;
}

} // namespace

EngineSoundSynth::EngineSoundSynth(int sampleRate) : sampleRate_(static_cast<float>(sampleRate)) {}

void EngineSoundSynth::setInput(float rpm, float pitch) {
    targetRpm_.store(std::clamp(rpm, 300.0f, 9000.0f), std::memory_order_relaxed);
    targetPitch_.store(std::clamp(pitch, 0.25f, 4.0f), std::memory_order_relaxed);
}

float EngineSoundSynth::next() {
    // Follow the revolutions with a 60 ms lag so frame-sized steps become a smooth glide.
    const float target = targetRpm_.load(std::memory_order_relaxed);
    rpm_ += (target - rpm_) * (1.0f - std::exp(-1.0f / (0.06f * sampleRate_)));
    const float pitch = targetPitch_.load(std::memory_order_relaxed);
    const float firing = rpm_ / 60.0f * 2.0f * pitch; // four cylinders, four strokes

    noise_ = noise_ * 1664525u + 1013904223u;
    const float white = static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;

    phase_ += firing / sampleRate_;
    if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        cylinder_ = (cylinder_ + 1) % 4;
        strength_ = kCylinderStrength[cylinder_] * (0.9f + 0.2f * (white * 0.5f + 0.5f));
    }

    // The pressure pulse of one firing: a quick rise and an exponential fall within the interval.
    const float p = phase_;
    const float pulse = strength_ * (1.0f - std::exp(-p * 40.0f)) * std::exp(-p * 7.0f);
    const float rumble = white * std::exp(-p * 12.0f) * strength_;

    const float load = std::clamp((rpm_ - 900.0f) / 6100.0f, 0.0f, 1.0f);
    const float exhaust =
        resonate(pulse + 0.15f * rumble, r1a_, r1b_, synth::kTwoPi * 140.0f / sampleRate_, 0.7f);
    const float body = resonate(pulse + 0.35f * rumble, r2a_, r2b_,
                                synth::kTwoPi * (520.0f + 260.0f * load) / sampleRate_, 0.35f);
    const float cutoff = 300.0f + 1500.0f * load;
    lp_ += (pulse + 0.1f * rumble - lp_) * (1.0f - std::exp(-synth::kTwoPi * cutoff / sampleRate_));

    float y = 0.9f * lp_ + 0.55f * exhaust + (0.12f + 0.2f * load) * body;
    // Remove the pulses' DC and round the peaks off like a muffler would.
    const float dc = y - dcIn_ + 0.995f * dcOut_;
    dcIn_ = y;
    dcOut_ = dc;
    return std::tanh(2.2f * dc) * (0.55f + 0.3f * load);
}

void EngineSoundSynth::render(std::int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(next(), -1.0f, 1.0f) * 32767.0f));
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
}

void EngineSoundSynth::renderFloat(float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        out[i] = next();
    }
}

} // namespace engine
