#include "core/GameSetup.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "level/content/LevelContent.h"

GameData GameData::load(const std::filesystem::path& root, ContentErrors& errors) {
    const std::filesystem::path artDir = root / "assets" / "art";
    return GameData{LevelContent::load(root, errors), ScreenArt::load(artDir),
                    CarCatalogue::load(root, errors), artDir};
}

void installGameSystems(engine::World& world, SDL_Renderer* target,
                        std::unique_ptr<engine::AudioBackend> audio) {
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);
    world.addSystem<engine::PhysicsWorld>();
    if (audio) {
        world.addSystem<engine::AudioSystem>(std::move(audio));
    }
    if (target) {
        world.addSystem<engine::Renderer>(world, target);
    }
}
