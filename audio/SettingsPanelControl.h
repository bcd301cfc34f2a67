#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

/// The in-game settings panel: four option buttons unfolding from the settings button, and the audio
/// and vibration switches that every sound and haptic call consults (stored "Audio" and "Vibration",
/// 0 meaning on).
class SettingsPanelControl : public engine::Component {
public:
    /// The panel of the scene, set when it is created.
    static engine::Ref<SettingsPanelControl> Instance;

    /// The gear that opens the panel; it turns a quarter when open.
    engine::Ref<engine::Image> settingsButton;
    /// The strip behind the options; it grows sideways when open.
    engine::Ref<engine::Image> SettingsBG;
    /// The four option buttons, unfolding in this order.
    engine::Ref<engine::Image> AudioButton;
    engine::Ref<engine::Image> VibrationButton;
    engine::Ref<engine::Image> RestorePurchaseButton;
    engine::Ref<engine::Image> GDPRButton;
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
