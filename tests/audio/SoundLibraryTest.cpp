/*
 * Checks the synthesised clips by numbers, since nobody listens in a test run: length, peak and
 * RMS level for each clip, a silent last sample for some effects, and a smooth join for the two
 * loops. The clips come from the shared SoundLibrary::get(), and measure supplies the levels for a
 * whole clip or a part of it.
 */
#include "audio/SoundLibrary.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Level {
    float peak = 0;
    double rms = 0;
};

// Covers the half-open range from..to over the interleaved samples of all channels together. The
// default end is cut to the clip's size; from must lie below that end, or the mean has no samples
// to divide by.
Level measure(const engine::AudioClip& clip, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    Level level;
    double sum = 0;
    to = std::min(to, clip.samples.size());
    for (std::size_t i = from; i < to; ++i) {
        level.peak = std::max(level.peak, std::abs(clip.samples[i]));
        sum += clip.samples[i] * clip.samples[i];
    }
    level.rms = std::sqrt(sum / static_cast<double>(to - from));
    return level;
}

TEST(SoundLibrary, EveryClipIsThereAudibleAndNotClipped) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"PickUp", 0.2f, 1.5f},       {"DoorOpen", 0.15f, 1.0f},      {"DoorClose", 0.2f, 1.0f},
        {"DropOff", 0.2f, 1.5f},      {"Money", 0.2f, 1.5f},          {"PickUpPanel", 0.1f, 1.0f},
        {"PopUpVanish", 0.1f, 1.0f},  {"Finish", 0.8f, 3.0f},         {"Beep", 0.15f, 1.0f},
        {"MoneyCollect", 0.5f, 2.5f}, {"RewardedButton", 0.3f, 2.0f}, {"CarCrash", 0.8f, 3.0f},
        {"FireWork", 0.8f, 3.0f},     {"Button", 0.03f, 0.3f},        {"CarUnlock", 0.5f, 2.5f},
        {"CarSelection", 0.3f, 1.5f}, {"Music", 10.0f, 40.0f},        {"TrainHorn", 1.0f, 4.0f},
        {"TrainRunning", 1.0f, 6.0f},
    };
    const SoundLibrary& library = SoundLibrary::get();
    // The case names are all different, so equal counts plus a successful lookup of each name mean
    // the library holds no clip missing from this table.
    EXPECT_EQ(library.all().size(), std::size(cases));
    for (const Case& c : cases) {
        const engine::ClipPtr clip = library.clip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
        const Level level = measure(*clip);
        EXPECT_GT(level.peak, 0.5f) << c.name;
        EXPECT_LT(level.peak, 0.99f) << c.name;
        EXPECT_GT(level.rms, 0.05) << c.name;
    }
    EXPECT_EQ(library.clip("Nothing"), nullptr);
}

TEST(SoundLibrary, EffectsEndInSilenceAndLoopsJoinSeamlessly) {
    const SoundLibrary& library = SoundLibrary::get();
    for (const char* name : {"PickUp", "DoorClose", "Money", "CarCrash", "Finish", "Button"}) {
        const auto& clip = *library.clip(name);
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f) << name;
    }
    for (const char* name : {"Music", "TrainRunning"}) {
        const auto& clip = *library.clip(name);
        // The jump from the last sample to the first is no bigger than the jumps inside the clip.
        float largestStep = 0;
        // Samples are interleaved, so the previous sample of the same channel lies clip.channels
        // back: in stereo, index 2 is compared with 0 and 3 with 1.
        for (std::size_t i = clip.channels; i < clip.samples.size(); ++i) {
            largestStep = std::max(largestStep, std::abs(clip.samples[i] - clip.samples[i - clip.channels]));
        }
        for (int c = 0; c < clip.channels; ++c) {
            const float seam =
                std::abs(clip.samples[c] - clip.samples[clip.samples.size() - clip.channels + c]);
            EXPECT_LE(seam, largestStep) << name;
            // A noisy clip can have large steps of its own, so the seam also has a fixed limit.
            EXPECT_LT(seam, 0.2f) << name;
        }
        // No quiet gap anywhere in the loop: every second carries sound.
        const std::size_t second = static_cast<std::size_t>(clip.sampleRate) * clip.channels;
        // Only whole seconds are measured; a shorter rest at the end is left out.
        for (std::size_t at = 0; at + second <= clip.samples.size(); at += second) {
            EXPECT_GT(measure(clip, at, at + second).rms, 0.05) << name << " at " << at / second << " s";
        }
    }
}

} // namespace
