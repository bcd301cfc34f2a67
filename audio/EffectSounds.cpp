/*
 * Synthesizes the sound effects in code instead of loading recordings. A lookup by name runs one
 * recipe, which layers short generator functions into a buffer at chosen start times, gains and
 * pans, then sets the overall level and turns the buffer into a clip. Many generators keep phase,
 * filter or noise state between calls, so they need one call per sample, in time order, and a
 * separate instance for each layer. A lookup renders the sound anew, so a clip that will be
 * replayed is best kept by the caller.
 */
#include "audio/SoundRecipes.h"
#include "engine/audio/engine_sound_synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

using namespace engine::synth;

namespace {

// Oscillators, filters and sweeps all take their time step from this rate. It must stay above
// twice the highest partial to avoid aliasing; the coins in moneyCollect reach about 3600 * 3.63 =
// 13068 Hz.
constexpr float kSr = SoundRecipes::kSampleRate;
using Filter = Biquad::Type;

// A sine whose frequency glides exponentially from `from` to `to` over `glide` seconds.
std::function<float(float)> sweep(float from, float to, float glide) {
    // Phase is summed in cycles, sample by sample, because multiplying a changing frequency by t
    // would give the wrong pitch during the glide.
    float phase = 0;
    return [=](float t) mutable {
        // Past the glide time u stays at 1 and the tone holds `to`. For sweep(95, 48, 0.1), t =
        // 0.05 gives u = 0.5 and about 67.5 Hz, the geometric middle. Both frequencies must be
        // above zero for the power to work.
        const float u = std::min(t / glide, 1.0f);
        const float f = from * std::pow(to / from, u);
        phase += f / kSr;
        return std::sin(kTwoPi * phase);
    };
}

// Filtered noise shaped by an envelope function.
std::function<float(float)> noiseBurst(Filter type, float frequency, float q,
                                       std::function<float(float)> shape, std::uint32_t seed) {
    Noise noise(seed);
    Biquad filter(type, frequency, q, kSr);
    // The envelope is applied after the filter, so the filter's ringing is shaped too. The lambda
    // owns its noise and filter, and copying it copies their current state.
    return [=, shape = std::move(shape)](float t) mutable { return filter.process(noise.next()) * shape(t); };
}

// A short mechanical click: high-passed noise with a tiny metallic ping.
std::function<float(float)> click(float ping, std::uint32_t seed) {
    auto tick = noiseBurst(
        Filter::HighPass, 2500, 0.7f, [](float t) { return env(t, 0.0005f, 0.004f); }, seed);
    // The ping's decay of 0.018 is longer than the noise's 0.004, so the metallic tone is what
    // remains after the tick.
    return [=](float t) mutable { return tick(t) + 0.35f * sine(t, ping) * env(t, 0.0005f, 0.018f); };
}

engine::ClipPtr pickUp() {
    Buffer b(0.7f);
    // Two bells a fifth apart, 88 then 95, rise for a pick-up; dropOff falls from 93 to 88
    // instead. The second ends at 0.09 + 0.6 = 0.69 s, just inside the buffer.
    b.add(
        0.0f, 0.7f, [](float t) { return SoundRecipes::bell(t, noteHz(88), 0.35f); }, 0.5f);
    b.add(
        0.09f, 0.6f, [](float t) { return SoundRecipes::bell(t, noteHz(95), 0.4f); }, 0.55f);
    b.normalize(0.8f);
    b.fade(0, 0.05f);
    return b.toClip("PickUp");
}

engine::ClipPtr dropOff() {
    Buffer b(0.7f);
    b.add(
        0.0f, 0.7f, [](float t) { return SoundRecipes::bell(t, noteHz(93), 0.3f); }, 0.5f);
    b.add(
        0.11f, 0.59f, [](float t) { return SoundRecipes::bell(t, noteHz(88), 0.4f); }, 0.55f);
    // Layer gains only set the balance between layers; the final level comes from here, so
    // changing one gain also shifts how loud the others end up.
    b.normalize(0.75f);
    b.fade(0, 0.05f);
    return b.toClip("DropOff");
}

engine::ClipPtr doorOpen() {
    Buffer b(0.4f);
    // Handle pulled: a small click; then the latch lets go with a hollow clunk of the door panel.
    b.add(0.0f, 0.05f, click(2600, 11), 0.5f);
    b.add(0.07f, 0.3f,
          noiseBurst(
              Filter::BandPass, 650, 1.4f, [](float t) { return env(t, 0.001f, 0.035f); }, 12),
          1.6f);
    b.add(
        0.07f, 0.3f,
        [](float t) { return sine(t, 150 - 40 * std::min(t * 10, 1.0f)) * env(t, 0.002f, 0.06f); }, 0.6f);
    // Starts 2 ms after the clunk so that the two are heard as a single latch with a sharp edge.
    b.add(0.072f, 0.05f, click(1900, 13), 0.45f);
    // A faint rubber-seal release.
    b.add(0.09f, 0.2f,
          noiseBurst(
              Filter::HighPass, 3500, 0.7f, [](float t) { return env(t, 0.02f, 0.05f); }, 14),
          0.06f);
    b.normalize(0.8f);
    b.fade(0, 0.03f);
    return b.toClip("DoorOpen");
}

engine::ClipPtr doorClose() {
    Buffer b(0.6f);
    // The slam: a heavy low thump of the door and the car body, the air pushed out, and the latch.
    b.add(
        0.0f, 0.5f,
        [thump = sweep(95, 48, 0.1f)](float t) mutable {
            // tanh bends the peaks of the 1.5 times louder sine, adding harmonics that let the low
            // thump be heard on small speakers.
            return std::tanh(1.5f * thump(t)) * env(t, 0.002f, 0.11f);
        },
        1.0f);
    b.add(0.0f, 0.3f,
          noiseBurst(
              Filter::LowPass, 900, 0.8f, [](float t) { return env(t, 0.001f, 0.045f); }, 21),
          1.1f);
    // A band-pass with a Q of 5 lets through only a narrow slice of the noise, hence the high gain
    // of 2.2. It gives the slam its hollow body tone.
    b.add(0.0f, 0.45f,
          noiseBurst(
              Filter::BandPass, 230, 5.0f, [](float t) { return env(t, 0.001f, 0.13f); }, 22),
          2.2f);
    b.add(0.004f, 0.05f, click(1800, 23), 0.55f);
    // The latch catching its second stage and a tiny rattle of the window.
    b.add(0.075f, 0.05f, click(2300, 24), 0.25f);
    b.add(0.03f, 0.25f,
          noiseBurst(
              Filter::BandPass, 3200, 3.0f,
              [](float t) { return env(t, 0.003f, 0.05f) * (0.6f + 0.4f * sine(t, 38)); }, 25),
          0.12f);
    b.normalize(0.9f);
    b.fade(0, 0.05f);
    return b.toClip("DoorClose");
}

engine::ClipPtr money() {
    Buffer b(0.65f);
    // Each lambda below copies this unused generator, so the three coins share the same strike
    // noise and differ by pitch, start and gain.
    Noise n(31);
    b.add(
        0.0f, 0.6f, [n](float t) mutable { return SoundRecipes::coin(t, 2950, n); }, 0.5f);
    b.add(
        0.075f, 0.55f, [n](float t) mutable { return SoundRecipes::coin(t, 3420, n); }, 0.4f);
    b.add(
        0.16f, 0.45f, [n](float t) mutable { return SoundRecipes::coin(t, 2710, n); }, 0.22f);
    b.normalize(0.8f);
    b.fade(0, 0.05f);
    return b.toClip("Money");
}

engine::ClipPtr moneyCollect() {
    Buffer b(1.4f);
    Noise pick(41);
    // A shower of coins landing in a pile, getting denser, then a bright "ching".
    for (int i = 0; i < 14; ++i) {
        // The exponent below 1 shrinks the gaps: before jitter, coin 1 comes about 0.087 s after
        // coin 0, but coin 13 only 0.042 s after coin 12. The last starts by about 0.70 s, ahead
        // of the chord at 0.78 s.
        const float at = 0.72f * std::pow(static_cast<float>(i) / 14.0f, 0.8f) + 0.02f * pick.uniform();
        const float base = 2600 + 1000 * pick.uniform();
        // A seed per coin keeps the strike noises of overlapping coins from being identical.
        Noise n(100 + static_cast<std::uint32_t>(i));
        b.add(
            at, 0.6f, [n, base](float t) mutable { return SoundRecipes::coin(t, base, n); },
            0.35f + 0.15f * pick.uniform());
    }
    for (float note : {84.0f, 88.0f, 91.0f, 96.0f}) {
        b.add(
            0.78f, 0.6f, [note](float t) { return SoundRecipes::bell(t, noteHz(note), 0.35f); }, 0.25f);
    }
    b.normalize(0.85f);
    b.fade(0, 0.08f);
    return b.toClip("MoneyCollect");
}

engine::ClipPtr pickUpPanel() {
    Buffer b(0.35f);
    // The rising glide is the body of the sound; the quiet bell enters at 0.07 s, before the glide
    // reaches its top at 0.11 s.
    b.add(
        0.0f, 0.3f,
        [s = sweep(330, 880, 0.11f)](float t) mutable { return s(t) * env(t, 0.004f, 0.07f, 0.03f); }, 0.7f);
    b.add(
        0.07f, 0.28f, [](float t) { return SoundRecipes::bell(t, noteHz(93), 0.12f); }, 0.3f);
    b.normalize(0.75f);
    b.fade(0, 0.03f);
    return b.toClip("PickUpPanel");
}

engine::ClipPtr popUpVanish() {
    Buffer b(0.35f);
    Noise n(51);
    Biquad band(Filter::BandPass, 3000, 2.0f, kSr);
    b.add(
        0.0f, 0.33f,
        [n, band](float t) mutable {
            // The band's centre falls from 3000 Hz to a fifth of that, 600 Hz, in 0.25 s and then
            // stays there. Halfway, at 0.125 s, it is near 1342 Hz.
            band.set(3000 * std::pow(0.2f, std::min(t / 0.25f, 1.0f)), 2.0f);
            return band.process(n.next()) * env(t, 0.02f, 0.07f, 0.05f);
        },
        1.2f);
    b.add(
        0.0f, 0.3f,
        [s = sweep(820, 300, 0.2f)](float t) mutable { return s(t) * env(t, 0.005f, 0.06f, 0.02f); }, 0.4f);
    b.normalize(0.7f);
    b.fade(0.002f, 0.03f);
    return b.toClip("PopUpVanish");
}

// A soft brass-like note: detuned saws through a low-pass that opens with the attack.
std::function<float(float)> brass(float frequency, float length) {
    Osc a(Wave::Saw, kSr), c(Wave::Saw, kSr);
    Biquad lp(Filter::LowPass, 800, 0.9f, kSr);
    return [=](float t) mutable {
        // This envelope both scales the output and helps open the filter, so louder moments are
        // also brighter.
        const float e = asr(t, 0.03f, length, 0.25f);
        lp.set(700 + 2600 * env(t, 0.04f, 0.25f) + 600 * e, 0.9f);
        // Vibrato of 0.4 percent fades in over the first third of a second, so short notes stay
        // almost steady while held ones come alive.
        const float vib = 1 + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(t * 3, 1.0f);
        // The second saw is 0.4 percent sharp, which makes a slow beat: at 440 Hz the two drift by
        // about 1.8 cycles a second.
        return lp.process(0.5f * a.next(frequency * vib) + 0.5f * c.next(frequency * 1.004f * vib)) * e;
    };
}

engine::ClipPtr finish() {
    Buffer b(1.9f, 2);
    const float arpeggio[] = {67, 72, 76, 79};
    // The run climbs in steps of 0.1 s while moving from pan -0.3 to 0.3. Its last note starts at
    // 0.3 s, and the full chord takes over at 0.45 s.
    for (int i = 0; i < 4; ++i) {
        b.add(0.1f * static_cast<float>(i), 0.4f, brass(noteHz(arpeggio[i]), 0.09f), 0.35f,
              -0.3f + 0.2f * static_cast<float>(i));
    }
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
        // Pan follows pitch: note 72 gives -0.3 and note 84 gives 0.3, so the chord is spread with
        // its low notes to one side.
        b.add(0.45f, 1.4f, brass(noteHz(note), 0.9f), 0.28f, (note - 78) / 20);
    }
    b.add(
        0.45f, 1.2f, [](float t) { return SoundRecipes::bell(t, noteHz(96), 0.5f); }, 0.15f);
    b.normalize(0.85f);
    b.fade(0, 0.1f);
    return b.toClip("Finish");
}

