/*
 * Drives the backend's engine voice from the component callbacks, looking the backend up each
 * time, so a world without an audio system is simply skipped.
 */
#include "engine/audio/engine_sound_player.h"

#include "engine/audio/audio_system.h"

namespace engine {

void EngineSoundPlayer::onEnable() {
    if (AudioBackend* out = audioOf(world())) {
        // Fed first, so the engine starts with current input.
        feed();
        out->setEngineRunning(true);
    }
}

void EngineSoundPlayer::lateUpdate() {
    feed();
}

void EngineSoundPlayer::onDisable() {
    if (AudioBackend* out = audioOf(world())) {
        out->setEngineRunning(false);
    }
}

void EngineSoundPlayer::feed() {
    AudioBackend* out = audioOf(world());
    if (!out) {
        return;
    }
    const Reading r = reading ? reading() : Reading{};
    out->setEngineInput(static_cast<float>(r.rpm), r.pitch, volume);
}

} // namespace engine
