/*
 * Shows one garage view, or the taxi on a road in a chosen car, without starting a game.
 * runGarageDemo loads the catalogue and art, checks the view name and opens the app. It installs
 * an in-memory store, which prepareStore fills with the cars and cash that the view needs. Only
 * then are the road, the taxi and, for views not starting with "road-", the garage screens built,
 * since what they show follows from that store. The frame loop and the optional screenshot come
 * last.
 */
#include "app/garage_demo.h"

#include "app/demo_frame.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/desktop_host.h"
#include "engine/store/pref_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "garage/CarCatalogue.h"
#include "garage/GarageArt.h"
#include "garage/GarageControl.h"
#include "garage/GarageScreens.h"
#include "garage/VIPCommandLine.h"
#include "platform/AdsManagerInfo.h"
#include "shared/ContentErrors.h"
#include "taxi/CarChanger.h"
#include "taxi/TargetWalker.h"

#include <algorithm>
#include <cstdio>

namespace {

/// The taxi as the garage dresses it: body, shadow, bottom light and the car changer.
void buildTaxi(engine::World& world, const CarCatalogue& catalogue, bool lightsOn) {
    engine::GameObject& car = world.createObject("Car");
    car.setTag("Car");
    car.transform().setPosition({0.8f, -1.5f, 0});
    car.addComponent<engine::SpriteRenderer>().setSortingOrder(5);
    auto& walker = car.addComponent<TargetWalker>();
    // The walker is here to hold the shadow, light and sprite that the car changer works with;
    // disabled, it does not drive the taxi.
    walker.setEnabled(false);
    // Shadow and light are children of the car, so their offsets are local and they follow it. The
    // sorting orders stack light (3), shadow (4) and body (5).
    walker.CarShadow = world.createObject("CarShadow", &car.transform());
    walker.CarShadow->transform().setLocalPosition({0.1f, -0.16f, 0});
    walker.CarShadow->addComponent<engine::SpriteRenderer>().setSortingOrder(4);
    walker.CarLightShadow = world.createObject("CarLightShadow", &car.transform());
    walker.CarLightShadow->transform().setLocalScale({1.8f, 3.0f, 1});
    auto& glow = walker.CarLightShadow->addComponent<engine::SpriteRenderer>(engine::Sprite::softDisc(), 3);
    glow.color = engine::Color::hex(0xFFF7D1, 0.8f);
    auto& changer = car.addComponent<CarChanger>();
    changer.Car = walker;
    // Order matters: the changer gets its walker, then dress fills it from the catalogue, and only
    // then does ChangeCar put the car on.
    catalogue.dress(changer, car);
    changer.ChangeCar();
    if (lightsOn) {
        // Done after ChangeCar, so that the lights-on body replaces the sprite chosen there and
        // not the other way round.
        car.getComponent<engine::SpriteRenderer>()->sprite = walker.LightOnSprite;
    }
    walker.CarLightShadow->setActive(lightsOn);
}

void buildRoad(engine::World& world, const std::filesystem::path& artDir) {
    auto& camera = world.createObject("Main Camera").addComponent<engine::Camera>();
    camera.orthographicSize = 5;
    const engine::Sprite road = engine::Sprite::fromSvgFile(artDir / "road_straight.svg");
    for (int i = -3; i <= 3; ++i) {
        world.createObject("Road").transform().setPosition({0, 4.0f * static_cast<float>(i), 0});
        // Picks up the road piece made on the line above, so no other object may be created
        // between the two.
        world.objects().back()->addComponent<engine::SpriteRenderer>(road, -10);
    }
}

/// Prepares the store for a view: a few owned cars, cash, and the selected car of a road view.
void prepareStore(const std::string& view) {
    // Writes to whichever store is installed, so the in-memory one must be in place first or these
    // values would land in another.
    engine::PrefStore& store = engine::prefs();
    store.setInt("Cash", view == "normal" ? 1250 : 420);
    for (int id : {3, 7, 12}) {
        store.setInt("NormalCar" + std::to_string(id), 1);
    }
    store.setInt("VideoCar1", 1);
    store.setInt("VideoRemained2", 2);
    // "offer" and "gift" match no branch: they keep the shared cash and cars above and set neither
    // a selected car nor VIP.
    if (view == "normal") {
        store.setString("CarType", "NormalCar");
        store.setInt("CarId", 3);
    } else if (view == "video" || view == "road-video") {
        store.setString("CarType", "VideoCar");
        // The garage page selects video car 1, marked as owned above, while the road view wears
        // car 0, which is marked as owned below.
        store.setInt("CarId", view == "video" ? 1 : 0);
        store.setInt("VideoCar0", 1);
    } else if (view == "vip" || view == "road-vip") {
        store.setInt("VIP", 1);
        store.setString("CarType", "VIPCar");
        store.setInt("CarId", view == "vip" ? 0 : 2);
    } else if (view == "road-normal") {
        store.setString("CarType", "NormalCar");
        store.setInt("CarId", 2);
    }
}

} // namespace