engine::ClipPtr beep() {
    Buffer b(0.36f);
    // A dual-tone car horn: two buzzing tones a major third apart through the horn's resonance.
    Osc low(Wave::Square, kSr), high(Wave::Square, kSr);
    Biquad body(Filter::BandPass, 1400, 0.8f, kSr);
    Biquad lp(Filter::LowPass, 3000, 0.7f, kSr);
    b.add(
        0.0f, 0.36f,
        [=](float t) mutable {
            const float x = 0.5f * low.next(415) + 0.45f * high.next(523);
            // A quarter of the unfiltered tone is mixed back in to keep the low end that the
            // band-pass removes. The envelope finishes before the 0.36 s buffer does, so no
            // separate fade is needed.
            return std::tanh(2 * lp.process(body.process(x) + 0.25f * x)) * asr(t, 0.012f, 0.29f, 0.05f);
        },
        1.0f);
    b.normalize(0.75f);
    return b.toClip("Beep");
}

engine::ClipPtr rewardedButton() {
    Buffer b(1.1f, 2);
    const float notes[] = {84, 88, 91, 96, 100};
    // Five bells 0.065 s apart overlap into a chord while moving across the stereo field from -0.5
    // to 0.5. The last ends at 0.26 + 0.8 = 1.06 s, inside the buffer.
    for (int i = 0; i < 5; ++i) {
        b.add(
            0.065f * static_cast<float>(i), 0.8f,
            [f = noteHz(notes[i])](float t) { return SoundRecipes::bell(t, f, 0.3f); }, 0.35f,
            -0.5f + 0.25f * static_cast<float>(i));
    }
    b.add(0.0f, 1.0f,
          noiseBurst(
              Filter::HighPass, 7000, 0.7f,
              [](float t) { return env(t, 0.15f, 0.25f) * (0.5f + 0.5f * std::sin(kTwoPi * 18 * t)); }, 61),
          0.12f);
    b.normalize(0.8f);
    b.fade(0, 0.1f);
    return b.toClip("RewardedButton");
}

