#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound_player.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

#include <string>

class CarEngineSimulator;
class TaxiState;

/// The scene's sound manager: plays the named effects, sets the music volume and switches the
/// engine sound between speeding up and slowing down.
class AudioManager : public engine::Component {
public:
    /// The manager of the scene, set when it is created.
    static inline engine::SingleInstance<AudioManager> Instance;

    /// Revolution simulator of the engine sound.
    engine::Ref<CarEngineSimulator> carEngineSimulator;
    /// The engine-sound player; enabled at the first speed-up.
    engine::Ref<engine::EngineSoundPlayer> resm;
    /// The taxi.
    engine::Ref<TaxiState> Car;
    /// Plays the effects.
    engine::Ref<engine::AudioSource> AS;
    /// Not used.
    engine::Ref<engine::AudioSource> ASCar;
    /// Background music; only its volume is set here.
    engine::Ref<engine::AudioSource> ASBG;

    /// One clip per effect name.
    engine::ClipPtr PickUpSound, DoorOpen, DoorClose, DropOffSound, MoneySound, PickUpPanelSound,
        PopUpVanishText, FinishSound, BeepSound, MoneyCollectSound, RewardedButton, CarCrash, FireWork,
        Button, CarUnlock, CarSelection;

    /// Plays the effect of that exact name once at `volume` (0 to 1) while audio is on; unknown names
    /// play nothing.
    void playSFX(const std::string& SFXName, float volume);
    /// Plays the effect after `delay` seconds.
    void PlayAfterDelay(float delay, const std::string& AudioName, float volume);
    /// Music at 0.15, or 0 with audio off, without a taxi, or after a crash or the finish.
    void BGMusicActivity();
    /// The taxi is speeding up: press the engine's gas pedal and start the engine sound (audio on).
    void OnCarSpeedUp();
    /// The taxi is slowing down: release the gas pedal (audio on).
    void OnCarSpeedDown();

    /// The clip played for an effect name, or null for a name outside the table.
    engine::ClipPtr clipFor(const std::string& SFXName) const;

    void awake() override;
    void onDestroy() override;
};
