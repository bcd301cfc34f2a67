/*
 * Turns backend calls into an in-memory log stamped with the clock's current time, beside a table
 * of live loops that answers volume queries. Clearing the log leaves that table, the voice numbers
 * and the engine state alone.
 */
#include "engine/audio/recording_audio.h"

#include <algorithm>

namespace engine {

namespace {
std::string nameOf(const ClipPtr& clip) {
    return clip ? clip->name : std::string();
}
} // namespace

void RecordingAudio::playOneShot(const ClipPtr& clip, float volume) {
    events_.push_back({Event::Kind::OneShot, nameOf(clip), volume, time_.time, 0});
}

AudioBackend::VoiceId RecordingAudio::startLoop(const ClipPtr& clip, float volume) {
    const VoiceId voice = nextVoice_++;
    loops_.emplace_back(voice, volume);
    events_.push_back({Event::Kind::LoopStart, nameOf(clip), volume, time_.time, voice});
    return voice;
}

void RecordingAudio::setLoopVolume(VoiceId voice, float volume) {
    for (auto& [id, v] : loops_) {
        if (id == voice) {
            v = volume;
            // Logged only for a live voice, whereas stopLoop logs its event even for an unknown
            // one.
            events_.push_back({Event::Kind::LoopVolume, {}, volume, time_.time, voice});
        }
    }
}

void RecordingAudio::stopLoop(VoiceId voice) {
    std::erase_if(loops_, [voice](const auto& entry) { return entry.first == voice; });
    events_.push_back({Event::Kind::LoopStop, {}, 0, time_.time, voice});
}

void RecordingAudio::setEngineInput(float rpm, float pitch, float) {
    engineRpm_ = rpm;
    enginePitch_ = pitch;
    // EngineSoundPlayer feeds once before it starts the engine, so on a first start that feed sets
    // the revolutions but is not counted.
    if (engineRunning_) {
        ++engineFrames_;
    }
}

std::vector<RecordingAudio::Event> RecordingAudio::oneShots() const {
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [](const Event& e) { return e.kind == Event::Kind::OneShot; });
    return out;
}

float RecordingAudio::loopVolume(VoiceId voice) const {
    for (const auto& [id, v] : loops_) {
        if (id == voice) {
            return v;
        }
    }
    return 0;
}

} // namespace engine
