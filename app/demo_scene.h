#pragma once

#include <filesystem>

namespace engine {
class World;
}

/// A small scene that shows the art pipeline: road pieces, the taxi, a traffic car, a HUD panel
/// with Chinese text and an emoji, and a button. `artDir` holds the SVG art.
void buildDemoScene(engine::World& world, const std::filesystem::path& artDir);

#include "engine/platform_sdl/sdl_app.h"

#include <string>

/// Shows the demo scene: offscreen into `screenshot` when it is set, otherwise in a window until closed.
int runDemo(engine::SdlApp::Options options, const std::string& screenshot);
