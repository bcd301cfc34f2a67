/*
 * Routes named sound effects to one audio source, sets the music volume and feeds engine
 * revolutions to the engine-sound player. Effects pass through playSFX, which asks the settings
 * panel whether audio is on before looking up the clip, so a delayed effect is checked when it
 * fires. Nothing here polls: music volume and pedal state change only when another class calls in.
 * The object publishes itself in awake and withdraws in onDestroy, so callers test Instance before
 * using it.
 */
#include "audio/AudioManager.h"

#include "audio/CarEngineSimulator.h"
#include "audio/SettingsPanelControl.h"
#include "engine/core/game_object.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "shared/TaxiState.h"

void AudioManager::awake() {
    Instance.publish(*this);
    BGMusicActivity();
}

void AudioManager::onDestroy() {
    Instance.withdraw(*this);
}

engine::ClipPtr AudioManager::clipFor(const std::string& SFXName) const {
    // Holds pointers to the clip fields, so only the matching clip is copied. The names are effect
    // names, not field names: "PickUp" gives PickUpSound.
    const std::pair<const char*, const engine::ClipPtr*> table[] = {
        {"PickUp", &PickUpSound},
        {"DoorOpen", &DoorOpen},
        {"DoorClose", &DoorClose},
        {"DropOff", &DropOffSound},
        {"Money", &MoneySound},
        {"PickUpPanel", &PickUpPanelSound},
        {"PopUpVanish", &PopUpVanishText},
        {"Finish", &FinishSound},
        {"Beep", &BeepSound},
        {"MoneyCollect", &MoneyCollectSound},
        {"RewardedButton", &RewardedButton},
        {"CarCrash", &CarCrash},
        {"FireWork", &FireWork},
        {"Button", &Button},
        {"CarUnlock", &CarUnlock},
        {"CarSelection", &CarSelection},
    };
    for (const auto& [name, clip] : table) {
        if (SFXName == name) {
            return *clip;
        }
    }
    return nullptr;
}

void AudioManager::playSFX(const std::string& SFXName, float volume) {
    if (!SettingsPanelControl::audioAllowed() || !AS) {
        return;
    }
    // Null covers both an unknown name and a known one whose clip was never set.
    if (engine::ClipPtr clip = clipFor(SFXName)) {
        AS->playOneShot(clip, volume);
    }
}

void AudioManager::PlayAfterDelay(float delay, const std::string& AudioName, float volume) {
    // The tween serves as a timer: it scales this object's own transform to 1 over `delay`
    // seconds, and its completion plays the effect.
    world().tweens().play(engine::tweenScale(transform(), 1.0f, delay)).onComplete([this, AudioName, volume] {
        playSFX(AudioName, volume);
    });
}

void AudioManager::BGMusicActivity() {
    if (!ASBG) {
        return;
    }
    // The order matters: a missing taxi settles the result before its flags are read. The volume
    // holds until the next call, even if those flags change meanwhile.
    const bool quiet = !SettingsPanelControl::audioAllowed() || !Car || Car->GameOver || Car->LevelComplete;
    ASBG->setVolume(quiet ? 0.0f : 0.15f);
}

void AudioManager::OnCarSpeedUp() {
    if (!SettingsPanelControl::Instance || !SettingsPanelControl::Instance->AudioOn) {
        return;
    }
    if (carEngineSimulator) {
        carEngineSimulator->gasPedalPressing = true;
    }
    if (resm) {
        if (!resm->reading) {
            // Installed once, on the first speed-up with audio on. The Ref is tested at each
            // reading, as is the simulator, so a missing one reads as idle.
            resm->reading = [self =
                                 engine::Ref<AudioManager>(*this)]() -> engine::EngineSoundPlayer::Reading {
                const CarEngineSimulator* sim = self ? self->carEngineSimulator.get() : nullptr;
                if (!sim) {
                    return {}; // idle
                }
                return {static_cast<int>(sim->rpm), sim->pitchValue};
            };
        }
        resm->setEnabled(true);
    }
}

void AudioManager::OnCarSpeedDown() {
    if (!SettingsPanelControl::Instance || !SettingsPanelControl::Instance->AudioOn) {
        return;
    }
    if (carEngineSimulator) {
        carEngineSimulator->gasPedalPressing = false;
    }
}
