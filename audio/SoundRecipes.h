#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

#include <string>

// The recipes of the game's sounds, each built from oscillators, noise, envelopes and filters.
namespace SoundRecipes {

/// Sample rate every recipe renders at.
inline constexpr float kSampleRate = 44100.0f;

/// Names of the sound effects, in the order of the sound manager's clip fields.
inline constexpr const char* kEffectNames[] = {"PickUp",   "DoorOpen",     "DoorClose",      "DropOff",
                                               "Money",    "PickUpPanel",  "PopUpVanish",    "Finish",
                                               "Beep",     "MoneyCollect", "RewardedButton", "CarCrash",
                                               "FireWork", "Button",       "CarUnlock",      "CarSelection"};

/// The effect of that name, or null for a name outside the list.
engine::ClipPtr effect(const std::string& name);
/// The cheerful background music, a seamless stereo loop.
engine::ClipPtr music();
/// The train's horn, one long blast.
engine::ClipPtr trainHorn();
/// The train's running sound (rumble and wheel clacks), a seamless loop.
engine::ClipPtr trainRunning();

/// A struck bell-like tone (sine partials with their own decays) `t` seconds after the strike.
float bell(float t, float frequency, float decay);
/// A coin's ring `t` seconds after it is hit: inharmonic metal-disc partials over a click.
float coin(float t, float base, engine::synth::Noise& noise);

} // namespace SoundRecipes
