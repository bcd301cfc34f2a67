// Plays a short stretch of the game's sound (music, effects, the engine revving) through the real mixer
// with SDL's disk driver and writes what the mixer produced to a WAV file. Needs no sound card.
#include "audio/AudioManager.h"
#include "audio/CarEngineSimulator.h"
#include "audio/SettingsPanelControl.h"
#include "audio/SoundLibrary.h"
#include "core/GameScene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio.h"
#include "engine/audio/wav_file.h"
#include "engine/core/world.h"
#include "taxi/TargetWalker.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Holds the gas down for a while each physics step, as the taxi does, and plays a few effects.
class CaptureScript : public engine::Component {
public:
    void fixedUpdate() override {
        const double t = world().time().time;
        const bool gas = (t > 0.8 && t < 2.4) || (t > 3.0 && t < 3.5);
        gas ? AudioManager::Instance->OnCarSpeedUp() : AudioManager::Instance->OnCarSpeedDown();
    }
    void start() override {
        AudioManager::Instance->PlayAfterDelay(0.3f, "DoorOpen", 0.5f);
        AudioManager::Instance->PlayAfterDelay(0.6f, "DoorClose", 0.5f);
        AudioManager::Instance->PlayAfterDelay(1.8f, "Money", 0.25f);
        AudioManager::Instance->PlayAfterDelay(2.6f, "Beep", 0.5f);
    }
};

void buildScene(engine::World& world) {
    auto& panel = world.createObject("SettingsPanel");
    panel.addComponent<SettingsPanelControl>();

    auto& taxi = world.createObject("Taxi");
    auto& walker = taxi.addComponent<TargetWalker>();

    AudioManager& manager = buildSoundManager(world, walker);
    manager.carEngineSimulator->accelerationValue = 2.5f;

    world.createObject("Script").addComponent<CaptureScript>();
}

// The disk driver writes raw 16-bit stereo at the mixer's rate; wrap it as a WAV, leaving out the
// `skip` bytes it wrote before the game's first frame.
bool rawToWav(const std::string& raw, const std::string& wav, std::uintmax_t skip) {
    std::ifstream in(raw, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(static_cast<std::streamoff>(skip - skip % 4));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::AudioClip clip;
    clip.name = "capture";
    clip.channels = 2;
    clip.sampleRate = engine::SdlAudio::kSampleRate;
    clip.samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        std::int16_t s;
        std::memcpy(&s, &bytes[2 * i], 2);
        clip.samples[i] = static_cast<float>(s) / 32768.0f;
    }
    return engine::writeWav(wav, clip);
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    float seconds = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::strtof(argv[++i], nullptr);
        } else {
            std::fprintf(stderr, "usage: curbside-audio-capture --out FILE.wav [--seconds N]\n");
            return 2;
        }
    }
    if (out.empty() || !(seconds > 0 && seconds <= 60)) {
        std::fprintf(stderr, "usage: curbside-audio-capture --out FILE.wav [--seconds N]\n");
        return 2;
    }
    const std::string raw = out + ".raw";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    SoundLibrary::get(); // build the clips first: the disk driver records silence while we wait
    std::uintmax_t skip = 0;
    {
        engine::World world;
        world.addSystem<engine::AudioSystem>(engine::SdlAudio::open());
        buildScene(world);
        // Whatever the driver recorded while the sounds and the scene were being set up is left out,
        // so that time 0 of the file is the game's first frame, however slow the start was.
        std::error_code error;
        skip = std::filesystem::file_size(raw, error);
        if (error) {
            skip = 0;
        }
        // The disk driver consumes sound in real time, so the game runs in real time too.
        const auto begin = std::chrono::steady_clock::now();
        const int frames = static_cast<int>(seconds * 60);
        for (int frame = 0; frame < frames; ++frame) {
            world.step(1.0f / 60.0f);
            std::this_thread::sleep_until(begin + std::chrono::microseconds((frame + 1) * 1000000LL / 60));
        }
    }
    const bool ok = rawToWav(raw, out, skip);
    std::remove(raw.c_str());
    if (!ok) {
        std::fprintf(stderr, "curbside-audio-capture: nothing was captured\n");
        return 1;
    }
    std::printf("curbside-audio-capture: wrote %s\n", out.c_str());
    return 0;
}
