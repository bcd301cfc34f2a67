#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

class SelectedCarPanelControl;
class SubGarageControl;

/// One car button of a garage page: draws the car owned, locked (silhouette with its badge) or
/// selected, floats it, gives press feedback and plays the selection and unlock flashes.
class ButtonControl : public engine::Component,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler {
public:
    /// Id of the car, set by its page.
    int CarId = 0;
    /// Button background when its car is selected / not selected.
    engine::Sprite selectedBG, UnSelectedBG;
    /// The car picture and its shadow on the button.
    engine::Ref<engine::Image> Car, CarShadow;
    /// The pictures of this car (normal and video buttons).
    engine::Sprite CarSprite, CarShadowSprite;
    /// Tint when selected, when not selected, and the flash colour.
    engine::Color selectedColor, UnselectedColor, SelectionAnimationColor;
    /// Badge of a locked button: frame, social-page icon, video icon.
    engine::Ref<engine::Image> VideoAndInstaDisplay, InstaIcon, VideoIcon;
    /// Videos still to watch (video buttons).
    int NumberOfVideoRemained = 0;
    /// Shows "X" and that number.
    engine::Ref<engine::Text> remainingVideoNumberText;
    /// Badge frame colour of a locked video car.
    engine::Color RewardedVideoButtonColor;
    /// Kind and state; isInstaButton is configured, the others set by the page.
    bool isInstaButton = false, isVideoButton = false, isUnlocked = false, isSelected = false;
    /// The x scale recorded when the button becomes active.
    float savedScale = 1;
    /// Its page.
    engine::Ref<SubGarageControl> SGC;
    /// The idle float has been started.
    bool animationSet = false;
    /// The selected-car panel.
    engine::Ref<SelectedCarPanelControl> SCPC;
    /// The VIP car picture (VIP buttons).
    engine::Ref<engine::RectTransform> VIPCarSprite;
    /// Button of the VIP page.
    bool isVIPButton = false;
    /// Lock overlay of a VIP button.
    engine::Ref<engine::GameObject> VIPPanel;

    void onEnable() override;
    void onDisable() override;

    /// Draws the button from its flags.
    void RepresentButton();
    /// Bound to the button's click.
    void OnButtonPressed();
    /// Press feedback.
    void OnPointerDown(const engine::PointerEventData& eventData);
    void OnPointerUp(const engine::PointerEventData& eventData);
    void onPointerDown(const engine::PointerEventData& event) override { OnPointerDown(event); }
    void onPointerUp(const engine::PointerEventData& event) override { OnPointerUp(event); }
    /// One flash of the random unlock draw.
    void PlaySlectionAnimation();
    /// The flashes of a freshly unlocked car.
    void PlayUnlockAnimation();

private:
    engine::Image* background() const;
    void startFloat();
};
