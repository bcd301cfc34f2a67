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

private:
    std::unique_ptr<AudioBackend> backend_;
};

/// The backend of the world's AudioSystem, or null when the world has none.
AudioBackend* audioOf(World& world);

} // namespace engine