engine::ClipPtr carCrash() {
    Buffer b(1.7f, 2);
    // The hit: a deep boom with a burst of broadband noise that darkens quickly.
    b.add(
        0.0f, 0.9f,
        [boom = sweep(75, 32, 0.35f)](float t) mutable {
            return std::tanh(2.5f * boom(t)) * env(t, 0.003f, 0.3f);
        },
        0.9f);
    {
        Noise n(71);
        Biquad lp(Filter::LowPass, 6000, 0.7f, kSr);
        b.add(
            0.0f, 0.9f,
            [n, lp](float t) mutable {
                // The cutoff follows an envelope that dies faster than the loudness, so the noise
                // turns dull before it turns quiet. The constant 400 keeps the cutoff above zero.
                lp.set(400 + 6000 * env(t, 0.001f, 0.09f), 0.7f);
                return lp.process(n.next()) * env(t, 0.001f, 0.22f);
            },
            0.9f);
    }
    // Bent sheet metal: resonances rung by a jagged, crackling excitation.
    const float modes[] = {310, 587, 842, 1270, 1710, 2440};
    for (int i = 0; i < 6; ++i) {
        // Noise and gate have their own seeds per mode, so the resonances crackle independently.
        // With more than ten modes the two seed ranges, from 80 and from 90, would overlap.
        Noise n(80 + static_cast<std::uint32_t>(i));
        Noise gate(90 + static_cast<std::uint32_t>(i));
        Biquad ring(Filter::BandPass, modes[i], 14.0f, kSr);
        b.add(
            0.005f * static_cast<float>(i), 1.0f,
            [n, gate, ring, g = 0.0f](float t) mutable {
                // About 4 samples in 1000 strike the metal again, one in 250 on average, with a
                // level from 0.4 to 1.4. Until the first strike g is 0 and the mode is silent.
                if (gate.uniform() < 0.004f) {
                    g = 0.4f + gate.uniform();
                }
                // This decay is per sample: over 250 samples g loses about 12 percent, so strikes
                // run into each other as a rough crackle.
                g *= 0.9995f;
                return ring.process(n.next() * g) *
                       env(t, 0.002f, 0.18f + 0.03f * static_cast<float>(t < 0.2f));
            },
            2.2f, (static_cast<float>(i) - 2.5f) / 4);
    }
    // The car settling: a second, smaller thud.
    b.add(
        0.2f, 0.5f, [thud = sweep(90, 50, 0.1f)](float t) mutable { return thud(t) * env(t, 0.002f, 0.09f); },
        0.45f);
    // Glass and small parts scattering.
    Noise scatter(99);
    for (int i = 0; i < 16; ++i) {
        // The exponent above 1 crowds the pieces towards the hit: a draw of 0.5 lands at about
        // 0.34 s, not in the middle of the range. Drawing each value in its own statement fixes
        // the order, which function arguments would not.
        const float at = 0.06f + 0.85f * std::pow(scatter.uniform(), 1.6f);
        const float f = 3000 + 4500 * scatter.uniform();
        const float pan = scatter.next() * 0.8f;
        // Later pieces are quieter. Start times stay below about 0.91 s, so the gain never reaches
        // zero or turns negative.
        b.add(
            at, 0.12f,
            [f](float t) { return (sine(t, f) + 0.5f * sine(t, f * 1.73f)) * env(t, 0.0005f, 0.025f); },
            0.12f * (1.0f - at), pan);
    }
    b.normalize(0.92f);
    b.fade(0, 0.25f);
    return b.toClip("CarCrash");
}

