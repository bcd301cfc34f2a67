#pragma once

#include "garage/CarCatalogue.h"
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

/// The game's data, loaded once per process: the level content, the interface art and the car
/// catalogue.
struct GameData {
    std::unique_ptr<LevelContent> content;
    ScreenArt art;
    std::unique_ptr<CarCatalogue> cars;
    /// The interface art folder, from which the garage screens take their art.
    std::filesystem::path artDir;

    /// Loads everything under `root` (the folder that holds content/ and assets/) and cross-checks the
    /// level content; faults go into `errors`, and the data is null when the content could not be read
    /// at all.
    static GameData load(const std::filesystem::path& root, ContentErrors& errors);
};

/// Installs the engine systems the game scenes rely on, in the order they must come: input, interface
/// events, physics, then sound (when `audio` is given) and drawing (when `target` is given).
void installGameSystems(engine::World& world, SDL_Renderer* target,
                        std::unique_ptr<engine::AudioBackend> audio);
