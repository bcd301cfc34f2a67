#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate, mono or stereo.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    /// Number of sample frames (one sample per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    /// Length in seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
};

/// Clips are shared by every source that plays them and never change once built.
using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
