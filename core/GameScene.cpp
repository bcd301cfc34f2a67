#include "core/GameScene.h"

#include "audio/AudioManager.h"
#include "audio/SoundLibrary.h"
#include "core/GameManager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound_player.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level/content/LevelContent.h"
#include "platform/AdsManagerInfo.h"
#include "platform/DeviceSupport.h"
#include "platform/LeaderBoardManager.h"
#include "platform/TimerManager.h"
#include "screens/GameCanvasControl.h"
#include "screens/ScreenArt.h"
#include "screens/ScreenLayout.h"
#include "taxi/CarEngineSimulator.h"
#include "taxi/TargetWalker.h"

namespace {

AudioManager& buildSoundManager(engine::World& world) {
    engine::GameObject& sound = world.createObject("AudioManager");
    sound.setActive(false);
    auto& manager = sound.addComponent<AudioManager>();
    SoundLibrary::get().fill(manager);
    manager.AS = sound.addComponent<engine::AudioSource>();
    auto& music = sound.addComponent<engine::AudioSource>();
    music.clip = SoundLibrary::get().clip("Music");
    music.loop = true;
    music.playOnAwake = true;
    manager.ASBG = music;
    auto& engineSound = sound.addComponent<engine::EngineSoundPlayer>();
    engineSound.setEnabled(false);
    manager.resm = engineSound;
    manager.carEngineSimulator = sound.addComponent<CarEngineSimulator>();
    sound.setActive(true);
    return manager;
}

} // namespace

void buildGameScene(engine::World& world, const LevelContent& content, const ScreenArt& art) {
    // App-wide services: a later copy removes itself.
    world.createObject("AdsManager").addComponent<AdsManagerInfo>();
    world.createObject("DeviceSupport").addComponent<DeviceSupport>();
    world.createObject("TimerManager").addComponent<TimerManager>();
    world.createObject("LeaderBoardManager").addComponent<LeaderBoardManager>();
    buildHomePanelCanvas(world, art);

    AudioManager& sound = buildSoundManager(world);
    buildHomePanel(world, art);
    GameCanvasControl& hud = buildGameCanvas(world, art);
    GameManager& manager = content.buildScene(world, &hud);
    manager.AM = sound;
    sound.Car = manager.Car;

    if (engine::GameObject* cameraObject = world.find("Main Camera")) {
        cameraObject->addComponent<engine::Camera>().orthographicSize = 8;
    }
    engine::GameObject& start = world.createObject("StartText");
    if (const engine::GameObject* line = world.findWithTag("Start")) {
        // Just behind the line, so that the line's own label stays readable.
        const engine::Vec3 back = engine::rotateZ({0, -0.6f, 0}, line->transform().rotation());
        start.transform().setPosition(line->transform().position() + back);
        start.transform().setRotation(line->transform().rotation());
    }
    auto& marking = start.addComponent<engine::SpriteRenderer>(art.startMark, -5);
    marking.color.a = 0;
    hud.StartText = start;
}

void registerGameScenes(engine::World& world, const LevelContent& content, const ScreenArt& art) {
    world.registerScene(kStartScene, "Start", [&art](engine::World& w) { buildStartScene(w, art); });
    world.registerScene(kGameScene, "Game",
                        [&content, &art](engine::World& w) { buildGameScene(w, content, art); });
}
