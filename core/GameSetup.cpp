#include "core/GameSetup.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "level/content/LevelContent.h"
#include "taxi/CarChanger.h"
#include "text/LangMgr.h"

GameData GameData::load(const std::filesystem::path& root, ContentErrors& errors) {
    const std::filesystem::path artDir = root / "assets" / "art";
    LangMgr::Instance().load(root / "content" / "words.json", errors);
    GameData data{LevelContent::load(root, errors), ScreenArt::load(artDir, errors),
                  CarCatalogue::load(root, errors), GarageArt::load(artDir, errors)};
    if (data.content && errors.empty()) {
        // A fault only the cross-checks see (a road that does not chain, a crossing code without its
        // template) stops the game here too, not when that level is built.
        data.content->check(errors);
    }
    if (data.content) {
        // The taxi comes with every car of the catalogue and puts on the selected one when it wakes.
        engine::Template& taxi = data.content->car;
        taxi.build = [build = taxi.build, cars = data.cars.get()](engine::GameObject& taxiObject) {
            build(taxiObject);
            if (auto* changer = taxiObject.getComponent<CarChanger>()) {
                cars->dress(*changer, taxiObject);
            }
        };
    }
    return data;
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
        // A phone game: on a window wider than a 3:4 tablet it stands in a portrait column.
        world.addSystem<engine::Renderer>(world, target).widestShape = 3.0f / 4.0f;
    }
}
