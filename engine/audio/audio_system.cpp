/*
 * Folds the player's volume, the mute and the cover into one master gain, recomputed from all
 * three on each change, so lifting one silence leaves the other in force.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

namespace engine {

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    apply();
}

void AudioSystem::setMuted(bool muted) {
    muted_ = muted;
    apply();
}

void AudioSystem::setCovered(bool covered) {
    covered_ = covered;
    apply();
}

void AudioSystem::apply() {
    backend_->setMasterVolume(muted_ || covered_ ? 0.0f : masterVolume_);
}

AudioBackend* audioOf(World& world) {
    auto* system = world.system<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

} // namespace engine
