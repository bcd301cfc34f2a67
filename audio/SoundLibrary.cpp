#include "audio/SoundLibrary.h"

#include "audio/AudioManager.h"
#include "audio/SoundCache.h"
#include "audio/SoundRecipes.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/threads.h"

#include <atomic>
#include <future>
#include <utility>

namespace {

// A hash of the recipes' sources and of the compiler and flags that render them (set by the build).
constexpr const char* kRecipes = CURBSIDE_SOUND_RECIPES;

constexpr std::size_t kEffects = std::size(SoundRecipes::kEffectNames);
constexpr std::size_t kClips = kEffects + 3;

/// Clip `i` of the library's order: the effects, then the music, the train's horn and its running.
engine::ClipPtr renderClip(std::size_t i) {
    if (i < kEffects) {
        return SoundRecipes::effect(SoundRecipes::kEffectNames[i]);
    }
    if (i == kEffects) {
        return SoundRecipes::music();
    }
    return i == kEffects + 1 ? SoundRecipes::trainHorn() : SoundRecipes::trainRunning();
}

/// The clips after those already built.
std::vector<engine::ClipPtr> render(std::vector<engine::ClipPtr> clips) {
    // The recipes share nothing, so they are rendered side by side: start-up waits for the longest
    // one (the music) rather than for all of them in turn.
    std::vector<std::future<engine::ClipPtr>> pending;
    for (std::size_t i = clips.size(); i < kClips; ++i) {
        pending.push_back(std::async(engine::kWorkerLaunch, renderClip, i));
    }
    clips.reserve(kClips);
    for (auto& clip : pending) {
        clips.push_back(clip.get());
    }
    return clips;
}

/// A stepwise build: the clips built so far, and who waits for the whole library.
struct Steps {
    bool on = false;
    std::vector<engine::ClipPtr> clips;
    std::vector<std::function<void(const SoundLibrary&)>> waiting;
};

Steps& steps() {
    static Steps s;
    return s;
}

std::atomic<bool> built{false};

} // namespace

const SoundLibrary& SoundLibrary::get() {
    static const SoundLibrary library;
    if (!built.exchange(true)) {
        // Only a stepwise build (one thread) has callers waiting.
        for (auto& use : std::exchange(steps().waiting, {})) {
            use(library);
        }
    }
    return library;
}

// Calling this again starts no second worker, as the static is initialised only once.
void SoundLibrary::buildInBackground() {
    // Kept until exit: its destructor waits for a build still under way.
    static std::future<void> building = std::async(engine::kWorkerLaunch, [] { get(); });
}

void SoundLibrary::buildStepwise() {
    steps().on = true;
}

bool SoundLibrary::buildNext() {
    Steps& s = steps();
    if (built || !s.on) {
        return false;
    }
    s.clips.push_back(renderClip(s.clips.size()));
    if (s.clips.size() < kClips) {
        return true;
    }
    get();
    return false;
}

void SoundLibrary::whenBuilt(std::function<void(const SoundLibrary&)> use) {
    if (built || !steps().on) {
        use(get());
    } else {
        steps().waiting.push_back(std::move(use));
    }
}

SoundLibrary::SoundLibrary()
    : clips_(steps().on
                 ? render(std::move(steps().clips))
                 : loadOrRender(engine::userDir("XDG_CACHE_HOME", ".cache") / CURBSIDE_SOUND_CACHE_FILE)) {}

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
    std::vector<engine::ClipPtr> clips = render({});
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
