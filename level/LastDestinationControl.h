#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"
#include "shared/LastDestinationView.h"

#include <cstdint>
#include <string>
#include <vector>

class LocationControl;
class TargetWalker;

/// The building or monument at the end of the level, with its name sign, its fireworks and the
/// phrase the last passenger says.
class LastDestinationControl : public LastDestinationView {
public:
    /// Firework particle templates.
    std::vector<const engine::Template*> MonumentParticle = std::vector<const engine::Template*>(3);
    /// Object with the monument's sprite renderer.
    engine::Ref<engine::GameObject> Monument;
    /// The name sign.
    engine::Ref<LocationControl> LocationName;
    /// Per monument index (cities 0 to 9, and 10 for New York's second monument).
    std::vector<engine::Vec3> monumentPosition = std::vector<engine::Vec3>(10);
    std::vector<engine::Vec3> locationNamePosition = std::vector<engine::Vec3>(10);
    std::vector<float> monumentScale = std::vector<float>(10);
    std::vector<engine::Vec3> locationGap = std::vector<engine::Vec3>(10);
    std::vector<engine::Sprite> monumentSprite = std::vector<engine::Sprite>(10);
    /// Per monument: x = horizontal distance of fireworks from the centre, y = their greatest height.
    std::vector<engine::Vec3> ParticlePadding = std::vector<engine::Vec3>(11);
    /// Per city: how the road ends (0 straight, 2 and 3 with a turn, 1 either turn).
    std::vector<std::int32_t> PlacementType = std::vector<std::int32_t>(10);
    /// The same per ordinary destination.
    std::vector<engine::Vec3> NormalMonumentPosition = std::vector<engine::Vec3>(10);
    std::vector<engine::Vec3> NormalLocationNamePosition = std::vector<engine::Vec3>(10);
    std::vector<float> NormalMonumentScale = std::vector<float>(10);
    std::vector<engine::Vec3> NormalLocationGap = std::vector<engine::Vec3>(10);
    std::vector<engine::Sprite> NormalMonumentSprite = std::vector<engine::Sprite>(10);
    std::vector<std::string> NormalMonumentName = std::vector<std::string>(10);
    std::vector<std::int32_t> NormalPlacementType = std::vector<std::int32_t>(10);
    /// Kind of each ordinary destination ("Office", "Work", "School", "Home", ...).
    std::vector<std::string> NormalLocatioinGeneralTypes;
    /// World position of the last drop-off point's drop point.
    engine::Vec3 lastDropPosition;
    /// The destination has been placed.
    bool set = false;
    /// 1 for the city's monument, 0 for an ordinary destination.
    std::int32_t FinalorNormal = 0;
    /// Monument index used by the fireworks.
    std::int32_t savedCityIndex = 0;
    /// The taxi.
    engine::Ref<TargetWalker> Car;

    std::int32_t DestinationKind() const override { return FinalorNormal; }
    std::size_t NormalDestinationCount() const override { return NormalMonumentName.size(); }
    /// How the road ends for this destination.
    std::int32_t returnPlacementType(std::int32_t finalOrNormal, std::int32_t cityIndex) const;
    /// Places and dresses the destination once per scene.
    void PlaceLastPosition(engine::Vec3 lastDropPositiion, std::int32_t finalOrNormal);
    /// Starts the fireworks.
    void ActivateFireWorks() override;
    /// One firework, then the next one 1.5 s later.
    void PlayParticelEffect();
    /// The last passenger's phrase for an ordinary destination.
    std::string LastLocationString() override;
};
