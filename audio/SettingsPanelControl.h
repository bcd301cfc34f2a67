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

    engine::Ref<engine::Image> settingsButton;
    engine::Ref<engine::Image> SettingsBG;
    engine::Ref<engine::Image> AudioButton;
    engine::Ref<engine::Image> VibrationButton;
    engine::Ref<engine::Image> RestorePurchaseButton;
    engine::Ref<engine::Image> GDPRButton;
    /// The panel is open.
    bool CloseOrOpen = false;
    bool AudioOn = true;
    bool VibrationOn = true;

    /// Refreshes the music and reads both switches from the store, dimming the buttons that are off.
    void ButtonDisplayActivity();
    void OnAudioButtonPressed();
    void OnVibrationButtonPressed();
    void OnGDPRButtonPressed();
    void OnRestoreButtonPressed();
    /// Opens or closes the panel; ignored while the opening animation runs.
    void OnSettingsButtonPressed();
    /// Fades the panel out and removes it for the rest of the level.
    void DisableSettingButton();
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
