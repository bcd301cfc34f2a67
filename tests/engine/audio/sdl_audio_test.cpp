/*
 * Runs SdlAudio on SDL drivers picked through environment variables, so no sound card is needed,
 * and checks that WAV files survive writing and reading. One test names a driver that does not
 * exist and expects silent mixing with a single log message; another lets SDL write the mix to
 * disk and compares peaks. The variables must be set before SdlAudio::open().
 */
#include "engine/audio/sdl_audio.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "tests/engine/scoped_env.h"
#include "tests/engine/store/temp_dir.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

using test::ScopedEnv;

ClipPtr tone() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Tone";
    // A step of 0.1 radians gives a cycle of about 63 samples, so the clip reaches its peak of 0.5
    // many times.
    for (int i = 0; i < 4410; ++i) {
        clip->samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.1f));
    }
    return clip;
}

TEST(SdlAudio, WithoutAUsableDeviceItRunsSilentlyAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-driver");
    log::Capture captured;
    // The second round opens the audio again, and the message must still appear just once in the
    // whole captured log.
    for (int round = 0; round < 2; ++round) {
        auto audio = SdlAudio::open();
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(audio->silent());
        EXPECT_TRUE(audio->mixing()); // the dummy driver took over
        audio->playOneShot(tone(), 0.5f);
        const auto voice = audio->startLoop(tone(), 0.3f);
        EXPECT_NE(voice, 0u);
        audio->setLoopVolume(voice, 0.1f);
        audio->setEngineRunning(true);
        audio->setEngineInput(3000, 1, 0.5f);
        // Gives the mixer time to run while a one-shot, a loop and the engine sound are all
        // active.
        SDL_Delay(30);
        audio->setEngineRunning(false);
        audio->stopLoop(voice);
    }
    const std::string text = captured.text();
    const auto first = text.find("no sound device");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("no sound device", first + 1), std::string::npos) << text;
}

// Peak sample of what the mixer wrote through SDL's disk driver while a tone looped for a moment.
int diskPeakAtMasterVolume(const std::filesystem::path& file, float masterVolume) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", file.c_str());
    {
        // The inner scope destroys the audio object before the file is opened for reading, so the
        // mixer is no longer writing to it.
        auto audio = SdlAudio::open();
        audio->setMasterVolume(masterVolume);
        audio->startLoop(tone(), 1.0f);
        SDL_Delay(250);
    }
    std::ifstream in(file, std::ios::binary);
    int peak = 0;
    std::int16_t sample = 0;
    // The file holds bare 16-bit samples without a header. Widening to int first keeps -32768
    // representable as a positive peak.
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

TEST(SdlAudio, MasterVolumeScalesTheMixedOutput) {
    test::TempDir dir;
    const int full = diskPeakAtMasterVolume(dir.path() / "full.raw", 1.0f);
    const int half = diskPeakAtMasterVolume(dir.path() / "half.raw", 0.5f);
    const int silent = diskPeakAtMasterVolume(dir.path() / "silent.raw", 0.0f);
    EXPECT_GT(full, 8000);
    // With a full peak of 16000, half volume may land anywhere from 6400 to 9600.
    EXPECT_NEAR(half, full / 2, full / 10);
    EXPECT_EQ(silent, 0);
}

TEST(WavFile, RoundTripKeepsFormatAndSamples) {
    test::TempDir dir;
    AudioClip clip;
    clip.channels = 2;
    clip.sampleRate = 22050;
    // Three stereo frames, including both full-scale extremes.
    clip.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    ASSERT_TRUE(writeWav(dir.path() / "a.wav", clip));
    const auto back = readWav(dir.path() / "a.wav");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 22050);
    ASSERT_EQ(back->samples.size(), clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // About two steps of a 16-bit sample, which leaves room for rounding when floats are
        // stored as integers.
        EXPECT_NEAR(back->samples[i], clip.samples[i], 1.0f / 16384) << i;
    }
    EXPECT_FALSE(readWav(dir.path() / "missing.wav").has_value());
}

} // namespace
} // namespace engine
