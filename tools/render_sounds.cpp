// Writes every game sound, and a rev of the engine sound, as WAV files into a folder.
#include "audio/SoundLibrary.h"
#include "engine/audio/engine_sound_synth.h"
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Eight seconds of the engine: idle, revving up to 7000 rpm under throttle, falling back, revving again.
engine::AudioClip engineRev() {
    engine::AudioClip clip;
    clip.name = "EngineRev";
    const int rate = clip.sampleRate;
    engine::EngineSoundSynth synth(rate);
    float rpm = 900;
    const int block = rate / 60;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        const bool gas = (t > 1.0f && t < 4.0f) || (t > 5.5f && t < 6.5f);
        rpm = gas ? std::min(rpm + 2000.0f / 60.0f, 7000.0f) : std::max(rpm - 2400.0f / 60.0f, 900.0f);
        synth.setInput(rpm, 1.0f);
        const std::size_t at = clip.samples.size();
        clip.samples.resize(at + block);
        synth.renderFloat(clip.samples.data() + at, block);
    }
    return clip;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: curbside-render-sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failed = 0;
    for (const auto& clip : SoundLibrary::get().all()) {
        if (!engine::writeWav(dir / (clip->name + ".wav"), *clip)) {
            std::fprintf(stderr, "cannot write %s\n", (dir / (clip->name + ".wav")).c_str());
            ++failed;
        }
    }
    if (!engine::writeWav(dir / "EngineRev.wav", engineRev())) {
        ++failed;
    }
    return failed == 0 ? 0 : 1;
}
