/*
 * Runs the capture tool as a separate process, reads back the wave file it wrote and judges the
 * sound by its level. Loudness is compared between two time windows, one with music alone and one
 * with the engine revving. The file lives in a temporary directory owned by the test.
 */
#include "engine/audio/wav_file.h"
#include "tests/engine/store/temp_dir.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Seconds are turned into whole frames before multiplying by the channel count, so a window starts
// on a frame boundary: 0.05 s of 44100 Hz stereo gives index 4410. The end is clamped to the clip,
// and an empty window yields 0 instead of a division by zero.
double rms(const engine::AudioClip& clip, float from, float to) {
    const auto a = static_cast<std::size_t>(from * static_cast<float>(clip.sampleRate)) * clip.channels;
    const auto b =
        std::min(clip.samples.size(),
                 static_cast<std::size_t>(to * static_cast<float>(clip.sampleRate)) * clip.channels);
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
        sum += clip.samples[i] * clip.samples[i];
    }
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

TEST(AudioCapture, RealMixedOutputIsNeitherSilentNorClipped) {
    engine::test::TempDir dir;
    const auto wav = dir.path() / "capture.wav";
    const std::string command =
        std::string(CURBSIDE_AUDIO_CAPTURE_TOOL) + " --seconds 3 --out '" + wav.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto clip = engine::readWav(wav);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GT(clip->length(), 2.5f);

    std::size_t clipped = 0;
    for (float s : clip->samples) {
        clipped += std::abs(s) >= 0.999f;
    }
    // Fewer than one sample in 10,000 may touch full scale, about 26 in three seconds of stereo.
    EXPECT_LT(static_cast<double>(clipped) / static_cast<double>(clip->samples.size()), 1e-4);
    // Music plays from the start; the engine revs from 0.8 s on and is heard over it.
    const double musicOnly = rms(*clip, 0.05f, 0.25f);
    const double revving = rms(*clip, 1.6f, 2.3f);
    EXPECT_GT(musicOnly, 0.005);
    EXPECT_GT(revving, 0.05);
    EXPECT_GT(revving, 2 * musicOnly);
}

} // namespace
