/*
 * Runs the end of a level. Enabling the panel schedules one view: the earnings after a completed
 * level, a one-time second-chance offer after a crash with at least one drop-off, or else the
 * restart view. Declining the offer and letting its countdown run out both lead through
 * closeOffer() to the restart view. Rewards from watched videos are first marked as earned and
 * carried out two seconds later by routines, so flags decide what a tap or a repeated callback may
 * still do in between. The final button reloads the scene.
 */
#include "screens/GameOverPanelControl.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "audio/SettingsPanelControl.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/net/reachability.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_tweens.h"
#include "engine/render/screen.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "platform/AdsManagerInfo.h"
#include "platform/DeviceSupport.h"
#include "screens/CashAnimation.h"
#include "screens/GameCanvasControl.h"
#include "shared/GameSession.h"
#include "shared/MoneyEffect.h"
#include "shared/TaxiState.h"
#include "text/LangMgr.h"

#include <string>

namespace {

/// The component T on the `index`-th child of `object`, or null.
template <class T> T* childComponent(engine::GameObject* object, std::size_t index) {
    if (!object) {
        return nullptr;
    }
    const auto& children = object->transform().children();
    // An object with too few children gives null too, which setAlpha() and fade() accept, so
    // callers can pass the result straight on.
    return index < children.size() ? children[index]->gameObject().getComponent<T>() : nullptr;
}

void setAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) {
        graphic->color.a = alpha;
    }
}

void setScale(engine::GameObject* object, float scale) {
    if (object) {
        object->transform().setLocalScale({scale, scale, scale});
    }
}

void fade(engine::World& world, engine::Graphic* graphic, float to, float duration) {
    if (graphic) {
        world.tweens().play(engine::tweenFade(*graphic, to, duration));
    }
}

void playSound(const char* name) {
    if (AudioManager::Instance) {
        AudioManager::Instance->playSFX(name, 0.5f);
    }
}

std::string word(const char* key) {
    return LangMgr::Instance().getWord(key);
}

} // namespace

void GameOverPanelControl::awake() {
    Instance.publish(*this);
}

void GameOverPanelControl::onDestroy() {
    Instance.withdraw(*this);
}

void GameOverPanelControl::onEnable() {
    if (AdsManagerInfo::Instance) {
        AdsManagerInfo::Instance->AddInsertScreenAds([] {});
    }
    // The ring is set before the view opens, so the offer does not scale in with an old fill. A
    // counter of 0 gives a full ring.
    if (engine::Image* ring = FillCircle.get()) {
        ring->fillAmount = (SecondChanceMaxTime - SeceondChanceCounter) / SecondChanceMaxTime;
    }
    // A missing taxi counts as a crash here. Only the delay is fixed now; openView() reads
    // LevelComplete again when it runs.
    const TaxiState* car = Car.get();
    const bool complete = car && car->LevelComplete;
    invoke("OpenView", complete ? kCompleteDelay : kCrashDelay, [this] { openView(); });
}

void GameOverPanelControl::openView() {
    engine::World& w = world();
    setAlpha(gameObject().getComponent<engine::Image>(), 0.75f);
    const TaxiState* car = Car.get();
    const GameCanvasControl* canvas = GCC.get();
    const std::int32_t earned = canvas ? canvas->CashCollectedInThisRun : 0;
    if (car && car->LevelComplete) {
        OpenLevelCompleteButton(true);
    } else if (!car || car->MenDropped <= 0 || secondChanceTaken) {
        // Without a taxi, before the first drop-off, or once the offer has been made, there is
        // nothing to offer and the restart view opens directly.
        OpenLevelCompleteButton(false);
    } else {
        // With nothing earned, the amount and its caption stay transparent instead of showing
        // "$0".
        if (earned > 0) {
            if (engine::Text* amount = RestartCollectedText.get()) {
                amount->text = "$" + std::to_string(earned);
            }
            fade(w, RestartCollectedText.get(), 1, 0.25f);
            fade(w, RestratEarnedText.get(), 1, 0.25f);
        }
        // ResetPanel() leaves this flag set, so a crash after the second chance goes straight to
        // the restart view.
        secondChanceTaken = true;
        if (engine::GameObject* offer = SecondChancePanel.get()) {
            // The callback runs when the scaling ends, so it holds a Ref and gives up if the panel
            // no longer exists by then.
            engine::Ref<GameOverPanelControl> self(*this);
            w.tweens()
                .play(engine::tweenScale(offer->transform(), 0.9f, 0.25f))
                .setEase(engine::Ease::OutBack)
                .onComplete([self] {
                    GameOverPanelControl* panel = self.get();
                    if (!panel) {
                        return;
                    }
                    // The countdown starts only when the offer has reached its size, so the
                    // scaling takes no time away from the player.
                    panel->activateTimer = true;
                    engine::World& world = panel->world();
                    engine::GameObject* decline = panel->NoThanksButton.get();
                    // The decline text begins to fade in half a second into the countdown and is
                    // fully visible after one second.
                    if (auto* label = childComponent<engine::Text>(decline, 0)) {
                        world.tweens()
                            .play(engine::tweenFade(*label, 1, 0.5f))
                            .setDelay(0.5f)
                            .setId("NoThanksButtonFade");
                    }
                    if (decline) {
                        // With a duration of 0 the delay is all that counts: the button jumps to
                        // full size just as its text starts to fade in.
                        world.tweens()
                            .play(engine::tweenScale(decline->transform(), 1, 0))
                            .setDelay(0.5f)
                            .setId("NoThanksButtonBig");
                    }
                });
        }
    }
    if (engine::GameObject* lines = CashTextPanel.get()) {
        lines->setActive(true);
    }
}

