#pragma once

#include <cstdint>

namespace engine {

/// Clocks of one World. All game code reads time here; nothing reads the system clock itself.
struct Time {
    /// The physics step: 1/60 s, one step per frame at the target frame rate.
    static constexpr float kDefaultFixedDeltaTime = 1.0f / 60.0f;

    /// Length of the current frame in game time; inside a physics step it is the physics step length.
    float deltaTime = 0;
    /// Length of the current frame in real time, whatever the time scale.
    float unscaledDeltaTime = 0;
    /// How fast game time runs against real time; 0 stops it (the app is covered).
    float timeScale = 1;
    /// Length of one physics step.
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    /// Game seconds since the world started (at the current frame or physics step).
    double time = 0;
    /// Real seconds since the world started, from the world's real clock.
    double realtimeSinceStartup = 0;
    /// Number of frames started so far.
    std::uint64_t frameCount = 0;
    /// True while physics steps run.
    bool inFixedStep = false;
};

} // namespace engine
