/*
 * Loads the switch from the store when enabled, and on each click flips it, saves it and swaps the
 * sprite.
 */
#include "audio/ToggleButton.h"

#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"

void ToggleButton::onEnable() {
    isToggleOn = engine::prefs().getInt(prefName, 0) == 0;
    apply();
    if (btnToggle) {
        btnToggle->onClick.addListener([this] {
            isToggleOn = !isToggleOn;
            apply();
        });
    }
}

void ToggleButton::onDisable() {
    if (btnToggle) {
        // Without this, enabling again would add a second listener, and one click would flip the
        // state twice.
        btnToggle->onClick.removeAllListeners();
    }
}

void ToggleButton::apply() {
    engine::prefs().setInt(prefName, isToggleOn ? 0 : 1);
    if (!btnToggle) {
        return;
    }
    if (auto* image = btnToggle->gameObject().getComponent<engine::Image>()) {
        image->sprite = isToggleOn ? imgToggleOn : imgToggleOff;
    }
}