void GameOverPanelControl::update() {
    // A reward earned (paid or still waiting to be) leaves its button inert.
    const bool doubleEarned = Money2XCollected || doubleRewardOwed_;
    if (engine::Image* doubleButton = DoubleEarningButton.get()) {
        if (auto* button = doubleButton->gameObject().getComponent<engine::Button>()) {
            // The button's state is derived from the flags on every frame, so this overrides
            // whatever OpenLevelCompleteButton() or payDoubleReward() set before. To change the
            // look for good, change the flags.
            button->setInteractable(!doubleEarned);
        }
        const float alpha = doubleEarned ? 0.5f : 1.0f;
        setAlpha(childComponent<engine::Text>(&doubleButton->gameObject(), 0), alpha);
        setAlpha(childComponent<engine::Image>(&doubleButton->gameObject(), 1), alpha);
    }
    engine::AudioSource* tick = ASContinue.get();
    // Because this check runs every frame, clearing activateTimer is enough to stop the countdown
    // and silence its sound on the next update.
    if (!activateTimer) {
        if (tick) {
            tick->setEnabled(false);
        }
        return;
    }
    if (tick && SettingsPanelControl::audioAllowed()) {
        tick->setEnabled(true);
    }
    SeceondChanceCounter += world().time().deltaTime;
    if (engine::Image* ring = FillCircle.get()) {
        // The ring empties as time passes: 2 s into a length of 5 gives (5 - 2) / 5 = 0.6.
        // SecondChanceMaxTime is the divisor and must not be 0.
        ring->fillAmount = (SecondChanceMaxTime - SeceondChanceCounter) / SecondChanceMaxTime;
    }
    if (SeceondChanceCounter >= SecondChanceMaxTime) {
        closeOffer();
    }
}

// Common end of the offer for the decline button and the expired countdown. The timer is cleared
// first so that update() cannot close the offer again while the quarter-second animations run; the
// restart view opens after them.
void GameOverPanelControl::closeOffer() {
    activateTimer = false;
    engine::World& w = world();
    if (engine::GameObject* offer = SecondChancePanel.get()) {
        w.tweens().play(engine::tweenScale(offer->transform(), 0, 0.25f)).setEase(engine::Ease::InBack);
    }
    engine::Ref<GameOverPanelControl> self(*this);
    auto finish = [self] {
        if (GameOverPanelControl* panel = self.get()) {
            setScale(panel->NoThanksButton.get(), 0);
            panel->OpenLevelCompleteButton(false);
        }
    };
    // The restart view depends on this fade's end. Without a label a timer of the same length runs
    // the same callback, so the final button still appears.
    if (auto* label = childComponent<engine::Text>(NoThanksButton.get(), 0)) {
        w.tweens().play(engine::tweenFade(*label, 0, 0.25f)).onComplete(finish);
    } else {
        w.tweens().timer(0.25f, finish);
    }
}

void GameOverPanelControl::OnNoThanksButtonPressed() {
    closeOffer();
}

