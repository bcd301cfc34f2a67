#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"
#include "engine/render/gradient.h"
#include "engine/render/sprite.h"

#include <vector>

class TargetWalker;

/// Applies the car selected in the garage (stored "CarType" and "CarId") to the taxi: body, light and
/// shadow sprites, skid colour, glow, smoke and the VIP decorations.
class CarChanger : public engine::Component {
public:
    /// The last created car look applier.
    static inline engine::SingleInstance<CarChanger> Instance;

    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// The exhaust smoke object.
    engine::Ref<engine::GameObject> CarSmoke;
    /// Skid colour of the normal and video cars, and of each VIP car.
    engine::Gradient NormalSkidMarkColor;
    std::vector<engine::Gradient> VIPSkidMarkColors;
    /// Per car id of each family: bodies unlit and lit, shadows, glow colours and glow heights.
    std::vector<engine::Sprite> NormalCarLightOffSprites, NormalCarLightOnSprites, NormalCarShadowSprites;
    std::vector<engine::Color> NormalCarBottomLightColors;
    std::vector<float> NormlCarBottomLightPosition;
    std::vector<engine::Sprite> VideoCarLightOffSprites, VideoCarLightOnSprites, VideoCarShadowSprites;
    std::vector<engine::Color> VideoCarBottomLightColors;
    std::vector<float> VideoCarBottomLightPosition;
    std::vector<engine::Sprite> VIPCarLightOffSprites, VIPCarLightOnSprites, VIPCarShadowSprites;
    std::vector<engine::Color> VIPCarBottomLightColors;
    std::vector<float> VIPCarBottomLightPosition;
    /// One extra decoration per VIP car.
    std::vector<engine::Ref<engine::GameObject>> VIPOObjectToActivate;

    void awake() override;
    void onEnable() override;
    /// Applies the stored car to the taxi; an unknown type or an id out of range changes nothing.
    void ChangeCar();
};
