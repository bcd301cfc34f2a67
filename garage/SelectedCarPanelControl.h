#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/render/sprite.h"

namespace engine {
class GameObject;
class Image;
} // namespace engine

/// The large picture of the selected car above the garage strip, with two decorations spinning
/// behind it; showing a car also re-dresses the taxi.
class SelectedCarPanelControl : public engine::Component {
public:
    /// The panel of the scene.
    static inline engine::SingleInstance<SelectedCarPanelControl> Instance;

    /// Shown for normal and video cars.
    engine::Ref<engine::GameObject> FirstCarDisplay;
    /// Shown for VIP cars; its first three children are the VIP cars in id order.
    engine::Ref<engine::GameObject> VIPCarDisplay;
    /// Shadow and picture of a normal or video car.
    engine::Ref<engine::Image> FirstCarShadow, FirstCar;
    /// Spin at 50 and -75 degrees per second.
    engine::Ref<engine::GameObject> RotateDeco1, rotateDeco2;

    void awake() override;
    void onDestroy() override;
    void update() override;

    /// Shows the car and lets the taxi's car changer dress the taxi.
    void showTheSelectedCar(const engine::Sprite& carSprite, const engine::Sprite& shadowSprite, bool isVIP,
                            int carId);
};
