/*
 * Keeps one process-wide device behind a pointer that falls back to a do-nothing device, so
 * callers need no null check.
 */
#include "engine/haptics/haptics.h"

namespace engine {

namespace {
std::unique_ptr<Haptics>& installed() {
    static std::unique_ptr<Haptics> device = std::make_unique<NullHaptics>();
    return device;
}
} // namespace

Haptics& haptics() {
    return *installed();
}

// References obtained earlier still point to the returned device.
std::unique_ptr<Haptics> installHaptics(std::unique_ptr<Haptics> device) {
    auto previous = std::move(installed());
    installed() = device ? std::move(device) : std::make_unique<NullHaptics>();
    return previous;
}

} // namespace engine
