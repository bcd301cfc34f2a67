#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Waits for a frame's time closer than a plain sleep keeps to it: a sleeper wakes up when the
/// scheduler gets to it, a few milliseconds late on a busy machine, so the pacer sleeps to a margin
/// before the time and yields the thread for the rest. The margin follows how late its sleeps woke
/// up lately, between `kLeastMargin` and `kMostMargin`, so a quiet machine spins little.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kLeastMargin = std::chrono::microseconds(250);
    static constexpr Clock::duration kMostMargin = std::chrono::milliseconds(2);

    struct Hooks {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
        std::function<void()> yield;
    };
    /// The real clock, sleep and yield.
    FramePacer();
    /// Stand-ins for the clock, the sleep and the yield (for tests).
    explicit FramePacer(Hooks hooks);

    /// Returns at `time` or, when the thread was kept from running, as soon after it as it can.
    void waitUntil(Clock::time_point time);
    Clock::duration margin() const { return margin_; }

private:
    Hooks hooks_;
    Clock::duration margin_ = kLeastMargin;
};

} // namespace engine
