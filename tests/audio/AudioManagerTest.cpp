/*
 * Exercises the audio manager and the engine simulator inside a sound scene whose recorder keeps
 * what would be heard. Each test builds its own scene, optionally with stored switches, calls the
 * manager and advances the scene's clock where an effect needs time. Results are read from the
 * recorder as well as from the components, so a state that never reaches the output is noticed.
 */
#include "tests/audio/sound_scene.h"

#include <gtest/gtest.h>

using test::SoundScene;

namespace {

TEST(AudioManager, EveryEffectNamePlaysItsOwnClipAtTheGivenVolume) {
    SoundScene scene;
    const char* names[] = {"PickUp",   "DoorOpen",     "DoorClose",      "DropOff",
                           "Money",    "PickUpPanel",  "PopUpVanish",    "Finish",
                           "Beep",     "MoneyCollect", "RewardedButton", "CarCrash",
                           "FireWork", "Button",       "CarUnlock",      "CarSelection"};
    // Collecting the played names in a set shows that no two effects share a clip: a shared one
    // would leave the set smaller than the table.
    std::set<std::string> clips;
    for (const char* name : names) {
        // Forgets the previous effect, so the size check below counts only this call.
        scene.recorder->clear();
        scene.manager->playSFX(name, 0.25f);
        const auto played = scene.recorder->oneShots();
        ASSERT_EQ(played.size(), 1u) << name;
        EXPECT_EQ(played[0].name, name);
        EXPECT_FLOAT_EQ(played[0].volume, 0.25f) << name;
        clips.insert(played[0].name);
    }
    EXPECT_EQ(clips.size(), std::size(names));
}

TEST(AudioManager, NamesOutsideTheTablePlayNothing) {
    SoundScene scene;
    // Matching is exact: a different case or a trailing space is enough to make a name unknown.
    for (const char* name : {"pickup", "PickUp ", "Coin", "", "PickUpSound", "Music", "TrainHorn"}) {
        scene.manager->playSFX(name, 0.5f);
    }
    EXPECT_TRUE(scene.recorder->oneShots().empty());
}

TEST(AudioManager, AudioSwitchedOffSilencesEffectsMusicAndEngine) {
    // The stored switch is inverted: 0 means audio on, and 1 turns it off.
    SoundScene scene({{"Audio", 1}});
    scene.manager->playSFX("Button", 0.5f);
    EXPECT_TRUE(scene.recorder->oneShots().empty());
    EXPECT_FLOAT_EQ(scene.music->volume(), 0.0f);

    scene.manager->OnCarSpeedUp();
    // Time passes before the checks, so an engine start that came a few frames late would be
    // caught too.
    scene.run(0.5f);
    EXPECT_FALSE(scene.engineSound->enabled());
    EXPECT_FALSE(scene.simulator->gasPedalPressing);
    EXPECT_FALSE(scene.recorder->engineRunning());
}

TEST(AudioManager, MusicVolumeFollowsTheRules) {
    struct Case {
        int audio;
        bool taxi, crashed, finished;
        float volume;
    };
    // The first row is the only audible one. Every other row changes a single condition of it, and
    // the last shows that a stored value other than 1 also counts as off.
    const Case cases[] = {
        {0, true, false, false, 0.15f}, {1, true, false, false, 0.0f}, {0, false, false, false, 0.0f},
        {0, true, true, false, 0.0f},   {0, true, false, true, 0.0f},  {5, true, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        SoundScene scene({{"Audio", c.audio}}, c.taxi);
        scene.walker->GameOver = c.crashed;
        scene.walker->LevelComplete = c.finished;
        // The flags were changed after the scene was built, so the volume has to be worked out
        // again.
        scene.manager->BGMusicActivity();
        EXPECT_FLOAT_EQ(scene.music->volume(), c.volume)
            << "audio " << c.audio << " taxi " << c.taxi << " crashed " << c.crashed << " finished "
            << c.finished;
        // The looping music itself carries the volume to the output.
        ASSERT_TRUE(scene.music->isPlaying());
        EXPECT_FLOAT_EQ(scene.recorder->loopVolume(1), c.volume);
    }
}

// No volume call is made here, so the values come from the manager's own set-up.
TEST(AudioManager, MusicIsSetWhenTheManagerIsCreated) {
    SoundScene on;
    EXPECT_FLOAT_EQ(on.music->volume(), 0.15f);
    SoundScene off({{"Audio", 1}});
    EXPECT_FLOAT_EQ(off.music->volume(), 0.0f);
}

TEST(AudioManager, EngineSoundStartsOnlyWithASpeedUpWhileAudioIsOn) {
    SoundScene scene;
    scene.run(0.2f);
    // A speed-down comes first to show that it cannot start the engine sound by itself.
    scene.manager->OnCarSpeedDown();
    scene.run(0.2f);
    EXPECT_FALSE(scene.engineSound->enabled());
    EXPECT_FALSE(scene.recorder->engineRunning());

    scene.manager->OnCarSpeedUp();
    EXPECT_TRUE(scene.simulator->gasPedalPressing);
    scene.run(1.0f);
    EXPECT_TRUE(scene.engineSound->enabled());
    EXPECT_TRUE(scene.recorder->engineRunning());
    // The player hears the simulator's revolutions (integer part) and pitch.
    EXPECT_GT(scene.recorder->engineRpm(), scene.simulator->idle + 500);
    EXPECT_FLOAT_EQ(scene.recorder->engineRpm(), std::floor(scene.simulator->rpm));
    EXPECT_FLOAT_EQ(scene.recorder->enginePitch(), scene.simulator->pitchValue);

    // Slowing down releases the pedal but leaves the engine sound on; the revolutions fall back.
    scene.manager->OnCarSpeedDown();
    EXPECT_FALSE(scene.simulator->gasPedalPressing);
    scene.run(2.0f);
    EXPECT_TRUE(scene.recorder->engineRunning());
    EXPECT_LE(scene.recorder->engineRpm(), scene.simulator->idle);
}

TEST(AudioManager, SpeedCallsDoNothingWithoutASettingsPanel) {
    SoundScene scene;
    scene.world.destroy(scene.panel->gameObject());
    // A short run lets the destruction take effect before the instance is tested.
    scene.run(0.1f);
    ASSERT_FALSE(SettingsPanelControl::Instance);
    scene.manager->OnCarSpeedUp();
    EXPECT_FALSE(scene.simulator->gasPedalPressing);
    EXPECT_FALSE(scene.engineSound->enabled());
    // Effects fall back to the stored switch instead of failing.
    scene.manager->playSFX("Beep", 0.5f);
    // Nothing is stored for audio in this scene, and that reads as switched on, so the beep is
    // heard.
    EXPECT_EQ(scene.recorder->oneShots().size(), 1u);
}

TEST(AudioManager, PlayAfterDelayPlaysWhenTheDelayIsOver) {
    SoundScene scene;
    scene.run(0.1f);
    // The clock has already moved, so the delay is measured from the request and not from the
    // start of the scene.
    const double asked = scene.world.time().time;
    scene.manager->PlayAfterDelay(0.5f, "Money", 0.25f);
    scene.run(0.4f);
    EXPECT_TRUE(scene.recorder->oneShots().empty());
    scene.run(0.2f);
    const auto played = scene.recorder->oneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, "Money");
    // The tolerance is one and a half frames at 60 per second, 0.025 s, because playback can begin
    // only on a frame.
    EXPECT_NEAR(played[0].time - asked, 0.5, 1.5 / 60);
}

TEST(CarEngineSimulator, RevolutionsRiseWithThePedalAndFallToIdle) {
    SoundScene scene;
    CarEngineSimulator& sim = *scene.simulator;
    // With a value of 2, the revolutions climb by 1000 * 2 = 2000 per second.
    sim.accelerationValue = 2;
    scene.run(1.0f / 60);
    EXPECT_FLOAT_EQ(sim.rpm, sim.idle);
    sim.onPointerDownRaceButton();
    scene.run(1.0f);
    // One second from 900 should give 2900, give or take two frames' steps, about 67.
    EXPECT_NEAR(sim.rpm, 900 + 1000 * 2 * 1.0f, 2 * 1000 * 2 / 60.0f);
    scene.run(5.0f);
    // Capped near the maximum: at most one frame's step above it.
    EXPECT_GT(sim.rpm, sim.maxRPM);
    // One frame adds 2000 / 60, about 33, and that is the most by which the limit may be passed;
    // the extra 0.01 absorbs rounding.
    EXPECT_LE(sim.rpm, sim.maxRPM + 1000 * 2 / 60.0f + 0.01f);
    sim.onPointerUpRaceButton();
    scene.run(4.0f);
    EXPECT_LE(sim.rpm, sim.idle);
    // The fall is 1200 * 2 = 2400 per second, or 40 per frame, so the value may end at most 40
    // below idle.
    EXPECT_GE(sim.rpm, sim.idle - 1200 * 2 / 60.0f - 0.01f);
}

} // namespace
