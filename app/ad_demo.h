#pragma once

#include "engine/platform_sdl/sdl_app.h"

#include <cstdint>
#include <string>

/// What the advert demo screen is asked to do.
struct AdDemoOptions {
    /// The window, or the offscreen target when `window.headless`.
    engine::SdlApp::Options window;
    /// Frames to run (0: until the window closes, or 600 offscreen).
    std::uint64_t frames = 0;
    /// Press the demo's video button at the first frame.
    bool autoRequest = false;
    /// Written after the last frame when not empty.
    std::string screenshot;
};

/// A small screen with a "watch video" button and a reward counter, served by the desktop advert host.
int runAdDemo(const AdDemoOptions& options);
