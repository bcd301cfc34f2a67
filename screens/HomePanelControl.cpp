/*
 * Moves the home screen's buttons and hint in and out. EnableHomePanel() starts the tweens,
 * updates the indicator and has small changes drawn less often; DiableHomePanel() restores the
 * drawing rate, stops those tweens by id, plays the exit and switches the object off half a second
 * later. onDisable() restores the rate as well, so it does not stay lowered when the object is
 * switched off another way.
 */
#include "screens/HomePanelControl.h"

#include "audio/AudioManager.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "platform/LeaderBoardManager.h"

#include <cstdint>
#include <string>

namespace {

void playButtonSound() {
    if (AudioManager::Instance) {
        AudioManager::Instance->playSFX("Button", 0.5f);
    }
}

/// While the home screen rests, its hint's pulse and the taxi's exhaust are drawn 15 times a second.
constexpr std::uint64_t kRestingFrames = 4;

// A value of 1 means every frame again. Without a renderer the call does nothing.
void drawSmallChangesEvery(engine::World& world, std::uint64_t frames) {
    if (auto* renderer = world.system<engine::Renderer>()) {
        renderer->drawSmallChangesEvery(frames);
    }
}

} // namespace

void HomePanelControl::awake() {
    Instance.publish(*this);
}

void HomePanelControl::onDisable() {
    drawSmallChangesEvery(world(), 1);
}

void HomePanelControl::onDestroy() {
    Instance.withdraw(*this);
}

void HomePanelControl::EnableHomePanel() {
    engine::World& w = world();
    if (engine::Image* hint = taptext.get()) {
        auto pulse = w.tweens().sequence();
        pulse->append(engine::tweenFade(*hint, 1, 1)).append(engine::tweenFade(*hint, 0.5f, 1));
        // The loop has no end of its own, so the id is the only handle by which DiableHomePanel()
        // can stop it.
        engine::TweenHandle(pulse)
            .setLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo)
            .setId("TaptextAnimation");
    }
    for (std::size_t i = 0; i < LeftSideButtons.size(); ++i) {
        engine::Image* button = LeftSideButtons[i].get();
        auto* rect = button ? button->gameObject().getComponent<engine::RectTransform>() : nullptr;
        if (rect) {
            // The buttons follow one another at 0.05 s: the one at index 3 starts after 0.15 s.
            w.tweens()
                .play(engine::tweenAnchorPosX(*rect, 160, 0.25f))
                .setEase(engine::Ease::OutBack)
                .setDelay(0.05f * static_cast<float>(i))
                .setId("ButtonAppearAnimation");
        }
    }
    CheckForButtonState();
    drawSmallChangesEvery(w, kRestingFrames);
}

void HomePanelControl::DiableHomePanel() {
    engine::World& w = world();
    drawSmallChangesEvery(w, 1);
    // Both must go before the exit tweens start, or a delayed entry could pull a button back in
    // and the pulse would work against the hint's fade.
    w.tweens().kill("ButtonAppearAnimation");
    w.tweens().kill("TaptextAnimation");
    for (std::size_t i = 0; i < LeftSideButtons.size(); ++i) {
        engine::Image* button = LeftSideButtons[i].get();
        if (!button) {
            continue;
        }
        const float d = 0.05f * static_cast<float>(i);
        if (auto* rect = button->gameObject().getComponent<engine::RectTransform>()) {
            w.tweens()
                .play(engine::tweenAnchorPosX(*rect, -160, 0.25f))
                .setEase(engine::Ease::InBack)
                .setDelay(d);
        }
        w.tweens().play(engine::tweenFade(*button, 0, 0.5f)).setDelay(d);
        const auto& children = button->transform().children();
        if (!children.empty()) {
            // Images below the button's first child are separate graphics that the button's own
            // fade does not reach, so each gets its own with the same delay.
            for (engine::Transform* part : children.front()->children()) {
                if (auto* image = part->gameObject().getComponent<engine::Image>()) {
                    w.tweens().play(engine::tweenFade(*image, 0, 0.5f)).setDelay(d);
                }
            }
        }
    }
    if (engine::Image* hint = taptext.get()) {
        w.tweens().play(engine::tweenFade(*hint, 0, 0.25f));
    }
    invoke("DisableHomeScreen", 0.5f, [this] { DisableHomeScreen(); });
}

void HomePanelControl::DisableHomeScreen() {
    gameObject().setActive(false);
}

// Answers yes or no rather than a number: true only if all sixteen keys from NormalCar2 to
// NormalCar17 hold 1. Car 1 is not checked.
bool HomePanelControl::getNumberOfUnlockedCar() {
    const engine::PrefStore& store = engine::prefs();
    for (int i = 2; i <= 17; ++i) {
        if (store.getInt("NormalCar" + std::to_string(i)) != 1) {
            return false;
        }
    }
    return true;
}

void HomePanelControl::CheckForButtonState() {
    const engine::PrefStore& store = engine::prefs();
    // Cash counts only while a car is still locked: 1000 with one locked shows the mark, 999 does
    // not, nor does 1000 with all unlocked. IndicatorForVIP at 1 shows it regardless of cash.
    const bool mark =
        store.getInt("IndicatorForVIP") == 1 || (store.getInt("Cash") >= 1000 && !getNumberOfUnlockedCar());
    if (engine::GameObject* indicator = IndicatorPanel.get()) {
        indicator->setActive(mark);
    }
}

void HomePanelControl::OnVIPButtonPressed() {
    if (engine::prefs().getInt("VIP") == 0) {
        playButtonSound();
    }
}

void HomePanelControl::OnLeaderBoardButtonPressed() {
    if (LeaderBoardManager::Instance) {
        LeaderBoardManager::Instance->showLeaderBoard();
    }
    playButtonSound();
}

void HomePanelControl::onNoAdsButtonPressed() {
    playButtonSound();
}
