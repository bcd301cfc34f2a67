#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Image;
}

class GarageControl;

/// The cash video button: a rewarded video for 100 cash. Pulses once the player cannot afford a
/// random unlock, greys out during an unlock.
class RewardedVideoButtonControl : public engine::Component,
                                   public engine::PointerDownHandler,
                                   public engine::PointerUpHandler {
public:
    /// Cash a watched video gives and the tween id of the pulse.
    static constexpr int kReward = 100;
    static constexpr const char* kPulseId = "RVBAnimation";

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
    /// A shrink-away is in progress.
    bool disabling = false;
    /// The garage.
    engine::Ref<GarageControl> Garage;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// Press feedback.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    void onPointerDown(const engine::PointerEventData& event) override { OnPointerDown(event); }
    void onPointerUp(const engine::PointerEventData& event) override { OnPointerUp(event); }
    /// Bound to the button's click: asks for a rewarded video.
    void OnButtonPressed();
    /// Shrinks away and deactivates, once.
    void DisableTheButton();
    /// The video's reward action.
    void OnVideoAddCash();
    /// Waits 2 s, then adds the cash and shows the effect.
    engine::Routine StartOnVideoAddCash();

private:
    void setOverlay(float alpha);
};