// Each call also counts one game played, in the store and in DeviceSupport. Calling it just to
// refresh the view would inflate both counts and shift the review logic in
// OnLevelCOmpleteButtonPressed().
void GameOverPanelControl::OpenLevelCompleteButton(bool levelComplete) {
    engine::World& w = world();
    // A decline tween still waiting out its delay would otherwise bring that button back over this
    // view.
    w.tweens().kill("NoThanksButtonFade");
    w.tweens().kill("NoThanksButtonBig");
    engine::GameObject* finalButton = LevelCompleteButton.get();
    setScale(finalButton, 1);
    auto* finalText = childComponent<engine::Text>(finalButton, 0);
    fade(w, finalText, 1, 0.25f);
    const std::int32_t earned = GCC ? GCC->CashCollectedInThisRun : 0;
    if (levelComplete) {
        if (finalText) {
            finalText->text = word("TAP TO CONTINUE");
        }
        if (engine::Image* box = TipsEarnedPanel.get()) {
            w.tweens().play(engine::tweenScale(box->transform(), 0.9f, 0.25f)).setEase(engine::Ease::OutBack);
        }
        if (engine::Text* amount = CashEarnedText.get()) {
            // Only the target value is set here; the amount's CashAnimation does the counting.
            if (auto* counter = amount->gameObject().getComponent<CashAnimation>()) {
                counter->endValue = earned;
            }
        }
        playSound("MoneyCollect");
        if (engine::Image* doubleButton = DoubleEarningButton.get()) {
            w.tweens()
                .play(engine::tweenScale(doubleButton->transform(), 0.9f, 0.25f))
                .setEase(engine::Ease::OutBack);
            if (auto* button = doubleButton->gameObject().getComponent<engine::Button>()) {
                button->setInteractable(true);
            }
            setAlpha(childComponent<engine::Text>(&doubleButton->gameObject(), 0), 1);
            setAlpha(childComponent<engine::Image>(&doubleButton->gameObject(), 1), 1);
        }
        if (engine::Text* line = CompleteLevelText.get()) {
            fade(w, line, 1, 0.25f);
            // This relies on CurrentLevel having moved on to the next level already: a stored 8 is
            // shown as level 7.
            line->text = word("LEVEL ") + std::to_string(engine::prefs().getInt("CurrentLevel") - 1) +
                         word(" COMPLETE");
        }
    } else {
        if (earned > 0) {
            if (engine::Text* amount = RestartCollectedText.get()) {
                amount->text = "$" + std::to_string(earned);
            }
            fade(w, RestartCollectedText.get(), 1, 0.25f);
            fade(w, RestratEarnedText.get(), 1, 0.25f);
        }
        if (finalText) {
            finalText->text = word("TAP TO RESTART");
        }
    }
    if (finalButton) {
        finalButton->setActive(true);
    }
    engine::PrefStore& store = engine::prefs();
    // The stored count and the one in DeviceSupport are separate numbers, and the final button's
    // handler looks at both. Adding with saturation keeps them from wrapping round to negative
    // values.
    store.setInt("GamesPlayed", engine::saturatingAdd(store.getInt("GamesPlayed"), 1));
    if (DeviceSupport* device = DeviceSupport::Instance) {
        device->GamesPlayed = engine::saturatingAdd(device->GamesPlayed, 1);
    }
}

void GameOverPanelControl::OnSecondChanceButtonPressed() {
    if (!AdsManagerInfo::Instance || secondChanceEarned_) {
        return;
    }
    // The video may end long after the press, so the callback checks through the Ref that the
    // panel still exists. The chance is granted only from this callback, not by the press.
    engine::Ref<GameOverPanelControl> self(*this);
    AdsManagerInfo::Instance->PlayAdsVideo([self] {
        if (GameOverPanelControl* panel = self.get()) {
            panel->OnSecondChance();
        }
    });
}

void GameOverPanelControl::OnSecondChance() {
    // A repeated callback stops here, so GiveSecondChance() is scheduled only once.
    if (secondChanceEarned_) {
        return;
    }
    secondChanceEarned_ = true;
    // The offer is taken: its countdown must not open the restart view during the wait.
    activateTimer = false;
    startRoutine(StartOnSecondChance());
}

engine::Routine GameOverPanelControl::StartOnSecondChance() {
    co_await engine::WaitSeconds{2.0f};
    // The session is looked up after the wait, not before it, since it may have changed or gone in
    // those two seconds.
    if (GameSession::Instance) {
        GameSession::Instance->GiveSecondChance();
    }
}

void GameOverPanelControl::OnCollect2XbuttonPressed() {
    // The press is ignored both when the reward has been paid and when it is earned but still
    // waiting, so no second video starts for it.
    if (!AdsManagerInfo::Instance || Money2XCollected || doubleRewardOwed_) {
        return;
    }
    AdsManagerInfo::Instance->PlayAdsVideo([] {
        // The reward goes to the panel published at the moment the video ends, not to a captured
        // one.
        if (GameOverPanelControl::Instance) {
            GameOverPanelControl::Instance->Give2XMoney();
        }
    });
}

void GameOverPanelControl::Give2XMoney() {
    if (Money2XCollected || doubleRewardOwed_) {
        return;
    }
    // Marking the debt at once makes update() disable the button and lets a tap on the final
    // button pay early, while the routine waits.
    doubleRewardOwed_ = true;
    startRoutine(StartGive2XMoney());
}

