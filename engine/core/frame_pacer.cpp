#include "engine/core/frame_pacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace engine {

FramePacer::FramePacer()
    : FramePacer(Hooks{.now = [] { return Clock::now(); },
                       .sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); },
                       .yield = [] { std::this_thread::yield(); }}) {}

FramePacer::FramePacer(Hooks hooks) : hooks_(std::move(hooks)) {}

void FramePacer::waitUntil(Clock::time_point time) {
    const Clock::time_point wake = time - margin_;
    if (hooks_.now() < wake) {
        hooks_.sleepUntil(wake);
        const Clock::duration late = hooks_.now() - wake;
        // Up at once after a late wake-up, down by about a second and a half's frames after it.
        margin_ = std::clamp(std::max(late + late / 4, margin_ - margin_ / 128), kLeastMargin, kMostMargin);
    }
    while (hooks_.now() < time) {
        hooks_.yield();
    }
}

} // namespace engine
