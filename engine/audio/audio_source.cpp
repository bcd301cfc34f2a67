/*
 * Plays a clip once or as a loop through the world's audio backend, doing nothing when there is
 * none; `voice_` is the running loop, 0 when none runs.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"

#include <algorithm>

namespace engine {

void AudioSource::playOneShot(const ClipPtr& oneShot, float volumeScale) {
    AudioBackend* out = audioOf(world());
    if (out && oneShot && isActiveAndEnabled()) {
        out->playOneShot(oneShot, std::clamp(volumeScale, 0.0f, 1.0f) * volume_);
    }
}

void AudioSource::play() {
    if (!loop) {
        playOneShot(clip);
        return;
    }
    AudioBackend* out = audioOf(world());
    // A loop already running is left alone, so repeated calls never stack voices.
    if (!out || !clip || voice_ != 0 || !isActiveAndEnabled()) {
        return;
    }
    voice_ = out->startLoop(clip, volume_);
}

void AudioSource::stop() {
    if (voice_ == 0) {
        return;
    }
    if (AudioBackend* out = audioOf(world())) {
        out->stopLoop(voice_);
    }
    // Cleared even without a backend, so a later `play` can start afresh.
    voice_ = 0;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Only a running loop follows the change; one-shots keep the volume they started with.
    if (voice_ != 0) {
        if (AudioBackend* out = audioOf(world())) {
            out->setLoopVolume(voice_, volume_);
        }
    }
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

} // namespace engine
