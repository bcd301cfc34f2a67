#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

#include <memory>

namespace engine {

/// The World's sound output: holds the backend that audio sources and the engine-sound player use.
/// Install it with `world.addSystem<AudioSystem>(backend)`; without it every source stays silent.
class AudioSystem final : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

    AudioBackend& backend() { return *backend_; }

    /// The player's master volume (0 to 1, clamped); kept while muted.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    /// Silences everything, or restores the master volume.
    void setMuted(bool muted);
    bool muted() const { return muted_; }
    /// Silences everything while something else holds the screen (an advert), whatever the player's
    /// mute; the master volume comes back when it goes.
    void setCovered(bool covered);
    bool covered() const { return covered_; }

private:
    void apply();

    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    bool muted_ = false;
    bool covered_ = false;
};

/// The backend of the world's AudioSystem, or null when the world has none.
AudioBackend* audioOf(World& world);

} // namespace engine
