#include "audio/SoundRecipes.h"
#include "engine/core/threads.h"

#include <cmath>
#include <future>

using namespace engine::synth;

namespace {

constexpr float kSr = SoundRecipes::kSampleRate;
using Filter = Biquad::Type;

// A sine partial under its envelope; once the envelope has died away the sine is not worked out.
float partial(float t, float f, float attack, float decay) {
    const float e = env(t, attack, decay);
    return e > 0 ? sine(t, f) * e : 0;
}

// Soft marimba: a round fundamental with the bar's fourth-partial knock at the strike.
float marimba(float t, float f) {
    return partial(t, f, 0.002f, 0.32f) + 0.2f * partial(t, 4 * f, 0.001f, 0.04f) +
           0.05f * partial(t, 10 * f, 0.0005f, 0.01f);
}

// A short plucked chord tone.
float pluck(float t, float f) {
    return (sine(t, f) + 0.3f * sine(t, 2 * f) + 0.12f * sine(t, 3 * f)) * env(t, 0.003f, 0.16f);
}

// A warm bass note held for `length` seconds.
float bass(float t, float f, float length) {
    return (sine(t, f) + 0.25f * sine(t, 2 * f) + 0.08f * sine(t, 3 * f)) * asr(t, 0.006f, length, 0.06f) *
           (0.75f + 0.25f * env(t, 0.0f, 0.15f));
}

struct Note {
    int eighth; // position in eighths from the loop start
    float midi;
    int eighths; // length
};

} // namespace

namespace SoundRecipes {

engine::ClipPtr music() {
    // 104 beats per minute, eight bars of F - Dm - Bb - C in F major, with a pentatonic marimba tune.
    constexpr float kBeat = 60.0f / 104.0f;
    constexpr float kEighth = kBeat / 2;
    constexpr int kBars = 8;
    Buffer b(kBars * 4 * kBeat, 2);
    // The tune renders on a worker while the band plays into `b`; the two are mixed at the end.
    auto tuneDone = std::async(engine::kWorkerLaunch, [&] {
        Buffer voice(kBars * 4 * kBeat, 2);
        const Note tune[] = {
            // Bars 1-2 (F, Dm)
            {0, 72, 2},
            {2, 74, 1},
            {3, 72, 1},
            {4, 69, 2},
            {6, 72, 2},
            {8, 77, 3},
            {11, 74, 1},
            {12, 72, 2},
            {14, 69, 2},
            // Bars 3-4 (Bb, C)
            {16, 74, 2},
            {18, 77, 1},
            {19, 74, 1},
            {20, 72, 2},
            {22, 74, 2},
            {24, 72, 3},
            {27, 69, 1},
            {28, 67, 2},
            {30, 69, 1},
            {31, 72, 1},
            // Bars 5-6 (F, Dm)
            {32, 72, 2},
            {34, 74, 1},
            {35, 72, 1},
            {36, 69, 2},
            {38, 65, 2},
            {40, 74, 3},
            {43, 72, 1},
            {44, 69, 2},
            {46, 72, 2},
            // Bars 7-8 (Bb, C), leading back to the start
            {48, 77, 2},
            {50, 79, 1},
            {51, 77, 1},
            {52, 74, 2},
            {54, 72, 2},
            {56, 72, 2},
            {58, 74, 2},
            {60, 76, 2},
            {62, 79, 2},
        };
        for (const Note& n : tune) {
            voice.add(
                static_cast<float>(n.eighth) * kEighth, 1.2f,
                [f = noteHz(n.midi)](float t) { return marimba(t, f); }, 0.34f, 0.15f, true);
            // A quiet echo a dotted eighth later on the other side gives the tune some room.
            voice.add(
                static_cast<float>(n.eighth) * kEighth + 1.5f * kEighth, 1.2f,
                [f = noteHz(n.midi)](float t) { return marimba(t, f); }, 0.1f, -0.5f, true);
        }
        return voice;
    });

    const float roots[4] = {41, 38, 34, 36};
    const float chords[4][3] = {{65, 69, 72}, {62, 65, 69}, {58, 62, 65}, {60, 64, 67}};
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = static_cast<float>(bar) * 4 * kBeat;
        const float root = roots[bar % 4];
        // Bass: root on one and three, a hop to the octave and up to the fifth in between.
        const std::pair<float, float> line[] = {{0, root}, {3, root + 12}, {4, root}, {7, root + 7}};
        for (const auto& [eighth, note] : line) {
            const float length = (eighth == 0 || eighth == 4) ? 2.6f * kEighth : 0.8f * kEighth;
            b.add(
                barStart + eighth * kEighth, length + 0.1f,
                [f = noteHz(note), length](float t) { return bass(t, f, length); }, 0.42f, 0, true);
        }
        // Off-beat chord plucks, alternating sides.
        for (int beat = 0; beat < 4; ++beat) {
            for (float note : chords[bar % 4]) {
                b.add(
                    barStart + static_cast<float>(2 * beat + 1) * kEighth, 0.6f,
                    [f = noteHz(note)](float t) { return pluck(t, f); }, 0.07f, beat % 2 ? 0.35f : -0.35f,
                    true);
            }
        }
        // Drums: soft kick on one and three, a brushed clap on two and four, a shaker on every eighth.
        for (int beat : {0, 2}) {
            b.add(
                barStart + static_cast<float>(beat) * kBeat, 0.3f,
                [phase = 0.0f](float t) mutable {
                    phase += (45 + 80 * std::exp(-t * 40)) / kSr;
                    return std::sin(kTwoPi * phase) * env(t, 0.002f, 0.09f);
                },
                0.5f, 0, true);
        }
        for (int beat : {1, 3}) {
            Noise n(static_cast<std::uint32_t>(300 + bar * 4 + beat));
            Biquad band(Filter::BandPass, 1700, 1.2f, kSr);
            b.add(
                barStart + static_cast<float>(beat) * kBeat, 0.25f,
                [n, band](float t) mutable {
                    return band.process(n.next()) *
                           (env(t, 0.001f, 0.05f) + 0.5f * env(t - 0.012f, 0.001f, 0.04f));
                },
                0.28f, -0.1f, true);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            Noise n(static_cast<std::uint32_t>(500 + bar * 8 + eighth));
            Biquad high(Filter::HighPass, 6500, 0.7f, kSr);
            b.add(
                barStart + static_cast<float>(eighth) * kEighth, 0.08f,
                [n, high](float t) mutable { return high.process(n.next()) * env(t, 0.004f, 0.018f); },
                eighth % 2 ? 0.12f : 0.06f, 0.4f, true);
        }
    }

