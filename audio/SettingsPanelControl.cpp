/*
 * Runs the settings panel: it keeps the audio, vibration and language switches in the preference
 * store, mirrors the first two in flags, and animates the panel open and shut. In the store 0
 * means on, and the static queries answer from the live panel or, without one, from the store. A
 * press flips the stored value, refreshes the flag and then redraws the buttons and music volume.
 * The panel's opening and closing tweens share one id so that a new press can replace them.
 */
#include "audio/SettingsPanelControl.h"

#include "audio/AudioManager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_tweens.h"
#include "text/LangMgr.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

// Every tween of the panel carries this id, so a press can stop the previous animation.
constexpr const char* kPanelTween = "SettingsPanelAnimation";
// The fade of the line that says what restoring purchases found.
constexpr const char* kRestoreTween = "RestoreFeedback";

void playSound() {
    if (AudioManager::Instance) {
        AudioManager::Instance->playSFX("Button", 0.5f);
    }
}

void setAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (image) {
        image->color = image->color.withAlpha(alpha);
    }
}

} // namespace

void SettingsPanelControl::awake() {
    Instance.publish(*this);
    ButtonDisplayActivity();
}

void SettingsPanelControl::onDestroy() {
    Instance.withdraw(*this);
}

bool SettingsPanelControl::audioAllowed() {
    // The panel's flag wins over the store while a panel exists, so a changed preference counts
    // only once the flag is refreshed.
    return Instance ? Instance->AudioOn : engine::prefs().getInt("Audio") == 0;
}

bool SettingsPanelControl::vibrationAllowed() {
    return Instance ? Instance->VibrationOn : engine::prefs().getInt("Vibration") == 0;
}

void SettingsPanelControl::ButtonDisplayActivity() {
    // The music volume depends on AudioOn as it stands at this point, before the line below reads
    // it from the store. A caller that changes the switch must update the flag first.
    if (AudioManager::Instance) {
        AudioManager::Instance->BGMusicActivity();
    }
    AudioOn = engine::prefs().getInt("Audio") == 0;
    setAlpha(AudioButton, AudioOn ? 1.0f : 0.5f);
    VibrationOn = engine::prefs().getInt("Vibration") == 0;
    setAlpha(VibrationButton, VibrationOn ? 1.0f : 0.5f);
}

void SettingsPanelControl::flipStored(const char* key) {
    // Any value other than 0 becomes 0, so the stored switch is only ever written as 0 or 1.
    engine::prefs().setInt(key, engine::prefs().getInt(key) == 0 ? 1 : 0);
}

void SettingsPanelControl::OnAudioButtonPressed() {
    // The click comes before the flip and follows the old state: switching audio off is heard,
    // switching it on is silent.
    playSound();
    flipStored("Audio");
    // Set ahead of ButtonDisplayActivity, which updates the music before it reads the store;
    // otherwise the music would follow the previous setting.
    AudioOn = engine::prefs().getInt("Audio") == 0;
    ButtonDisplayActivity();
}

void SettingsPanelControl::OnVibrationButtonPressed() {
    playSound();
    flipStored("Vibration");
    VibrationOn = engine::prefs().getInt("Vibration") == 0;
    ButtonDisplayActivity();
}

void SettingsPanelControl::OnLanguageButtonPressed() {
    playSound();
    flipStored(LangMgr::kLanguageKey);
    // Loading the active scene again makes the whole scene start over with the language just
    // stored.
    world().loadScene(world().activeScene());
}

void SettingsPanelControl::OnGDPRButtonPressed() {
    playSound();
}

