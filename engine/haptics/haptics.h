#pragma once

#include <memory>
#include <vector>

namespace engine {

/// Strengths of a haptic tap.
enum class HapticStyle { LightImpact, MediumImpact };

/// The haptic-feedback device: one tap of a style per call.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// One feedback tap.
    virtual void impact(HapticStyle style) = 0;
};

/// Haptics that do nothing (no device).
class NullHaptics final : public Haptics {
public:
    void impact(HapticStyle) override {}
};

/// Remembers every tap, for tests.
class RecordingHaptics final : public Haptics {
public:
    void impact(HapticStyle style) override { taps_.push_back(style); }
    const std::vector<HapticStyle>& taps() const { return taps_; }

private:
    std::vector<HapticStyle> taps_;
};

/// The process-wide haptics; nothing happens until a device is installed.
Haptics& haptics();
/// Makes `device` the process-wide haptics (null: none). Returns the previous one.
std::unique_ptr<Haptics> installHaptics(std::unique_ptr<Haptics> device);

} // namespace engine
