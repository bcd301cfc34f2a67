#include "engine/audio/engine_sound_synth.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 44100;

std::vector<float> render(EngineSoundSynth& synth, float rpm, float seconds, float pitch = 1) {
    synth.setInput(rpm, pitch);
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    synth.renderFloat(out.data(), static_cast<int>(out.size()));
    return out;
}

// The firing period in samples: the shortest lag (over 20..400 Hz) at which the signal matches itself
// nearly as well as at its best lag. The uneven cylinders make whole engine cycles match best, so the
// best lag alone could be one firing or four.
int bestLag(const std::vector<float>& s) {
    const int lo = kRate / 400, hi = kRate / 20;
    std::vector<double> score(hi + 2, 0);
    double den = 0;
    for (float v : s) {
        den += v * v;
    }
    for (int lag = lo; lag <= hi + 1; ++lag) {
        double num = 0;
        for (std::size_t i = 0; i + lag < s.size(); ++i) {
            num += s[i] * s[i + lag];
        }
        score[lag] = num / den;
    }
    const double best = *std::max_element(score.begin() + lo, score.end());
    for (int lag = lo + 1; lag <= hi; ++lag) {
        if (score[lag] >= 0.7 * best && score[lag] >= score[lag - 1] && score[lag] >= score[lag + 1]) {
            return lag;
        }
    }
    return hi;
}

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) {
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(EngineSoundSynth, PitchFollowsTheRevolutions) {
    EngineSoundSynth synth(kRate);
    render(synth, 1800, 0.5f); // let the glide settle
    const auto low = render(synth, 1800, 0.25f);
    render(synth, 3600, 0.5f);
    const auto high = render(synth, 3600, 0.25f);
    const double ratio = static_cast<double>(bestLag(low)) / bestLag(high);
    EXPECT_NEAR(ratio, 2.0, 0.15);
    // The pitch factor scales the firing rate the same way.
    render(synth, 1800, 0.5f, 2.0f);
    const auto pitched = render(synth, 1800, 0.25f, 2.0f);
    EXPECT_NEAR(static_cast<double>(bestLag(low)) / bestLag(pitched), 2.0, 0.15);
}

TEST(EngineSoundSynth, AudibleNeverClippedAndLouderUnderRevs) {
    EngineSoundSynth synth(kRate);
    const auto idle = render(synth, 900, 1.0f);
    render(synth, 6500, 0.5f);
    const auto revving = render(synth, 6500, 1.0f);
    EXPECT_GT(rms(idle), 0.05);
    EXPECT_GT(rms(revving), rms(idle));
    for (const auto* s : {&idle, &revving}) {
        for (float v : *s) {
            ASSERT_LT(std::abs(v), 1.0f);
        }
    }
}

TEST(EngineSoundSynth, ARevolutionJumpGlidesInsteadOfSnapping) {
    EngineSoundSynth synth(kRate);
    render(synth, 1000, 0.5f);
    const int before = bestLag(render(synth, 1000, 0.1f));
    // Right after a jump to 6000 rpm the pitch is still on its way up.
    const int during = bestLag(render(synth, 6000, 0.05f));
    render(synth, 6000, 0.5f);
    const int after = bestLag(render(synth, 6000, 0.1f));
    EXPECT_LT(after, during);
    EXPECT_LT(during, before);
}

} // namespace
} // namespace engine
