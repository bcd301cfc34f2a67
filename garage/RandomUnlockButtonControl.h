#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Image;
}

class GarageControl;

/// The random unlock button: spends 1000 cash on a random locked normal car of the current page.
/// Pulses while the player can afford it, greys out otherwise and during an unlock.
class RandomUnlockButtonControl : public engine::Component,
                                  public engine::PointerDownHandler,
                                  public engine::PointerUpHandler {
public:
    /// The price of a random unlock and the tween id of the pulse.
    static constexpr int kPrice = 1000;
    static constexpr const char* kPulseId = "RBAnimation";
    static constexpr const char* kPriceId = "RBPrice";

    /// Rest scale.
    float InitialScale = 1;
    /// "Cash" >= 1000, recomputed every frame.
    bool hasCash = false;
    /// The pulse has been started.
    bool animationSet = false;
    /// Grey overlay: alpha 0.5 unusable, 0 usable.
    engine::Ref<engine::Image> OverlayImage;
    /// Set by the garage while a random unlock runs.
    bool stopClickActivity = false;
    /// The garage.
    engine::Ref<GarageControl> Garage;
    /// A shrink-away is in progress.
    bool disabling = false;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Press feedback.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    void onPointerDown(const engine::PointerEventData& event) override { OnPointerDown(event); }
    void onPointerUp(const engine::PointerEventData& event) override { OnPointerUp(event); }
    /// Bound to the button's click.
    void OnButtonPressed();
    /// Shrinks away and deactivates, once.
    void DisableTheButton();
    /// Points the player at the price: a short swell of the button (a tap on a car that only a random
    /// unlock can win).
    void ShowPrice();

private:
    void setOverlay(float alpha);
    /// The swell of `ShowPrice` runs (the pulse waits for it).
    bool showingPrice_ = false;
};
