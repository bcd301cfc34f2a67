#pragma once

#include "audio/AudioManager.h"
#include "audio/CarEngineSimulator.h"
#include "audio/SettingsPanelControl.h"
#include "audio/SoundLibrary.h"
#include "core/GameScene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "taxi/TargetWalker.h"
#include "tests/engine/scoped_services.h"

#include <memory>

namespace test {

/// A world with a recording sound output, a fresh in-memory store (with `stored` values), the settings
/// panel and the sound manager wired as the scene does it, and a taxi.
struct SoundScene {
    explicit SoundScene(engine::PrefMap stored = {}, bool withTaxi = true) : services(std::move(stored)) {
        audio = &world.addSystem<engine::AudioSystem>(std::make_unique<engine::RecordingAudio>(world.time()))
                     .backend();
        recorder = static_cast<engine::RecordingAudio*>(audio);
        auto& panelObject = world.createObject("Settings");
        panel = &panelObject.addComponent<SettingsPanelControl>();

        auto& taxi = world.createObject("Taxi");
        walker = &taxi.addComponent<TargetWalker>();

        manager = &buildSoundManager(world, withTaxi ? engine::Ref<TargetWalker>(*walker)
                                                     : engine::Ref<TargetWalker>{});
        music = manager->ASBG.get();
        engineSound = manager->resm.get();
        simulator = manager->carEngineSimulator.get();
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            world.step(1.0f / 60.0f);
        }
    }

    engine::test::ScopedServices services;
    engine::World world;
    engine::AudioBackend* audio = nullptr;
    engine::RecordingAudio* recorder = nullptr;
    SettingsPanelControl* panel = nullptr;
    TargetWalker* walker = nullptr;
    AudioManager* manager = nullptr;
    engine::AudioSource* music = nullptr;
    engine::EngineSoundPlayer* engineSound = nullptr;
    CarEngineSimulator* simulator = nullptr;
};

/// A recording sound output added to `world` and a sound manager with its effects source only (no
/// music or engine sound), for scenes that check which effects play.
struct EffectsSound {
    engine::RecordingAudio* recorder = nullptr;
    AudioManager* audio = nullptr;
};
inline EffectsSound addEffectsSound(engine::World& w) {
    EffectsSound out;
    out.recorder = static_cast<engine::RecordingAudio*>(
        &w.addSystem<engine::AudioSystem>(std::make_unique<engine::RecordingAudio>(w.time())).backend());
    engine::GameObject& sound = w.createObject("AudioManager");
    sound.setActive(false);
    out.audio = &sound.addComponent<AudioManager>();
    SoundLibrary::get().fill(*out.audio);
    out.audio->AS = sound.addComponent<engine::AudioSource>();
    sound.setActive(true);
    return out;
}

} // namespace test
