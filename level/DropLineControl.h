#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <vector>

class IndexControl;

/// Root of a drop-off point: a random kerb shade and platform side, the passenger's target and the
/// drop point from which the last destination is placed.
class DropLineControl : public engine::Component {
public:
    /// Shade sprites, one drawn at random.
    std::vector<engine::Sprite> shadeSprites = std::vector<engine::Sprite>(4);
    /// Object with the shade's sprite renderer.
    engine::Ref<engine::GameObject> Shade;
    /// The waiting platform.
    engine::Ref<engine::GameObject> Platfrom;
    /// Where the passenger gets out.
    engine::Ref<engine::GameObject> DropPoint;
    /// The footpath from the kerb to the platform.
    engine::Ref<engine::GameObject> joiningPath;
    /// The passenger's walking target.
    engine::Ref<IndexControl> IG;
    /// Number of the point among the level's drop-off points.
    std::int32_t IndexNumber = 0;
    /// Not used.
    engine::Ref<engine::GameObject> lastDestiation;

    /// Draws the shade sprite and the platform side.
    void awake() override;
    /// Hands the point's number to the passenger's target.
    void setIndex();
    /// Hides the shade, platform and footpath where a destination building stands instead.
    void SpawnLastPosition();
};
