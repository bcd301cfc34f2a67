/*
 * Builds the game's clips once per process and hands them out by name. The first get() runs the
 * constructor, where loadOrRender tries the cache file and otherwise renders the clips on worker
 * threads and saves them. The order of the clips is shared knowledge: render(), clipNames() and
 * the field list in fill() all follow SoundRecipes::kEffectNames.
 */
#include "audio/SoundLibrary.h"

#include "audio/AudioManager.h"
#include "audio/SoundCache.h"
#include "audio/SoundRecipes.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/threads.h"

#include <future>

namespace {

// A hash of the recipes' sources and of the compiler and flags that render them (set by the build).
constexpr const char* kRecipes = CURBSIDE_SOUND_RECIPES;

std::vector<engine::ClipPtr> render() {
    // The recipes share nothing, so they are rendered side by side: start-up waits for the longest
    // one (the music) rather than for all of them in turn.
    std::vector<std::future<engine::ClipPtr>> pending;
    for (const char* name : SoundRecipes::kEffectNames) {
        pending.push_back(std::async(engine::kWorkerLaunch, [name] { return SoundRecipes::effect(name); }));
    }
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::music));
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::trainHorn));
    pending.push_back(std::async(engine::kWorkerLaunch, SoundRecipes::trainRunning));
    std::vector<engine::ClipPtr> clips;
    clips.reserve(pending.size());
    for (auto& clip : pending) {
        // Collected in launch order, whichever recipe finishes first, so the result lines up with
        // clipNames(). An exception thrown in a recipe comes out here.
        clips.push_back(clip.get());
    }
    return clips;
}

} // namespace

const SoundLibrary& SoundLibrary::get() {
    // The language runs this initialisation once even with several threads; a caller that arrives
    // during the build blocks until it is done.
    static const SoundLibrary library;
    return library;
}

// Calling this again starts no second worker, as the static is initialised only once.
void SoundLibrary::buildInBackground() {
    // Kept until exit: its destructor waits for a build still under way.
    static std::future<void> building = std::async(engine::kWorkerLaunch, [] { get(); });
}

SoundLibrary::SoundLibrary()
    : clips_(loadOrRender(engine::userDir("XDG_CACHE_HOME", ".cache") / CURBSIDE_SOUND_CACHE_FILE)) {}

std::string SoundLibrary::recipesKey() {
    return kRecipes;
}

std::vector<std::string> SoundLibrary::clipNames() {
    std::vector<std::string> names(std::begin(SoundRecipes::kEffectNames),
                                   std::end(SoundRecipes::kEffectNames));
    // Must match the order of the last three launches in render(), because the cache compares
    // names position by position.
    names.insert(names.end(), {"Music", "TrainHorn", "TrainRunning"});
    return names;
}

std::vector<engine::ClipPtr> SoundLibrary::loadOrRender(const std::filesystem::path& cache) {
    if (!cache.empty()) {
        if (auto clips = SoundCache::read(cache, kRecipes, clipNames())) {
            return std::move(*clips);
        }
    }
    std::vector<engine::ClipPtr> clips = render();
    // A failed write costs only a warning: the rendered clips are still returned, and the next run
    // tries again.
    if (!cache.empty() && !SoundCache::write(cache, kRecipes, clips)) {
        engine::log::warning("sounds: cannot write the sound cache " + cache.string());
    }
    return clips;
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
    // Paired with kEffectNames by position, so inserting or moving an entry must be done in both
    // lists. Index 3, for example, puts "DropOff" into DropOffSound.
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
