#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/time.h"

#include <string>
#include <vector>

namespace engine {

/// A backend that plays nothing and remembers everything it was asked, with the game time.
class RecordingAudio final : public AudioBackend {
public:
    /// One request to the backend.
    struct Event {
        enum class Kind { OneShot, LoopStart, LoopVolume, LoopStop };
        Kind kind;
        std::string name; // the clip's name
        float volume;
        double time;
        VoiceId voice;
    };

    /// `time` is the clock the events are stamped with (usually the World's).
    explicit RecordingAudio(const Time& time) : time_(time) {}

    void playOneShot(const ClipPtr& clip, float volume) override;
    VoiceId startLoop(const ClipPtr& clip, float volume) override;
    void setLoopVolume(VoiceId voice, float volume) override;
    void stopLoop(VoiceId voice) override;
    void setEngineRunning(bool running) override { engineRunning_ = running; }
    void setEngineInput(float rpm, float pitch, float volume) override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    bool silent() const override { return true; }

    const std::vector<Event>& events() const { return events_; }
    /// The one-shots played so far, in order.
    std::vector<Event> oneShots() const;
    /// The current volume of a looping voice (0 once stopped or unknown).
    float loopVolume(VoiceId voice) const;
    bool engineRunning() const { return engineRunning_; }
    float engineRpm() const { return engineRpm_; }
    float enginePitch() const { return enginePitch_; }
    /// How many frames fed the engine sound while it was running.
    int engineFrames() const { return engineFrames_; }
    /// The master volume last set (1 until set).
    float masterVolume() const { return masterVolume_; }
    void clear() { events_.clear(); }

private:
    const Time& time_;
    std::vector<Event> events_;
    std::vector<std::pair<VoiceId, float>> loops_;
    VoiceId nextVoice_ = 1;
    bool engineRunning_ = false;
    float engineRpm_ = 0;
    float enginePitch_ = 0;
    int engineFrames_ = 0;
    float masterVolume_ = 1.0f;
};

} // namespace engine