int runGarageDemo(const GarageDemoOptions& options) {
    ContentErrors errors;
    auto catalogue = CarCatalogue::load(options.contentDir, errors);
    const auto artDir = options.contentDir / "assets" / "art";
    const GarageArt art = GarageArt::load(artDir, errors);
    // Catalogue and art report into the same list before it is tested, so one run shows the faults
    // of both. Past this point the catalogue is dereferenced freely.
    if (!errors.empty()) {
        for (const std::string& message : errors.messages()) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        return 1;
    }
    // Searching backwards from position 0 can match only at the start: "road-video" passes,
    // "video" does not.
    const bool road = options.view.rfind("road-", 0) == 0;
    const char* views[] = {"normal", "video",       "vip",        "offer",
                           "gift",   "road-normal", "road-video", "road-vip"};
    // The --garage-demo option accepts the same eight names, so a new view has to be added in both
    // places as well as in prepareStore.
    if (std::find(std::begin(views), std::end(views), options.view) == std::end(views)) {
        std::fprintf(stderr, "curbside: unknown garage view %s\n", options.view.c_str());
        return 2;
    }
    auto app = engine::SdlApp::open(options.window);
    if (!app) {
        return 1;
    }
    engine::installPrefs(engine::PrefStore::inMemory());
    engine::installNativeHost(std::make_unique<engine::DesktopHost>());
    prepareStore(options.view);
    chooseLanguage(); // --lang
    engine::World world;
    auto& renderer = world.addSystem<engine::Renderer>(world, app->renderer());
    world.addSystem<engine::Input>(world);
    world.addSystem<engine::EventSystem>(world);

    world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    // Empty level templates: the manager is wanted for its VIP panels, not to run a level.
    auto& manager =
        world.createObject("GameManager").addComponent<GameManager>(GameManager::LevelTemplates{});
    world.createObject("VIP Switch").addComponent<VIPCommandLine>();
    buildRoad(world, artDir);
    buildTaxi(world, *catalogue, options.view == "road-vip");
    GarageScreens screens;
    if (!road) {
        engine::GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>().stretch();
        screens = BuildGarageScreens(world, canvas.transform(), *catalogue, art);
        // The manager must know the panels before ActivateVIPGiftPanel is called on it below.
        manager.VIPActivatePanel = screens.vipActivatePanel;
        manager.VIPGiftPanel = screens.giftPanel;
        screens.garagePanel->transform().setLocalScale({1.25f, 1.25f, 1.25f});
        // The gift view goes through the manager's own call, whereas the others switch the garage
        // panel on directly; "offer" also activates the VIP panel along with the garage.
        if (options.view == "gift") {
            manager.ActivateVIPGiftPanel();
        } else {
            screens.garagePanel->setActive(true);
            if (options.view == "offer") {
                screens.vipPanel->setActive(true);
            }
        }
    }

    // With no count given, an offscreen run takes 120 frames, or 2 s of game time, and a window
    // runs until it is closed.
    const std::uint64_t frames = options.frames ? options.frames : (app->headless() ? 120 : 0);
    for (std::uint64_t frame = 0; frames == 0 || frame < frames; ++frame) {
        if (!app->pumpEvents(world) || world.quitRequested()) {
            break;
        }
        stepDemoFrame(*app, world);
    }
    if (!options.screenshot.empty() && !renderer.savePng(options.screenshot)) {
        engine::log::error("garage demo: could not write " + options.screenshot);
        return 1;
    }
    return 0;
}
