#pragma once

#include "garage/CarCatalogue.h"
#include "garage/GarageArt.h"
#include "screens/ScreenArt.h"

#include <filesystem>
#include <memory>

struct SDL_Renderer;

namespace engine {
class AudioBackend;
class World;
} // namespace engine

class ContentErrors;
class LevelContent;

/// The game's data, loaded once per process: the level content, the interface art of the screens and
/// of the garage, and the car catalogue.
struct GameData {
    std::unique_ptr<LevelContent> content;
    ScreenArt art;
    std::unique_ptr<CarCatalogue> cars;
    GarageArt garageArt;

    /// Loads everything under `root` (the folder that holds content/ and assets/) and cross-checks the
    /// level content; faults go into `errors`, and the data is null when the content could not be read
    /// at all.
    static GameData load(const std::filesystem::path& root, ContentErrors& errors);
};

/// Installs the engine systems the game scenes rely on, in the order they must come: input, interface
/// events, physics, then sound (when `audio` is given) and drawing (when `target` is given).
void installGameSystems(engine::World& world, SDL_Renderer* target,
                        std::unique_ptr<engine::AudioBackend> audio);