    b.mix(tuneDone.get());
    b.normalize(0.89f);
    return b.toClip("Music");
}

engine::ClipPtr trainHorn() {
    Buffer b(2.1f);
    // A four-chime air horn: a slightly dissonant chord of reedy tones that bends up to pitch.
    const float chime[] = {311.1f, 370.0f, 415.3f, 493.9f};
    for (int i = 0; i < 4; ++i) {
        Osc reed(Wave::Saw, kSr);
        Biquad lp(Filter::LowPass, 2200, 0.8f, kSr);
        Biquad horn(Filter::Peak, 900, 1.0f, kSr, 6);
        b.add(
            0.0f, 2.1f,
            [reed, lp, horn, f = chime[i]](float t) mutable {
                const float bend = 1 - 0.03f * std::exp(-t * 9);
                const float x = horn.process(lp.process(reed.next(f * bend)));
                return std::tanh(1.6f * x) * asr(t, 0.09f, 1.55f, 0.4f);
            },
            0.3f);
    }
    Noise n(401);
    Biquad breath(Filter::BandPass, 1200, 1.0f, kSr);
    b.add(
        0.0f, 2.1f,
        [n, breath](float t) mutable { return breath.process(n.next()) * asr(t, 0.05f, 1.55f, 0.3f); },
        0.05f);
    b.normalize(0.85f);
    b.fade(0, 0.05f);
    return b.toClip("TrainHorn");
}

engine::ClipPtr trainRunning() {
    // 2.4 s of steady running: a low rumble of the wagons and the "da-dum, da-dum" of the wheels on
    // rail joints. The rumble is cross-faded over the loop point so the loop is seamless.
    constexpr float kLoop = 2.4f;
    constexpr float kOverlap = 0.3f;
    Buffer b(kLoop);
    Noise n(501);
    Biquad lp1(Filter::LowPass, 160, 0.7f, kSr), lp2(Filter::LowPass, 160, 0.7f, kSr);
    b.add(
        0.0f, kLoop + kOverlap,
        [n, lp1, lp2](float t) mutable {
            const float fadeIn = std::sqrt(std::min(t / kOverlap, 1.0f));
            const float fadeOut = std::sqrt(std::clamp((kLoop + kOverlap - t) / kOverlap, 0.0f, 1.0f));
            const float hum = 0.3f * sine(t, 41.25f) + 0.15f * sine(t, 82.5f);
            return (3.0f * lp2.process(lp1.process(n.next())) + hum) * fadeIn * fadeOut;
        },
        0.6f, 0, true);
    const float clacks[] = {0.0f, 0.13f, 1.2f, 1.33f};
    for (int i = 0; i < 4; ++i) {
        Noise hit(static_cast<std::uint32_t>(510 + i));
        Biquad band(Filter::BandPass, 1100, 2.5f, kSr);
        b.add(
            clacks[i], 0.2f,
            [hit, band](float t) mutable {
                return band.process(hit.next()) * env(t, 0.001f, 0.022f) +
                       0.6f * sine(t, 95) * env(t, 0.002f, 0.04f);
            },
            i % 2 ? 0.8f : 0.6f, 0, true);
        b.add(
            clacks[i] + 0.6f, 0.2f,
            [hit, band](float t) mutable {
                return band.process(hit.next()) * env(t, 0.001f, 0.02f) +
                       0.5f * sine(t, 90) * env(t, 0.002f, 0.035f);
            },
            i % 2 ? 0.55f : 0.45f, 0, true);
    }
    b.normalize(0.8f);
    return b.toClip("TrainRunning");
}

} // namespace SoundRecipes
