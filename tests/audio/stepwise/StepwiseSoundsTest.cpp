// A program of its own: the sound library is process-wide, and the other suites build it whole.
#include "audio/SoundLibrary.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_source.h"
#include "level/content/LevelContent.h"
#include "shared/ContentErrors.h"
#include "tests/audio/sound_scene.h"
#include "traffic/EnemyCarControl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

int oneShotsOf(const engine::RecordingAudio& audio, const std::string& name) {
    int n = 0;
    for (const auto& e : audio.oneShots()) {
        n += e.name == name;
    }
    return n;
}

// The page draws its first frame before the sounds exist: the content, a scene and a train built
// before them are silent, and each gets its clips once the last one is synthesised.
TEST(StepwiseSounds, WhatIsBuiltBeforeTheSoundsGetsThemOnceTheLastIsMade) {
    SoundLibrary::buildStepwise();
    ContentErrors errors;
    const GameData data = GameData::load(std::filesystem::path(CURBSIDE_SOURCE_DIR), errors);
    ASSERT_TRUE(errors.empty()) << errors.messages().front();

    test::SoundScene scene;
    engine::GameObject& train = scene.world.instantiate(data.content->trafficCars.train());
    auto* trainControl = train.getComponent<EnemyCarControl>();
    ASSERT_NE(trainControl, nullptr);
    scene.run(0.1f);
    EXPECT_EQ(scene.manager->clipFor("Button"), nullptr);
    EXPECT_FALSE(scene.music->isPlaying());
    EXPECT_FALSE(trainControl->ASTrain->isPlaying());
    scene.manager->playSFX("Button", 0.5f);
    trainControl->BlowHorn();
    EXPECT_TRUE(scene.recorder->oneShots().empty());

    // One clip per step; the content load above built none of them.
    std::size_t steps = 1;
    for (; SoundLibrary::buildNext(); ++steps) {
        ASSERT_LT(steps, SoundLibrary::clipNames().size()) << "more steps than clips";
        EXPECT_FALSE(scene.music->isPlaying()) << "after step " << steps;
    }
    EXPECT_EQ(steps, SoundLibrary::clipNames().size());
    EXPECT_FALSE(SoundLibrary::buildNext());

    const SoundLibrary& sounds = SoundLibrary::get();
    EXPECT_EQ(scene.manager->clipFor("Button"), sounds.clip("Button"));
    EXPECT_EQ(scene.music->clip, sounds.clip("Music"));
    EXPECT_TRUE(scene.music->isPlaying());
    EXPECT_EQ(trainControl->ASTrain->clip, sounds.clip("TrainRunning"));
    EXPECT_TRUE(trainControl->ASTrain->isPlaying());
    scene.manager->playSFX("Button", 0.5f);
    trainControl->BlowHorn();
    EXPECT_EQ(oneShotsOf(*scene.recorder, "Button"), 1);
    EXPECT_EQ(oneShotsOf(*scene.recorder, "TrainHorn"), 1);

    // Built from now on: a new scene has its sounds at once.
    test::SoundScene later;
    EXPECT_EQ(later.manager->clipFor("Button"), sounds.clip("Button"));
    EXPECT_TRUE(later.music->isPlaying());
}

} // namespace
