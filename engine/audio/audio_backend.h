#pragma once

#include "engine/audio/audio_clip.h"

#include <cstdint>

namespace engine {

/// Where sound goes: a sound device, or a recorder in tests. Volumes run from 0 to 1.
class AudioBackend {
public:
    /// Identifies a looping voice; 0 is never a valid id.
    using VoiceId = std::uint32_t;

    virtual ~AudioBackend() = default;

    /// Plays a clip once, mixed over whatever plays.
    virtual void playOneShot(const ClipPtr& clip, float volume) = 0;
    /// Starts a clip looping until stopped; returns its voice (0 if it could not start).
    virtual VoiceId startLoop(const ClipPtr& clip, float volume) = 0;
    /// Changes a looping voice's volume while it plays.
    virtual void setLoopVolume(VoiceId voice, float volume) = 0;
    virtual void stopLoop(VoiceId voice) = 0;

    /// Starts or stops the synthesised engine sound.
    virtual void setEngineRunning(bool running) = 0;
    /// Feeds the engine sound: revolutions per minute, pitch factor and volume, once per frame.
    virtual void setEngineInput(float rpm, float pitch, float volume) = 0;

    /// Scales everything that plays, from 0 (silent) to 1 (as played).
    virtual void setMasterVolume(float volume) = 0;

    /// True when nothing can be heard (no device); playing still succeeds.
    virtual bool silent() const = 0;
};

} // namespace engine
