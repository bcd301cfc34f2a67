/*
 * Drives AudioSource and EngineSoundPlayer inside a real World whose audio backend is a recorder,
 * and checks what reached that backend. The fixture builds the world and keeps a pointer to the
 * recorder; the tests then activate objects, change components or step the world, and read events,
 * loop volumes and engine state back. One test leaves the audio system out and expects the same
 * calls to do nothing.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/engine_sound_player.h"
#include "engine/audio/recording_audio.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

ClipPtr clipNamed(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(100, 0.5f);
    return clip;
}

struct Fixture {
    Fixture() {
        // The system takes ownership of the backend, so this plain pointer is valid only as long
        // as the world lives. The unchecked cast relies on the backend having been created as a
        // RecordingAudio right here.
        recorder = static_cast<RecordingAudio*>(
            &world.addSystem<AudioSystem>(std::make_unique<RecordingAudio>(world.time())).backend());
    }
    World world;
    RecordingAudio* recorder;
};

TEST(AudioSource, LoopVolumeChangesWhilePlayingAndStopsWhenDeactivated) {
    Fixture f;
    auto& object = f.world.createObject("Music");
    // Inactive while it is set up: playOnAwake acts on activation, so clip, loop and volume have
    // to be in place first.
    object.setActive(false);
    auto& source = object.addComponent<AudioSource>();
    source.clip = clipNamed("Loop");
    source.loop = true;
    source.playOnAwake = true;
    source.setVolume(0.4f);
    object.setActive(true);
    ASSERT_TRUE(source.isPlaying());
    ASSERT_EQ(f.recorder->events().size(), 1u);
    const auto voice = f.recorder->events()[0].voice;
    EXPECT_FLOAT_EQ(f.recorder->loopVolume(voice), 0.4f);
    source.setVolume(0.15f);
    EXPECT_FLOAT_EQ(f.recorder->loopVolume(voice), 0.15f);
    // Out of range on purpose; the backend must receive 1.0.
    source.setVolume(3.0f);
    EXPECT_FLOAT_EQ(f.recorder->loopVolume(voice), 1.0f);
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(f.recorder->events().back().kind, RecordingAudio::Event::Kind::LoopStop);
}

TEST(AudioSource, OneShotsScaleWithTheSourceAndNeedAnActiveSource) {
    Fixture f;
    auto& object = f.world.createObject("Effects");
    auto& source = object.addComponent<AudioSource>();
    source.setVolume(0.5f);
    // Source volume times shot volume, 0.5 * 0.5, gives the 0.25 expected below. The null clip and
    // the shot from the inactive object leave no record, so three calls yield one entry.
    source.playOneShot(clipNamed("Ping"), 0.5f);
    source.playOneShot(nullptr, 1.0f);
    object.setActive(false);
    source.playOneShot(clipNamed("Ping"), 1.0f);
    const auto played = f.recorder->oneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "Ping");
    EXPECT_FLOAT_EQ(played[0].volume, 0.25f);
}

TEST(AudioSource, WithoutAnAudioSystemEverythingIsSilentlyIgnored) {
    World world;
    auto& object = world.createObject("Music");
    auto& source = object.addComponent<AudioSource>();
    source.clip = clipNamed("Loop");
    source.loop = true;
    source.play();
    source.playOneShot(source.clip);
    EXPECT_FALSE(source.isPlaying());
}

TEST(EngineSoundPlayer, SoundsOnlyWhileEnabledAndReadsEveryFrame) {
    Fixture f;
    auto& object = f.world.createObject("Engine");
    object.setActive(false);
    auto& player = object.addComponent<EngineSoundPlayer>();
    player.setEnabled(false);
    int rpm = 1000;
    player.reading = [&rpm] { return EngineSoundPlayer::Reading{rpm, 1.25f}; };
    object.setActive(true);
    f.world.step(1.0f / 60);
    EXPECT_FALSE(f.recorder->engineRunning());
    EXPECT_EQ(f.recorder->engineFrames(), 0);

    player.setEnabled(true);
    // The reading captures rpm by reference, so ten increments take it from 1000 to 2000. The
    // recorder ends at 2000 only if the player asks again after the last increment.
    for (int i = 0; i < 10; ++i) {
        rpm += 100;
        f.world.step(1.0f / 60);
    }
    EXPECT_TRUE(f.recorder->engineRunning());
    EXPECT_FLOAT_EQ(f.recorder->engineRpm(), 2000);
    EXPECT_FLOAT_EQ(f.recorder->enginePitch(), 1.25f);
    EXPECT_GE(f.recorder->engineFrames(), 10);
    player.setEnabled(false);
    EXPECT_FALSE(f.recorder->engineRunning());
}

} // namespace
} // namespace engine
