/*
 * Steps the world until the frame limit, a quit request or the callback ends the run, counting the
 * frame on which the callback stopped it.
 */
#include "engine/core/headless_loop.h"

#include "engine/core/world.h"

namespace engine {

std::uint64_t runHeadless(World& world, std::uint64_t frames, float frameSeconds,
                          const std::function<bool(World&)>& onFrame) {
    std::uint64_t ran = 0;
    while (ran < frames && !world.quitRequested()) {
        world.step(frameSeconds);
        ++ran;
        if (onFrame && !onFrame(world)) {
            break;
        }
    }
    return ran;
}

} // namespace engine