engine::ClipPtr fireWork() {
    Buffer b(1.9f, 2);
    // Launch: a rising whistle with a breath of noise.
    b.add(
        0.0f, 0.6f,
        [s = sweep(850, 2300, 0.55f)](float t) mutable { return s(t) * asr(t, 0.05f, 0.45f, 0.1f); }, 0.18f,
        -0.3f);
    b.add(0.0f, 0.6f,
          noiseBurst(
              Filter::BandPass, 1800, 2.0f, [](float t) { return asr(t, 0.05f, 0.45f, 0.1f); }, 101),
          0.25f, -0.3f);
    // Bang: low thump and a bright burst.
    b.add(
        0.6f, 0.8f,
        [thump = sweep(110, 45, 0.15f)](float t) mutable { return thump(t) * env(t, 0.002f, 0.16f); }, 0.8f,
        0.2f);
    b.add(0.6f, 0.9f,
          noiseBurst(
              Filter::LowPass, 3200, 0.7f, [](float t) { return env(t, 0.001f, 0.18f); }, 102),
          1.0f, 0.2f);
    // Crackle of the falling sparks.
    Noise scatter(103);
    for (int i = 0; i < 40; ++i) {
        const float at = 0.72f + 1.0f * scatter.uniform();
        // Gain falls with the start time, from about 0.38 at 0.72 s to 0.03 at 1.72 s. Starts
        // later than 1.8 s would turn it negative, so keep the range and this constant in step.
        b.add(at, 0.03f,
              noiseBurst(
                  Filter::HighPass, 2500, 0.7f, [](float t) { return env(t, 0.0003f, 0.004f); },
                  200 + static_cast<std::uint32_t>(i)),
              0.35f * (1.8f - at), scatter.next());
    }
    b.normalize(0.85f);
    b.fade(0, 0.1f);
    return b.toClip("FireWork");
}

