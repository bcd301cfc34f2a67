#pragma once

#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

class CarCatalogue;
struct GarageArt;
class GarageControl;
class VIPPanelControl;

/// The garage's screens built on a canvas: the garage, the VIP offer panel, the VIP activated panel
/// and the gift panel, all inactive until shown.
struct GarageScreens {
    engine::Ref<GarageControl> garage;
    engine::Ref<engine::GameObject> garagePanel, vipPanel, vipActivatePanel, giftPanel;
    /// The floating money label and the money burst of the cash effects (kept for the whole run).
    const engine::Template* moneyText = nullptr;
    const engine::Template* moneyParticle = nullptr;
};

/// Builds the screens under `canvas` from the catalogue and the garage's art.
GarageScreens BuildGarageScreens(engine::World& world, engine::Transform& canvas,
                                 const CarCatalogue& catalogue, const GarageArt& art);
