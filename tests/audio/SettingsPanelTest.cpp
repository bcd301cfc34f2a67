/*
 * Presses the settings panel's buttons, lets simulated time pass and checks what is then seen,
 * heard and stored. Each test builds a fresh Panel on top of the sound scene, which supplies the
 * world, the in-memory store, the recorded sound output and the music source. Tests call the
 * panel's press handlers directly, advance the animations with run(), which steps the world in
 * sixtieths of a second, and read back scales, angles, alphas, stored integers and one-shots. A
 * stored zero means on, so a switch turned off is kept as 1.
 */
#include "audio/HapticFeedback.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/audio/sound_scene.h"
#include "text/LangMgr.h"

#include <gtest/gtest.h>

using test::SoundScene;

namespace {

// The settings panel with its six images, closed as the scene starts it.
struct Panel : SoundScene {
    // The stored values go to the base class because the store has to be filled before the world
    // and the panel component are made. The panel exists by the time this body runs, so the images
    // can become its children.
    explicit Panel(engine::PrefMap stored = {}) : SoundScene(std::move(stored)) {
        auto image = [&](const char* name, engine::Vec3 scale) {
            auto& object = world.createObject(name, &panel->transform());
            object.transform().setLocalScale(scale);
            return engine::Ref<engine::Image>(object.addComponent<engine::Image>());
        };
        panel->settingsButton = image("SettingsButton", {1, 1, 1});
        // Closed means folded along x only for the background, while the four option buttons below
        // are shrunk to nothing on all axes.
        panel->SettingsBG = image("SettingsBG", {0, 1, 1});
        panel->AudioButton = image("Audio", {0, 0, 0});
        panel->VibrationButton = image("Vibration", {0, 0, 0});
        panel->RestorePurchaseButton = image("Restore", {0, 0, 0});
        panel->GDPRButton = image("GDPR", {0, 0, 0});
        // Has to follow the assignments above, as it works on those images. It gives a
        // switched-off button its alpha of 0.5, which a test reads straight after construction
        // without running a frame.
        panel->ButtonDisplayActivity();
    }
    // Tests index into this order: 0 is the audio button, 3 the privacy button that unfolds last.
    std::vector<engine::Transform*> options() const {
        return {&panel->AudioButton->transform(), &panel->VibrationButton->transform(),
                &panel->RestorePurchaseButton->transform(), &panel->GDPRButton->transform()};
    }
};

TEST(SettingsPanel, OpensWithTheButtonsUnfoldingInOrder) {
    Panel p;
    p.panel->OnSettingsButtonPressed();
    EXPECT_TRUE(p.panel->CloseOrOpen);
    EXPECT_EQ(p.recorder->oneShots().size(), 1u);
    EXPECT_EQ(p.recorder->oneShots()[0].name, "Button");
    p.run(0.15f);
    // The audio button is under way, the privacy button (delay 0.3 s) has not moved yet.
    EXPECT_GT(p.options()[0]->localScale().x, 0.3f);
    EXPECT_FLOAT_EQ(p.options()[3]->localScale().x, 0.0f);
    // Adds 30 steps to the 9 already run, 0.65 s in all, which leaves the last button time to
    // unfold after its 0.3 s delay.
    p.run(0.5f);
    for (engine::Transform* option : p.options()) {
        EXPECT_NEAR(option->localScale().x, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(p.panel->SettingsBG->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.panel->SettingsBG->transform().localScale().y, 1.0f, 1e-4f);
    // 270 degrees is the same orientation as a quarter turn of -90.
    EXPECT_NEAR(p.panel->settingsButton->transform().eulerAngles().z, 270.0f, 1e-3f);
}

TEST(SettingsPanel, APressWhileOpeningIsIgnored) {
    Panel p;
    p.panel->OnSettingsButtonPressed();
    // At 0.25 s the privacy button is still waiting out its delay, so the panel counts as opening.
    p.run(0.25f);
    p.panel->OnSettingsButtonPressed();
    EXPECT_TRUE(p.panel->CloseOrOpen);
    EXPECT_EQ(p.recorder->oneShots().size(), 1u); // no second click sound either
    p.run(0.4f);
    // Once the last button has unfolded, presses count again.
    p.panel->OnSettingsButtonPressed();
    EXPECT_FALSE(p.panel->CloseOrOpen);
}

TEST(SettingsPanel, APressWhileClosingReopensAtOnce) {
    Panel p;
    p.panel->OnSettingsButtonPressed();
    p.run(0.6f);
    p.panel->OnSettingsButtonPressed(); // close
    // Short enough to land in the middle of the closing animation.
    p.run(0.1f);
    p.panel->OnSettingsButtonPressed(); // accepted: reopens
    EXPECT_TRUE(p.panel->CloseOrOpen);
    p.run(1.0f);
    // The interrupted closing does not fold the buttons away behind the reopened panel.
    for (engine::Transform* option : p.options()) {
        EXPECT_NEAR(option->localScale().x, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(p.panel->settingsButton->transform().eulerAngles().z, 270.0f, 1e-3f);
}

TEST(SettingsPanel, AudioButtonFlipsTheStoredSwitchAndTheMusic) {
    Panel p;
    p.panel->OnAudioButtonPressed();
    EXPECT_EQ(engine::prefs().getInt("Audio"), 1);
    EXPECT_FALSE(p.panel->AudioOn);
    EXPECT_FLOAT_EQ(p.panel->AudioButton->color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.music->volume(), 0.0f);
    p.panel->OnAudioButtonPressed();
    EXPECT_EQ(engine::prefs().getInt("Audio"), 0);
    EXPECT_TRUE(p.panel->AudioOn);
    EXPECT_FLOAT_EQ(p.panel->AudioButton->color.a, 1.0f);
    // Switching audio off mutes the music through its volume, and switching it on brings back 0.15
    // rather than full volume.
    EXPECT_FLOAT_EQ(p.music->volume(), 0.15f);
    // The first press still clicks (audio was on); the second is silent (audio was off then).
    EXPECT_EQ(p.recorder->oneShots().size(), 1u);
}

TEST(SettingsPanel, StoredSwitchesAreReadWithZeroMeaningOn) {
    Panel p({{"Audio", 3}, {"Vibration", 1}});
    EXPECT_FALSE(p.panel->AudioOn);
    EXPECT_FALSE(p.panel->VibrationOn);
    EXPECT_FLOAT_EQ(p.panel->VibrationButton->color.a, 0.5f);
    p.panel->OnAudioButtonPressed(); // 3 counts as off, so a press turns audio on
    // The press stores a plain 0, whatever non-zero number was there before.
    EXPECT_EQ(engine::prefs().getInt("Audio"), 0);
    EXPECT_TRUE(p.panel->AudioOn);
}

TEST(SettingsPanel, HapticsFollowTheVibrationSwitch) {
    Panel p;
    // HapticFeedback is a free function that is handed no recorder, so the recorder is installed
    // as the haptics service before the first tap.
    auto& taps = p.services.use(std::make_unique<engine::RecordingHaptics>());
    HapticFeedback(engine::HapticStyle::LightImpact);
    p.panel->OnVibrationButtonPressed();
    EXPECT_EQ(engine::prefs().getInt("Vibration"), 1);
    HapticFeedback(engine::HapticStyle::MediumImpact);
    p.panel->OnVibrationButtonPressed();
    HapticFeedback(engine::HapticStyle::MediumImpact);
    // Three calls leave two entries, since the one made while the switch was off is dropped and
    // not kept for later.
    EXPECT_EQ(taps.taps(), (std::vector<engine::HapticStyle>{engine::HapticStyle::LightImpact,
                                                             engine::HapticStyle::MediumImpact}));
}

TEST(SettingsPanel, DisableFadesEverythingThenRemovesThePanel) {
    Panel p;
    p.panel->DisableSettingButton();
    p.run(0.3f);
    EXPECT_NEAR(p.panel->GDPRButton->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(p.panel->settingsButton->color.a, 0.0f, 1e-4f);
    // The fades are over at 0.3 s but the object is still active; it is switched off somewhere
    // between here and 0.55 s.
    EXPECT_TRUE(p.panel->gameObject().activeSelf());
    p.run(0.25f);
    EXPECT_FALSE(p.panel->gameObject().activeSelf());
}

// Restoring purchases says what it found (the VIP membership is the one purchase), then the line fades.
TEST(SettingsPanel, RestoreSaysWhatItFound) {
    for (const int vip : {0, 1}) {
        SCOPED_TRACE(vip);
        Panel p({{"VIP", vip}});
        // The fixture makes no text line, so this test adds one, transparent at first so that a
        // visible line must come from the press.
        auto& line = p.world.createObject("RestoreText", &p.panel->transform()).addComponent<engine::Text>();
        line.color.a = 0;
        p.panel->RestoreText = engine::Ref<engine::Text>(line);
        p.panel->OnRestoreButtonPressed();
        p.run(0.5f);
        EXPECT_EQ(line.text, LangMgr::word(vip ? "PURCHASES RESTORED" : "NOTHING TO RESTORE"));
        // Without this check the comparison above would also pass if the word lookup gave an empty
        // string.
        EXPECT_FALSE(line.text.empty());
        EXPECT_FLOAT_EQ(line.color.a, 1.0f);
        p.run(1.5f);
        EXPECT_NEAR(line.color.a, 0.0f, 1e-4f);
    }
}

} // namespace
