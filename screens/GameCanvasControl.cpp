#include "screens/GameCanvasControl.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "screens/GameOverPanelControl.h"
#include "taxi/TargetWalker.h"

void GameCanvasControl::ActivateGameCanvas() {
    City = static_cast<CityName>(cityInfoIndex);
    permitTouching = true;
}

void GameCanvasControl::HideCityPanel() {}

void GameCanvasControl::showPickUpPanel(float delay) {
    const TargetWalker* car = Car.get();
    engine::GameObject* panel = PickUpPanel.get();
    if (!car || !panel || car->menPicked <= 0 ||
        static_cast<std::size_t>(car->menPicked) >= car->MenToPickUpList.size()) {
        return;
    }
    engine::Tweens& tweens = world().tweens();
    engine::Transform& t = panel->transform();
    tweens.play(engine::tweenScale(t, 0.0f, delay)).onComplete([] {
        if (AudioManager* audio = AudioManager::Instance.get()) {
            audio->playSFX("PickUpPanel", 0.5f);
        }
    });
    engine::Ref<GameCanvasControl> self(*this);
    tweens.play(engine::tweenScale(t, 0.9f, 0.5f))
        .setEase(engine::Ease::OutBack)
        .setDelay(delay)
        .setId("CallForRideAnimation")
        .onComplete([self] {
            if (GameCanvasControl* hud = self.get()) {
                hud->HidePickUpPanel(1);
            }
        });
    panel->setActive(true);
    HapticFeedback(engine::HapticStyle::LightImpact);
}

void GameCanvasControl::HidePickUpPanel(float delay) {
    engine::Tweens& tweens = world().tweens();
    tweens.kill("CallForRideAnimation");
    if (engine::GameObject* panel = PickUpPanel.get()) {
        tweens.play(engine::tweenScale(panel->transform(), 0.0f, 0.5f))
            .setDelay(delay)
            .setEase(engine::Ease::InBack);
    }
}

void GameCanvasControl::CarDieOrFinishActivity() {
    if (GameOverPanelControl* panel = GOPC.get()) {
        panel->gameObject().setActive(true);
    }
}

void GameCanvasControl::updateCashAmount(std::int32_t cash) {
    CashCollectedInThisRun += cash;
    engine::PrefStore& store = engine::prefs();
    store.setInt("Cash", store.getInt("Cash") + cash);
}
