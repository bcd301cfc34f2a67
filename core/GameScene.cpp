/*
 * Builds the game scene in dependency order and registers the two scenes with the world. The sound
 * manager, home screen, HUD and garage come first, because the level's manager is handed
 * references to them before it wakes. Sound and manager objects are created inactive, filled in,
 * then activated, so their set-up sees complete fields. The HUD links the parts: it receives the
 * translated place names, the garage panel and the start marking. Language is chosen before either
 * scene is built, since texts are looked up during building.
 */
#include "core/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/CarEngineSimulator.h"
#include "audio/SoundLibrary.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound_player.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/leaderboard_screen.h"
#include "garage/GarageControl.h"
#include "garage/GarageScreens.h"
#include "garage/VIPCommandLine.h"
#include "level/content/LevelContent.h"
#include "platform/AdsManagerInfo.h"
#include "platform/DeviceSupport.h"
#include "platform/LeaderBoardManager.h"
#include "platform/TimerManager.h"
#include "platform/UICameraControl.h"
#include "screens/GameCanvasControl.h"
#include "screens/HomePanelControl.h"
#include "screens/ScreenArt.h"
#include "screens/ScreenLayout.h"
#include "taxi/Cam.h"
#include "taxi/TargetWalker.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <utility>

AudioManager& buildSoundManager(engine::World& world, engine::Ref<TaxiState> car) {
    engine::GameObject& sound = world.createObject("AudioManager");
    // Kept inactive while the sources are added and wired. Otherwise the components could wake
    // with the fields below still unset.
    sound.setActive(false);
    auto& manager = sound.addComponent<AudioManager>();
    manager.AS = sound.addComponent<engine::AudioSource>();
    auto& music = sound.addComponent<engine::AudioSource>();
    music.loop = true;
    music.playOnAwake = true;
    manager.ASBG = music;
    // Silent until the sounds are built (the page builds them after its first frame).
    SoundLibrary::whenBuilt([to = engine::Ref<AudioManager>(manager)](const SoundLibrary& sounds) {
        // The callback may run long after this function returns, so it holds a Ref and does
        // nothing if the manager has gone by then.
        if (AudioManager* m = to.get()) {
            sounds.fill(*m);
            // The music source may already have become active without a clip, when playOnAwake had
            // nothing to start, so the loop is started explicitly once its clip is set.
            if (engine::AudioSource* loop = m->ASBG.get()) {
                loop->clip = sounds.clip("Music");
                loop->play();
            }
        }
    });
    auto& engineSound = sound.addComponent<engine::EngineSoundPlayer>();
    // The player sounds whenever it is enabled, so without this the engine would be heard as soon
    // as the object is activated.
    engineSound.setEnabled(false);
    manager.resm = engineSound;
    manager.carEngineSimulator = sound.addComponent<CarEngineSimulator>();
    // Empty by default. buildGameScene passes no taxi, because the car is created later, in the
    // manager's set-up.
    manager.Car = std::move(car);
    sound.setActive(true);
    return manager;
}

namespace {

/// The city names (0 to 9) and the landmark names (0 to 10) the HUD shows.
void showCityNames(const CityContent& cities, GameCanvasControl& canvas) {
    const LangMgr& words = LangMgr::Instance();
    // Stops at the shorter of the two lists: with 8 names and 10 slots, slots 0 to 7 are written
    // and the last two keep their content.
    for (std::size_t i = 0; i < cities.names.size() && i < canvas.cityName.size(); ++i) {
        canvas.cityName[i] = words.shown(cities.names[i]);
    }
    // Grows the list when needed but never shrinks it: 5 slots and 11 monuments give 11 slots,
    // while 5 slots and 3 monuments stay at 5, with the last two untouched.
    canvas.lastLocation.resize(std::max<std::size_t>(canvas.lastLocation.size(), cities.monuments.size()));
    for (std::size_t i = 0; i < cities.monuments.size(); ++i) {
        canvas.lastLocation[i] = words.shown(cities.monuments[i].name);
    }
}

/// The garage and the VIP panels on their own canvas, over the home screen.
GarageScreens buildGarage(engine::World& world, const GameData& data) {
    engine::GameObject& root = world.createObject("Garage Canvas");
    screenCanvas(root, 2);
    return BuildGarageScreens(world, root.transform(), *data.cars, data.garageArt);
}

} // namespace

