#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

/// The in-game settings panel: five option buttons unfolding from the settings button, the audio and
/// vibration switches that every sound and haptic call consults (stored "Audio" and "Vibration", 0
/// meaning on) and the language switch beside them (stored "Language", 0 Chinese, 1 English).
class SettingsPanelControl : public engine::Component {
public:
    /// The panel of the scene, set when it is created.
    static inline engine::SingleInstance<SettingsPanelControl> Instance;

    /// The gear that opens the panel; it turns a quarter when open.
    engine::Ref<engine::Image> settingsButton;
    /// The strip behind the options; it grows sideways when open.
    engine::Ref<engine::Image> SettingsBG;
    /// The five option buttons, unfolding in this order.
    engine::Ref<engine::Image> AudioButton;
    engine::Ref<engine::Image> VibrationButton;
    engine::Ref<engine::Image> RestorePurchaseButton;
    engine::Ref<engine::Image> GDPRButton;
    engine::Ref<engine::Image> LanguageButton;
    /// The language button's word: the language it switches to.
    engine::Ref<engine::Text> LanguageText;
    /// What restoring purchases found, shown for a moment after the press.
    engine::Ref<engine::Text> RestoreText;
    /// The panel is open.
    bool CloseOrOpen = false;
    /// Sound effects and music may play.
    bool AudioOn = true;
    /// Haptic taps may play.
    bool VibrationOn = true;

    /// Refreshes the music and reads both switches from the store, dimming the buttons that are off.
    void ButtonDisplayActivity();
    /// Flips the stored "Audio" switch.
    void OnAudioButtonPressed();
    /// Flips the stored "Vibration" switch.
    void OnVibrationButtonPressed();
    /// Flips the stored "Language" and loads the scene again, which then speaks the other language.
    void OnLanguageButtonPressed();
    /// Privacy and restore-purchase buttons: only their click sound lives here.
    void OnGDPRButtonPressed();
    void OnRestoreButtonPressed();
    /// Opens or closes the panel; ignored while the opening animation runs.
    void OnSettingsButtonPressed();
    /// Fades the panel out and removes it for the rest of the level.
    void DisableSettingButton();
    /// Deactivates the panel's object.
    void DisableSettings();

    /// Whether sound effects may play: the panel's switch, or the stored one when there is no panel.
    static bool audioAllowed();
    /// Whether haptic taps may play: the panel's switch, or the stored one when there is no panel.
    static bool vibrationAllowed();

    void awake() override;
    void onDestroy() override;

private:
    void flipStored(const char* key);

    bool animmationRunning = false;
};
