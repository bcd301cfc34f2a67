/*
 * Reads the address from the child label at the moment of the click, and listens for clicks only
 * while enabled.
 */
#include "platform/URLButton.h"

#include "engine/core/game_object.h"
#include "engine/services/browser.h"
#include "engine/ui/text.h"

#include <string_view>

void URLButton::awake() {
    thisButton = engine::Ref<engine::Button>(gameObject().getComponent<engine::Button>());
}

void URLButton::onEnable() {
    if (auto* button = thisButton.get()) {
        listener_ = button->onClick.addListener([this] { openAddress(); });
    }
}

void URLButton::onDisable() {
    if (auto* button = thisButton.get()) {
        // Removing by id leaves other listeners of the button in place.
        button->onClick.removeListener(listener_);
    }
}

void URLButton::openAddress() {
    const auto& children = transform().children();
    if (children.empty()) {
        return;
    }
    const auto* label = children.front()->gameObject().getComponent<engine::Text>();
    if (!label) {
        return;
    }
    std::string_view address = label->text;
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    // For a text of blanks the search returns npos, so the minimum removes the whole text; on the
    // next line npos + 1 wraps to 0 and nothing more is removed.
    address.remove_prefix(std::min(address.find_first_not_of(kSpace), address.size()));
    address.remove_suffix(address.size() - (address.find_last_not_of(kSpace) + 1));
    engine::openInBrowser(address);
}
