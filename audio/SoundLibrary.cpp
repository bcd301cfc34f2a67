#include "audio/SoundLibrary.h"

#include "audio/AudioManager.h"
#include "audio/SoundRecipes.h"

#include "engine/core/threads.h"

#include <future>

const SoundLibrary& SoundLibrary::get() {
    static const SoundLibrary library;
    return library;
}

void SoundLibrary::buildInBackground() {
    // Kept until exit: its destructor waits for a build still under way.
    static std::future<void> building = std::async(engine::kWorkerLaunch, [] { get(); });
}

SoundLibrary::SoundLibrary() {
    // The recipes share nothing, so they are rendered side by side: start-up waits for the longest
    // one (the music) rather than for all of them in turn.
    std::vector<std::future<engine::ClipPtr>> pending;
    for (const char* name : SoundRecipes::kEffectNames) {
        pending.push_back(std::async(engine::kWorkerLaunch, [name] { return SoundRecipes::effect(name); }));
    }
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::music));
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::trainHorn));
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::trainRunning));
    for (auto& clip : pending) {
        clips_.push_back(clip.get());
    }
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
