#include "engine/audio/audio_system.h"

namespace engine {

AudioBackend* audioOf(World& world) {
    auto* system = world.system<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

} // namespace engine
