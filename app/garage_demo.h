#pragma once

#include "engine/platform_sdl/sdl_app.h"

#include <cstdint>
#include <filesystem>
#include <string>

/// What the garage demo shows and where.
struct GarageDemoOptions {
    /// The window, or the offscreen target when `window.headless`.
    engine::SdlApp::Options window;
    /// "normal", "video" or "vip" (a garage page), "offer", "gift", or "road-normal", "road-video",
    /// "road-vip" (the taxi on the road wearing a car of that kind).
    std::string view = "normal";
    /// Where content/ and assets/ are.
    std::filesystem::path contentDir = ".";
    /// Frames to run (0: until the window closes, or 120 offscreen).
    std::uint64_t frames = 0;
    /// Written after the last frame when not empty.
    std::string screenshot;
};

/// The garage screens on their own, served by the desktop advert host, in memory-only progress.
int runGarageDemo(const GarageDemoOptions& options);