// Reached from the waiting routine and from the final button, whichever comes first. The debt is
// cleared in either case, and Money2XCollected is set before paying so that the later caller gets
// false and pays nothing.
bool GameOverPanelControl::payDoubleReward() {
    doubleRewardOwed_ = false;
    // Paid already by a tap on the final button inside the wait.
    if (Money2XCollected) {
        return false;
    }
    Money2XCollected = true;
    if (engine::Image* doubleButton = DoubleEarningButton.get()) {
        setScale(&doubleButton->gameObject(), 0.9f);
        if (auto* button = doubleButton->gameObject().getComponent<engine::Button>()) {
            button->setInteractable(false);
        }
        setAlpha(childComponent<engine::Text>(&doubleButton->gameObject(), 0), 0.5f);
        setAlpha(childComponent<engine::Image>(&doubleButton->gameObject(), 1), 0.5f);
    }
    GameCanvasControl* canvas = GCC.get();
    if (!canvas) {
        return false;
    }
    // Adding the run's cash to itself doubles the total: with 120 collected, 120 more is added and
    // the counter's new target is 240.
    canvas->updateCashAmount(canvas->CashCollectedInThisRun);
    if (engine::Text* amount = CashEarnedText.get()) {
        if (auto* counter = amount->gameObject().getComponent<CashAnimation>()) {
            counter->endValue = canvas->CashCollectedInThisRun;
        }
    }
    return true;
}

engine::Routine GameOverPanelControl::StartGive2XMoney() {
    co_await engine::WaitSeconds{2.0f};
    // False means a tap has paid already or there is no HUD, and the effects are skipped. True
    // proves that the HUD was there, which is why canvas is used below without a check.
    if (!payDoubleReward()) {
        co_return;
    }
    engine::Image* doubleButton = DoubleEarningButton.get();
    GameCanvasControl* canvas = GCC.get();
    if (doubleButton) {
        if (auto* rect = doubleButton->gameObject().getComponent<engine::RectTransform>()) {
            // The run's total is doubled by now, so half of it is the amount just added: 240 shows
            // 120.
            ShowMoneyEffect(world(), MoneyParticle, MoneyText, *rect, 21, canvas->CashCollectedInThisRun / 2,
                            1.0f);
        }
    }
    HapticFeedback(engine::HapticStyle::LightImpact);
}

void GameOverPanelControl::OnLevelCOmpleteButtonPressed() {
    // A tap while the watched video's reward still waits pays it before the level goes.
    if (doubleRewardOwed_) {
        payDoubleReward();
    }
    engine::PrefStore& store = engine::prefs();
    DeviceSupport* device = DeviceSupport::Instance;
    const int played = device ? device->GamesPlayed : 0;
    const std::int32_t a = store.getInt("GamesPlayed") % 10;
    // When the device count is 4 on a stored multiple of ten, the review step is put off: stored
    // 20 with device count 4 only sets the flag. The next press, at 21 and 5, enters the other
    // branch through that flag. Without a DeviceSupport, played is 0 and this case cannot occur.
    if (played == 4 && a == 0) {
        if (device) {
            device->showRateOnNextSession = true;
        }
    } else if (a == 0 || (device && device->showRateOnNextSession)) {
        const bool reachable = networkReachable ? networkReachable() : engine::networkReachable();
        // A count of 2 still passes and becomes 3, after which it no longer grows. The postponed
        // flag below is cleared whether or not the count went up.
        if (store.getInt("AndroidReviewAppearNum") <= 2 && store.getInt("AndroidReviewGiven") != 1 &&
            reachable) {
            store.setInt("AndroidReviewAppearNum", store.getInt("AndroidReviewAppearNum") + 1);
        }
        if (device) {
            device->showRateOnNextSession = false;
        }
    }
    // Continuing and restarting are the same step, a reload of the active scene; the levels differ
    // only through what has been stored.
    world().loadScene(world().activeScene());
}

void GameOverPanelControl::ResetPanel() {
    engine::World& w = world();
    // The delayed tweens go first, or they could show the decline button again after it is hidden
    // below. The countdown's elapsed time and the offer and reward flags are deliberately not
    // touched, so they last as long as the component does.
    w.tweens().kill("NoThanksButtonFade");
    w.tweens().kill("NoThanksButtonBig");
    setScale(SecondChancePanel.get(), 0);
    setScale(NoThanksButton.get(), 0);
    setScale(LevelCompleteButton.get(), 0);
    setAlpha(childComponent<engine::Text>(NoThanksButton.get(), 0), 0);
    setAlpha(childComponent<engine::Text>(LevelCompleteButton.get(), 0), 0);
    setAlpha(gameObject().getComponent<engine::Image>(), 0);
    setAlpha(RestartCollectedText.get(), 0);
    setAlpha(RestratEarnedText.get(), 0);
    if (engine::GameObject* finalButton = LevelCompleteButton.get()) {
        finalButton->setActive(false);
    }
    if (engine::GameObject* lines = CashTextPanel.get()) {
        lines->setActive(false);
    }
    activateTimer = false;
}
