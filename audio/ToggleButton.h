#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"

#include <string>

/// A two-state button bound to a stored key (0 on, 1 off), showing one sprite per state.
class ToggleButton : public engine::Component {
public:
    engine::Sprite imgToggleOn;
    engine::Sprite imgToggleOff;
    engine::Ref<engine::Button> btnToggle;
    /// The stored key that keeps the state.
    std::string prefName;
    bool isToggleOn = true;

    void onEnable() override;
    void onDisable() override;

private:
    void apply();
};