void SettingsPanelControl::OnRestoreButtonPressed() {
    playSound();
    engine::Text* line = RestoreText.get();
    if (!line) {
        return;
    }
    // The only purchase is the VIP membership, kept in the store: say whether there is one.
    line->text =
        LangMgr::word(engine::prefs().getInt("VIP") == 1 ? "PURCHASES RESTORED" : "NOTHING TO RESTORE");
    engine::Tweens& tweens = world().tweens();
    // Without this, the fade from an earlier press would go on and hide the new message too soon.
    tweens.kill(kRestoreTween);
    // The line and the backing it stands on, if any.
    const engine::Transform* holder = line->transform().parent();
    engine::Image* backing = holder ? holder->gameObject().getComponent<engine::Image>() : nullptr;
    for (engine::Graphic* graphic : std::initializer_list<engine::Graphic*>{line, backing}) {
        if (graphic) {
            // Full strength is restored first because an earlier fade may have left alpha at 0.
            // The message then holds for 1.5 s and is gone at 1.8 s.
            graphic->color.a = graphic == backing ? 0.85f : 1.0f;
            tweens.play(engine::tweenFade(*graphic, 0, 0.3f)).setDelay(1.5f).setId(kRestoreTween);
        }
    }
}

void SettingsPanelControl::OnSettingsButtonPressed() {
    // Only opening sets this flag, so presses are ignored while the panel unfolds but accepted
    // while it folds.
    if (animmationRunning) {
        return;
    }
    playSound();
    engine::Tweens& tweens = world().tweens();
    // A press during closing reopens: the closing tweens must not keep pulling the buttons shut.
    tweens.kill(kPanelTween);
    const bool opening = !CloseOrOpen;
    if (opening) {
        animmationRunning = true;
    }
    if (settingsButton) {
        tweens.play(engine::tweenRotate(settingsButton->transform(), opening ? -90.0f : 0.0f, 0.5f))
            .setId(kPanelTween);
    }
    if (SettingsBG) {
        engine::Transform& bg = SettingsBG->transform();
        // Only x is animated, so the background grows sideways from zero width while y and z keep
        // their present values.
        const engine::Vec3 scale = bg.localScale();
        tweens.play(engine::tweenScale(bg, engine::Vec3{opening ? 1.0f : 0.0f, scale.y, scale.z}, 0.5f))
            .setEase(opening ? engine::Ease::OutBack : engine::Ease::InBack)
            .setId(kPanelTween);
    }
    // Opening unfolds audio first; closing folds the language button first.
    std::array<engine::Ref<engine::Image>, 5> order{AudioButton, VibrationButton, RestorePurchaseButton,
                                                    GDPRButton, LanguageButton};
    if (!opening) {
        std::reverse(order.begin(), order.end());
    }
    // The animation ends with the last button there is.
    const auto last = std::find_if(order.rbegin(), order.rend(), [](const auto& b) { return bool(b); });
    // Turns the reverse position into a forward index. With only the fifth button missing, `last`
    // is at index 3, rend() - last is 4, and the result is 3.
    const std::size_t lastIndex = static_cast<std::size_t>(order.rend() - last) - 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!order[i]) {
            continue;
        }
        auto handle = tweens.play(engine::tweenScale(order[i]->transform(), opening ? 1.0f : 0.0f, 0.2f));
        // Each place in the order starts 0.1 s after the one before; a missing button leaves its
        // gap. The fifth starts at 0.4 s and ends at 0.6 s, after the 0.5 s background tween.
        handle.setEase(opening ? engine::Ease::OutBack : engine::Ease::InBack)
            .setDelay(0.1f * static_cast<float>(i))
            .setId(kPanelTween);
        if (i == lastIndex) {
            handle.onComplete([this] { animmationRunning = false; });
        }
    }
    CloseOrOpen = !CloseOrOpen;
}

void SettingsPanelControl::DisableSettingButton() {
    for (const auto* image : {&settingsButton, &SettingsBG, &AudioButton, &VibrationButton,
                              &RestorePurchaseButton, &GDPRButton, &LanguageButton}) {
        if (*image) {
            world().tweens().play(engine::tweenFade(**image, 0.0f, 0.25f));
        }
    }
    if (LanguageText) {
        world().tweens().play(engine::tweenFade(*LanguageText, 0.0f, 0.25f));
    }
    // The wait of 0.5 s outlasts the 0.25 s fades, so the object is switched off only after
    // everything has faded out.
    invoke("DisableSettings", 0.5f, [this] { DisableSettings(); });
}

void SettingsPanelControl::DisableSettings() {
    // Deactivated, not destroyed: Instance is withdrawn only in onDestroy, so the audio and
    // vibration queries still find this panel's flags.
    gameObject().setActive(false);
}
