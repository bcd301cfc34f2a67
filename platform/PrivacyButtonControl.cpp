/*
 * Makes the button dimmed and inert whenever it is enabled, then lets the consent event switch it
 * by the stored flag.
 */
#include "platform/PrivacyButtonControl.h"

#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"

void PrivacyButtonControl::onEnable() {
    thisButton = engine::Ref<engine::Button>(gameObject().getComponent<engine::Button>());
    if (auto* button = thisButton.get()) {
        button->onClick.addListener([] {});
    }
    setAvailable(false);
}

void PrivacyButtonControl::onDisable() {
    if (auto* button = thisButton.get()) {
        button->onClick.removeAllListeners();
    }
}

// The decision comes from the stored value, which therefore has to be written before this event; a
// missing value counts as 0 and keeps the button inert.
void PrivacyButtonControl::OnGDPRVerifiedEvent(const std::string& /*status*/) {
    setAvailable(engine::prefs().getInt("isGDPRApplicable", 0) == 1);
}

void PrivacyButtonControl::setAvailable(bool available) {
    if (auto* image = gameObject().getComponent<engine::Image>()) {
        image->color.a = available ? 1.0f : 0.5f;
    }
    if (auto* button = thisButton.get()) {
        button->setInteractable(available);
    }
}
