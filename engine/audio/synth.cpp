/*
 * Makes and shapes samples one at a time: oscillators, noise and filters carry state between
 * calls, while the envelopes depend only on their arguments. A Buffer sums voices by calling their
 * render function frame by frame, can then be processed, normalized and faded as a whole, and is
 * finally handed over as a clip. Adding and mixing do not limit the sum, so the level has to be
 * settled afterwards.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

// Smooths the jump of a saw or square at phase `t` (polyBLEP).
float blep(float t, float dt) {
    // `dt` is the phase step per sample, so only the samples right beside the jump are corrected.
    // At t = 0 the result is -1, which moves a saw from -1 to 0, the middle of its jump. With dt =
    // 0 neither branch runs, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

float Osc::next(float frequency) {
    // At most half a cycle per sample, so the single subtraction below is enough to keep the phase
    // under 1.
    const float dt = std::clamp(frequency / sr_, 0.0f, 0.5f);
    float out = 0;
    switch (wave_) {
    case Wave::Sine:
        out = std::sin(kTwoPi * phase_);
        break;
    case Wave::Triangle:
        out = 4.0f * std::abs(phase_ - 0.5f) - 1.0f;
        break;
    case Wave::Saw:
        out = 2.0f * phase_ - 1.0f - blep(phase_, dt);
        break;
    case Wave::Square: {
        out = phase_ < 0.5f ? 1.0f : -1.0f;
        out += blep(phase_, dt);
        // The square falls at phase 0.5; the half-turn shift brings that edge to 0, where blep
        // expects it.
        out -= blep(std::fmod(phase_ + 0.5f, 1.0f), dt);
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) {
        phase_ -= 1.0f;
    }
    return out;
}

float Noise::uniform() {
    // A zero state would stay zero through these shifts, which is why the constructor replaces a
    // zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The upper 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
    // rounds to 1.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Noise::next() {
    return uniform() * 2.0f - 1.0f;
}

Biquad::Biquad(Type type, float frequency, float q, float sampleRate, float gainDb)
    : type_(type), sr_(sampleRate) {
    set(frequency, q, gainDb);
}

void Biquad::set(float frequency, float q, float gainDb) {
    // The upper limit, 19845 Hz at 44.1 kHz, stays below half the sample rate, which keeps the
    // sine and so `alpha` positive.
    const float f = std::clamp(frequency, 10.0f, sr_ * 0.45f);
    const float w = kTwoPi * f / sr_;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type_) {
    case Type::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::BandPass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
        break;
    case Type::Peak: {
        // The root of the linear gain, applied once above and once below the fraction: +12 dB
        // gives about 2, and about 4 at the centre frequency.
        const float a = std::pow(10.0f, gainDb / 40.0f);
        b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
        a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
        break;
    }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // Older values move first, or the newer ones would overwrite them.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
}

float env(float t, float attack, float decay, float hold) {
    if (t < 0) {
        return 0;
    }
    // An attack of 0 never enters this branch, so it cannot divide by zero.
    if (t < attack) {
        return t / attack;
    }
    t -= attack;
    if (t < hold) {
        return 1;
    }
    // Past 18 time constants the tail is below 2e-8, far under the 16-bit step: it is silence.
    const float constants = (t - hold) / std::max(decay, 1e-4f);
    // With attack 0.01, hold 0.1 and decay 0.2, t = 0.31 is one time constant into the tail and
    // gives about 0.37.
    return constants > 18 ? 0 : std::exp(-constants);
}

float asr(float t, float attack, float length, float release) {
    if (t < 0 || t > length + release) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    if (t <= length) {
        return 1;
    }
    // `length` includes the attack, and the release comes after it: with length 1 and release 0.5,
    // t = 1.25 gives 0.5.
    return 1.0f - (t - length) / release;
}

float noteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

Buffer::Buffer(float seconds, int channels, int sampleRate)
    : sampleRate_(sampleRate), channels_(channels),
      frames_(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate))),
      data_(frames_ * static_cast<std::size_t>(channels), 0.0f) {}

void Buffer::add(float start, float length, const std::function<float(float)>& render, float gain, float pan,
                 bool wrap) {
    const auto first = static_cast<long>(std::lround(start * static_cast<float>(sampleRate_)));
    const auto count = static_cast<long>(length * static_cast<float>(sampleRate_));
    // Equal-power panning scaled so that the centre leaves both sides at 1; hard left gives about
    // 1.41 and 0.
    const float left = channels_ == 2 ? std::sqrt(0.5f * (1.0f - pan)) * std::sqrt(2.0f) : 1.0f;
    const float right = channels_ == 2 ? std::sqrt(0.5f * (1.0f + pan)) * std::sqrt(2.0f) : 1.0f;
    const auto total = static_cast<long>(frames_);
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) {
            // The remainder keeps the sign of a negative position, hence the second step: -3 in
            // 100 frames becomes 97.
            at = ((at % total) + total) % total;
        } else if (at < 0 || at >= total) {
            // `render` is not called for skipped frames, so one that keeps state does not advance
            // over them.
            continue;
        }
        const float s = render(static_cast<float>(i) / static_cast<float>(sampleRate_)) * gain;
        if (channels_ == 2) {
            data_[2 * at] += s * left;
            data_[2 * at + 1] += s * right;
        } else {
            data_[at] += s;
        }
    }
}

void Buffer::process(const std::function<float(float)>& fn) {
    for (float& s : data_) {
        // Stereo samples alternate left and right, so a function with memory, such as a filter,
        // would carry one side into the other.
        s = fn(s);
    }
}

void Buffer::normalize(float peak) {
    float max = 0;
    for (float s : data_) {
        max = std::max(max, std::abs(s));
    }
    // A silent buffer is left alone, as there is nothing to scale.
    if (max > 0) {
        const float k = peak / max;
        for (float& s : data_) {
            s *= k;
        }
    }
}

void Buffer::fade(float in, float out) {
    const auto inFrames = static_cast<std::size_t>(in * static_cast<float>(sampleRate_));
    const auto outFrames = static_cast<std::size_t>(out * static_cast<float>(sampleRate_));
    for (std::size_t f = 0; f < frames_; ++f) {
        float g = 1;
        if (f < inFrames) {
            g = static_cast<float>(f) / static_cast<float>(inFrames);
        }
        // Written as a sum because `frames_ - outFrames` would wrap around when the fade is longer
        // than the buffer.
        if (f + outFrames >= frames_ && outFrames > 0) {
            // The last frame gets 1/outFrames, not 0; where both fades overlap, the smaller gain
            // wins.
            g = std::min(g, static_cast<float>(frames_ - f) / static_cast<float>(outFrames));
        }
        for (int c = 0; c < channels_; ++c) {
            data_[f * channels_ + c] *= g;
        }
    }
}

void Buffer::mix(const Buffer& other) {
    const std::size_t n = std::min(data_.size(), other.data_.size());
    for (std::size_t i = 0; i < n; ++i) {
        data_[i] += other.data_[i];
    }
}

ClipPtr Buffer::toClip(std::string name) const {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate_;
    clip->channels = channels_;
    clip->samples = data_;
    return clip;
}

} // namespace engine::synth
