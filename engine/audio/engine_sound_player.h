#pragma once

#include "engine/core/component.h"

#include <functional>

namespace engine {

/// The engine-sound player: while enabled it sounds the synthesised engine, fed after every frame with the
/// revolutions and pitch that `reading` returns. Disabled, it is silent.
class EngineSoundPlayer final : public Component {
public:
    /// What the player reads each frame.
    struct Reading {
        int rpm = 900;
        float pitch = 1;
    };

    /// Source of the revolutions and pitch; without one the engine idles at 900 rpm.
    std::function<Reading()> reading;
    /// Loudness of the engine in the mix, 0 to 1.
    float volume = 0.5f;

    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void feed();
};

} // namespace engine