engine::ClipPtr button() {
    Buffer b(0.12f);
    // A short high tick marks the press and a falling tone gives it weight; both fade within the
    // 0.12 s buffer so that quick taps stay distinct.
    b.add(
        0.0f, 0.12f, [](float t) { return sine(t, 1500) * env(t, 0.0008f, 0.014f); }, 0.6f);
    b.add(
        0.0f, 0.12f, [s = sweep(700, 420, 0.04f)](float t) mutable { return s(t) * env(t, 0.001f, 0.03f); },
        0.5f);
    b.add(0.0f, 0.02f, click(3000, 111), 0.25f);
    b.normalize(0.7f);
    b.fade(0, 0.02f);
    return b.toClip("Button");
}

engine::ClipPtr carUnlock() {
    Buffer b(1.6f, 2);
    // The lock clicks open, then a warm chord swells under a rising sparkle.
    b.add(0.0f, 0.05f, click(2200, 121), 0.5f);
    b.add(0.05f, 0.05f, click(1600, 122), 0.4f);
    for (float note : {72.0f, 76.0f, 79.0f}) {
        // The slow attack lets the chord grow behind the clicks. Pan is set by pitch, from -0.5
        // for note 72 to 0.375 for note 79.
        b.add(
            0.1f, 1.4f,
            [f = noteHz(note)](float t) {
                return (sine(t, f) + 0.3f * sine(t, 2 * f) + 0.1f * sine(t, 3 * f)) *
                       asr(t, 0.25f, 0.75f, 0.45f);
            },
            0.16f, (note - 76) / 8);
    }
    const float notes[] = {84, 86, 88, 91, 96};
    for (int i = 0; i < 5; ++i) {
        b.add(
            0.12f + 0.07f * static_cast<float>(i), 1.0f,
            [f = noteHz(notes[i])](float t) { return SoundRecipes::bell(t, f, 0.35f); }, 0.3f,
            -0.4f + 0.2f * static_cast<float>(i));
    }
    b.add(0.1f, 1.3f,
          noiseBurst(
              Filter::HighPass, 8000, 0.7f, [](float t) { return asr(t, 0.3f, 0.4f, 0.5f); }, 123),
          0.08f);
    b.normalize(0.85f);
    b.fade(0, 0.15f);
    return b.toClip("CarUnlock");
}

