#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

/// A sound source on an object: plays one-shot clips, and its own clip looping (music, a running
/// train) at a volume that can change at any time. The loop plays while the source is active.
class AudioSource final : public Component {
public:
    /// The clip played by `play` and looped when `loop` is set.
    ClipPtr clip;
    /// Start `clip` when the source becomes active.
    bool playOnAwake = false;
    /// Whether `play` loops the clip.
    bool loop = false;

    /// Plays `oneShot` once, at `volumeScale` times the source's volume, mixed over anything playing.
    void playOneShot(const ClipPtr& oneShot, float volumeScale = 1.0f);
    /// Starts `clip`: looping if `loop` is set, otherwise once.
    void play();
    /// Stops the looping clip.
    void stop();
    /// True while the looping clip plays.
    bool isPlaying() const { return voice_ != 0; }

    float volume() const { return volume_; }
    /// Sets the volume (clamped to 0..1); a playing loop follows at once.
    void setVolume(float volume);

    void onEnable() override;
    void onDisable() override;

private:
    float volume_ = 1.0f;
    AudioBackend::VoiceId voice_ = 0;
};

} // namespace engine
