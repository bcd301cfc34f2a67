#pragma once

#include "engine/audio/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::synth {

// Building blocks for making sounds offline: oscillators, noise, envelopes, filters and a mix buffer.

/// Waveforms of `Osc`.
enum class Wave { Sine, Triangle, Saw, Square };

/// A phase-accumulating oscillator; band-limited enough for sound effects (saw and square are
/// softened with a polyBLEP step).
class Osc {
public:
    Osc(Wave wave, float sampleRate) : wave_(wave), sr_(sampleRate) {}
    /// Next sample at `frequency` Hz.
    float next(float frequency);
    void setPhase(float phase) { phase_ = phase; }

private:
    Wave wave_;
    float sr_;
    float phase_ = 0;
};

/// Deterministic white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed = 22222u) : state_(seed ? seed : 1u) {}
    float next();
    /// A uniform float in [0, 1).
    float uniform();

private:
    std::uint32_t state_;
};

/// A two-pole filter (RBJ biquad).
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Peak };
    Biquad(Type type, float frequency, float q, float sampleRate, float gainDb = 0);
    /// Retunes the filter, keeping its state (for sweeps).
    void set(float frequency, float q, float gainDb = 0);
    float process(float x);

private:
    Type type_;
    float sr_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Attack-hold-exponential-decay envelope value at time `t` seconds (0 before 0).
float env(float t, float attack, float decay, float hold = 0);
/// Attack-sustain-release envelope for a note of `length` seconds.
float asr(float t, float attack, float length, float release);
/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midi);
/// One full turn in radians, for phases.
inline constexpr float kTwoPi = 6.28318530718f;
/// A pure sine of `frequency` Hz at time `t` seconds.
inline float sine(float t, float frequency) {
    return std::sin(kTwoPi * frequency * t);
}

/// A mono or stereo float buffer that voices are added into, then turned into a clip.
class Buffer {
public:
    Buffer(float seconds, int channels = 1, int sampleRate = 44100);

    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    /// Adds `render(t)` (t in seconds from the voice start) over `length` seconds from `start`,
    /// panned (-1 left .. 1 right) on stereo buffers. With `wrap`, samples past the end wrap to the
    /// start (for seamless loops).
    void add(float start, float length, const std::function<float(float)>& render, float gain = 1,
             float pan = 0, bool wrap = false);
    /// Adds every sample of `other`, a buffer of the same length and channels.
    void mix(const Buffer& other);
    /// Applies `fn` to every sample of every channel, in order.
    void process(const std::function<float(float)>& fn);
    /// Scales so that the loudest sample reaches `peak`.
    void normalize(float peak);
    /// Fades in and out linearly over the given seconds (removes clicks at the ends).
    void fade(float in, float out);
    ClipPtr toClip(std::string name) const;

private:
    int sampleRate_;
    int channels_;
    std::size_t frames_;
    std::vector<float> data_;
};

} // namespace engine::synth
