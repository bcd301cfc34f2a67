#include "audio/SoundLibrary.h"

#include "audio/AudioManager.h"
#include "audio/SoundRecipes.h"

const SoundLibrary& SoundLibrary::get() {
    static const SoundLibrary library;
    return library;
}

SoundLibrary::SoundLibrary() {
    for (const char* name : SoundRecipes::kEffectNames) {
        clips_.push_back(SoundRecipes::effect(name));
    }
    clips_.push_back(SoundRecipes::music());
    clips_.push_back(SoundRecipes::trainHorn());
    clips_.push_back(SoundRecipes::trainRunning());
}

engine::ClipPtr SoundLibrary::clip(const std::string& name) const {
    for (const auto& c : clips_) {
        if (c->name == name) {
            return c;
        }
    }
    return nullptr;
}

void SoundLibrary::fill(AudioManager& manager) const {
    engine::ClipPtr* fields[] = {
        &manager.PickUpSound,       &manager.DoorOpen,       &manager.DoorClose,
        &manager.DropOffSound,      &manager.MoneySound,     &manager.PickUpPanelSound,
        &manager.PopUpVanishText,   &manager.FinishSound,    &manager.BeepSound,
        &manager.MoneyCollectSound, &manager.RewardedButton, &manager.CarCrash,
        &manager.FireWork,          &manager.Button,         &manager.CarUnlock,
        &manager.CarSelection};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = clip(SoundRecipes::kEffectNames[i]);
    }
}