GameManager& buildLevelScene(engine::World& world, const LevelContent& content, GameCanvasControl* hud,
                             const std::function<void(GameManager&)>& sceneObjects) {
    GameCanvasControl& canvas =
        hud ? *hud : world.createObject("Game Canvas").addComponent<GameCanvasControl>();
    showCityNames(content.cities, canvas);
    engine::GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.addComponent<engine::Camera>().orthographicSize = 8;
    auto& camera = cameraObject.addComponent<Cam>();
    camera.StartLine = world.instantiate(content.points.StartLine).transform();
    world.instantiate(content.points.Finish);
    engine::GameObject& root = world.createObject("Game Manager");
    // Holds back the manager's awake, which creates and wires the level's objects, until the HUD,
    // camera and other scene objects are set.
    root.setActive(false);
    // The templates are matched by position to Car, LG, RG, MS, LDC and LoGe, so the order must
    // follow the struct. Only their addresses are kept, so `content` must outlive the manager.
    auto& manager = root.addComponent<GameManager>(GameManager::LevelTemplates{
        &content.car, &content.levelGenerator, &content.roadBuilder, &content.manSpawner,
        &content.lastDestination, &content.locationGenerator});
    manager.GCC = canvas;
    manager.MC = camera;
    // An empty std::function throws when called, so the default argument has to be skipped.
    if (sceneObjects) {
        sceneObjects(manager);
    }
    root.setActive(true);
    return manager;
}

// Needs loaded data: `data.cars` and `data.content` are dereferenced without a null check.
void buildGameScene(engine::World& world, const GameData& data) {
    const ScreenArt& art = data.art;
    // App-wide services: a later copy removes itself.
    world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    world.createObject("DeviceSupport").addComponent<DeviceSupport>();
    world.createObject("TimerManager").addComponent<TimerManager>();
    world.createObject("LeaderBoardManager").addComponent<LeaderBoardManager>();
    // The interface camera, kept for the whole run; the canvases draw in screen space without it.
    world.createObject("UICamera").addComponent<UICameraControl>();
    buildHomePanelCanvas(world, art);

    AudioManager& sound = buildSoundManager(world);
    HomePanelControl& home = buildHomePanel(world, art);
    buildHomeFoot(home, art);
    GameCanvasControl& hud = buildGameCanvas(world, art);
    buildSettingsPanel(hud, art);
    const GarageScreens garage = buildGarage(world, data);
    hud.Garage = garage.garagePanel;
    connectHome(home, hud, garage.vipPanel.get());
    // The lambda captures locals by reference, which works because buildLevelScene calls it before
    // returning and does not keep it.
    buildLevelScene(world, *data.content, &hud, [&](GameManager& m) {
        m.AM = sound;
        m.GaC = engine::Ref<engine::Component>(static_cast<engine::Component*>(garage.garage.get()));
        m.VIPActivatePanel = garage.vipActivatePanel;
        m.VIPGiftPanel = garage.giftPanel;
    });
    world.createObject("VIP Switch").addComponent<VIPCommandLine>();

    engine::GameObject& start = world.createObject("StartText");
    // Searched for only after buildLevelScene has instantiated the start line. Without a tagged
    // object the marking keeps its default position and rotation.
    if (const engine::GameObject* line = world.findWithTag("Start")) {
        // Just behind the line, so that the line's own label stays readable.
        const engine::Vec3 back = engine::rotateZ({0, -0.6f, 0}, line->transform().rotation());
        // The offset turns with the line: an unrotated line at (0, 10) puts the marking at (0,
        // 9.4), and one turned by half a circle puts it at (0, 10.6).
        start.transform().setPosition(line->transform().position() + back);
        start.transform().setRotation(line->transform().rotation());
    }
    auto& marking = start.addComponent<engine::SpriteRenderer>(art.startMark, -5);
    // Starts fully transparent; the HUD gets the object as its StartText.
    marking.color.a = 0;
    hud.StartText = start;
}

void chooseLanguage() {
    LangMgr& words = LangMgr::Instance();
    words.init();
    // Must precede the getWord calls below, whose results are passed on as finished texts in the
    // language current at that moment.
    words.useStoredLanguage();
    engine::AdOverlay::setWords({words.getWord("REWARDED VIDEO"), words.getWord("WATCH TO THE END"),
                                 words.getWord("ADVERT"), words.getWord("SKIP ANY TIME"),
                                 words.getWord("SKIP")});
    engine::LeaderboardScreen::setWords({words.getWord("LEADERBOARD TITLE"), words.getWord("NO SCORES YET"),
                                         words.getWord("THIS PLAYER"), words.getWord("CLOSE")});
}

void registerGameScenes(engine::World& world, const GameData& data) {
    world.registerScene(kStartScene, "Start", [&data](engine::World& w) {
        chooseLanguage();
        buildStartScene(w, data.art);
    });
    world.registerScene(kGameScene, "Game", [&data](engine::World& w) {
        // Runs on each load, before the build, because showCityNames stores the translated names
        // in the HUD and would otherwise use the previous language.
        chooseLanguage();
        buildGameScene(w, data);
    });
}
