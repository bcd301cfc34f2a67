#pragma once

#include "engine/audio/audio_clip.h"

#include <string>
#include <vector>

class AudioManager;

/// The game's sounds, synthesised on first use: every named effect, the music loop and the train's
/// horn and running sound.
class SoundLibrary {
public:
    /// The process-wide library; the clips are built the first time it is asked for.
    static const SoundLibrary& get();
    /// Starts building the library on a worker thread, so that it overlaps the rest of start-up; a
    /// later `get()` waits for it.
    static void buildInBackground();

    /// The clip of that name ("Music", "TrainHorn", "TrainRunning" or an effect name), or null.
    engine::ClipPtr clip(const std::string& name) const;
    /// Every clip, in a fixed order.
    const std::vector<engine::ClipPtr>& all() const { return clips_; }
    /// Puts the effect clips into a sound manager's clip fields.
    void fill(AudioManager& manager) const;

private:
    SoundLibrary();
    std::vector<engine::ClipPtr> clips_;
};
