#pragma once

namespace engine {

/// Process-wide settings of the running application that the front end's loop follows.
class Application {
public:
    /// Frames per second the loop aims at (default 60).
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }

private:
    static inline int targetFrameRate_ = 60;
};

} // namespace engine
