#pragma once

#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class AudioManager;

/// The game's sounds, built on first use: every named effect, the music loop and the train's horn and
/// running sound. They are read from the sound cache ($XDG_CACHE_HOME/curbside) when it holds them for
/// these recipes, else synthesised and written there.
class SoundLibrary {
public:
    /// The process-wide library; the clips are built the first time it is asked for.
    static const SoundLibrary& get();
    /// Starts building the library on a worker thread, so that it overlaps the rest of start-up; a
    /// later `get()` waits for it.
    static void buildInBackground();
    /// Without threads: the clips are synthesised one per `buildNext()` between frames (no cache), so
    /// that the first frame need not wait for them; `whenBuilt` callers wait until the last one.
    static void buildStepwise();
    /// Synthesises the next clip of a stepwise build; after the last one the waiting callers run.
    /// False once every clip is built.
    static bool buildNext();
    /// Runs `use` with the whole library: at once when it is built or can be waited for, else (a
    /// stepwise build under way) after its last clip, on the same thread.
    static void whenBuilt(std::function<void(const SoundLibrary&)> use);

    /// The clip of that name ("Music", "TrainHorn", "TrainRunning" or an effect name), or null.
    engine::ClipPtr clip(const std::string& name) const;
    /// Every clip, in a fixed order.
    const std::vector<engine::ClipPtr>& all() const { return clips_; }
    /// Puts the effect clips into a sound manager's clip fields.
    void fill(AudioManager& manager) const;

    /// The clips, in the order of `all()`, from the cache file when it holds them intact for these
    /// recipes; else synthesised and written to it (no file when `cache` is empty).
    static std::vector<engine::ClipPtr> loadOrRender(const std::filesystem::path& cache);
    /// The key of these recipes in the cache, and the clips' names in order.
    static std::string recipesKey();
    static std::vector<std::string> clipNames();

private:
    SoundLibrary();
    std::vector<engine::ClipPtr> clips_;
};
