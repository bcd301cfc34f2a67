#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

/// A button that opens the address written in its first child's text in the browser.
class URLButton : public engine::Component {
public:
    /// Its own button.
    engine::Ref<engine::Button> thisButton;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void openAddress();
    engine::ClickEvent::Id listener_ = 0;
};