engine::ClipPtr carSelection() {
    Buffer b(0.9f);
    // A short rev of a small engine with a confirming chime on top.
    b.add(
        0.0f, 0.85f,
        [rev = std::make_shared<engine::EngineSoundSynth>(static_cast<int>(kSr))](float t) {
            // Revs climb from 1200 to 4700 in 0.25 s, and the second branch starts at that same
            // 4700, so there is no jump. They then fall by 6000 a second to the floor of 1500,
            // reached at about 0.78 s.
            const float rpm = t < 0.25f ? 1200 + 14000 * t : std::max(1500.0f, 4700 - 6000 * (t - 0.25f));
            rev->setInput(rpm, 1);
            float s = 0;
            // One sample per call lets the revs change at every sample.
            rev->renderFloat(&s, 1);
            return s * asr(t, 0.03f, 0.6f, 0.25f);
        },
        0.6f);
    b.add(
        0.05f, 0.6f, [](float t) { return SoundRecipes::bell(t, noteHz(91), 0.25f); }, 0.3f);
    b.add(
        0.13f, 0.6f, [](float t) { return SoundRecipes::bell(t, noteHz(98), 0.3f); }, 0.3f);
    b.normalize(0.8f);
    b.fade(0.005f, 0.08f);
    return b.toClip("CarSelection");
}

} // namespace

namespace SoundRecipes {

float bell(float t, float frequency, float decay) {
    // Partials of a small struck bar: strong fundamental, a soft octave and a quickly fading overtone.
    return sine(t, frequency) * env(t, 0.002f, decay) +
           0.3f * sine(t, 2.0f * frequency) * env(t, 0.002f, decay * 0.5f) +
           0.12f * sine(t, 3.9f * frequency) * env(t, 0.001f, decay * 0.15f);
}

float coin(float t, float base, engine::synth::Noise& noise) {
    // Modes of a thin metal disc, the higher ones dying faster, over the click of the strike.
    static constexpr float kRatios[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.63f};
    static constexpr float kLevels[] = {1.0f, 0.7f, 0.55f, 0.35f, 0.25f};
    float out = 0;
    for (int i = 0; i < 5; ++i) {
        out += kLevels[i] * sine(t, base * kRatios[i]) *
               env(t, 0.0005f, 0.22f / (1.0f + 0.6f * static_cast<float>(i)));
    }
    // The noise is taken by reference and moves on with every call, so the caller must keep one
    // generator per coin.
    return 0.4f * out + 0.5f * noise.next() * env(t, 0.0002f, 0.0025f);
}

engine::ClipPtr effect(const std::string& name) {
    // Built on the first call. The keys match the names in AudioManager::clipFor; a new effect
    // needs an entry in both.
    static const std::map<std::string, engine::ClipPtr (*)()> kRecipes = {
        {"PickUp", pickUp},
        {"DoorOpen", doorOpen},
        {"DoorClose", doorClose},
        {"DropOff", dropOff},
        {"Money", money},
        {"PickUpPanel", pickUpPanel},
        {"PopUpVanish", popUpVanish},
        {"Finish", finish},
        {"Beep", beep},
        {"MoneyCollect", moneyCollect},
        {"RewardedButton", rewardedButton},
        {"CarCrash", carCrash},
        {"FireWork", fireWork},
        {"Button", button},
        {"CarUnlock", carUnlock},
        {"CarSelection", carSelection},
    };
    const auto it = kRecipes.find(name);
    // An unknown name gives null and renders nothing.
    return it == kRecipes.end() ? nullptr : it->second();
}

} // namespace SoundRecipes
