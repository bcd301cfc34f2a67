#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

#include <string>

/// The privacy (consent) button: dimmed and inert until the host's consent result says that privacy
/// rules apply to this player ("isGDPRApplicable" = 1).
class PrivacyButtonControl : public engine::Component {
public:
    /// The button this control sits on.
    engine::Ref<engine::Button> thisButton;

    void onEnable() override;
    void onDisable() override;

    /// The host's consent result; `status` is not used.
    void OnGDPRVerifiedEvent(const std::string& status);

private:
    void setAvailable(bool available);
};
